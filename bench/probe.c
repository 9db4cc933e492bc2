/* Start-up, memory, idle and shutdown probe for a notes program.
 *
 *   probe [options] -- COMMAND [ARGS...]
 *
 * Runs COMMAND and reports, as KEY=VALUE lines on stdout:
 *   startup_ms   from just before exec until COUNT top-level windows of the
 *                program (or of a process it started) are viewable
 *   startup_cpu_ms  CPU time (user + system, all threads) the program had
 *                used by then
 *   drawn_ms     from just before exec until every one of those windows has
 *                also been drawn into (its first DAMAGE report): what a
 *                person sees. A toolkit maps a window first and paints it
 *                when the X server says it is exposed.
 *   drawn_cpu_ms the program's CPU time by then
 *   settle_cpu_ms   the program's CPU time from then to the end of --settle
 *   windows      how many such windows were seen by then
 *   idle_cpu_ms  user + system CPU time of every thread over the idle period
 *   idle_wakeups voluntary + involuntary context switches of every thread
 *                over the idle period
 *   threads      threads at the end of the idle period
 *   vmhwm_kb, vmrss_kb, rss_anon_kb, rss_file_kb, rss_shmem_kb
 *                from /proc/PID/status just before shutdown
 *   shutdown_ms  from SIGTERM until the process has ended (0 with --kill)
 *   exit         its exit status (or 128 + signal)
 *
 * Seeing the windows: the root window's SubstructureNotify reports every new
 * top-level (CreateNotify). The probe then selects StructureNotify on each,
 * which reports the client window's own MapNotify and ReparentNotify even
 * after a reparenting window manager has moved it into a frame. The window
 * manager maps the client inside its frame and the frame itself in either
 * order; the frame is a child of the root, so its MapNotify arrives through
 * the root too. A client counts once it is mapped and so is its frame (or it
 * has none), that is when it can be seen. Its owner is its _NET_WM_PID.
 * Each new top-level also gets a DAMAGE object (before it can be mapped, so
 * no drawing is missed), which reports the first drawing into it.
 * Nothing polls: the probe sleeps in poll() on the X connection and on a
 * pidfd of the program, with a deadline.
 *
 * Options:
 *   --count N        windows to wait for (default 1)
 *   --timeout S      give up waiting for them after S seconds (default 120)
 *   --draw-timeout S once all are mapped, how long to wait for the drawing
 *                    before going on without it (default 30; drawn_ms is
 *                    then -1)
 *   --settle S       pause after the windows appear, before the idle period
 *   --idle S         length of the idle period (default 10; 0 skips it)
 *   --term-timeout S how long shutdown may take before SIGKILL (default 120)
 *   --mark FILE      touch FILE just before SIGTERM (files newer than it were
 *                    written by the shutdown)
 *   --kill           end the program with SIGKILL instead of SIGTERM
 *   --log FILE       the program's stdout and stderr (default /dev/null)
 *   --watch NAME=PID also report the CPU time another process (the X server,
 *                    the window manager) spent from exec until the windows
 *                    were drawn, as drawn_cpu_ms_NAME (up to 4 of them)
 * Exit status 0 when all went as asked, 1 on a time-out or early end.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* ---- window table: open addressing on the window id ---------------------- */

typedef struct {
    Window id;        /* 0: empty slot */
    Window parent;    /* last known parent */
    Window child;     /* for a frame: the client reparented into it */
    unsigned mapped : 1;
    unsigned selected : 1;  /* StructureNotify selected: a client candidate */
    unsigned decided : 1;   /* counted or rejected */
    unsigned counted : 1;   /* one of the program's windows, seen mapped */
    unsigned drawn : 1;     /* drawn into at least once */
} Win;

static Win *table;
static size_t table_size;

static Win *win_find(Window id, int create) {
    size_t i = (size_t)(id * 2654435761u) & (table_size - 1);
    while (table[i].id != 0) {
        if (table[i].id == id) return &table[i];
        i = (i + 1) & (table_size - 1);
    }
    if (!create) return NULL;
    table[i].id = id;
    return &table[i];
}

/* ---- processes ----------------------------------------------------------- */

static pid_t parent_of(pid_t pid) {
    char path[64], buf[512];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f) return 0;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char *p = strrchr(buf, ')');
    int ppid = 0;
    if (p && sscanf(p + 1, " %*c %d", &ppid) == 1) return ppid;
    return 0;
}

/* The program or a process below it (a wrapper such as perf may stand
 * between the probe and the program). */
static int belongs(pid_t pid, pid_t root) {
    for (int depth = 0; pid > 1 && depth < 8; ++depth) {
        if (pid == root) return 1;
        pid = parent_of(pid);
    }
    return 0;
}

static pid_t window_pid(Display *d, Window w, Atom net_wm_pid) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    pid_t pid = 0;
    if (XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = (pid_t)(*(unsigned long *)data);
    if (data) XFree(data);
    return pid;
}

typedef struct {
    double cpu_ms;
    long long switches;
    int threads;
} Usage;

static long long status_field(const char *path, const char *key) {
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    char line[256];
    size_t klen = strlen(key);
    long long v = -1;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, key, klen) == 0 && line[klen] == ':') {
            v = atoll(line + klen + 1);
            break;
        }
    }
    fclose(f);
    return v;
}

static Usage usage_of(pid_t pid) {
    Usage u = {0, 0, 0};
    char path[128], buf[1024];
    long tick = sysconf(_SC_CLK_TCK);
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (f) {
        size_t n = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        buf[n] = 0;
        char *p = strrchr(buf, ')');
        unsigned long long ut = 0, st = 0;
        /* after ")": state(3) ... utime is field 14, stime 15 */
        if (p && sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &ut,
                        &st) == 2)
            u.cpu_ms = (double)(ut + st) * 1000.0 / (double)tick;
    }
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *dir = opendir(path);
    if (dir) {
        struct dirent *e;
        while ((e = readdir(dir))) {
            if (e->d_name[0] == '.') continue;
            char sp[300];
            snprintf(sp, sizeof sp, "/proc/%d/task/%s/status", (int)pid, e->d_name);
            long long v = status_field(sp, "voluntary_ctxt_switches");
            long long nv = status_field(sp, "nonvoluntary_ctxt_switches");
            if (v >= 0) u.switches += v;
            if (nv >= 0) u.switches += nv;
            u.threads++;
        }
        closedir(dir);
    }
    return u;
}

/* Sleeps for ms, or until fd is readable (the program ended). Returns 1 when
 * the fd became readable. */
static int wait_fd(int fd, double ms) {
    double end = now_ms() + ms;
    for (;;) {
        double left = end - now_ms();
        if (left <= 0) return 0;
        struct pollfd p = {fd, POLLIN, 0};
        int r = poll(&p, 1, (int)(left + 0.999));
        if (r > 0) return 1;
        if (r < 0 && errno != EINTR) return 0;
    }
}

/* A window may be gone before the probe asks about it (BadWindow), or be
 * input-only and so never drawn into (BadMatch from DAMAGE): neither is a
 * reason to stop. */
static int ignore_x_error(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

static void usage(void) {
    fprintf(stderr, "usage: probe [--count N] [--timeout S] [--settle S] [--idle S] "
                    "[--term-timeout S] [--mark FILE] [--kill] [--log FILE] [--watch NAME=PID] "
                    "-- COMMAND...\n");
    exit(2);
}

int main(int argc, char **argv) {
    long count = 1;
    double timeout_s = 120, draw_timeout_s = 30, settle_s = 0, idle_s = 10, term_timeout_s = 120;
    const char *mark = NULL, *log = "/dev/null";
    int use_kill = 0;
    const char *watch_name[4];
    pid_t watch_pid[4];
    double watch_cpu[4];
    int watches = 0;
    int i = 1;
    for (; i < argc; ++i) {
        const char *a = argv[i];
        if (!strcmp(a, "--")) { ++i; break; }
        if (i + 1 >= argc && strcmp(a, "--kill")) usage();
        if (!strcmp(a, "--count")) count = atol(argv[++i]);
        else if (!strcmp(a, "--timeout")) timeout_s = atof(argv[++i]);
        else if (!strcmp(a, "--draw-timeout")) draw_timeout_s = atof(argv[++i]);
        else if (!strcmp(a, "--settle")) settle_s = atof(argv[++i]);
        else if (!strcmp(a, "--idle")) idle_s = atof(argv[++i]);
        else if (!strcmp(a, "--term-timeout")) term_timeout_s = atof(argv[++i]);
        else if (!strcmp(a, "--mark")) mark = argv[++i];
        else if (!strcmp(a, "--log")) log = argv[++i];
        else if (!strcmp(a, "--kill")) use_kill = 1;
        else if (!strcmp(a, "--watch") && watches < 4) {
            char *pair = argv[++i], *eq = strchr(pair, '=');
            if (!eq) usage();
            *eq = 0;
            watch_name[watches] = pair;
            watch_pid[watches++] = (pid_t)atol(eq + 1);
        } else usage();
    }
    if (i >= argc || count < 0) usage();
    char **cmd = argv + i;

    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "probe: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    Window root = DefaultRootWindow(d);
    Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
    table_size = 1;
    while (table_size < (size_t)(count * 8 + 4096)) table_size <<= 1;
    table = calloc(table_size, sizeof *table);
    if (!table) return 1;
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(d, &damage_event, &damage_error)) {
        fprintf(stderr, "probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    int damage_major = 1, damage_minor = 1;
    XDamageQueryVersion(d, &damage_major, &damage_minor);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    int logfd = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logfd < 0) {
        perror("probe: log");
        return 1;
    }
    int xfd = ConnectionNumber(d);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);

    for (int k = 0; k < watches; ++k) watch_cpu[k] = usage_of(watch_pid[k]).cpu_ms;
    double t0 = now_ms();
    pid_t child = fork();
    if (child < 0) {
        perror("probe: fork");
        return 1;
    }
    if (child == 0) {
        dup2(logfd, 1);
        dup2(logfd, 2);
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        execvp(cmd[0], cmd);
        _exit(127);
    }
    int pidfd = (int)syscall(SYS_pidfd_open, child, 0);
    if (pidfd < 0) {
        perror("probe: pidfd_open");
        kill(child, SIGKILL);
        return 1;
    }

    /* ---- wait for the windows ---- */
    long seen = 0, drawn = 0;
    pid_t program = 0; /* the process that owns the windows */
    int ended = 0;
    double deadline = t0 + timeout_s * 1000.0;
    double t_mapped = 0, t_drawn = 0, cpu_mapped = 0, cpu_drawn = 0;
    while (drawn < count && !ended) {
        while (XPending(d) && drawn < count) {
            XEvent ev;
            XNextEvent(d, &ev);
            Window w = 0;
            if (ev.type == damage_event + XDamageNotify) {
                Win *e = win_find(((XDamageNotifyEvent *)&ev)->drawable, 0);
                if (e && !e->drawn) {
                    e->drawn = 1;
                    if (e->counted) ++drawn;
                }
                continue;
            }
            switch (ev.type) {
            case CreateNotify:
                if (ev.xcreatewindow.parent != root) break;
                {
                    Win *e = win_find(ev.xcreatewindow.window, 1);
                    e->parent = root;
                    if (!ev.xcreatewindow.override_redirect) {
                        XSelectInput(d, e->id, StructureNotifyMask);
                        XDamageCreate(d, e->id, XDamageReportNonEmpty);
                        e->selected = 1;
                    }
                }
                break;
            case ReparentNotify: {
                Win *e = win_find(ev.xreparent.window, 0);
                if (e) {
                    e->parent = ev.xreparent.parent;
                    if (ev.xreparent.parent != root) {
                        Win *f = win_find(ev.xreparent.parent, 1);
                        f->child = e->id;
                    }
                    w = e->id;
                }
                break;
            }
            case MapNotify: {
                Win *e = win_find(ev.xmap.window, 0);
                if (e) {
                    e->mapped = 1;
                    w = e->child ? e->child : e->id; /* a frame: look at its client */
                }
                break;
            }
            case UnmapNotify: {
                Win *e = win_find(ev.xunmap.window, 0);
                if (e) e->mapped = 0;
                break;
            }
            default:
                break;
            }
            if (!w) continue;
            Win *c = win_find(w, 0);
            if (!c || !c->selected || c->decided) continue;
            int viewable = 0;
            if (c->parent == root) {
                viewable = c->mapped;
            } else {
                Win *f = win_find(c->parent, 0);
                if (f && f->mapped) {
                    if (!c->mapped) {
                        /* Its MapNotify may have come before our selection
                         * took effect: ask. */
                        XWindowAttributes wa;
                        if (XGetWindowAttributes(d, c->id, &wa) && wa.map_state != IsUnmapped)
                            c->mapped = 1;
                    }
                    viewable = c->mapped;
                }
            }
            if (!viewable) continue;
            c->decided = 1;
            pid_t pid = window_pid(d, c->id, net_wm_pid);
            if (pid > 0 && (pid == program || belongs(pid, child))) {
                if (!program) program = pid;
                if (pid == program) {
                    c->counted = 1;
                    if (c->drawn) ++drawn;
                    if (++seen == count) {
                        t_mapped = now_ms();
                        cpu_mapped = usage_of(program).cpu_ms;
                        if (t_mapped + draw_timeout_s * 1000.0 < deadline)
                            deadline = t_mapped + draw_timeout_s * 1000.0;
                    }
                }
            }
        }
        if (drawn >= count) break;
        double left = deadline - now_ms();
        if (left <= 0) break;
        struct pollfd p[2] = {{xfd, POLLIN, 0}, {pidfd, POLLIN, 0}};
        int r = poll(p, 2, (int)(left + 0.999));
        if (r < 0 && errno != EINTR) break;
        if (r > 0 && (p[1].revents & POLLIN)) ended = 1;
        if (r > 0 && (p[0].revents & (POLLERR | POLLHUP))) break;
        if (r > 0 && (p[0].revents & POLLIN)) {
            /* Read what arrived; XPending alone does not read the socket
             * when the queue is empty in every Xlib build. */
            XEventsQueued(d, QueuedAfterReading);
        }
    }
    int ok = seen >= count && !ended;
    t_drawn = now_ms();
    if (ok) cpu_drawn = usage_of(program).cpu_ms;
    printf("startup_ms=%.1f\n", seen >= count ? t_mapped - t0 : -1.0);
    printf("windows=%ld\n", seen);
    printf("drawn_windows=%ld\n", drawn);
    if (ok) {
        printf("startup_cpu_ms=%.0f\n", cpu_mapped);
        printf("drawn_ms=%.1f\n", drawn >= count ? t_drawn - t0 : -1.0);
        printf("drawn_cpu_ms=%.0f\n", drawn >= count ? cpu_drawn : -1.0);
        for (int k = 0; k < watches; ++k)
            printf("drawn_cpu_ms_%s=%.0f\n", watch_name[k],
                   usage_of(watch_pid[k]).cpu_ms - watch_cpu[k]);
    }
    fflush(stdout);
    /* The probe leaves the desktop alone from here on. */
    XCloseDisplay(d);
    if (!program) program = child;

    if (ok && settle_s > 0) {
        if (wait_fd(pidfd, settle_s * 1000.0)) ok = 0;
        else printf("settle_cpu_ms=%.0f\n", usage_of(program).cpu_ms - cpu_drawn);
    }
    if (ok && idle_s > 0) {
        Usage a = usage_of(program);
        double ta = now_ms();
        if (wait_fd(pidfd, idle_s * 1000.0)) ok = 0;
        Usage b = usage_of(program);
        double tb = now_ms();
        if (ok) {
            printf("idle_s=%.2f\n", (tb - ta) / 1000.0);
            printf("idle_cpu_ms=%.0f\n", b.cpu_ms - a.cpu_ms);
            printf("idle_wakeups=%lld\n", b.switches - a.switches);
            printf("threads=%d\n", b.threads);
        }
    }
    if (ok) {
        char sp[64];
        snprintf(sp, sizeof sp, "/proc/%d/status", (int)program);
        printf("vmhwm_kb=%lld\n", status_field(sp, "VmHWM"));
        printf("vmrss_kb=%lld\n", status_field(sp, "VmRSS"));
        printf("rss_anon_kb=%lld\n", status_field(sp, "RssAnon"));
        printf("rss_file_kb=%lld\n", status_field(sp, "RssFile"));
        printf("rss_shmem_kb=%lld\n", status_field(sp, "RssShmem"));
    }
    fflush(stdout);

    /* ---- shutdown ---- */
    if (mark) {
        int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) close(fd);
        /* File times tick coarsely (a few ms): let the clock move on, so
         * that what the shutdown writes is newer than the mark. */
        struct timespec gap = {0, 30 * 1000 * 1000};
        nanosleep(&gap, NULL);
    }
    double t1 = now_ms();
    int status = 0;
    if (use_kill || !ok) {
        kill(program, SIGKILL);
        if (program != child) kill(child, SIGTERM);
    } else {
        kill(program, SIGTERM);
    }
    /* The probe's own child ends last (it is the program or its wrapper). */
    int done = wait_fd(pidfd, term_timeout_s * 1000.0);
    double t2 = now_ms();
    if (!done) {
        fprintf(stderr, "probe: still running %.0f s after SIGTERM; killing it\n", term_timeout_s);
        kill(program, SIGKILL);
        kill(child, SIGKILL);
        ok = 0;
    }
    waitpid(child, &status, 0);
    if (ok && !use_kill) printf("shutdown_ms=%.1f\n", t2 - t1);
    printf("exit=%d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    if (!ok) fprintf(stderr, "probe: saw %ld of %ld windows mapped, %ld drawn%s\n", seen, count,
                     drawn, ended ? "; the program ended first" : "");
    return ok ? 0 : 1;
}
