/* Prints the window that owns an X selection (e.g. _NET_SYSTEM_TRAY_S0), or
 * 0x0 when nobody does. None of the stock X tools asks for a selection owner,
 * and a tray host is only ready once it owns the tray selection.
 * Exit status: 0 owned, 1 not owned, 2 usage or display error. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s SELECTION\n", argv[0]);
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 2;
    }
    Atom selection = XInternAtom(dpy, argv[1], False);
    Window owner = XGetSelectionOwner(dpy, selection);
    printf("0x%lx\n", (unsigned long)owner);
    XCloseDisplay(dpy);
    return owner != None ? 0 : 1;
}
