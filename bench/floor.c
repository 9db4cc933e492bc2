/* The floor: the least a notes program must do, in plain Xlib.
 *
 *   floor FOLDER
 *
 * Reads every *.txt file in FOLDER (each a note record; only its top and
 * left, in twips, are used), creates one plain 204 x 167 window per file at
 * that place, maps them all and then sleeps until SIGTERM. On SIGTERM it
 * saves every file durably in the cheapest safe way: each record is written
 * to a temporary file, the file system is synced once, every temporary file
 * is renamed over its note and the folder is synced once. Then it exits 0.
 *
 * The windows carry WM_CLASS, _NET_WM_PID and a program-set position, like
 * a toolkit's top-levels; nothing is drawn beyond the background colour.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { WIDTH = 204, HEIGHT = 167, TWIPS_PER_PIXEL = 15 };

typedef struct {
    char *name;
    char *data;
    size_t size;
    long top, left;
    Window w;
} Note;

static char *read_file(int dirfd, const char *name, size_t *size) {
    int fd = openat(dirfd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return NULL;
    size_t cap = 256, n = 0;
    char *buf = malloc(cap);
    for (;;) {
        if (n == cap) buf = realloc(buf, cap *= 2);
        ssize_t r = read(fd, buf + n, cap - n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        n += (size_t)r;
    }
    close(fd);
    *size = n;
    return buf;
}

static int write_all(int fd, const char *p, size_t n) {
    while (n) {
        ssize_t r = write(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return -1;
        p += r;
        n -= (size_t)r;
    }
    return 0;
}

static int save_all(int dirfd, Note *notes, size_t count) {
    int failed = 0;
    char tmp[4096];
    for (size_t i = 0; i < count; ++i) {
        snprintf(tmp, sizeof tmp, ".%s.tmp", notes[i].name);
        int fd = openat(dirfd, tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write_all(fd, notes[i].data, notes[i].size) != 0) failed = 1;
        if (fd >= 0) close(fd);
    }
    if (syncfs(dirfd) != 0) failed = 1;
    for (size_t i = 0; i < count; ++i) {
        snprintf(tmp, sizeof tmp, ".%s.tmp", notes[i].name);
        if (renameat(dirfd, tmp, dirfd, notes[i].name) != 0) failed = 1;
    }
    if (fsync(dirfd) != 0) failed = 1;
    return failed;
}

static int by_name(const void *a, const void *b) {
    return strcasecmp(((const Note *)a)->name, ((const Note *)b)->name);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: floor FOLDER\n");
        return 2;
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_BLOCK, &set, NULL);
    int sfd = signalfd(-1, &set, SFD_CLOEXEC);

    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "floor: cannot open display\n");
        return 1;
    }
    int dirfd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) {
        perror("floor: folder");
        return 1;
    }

    /* Read the notes. */
    size_t count = 0, cap = 64;
    Note *notes = calloc(cap, sizeof *notes);
    DIR *dir = fdopendir(dup(dirfd));
    struct dirent *e;
    while (dir && (e = readdir(dir))) {
        size_t len = strlen(e->d_name);
        if (e->d_name[0] == '.' || len < 5 || strcasecmp(e->d_name + len - 4, ".txt")) continue;
        if (count == cap) notes = realloc(notes, (cap *= 2) * sizeof *notes);
        Note *n = &notes[count];
        memset(n, 0, sizeof *n);
        n->name = strdup(e->d_name);
        n->data = read_file(dirfd, n->name, &n->size);
        if (!n->data) {
            free(n->name);
            continue;
        }
        n->data = realloc(n->data, n->size + 1);
        n->data[n->size] = 0;
        sscanf(n->data, "%ld,%ld", &n->top, &n->left);
        ++count;
    }
    if (dir) closedir(dir);
    qsort(notes, count, sizeof *notes, by_name);

    /* One window per note. */
    int screen = DefaultScreen(d);
    Window root = RootWindow(d, screen);
    XColor yellow = {0};
    yellow.red = 0xffff, yellow.green = 0xffff, yellow.blue = 0x8080;
    XAllocColor(d, DefaultColormap(d, screen), &yellow);
    Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
    Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    unsigned long pid = (unsigned long)getpid();
    XClassHint class_hint = {"floor", "Floor"};
    for (size_t i = 0; i < count; ++i) {
        Note *n = &notes[i];
        int x = (int)(n->left / TWIPS_PER_PIXEL), y = (int)(n->top / TWIPS_PER_PIXEL);
        XSetWindowAttributes a;
        a.background_pixel = yellow.pixel;
        a.event_mask = ExposureMask | StructureNotifyMask;
        n->w = XCreateWindow(d, root, x, y, WIDTH, HEIGHT, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixel | CWEventMask, &a);
        XSizeHints hints = {0};
        hints.flags = USPosition | USSize;
        hints.x = x, hints.y = y, hints.width = WIDTH, hints.height = HEIGHT;
        XSetWMNormalHints(d, n->w, &hints);
        XSetClassHint(d, n->w, &class_hint);
        XChangeProperty(d, n->w, net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                        (unsigned char *)&pid, 1);
        XSetWMProtocols(d, n->w, &wm_delete, 1);
        XMapWindow(d, n->w);
    }
    XFlush(d);

    /* Sleep until asked to end; only X events and the signal wake us. A
     * forgotten floor still ends (and saves) after an hour. */
    int xfd = ConnectionNumber(d);
    struct timespec start, t;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
        }
        struct pollfd p[2] = {{xfd, POLLIN, 0}, {sfd, POLLIN, 0}};
        clock_gettime(CLOCK_MONOTONIC, &t);
        long left_ms = 3600L * 1000 - ((t.tv_sec - start.tv_sec) * 1000L +
                                       (t.tv_nsec - start.tv_nsec) / 1000000L);
        if (left_ms <= 0) break;
        int r = poll(p, 2, (int)left_ms);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        if (p[1].revents & POLLIN) break;
        if (p[0].revents & (POLLERR | POLLHUP)) break;
    }
    int failed = save_all(dirfd, notes, count);
    XCloseDisplay(d);
    return failed ? 1 : 0;
}
