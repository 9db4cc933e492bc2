/* Prints the pointer image the X server shows now, as "WIDTH HEIGHT XHOT
 * YHOT" in device pixels.
 *   pointer-image
 * Exit status: 0 printed, 2 no display or no XFixes. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void)
{
    Display *dpy = XOpenDisplay(NULL);
    int event, error;
    XFixesCursorImage *image;
    if (!dpy || !XFixesQueryExtension(dpy, &event, &error))
        return 2;
    image = XFixesGetCursorImage(dpy);
    if (!image)
        return 2;
    printf("%u %u %u %u\n", image->width, image->height, image->xhot, image->yhot);
    XFree(image);
    XCloseDisplay(dpy);
    return 0;
}
