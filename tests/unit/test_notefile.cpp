// The rules of a note's file, without a window: what is taken in, what is
// written, and where a change that meets another one goes.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "platform/clock.h"
#include "platform/rounding.h"
#include "platform/statedir.h"
#include "store/files.h"
#include "store/notefile.h"
#include "store/rescue.h"
#include "store/savehooks.h"
#include "store/saving.h"

using tb::NoteFields;
using tb::store::FileKind;
using tb::store::NoteFile;
using Result = tb::store::NoteFile::SaveResult;

// Registers Result::Kind with Qt's meta-type system, so the data-driven tests below can use it as
// a column type in QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Result::Kind)

namespace {

// Marks a file that is not there. put() deletes the file instead of writing these bytes, and get()
// returns this value when the file cannot be opened. That lets an expected column name "absent" as
// a value and compare it like any other.
const QByteArray kGone = "<gone>";

// Builds one full record line, CRLF-terminated. For example, record("a") gives
// 3000,1500,2000,3000,"a",10,0,#FALSE#,3000. Passing top 4500 changes only the first number, which
// takeInFollowsTheRules later reads back as noteTop.
QByteArray record(const QByteArray& text, int top = 3000) {
    return QByteArray::number(top) + ",1500,2000,3000,\"" + text + "\",10,0,#FALSE#,3000\r\n";
}

// What a note holds when it shows no file: the place it was given.
NoteFields cascade() {
    // These numbers reappear in the expected bytes when foreign text becomes a record:
    // 240,100,2055,2895,"…",10,0,#FALSE#,2895. So noteTop, noteLeft, clientHeight and clientWidth
    // come first, fontSize follows the text, and stripWidth comes last.
    NoteFields f;
    f.noteTop = 240;
    f.noteLeft = 100;
    f.clientHeight = 2055;
    f.clientWidth = 2895;
    f.stripWidth = 2895;
    f.fontSize = 10;
    return f;
}

// 13 December 2026, 10.42.
double setTime() {
    // The clock is pinned to this value in init(). The conflict and rescue names below carry it as
    // "2026-12-13 10.42".
    return tb::dayCount(2026, 12, 13, 10, 42, 0);
}

} // namespace

// A fresh temporary folder and a pinned clock for every test function and data row. This keeps
// each row's files apart and makes the time-stamped names predictable.
class TestNoteFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    // Valid only once init() has created dir_. Joins the name into that per-test folder.
    QString path(const QString& name) const { return dir_->path() + u'/' + name; }

    // Replaces the whole file with the given bytes, or removes it when given kGone. This lets one
    // table column express both "rewritten elsewhere" and "deleted elsewhere".
    void put(const QString& name, const QByteArray& bytes) const {
        if (bytes == kGone) {
            QFile::remove(path(name));
            return;
        }
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as kGone, so an absent conflict copy compares equal to
    // the table's kGone.
    QByteArray get(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : kGone;
    }

    // The file loaded as a note opens it: the fields it shows, settled.
    NoteFields open(NoteFile& file) const {
        // Falls back to cascade() when nothing loads or when the loaded left edge is zero or
        // negative. settle() comes after that fallback, so it is given exactly the fields the note
        // will show. The tests then edit a copy of those fields.
        const std::optional<tb::store::NoteContent> c = file.load(cascade());
        NoteFields shown = c ? c->fields : cascade();
        if (shown.noteLeft <= 0) shown = cascade();
        file.settle(shown);
        return shown;
    }

  private slots:
    // Runs before each test function and each data row. QVERIFY here fails the test if no
    // temporary folder could be made.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        tb::platform::setClock(setTime());
    }
    // Passing nullopt unpins the clock after every test.
    void cleanup() { tb::platform::setClock(std::nullopt); }

    // Each row plays out three moments: the bytes as the note opens them, the user's edit, and
    // another writer's bytes landing just before save(). The last three columns are the expected
    // outcome.
    void saveFollowsTheRules_data() {
        QTest::addColumn<QByteArray>("before");  // the file as the note opens it
        QTest::addColumn<QByteArray>("typed");   // the text the user leaves; empty: none
        QTest::addColumn<QByteArray>("outside"); // what another program leaves before the save
        QTest::addColumn<Result::Kind>("kind");
        QTest::addColumn<QByteArray>("after");    // the note's file after the save
        QTest::addColumn<QByteArray>("conflict"); // the conflict copy; kGone: none

        // An empty typed or outside value means "no change". For outside, kGone is different: it
        // deletes the file before the save.
        const QByteArray none;
        QTest::newRow("unchanged record is not rewritten")
            << record("a") << none << none << Result::Unchanged << record("a") << kGone;
        QTest::newRow("the user's change is saved")
            << record("a") << QByteArray("b") << none << Result::Saved << record("b") << kGone;
        QTest::newRow("an outside change stands when the user changed nothing")
            << record("a") << none << record("c") << Result::Unchanged << record("c") << kGone;
        // On a conflict, the outside "c" stays in n.txt and the user's "b" goes to the
        // time-stamped copy.
        QTest::newRow("the user's change meets an outside change: both kept")
            << record("a") << QByteArray("b") << record("c") << Result::Conflict << record("c")
            << record("b");
        QTest::newRow("removed elsewhere, nothing changed: stays removed")
            << record("a") << none << kGone << Result::Unchanged << kGone << kGone;
        QTest::newRow("removed elsewhere under the user's change: kept as a copy")
            << record("a") << QByteArray("b") << kGone << Result::Conflict << kGone << record("b");
        QTest::newRow("another program's text stays until changed")
            << QByteArray("plain words\n") << none << none << Result::Unchanged
            << QByteArray("plain words\n") << kGone;
        // The foreign text carries no record fields, so the new record takes its place and size
        // from cascade(): 240,100,2055,2895, font 10, strip 2895.
        QTest::newRow("another program's text, changed, becomes a record")
            << QByteArray("plain words\n") << QByteArray("more words") << none << Result::Saved
            << QByteArray("240,100,2055,2895,\"more words\",10,0,#FALSE#,2895\r\n") << kGone;
        // The NUL byte makes the bytes non-text. Even with typed text, the result is Unchanged and
        // the file keeps its three bytes.
        QTest::newRow("a file that is not text is never written")
            << QByteArray("a\0b", 3) << QByteArray("typed") << none << Result::Unchanged
            << QByteArray("a\0b", 3) << kGone;
        // No user edit, yet the result is Saved, because the short form is filled out. The
        // trailing 10 and 2895 match cascade()'s fontSize and stripWidth.
        QTest::newRow("a short record is put in its full form")
            << QByteArray("3000,1500,2000,3000,\"a\"\r\n") << none << none << Result::Saved
            << QByteArray("3000,1500,2000,3000,\"a\",10,0,#FALSE#,2895\r\n") << kGone;
    }

    void saveFollowsTheRules() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, outside);
        QFETCH(Result::Kind, kind);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, conflict);
        // Order matters. The note opens the original bytes, the user edits, and only then the
        // outside write lands, so save() finds a file that moved under it.
        put(QStringLiteral("n.txt"), before);
        NoteFile file(dir_->path(), QStringLiteral("n.txt"));
        NoteFields now = open(file);
        if (!typed.isEmpty()) now.text = typed.toStdString();
        if (!outside.isEmpty()) put(QStringLiteral("n.txt"), outside);

        const Result r = file.save(now);
        QCOMPARE(r.kind, kind);
        QCOMPARE(get(QStringLiteral("n.txt")), after);
        // The note's base name, then " (conflict " and the pinned time, then the original
        // extension.
        const QString copy = QStringLiteral("n (conflict 2026-12-13 10.42).txt");
        QCOMPARE(get(copy), conflict);
        // After a conflict, the NoteFile points at the copy. A second save of the same fields
        // finds its own bytes there and writes nothing.
        if (kind == Result::Conflict) {
            QCOMPARE(r.name, copy);
            QCOMPARE(r.previous, QStringLiteral("n.txt"));
            QCOMPARE(file.name(), copy);
            // The copy is the note's file now: saving again changes nothing.
            QCOMPARE(file.save(now).kind, Result::Unchanged);
        }
        // Whatever happened, the note holds nothing its file does not, but
        // for a file it must never write.
        QCOMPARE(file.differs(now), kind == Result::Unchanged && !typed.isEmpty());
    }

    // Every row starts from record("a"). takeIn is then offered the file's current bytes, after
    // any own save and outside write.
    void takeInFollowsTheRules_data() {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("outside");
        QTest::addColumn<bool>("ownSave"); // the note saved its change before the event
        QTest::addColumn<QByteArray>("shown"); // the text taken in; empty: nothing taken in

        // Top 4500 lets the check tell the taken-in record from the opened one by position as well
        // as by text.
        QTest::newRow("outside change taken in")
            << QByteArray() << record("c", 4500) << false << QByteArray("c");
        // After its own save the file holds the note's bytes, so there is nothing foreign for
        // takeIn to show.
        QTest::newRow("the program's own save is not taken in")
            << QByteArray("b") << QByteArray() << true << QByteArray();
        // Unsaved typing holds back the outside "c": takeIn returns nothing, and the user's edit
        // is not replaced.
        QTest::newRow("the user's change waits")
            << QByteArray("b") << record("c") << false << QByteArray();
        // With the file removed, takeIn returns nothing, and the note stays as shown.
        QTest::newRow("a file gone is no change to take in")
            << QByteArray() << kGone << false << QByteArray();
        // Rewriting the very bytes that were opened is not taken in.
        QTest::newRow("the same bytes again are nothing new")
            << QByteArray() << record("a") << false << QByteArray();
    }

    void takeInFollowsTheRules() {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, outside);
        QFETCH(bool, ownSave);
        QFETCH(QByteArray, shown);
        put(QStringLiteral("n.txt"), record("a"));
        NoteFile file(dir_->path(), QStringLiteral("n.txt"));
        NoteFields now = open(file);
        if (!typed.isEmpty()) now.text = typed.toStdString();
        if (ownSave) QCOMPARE(file.save(now).kind, Result::Saved);
        if (!outside.isEmpty()) put(QStringLiteral("n.txt"), outside);

        // The read happens after the outside write so takeIn sees current bytes. cascade() is the
        // fallback, as in open().
        const auto taken = file.takeIn(tb::store::readWholeFile(path(QStringLiteral("n.txt"))), now,
                                       cascade());
        QCOMPARE(taken.has_value(), !shown.isEmpty());
        if (!taken) return;
        QCOMPARE(QByteArray::fromStdString(taken->fields.text), shown);
        // Only the "outside change taken in" row reaches this point, and it wrote top 4500.
        QCOMPARE(taken->fields.noteTop, 4500);
        QCOMPARE(taken->kind, FileKind::Record);
        // Shown and settled, the note is its file again: nothing to write.
        file.settle(taken->fields);
        // Saving the taken-in fields leaves the outside bytes in n.txt exactly as written.
        QCOMPARE(file.save(taken->fields).kind, Result::Unchanged);
        QCOMPARE(get(QStringLiteral("n.txt")), outside);
    }

    // Opening, showing and the window system's sizes are no change of the
    // user's: only a field the user can set makes the note differ.
    void onlyTheUsersFieldsCount_data() {
        // field selects one edit in the switch below. differs is whether sameContent should then
        // report a difference.
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("differs");
        for (const auto& [name, field, differs] :
             std::initializer_list<std::tuple<const char*, int, bool>>{
                 {"nothing", 0, false},
                 {"text", 1, true},
                 {"place", 2, true},
                 {"size", 3, true},
                 {"roll state", 4, true},
                 {"font size", 5, true},
                 {"colour", 6, true},
                 {"strip width while unrolled", 7, false},
                 {"strip width while rolled up", 8, true}})
            QTest::newRow(name) << field << differs;
    }

    void onlyTheUsersFieldsCount() {
        QFETCH(int, field);
        QFETCH(bool, differs);
        // Both notes start equal, from cascade() with text "x", so case 0 compares two identical
        // notes.
        NoteFields a = cascade(), b = cascade();
        a.text = b.text = "x";
        switch (field) {
        case 1: b.text = "y"; break;
        case 2: b.noteLeft += 15; break;
        case 3: b.clientHeight += 15; break;
        case 4: b.isUp = true; break;
        case 5: b.fontSize = 14; break;
        case 6: b.foreColor = 255; break;
        // Case 7 widens the strip while unrolled and must not count. Case 8 makes the same edit
        // with both notes rolled up, and then it counts.
        case 7: b.stripWidth += 300; break;
        case 8: a.isUp = b.isUp = true; b.stripWidth += 300; break;
        }
        // Negated so that true means the notes differ, matching the table.
        QCOMPARE(!tb::store::sameContent(a, b), differs);
    }

    // Covers a file deleted by someone else: it is recreated only if the note holds something that
    // was never saved.
    void removedFileClosesUnlessTheNoteDiffers() {
        put(QStringLiteral("n.txt"), record("a"));
        NoteFile file(dir_->path(), QStringLiteral("n.txt"));
        NoteFields now = open(file);
        QFile::remove(path(QStringLiteral("n.txt")));
        // With no edit, nothing is written back, and the folder stays empty.
        QCOMPARE(file.keepAfterRemoved(now).kind, Result::Unchanged);
        QVERIFY(QDir(dir_->path()).isEmpty());

        // Once the note holds an unsaved edit, its content goes to a conflict-named copy as a full
        // record, never under the removed name.
        now.text = "mine";
        const Result r = file.keepAfterRemoved(now);
        QCOMPARE(r.kind, Result::Conflict);
        QCOMPARE(r.name, QStringLiteral("n (conflict 2026-12-13 10.42).txt"));
        QCOMPARE(get(r.name), record("mine"));
    }

    // A save through a symbolic link must write the target and leave the link in place as a link.
    void symbolicLinkStaysOne() {
        put(QStringLiteral("target.note"), record("a"));
        // A symbolic link, also on Windows (where QFile::link makes a shortcut).
        std::error_code linkError;
        // The error_code overload reports failure in linkError instead of throwing. Accounts
        // without the right to make links skip the test.
        std::filesystem::create_symlink(path(QStringLiteral("target.note")).toStdWString(),
                                        path(QStringLiteral("n.txt")).toStdWString(), linkError);
        if (linkError) QSKIP("this account may not make symbolic links");
        NoteFile file(dir_->path(), QStringLiteral("n.txt"));
        NoteFields now = open(file);
        now.text = "b";
        QCOMPARE(file.save(now).kind, Result::Saved);
        QVERIFY(QFileInfo(path(QStringLiteral("n.txt"))).isSymbolicLink());
        QCOMPARE(get(QStringLiteral("target.note")), record("b"));
    }

    // Opened from a short record, so the file differs from its full form even before any edit.
    void failedSaveSaysWhyAndWhetherItMatters() {
        put(QStringLiteral("n.txt"), QByteArray("3000,1500,2000,3000,\"a\"\r\n"));
        NoteFile file(dir_->path(), QStringLiteral("n.txt"));
        NoteFields now = open(file);
        // The folder goes (a mount taken away): nothing can be written.
        QVERIFY(dir_->remove());
        // Removing the folder makes every write fail. mattered is false because the save would
        // only have rewritten the record's form.
        Result r = file.save(now);
        QCOMPARE(r.kind, Result::Failed);
        QVERIFY2(!r.mattered, "only the record's form would have changed");
        now.text = "typed";
        // With typed text the failure matters. reason is filled, and bytes holds what would have
        // been written, with the short record filled out.
        r = file.save(now);
        QCOMPARE(r.kind, Result::Failed);
        QVERIFY(r.mattered);
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(QByteArray::fromStdString(r.bytes), QByteArray("3000,1500,2000,3000,\"typed\",10,0,#FALSE#,2895\r\n"));
        // A failed save leaves the note differing from its file, so it still counts as unsaved.
        QVERIFY(file.differs(now));
    }

    // At the end the saves are staged together and only then put in place:
    // a note counts as saved once its bytes are there, never before.
    void batchedSaveCountsOnlyOnceInPlace_data() {
        QTest::addColumn<bool>("refused");    // the last step fails
        QTest::addColumn<bool>("theirsMeanwhile"); // another version lands before it
        QTest::addColumn<Result::Kind>("final");
        QTest::addColumn<bool>("stillDiffers");
        QTest::newRow("put in place") << false << false << Result::Saved << false;
        QTest::newRow("refused at the last step") << true << false << Result::Failed << true;
        QTest::newRow("changed before the end") << false << true << Result::Conflict << false;
    }
    // While a SaveBatch is alive, save() only stages and returns Pending. batch.finish() does the
    // writing and gives one result per staged save, which finishPending() turns into the final
    // Result.
    void batchedSaveCountsOnlyOnceInPlace() {
        QFETCH(bool, refused);
        QFETCH(bool, theirsMeanwhile);
        QFETCH(Result::Kind, final);
        QFETCH(bool, stillDiffers);
        tb::platform::setClock(setTime());
        put(QStringLiteral("n.txt"), record("a"));
        NoteFile file(dir_->path(), QStringLiteral("n.txt"));
        NoteFields now = open(file);
        now.text = "typed";
        std::vector<tb::store::SaveBatch::Result> results;
        {
            tb::store::SaveBatch batch;
            const Result staged = file.save(now);
            QCOMPARE(staged.kind, Result::Pending);
            QVERIFY(file.pending());
            QVERIFY2(file.differs(now), "not saved while only staged");
            if (theirsMeanwhile) put(QStringLiteral("n.txt"), record("theirs"));
            // When set, this hook makes the final put-in-place step fail with this message as the
            // reason. It is cleared right after finish() so later tests are not affected.
            if (refused) tb::store::savehooks::failPutInPlace = QStringLiteral("Operation not permitted");
            results = batch.finish();
            tb::store::savehooks::failPutInPlace.clear();
        }
        QCOMPARE(results.size(), std::size_t(1));
        // Hands this file's outcome from the batch back to it. Afterwards pending() is false
        // whatever happened.
        const Result r = file.finishPending(results.front().outcome);
        tb::platform::setClock(std::nullopt);
        QCOMPARE(r.kind, final);
        QVERIFY(!file.pending());
        QCOMPARE(file.differs(now), stillDiffers);
        // Refused: n.txt still holds the opened record, and the note still differs.
        if (refused) {
            QCOMPARE(r.reason, QStringLiteral("Operation not permitted"));
            QVERIFY(r.mattered);
            QCOMPARE(get(QStringLiteral("n.txt")), record("a"));
        }
        // The other version keeps n.txt. The staged bytes go to the conflict copy, which becomes
        // the note's file.
        if (theirsMeanwhile) {
            QCOMPARE(get(QStringLiteral("n.txt")), record("theirs"));
            QCOMPARE(file.name(), QStringLiteral("n (conflict 2026-12-13 10.42).txt"));
            QCOMPARE(get(file.name()), QByteArray::fromStdString(r.bytes));
        }
        if (!refused && !theirsMeanwhile)
            QCOMPARE(get(QStringLiteral("n.txt")), QByteArray::fromStdString(r.bytes));
    }

    // At the end a note no folder takes goes to the user's state folder, and
    // back beside its note at the next start, never over a file.
    void rescuedNoteGoesBackBesideItsNote() {
        // XDG_STATE_HOME is pointed at a temporary folder, so userStateDirectory(), and with it
        // the rescue folder, lands there.
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
        const QString notes = dir_->path();
        // The bytes are kept under "<base> (unsaved <time>).txt" in rescueFolder(notes), a folder
        // under the state folder's "unsaved" that is separate for each notes folder.
        const QString kept = tb::store::rescueNote(notes, QStringLiteral("shopping.txt"),
                                                   record("milk").toStdString(),
                                                   tb::platform::currentDateTime());
        QCOMPARE(QFileInfo(kept).fileName(), QStringLiteral("shopping (unsaved 2026-12-13 10.42).txt"));
        QVERIFY(kept.startsWith(tb::platform::userStateDirectory() + QStringLiteral("/unsaved/")));
        QCOMPARE(QFileInfo(kept).absolutePath(), tb::store::rescueFolder(notes));
        // Another notes folder has rescued notes of its own.
        QVERIFY(tb::store::rescueFolder(notes + QStringLiteral("/elsewhere")) !=
                tb::store::rescueFolder(notes));

        // Its name is taken in the notes folder meanwhile: the copy gets the next.
        put(QStringLiteral("shopping (unsaved 2026-12-13 10.42).txt"), record("other"));
        // Restoring finds its name taken, so it appends " 2" after the time and keeps the existing
        // file. The rescued copy is removed from the state folder.
        const tb::store::Restored r = tb::store::restoreRescued(notes);
        QCOMPARE(r.names, QStringList{QStringLiteral("shopping (unsaved 2026-12-13 10.42 2).txt")});
        QCOMPARE(r.waiting, 0);
        QCOMPARE(get(r.names.first()), record("milk"));
        QCOMPARE(get(QStringLiteral("shopping (unsaved 2026-12-13 10.42).txt")), record("other"));
        QVERIFY(!QFile::exists(kept));
        // Unset so later tests see the usual environment.
        qunsetenv("XDG_STATE_HOME");
    }

    // The notes folder does not exist when the note is rescued.
    void rescuedNoteWaitsForItsFolder() {
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
        const QString notes = dir_->path() + QStringLiteral("/Notes");
        const QString kept = tb::store::rescueNote(notes, QStringLiteral("a.txt"),
                                                   record("x").toStdString(),
                                                   tb::platform::currentDateTime());
        QVERIFY(!kept.isEmpty());
        // The folder is not there (an unmounted disk): the note waits.
        tb::store::Restored r = tb::store::restoreRescued(notes);
        QVERIFY(r.names.isEmpty());
        QCOMPARE(r.waiting, 1);
        QVERIFY(QFile::exists(kept));
        QVERIFY(QDir().mkpath(notes));
        r = tb::store::restoreRescued(notes);
        QCOMPARE(r.names.size(), 1);
        QCOMPARE(r.waiting, 0);
        qunsetenv("XDG_STATE_HOME");
    }
};

// Runs without a GUI application object, since these tests open no windows.
QTEST_GUILESS_MAIN(TestNoteFile)
#include "test_notefile.moc"
