/*
 * Emulates a small set of window-system calls over Qt widgets. A widget gets an integer handle the
 * first time hwndOf is asked, kept in two-way maps that the widget's destroyed signal clears; each
 * handle's window procedure is FrameworkWindowProc until SetWindowLongA replaces it, and
 * SendMessageA calls the current one at once while PostMessageA queues the call on the event loop.
 * Popup menus are item lists stored by handle, built into a QMenu by fillMenu when TrackPopupMenu
 * shows them, with the chosen id posted back as WM_COMMAND. A caption or corner press sent to
 * FrameworkWindowProc starts a move or size, which the window manager carries out when it accepts
 * it and OwnDrag carries out otherwise, measured from the press PressTracker recorded.
 */
#include "platform/user32.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <map>
#include <vector>

#include "platform/desktop.h"
#include "platform/desktopmoves.h"
#include "platform/forms.h"

namespace tb::platform {

namespace {

// widgets holds guarded pointers, so a handle whose widget is gone yields null; procs holds only
// procedures set by SetWindowLongA, the rest default to FrameworkWindowProc; next counts up from
// 0x100, so 0 stays free to mean no window.
struct Handles {
    std::map<HWND, QPointer<QWidget>> widgets;
    QHash<QWidget*, HWND> handles;
    QHash<HWND, WNDPROC> procs;
    HWND next = 0x100;
};

Handles& handles() {
    static auto* h = new Handles; // outlives the application object
    return *h;
}

struct MenuItem {
    UINT flags;
    UINT id;
    QString text;
};
// defaultPosition is an index into items, separators included; -1 means no default item.
struct MenuData {
    std::vector<MenuItem> items;
    int defaultPosition = -1;
};

std::map<HMENU, MenuData>& menus() {
    static std::map<HMENU, MenuData> m;
    return m;
}

// Where the button that starts a drag went down; the cursor may have moved
// on since.
class PressTracker : public QObject {
  public:
    // Starts at the cursor's place when the tracker is made, so a position exists before the first
    // press.
    QPoint last = QCursor::pos();

  protected:
    // Only records the place; returning false lets the press reach its widget as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress)
            last = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        return false;
    }
};

PressTracker* g_pressTracker = nullptr;

// Before trackMousePresses has run, the drag starts from wherever the cursor is now.
QPoint lastPressPosition() {
    return g_pressTracker ? g_pressTracker->last : QCursor::pos();
}

// Moves or sizes a window after the mouse's moves until its button is
// released, for desktops whose window manager cannot do it (or where there
// is none). Nothing waits for it: each event of the mouse carries it on.
class OwnDrag : public QObject {
  public:
    // Ends any drag under way first, so at most one OwnDrag filters events at a time; each one
    // deletes itself in finish.
    static void start(QWidget* w, bool sizing) {
        if (current_) current_->finish();
        current_ = new OwnDrag(w, sizing);
    }

  protected:
    // Installed on the application, so it sees every object's events. Example: press at (100,100),
    // window at (50,40), mouse now at (130,90): d is (30,-10), so a move puts the window at
    // (80,30), and a size turns 200x150 into 230x140. Each side is kept at least 1.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove: {
            // The window was destroyed during the drag; the next move ends it.
            if (!w_) {
                finish();
                break;
            }
            const QPoint d = static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - start_;
            if (sizing_)
                w_->resize(QSize(std::max(1, startSize_.width() + d.x()),
                                 std::max(1, startSize_.height() + d.y())));
            else
                w_->move(startPos_ + d);
            return true;
        }
        case QEvent::MouseButtonRelease:
            finish();
            return true;
        // Presses and double clicks during the drag are swallowed so no widget reacts to them.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
        return false;
    }

  private:
    // start_ is the recorded press, not the current cursor, so movement made before the drag began
    // still counts; grabMouse keeps the events coming while the pointer is outside the window.
    OwnDrag(QWidget* w, bool sizing)
        : w_(w), sizing_(sizing), start_(lastPressPosition()), startPos_(w->pos()),
          startSize_(w->size()) {
        qApp->installEventFilter(this);
        w->grabMouse();
    }
    // deleteLater, because finish runs from inside this object's own eventFilter; current_ is
    // cleared only when it still points here.
    void finish() {
        qApp->removeEventFilter(this);
        if (w_) w_->releaseMouse();
        if (current_ == this) current_ = nullptr;
        deleteLater();
    }
    static OwnDrag* current_; // the one under way, if any
    QPointer<QWidget> w_;
    bool sizing_;
    QPoint start_, startPos_;
    QSize startSize_;
};

OwnDrag* OwnDrag::current_ = nullptr;

// Hands the move or the size to the window manager, which follows the
// pointer until the button comes up. It follows the left button only (it is
// told so): a drag with another button, or a press that is already over,
// is the program's own.
bool startSystemDrag(QWidget* w, bool sizing) {
    // Only when bit 0 (the left button) is down is the window manager asked; an unknown button
    // state counts as not down, leaving the drag to OwnDrag.
    QWindow* win = w->windowHandle();
    const std::optional<unsigned> buttons = desktop::mouseButtons();
    const bool started = win && (buttons.value_or(0) & 1u) &&
                         (sizing ? win->startSystemResize(Qt::BottomEdge | Qt::RightEdge)
                                 : win->startSystemMove());
    qCDebug(lcMoves) << w << (sizing ? "size" : "move") << "buttons" << buttons.value_or(0)
                     << "by the desktop" << started;
    return started;
}

// A null or hidden window starts nothing.
void startDrag(QWidget* w, bool sizing) {
    if (!w || !w->isVisible()) return;
    syncNativeGeometry(w);
    // Whoever carries it out, the places reported from now on are the
    // user's doing (a size from the corner leaves the place alone).
    if (auto* form = dynamic_cast<Form*>(w)) {
        if (sizing)
            form->userSizeStarted();
        else
            form->userMoveStarted();
    }
    // Falls back to following the mouse when the window manager refused or was not asked.
    if (!startSystemDrag(w, sizing)) OwnDrag::start(w, sizing);
}

} // namespace

// Runs once: later calls, or calls before the application exists, do nothing; the tracker is
// parented to qApp and goes with it.
void trackMousePresses() {
    if (g_pressTracker || !qApp) return;
    g_pressTracker = new PressTracker;
    g_pressTracker->setParent(qApp);
    qApp->installEventFilter(g_pressTracker);
}

// The lambda uses the widget pointer only as a key, never dereferencing it, and removes all three
// entries for the handle, including any replaced procedure.
HWND hwndOf(QWidget* window) {
    if (!window) return 0;
    Handles& h = handles();
    auto it = h.handles.find(window);
    if (it != h.handles.end()) return *it;
    const HWND id = h.next++;
    h.handles.insert(window, id);
    h.widgets[id] = window;
    QObject::connect(window, &QObject::destroyed, qApp, [window, id] {
        Handles& hs = handles();
        hs.handles.remove(window);
        hs.widgets.erase(id);
        hs.procs.remove(id);
    });
    return id;
}

QWidget* widgetOf(HWND hwnd) {
    auto& w = handles().widgets;
    auto it = w.find(hwnd);
    return it == w.end() ? nullptr : it->second.data();
}

// Always returns 0, whether the message acted or not, and for an unknown handle.
LRESULT FrameworkWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    QWidget* w = widgetOf(hwnd);
    if (!w) return 0;
    if (msg == WM_NCLBUTTONDOWN && (wParam == HTCAPTION || wParam == HTBOTTOMRIGHT))
        startDrag(w, wParam == HTBOTTOMRIGHT);
    return 0;
}

// The first replacement on a window returns FrameworkWindowProc, so the new procedure can pass
// messages on through CallWindowProcA; a second returns the first. Anything but GWL_WNDPROC, an
// unknown handle or a null procedure returns null and changes nothing.
WNDPROC SetWindowLongA(HWND hwnd, int index, WNDPROC proc) {
    if (index != GWL_WNDPROC || !widgetOf(hwnd) || !proc) return nullptr;
    auto& procs = handles().procs;
    WNDPROC previous = procs.value(hwnd, &FrameworkWindowProc);
    procs.insert(hwnd, proc);
    return previous;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Synchronous: the procedure has run by the time this returns.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!widgetOf(hwnd)) return 0;
    return handles().procs.value(hwnd, &FrameworkWindowProc)(hwnd, msg, wParam, lParam);
}

// True means only queued; when the zero-delay timer fires, SendMessageA looks the handle up again,
// so a window destroyed meanwhile receives nothing.
bool PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!widgetOf(hwnd)) return false;
    QTimer::singleShot(0, qApp, [=] { SendMessageA(hwnd, msg, wParam, lParam); });
    return true;
}

// Releases whichever widget holds the mouse grab, whether or not it has a handle.
void ReleaseCapture() {
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
}

// A top-level window's parent is null, which hwndOf turns into 0; a parent with no handle yet gets
// one here.
HWND GetParent(HWND hwnd) {
    QWidget* w = widgetOf(hwnd);
    return w ? hwndOf(w->parentWidget()) : 0;
}

// A hidden window is not activated, yet the call still reports true.
bool SetForegroundWindow(HWND hwnd) {
    QWidget* w = widgetOf(hwnd);
    if (!w) return false;
    if (w->isVisible()) w->activateWindow();
    return true;
}

bool GetCursorPos(POINT* point) {
    if (!point) return false;
    const QPoint p = QCursor::pos();
    point->x = p.x();
    point->y = p.y();
    return true;
}

// Menu handles count up from 0x1000 in their own map, apart from window handles.
HMENU CreatePopupMenu() {
    static HMENU next = 0x1000;
    menus()[next] = MenuData{};
    return next++;
}

bool AppendMenuA(HMENU menu, UINT flags, UINT id, const QString& text) {
    auto it = menus().find(menu);
    if (it == menus().end()) return false;
    it->second.items.push_back({flags, id, text});
    return true;
}

// By command id the last matching non-separator item wins; no match clears the default and still
// returns true.
bool SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    auto it = menus().find(menu);
    if (it == menus().end()) return false;
    MenuData& m = it->second;
    if (byPosition) {
        if (item >= m.items.size()) return false;
        m.defaultPosition = static_cast<int>(item);
    } else {
        m.defaultPosition = -1;
        for (std::size_t i = 0; i < m.items.size(); ++i)
            if (m.items[i].id == item && !(m.items[i].flags & MF_SEPARATOR))
                m.defaultPosition = static_cast<int>(i);
    }
    return true;
}

// Positions count separators too: items A, separator, B with default position 2 make B the bold
// default action.
bool fillMenu(QMenu& target, HMENU menu) {
    auto it = menus().find(menu);
    if (it == menus().end()) return false;
    const MenuData& m = it->second;
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const MenuItem& item = m.items[i];
        if (item.flags & MF_SEPARATOR) {
            target.addSeparator();
            continue;
        }
        QAction* a = target.addAction(item.text);
        a->setData(item.id);
        if (static_cast<int>(i) == m.defaultPosition) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
            target.setDefaultAction(a);
        }
    }
    return true;
}

// Only TPM_CENTERALIGN is read, shifting the menu left by half its width so it centres on x. An
// unknown menu returns false without showing anything. The choice is posted, not sent, so the
// owner handles it after this returns.
bool TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const void*) {
    QMenu popup;
    popup.setObjectName(QStringLiteral("trayMenu"));
    if (!fillMenu(popup, menu)) return false;
    QPoint at(x, y);
    if (flags & TPM_CENTERALIGN) at.rx() -= popup.sizeHint().width() / 2;
    QAction* chosen = popup.exec(at);
    if (chosen) PostMessageA(owner, WM_COMMAND, chosen->data().toUInt(), 0);
    return true;
}

// True only when the handle was a menu.
bool DestroyMenu(HMENU menu) {
    return menus().erase(menu) > 0;
}

std::intptr_t ShellExecuteA(HWND, const QString& operation, const QString& file, const QString&,
                            const QString&, int) {
    // StrictMode rejects a malformed address rather than guessing at it.
    const QUrl url(file, QUrl::StrictMode);
    // Only web pages: nothing handed over here may start a program.
    if (operation.compare(QStringLiteral("open"), Qt::CaseInsensitive) != 0 || !url.isValid() ||
        (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")))
        return 31; // no association
    // 42 when the desktop opened it, 2 when it could not; both are on the scale the header gives,
    // with success above 32.
    return QDesktopServices::openUrl(url) ? 42 : 2;
}

} // namespace tb::platform
