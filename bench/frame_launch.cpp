// Starts a program the way a user's command does and watches the X server
// for its first frame: the moment a window the program mapped is first drawn
// into. Nothing in the program is asked; the server says when the pixels came.
//
//   frame_launch [--settle MS] PROGRAM [ARG...]
//     prints "FRAME_US MAP_US PEAK_RSS_KIB": microseconds from just before
//     the fork to the first drawing into a mapped top-level window, the same
//     to that window's mapping, and the program's peak memory. The program
//     keeps running MS milliseconds after its first frame (default 1500, past
//     the first tick of a one-second timer), so that work put off until after
//     the frame still counts in the peak, and is then ended with SIGTERM.
//     Exits 1 when the program ends or shows nothing within 30 seconds.
//
// Each top-level window gets a damage record when the server creates it, long
// before the program can map and paint it, so no drawing slips past unseen.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct Free {
    void operator()(void* p) const { std::free(p); }
};

int fail(const char* what) {
    std::fprintf(stderr, "frame_launch: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    int settleMs = 1500;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) return fail("usage: frame_launch [--settle MS] PROGRAM [ARG...]");

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return fail("cannot connect to the X display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) return fail("the X server has no DAMAGE extension");
    std::unique_ptr<xcb_damage_query_version_reply_t, Free> version(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    if (!version) return fail("the DAMAGE extension does not answer");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the root's events are on before the program starts.
    if (std::unique_ptr<xcb_generic_error_t, Free> error(xcb_request_check(
            x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask)));
        error)
        return fail("cannot watch the root window");

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return fail("cannot fork");
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }

    std::set<xcb_window_t> mapped;
    std::optional<double> mapUs, frameUs;
    const int fd = xcb_get_file_descriptor(x);
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (!frameUs && Clock::now() < deadline) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(x)) {
            std::unique_ptr<xcb_generic_event_t, Free> event(raw);
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto* e = reinterpret_cast<xcb_create_notify_event_t*>(raw);
                if (e->parent == root) {
                    xcb_damage_create(x, xcb_generate_id(x), e->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(x);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                auto* e = reinterpret_cast<xcb_map_notify_event_t*>(raw);
                if (e->event == root) {
                    mapped.insert(e->window);
                    if (!mapUs) mapUs = microsSince(start);
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(raw);
                if (mapped.count(e->drawable) && !frameUs) frameUs = microsSince(start);
                xcb_damage_subtract(x, e->damage, XCB_NONE, XCB_NONE);
                xcb_flush(x);
            }
        }
        if (frameUs) break;
        if (xcb_connection_has_error(x)) return fail("the X connection broke");
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return fail("the program ended before its first frame");
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
    }
    if (!frameUs) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return fail("no frame within 30 seconds");
    }

    usleep(static_cast<useconds_t>(settleMs) * 1000);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("%.0f %.0f %ld\n", *frameUs, *mapUs, usage.ru_maxrss);
    xcb_disconnect(x);
    return 0;
}
