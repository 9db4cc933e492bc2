#include "platform/desktop.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QSet>
#include <QVariant>
#include <QWidget>
#include <vector>

#ifdef TB_HAVE_XCB
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace tb::platform::desktop {

#ifdef TB_HAVE_XCB
namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    free(r);
    return a;
}

} // namespace

std::optional<unsigned> mouseButtons() {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    xcb_query_pointer_reply_t* r =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    if (!r) return std::nullopt;
    const unsigned buttons = ((r->mask & XCB_BUTTON_MASK_1) ? 1u : 0u) |
                             ((r->mask & XCB_BUTTON_MASK_2) ? 2u : 0u) |
                             ((r->mask & XCB_BUTTON_MASK_3) ? 4u : 0u);
    free(r);
    return buttons;
}

namespace {

// What a window asks of the window manager each time it is mapped, as
// dynamic properties of the widget.
constexpr const char* kSkipTaskbar = "tbSkipTaskbar";
constexpr const char* kSticky = "tbSticky";
constexpr const char* kOwnGroup = "tbOwnGroup";
constexpr const char* kAbove = "tbAbove";
// The native window whose WM_HINTS already name it its own group.
constexpr const char* kGroupWritten = "tbGroupWritten";

// WM_HINTS (ICCCM 4.1.2.4): nine 32-bit fields, the window group last.
constexpr uint32_t kHintsFields = 9;
constexpr uint32_t kInputField = 1;
constexpr uint32_t kWindowGroupField = 8;
constexpr uint32_t kInputHint = 1u << 0;
constexpr uint32_t kWindowGroupHint = 1u << 6;

// Makes the window the leader of a group of its own. Qt puts every window
// in the application's group and makes a tool window transient for that
// group; KWin then hides it whenever a window outside the group is active
// (its "hide utility windows for inactive applications"), but never a
// window whose group has no other member. Only the group changes: the
// window stays a tool window, stacked and placed as before.
// Written whole rather than read and changed (a round trip per note): until
// a window is first shown Qt's hints on it are only its group and whether
// it takes the keyboard focus, and later Qt reads them before it changes
// another field, keeping the group.
void writeOwnGroup(xcb_connection_t* c, const QWidget* window, xcb_window_t id) {
    uint32_t hints[kHintsFields] = {};
    hints[0] = kInputHint | kWindowGroupHint;
    hints[kInputField] = window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) ? 0 : 1;
    hints[kWindowGroupField] = id;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kHintsFields, hints);
}

// While the window manager takes a window in, it and Qt write the window's
// _NET_WM_STATE and WM_STATE several times, and at every PropertyNotify of
// either Qt reads both back to learn whether the window was minimised,
// maximised or made full screen: three round trips for each note before
// openbox maps it. None of that can be true of a window that has not been mapped
// yet, so until its MapNotify those notifications are not passed on; every
// one after is.
class StatesUntilMapped : public QAbstractNativeEventFilter {
  public:
    explicit StatesUntilMapped(xcb_connection_t* c)
        : netWmState_(atom(c, "_NET_WM_STATE")), wmState_(atom(c, "WM_STATE")) {}
    void watch(xcb_window_t id) { unmapped_.insert(id); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (unmapped_.isEmpty() || type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return (p->atom == netWmState_ || p->atom == wmState_) && unmapped_.contains(p->window);
        }
        case XCB_MAP_NOTIFY:
            unmapped_.remove(reinterpret_cast<const xcb_map_notify_event_t*>(e)->window);
            break;
        case XCB_UNMAP_NOTIFY:
            unmapped_.remove(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window);
            break;
        case XCB_DESTROY_NOTIFY:
            unmapped_.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    const xcb_atom_t netWmState_;
    const xcb_atom_t wmState_;
    QSet<xcb_window_t> unmapped_;
};

void passStatesOnOnceMapped(xcb_connection_t* c, xcb_window_t id) {
    static StatesUntilMapped* filter = nullptr;
    if (!filter) {
        filter = new StatesUntilMapped(c); // outlives every window
        qGuiApp->installNativeEventFilter(filter);
    }
    filter->watch(id);
}

void writeStates(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c) return;
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    // Asked once: each question is a round trip to the X server.
    static const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    static const xcb_atom_t netWmDesktop = atom(c, "_NET_WM_DESKTOP");
    static const xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t skipPager = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    static const xcb_atom_t sticky = atom(c, "_NET_WM_STATE_STICKY");
    static const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
    std::vector<xcb_atom_t> states;
    if (window->property(kAbove).toBool()) states.push_back(above);
    if (window->property(kSkipTaskbar).toBool()) {
        states.push_back(skipTaskbar);
        states.push_back(skipPager);
    }
    const bool everyWorkspace = window->property(kSticky).toBool();
    if (everyWorkspace) states.push_back(sticky);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    if (everyWorkspace) {
        const uint32_t all = 0xFFFFFFFF; // every desktop
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmDesktop, XCB_ATOM_CARDINAL, 32,
                            1, &all);
    }
    // The group survives unmapping: written once per native window, as
    // reading the hints back costs a round trip.
    if (window->property(kOwnGroup).toBool() &&
        window->property(kGroupWritten).value<xcb_window_t>() != id) {
        writeOwnGroup(c, window, id);
        window->setProperty(kGroupWritten, QVariant::fromValue(id));
    }
    if (!window->testAttribute(Qt::WA_Mapped)) passStatesOnOnceMapped(c, id);
    xcb_flush(c);
}

// A window manager forgets a window's _NET_WM_STATE and _NET_WM_DESKTOP when
// the window is withdrawn (hidden), and reads them again when it is mapped:
// they are written before every map. The widget's show event comes just
// before the toolkit maps the window, and Qt keeps state atoms it finds on
// the window when it adds its own.
class StatesBeforeMap : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) writeStates(w);
        }
        return false;
    }
};

void askBeforeEveryMap(QWidget* window, const char* what) {
    static auto* filter = new StatesBeforeMap; // outlives every window
    window->setProperty(what, true);
    window->removeEventFilter(filter); // installed once per window
    window->installEventFilter(filter);
    // Also makes the native window now, as the callers expect. The states
    // themselves are written only just before the window is mapped: each
    // write makes Qt read the property back when its PropertyNotify comes,
    // a round trip per write.
    if (!window->isVisible()) window->winId();
}

} // namespace

void keepOutOfTaskbar(QWidget* window) {
    askBeforeEveryMap(window, kSkipTaskbar);
}

void keepOnEveryWorkspace(QWidget* window) {
    askBeforeEveryMap(window, kSticky);
}

void keepShownWhenInactive(QWidget* window) {
    askBeforeEveryMap(window, kOwnGroup);
}

void keepAbove(QWidget* window, bool keep) {
    askBeforeEveryMap(window, kAbove);
    window->setProperty(kAbove, keep);
    xcb_connection_t* c = connection();
    if (!c || !window->isVisible()) return;
    // A mapped window's state is the window manager's: it is asked to
    // change it (EWMH _NET_WM_STATE client message to the root window).
    static const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    static const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(window->winId());
    e.type = netWmState;
    e.data.data32[0] = keep ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
    e.data.data32[1] = above;
    e.data.data32[2] = 0;
    e.data.data32[3] = 1; // from an application
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

#else

std::optional<unsigned> mouseButtons() {
    return std::nullopt;
}
void keepOutOfTaskbar(QWidget*) {}
void keepOnEveryWorkspace(QWidget*) {}
void keepShownWhenInactive(QWidget*) {}
void keepAbove(QWidget* window, bool keep) {
    // Without X the toolkit's own hint is all there is (a Wayland compositor
    // decides for itself).
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, keep);
    if (shown) window->show();
}

#endif

} // namespace tb::platform::desktop
