/* Asks the window manager to show the desktop or to end showing it, as a
 * panel's "Show Desktop" button does (EWMH _NET_SHOWING_DESKTOP client
 * message to the root window), then prints what the root's
 * _NET_SHOWING_DESKTOP says once the window manager has answered.
 *   show-desktop 1|0
 * Exit status: 0 sent, 2 usage or display error. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2 || (strcmp(argv[1], "1") != 0 && strcmp(argv[1], "0") != 0)) {
        fprintf(stderr, "usage: show-desktop 1|0\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "show-desktop: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(dpy);
    Atom showing = XInternAtom(dpy, "_NET_SHOWING_DESKTOP", False);
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = root;
    e.xclient.message_type = showing;
    e.xclient.format = 32;
    e.xclient.data.l[0] = argv[1][0] == '1';
    XSendEvent(dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XSync(dpy, False);
    /* The window manager answers by setting the property; a short wait
     * for it, as it runs in another process. */
    long value = -1;
    for (int i = 0; i < 20; ++i) {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char *data = NULL;
        if (XGetWindowProperty(dpy, root, showing, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                               &data) == Success &&
            data && n == 1) {
            value = *(long *)data;
        }
        if (data) XFree(data);
        if (value == (argv[1][0] == '1')) break;
        usleep(50000);
    }
    printf("%ld\n", value);
    XCloseDisplay(dpy);
    return 0;
}
