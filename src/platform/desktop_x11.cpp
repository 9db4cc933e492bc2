#include "platform/desktop.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef TB_HAVE_XCB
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

void keepOutOfTaskbar(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c) return;
    // Qt keeps state atoms it finds on the window when it maps it.
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    // Asked once: each question is a round trip to the X server.
    static const xcb_atom_t states[] = {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                        atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    static const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(c);
}

#else

std::optional<unsigned> mouseButtons() {
    return std::nullopt;
}
void keepOutOfTaskbar(QWidget*) {}

#endif

} // namespace tb::platform::desktop
