/* Counts a program's X round trips: the calls that wait for the X server's
 * answer (xcb_wait_for_reply, xcb_request_check), whoever makes them.
 *
 *   cc -O2 -shared -fPIC -o build/bench/xcbcount.so bench/xcbcount.c -ldl
 *   XCBCOUNT_OUT=counts.txt LD_PRELOAD=$PWD/build/bench/xcbcount.so COMMAND
 *
 * At exit (also through _exit or _Exit, which Tackbloom ends with) each
 * process appends "NAME wait_for_reply=N request_check=M" to XCBCOUNT_OUT
 * (standard error without it). A run with N notes minus a run with one,
 * divided by N - 1, is the round trips per note. A wait for an answer that
 * has already come counts too: requests sent together and then waited for
 * one by one (Qt's atoms at start) count once each.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static atomic_long waits, checks;
static atomic_int reported;

void* xcb_wait_for_reply(void* c, unsigned int request, void** e) {
    static void* (*real)(void*, unsigned int, void**);
    if (!real)
        real = (void* (*)(void*, unsigned int, void**))dlsym(RTLD_NEXT, "xcb_wait_for_reply");
    atomic_fetch_add(&waits, 1);
    return real(c, request, e);
}

void* xcb_request_check(void* c, unsigned int request) {
    static void* (*real)(void*, unsigned int);
    if (!real) real = (void* (*)(void*, unsigned int))dlsym(RTLD_NEXT, "xcb_request_check");
    atomic_fetch_add(&checks, 1);
    return real(c, request);
}

static void report(void) {
    if (atomic_exchange(&reported, 1)) return;
    char name[64] = "?";
    FILE* comm = fopen("/proc/self/comm", "r");
    if (comm) {
        if (fgets(name, sizeof name, comm)) name[strcspn(name, "\n")] = 0;
        fclose(comm);
    }
    const char* path = getenv("XCBCOUNT_OUT");
    FILE* out = path ? fopen(path, "a") : stderr;
    if (!out) return;
    fprintf(out, "%s wait_for_reply=%ld request_check=%ld\n", name, atomic_load(&waits),
            atomic_load(&checks));
    if (path) fclose(out);
}

__attribute__((destructor)) static void reportAtExit(void) {
    report();
}

void _exit(int status) {
    report();
    ((void (*)(int))dlsym(RTLD_NEXT, "_exit"))(status);
    __builtin_unreachable();
}

void _Exit(int status) {
    report();
    ((void (*)(int))dlsym(RTLD_NEXT, "_Exit"))(status);
    __builtin_unreachable();
}
