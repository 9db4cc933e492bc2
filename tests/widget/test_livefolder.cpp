// The notes folder is shared with other programs while the program runs:
// what they add, change and remove shows, and nothing they wrote is written
// over.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "platform/notify.h"
#include "store/files.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::placedNote;
using tbtest::record;
using tbtest::settle;

namespace {

// As a sync tool delivers: a finished copy renamed over the note.
bool deliver(const QString& path, const QByteArray& bytes) {
    const QString staged = QFileInfo(path).absolutePath() + QStringLiteral("/.incoming.tmp");
    QFile f(staged);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
    f.close();
    QFile::remove(path);
    return QFile::rename(staged, path);
}

QStringList txtFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}

} // namespace

class TestLiveFolder : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

    std::unique_ptr<tb::platform::Form> keepAlive_;

    frmNote* note(const QString& id) const {
        return main_->noteNamed(id);
    }

    // Waits out a save the program might make on its own.
    static void waitPastAutosave() { QTest::qWait(2600); }

  private slots:
    void initTestCase() { keepAlive_ = tbtest::keepProgramAlive(); }

    void init() {
        tb::trayMode = false;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        QVERIFY(openFolder());
    }

    void cleanup() { closeFolder(); }

    // A file far bigger than any note (a disk image a sync tool put there,
    // a sparse file) is never read: it does not open as a note, stays as it
    // is, and the user is told once, whether it was there at the start, came
    // later or grew out of a note.
    void fileTooBigForANoteIsLeftAlone() {
        QStringList told;
        tb::platform::tellUserHook = [&](const QString&, const QString& text) { told << text; };
        auto sparse = [&](const QString& name) {
            QFile f(main_->notePath + u'/' + name);
            return f.open(QIODevice::WriteOnly) && f.resize(tb::store::kMostNoteBytes + 1);
        };
        QVERIFY(sparse(QStringLiteral("image.txt")));
        start({{QStringLiteral("a.txt"), placedNote("a")}});
        QVERIFY(note(QStringLiteral("a.txt")));
        QVERIFY(!note(QStringLiteral("image.txt")));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().contains(QStringLiteral("image.txt")), qPrintable(told.front()));

        // One more arrives, and the first is touched again: told of the new one only.
        QVERIFY(sparse(QStringLiteral("later.txt")));
        QVERIFY(QFile(main_->notePath + QStringLiteral("/image.txt")).resize(tb::store::kMostNoteBytes + 2));
        QTRY_COMPARE(told.size(), 2);
        QTest::qWait(300);
        QCOMPARE(told.size(), 2);
        QVERIFY(!note(QStringLiteral("later.txt")));

        // A note whose file grows past the limit keeps what it shows, and
        // the file is left as it is, also at the end.
        QVERIFY(QFile(main_->notePath + QStringLiteral("/a.txt")).resize(tb::store::kMostNoteBytes + 1));
        QTRY_COMPARE(told.size(), 3);
        QCOMPARE(note(QStringLiteral("a.txt"))->txtNote->Text(), QStringLiteral("a"));
        main_->Unload();
        for (const QString& name : {QStringLiteral("image.txt"), QStringLiteral("later.txt"),
                                    QStringLiteral("a.txt")})
            QVERIFY2(QFileInfo(main_->notePath + u'/' + name).size() > tb::store::kMostNoteBytes,
                     qPrintable(name));
        QCOMPARE(txtFiles(main_->notePath), QStringList({"a.txt", "image.txt", "later.txt"}));
        tb::platform::tellUserHook = nullptr;
    }

    void outsideEditShowsAndIsNotWrittenBack_data() {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<bool>("rolledUp");
        QTest::newRow("new text") << placedNote("changed elsewhere") << "changed elsewhere"
                                  << QPoint(1500, 3000) << false;
        QTest::newRow("moved, bigger font, red")
            << record(4500, 3000, 2000, 3000, "moved", 14, 255, false, 3000) << "moved"
            << QPoint(3000, 4500) << false;
        QTest::newRow("rolled up elsewhere")
            << record(3000, 1500, 2000, 3000, "up", 10, 0, true, 4500) << "up" << QPoint(1500, 3000)
            << true;
    }
    void outsideEditShowsAndIsNotWrittenBack() {
        QFETCH(QByteArray, after);
        QFETCH(QString, text);
        QFETCH(QPoint, place);
        QFETCH(bool, rolledUp);
        start({{"n.txt", placedNote("before")}});
        frmNote* n = note("n.txt");
        QVERIFY(n);
        QVERIFY(deliver(filePath("n.txt"), after));
        QTRY_COMPARE(n->txtNote->Text(), text);
        QCOMPARE(n->Left(), double(place.x()));
        QCOMPARE(n->Top(), double(place.y()));
        QCOMPARE(n->mIsUp, rolledUp);
        QVERIFY(!unsaved(n));
        waitPastAutosave();
        QCOMPARE(readFile("n.txt"), after);
        // Nor at the end: the file is what the other program wrote.
        main_->Unload();
        QCOMPARE(readFile("n.txt"), after);
    }

    void inPlaceWriteShows() {
        start({{"n.txt", placedNote("before")}});
        frmNote* n = note("n.txt");
        QVERIFY(n);
        QFile f(filePath("n.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(placedNote("edited in place"));
        f.close();
        QTRY_COMPARE(n->txtNote->Text(), QStringLiteral("edited in place"));
    }

    void newFileOpensAsNote() {
        start({{"a.txt", placedNote("a")}});
        QVERIFY(
            deliver(filePath("b.txt"), record(6000, 4500, 2000, 3000, "b", 10, 0, false, 3000)));
        QTRY_VERIFY(note("b.txt"));
        frmNote* b = note("b.txt");
        QCOMPARE(b->txtNote->Text(), QStringLiteral("b"));
        QCOMPARE(b->Left(), 4500.0);
        QCOMPARE(b->Top(), 6000.0);
        QVERIFY(b->Visible());
        // Other names are not notes.
        QVERIFY(deliver(filePath("c.md"), placedNote("c")));
        QTest::qWait(200);
        QVERIFY(!note("c.md"));
    }

    void burstOfFilesAllShowAndClose() {
        start({});
        for (int i = 0; i < 40; ++i)
            QVERIFY(deliver(filePath(QStringLiteral("burst%1.txt").arg(i)),
                            placedNote(QByteArray::number(i))));
        QTRY_COMPARE(main_->notes.Count(), 40);
        for (int i = 0; i < 40; ++i)
            QVERIFY(QFile::remove(filePath(QStringLiteral("burst%1.txt").arg(i))));
        QTRY_COMPARE(main_->notes.Count(), 0);
        main_->Unload();
        QCOMPARE(txtFiles(dir_->path()), QStringList{});
    }

    // As a copy on another machine passes on what it was given: the notes
    // arrive, come again in another form (moved, resized), and are deleted,
    // all within a second. Nothing of them is the user's here: none is kept.
    void burstArrivingChangedAndRemovedKeepsNothing() {
        start({});
        const int n = 40;
        auto name = [](int i) { return QStringLiteral("burst%1.txt").arg(i); };
        for (int i = 0; i < n; ++i)
            QVERIFY(deliver(filePath(name(i)), placedNote(QByteArray::number(i))));
        QTRY_COMPARE(main_->notes.Count(), n);
        for (int i = 0; i < n; ++i)
            QVERIFY(deliver(filePath(name(i)), record(4500, 3000, 2400, 3300, QByteArray::number(i),
                                                      10, 0, false, 3300)));
        QTRY_COMPARE(note(name(n - 1))->Left(), 3000.0);
        for (int i = 0; i < n; ++i)
            QVERIFY(QFile::remove(filePath(name(i))));
        QTRY_COMPARE_WITH_TIMEOUT(main_->notes.Count(), 0, 10000);
        waitPastAutosave();
        main_->Unload();
        QCOMPARE(txtFiles(dir_->path()), QStringList{});
    }

    // The quiet period the program runs with, not a test's shorter one: an
    // edit made elsewhere shows well within a second.
    void outsideEditShowsPromptly() {
        QVERIFY(writeFile("n.txt", placedNote("before")));
        main_->Load();
        settle();
        frmNote* n = note("n.txt");
        QVERIFY(n);
        QTest::qWait(100); // past the first scan
        QVERIFY(deliver(filePath("n.txt"), placedNote("after")));
        QTRY_COMPARE_WITH_TIMEOUT(n->txtNote->Text(), QStringLiteral("after"), 1000);
    }

    void removedFileClosesItsNote() {
        start({{"a.txt", placedNote("a")}, {"b.txt", placedNote("b")}});
        frmNote* a = note("a.txt");
        QVERIFY(a);
        main_->mnuForm = a;
        QVERIFY(QFile::remove(filePath("a.txt")));
        QTRY_VERIFY(!note("a.txt"));
        QVERIFY(!a->Visible());
        QCOMPARE(main_->mnuForm, nullptr);
        QCOMPARE(main_->notes.Count(), 1);
        main_->Unload();
        // Not written back.
        QCOMPARE(txtFiles(dir_->path()), QStringList{"b.txt"});
    }

    // The user changed the note, and meanwhile the file changed or went:
    // both are kept, the file as it is and the user's text beside it.
    void userChangeAndOutsideChangeBothKept_data() {
        QTest::addColumn<bool>("removed");
        QTest::newRow("file changed") << false;
        QTest::newRow("file removed") << true;
    }
    void userChangeAndOutsideChangeBothKept() {
        QFETCH(bool, removed);
        start({{"shopping.txt", placedNote("milk")}});
        frmNote* n = note("shopping.txt");
        QVERIFY(n);
        n->txtNote->SetText(QStringLiteral("milk, eggs"));
        QVERIFY(unsaved(n));
        const QByteArray theirs = placedNote("milk, bread");
        if (removed)
            QVERIFY(QFile::remove(filePath("shopping.txt")));
        else
            QVERIFY(deliver(filePath("shopping.txt"), theirs));
        QTRY_COMPARE_WITH_TIMEOUT(txtFiles(dir_->path()).size(), removed ? 1 : 2, 5000);
        const QStringList files = txtFiles(dir_->path());
        const QString copy = files.filter(QStringLiteral("(conflict ")).value(0);
        QVERIFY2(copy.startsWith(QStringLiteral("shopping (conflict ")),
                 qPrintable(files.join(u',')));
        QVERIFY(readFile(copy).contains("\"milk, eggs\""));
        QCOMPARE(idOf(n), copy);
        QVERIFY(n->Visible());
        QVERIFY(main_->noteNamed(copy) == n);
        if (!removed) {
            QCOMPARE(readFile("shopping.txt"), theirs);
            QTRY_VERIFY(note("shopping.txt"));
            QCOMPARE(note("shopping.txt")->txtNote->Text(), QStringLiteral("milk, bread"));
        }
        main_->Unload();
        if (!removed) QCOMPARE(readFile("shopping.txt"), theirs);
        QVERIFY(readFile(copy).contains("\"milk, eggs\""));
    }

    // Removed or unmounted: its notes stay open, and watching goes on once
    // the folder is back.
    void folderGoneClosesNothing() {
        start({{"a.txt", placedNote("a")}, {"b.txt", placedNote("b")}});
        const QString away = dir_->path() + QStringLiteral("-away");
        QVERIFY(QDir().rename(dir_->path(), away));
        QTRY_VERIFY(main_->folderWatcher()->folderGone());
        QCOMPARE(main_->notes.Count(), 2);
        QVERIFY(note("a.txt")->Visible());
        QVERIFY(QDir().rename(away, dir_->path()));
        QTRY_VERIFY_WITH_TIMEOUT(!main_->folderWatcher()->folderGone(), 5000);
        QCOMPARE(main_->notes.Count(), 2);
        QVERIFY(deliver(filePath("a.txt"), placedNote("a, later")));
        QTRY_COMPARE(note("a.txt")->txtNote->Text(), QStringLiteral("a, later"));
    }

    void ownSavesAreNotTakenIn() {
        start({{"n.txt", placedNote("mine")}});
        frmNote* n = note("n.txt");
        QVERIFY(n);
        n->txtNote->SetText(QStringLiteral("mine, typed"));
        QTRY_VERIFY_WITH_TIMEOUT(readFile("n.txt").contains("mine, typed"), 5000);
        QTest::qWait(300);
        QCOMPARE(n->txtNote->Text(), QStringLiteral("mine, typed"));
        QVERIFY(!unsaved(n));
        QCOMPARE(txtFiles(dir_->path()), QStringList{"n.txt"});
    }

    // Files another program wrote keep their bytes until the user changes
    // their note, and keep every character when they do.
    void foreignFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("afterExit");
        const QByteArray quoted("He said \"hi\", then left.");
        const QByteArray latin("Gr\xfc\xdf"
                               "e caf\xe9 \x80");
        QTest::newRow("quoted words") << quoted << "He said \"hi\", then left." << quoted;
        QTest::newRow("Windows-1252") << latin << QString::fromUtf8("Grüße café €") << latin;
        // A note record all the same: its place is read past the mark, and
        // the save at the end may write it as the program writes records.
        QTest::newRow("record after a byte-order mark")
            << QByteArray("\xef\xbb\xbf") + placedNote("bom") << "bom" << placedNote("bom");
        QTest::newRow("record in Windows-1252")
            << placedNote("caf\xe9") << QString::fromUtf8("café") << placedNote("caf\xe9");
    }
    void foreignFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QByteArray, afterExit);
        // Skipped: words that are not a note record end the record at once.
        tbtest::expectSkipped({62});
        start({{"f.txt", bytes}});
        frmNote* n = note("f.txt");
        QVERIFY(n);
        QCOMPARE(n->txtNote->Text(), shown);
        main_->Unload();
        QCOMPARE(readFile("f.txt"), afterExit);

        // Edited: saved as a note record that keeps every character.
        closeFolder();
        QVERIFY(openFolder());
        tbtest::expectSkipped({62});
        start({{"f.txt", bytes}});
        n = note("f.txt");
        QVERIFY(n);
        n->txtNote->SetText(shown + QStringLiteral(" (edited)"));
        main_->Unload();
        const QByteArray saved = readFile("f.txt");
        // In the record, a double quote is written twice.
        const QByteArray text = QString(shown + QStringLiteral(" (edited)"))
                                    .replace(u'"', QStringLiteral("\"\""))
                                    .toUtf8();
        QVERIFY2(saved.contains(",\"" + text + "\","), saved.constData());
    }

    void binaryFileIsNeverTouched() {
        tbtest::expectSkipped({62});
        const QByteArray bytes("PK\x03\x04\x00\x00binary\x00\xff", 14);
        start({{"zip.txt", bytes}});
        frmNote* n = note("zip.txt");
        QVERIFY(n);
        QVERIFY(n->txtNote->isReadOnly());
        n->txtNote->SetFontSize(14); // as the note menu would
        n->noteChanged();
        waitPastAutosave();
        main_->Unload();
        QCOMPARE(readFile("zip.txt"), bytes);
    }

    void symbolicLinkStaysALink() {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.filePath(QStringLiteral("real.txt"));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(placedNote("linked"));
        }
        // A symbolic link, also on Windows (where QFile::link makes a shortcut).
        std::error_code linkError;
        std::filesystem::create_symlink(target.toStdWString(),
                                        filePath("link.txt").toStdWString(), linkError);
        if (linkError) QSKIP("this account may not make symbolic links");
        main_->Load();
        settle();
        frmNote* n = note("link.txt");
        QVERIFY(n);
        n->txtNote->SetText(QStringLiteral("linked, edited"));
        main_->Unload();
        QVERIFY(QFileInfo(filePath("link.txt")).isSymbolicLink());
        QCOMPARE(QFileInfo(filePath("link.txt")).symLinkTarget(), target);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("\"linked, edited\""));
    }
};

QTEST_MAIN(TestLiveFolder)
#include "test_livefolder.moc"
