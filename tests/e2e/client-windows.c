/* Lists the windows of one process that the window manager shows: those in
 * the root window's _NET_CLIENT_LIST whose _NET_WM_PID is the process and
 * that are viewable, one a line as "WINDOW X Y W H" (absolute place of the
 * client area and its size, in pixels). Tray icons are docked, not managed,
 * so they are never listed.
 *
 * xdotool search walks the whole window tree asking each window for several
 * properties; with hundreds of notes one look takes many seconds. This asks
 * only the managed windows, in one connection.
 * Exit status: 0 listed (possibly nothing), 2 usage or display error. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

static int ignore_errors(Display *dpy, XErrorEvent *e)
{
    /* A window may go away between the list and the questions about it. */
    (void)dpy;
    (void)e;
    return 0;
}

static int window_pid(Display *dpy, Window w, Atom pid_atom, unsigned long *pid)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    int found = 0;
    if (XGetWindowProperty(dpy, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1) {
        *pid = ((unsigned long *)data)[0];
        found = 1;
    }
    if (data) XFree(data);
    return found;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s PID\n", argv[0]);
        return 2;
    }
    char *end;
    unsigned long wanted = strtoul(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0') {
        fprintf(stderr, "%s: not a PID: %s\n", argv[0], argv[1]);
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(dpy);
    Atom list_atom = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
    Atom pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);

    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, root, list_atom, 0, 1L << 20, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) != Success ||
        !data || type != XA_WINDOW || format != 32)
        count = 0;

    for (unsigned long i = 0; i < count; ++i) {
        Window w = ((Window *)data)[i];
        unsigned long pid = 0;
        XWindowAttributes a;
        Window child;
        int x, y;
        if (!window_pid(dpy, w, pid_atom, &pid) || pid != wanted) continue;
        if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable) continue;
        if (!XTranslateCoordinates(dpy, w, root, 0, 0, &x, &y, &child)) continue;
        printf("0x%lx %d %d %d %d\n", (unsigned long)w, x, y, a.width, a.height);
    }
    if (data) XFree(data);
    XCloseDisplay(dpy);
    return 0;
}
