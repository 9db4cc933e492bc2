// What assistive technology finds of a note: the window named by its first
// line (its title stays empty), the '?' a button named "Note menu" whose
// press action opens the note menu, the grip named, the link label a link
// with its caption; and the tray menu the icon would export.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include "notes/frmnote.h"
#include "notes/notehost.h"
#include "notes/shangle.h"
#include "platform/shell32.h"
#include "platform/user32.h"
#include "tray/systray.h"

#include "skipped.h"

using namespace tb;
using namespace tb::platform;

namespace {

// Counts what the note asks of the program around it.
class Host : public NoteHost {
  public:
    QString folder;
    int menus = 0;
    int links = 0;
    void noteEdited(frmNote&) override {}
    void noteSettled(frmNote&) override {}
    void noteSaveRequested(frmNote&) override {}
    void noteMenuRequested(frmNote&) override { ++menus; }
    void noteLinkClicked(frmNote&) override { ++links; }
    void newNoteRequested(frmNote&) override {}
    void findRequested(frmNote&, const QString&) override {}
    void addNoteCommands(frmNote&, QMenu&) override {}
};

QAccessibleInterface* describe(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

QString nameOf(QObject* o) {
    QAccessibleInterface* i = describe(o);
    return i ? i->text(QAccessible::Name) : QStringLiteral("<none>");
}

// Runs the named action the way an assistive technology does, then lets the
// event loop run what it posted.
void act(QObject* o, const QString& action) {
    QAccessibleInterface* i = describe(o);
    QVERIFY(i && i->actionInterface());
    i->actionInterface()->doAction(action);
    QCoreApplication::processEvents();
}

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Host host_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        host_.folder = dir_.path();
    }

    void init() {
        tbtest::SkippedSteps::instance().start();
        host_.menus = host_.links = 0;
    }

    void nameFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("one line") << "Read me aloud" << "Note: Read me aloud";
        QTest::newRow("first of CR LF lines") << "Shopping\r\nmilk\r\neggs" << "Note: Shopping";
        QTest::newRow("first of LF lines") << "Call Ann\nat 5" << "Note: Call Ann";
        QTest::newRow("paragraph separator") << QString("a\u2029b") << "Note: a";
        QTest::newRow("spaces tidied") << "  two   words \t" << "Note: two words";
        QTest::newRow("empty") << "" << "Note";
        QTest::newRow("blank first line") << "   \r\nsecond" << "Note";
        QTest::newRow("80 characters kept whole")
            << QString(80, u'x') + "\r\nmore" << "Note: " + QString(80, u'x');
        QTest::newRow("81 characters cut")
            << QString(81, u'y') << "Note: " + QString(80, u'y') + QChar(0x2026);
        // The 80th character is the first half of a pair: both go.
        QTest::newRow("never half a character")
            << QString(79, u'z') + QString::fromUtf8("\xF0\x9F\x93\x8C") + "tail"
            << "Note: " + QString(79, u'z') + QChar(0x2026);
    }
    void nameFromText() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(noteAccessibleName(text), name);
    }

    // The window's accessible name follows its text as it changes; its
    // title stays empty (a window manager would list it).
    void noteWindowNamed() {
        frmNote note(host_);
        note.txtNote->SetText(QStringLiteral("Read me aloud\r\nsecond line"));
        QAccessibleInterface* i = describe(&note);
        QVERIFY(i);
        QCOMPARE(i->role(), QAccessible::Window);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Note: Read me aloud"));
        QCOMPARE(note.windowTitle(), QString());
        // Typed over, as the user types.
        note.txtNote->selectAll();
        QTest::keyClicks(note.txtNote, QStringLiteral("Changed"));
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Note: Changed"));
        note.txtNote->SetText(QString());
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Note"));
        QCOMPARE(note.windowTitle(), QString());
    }

    // Each control as a screen reader finds it, and what its press action
    // asks of the program.
    void controls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pressable");
        QTest::addColumn<int>("menus");
        QTest::addColumn<int>("links");
        QTest::newRow("'?'") << "image" << int(QAccessible::Button) << "Note menu" << true << 1
                             << 0;
        QTest::newRow("link label")
            << "label" << int(QAccessible::Link) << "<caption>" << true << 0 << 1;
        QTest::newRow("grip") << "grip" << -1 << "drag to resize form" << false << 0 << 0;
    }
    void controls() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, pressable);
        QFETCH(int, menus);
        QFETCH(int, links);
        frmNote note(host_);
        note.GetRandomLabel();
        QWidget* w = control == "image"   ? static_cast<QWidget*>(note.Image1)
                     : control == "label" ? static_cast<QWidget*>(note.Label1)
                                          : static_cast<QWidget*>(note.Shangle1);
        QAccessibleInterface* i = describe(w);
        QVERIFY(i);
        if (role >= 0) QCOMPARE(int(i->role()), role);
        if (name == "<caption>") {
            QVERIFY(!note.Label1->Caption().isEmpty());
            name = note.Label1->Caption();
        }
        QCOMPARE(i->text(QAccessible::Name), name);
        const QStringList actions =
            i->actionInterface() ? i->actionInterface()->actionNames() : QStringList();
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), pressable);
        if (pressable) act(w, QAccessibleActionInterface::pressAction());
        QCOMPARE(host_.menus, menus);
        QCOMPARE(host_.links, links);
    }

    // The link label's name is its caption as it is now, not as it was when
    // assistive technology first asked.
    void linkNameFollowsCaption() {
        frmNote note(host_);
        QVERIFY(describe(note.Label1));
        note.Label1->SetCaption(QStringLiteral("Visit Larkspur Softworks"));
        QCOMPARE(nameOf(note.Label1), QStringLiteral("Visit Larkspur Softworks"));
        QCOMPARE(describe(note.Label1)->role(), QAccessible::Link);
    }

    // A picture or label nobody can click is no button and no link.
    void plainControls() {
        QWidget parent;
        Image image(&parent);
        Label label(&parent);
        label.SetCaption(QStringLiteral("just words"));
        QCOMPARE(describe(&image)->role(), QAccessible::Graphic);
        QCOMPARE(describe(&label)->role(), QAccessible::StaticText);
        QCOMPARE(nameOf(&label), QStringLiteral("just words"));
        QVERIFY(!describe(&image)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }

    // The menu a tray host would show: the popup menu's items in order, each
    // with its command id, the default item bold and the menu's default.
    void hostMenuFilled() {
        const HMENU m = CreatePopupMenu();
        AppendMenuA(m, MF_STRING, 8192, QStringLiteral("&Roll Up/Down Notes"));
        AppendMenuA(m, MF_STRING, 8193, QStringLiteral("&Show/Hide Notes"));
        AppendMenuA(m, MF_STRING, 8194, QStringLiteral("&Add Note"));
        AppendMenuA(m, MF_SEPARATOR, 8192, QString());
        AppendMenuA(m, MF_STRING, 8195, QStringLiteral("&Exit"));
        SetMenuDefaultItem(m, 2, static_cast<UINT>(-1));
        QMenu menu;
        QVERIFY(fillMenu(menu, m));
        QStringList seen;
        for (QAction* a : menu.actions())
            seen << (a->isSeparator() ? QStringLiteral("-")
                                      : QStringLiteral("%1 %2%3")
                                            .arg(a->data().toUInt())
                                            .arg(a->text(), a->font().bold() ? " bold" : ""));
        QCOMPARE(seen, (QStringList{"8192 &Roll Up/Down Notes", "8193 &Show/Hide Notes",
                                    "8194 &Add Note bold", "-", "8195 &Exit"}));
        QVERIFY(menu.defaultAction());
        QCOMPARE(menu.defaultAction()->data().toUInt(), 8194u);
        DestroyMenu(m);
        QVERIFY(!fillMenu(menu, m));
    }

    // Where the icon is no StatusNotifierItem (here: no session bus; an
    // XEmbed tray) the toolkit would pop a menu given to the icon itself on
    // a right press, beside the program's own: none is given.
    void noHostMenuWithoutStatusNotifierHost() {
        QWidget owner;
        const platform::HWND hwnd = hwndOf(&owner);
        const HMENU m = CreatePopupMenu();
        AppendMenuA(m, MF_STRING, 8194, QStringLiteral("&Add Note"));
        SysTray tray(hwnd, nullptr);
        QPixmap picture(16, 16);
        picture.fill(Qt::yellow);
        tray.SetTrayIcon(
            std::make_shared<Picture>(Picture{Picture::Icon, iconHandle(QIcon(picture))}));
        tray.SetTrayMenu(m);
        tray.SetInTray(true);
        QVERIFY(!notifyIconIsStatusNotifierItem(hwnd, 0));
        const auto icons = desktopTrayIcons();
        QCOMPARE(icons.size(), std::size_t(1));
        QCOMPARE(icons.front()->contextMenu(), nullptr);
        tray.SetInTray(false);
        DestroyMenu(m);
    }

    void cleanup() { tbtest::checkNoUnexpectedSkips(); }
};

QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
