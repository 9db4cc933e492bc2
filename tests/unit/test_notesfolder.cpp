// The notes folder without a window: what it reports when files arrive,
// change and go, when it saves, what it does when a save fails, and what it
// keeps at the end. Time is the program's steady clock, set by each test.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "platform/clock.h"
#include "store/files.h"
#include "store/notesfolder.h"
#include "store/rescue.h"
#include "store/savehooks.h"

using tb::store::NoteContent;
using tb::store::NotesFolder;
using tb::store::NoteShown;
using Key = NotesFolder::Key;

namespace {

const QByteArray kGone = "<gone>";

QByteArray record(const QByteArray& text, int top = 3000) {
    return QByteArray::number(top) + ",1500,2000,3000,\"" + text + "\",10,0,#FALSE#,3000\r\n";
}

// What a note window shows: the fields it was given, and its text.
struct ShownNote {
    NoteShown now;
    void show(const NoteContent& c) {
        now.fields = c.fields;
        now.text = c.text;
    }
};

} // namespace

class TestNotesFolder : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> state_;
    std::unique_ptr<NotesFolder> folder_;
    std::map<Key, std::unique_ptr<ShownNote>> shown_;
    QStringList heard_; // what the folder reported, in order
    QStringList reads_; // note files read whole
    qint64 clock_ = 0;

    QString path(const QString& name) const { return dir_->path() + u'/' + name; }

    void put(const QString& name, const QByteArray& bytes) const {
        if (bytes == kGone) {
            QFile::remove(path(name));
            return;
        }
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    QByteArray get(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : kGone;
    }

    QStringList files() const {
        return QDir(dir_->path()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    }

    void at(qint64 ms) {
        clock_ = ms;
        tb::platform::setSteadyClock(ms);
        folder_->runDue();
    }

    // A note shown for the file, as the program opens one.
    Key open(const QString& name) {
        std::optional<NoteContent> content;
        const Key key = folder_->open(name, &content);
        attach(key, content);
        return key;
    }

    void attach(Key key, const std::optional<NoteContent>& content) {
        auto note = std::make_unique<ShownNote>();
        if (content) note->show(*content);
        ShownNote* n = note.get();
        shown_[key] = std::move(note);
        folder_->attach(key, [n] { return n->now; });
        folder_->settle(key);
    }

    ShownNote& note(Key key) { return *shown_.at(key); }

    // The user types `text` into the note.
    void type(Key key, const QString& text) {
        note(key).now.text = text;
        folder_->edited(key);
    }

    // What others did to the folder, as its next rescan reports it.
    void rescan() {
        QVERIFY(folder_->watcher());
        folder_->watcher()->rescanNow();
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        state_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid() && state_->isValid());
        qputenv("XDG_STATE_HOME", state_->path().toUtf8());
        tb::platform::setSteadyClock(0);
        tb::platform::setClock(tb::platform::nowAsDayCount());
        folder_ = std::make_unique<NotesFolder>(dir_->path());
        heard_.clear();
        reads_.clear();
        tb::store::savehooks::onRead = [this](const QString& p) {
            reads_ << QFileInfo(p).fileName();
        };
        connect(folder_.get(), &NotesFolder::arrived, this, [this](Key k, const NoteContent& c) {
            heard_ << QStringLiteral("arrived %1: %2").arg(folder_->name(k), c.text);
            attach(k, c);
        });
        connect(folder_.get(), &NotesFolder::changed, this, [this](Key k, const NoteContent& c) {
            heard_ << QStringLiteral("changed %1: %2").arg(folder_->name(k), c.text);
            note(k).show(c);
        });
        connect(folder_.get(), &NotesFolder::removed, this,
                [this](Key k) { heard_ << QStringLiteral("removed %1").arg(k); });
        connect(folder_.get(), &NotesFolder::renamed, this,
                [this](Key, const QString& name, const QString& previous) {
                    heard_ << QStringLiteral("renamed %1 -> %2")
                                  .arg(previous, name.startsWith(QStringLiteral("a (conflict "))
                                                     ? QStringLiteral("a (conflict)")
                                                     : name);
                });
        connect(folder_.get(), &NotesFolder::saveStateChanged, this, [this](Key k) {
            heard_ << QStringLiteral("state %1: %2").arg(folder_->name(k), folder_->saveFailure(k));
        });
    }

    void cleanup() {
        folder_.reset();
        shown_.clear();
        tb::store::savehooks::onRead = nullptr;
        tb::store::savehooks::failPutInPlace.clear();
        tb::platform::setSteadyClock(std::nullopt);
        tb::platform::setClock(std::nullopt);
        qunsetenv("XDG_STATE_HOME");
    }

    // What others do to the folder while a note shows a.txt: what the folder
    // reports, and what the folder holds afterwards.
    void outsideChanges_data() {
        QTest::addColumn<bool>("typed");        // the user changed the note first
        QTest::addColumn<QString>("file");      // the file the others write
        QTest::addColumn<QByteArray>("bytes");  // what they leave there
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QStringList>("after"); // the folder's note files

        QTest::newRow("a new file arrives")
            << false << "b.txt" << record("theirs") << QStringList{"arrived b.txt: theirs"}
            << QStringList{"a.txt", "b.txt"};
        QTest::newRow("a foreign text file arrives")
            << false << "b.txt" << QByteArray("just words\n")
            << QStringList{"arrived b.txt: just words\n"} << QStringList{"a.txt", "b.txt"};
        QTest::newRow("the note's file changed")
            << false << "a.txt" << record("theirs") << QStringList{"changed a.txt: theirs"}
            << QStringList{"a.txt"};
        QTest::newRow("rewritten with what it held")
            << false << "a.txt" << record("mine") << QStringList{} << QStringList{"a.txt"};
        QTest::newRow("changed under a change of the user's")
            << true << "a.txt" << record("theirs") << QStringList{} << QStringList{"a.txt"};
        QTest::newRow("removed, nothing unsaved")
            << false << "a.txt" << kGone << QStringList{"removed 1"} << QStringList{};
        QTest::newRow("removed under a change of the user's")
            << true << "a.txt" << kGone << QStringList{"renamed a.txt -> a (conflict)"}
            << QStringList{"a (conflict)"};
    }
    void outsideChanges() {
        QFETCH(bool, typed);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, heard);
        QFETCH(QStringList, after);
        put(QStringLiteral("a.txt"), record("mine"));
        const Key a = open(QStringLiteral("a.txt"));
        QCOMPARE(a, 1);
        folder_->watch();
        folder_->watcher()->setQuietPeriod(0);
        rescan();
        QCOMPARE(heard_, QStringList());
        if (typed) type(a, QStringLiteral("typed"));
        put(file, bytes);
        rescan();
        QCOMPARE(heard_, heard);
        QStringList now = files();
        for (QString& name : now)
            if (name.startsWith(QStringLiteral("a (conflict "))) name = QStringLiteral("a (conflict)");
        QCOMPARE(now, after);
        // A change of the user's is never lost: it is in the note's file,
        // which is the note's own or a copy beside the other version.
        if (typed) {
            at(NotesFolder::kPauseMs);
            QVERIFY(get(folder_->name(a)).contains("\"typed\""));
            if (bytes != kGone) {
                QCOMPARE(get(QStringLiteral("a.txt")), bytes);
                QCOMPARE(heard_.mid(heard.size()),
                         (QStringList{"renamed a.txt -> a (conflict)", "arrived a.txt: theirs"}));
            }
        }
    }

    // The program's own save comes back as no change, and is not read.
    void ownSaveIsNoChange() {
        put(QStringLiteral("a.txt"), record("mine"));
        const Key a = open(QStringLiteral("a.txt"));
        folder_->watch();
        folder_->watcher()->setQuietPeriod(0);
        rescan();
        reads_.clear();
        type(a, QStringLiteral("typed"));
        at(NotesFolder::kPauseMs);
        QCOMPARE(get(QStringLiteral("a.txt")), record("typed"));
        rescan();
        QCOMPARE(heard_, QStringList());
        QCOMPARE(reads_, QStringList());
        // Someone else's write after it is read and taken in.
        put(QStringLiteral("a.txt"), record("theirs"));
        rescan();
        QCOMPARE(heard_, QStringList{"changed a.txt: theirs"});
        QCOMPARE(reads_, QStringList{"a.txt"});
    }

    // A change is saved once the user pauses: each edit starts the pause
    // again, and nothing is written before it ends.
    void savedAfterThePause_data() {
        QTest::addColumn<QList<int>>("edits"); // times of the edits, ms
        QTest::addColumn<int>("notYet");       // a time when nothing is written yet
        QTest::addColumn<int>("written");      // a time by which it is
        QTest::newRow("one edit") << QList<int>{0} << 1999 << 2000;
        QTest::newRow("typing on") << QList<int>{0, 1500, 3000} << 4999 << 5000;
        QTest::newRow("a pause between") << QList<int>{0, 2500} << 4499 << 4500;
    }
    void savedAfterThePause() {
        QFETCH(QList<int>, edits);
        QFETCH(int, notYet);
        QFETCH(int, written);
        put(QStringLiteral("a.txt"), record("mine"));
        const Key a = open(QStringLiteral("a.txt"));
        int n = 0;
        for (const int t : edits) {
            at(t);
            type(a, QStringLiteral("edit %1").arg(++n));
        }
        at(notYet);
        QVERIFY(!get(QStringLiteral("a.txt")).contains(QByteArray("edit ") + QByteArray::number(n)));
        at(written);
        QCOMPARE(get(QStringLiteral("a.txt")), record(QByteArray("edit ") + QByteArray::number(n)));
        QVERIFY(!folder_->hasUnsavedChange(a));
    }

    // A save that fails is reported, tried again with longer waits, and the
    // report goes once it succeeds.
    void failedSaveRetries() {
        put(QStringLiteral("a.txt"), record("mine"));
        const Key a = open(QStringLiteral("a.txt"));
        tb::store::savehooks::failPutInPlace = QStringLiteral("No space left on device");
        type(a, QStringLiteral("typed"));
        at(2000);
        QCOMPARE(heard_, QStringList{"state a.txt: No space left on device"});
        QCOMPARE(folder_->unsavedCount(), 1);
        QVERIFY(folder_->hasUnsavedChange(a));
        // Tried again after 5 s, then 10 s: each attempt that fails changes
        // nothing the user sees.
        reads_.clear();
        for (const int t : {6999, 7000, 16999, 17000})
            at(t);
        QCOMPARE(heard_.size(), 1);
        QCOMPARE(get(QStringLiteral("a.txt")), record("mine"));
        // The disk has room again: the next attempt, 20 s later, saves.
        tb::store::savehooks::failPutInPlace.clear();
        at(36999);
        QCOMPARE(get(QStringLiteral("a.txt")), record("mine"));
        at(37000);
        QCOMPARE(get(QStringLiteral("a.txt")), record("typed"));
        QCOMPARE(heard_.value(1), QStringLiteral("state a.txt: "));
        QCOMPARE(folder_->unsavedCount(), 0);
    }

    // At the end every note is written in one batch; what cannot be put in
    // place goes to the rescue folder, and only what the user changed.
    void endRescuesWhatCannotBeSaved_data() {
        QTest::addColumn<QString>("failure"); // of the last step; empty: none
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QByteArray>("file");    // a.txt afterwards
        QTest::addColumn<bool>("rescued");
        QTest::newRow("saved") << QString() << true << record("typed") << false;
        QTest::newRow("refused, typed") << "Operation not permitted" << true << record("mine") << true;
        QTest::newRow("refused, nothing typed")
            << "Operation not permitted" << false << record("mine") << false;
    }
    void endRescuesWhatCannotBeSaved() {
        QFETCH(QString, failure);
        QFETCH(bool, typed);
        QFETCH(QByteArray, file);
        QFETCH(bool, rescued);
        put(QStringLiteral("a.txt"), record("mine"));
        const Key a = open(QStringLiteral("a.txt"));
        if (typed) type(a, QStringLiteral("typed"));
        tb::store::savehooks::failPutInPlace = failure;
        folder_->beginEnding();
        folder_->saveNow(a);
        const NotesFolder::Ending end = folder_->finishEnding();
        tb::store::savehooks::failPutInPlace.clear();
        QCOMPARE(get(QStringLiteral("a.txt")), file);
        QVERIFY(end.allKept);
        QCOMPARE(end.rescued.size(), std::size_t(rescued ? 1 : 0));
        if (!rescued) return;
        QCOMPARE(end.rescued[0].name, QStringLiteral("a.txt"));
        QCOMPARE(end.rescued[0].reason, failure);
        QFile kept(end.rescued[0].keptAt);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), record("typed"));
        // Back beside its note when the folder opens next.
        NotesFolder next(dir_->path());
        next.prepare();
        QCOMPARE(files().size(), 2);
    }

    // A file too big for a note is not listed, and said once.
    void tooBigFileIsLeftOut() {
        put(QStringLiteral("a.txt"), record("mine"));
        QFile big(path(QStringLiteral("big.txt")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(tb::store::kMostNoteBytes + 1));
        big.close();
        QStringList said;
        connect(folder_.get(), &NotesFolder::tooBig, this, [&](const QString& n) { said << n; });
        for (int i = 0; i < 2; ++i) {
            const std::vector<NotesFolder::Listed> listed = folder_->list();
            QCOMPARE(listed.size(), std::size_t(1));
            QCOMPARE(listed[0].name, QStringLiteral("a.txt"));
        }
        QCOMPARE(said, QStringList{"big.txt"});
        QVERIFY(!reads_.contains(QStringLiteral("big.txt")));
    }
};

QTEST_GUILESS_MAIN(TestNotesFolder)
#include "test_notesfolder.moc"
