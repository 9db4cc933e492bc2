/* Lists the viewable windows of one process of one kind, one a line as
 * "WINDOW X Y W H" (absolute place of the window's inside and its size, in
 * pixels), ordered by place, top to bottom, then left to right:
 *   note     the windows the window manager manages (_NET_CLIENT_LIST)
 *   menu     override-redirect children of the root: popup menus
 *   tooltip  the same, whose window type is a tooltip
 * The docked tray icon is none of these.
 *
 * The tests poll this many times a second while notes move. xdotool search
 * walks the whole window tree (Qt keeps many unmapped windows) and xwininfo
 * costs a process per window; this asks everything over one connection.
 *   pid-windows PID note|menu|tooltip
 * Exit status: 0 listed (possibly nothing), 2 usage or display error. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct found {
    unsigned long id;
    int x, y, w, h;
};

static int ignore_errors(Display *dpy, XErrorEvent *e)
{
    /* A window may go away between the listing and the questions about it. */
    (void)dpy;
    (void)e;
    return 0;
}

/* The first item of a 32-bit property, or 0 if it has none. */
static int first_item(Display *dpy, Window w, Atom prop, Atom type, unsigned long *value)
{
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    int ok = 0;
    if (XGetWindowProperty(dpy, w, prop, 0, 1, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1) {
        *value = ((unsigned long *)data)[0];
        ok = 1;
    }
    if (data)
        XFree(data);
    return ok;
}

static int has_atom(Display *dpy, Window w, Atom prop, Atom wanted)
{
    Atom actual;
    int format;
    unsigned long count, after, i;
    unsigned char *data = NULL;
    int found = 0;
    if (XGetWindowProperty(dpy, w, prop, 0, 64, False, XA_ATOM, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        for (i = 0; i < count; i++)
            if (((Atom *)data)[i] == wanted)
                found = 1;
    if (data)
        XFree(data);
    return found;
}

static int by_place(const void *a, const void *b)
{
    const struct found *p = a, *q = b;
    if (p->y != q->y)
        return p->y < q->y ? -1 : 1;
    if (p->x != q->x)
        return p->x < q->x ? -1 : 1;
    return 0;
}

int main(int argc, char **argv)
{
    Display *dpy;
    Window root, parent, *windows = NULL, child;
    unsigned int n = 0, i;
    unsigned long pid, wpid, count = 0;
    Atom pid_atom, type_atom, tooltip_atom;
    int want_managed, want_tooltip, shown = 0;
    struct found *list;

    if (argc != 3 || (strcmp(argv[2], "note") && strcmp(argv[2], "menu") && strcmp(argv[2], "tooltip"))) {
        fprintf(stderr, "usage: pid-windows PID note|menu|tooltip\n");
        return 2;
    }
    pid = strtoul(argv[1], NULL, 10);
    want_managed = !strcmp(argv[2], "note");
    want_tooltip = !strcmp(argv[2], "tooltip");
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "pid-windows: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    root = DefaultRootWindow(dpy);
    pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);
    type_atom = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
    tooltip_atom = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);

    if (want_managed) {
        Atom actual;
        int format;
        unsigned long after;
        unsigned char *data = NULL;
        if (XGetWindowProperty(dpy, root, XInternAtom(dpy, "_NET_CLIENT_LIST", False), 0, 65536,
                               False, XA_WINDOW, &actual, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            windows = malloc(count * sizeof *windows);
            for (i = 0; windows && i < count; i++)
                windows[i] = ((unsigned long *)data)[i];
            n = windows ? (unsigned int)count : 0;
        }
        if (data)
            XFree(data);
    } else if (!XQueryTree(dpy, root, &root, &parent, &windows, &n)) {
        n = 0;
    }

    list = calloc(n ? n : 1, sizeof *list);
    for (i = 0; list && i < n; i++) {
        XWindowAttributes a;
        int x, y;
        if (!first_item(dpy, windows[i], pid_atom, XA_CARDINAL, &wpid) || wpid != pid)
            continue;
        if (!XGetWindowAttributes(dpy, windows[i], &a) || a.map_state != IsViewable)
            continue;
        if (!want_managed) {
            if (!a.override_redirect)
                continue;
            if (has_atom(dpy, windows[i], type_atom, tooltip_atom) != want_tooltip)
                continue;
        }
        if (!XTranslateCoordinates(dpy, windows[i], root, 0, 0, &x, &y, &child))
            continue;
        list[shown].id = windows[i];
        list[shown].x = x;
        list[shown].y = y;
        list[shown].w = a.width;
        list[shown].h = a.height;
        shown++;
    }
    if (list)
        qsort(list, (size_t)shown, sizeof *list, by_place);
    for (i = 0; list && i < (unsigned int)shown; i++)
        printf("%lu %d %d %d %d\n", list[i].id, list[i].x, list[i].y, list[i].w, list[i].h);
    if (want_managed)
        free(windows);
    else if (windows)
        XFree(windows);
    free(list);
    XCloseDisplay(dpy);
    return 0;
}
