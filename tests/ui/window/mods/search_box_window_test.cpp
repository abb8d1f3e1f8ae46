// The Mods page's search box as the player types into it, against a local
// registry index of twelve mods: the glass look's placeholder follows the box
// turning empty or not at once, with no other click, and the box keeps the
// keyboard through it; the flat look's placeholder never changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

struct SearchBox : ::testing::Test {
    support::TempDir home;

    // Twelve registry mods, "ore" the one whose name holds "ore".
    void SetUp() override {
        auto index = rf::index({});
        for (int i = 0; i < 11; ++i) index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
        index.projects.push_back(rf::project("ore", "mod"));
        rf::write_file(home / "index.json", rf::index_text(index));
        fs::create_directories(home / "launcher");
    }
    window_test::GrabFacts window(const std::string& settings, const std::string& steps) const {
        std::ofstream(home / "launcher" / "settings.json") << settings;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    {"TORVANE_LAUNCHER_PAGE", "mods"}});
        window_test::make_headless(env, home / "grab", steps);
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        EXPECT_EQ(ran.err.find("GlassMods.qml"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("FlatMods.qml"), std::string::npos) << ran.err;
        return {window_test::checked_facts(
            ran, home / "grab",
            {.absent = {"Unable to assign", "ReferenceError", "TypeError", "will not function"}})};
    }
};

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("mods-{}.png", name)).string();
}

std::string typed(const window_test::GrabFacts& facts) {
    return facts.text("mods-search-before") + facts.text("mods-search-selected") + facts.text("mods-search-after");
}

// After a search that found one mod, clearing the box with Backspace shows
// the count at once; a key typed turns it back to the text, Backspace again
// to the count, and the keys keep reaching the box (the search's answer is
// long in before the keys, so no late redraw brings the placeholder).
TEST_F(SearchBox, TheGlassPlaceholderFollowsTheBoxTurningEmpty) {
    const std::string searched = "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; "
                                 "click mods-search; type ore; key Return; wait-gone mods-row-stone00; "
                                 "wait-for mods-row-ore; wait 1500; click mods-search; key End; ";
    for (const char* appearance : {"dark", "light"}) {
        const auto settings = fmt::format(R"({{"appearance": "{}"}})", appearance);
        SCOPED_TRACE(settings);
        const auto cleared = window(settings, searched + "key Backspace; key Backspace; key Backspace; wait 100; grab " +
                                                  shot(fmt::format("search-cleared-{}-glass", appearance)));
        EXPECT_TRUE(cleared.shown("mods-search-placeholder"));
        EXPECT_EQ(cleared.text("mods-search-placeholder"), "Search 1 Torvane mods");
        EXPECT_TRUE(cleared.element("mods-row-ore")) << "clearing the box searched again";

        const auto retyped = window(settings, searched + "key Backspace; key Backspace; key Backspace; type s; wait 100");
        EXPECT_FALSE(retyped.shown("mods-search-placeholder"));
        EXPECT_EQ(typed(retyped), "s");
        const auto again = window(settings, searched + "key Backspace; key Backspace; key Backspace; type st; "
                                                       "key Backspace; key Backspace; wait 100");
        EXPECT_EQ(again.text("mods-search-placeholder"), "Search 1 Torvane mods");
        // One key short of empty: still the text, and no placeholder.
        const auto partly = window(settings, searched + "key Backspace; key Backspace; wait 100");
        EXPECT_FALSE(partly.shown("mods-search-placeholder"));
        EXPECT_EQ(typed(partly), "o");
    }
}

// The flat look's placeholder is the same whatever was searched, and the box
// keeps the keys through its emptying.
TEST_F(SearchBox, TheFlatPlaceholderStaysSearchThenEnter) {
    for (const char* settings : {R"({"appearance": "dark", "theme": "nord"})", R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        const auto facts = window(settings, "resize 1280 760; wait-for mods-result-stone00; click mods-search; type ore; "
                                            "key Return; wait-gone mods-result-stone00; wait-for mods-result-ore; wait 1500; "
                                            "click mods-search; key End; key Backspace; key Backspace; key Backspace; wait 100");
        EXPECT_EQ(facts.text("mods-search-placeholder"), "Search, then Enter");
        const auto retyped = window(settings, "resize 1280 760; wait-for mods-result-stone00; click mods-search; type ore; "
                                              "key Return; wait-for mods-result-ore; click mods-search; key End; key Backspace; "
                                              "key Backspace; key Backspace; type s; wait 100");
        EXPECT_EQ(typed(retyped), "s");
    }
}

// Enter searches and the box keeps the keyboard: the rows the answer brings
// take none of it, so the next key typed goes on into the box.
TEST_F(SearchBox, TheBoxKeepsTheKeyboardThroughEnter) {
    const struct {
        const char* settings;
        const char* row;
    } looks[] = {{R"({"appearance": "dark"})", "mods-row-"}, {R"({"appearance": "light", "theme": "nord"})", "mods-result-"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.settings);
        const std::string row = look.row;
        const auto facts = window(look.settings, "resize 1280 760; wait-for " + row + "stone00; click mods-search; type ore; "
                                                 "key Return; wait-gone " + row + "stone00; wait-for " + row +
                                                     "ore; wait 300; type s; wait 100");
        EXPECT_EQ(typed(facts), "ores");
    }
}

// The box shows at most 40 characters of its text at once in either look,
// however wide it is; the rest scrolls by the caret.
TEST_F(SearchBox, FortyCharactersShowAtOnce) {
    const std::string sixty(60, 'i');
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "dark", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        const auto facts = window(settings, "resize 1280 760; wait-for mods-search-placeholder Search; click mods-search; "
                                            "type " + sixty + "; wait 300");
        EXPECT_EQ(typed(facts), std::string(40, 'i'));
        const auto home = window(settings, "resize 1280 760; wait-for mods-search-placeholder Search; click mods-search; "
                                           "type " + sixty + "; key Home; wait 300");
        EXPECT_EQ(typed(home), std::string(40, 'i'));
    }
}

}  // namespace
