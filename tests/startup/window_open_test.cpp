/*
 * These tests cover the two sides of opening the launcher window: the callbacks it uses to save
 * records, and the decision whether a display is there at all. The first sends JSON through the
 * function pointers in window::Start and reads the stored records back with the program's own
 * loaders. The second feeds display_problem a table of environments and a folder that stands in
 * for the X socket directory, so the real display of the machine plays no part.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "settings/settings.hpp"
#include "startup/window_backend.hpp"
#include "startup/window_open.hpp"
#include "support/scoped.hpp"
#include "torvane-telemetry/consent.hpp"

namespace {

// The records the window hands over are written by the program's own writers,
// and a refusal comes back as the sentence the window shows.
TEST(WindowBackend, TheWindowsRecordsAreWrittenByTheProgram) {
    support::TempDir home;
    const backend::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup::WindowBackend backend{folders};
    window::Start start;
    startup::fill_window_backend(start, backend);
    std::string reply;
    // Without captures the lambda converts to a plain function pointer, so the string to fill
    // travels as the sink. The text comes with its size and need not end in a null.
    const auto keep = [](void* sink, const char* text, std::size_t size) {
        static_cast<std::string*>(sink)->assign(text, size);
    };
    const auto call = [&](auto with, std::string_view json) {
        // Clearing first keeps the reason of an earlier refusal from passing for this call's.
        reply.clear();
        return with(start.program, json.data(), json.size(), keep, &reply);
    };

    settings::Settings record;
    record.while_playing = shared_enums::WhilePlaying::Minimize;
    EXPECT_TRUE(call(start.save_settings, *record.to_pretty_json())) << reply;
    EXPECT_EQ(settings::load_settings(folders), record);
    EXPECT_TRUE(call(start.save_consent, R"({"performance":false,"crashes":true,"bugs":false,"benchmarks":false})"));
    EXPECT_TRUE(telemetry::load_telemetry_consent(home / "game").choices.crashes);

    EXPECT_FALSE(call(start.save_settings, "{\"appearance\": 7}"));
    EXPECT_TRUE(reply.starts_with("the window sent settings that do not read: ")) << reply;
    // The refused text must leave the record saved before it untouched.
    EXPECT_EQ(settings::load_settings(folders), record);
    std::filesystem::remove(telemetry::consent_path(home / "game"));
    // A folder standing where the consent file belongs makes the write fail, and the reason must
    // start with that path.
    std::filesystem::create_directories(telemetry::consent_path(home / "game"));
    EXPECT_FALSE(call(start.save_consent, R"({"performance":true,"crashes":false,"bugs":false,"benchmarks":false})"));
    EXPECT_TRUE(reply.starts_with(telemetry::consent_path(home / "game").string() + ": ")) << reply;
}

using startup::DisplayEnvironment;
using startup::display_problem;

TEST(WindowOpen, WhetherADisplayIsThere) {
    support::TempDir sockets;
    // X3 is an ordinary file with no server behind it, so display :3 counts as present by its name
    // in this folder. There is no X4, which is why :4 is refused.
    std::ofstream(sockets / "X3").put('\n');
    struct Case {
        std::optional<std::string> platform, display, wayland;
        const char* problem;  // start of the reason, or null when the window may open
    };
    // An unset variable and an empty one are treated alike. In :3.1 the part after the dot is the
    // screen, so X3 is still the file looked for. A named platform narrows the check: xcb does not
    // accept a Wayland display, wayland does not accept an X one, and in xcb;offscreen the first
    // name decides.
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
