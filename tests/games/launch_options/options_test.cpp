/*
 * Follows launch options through their forms: decoded from JSON, summed up in one line for
 * display, and edited as NAME=value text. Memory amounts typed by hand are checked as well. Exact
 * error messages are part of what is tested, so rewording one breaks a case here. The summary test
 * changes the current language and its catalogue and must put both back for the tests that follow.
 */
#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "launch_options/launch_options.hpp"
#include "support/decode_table.hpp"

using namespace support;
using Launch = launch_options::Options;

namespace {
// Starts from default options, so a case states only what differs from them.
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
    // This name with a leading digit and a space is accepted from JSON, although parse_launch_env
    // refuses names that start with a digit.
    Launch env = launch_with([](Launch& l) { l.env = {{"1 X", "v"}, {"A", "2"}, {"B", "1"}}; });
    Launch gamemode = launch_with([](Launch& l) { l.gamemode = true; });
    struct Case {
        const char* text;
        Launch want;
    };
    // An array fills the fields by position and leaves the rest at their defaults. Unknown keys
    // are skipped, nested ones included, and game_mode is no alias: its false does not undo
    // gamemode. A name repeated inside env keeps its last value, so A ends as 2.
    const Case cases[] = {
        {"{}", Launch{}},
        {"[]", Launch{}},
        {R"(["a", "b", "c"])", commands},
        {R"({"gamemode": true, "game_mode": false, "x": {"y": [[]]}})", gamemode},
        {R"({"env": {"B": "1", "A": "1", "A": "2", "1 X": "v"}})", env},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded<Launch>(c.text), c.want) << c.text;

    // A missing field is fine but null is not. A repeated field is refused, unlike a repeated env
    // name. The positional form has seven places, so an eighth element counts as trailing
    // characters.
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

TEST(LaunchOptions, Summary) {
    EXPECT_EQ(launch_options::launch_options_summary(Launch{}), std::nullopt);
    // A command of spaces alone counts as not set.
    Launch spaces = launch_with([](Launch& l) { l.pre_launch = "   "; });
    EXPECT_EQ(launch_options::launch_options_summary(spaces), std::nullopt);
    Launch two = launch_with([](Launch& l) {
        l.pre_launch = "  sync.sh ";
        l.env = {{"A", "1"}, {"B", "2"}};
    });
    EXPECT_EQ(launch_options::launch_options_summary(two), "runs sync.sh first, with 2 variables");
    Launch all = launch_with([](Launch& l) {
        l.pre_launch = "a";
        l.wrapper = "w";
        l.post_exit = "p";
        l.gamemode = l.mangohud = l.dedicated_gpu = true;
        l.env = {{"A", "1"}};
    });
    // The phrases keep a fixed order, and one variable gets the singular form.
    EXPECT_EQ(launch_options::launch_options_summary(all),
              "runs a first, through w, runs p after, with GameMode, with MangoHud, on the dedicated GPU, with 1 variable");

    // The phrases are the window's language; the separator is not.
    constexpr i18n::Language french = 1;
    // Copied into its own string, because the catalogue's text is about to be replaced.
    const std::string before(i18n::catalogue(french));
    i18n::testing::replace_catalogue(french, R"({"runs {command} first": "lance {command} avant",
        "with GameMode": "avec GameMode", "with {count} variables": "avec {count} variables"})");
    i18n::set_language(french);
    Launch three = launch_with([](Launch& l) {
        l.pre_launch = "sync.sh";
        l.gamemode = true;
        l.env = {{"A", "1"}, {"B", "2"}, {"C", "3"}};
    });
    const auto shown = launch_options::launch_options_summary(three);
    // The summary is already taken, so the language and catalogue go back before the check and a
    // mismatch cannot leave French behind.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    EXPECT_EQ(shown, "lance sync.sh avant, avec GameMode, avec 3 variables");
}

TEST(LaunchOptions, VariablesText) {
    using Env = std::map<std::string, std::string>;
    // The first equals sign ends the name, so X==y gives the value "=y". Quotes allow spaces in a
    // value, and a repeated name keeps the last one.
    const std::pair<const char*, Env> read[] = {
        {"A=1 A=2", {{"A", "2"}}},
        {"X==y", {{"X", "=y"}}},
        {"X=", {{"X", ""}}},
        {R"(A="x y" _b=1)", {{"A", "x y"}, {"_b", "1"}}},
    };
    for (const auto& [text, want] : read) {
        auto got = launch_options::parse_launch_env(text);
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(*got, want) << text;
    }
    // One bad word refuses the whole text, even after a good A=1. The message opens with the
    // offending name, which is empty for "=v", hence the leading colon.
    const std::pair<const char*, const char*> refused[] = {
        {"1X=2", "1X: a variable's name is letters, digits and _, not starting with a digit"},
        {"=v", ": a variable's name is letters, digits and _, not starting with a digit"},
        {"A=1 FOO", "FOO: write it as NAME=value"},
    };
    for (const auto& [text, message] : refused) {
        auto got = launch_options::parse_launch_env(text);
        ASSERT_FALSE(got) << text;
        EXPECT_EQ(got.error().message(), message);
    }
    // Quotes are added only where needed, such as for a space or an empty value.
    EXPECT_EQ(launch_options::format_launch_env({{"A", "x y"}, {"B", ""}, {"C", "plain"}}), R"(A="x y" B="" C=plain)");
    Env odd = {{"P", "C:\\a\"b"}, {"T", "a\tb"}};
    auto text = launch_options::format_launch_env(odd);
    // Backslashes and quotes are escaped inside the quotes, but a tab alone does not bring quotes,
    // so T would not survive being read back.
    EXPECT_EQ(text, "P=\"C:\\\\a\\\"b\" T=a\tb");
    // The editor reads back what it wrote, tabs aside (they separate words).
    odd.erase("T");
    EXPECT_EQ(*launch_options::parse_launch_env(launch_options::format_launch_env(odd)), odd);
}

TEST(LaunchOptions, MemoryAmounts) {
    using launch_options::InvalidMemory;
    // A bare number is in megabytes and 4G is 4 * 1024 = 4096. Empty text and "off" mean no
    // amount, which is distinct from 0. The result must fit 32 bits: 4194304g is 4294967296 MB,
    // one past the limit. A space may stand before the unit but not between digits.
    const std::pair<const char*, launch_options::MemoryAmount> cases[] = {
        {"4G", 4096u},        {" 4 gb ", 4096u},     {"4096", 4096u},       {"4096M", 4096u},
        {"+4096mb", 4096u},   {"0", 0u},             {"OFF", std::monostate{}}, {"", std::monostate{}},
        {"g", InvalidMemory{}}, {"m", InvalidMemory{}}, {"+", InvalidMemory{}}, {"-1", InvalidMemory{}},
        {"4.5g", InvalidMemory{}}, {"4194304g", InvalidMemory{}}, {"4294967295", 4294967295u},
        {"4294967296", InvalidMemory{}}, {"4 0", InvalidMemory{}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(launch_options::parse_memory_mb(text), want) << '"' << text << '"';
    // The real amount depends on the machine, so only a non-zero result can be expected.
    EXPECT_GT(launch_options::total_memory_mb(), 0u);
}
