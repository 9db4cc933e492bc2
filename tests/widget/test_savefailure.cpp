// A note that cannot be saved says so, on the note, at the tray and to
// assistive technology, until it is saved again; and at the end what could
// not be saved goes where the next start finds it.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "store/rescue.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::placedNote;
using tbtest::settle;

namespace {
const QColor kYellow(0xFF, 0xFF, 0x80);
const QColor kWarning(0xFF, 0x80, 0x40); // orange
} // namespace

class TestSaveFailure : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

    std::unique_ptr<tb::platform::Form> keepAlive_;
    std::unique_ptr<QTemporaryDir> state_;

    frmNote* note(const QString& id) const {
        return main_->noteNamed(id);
    }

    static QColor background(frmNote* n) { return n->palette().color(QPalette::Window); }

    // The folder goes away as an unmounted disk does, and comes back.
    QString away() const { return dir_->path() + QStringLiteral("-away"); }

    // "changed.txt" is typed into while its folder is away, and the
    // program ends before the folder is back.
    void endWithAChangeWhileAway() {
        QVERIFY(writeFile("changed.txt", placedNote("old words")));
        main_->Load();
        settle();
        frmNote* n = note("changed.txt");
        QVERIFY(n);
        tbtest::expectSkipped({75});
        QVERIFY(QDir().rename(dir_->path(), away()));
        n->txtNote->SetText(QStringLiteral("new words"));
        main_->Unload();
        QVERIFY(QDir().rename(away(), dir_->path()));
    }

  private slots:
    void initTestCase() { keepAlive_ = tbtest::keepProgramAlive(); }

    void init() {
        tb::trayMode = false;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        state_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", state_->path().toUtf8());
        QVERIFY(openFolder());
    }

    void cleanup() {
        closeFolder();
        qunsetenv("XDG_STATE_HOME");
    }

    void failedSaveIsSeenUntilSaved() {
        QVERIFY(writeFile("n.txt", placedNote("before")));
        main_->Load();
        settle();
        frmNote* n = note("n.txt");
        QVERIFY(n);
        QCOMPARE(background(n), kYellow);
        QVERIFY(n->accessibleDescription().isEmpty());

        // Each failed save is a skipped step of its own.
        tbtest::expectSkipped({75});
        QVERIFY(QDir().rename(dir_->path(), away()));
        n->txtNote->SetText(QStringLiteral("typed while the disk is away"));
        QTRY_VERIFY_WITH_TIMEOUT(!n->saveFailure().isEmpty(), 5000);
        QCOMPARE(background(n), kWarning);
        QVERIFY2(n->accessibleDescription().startsWith(QStringLiteral("Not saved: ")),
                 qPrintable(n->accessibleDescription()));
        QCOMPARE(n->Image1->toolTip(), n->accessibleDescription());
        QCOMPARE(main_->unsavedNotes(), 1);
        QVERIFY2(main_->windowTitle().contains(QStringLiteral("1 note not saved")),
                 qPrintable(main_->windowTitle()));

        // Back again: the next change saves, and the sign goes.
        QVERIFY(QDir().rename(away(), dir_->path()));
        n->txtNote->SetText(QStringLiteral("typed while the disk is away, and after"));
        QTRY_VERIFY_WITH_TIMEOUT(n->saveFailure().isEmpty(), 5000);
        QCOMPARE(background(n), kYellow);
        QVERIFY(n->accessibleDescription().isEmpty());
        QCOMPARE(main_->unsavedNotes(), 0);
        QVERIFY(!main_->windowTitle().contains(QStringLiteral("not saved")));
        QVERIFY(readFile("n.txt").contains("\"typed while the disk is away, and after\""));
        main_->Unload();
        QCOMPARE(main_->exitStatus(), 0);
    }

    // At the end, a changed note its folder cannot take goes to the rescue
    // folder, and an unchanged one is left alone; the next start brings the
    // rescued one back beside its note.
    void unsavedAtTheEndIsRescuedAndComesBack() {
        QVERIFY(writeFile("same.txt", placedNote("same")));
        endWithAChangeWhileAway();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(main_->exitStatus(), 0);
        const QString rescue = tb::store::rescueFolder(dir_->path());
        const QStringList kept = QDir(rescue).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept.first().startsWith(QStringLiteral("changed (unsaved ")), qPrintable(kept.first()));
        QCOMPARE(readFile("changed.txt"), placedNote("old words"));

        // The next start.
        main_ = std::make_unique<tb::frmMain>();
        main_->notePath = dir_->path();
        main_->Load();
        settle();
        QTRY_VERIFY(note(kept.first()));
        QCOMPARE(note(kept.first())->txtNote->Text(), QStringLiteral("new words"));
        QCOMPARE(readFile("changed.txt"), placedNote("old words"));
        QVERIFY(QDir(rescue).entryList(QDir::Files).isEmpty());
    }

    // A changed note that neither its folder nor the rescue folder can
    // take: the end is a failure, and the file keeps its old text.
    void unsavedWithNowhereToKeepItFailsTheEnd() {
        // A file where the rescue folder would be: no folder can be made
        // there, whoever runs the test, and on every system (Windows keeps
        // that folder in the local application data, not in XDG_STATE_HOME).
        const QString rescue = tb::store::rescueFolder(dir_->path());
        QVERIFY(QDir().mkpath(QFileInfo(rescue).path()));
        QFile blocker(rescue);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto unblock = qScopeGuard([&blocker] { blocker.remove(); });
        endWithAChangeWhileAway();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(main_->exitStatus(), 1);
        QCOMPARE(readFile("changed.txt"), placedNote("old words"));
    }
};

QTEST_MAIN(TestSaveFailure)
#include "test_savefailure.moc"
