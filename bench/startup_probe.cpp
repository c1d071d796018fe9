// Starts a program and reports how long it took until a window with the given title was
// mapped, waiting for the X server's map event (no polling), then ends the program with
// SIGTERM and reports its peak resident memory from the kernel's accounting.
// Usage: startup_probe TITLE PROGRAM [ARGS...]   prints "<milliseconds> <peak KiB>"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "testing/XcbAtom.h"

using geotest::testing::Atom;

namespace {

std::string Title(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmName, xcb_atom_t utf8) {
    // The length is counted in 32-bit units, so up to 4096 bytes of title are fetched.
    const auto cookie = xcb_get_property(c, 0, window, netWmName, utf8, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string title;
    // No reply comes if the request fails, for example when the window is already gone; the title
    // is then empty, as it is for a window without the property. A reply belongs to the caller and
    // must be freed.
    if (reply != nullptr) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return title;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: startup_probe TITLE PROGRAM [ARGS...]\n";
        return 2;
    }
    const std::string wanted = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect does not return null on failure, so the error has to be asked for.
    if (xcb_connection_has_error(c)) {
        std::cerr << "startup_probe: cannot open the display\n";
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Selected on the root, this reports the mapping of its direct children, whichever program
    // made them.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    // Sent before the fork, so the subscription is in place before the child can map its window.
    xcb_flush(c);

    // Taken just before the fork, so process creation and loading are part of the measured time.
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        // Leaves without the exit handlers and buffer flushes inherited from the parent.
        std::_Exit(127);
    }
    double elapsed = -1;
    // Blocks until an event arrives; null means the connection broke, which leaves elapsed at -1.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        const xcb_window_t window =
            mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
        std::free(event);
        // Windows with other titles are passed over; the match is exact and made when the window
        // is mapped.
        if (mapped && Title(c, window, netWmName, utf8) == wanted) {
            elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                started)
                          .count();
            break;
        }
    }
    ::kill(child, SIGTERM);
    int status = 0;
    // wait4 reaps the child and fills in the usage of that process alone; Linux gives ru_maxrss in
    // KiB.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    xcb_disconnect(c);
    // Checked only now, so the child has been ended and reaped on this path too.
    if (elapsed < 0) {
        std::cerr << "startup_probe: the window never appeared\n";
        return 1;
    }
    std::cout << elapsed << ' ' << usage.ru_maxrss << '\n';
    return 0;
}
