// Finding a note from the program: Ctrl+F in a note opens the Find window,
// the list follows the notes folder, and the note chosen comes to the user.
#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "app/frmmain.h"
#include "find/findwindow.h"
#include "notes/frmnote.h"
#include "platform/system.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::placedNote;
using tbtest::record;
using tbtest::rolledUpNote;
using tbtest::settle;

class TestFindNotes : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

    std::unique_ptr<tb::platform::Form> keepAlive_;

    QLineEdit* field() const { return main_->findWindow()->findChild<QLineEdit*>(); }

    int keyOf(const QString& name) const { return *main_->notes.keyOf(main_->noteNamed(name)); }

    // What the Find window lists, by file name, top to bottom.
    QStringList listed() const {
        QStringList names;
        for (const int key : main_->findWindow()->listedKeys())
            names << main_->folder().name(key);
        return names;
    }

  private slots:
    void initTestCase() { keepAlive_ = tbtest::keepProgramAlive(); }
    void init() { QVERIFY(openFolder()); }
    void cleanup() { closeFolder(); }

    // Ctrl+F in a note opens the window with what is selected there, and
    // typing narrows what it lists.
    void ctrlFInANote() {
        start({{"a.txt", placedNote("apples and café")},
               {"b.txt", record(6000, 1500, 2000, 3000, "bread", 10, 0, false, 3000)}});
        frmNote* a = main_->noteNamed("a.txt");
        QVERIFY(a);
        QTextCursor c = a->txtNote->textCursor();
        c.setPosition(11);
        c.setPosition(15, QTextCursor::KeepAnchor);
        a->txtNote->setTextCursor(c);
        QTest::keyClick(a->txtNote, Qt::Key_F, Qt::ControlModifier);
        settle();
        QVERIFY(main_->findWindow());
        QVERIFY(main_->findWindow()->isVisible());
        QCOMPARE(field()->text(), QStringLiteral("café"));
        QCOMPARE(listed(), QStringList{"a.txt"});
        field()->setText(QString());
        QCOMPARE(listed().size(), 2);
        field()->setText(QStringLiteral("BREAD"));
        QCOMPARE(listed(), QStringList{"b.txt"});
    }

    // Chosen, a note comes to the user whatever state it was in: shown (only
    // it, when notes are hidden), unrolled, in front, its match selected.
    void chosenNoteComesForward_data() {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("rolled");
        QTest::newRow("shown") << false << false;
        QTest::newRow("rolled up") << false << true;
        QTest::newRow("all notes hidden") << true << false;
        QTest::newRow("hidden and rolled up") << true << true;
    }
    void chosenNoteComesForward() {
        QFETCH(bool, hidden);
        QFETCH(bool, rolled);
        tb::trayMode = true;
        start({{"a.txt", rolled ? rolledUpNote("first line\r\nthe parcel is here")
                                : placedNote("first line\r\nthe parcel is here")},
               {"b.txt", record(6000, 1500, 2000, 3000, "other", 10, 0, false, 3000)}});
        frmNote* a = main_->noteNamed("a.txt");
        frmNote* b = main_->noteNamed("b.txt");
        QVERIFY(a && b);
        if (hidden) {
            a->Hide();
            b->Hide();
        }
        main_->findNote(QStringLiteral("parcel"));
        settle();
        QCOMPARE(listed(), QStringList{"a.txt"});
        QTest::keyClick(field(), Qt::Key_Return);
        settle();
        QVERIFY(a->isVisible());
        QVERIFY(!a->mIsUp);
        QCOMPARE(b->isVisible(), !hidden);
        QCOMPARE(a->txtNote->textCursor().selectedText(), QStringLiteral("parcel"));
        QCOMPARE(main_->mnuForm, a);
        // On the screen of the Find window.
        const QRect screen = main_->findWindow()->screen()->availableGeometry();
        QVERIFY(screen.intersects(a->frameGeometry()));
        // Unrolled by the user's choice: saved as such.
        if (rolled) {
            const QByteArray saved = unloadAndRead(a);
            QVERIFY2(saved.contains("#FALSE#"), saved.constData());
        }
    }

    // A note with only its '?' band on the screen is in reach, but brought
    // to the user it shows whole; its own place is kept in its file.
    void chosenNoteShowsWhole() {
        tb::trayMode = true;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const double tx = tb::platform::twipsPerPixelX(), ty = tb::platform::twipsPerPixelY();
        const int left = int((screen.right() - 80) * tx), top = int((screen.top() + 100) * ty);
        start({{"edge.txt", record(top, left, 2000, 3000, "at the edge", 10, 0, false, 3000)}});
        frmNote* n = main_->noteNamed("edge.txt");
        QVERIFY(n);
        QVERIFY(!screen.contains(n->frameGeometry()));
        main_->findNote(QStringLiteral("edge"));
        settle();
        QTest::keyClick(field(), Qt::Key_Return);
        settle();
        QVERIFY2(screen.contains(n->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(n->x())
                                .arg(n->y())
                                .arg(n->width())
                                .arg(n->height())));
        QVERIFY(unloadAndRead(n).startsWith(QByteArray::number(top) + ',' + QByteArray::number(left)));
    }

    // The list follows the folder while the window is open: a note added,
    // changed or removed elsewhere shows at once.
    void listFollowsTheFolder() {
        start({{"a.txt", placedNote("apples")}});
        main_->findNote();
        settle();
        QCOMPARE(listed(), QStringList{"a.txt"});
        QVERIFY(writeFile("b.txt", placedNote("bananas")));
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 2, 5000);
        field()->setText(QStringLiteral("banana"));
        QCOMPARE(listed(), QStringList{"b.txt"});
        QVERIFY(writeFile("a.txt", placedNote("banana bread")));
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 2, 5000);
        QVERIFY(QFile::remove(filePath("b.txt")));
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList{"a.txt"}, 5000);
        // Typed in a note while the window is open.
        frmNote* a = main_->noteNamed("a.txt");
        a->txtNote->SetText(QStringLiteral("cherries"));
        settle();
        QCOMPARE(listed(), QStringList());
        // While closed, changes wait for the next opening.
        main_->findWindow()->hide();
        a->txtNote->SetText(QStringLiteral("more bananas"));
        main_->findNote(QStringLiteral("banana"));
        settle();
        QCOMPARE(listed(), QStringList{"a.txt"});
        QCOMPARE(keyOf("a.txt"), main_->findWindow()->listedKeys().value(0));
    }
};

QTEST_MAIN(TestFindNotes)
#include "test_findnotes.moc"
