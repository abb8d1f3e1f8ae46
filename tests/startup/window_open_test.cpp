#include <gtest/gtest.h>

#include <fstream>

#include "startup/window_open.hpp"
#include "support/scoped.hpp"

namespace {

using startup::DisplayEnvironment;
using startup::display_problem;

TEST(WindowOpen, WhetherADisplayIsThere) {
    support::TempDir sockets;
    std::ofstream(sockets / "X3").put('\n');
    struct Case {
        std::optional<std::string> platform, display, wayland;
        const char* problem;  // start of the reason, or null when the window may open
    };
    const Case cases[] = {
        {{}, {}, {}, "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY"},
        {{}, "", "", "no display to open the window on"},
        {{}, ":3", {}, nullptr},
        {{}, ":3.1", {}, nullptr},
        {{}, ":4", {}, "no X server is running on display :4"},
        {{}, "remote:0", {}, nullptr},  // only Qt can tell
        {{}, {}, "wayland-0", nullptr},
        {"offscreen", {}, {}, nullptr},
        {"xcb", {}, "wayland-0", "no X display to open the window on: DISPLAY is not set"},
        {"xcb;offscreen", ":4", {}, "no X server is running on display :4"},
        {"wayland", ":3", {}, "no Wayland display to open the window on"},
    };
    for (const auto& c : cases) {
        DisplayEnvironment environment{c.platform, c.display, c.wayland, sockets.path()};
        auto problem = display_problem(environment);
        SCOPED_TRACE(c.platform.value_or("-") + " " + c.display.value_or("-") + " " + c.wayland.value_or("-"));
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
        } else {
            ASSERT_TRUE(problem);
            EXPECT_TRUE(problem->starts_with(c.problem)) << *problem;
        }
    }
}

}  // namespace
