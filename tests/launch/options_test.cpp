/*
 * Checks how launch::Options is read from JSON, both the values that come out and the exact error
 * sentences. Expected values are built with launch_with, which changes a few fields of a default
 * object, and compared as whole objects, so an unexpected change in another field is noticed too.
 */
#include <gtest/gtest.h>

#include "launch/launch.hpp"
#include "support/decode_table.hpp"

using namespace support;
using Launch = launch::Options;

namespace {
template <class F>
Launch launch_with(F change) {
    Launch l;
    change(l);
    return l;
}
}  // namespace

TEST(LaunchOptions, Reading) {
    Launch commands = launch_with([](Launch& l) {
        l.pre_launch = "a";
        l.wrapper = "b";
        l.post_exit = "c";
    });
    Launch env = launch_with([](Launch& l) { l.env = {{"1 X", "v"}, {"A", "2"}, {"B", "1"}}; });
    Launch gamemode = launch_with([](Launch& l) { l.gamemode = true; });
    struct Case {
        const char* text;
        Launch want;
    };
    // An array fills the fields by position and leaves the rest at their defaults. Unknown keys
    // such as game_mode are ignored. Within env a repeated key is allowed and the later value
    // wins, so A is 2.
    const Case cases[] = {
        {"{}", Launch{}},
        {"[]", Launch{}},
        {R"(["a", "b", "c"])", commands},
        {R"({"gamemode": true, "game_mode": false, "x": {"y": [[]]}})", gamemode},
        {R"({"env": {"B": "1", "A": "1", "A": "2", "1 X": "v"}})", env},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded<Launch>(c.text), c.want) << c.text;

    // Unlike a key in env, a repeated field is an error. Null does not stand for a default, and an
    // array of eight elements is too long.
    const std::pair<const char*, const char*> errors[] = {
        {R"({"wrapper": null})", "invalid type: null, expected a string"},
        {R"({"env": null})", "invalid type: null, expected a map"},
        {R"({"mangohud": null})", "invalid type: null, expected a boolean"},
        {R"({"env": {"A": 1}})", "invalid type: integer `1`, expected a string"},
        {R"({"pre_launch": "", "pre_launch": ""})", "duplicate field `pre_launch`"},
        {R"(["", "", "", {}, false, false, false, false])", "trailing characters"},
        {"1", "invalid type: integer `1`, expected struct Launch"},
    };
    for (const auto& [text, message] : errors) EXPECT_EQ(text_message<Launch>(text), message) << text;
}
