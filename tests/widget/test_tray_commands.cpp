// The main window's side of the tray: the icon it puts up, the menu a click
// on the icon pops up, the commands that act on all notes, the vendor page
// on a double-click, and the exit that ends the tray from inside its event.
#include <QtTest>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/frmmain.h"
#include "find/findwindow.h"
#include "notes/frmnote.h"
#include "platform/clock.h"
#include "platform/rounding.h"
#include "platform/shell32.h"
#include "platform/user32.h"
#include "tray/systray.h"

#include "notefixture.h"

using namespace tb::platform;
using tb::frmNote;
using tbtest::settle;

namespace {

constexpr UINT ID_ROLL = 8192, ID_SHOWHIDE = 8193, ID_ADD = 8194, ID_EXIT = 8195, ID_FIND = 8196;

// Messages that reached the main window's procedure behind the tray's.
QStringList g_procLog;

LRESULT loggingProc(tb::platform::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_procLog << QStringLiteral("%1 %2 %3").arg(msg).arg(wParam).arg(lParam);
    return FrameworkWindowProc(hwnd, msg, wParam, lParam);
}

struct Sent {
    std::uint32_t message;
    NOTIFYICONDATAA data;
};

// The main window with only the tray half of its start-up: the notes come
// from each test, in a folder of its own.
class TrayMain : public tb::frmMain {
  protected:
    void OnLoad() override {
        setWindowStateValue(WindowState::Minimized);
        MakeTray();
    }
};

// What a popped-up menu looked like.
struct MenuSeen {
    QStringList texts;
    QList<bool> separators;
    QList<bool> bold;
    QRect geometry;
};

// The offscreen platform's complaints about what it cannot do.
QtMessageHandler g_nextHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support")) ||
        text.contains(QStringLiteral("systemTrayWindowChanged")))
        return;
    g_nextHandler(type, context, text);
}

} // namespace

// Takes the web pages the program opens instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestTrayCommands : public QObject, public tbtest::NotesFolder<TrayMain> {
    Q_OBJECT

    tb::platform::HWND hwnd_ = 0;
    std::vector<Sent> sent_;
    UrlCatcher urls_;
    // Set by a test: runs in the tray hook when the icon is deleted.
    std::function<void()> onDelete_;

    std::size_t countSent(std::uint32_t message) const {
        std::size_t n = 0;
        for (const Sent& s : sent_)
            n += s.message == message;
        return n;
    }

    QList<frmNote*> addNotes(int n) {
        QList<frmNote*> out;
        for (int i = 0; i < n; ++i)
            out << openNote(QStringLiteral("n%1.txt").arg(i + 1));
        return out;
    }

    LRESULT command(UINT id) { return SendMessageA(hwnd_, WM_COMMAND, id, 0); }

    // Pops the menu up with a click on the icon; `act` gets the open menu
    // and chooses from it or closes it. Returns what the menu looked like.
    MenuSeen clickIcon(LPARAM mouse, const std::function<void(QMenu*)>& act) {
        MenuSeen seen;
        bool found = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || found) return;
            found = true;
            for (QAction* a : menu->actions()) {
                seen.texts << a->text();
                seen.separators << a->isSeparator();
                seen.bold << a->font().bold();
            }
            seen.geometry = menu->geometry();
            act(menu);
        });
        // Nobody left a menu open for ever.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activePopupWidget()) w->close();
        });
        poll.start();
        guard.start(5000);
        SendMessageA(hwnd_, tb::TRAY_CALLBACK_MESSAGE, 0, mouse);
        return seen;
    }

    // As the user does: a click on the item.
    static void choose(QMenu* menu, const QString& text, Qt::MouseButton button = Qt::LeftButton) {
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                QTest::mouseClick(menu, button, {}, menu->actionGeometry(a).center());
                return;
            }
        menu->close();
    }

    // Runs the program's event loop until it ends by itself; 99 when it
    // did not end within a few seconds.
    static int runUntilProgramEnds() {
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activePopupWidget()) w->close();
            QCoreApplication::exit(99);
        });
        guard.start(10000);
        return QCoreApplication::exec();
    }

  private slots:
    void initTestCase() { g_nextHandler = qInstallMessageHandler(quietPlatform); }

    void init() {
        tb::trayMode = true;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        sent_.clear();
        g_procLog.clear();
        onDelete_ = nullptr;
        setNotifyIconHook([this](std::uint32_t message, const NOTIFYICONDATAA& d) {
            sent_.push_back({message, d});
            if (message == NIM_DELETE && onDelete_) onDelete_();
            return std::optional<bool>(true);
        });
        QVERIFY(openFolder([this](TrayMain& main) {
            hwnd_ = hwndOf(&main);
            // Behind the tray's procedure: it sees every message passed on.
            SetWindowLongA(hwnd_, GWL_WNDPROC, &loggingProc);
            main.Load();
        }));
    }

    void cleanup() {
        if (QWidget* w = QApplication::activePopupWidget()) w->close();
        closeFolder();
        setClock(std::nullopt);
        setNotifyIconHook(nullptr);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        tb::trayMode = true;
    }

    // ---- the icon --------------------------------------------------------

    void iconPutUp() {
        QCOMPARE(sent_.size(), std::size_t(1));
        QCOMPARE(sent_[0].message, NIM_ADD);
        const NOTIFYICONDATAA& d = sent_[0].data;
        QCOMPARE(d.cbSize, 88u);
        QCOMPARE(d.hWnd, hwnd_);
        QCOMPARE(d.uID, 0u);
        QCOMPARE(d.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
        QCOMPARE(d.uCallbackMessage, 1125u);
        QVERIFY(main_->icon);
        QCOMPARE(main_->icon->type, int(Picture::Icon));
        QCOMPARE(d.hIcon, main_->icon->handle);
        QVERIFY(!iconOf(d.hIcon).isNull());
        QVERIFY(iconOf(d.hIcon).availableSizes().contains(QSize(32, 32)));
        // The tip is the window's caption.
        const QByteArray caption = main_->windowTitle().toUtf8();
        QVERIFY(caption.endsWith(" - Tackbloom"));
        QCOMPARE(QByteArray(d.szTip, 64), caption + '\0' + QByteArray(63 - caption.size(), ' '));
        QVERIFY(main_->IconEvent);
        QVERIFY(main_->IconEvent->InTray());
        QCOMPARE(main_->IconEvent->FormhWnd(), static_cast<std::int32_t>(hwnd_));
        // The tray is all there is of the main window.
        QVERIFY(!main_->isVisible());
    }

    // ---- the menu --------------------------------------------------------

    void menuPopsUp_data() {
        QTest::addColumn<int>("mouse");
        QTest::newRow("left button") << 513;
        QTest::newRow("right button") << 516;
    }
    void menuPopsUp() {
        QFETCH(int, mouse);
        addNotes(1);
        QCursor::setPos(400, 300);
        const QPoint pointer = QCursor::pos();
        const MenuSeen seen = clickIcon(mouse, [](QMenu* m) { m->close(); });
        QCOMPARE(seen.texts, (QStringList{"&Roll Up/Down Notes", "&Show/Hide Notes", "&Add Note",
                                          "&Find Note...", "", "&Exit"}));
        QCOMPARE(seen.separators, (QList<bool>{false, false, false, false, true, false}));
        QCOMPARE(seen.bold, (QList<bool>{false, false, true, false, false, false}));
        // Centred on the pointer.
        QVERIFY2(qAbs(seen.geometry.center().x() - pointer.x()) <= 2,
                 qPrintable(QStringLiteral("menu %1..%2, pointer %3")
                                .arg(seen.geometry.left())
                                .arg(seen.geometry.right())
                                .arg(pointer.x())));
        // Closed without a choice: only the WM_NULL that follows every menu.
        QCOMPARE(g_procLog, QStringList{QStringLiteral("1125 0 %1").arg(mouse)});
        settle();
        QCOMPARE(g_procLog, (QStringList{QStringLiteral("1125 0 %1").arg(mouse), "0 0 0"}));
        QCOMPARE(main_->notes.Count(), 1);
    }

    // Items can be chosen with either button.
    void menuChoice_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("id");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("roll") << "&Roll Up/Down Notes" << 8192 << Qt::LeftButton;
        QTest::newRow("show/hide") << "&Show/Hide Notes" << 8193 << Qt::LeftButton;
        QTest::newRow("add") << "&Add Note" << 8194 << Qt::LeftButton;
        QTest::newRow("roll, right button") << "&Roll Up/Down Notes" << 8192 << Qt::RightButton;
        QTest::newRow("add, right button") << "&Add Note" << 8194 << Qt::RightButton;
        QTest::newRow("find") << "&Find Note..." << 8196 << Qt::LeftButton;
    }
    void menuChoice() {
        // Skipped: an added note has no file yet.
        tbtest::expectSkipped({52});
        QFETCH(QString, item);
        QFETCH(int, id);
        QFETCH(Qt::MouseButton, button);
        frmNote* note = addNotes(1).first();
        clickIcon(WM_LBUTTONDOWN, [&](QMenu* m) { choose(m, item, button); });
        settle();
        // The command arrives after the menu has closed, then the WM_NULL.
        QCOMPARE(g_procLog,
                 (QStringList{"1125 0 513", QStringLiteral("273 %1 0").arg(id), "0 0 0"}));
        QCOMPARE(note->mIsUp, id == ID_ROLL);
        QCOMPARE(note->Visible(), id != ID_SHOWHIDE);
        QCOMPARE(main_->notes.Count(), id == ID_ADD ? 2 : 1);
        if (id == ID_FIND) {
            // The Find window, with the keyboard; the reference note is
            // the one chosen there, not yet any.
            QVERIFY(main_->findWindow() && main_->findWindow()->isVisible());
            QCOMPARE(main_->mnuForm, nullptr);
        } else {
            QCOMPARE(main_->mnuForm, note);
        }
    }

    // ---- the vendor page -------------------------------------------------

    void doubleClick_data() {
        QTest::addColumn<int>("mouse");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<int>("opened");
        QTest::newRow("left") << 515 << true << 1;
        QTest::newRow("right") << 518 << true << 1;
        QTest::newRow("left, not in tray mode") << 515 << false << 0;
        QTest::newRow("right, not in tray mode") << 518 << false << 0;
        QTest::newRow("middle") << 521 << true << 0;
    }
    void doubleClick() {
        QFETCH(int, mouse);
        QFETCH(bool, tray);
        QFETCH(int, opened);
        UrlCatcher& catcher = urls_;
        catcher.opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        tb::trayMode = tray;
        SendMessageA(hwnd_, tb::TRAY_CALLBACK_MESSAGE, 0, mouse);
        settle();
        QCOMPARE(catcher.opened.size(), opened);
        QVERIFY(!QApplication::activePopupWidget());
        if (!opened) return;
        const QUrl url = catcher.opened.first();
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QVERIFY(!url.host().isEmpty());
        QCOMPARE(url.path(), QStringLiteral("/home.html"));
        QCOMPARE(url.query(), QStringLiteral("fn"));
    }

    // Moves and releases on the icon have no handler, and outside tray
    // mode a press pops nothing up (so no WM_NULL follows either).
    void nothingHappens_data() {
        QTest::addColumn<int>("mouse");
        QTest::addColumn<bool>("tray");
        QTest::newRow("move") << 512 << true;
        QTest::newRow("left up") << 514 << true;
        QTest::newRow("right up") << 517 << true;
        QTest::newRow("middle down") << 519 << true;
        QTest::newRow("middle up") << 520 << true;
        QTest::newRow("left down, not in tray mode") << 513 << false;
        QTest::newRow("right down, not in tray mode") << 516 << false;
    }
    void nothingHappens() {
        QFETCH(int, mouse);
        QFETCH(bool, tray);
        addNotes(1);
        tb::trayMode = tray;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
        urls_.opened.clear();
        bool popped = false;
        clickIcon(mouse, [&](QMenu* m) {
            popped = true;
            m->close();
        });
        settle();
        QVERIFY(!popped);
        QVERIFY(urls_.opened.isEmpty());
        QCOMPARE(g_procLog, QStringList{QStringLiteral("1125 0 %1").arg(mouse)});
        QCOMPARE(main_->notes.Count(), 1);
    }

    void notInTrayModeNoCommand_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("roll") << 8192;
        QTest::newRow("show/hide") << 8193;
        QTest::newRow("add") << 8194;
        QTest::newRow("exit") << 8195;
    }
    void notInTrayModeNoCommand() {
        // Skipped: an added note has no file yet.
        tbtest::expectSkipped({52});
        QFETCH(int, id);
        const auto notes = addNotes(2);
        tb::trayMode = false;
        command(id);
        QCOMPARE(main_->notes.Count(), 2);
        QVERIFY(!main_->mnuForm);
        for (frmNote* n : notes) {
            QVERIFY(!n->mIsUp);
            QVERIFY(n->Visible());
            QVERIFY(n->IsLoaded());
        }
        QVERIFY(main_->IsLoaded());
        QVERIFY(main_->IconEvent);
        QCOMPARE(countSent(NIM_DELETE), std::size_t(0));
    }

    // ---- commands on all notes ------------------------------------------

    void noNotes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("count");
        QTest::newRow("roll") << 8192 << 0;
        QTest::newRow("show/hide") << 8193 << 0;
        QTest::newRow("add") << 8194 << 1;
    }
    void noNotes() {
        // Skipped: an added note has no file yet (52).
        tbtest::expectSkipped({52});
        QFETCH(int, id);
        QFETCH(int, count);
        command(id);
        QCOMPARE(main_->notes.Count(), count);
        // An add with no notes leaves no reference note behind.
        QVERIFY(!main_->mnuForm);
        QCOMPARE(sent_.size(), std::size_t(1));
        if (count) QVERIFY(main_->notes.Item(1)->Visible());
    }

    // The first registered note becomes the reference note, for this
    // command and the ones after it; an added note does not.
    void firstNoteBecomesReference_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("roll") << 8192;
        QTest::newRow("show/hide") << 8193;
        QTest::newRow("add") << 8194;
    }
    void firstNoteBecomesReference() {
        QFETCH(int, id);
        const auto notes = addNotes(3);
        QVERIFY(!main_->mnuForm);
        command(id);
        QCOMPARE(main_->mnuForm, notes[0]);
        // Later commands keep it, even once it is in another state than the
        // others.
        notes[1]->Toggle();
        command(ID_ROLL);
        QCOMPARE(main_->mnuForm, notes[0]);
        // All follow the reference, which only a first roll left rolled up.
        const bool up = id != ID_ROLL;
        for (int p = 1; p <= main_->notes.Count(); ++p)
            QCOMPARE(main_->notes.Item(p)->mIsUp, up);
        command(ID_ADD);
        QCOMPARE(main_->mnuForm, notes[0]);
    }

    void addAfterEmptyStartGivesReferenceLater() {
        // Skipped: an added note has no file yet (52).
        tbtest::expectSkipped({52});
        command(ID_ADD);
        QVERIFY(!main_->mnuForm);
        frmNote* added = main_->notes.Item(1);
        command(ID_SHOWHIDE);
        QCOMPARE(main_->mnuForm, added);
        QVERIFY(!added->Visible());
    }

    void roll_data() {
        QTest::addColumn<QList<bool>>("up");
        QTest::addColumn<int>("reference"); // -1: unset
        QTest::addColumn<bool>("allUp");
        QTest::newRow("reference down, others mixed")
            << QList<bool>{false, true, false} << 0 << true;
        QTest::newRow("reference up, others mixed") << QList<bool>{true, false, true} << 0 << false;
        QTest::newRow("reference second, up") << QList<bool>{false, true, false} << 1 << false;
        QTest::newRow("reference second, down") << QList<bool>{true, false, true} << 1 << true;
        QTest::newRow("reference last, all up") << QList<bool>{true, true, true} << 2 << false;
        QTest::newRow("unset takes first, up") << QList<bool>{true, false} << -1 << false;
        QTest::newRow("unset takes first, down") << QList<bool>{false, true} << -1 << true;
        QTest::newRow("one note") << QList<bool>{false} << -1 << true;
    }
    void roll() {
        QFETCH(QList<bool>, up);
        QFETCH(int, reference);
        QFETCH(bool, allUp);
        const auto notes = addNotes(up.size());
        for (int i = 0; i < up.size(); ++i)
            if (up[i]) notes[i]->Toggle();
        if (reference >= 0) main_->mnuForm = notes[reference];
        frmNote* const ref = notes[qMax(reference, 0)];

        command(ID_ROLL);
        for (frmNote* n : notes) {
            QCOMPARE(n->mIsUp, allUp);
            // Laid out for the state it is in.
            if (allUp)
                QCOMPARE(n->Height(), n->stripHeight());
            else
                QCOMPARE(n->Height(), double(n->remembered().clientHeight));
            QCOMPARE(n->Label1->isHidden(), allUp);
        }
        QCOMPARE(main_->mnuForm, ref);
        // Again: all of them back.
        command(ID_ROLL);
        for (frmNote* n : notes)
            QCOMPARE(n->mIsUp, !allUp);
    }

    void showHide_data() {
        QTest::addColumn<QList<bool>>("visible");
        QTest::addColumn<int>("reference"); // -1: unset
        QTest::addColumn<bool>("allVisible");
        QTest::newRow("reference visible, others mixed")
            << QList<bool>{true, false, true} << 0 << false;
        QTest::newRow("reference hidden, others mixed")
            << QList<bool>{false, true, false} << 0 << true;
        QTest::newRow("reference hidden, others visible")
            << QList<bool>{true, false, true} << 1 << true;
        QTest::newRow("reference visible, others hidden")
            << QList<bool>{false, true, false} << 1 << false;
        QTest::newRow("unset takes first, hidden") << QList<bool>{false, true} << -1 << true;
        QTest::newRow("unset takes first, visible") << QList<bool>{true, false} << -1 << false;
    }
    void showHide() {
        QFETCH(QList<bool>, visible);
        QFETCH(int, reference);
        QFETCH(bool, allVisible);
        const auto notes = addNotes(visible.size());
        for (int i = 0; i < visible.size(); ++i)
            if (!visible[i]) notes[i]->Hide();
        if (reference >= 0) main_->mnuForm = notes[reference];

        command(ID_SHOWHIDE);
        for (frmNote* n : notes)
            QCOMPARE(n->Visible(), allVisible);
        QCOMPARE(main_->mnuForm, notes[qMax(reference, 0)]);
        command(ID_SHOWHIDE);
        for (frmNote* n : notes)
            QCOMPARE(n->Visible(), !allVisible);
    }

    // ---- adding a note ---------------------------------------------------

    void addedNoteIdFromClock() {
        addNotes(1);
        setClock(tb::dayCount(2024, 1, 1, 12, 0, 0));
        command(ID_ADD);
        QCOMPARE(main_->notes.Count(), 2);
        frmNote* added = main_->notes.Item(2);
        QCOMPARE(idOf(added), QStringLiteral("45292.5.txt"));
        // One text as key and Id.
        QVERIFY(main_->noteNamed(idOf(added)) == added);
        QVERIFY(added->Visible());
        QVERIFY(added->IsLoaded());
        QCOMPARE(added->txtNote->Text(), QStringLiteral("..."));
        // The keyboard goes to it, its "..." selected to be typed over.
        QCOMPARE(added->focusWidget(), static_cast<QWidget*>(added->txtNote));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(added));
        QCOMPARE(added->txtNote->textCursor().selectedText(), QStringLiteral("..."));
    }

    // Notes added within one second, the clock stopped: each takes the next
    // second that neither an open note nor a file in the folder has.
    void addsWithinOneSecond_data() {
        QTest::addColumn<QStringList>("filesBefore");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("empty folder")
            << QStringList{}
            << QStringList{"45292.5.txt", "45292.5000115741.txt", "45292.5000231482.txt",
                           "45292.5000347222.txt"};
        QTest::newRow("a file already has the second's name")
            << QStringList{"45292.5000115741.txt"}
            << QStringList{"45292.5.txt", "45292.5000231482.txt", "45292.5000347222.txt",
                           "45292.5000462963.txt"};
    }
    void addsWithinOneSecond() {
        // Skipped: an added note has no file yet (52).
        tbtest::expectSkipped({52});
        QFETCH(QStringList, filesBefore);
        QFETCH(QStringList, added);
        const QByteArray other =
            tbtest::record(900, 900, 2000, 3000, "someone else's", 10, 0, false, 3000);
        for (const QString& f : filesBefore)
            QVERIFY(writeFile(f, other));
        setClock(tb::dayCount(2024, 1, 1, 12, 0, 0));
        for (int i = 0; i < 4; ++i)
            command(ID_ADD);
        QCOMPARE(main_->notes.Count(), 4);
        QStringList ids;
        for (int p = 1; p <= 4; ++p) {
            frmNote* n = main_->notes.Item(p);
            QVERIFY(main_->noteNamed(idOf(n)) == n);
            ids << idOf(n);
        }
        QCOMPARE(ids, added);
        // Each saves a file of its own, and the file that was there is untouched.
        main_->Unload();
        const QStringList files = QDir(main_->notePath).entryList({"*.txt"}, QDir::Files);
        QCOMPARE(files.size(), 4 + filesBefore.size());
        for (const QString& id : ids)
            QVERIFY(readFile(id).contains(",\"...\","));
        for (const QString& f : filesBefore)
            QCOMPARE(readFile(f), other);
    }

    // ---- exit ------------------------------------------------------------

    void exit_data() {
        QTest::addColumn<int>("notes");
        QTest::newRow("no notes") << 0;
        QTest::newRow("one note") << 1;
        QTest::newRow("three notes") << 3;
    }
    void exit() {
        QFETCH(int, notes);
        const auto list = addNotes(notes);
        if (notes >= 3) {
            list[1]->Toggle();
            list[2]->Hide();
        }
        for (int i = 0; i < notes; ++i)
            list[i]->txtNote->SetText(QStringLiteral("text %1").arg(i));
        // The icon goes before any note unloads.
        QList<bool> loadedAtDelete;
        onDelete_ = [&] {
            for (frmNote* n : list)
                loadedAtDelete << n->IsLoaded();
            loadedAtDelete << main_->IsLoaded();
        };
        const HMENU menu = main_->trayMenu;

        PostMessageA(hwnd_, WM_COMMAND, ID_EXIT, 0);
        QCOMPARE(runUntilProgramEnds(), 0);

        QCOMPARE(loadedAtDelete, QList<bool>(notes + 1, true));
        QCOMPARE(countSent(NIM_DELETE), std::size_t(1));
        const NOTIFYICONDATAA& d = sent_.back().data;
        QCOMPARE(sent_.back().message, NIM_DELETE);
        QCOMPARE(d.cbSize, 88u);
        QCOMPARE(d.hWnd, hwnd_);
        QCOMPARE(d.uID, 0u);
        QCOMPARE(d.uFlags, 0u);
        QVERIFY(!main_->IconEvent);
        QVERIFY(!DestroyMenu(menu)); // already gone
        QVERIFY(!main_->IsLoaded());
        QCOMPARE(tb::platform::Form::loadedCount(), 0);
        for (int i = 0; i < notes; ++i) {
            QVERIFY(!list[i]->IsLoaded());
            const QByteArray bytes = readFile(idOf(list[i]));
            QVERIFY2(bytes.contains(QStringLiteral(",\"text %1\",").arg(i).toLatin1()),
                     bytes.constData());
        }
        if (notes >= 3) QVERIFY(readFile(idOf(list[1])).contains("#TRUE#"));
        // The window has its own procedure back: commands are no longer
        // tray commands.
        g_procLog.clear();
        command(ID_ADD);
        QCOMPARE(main_->notes.Count(), notes);
        QCOMPARE(g_procLog, QStringList{"273 8194 0"});
        QVERIFY(SetWindowLongA(hwnd_, GWL_WNDPROC, &loggingProc) == &loggingProc);
    }

    // The desktop's own tray, not the test's stand-in: the icon is there
    // while the program runs and gone once it has ended.
    // The icon the desktop shows, with no hook in between: its tip and
    // picture, and what each kind of click on it does.
    void desktopIcon_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("click") << int(QSystemTrayIcon::Trigger) << "menu";
        QTest::newRow("context click") << int(QSystemTrayIcon::Context) << "menu";
        QTest::newRow("double-click") << int(QSystemTrayIcon::DoubleClick) << "home page";
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << "nothing";
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << "nothing";
    }
    void desktopIcon() {
        QFETCH(int, reason);
        QFETCH(QString, outcome);
        main_.reset();
        setNotifyIconHook(nullptr);
        main_ = std::make_unique<TrayMain>();
        hwnd_ = hwndOf(main_.get());
        main_->notePath = dir_->path();
        main_->Load();
        addNotes(1);
        QCOMPARE(desktopTrayIcons().size(), std::size_t(1));
        QSystemTrayIcon* icon = desktopTrayIcons().front();
        QCOMPARE(icon->toolTip(), tb::defaultTrayTip());
        QVERIFY(!icon->icon().isNull());
        QVERIFY(icon->isVisible());

        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
        urls_.opened.clear();
        QStringList menuSeen;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menuSeen.isEmpty()) return;
            for (QAction* a : menu->actions())
                menuSeen << a->text();
            menu->close();
        });
        poll.start();
        emit icon->activated(QSystemTrayIcon::ActivationReason(reason));
        QTest::qWait(300); // the click arrives as a posted message
        poll.stop();

        if (outcome == QLatin1String("menu"))
            QCOMPARE(menuSeen, (QStringList{"&Roll Up/Down Notes", "&Show/Hide Notes", "&Add Note",
                                            "&Find Note...", QString(), "&Exit"}));
        else
            QVERIFY2(menuSeen.isEmpty(), qPrintable(menuSeen.join(u',')));
        if (outcome == QLatin1String("home page"))
            QCOMPARE(
                urls_.opened,
                QList<QUrl>{QUrl(QStringLiteral("http://www.larkspursoft.example/home.html?fn"))});
        else
            QVERIFY(urls_.opened.isEmpty());

        // Exit takes the icon off the desktop.
        PostMessageA(hwnd_, WM_COMMAND, ID_EXIT, 0);
        QCOMPARE(runUntilProgramEnds(), 0);
        QVERIFY(desktopTrayIcons().empty());
    }

    void desktopTrayIconGoesAtExit() {
        main_.reset();
        setNotifyIconHook(nullptr);
        main_ = std::make_unique<TrayMain>();
        hwnd_ = hwndOf(main_.get());
        main_->Load();
        main_->notePath = dir_->path();
        // A change of nothing: answered true only for an icon that is there.
        NOTIFYICONDATAA probe;
        std::memset(&probe, 0, sizeof probe);
        probe.cbSize = sizeof probe;
        probe.hWnd = hwnd_;
        QVERIFY(Shell_NotifyIconA(NIM_MODIFY, &probe));
        PostMessageA(hwnd_, WM_COMMAND, ID_EXIT, 0);
        QCOMPARE(runUntilProgramEnds(), 0);
        QVERIFY(!Shell_NotifyIconA(NIM_MODIFY, &probe));
    }

    // Exit chosen in the menu, and an exit that arrives while the menu is
    // still open (the object ends inside MouseDown's modal loop).
    void exitFromMenu_data() {
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("chosen") << false;
        QTest::newRow("while the menu is open") << true;
    }
    void exitFromMenu() {
        QFETCH(bool, whileOpen);
        frmNote* note = addNotes(1).first();
        note->txtNote->SetText(QStringLiteral("kept"));
        bool popped = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || popped) return;
            popped = true;
            if (whileOpen) {
                SendMessageA(hwnd_, WM_COMMAND, ID_EXIT, 0);
                menu->close();
            } else {
                choose(menu, QStringLiteral("&Exit"));
            }
        });
        poll.start();
        PostMessageA(hwnd_, tb::TRAY_CALLBACK_MESSAGE, 0, WM_LBUTTONDOWN);
        QCOMPARE(runUntilProgramEnds(), 0);
        QVERIFY(popped);
        QCOMPARE(countSent(NIM_DELETE), std::size_t(1));
        QVERIFY(!main_->IconEvent);
        QVERIFY(!main_->IsLoaded());
        QVERIFY(readFile(idOf(note)).contains(",\"kept\","));
        settle();
        QVERIFY(g_procLog.contains("0 0 0")); // the WM_NULL after the menu
    }

    // ---- minimising the main window --------------------------------------

    void trayResize() {
        // After the tray is built: minimised while not marked shown only
        // marks it shown and normal; minimised again hides it.
        main_->show();
        QCOMPARE(main_->windowStateValue(), WindowState::Minimized);
        main_->TrayResize();
        QCOMPARE(main_->windowStateValue(), WindowState::Normal);
        QVERIFY(main_->isVisible());
        main_->setWindowStateValue(WindowState::Minimized);
        main_->TrayResize();
        QVERIFY(!main_->isVisible());
        QCOMPARE(main_->windowStateValue(), WindowState::Minimized);
        main_->TrayResize();
        QCOMPARE(main_->windowStateValue(), WindowState::Normal);

        tb::trayMode = false;
        main_->setWindowStateValue(WindowState::Minimized);
        main_->TrayResize();
        QCOMPARE(main_->windowStateValue(), WindowState::Minimized);
        tb::trayMode = true;
    }

    // Last, as a second main window takes over from the first.
    void trayResizeBeforeTrayBuilt() {
        main_.reset();
        TrayMain fresh;
        fresh.show();
        fresh.setWindowStateValue(WindowState::Minimized);
        fresh.TrayResize();
        QVERIFY(fresh.isVisible());
        QCOMPARE(fresh.windowStateValue(), WindowState::Minimized);
    }
};

QTEST_MAIN(TestTrayCommands)
#include "test_tray_commands.moc"
