// Times the start of the program from the X server's map notifications, without polling: it
// listens on the root window, starts the program, and notes when a top-level window of the
// class "clavenor" (or the one given) narrower than 600 pixels (the splash) and one at least
// 600 pixels wide (the main window) are first mapped. Built with the project
// (build/bench/startup_figures), run by bench/startup.sh, under an X server without a window
// manager (which would reparent the windows and hide their maps from the root window).
//
// Usage: startup_figures <program> [runs] [window class]
// Prints one line per run: "<ms to the splash> <ms to the main window>" (-1 for a window that
// never came within 30 s).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

// The width of a top-level window of the class (its instance name); 0 for any other window.
int OurWidth(Display* display, Window window, const char* windowClass) {
    XClassHint hint{};
    bool ours = false;
    if (XGetClassHint(display, window, &hint)) {
        ours = hint.res_name && std::strcmp(hint.res_name, windowClass) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XWindowAttributes attributes{};
    if (!ours || !XGetWindowAttributes(display, window, &attributes))
        return 0;
    return attributes.width;
}

long long Milliseconds(TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_figures <program> [runs] [window class]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
    const char* windowClass = argc > 3 ? argv[3] : "clavenor";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);
    const int connection = ConnectionNumber(display);

    for (int run = 0; run < runs; ++run) {
        const auto start = TClock::now();
        const pid_t child = fork();
        if (child == 0) {
            execl(argv[1], argv[1], static_cast<char*>(nullptr));
            _exit(127);
        }
        long long splash = -1;
        long long main = -1;
        while (main < 0 && Milliseconds(start, TClock::now()) < 30000) {
            if (!XPending(display)) {
                fd_set ready;
                FD_ZERO(&ready);
                FD_SET(connection, &ready);
                timeval wait{0, 100000};
                select(connection + 1, &ready, nullptr, nullptr, &wait);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            const int width = OurWidth(display, event.xmap.window, windowClass);
            const long long at = Milliseconds(start, TClock::now());
            if (width >= 600)
                main = at;
            else if (width > 0 && splash < 0)
                splash = at;
        }
        std::printf("%lld %lld\n", splash, main);
        std::fflush(stdout);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        XSync(display, True); // drop what the ended program's windows left behind
    }
    XCloseDisplay(display);
    return 0;
}
