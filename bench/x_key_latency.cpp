// Types keys into another program's window the way a user does (XTEST, through the X server)
// and times each until the program answers a _NET_WM_PING sent right after it: the program
// answers only once it has handled the key. Works for any toolkit that answers the ping (Qt,
// GTK), so that two editors are measured alike.
//
//   x_key_latency WINDOW-NAME-PART KEYS [WAIT-SECONDS [GAP-SECONDS]]
//
// Waits for a top-level window whose name contains WINDOW-NAME-PART, clicks into it, then
// prints key_median_ms, key_max_ms and key_n (with KEYS 0 it returns once the window answers).
// Keys are letters; each one goes to the end of the text first (Ctrl+End is sent once before the
// keys). GAP-SECONDS apart (default: none), so that work a program does after a pause (a
// preview's update) falls between the keys. With QUORTA_KEYLOG=FILE each key's start
// (CLOCK_MONOTONIC, ms) and time are appended to FILE, to lay beside a trace of the program.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static Window find_window(Display *d, Window w, const char *part)
{
    char *name = NULL;
    if (XFetchName(d, w, &name) && name) {
        const int hit = strstr(name, part) != NULL;
        XFree(name);
        if (hit)
            return w;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = find_window(d, children[i], part);
        if (children)
            XFree(children);
    }
    return found;
}

static int compare(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static int ping(Display *d, Window w, Atom protocols, Atom pingAtom, unsigned long serial, double timeout_ms)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)pingAtom;
    e.xclient.data.l[1] = (long)serial; /* the timestamp field carries our serial */
    e.xclient.data.l[2] = (long)w;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    const double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        while (XPending(d)) {
            XNextEvent(d, &e);
            if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == pingAtom
                && (unsigned long)e.xclient.data.l[1] == serial)
                return 1;
        }
        struct timespec pause = {0, 200000};
        nanosleep(&pause, NULL);
    }
    return 0;
}

static void key(Display *d, KeySym sym, int ctrl)
{
    const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
    if (ctrl)
        XTestFakeKeyEvent(d, control, True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), False, 0);
    if (ctrl)
        XTestFakeKeyEvent(d, control, False, 0);
    XFlush(d);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s WINDOW-NAME-PART KEYS [WAIT-SECONDS]\n", argv[0]);
        return 2;
    }
    const int keys = atoi(argv[2]);
    const double wait_ms = (argc > 3 ? atof(argv[3]) : 60) * 1000;
    const double gap_s = argc > 4 ? atof(argv[4]) : 0;
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    /* The answer to a ping goes to the root window: Qt sends it for structure, GTK for
     * substructure notification. */
    XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(d, "_NET_WM_PING", False);

    Window w = 0;
    for (const double end = now_ms() + wait_ms; !w && now_ms() < end;) {
        w = find_window(d, root, argv[1]);
        if (!w) {
            struct timespec pause = {0, 50000000};
            nanosleep(&pause, NULL);
        }
    }
    if (!w) {
        fprintf(stderr, "no window named like %s\n", argv[1]);
        return 1;
    }
    /* Loaded and idle: the program answers pings again. */
    unsigned long serial = 1;
    while (!ping(d, w, protocols, pingAtom, serial++, wait_ms))
        ;
    /* KEYS 0: only until then, for the time a program takes to open a page. */
    if (keys == 0) {
        printf("idle=1\n");
        XCloseDisplay(d);
        return 0;
    }
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, root, a.width / 2, a.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XFlush(d);
    ping(d, w, protocols, pingAtom, serial++, wait_ms);
    key(d, XK_End, 1);
    ping(d, w, protocols, pingAtom, serial++, wait_ms);

    double *ms = static_cast<double *>(calloc(size_t(keys > 0 ? keys : 1), sizeof *ms));
    FILE *keylog = getenv("QUORTA_KEYLOG") ? fopen(getenv("QUORTA_KEYLOG"), "a") : NULL;
    int n = 0;
    for (int i = 0; i < keys; ++i) {
        if (gap_s > 0) {
            struct timespec gap = {(time_t)gap_s, (long)((gap_s - (time_t)gap_s) * 1e9)};
            nanosleep(&gap, NULL);
        }
        const double t = now_ms();
        key(d, XK_a + i % 26, 0);
        if (!ping(d, w, protocols, pingAtom, serial++, wait_ms))
            break;
        ms[n++] = now_ms() - t;
        if (keylog)
            fprintf(keylog, "key %.3f %.3f\n", t, ms[n - 1]);
    }
    if (n == 0) {
        fprintf(stderr, "no answer to the keys\n");
        return 1;
    }
    if (keylog)
        fclose(keylog);
    qsort(ms, (size_t)n, sizeof *ms, compare);
    printf("key_n=%d\nkey_median_ms=%.1f\nkey_max_ms=%.1f\n", n, ms[n / 2], ms[n - 1]);
    XCloseDisplay(d);
    return 0;
}
