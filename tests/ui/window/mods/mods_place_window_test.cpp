// The Mods page keeps its place while the player works down its results: a
// click on a row (the pane shows that project) and More's answer (its rows
// added below) leave the page scrolled where it was, in every look.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

struct ModsPlace : ::testing::Test {
    support::TempDir home;

    // Twenty-four registry mods: a first page of twenty, with More for the rest.
    void SetUp() override {
        auto index = rf::index({});
        for (int i = 0; i < 24; ++i) index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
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
        return {window_test::headless_window(std::move(env), home / "grab", steps, {},
                                             {.binding_loops = true, .absent = {".qml"}})};
    }
    window_test::GrabFacts facts_in(const fs::path& folder) const {
        return {*json::parse(support::read_file(folder / "window.json"))};
    }
};

// Whether the element lies whole inside the list's view.
bool in_view(const window_test::GrabFacts& facts, const std::string& id) {
    const double top = facts.number("mods-results", "y");
    const double bottom = top + facts.number("mods-results", "height");
    return facts.element(id) && facts.number(id, "y") >= top && facts.number(id, "y") + facts.number(id, "height") <= bottom;
}

// Glass, wide and narrow: scrolled some 900 px down the results, a click on
// a row in view picks it for the pane, then More adds the last four rows
// below; the heading's title and the picked row stay where they were.
TEST_F(ModsPlace, TheGlassPageStaysScrolledThroughARowsClickAndMore) {
    for (const char* appearance : {"dark", "light"})
        for (const int width : {1200, 1199}) {
            SCOPED_TRACE(fmt::format("glass {} {}", appearance, width));
            const auto scrolled = home / "scrolled", picked = home / "picked";
            const auto end = window(
                fmt::format(R"({{"appearance": "{}"}})", appearance),
                fmt::format("resize {} 1000; wait-for mods-more; reveal mods-row-stone10; wait 300; grab-facts {}; "
                            "click mods-row-stone12; wait-for mods-detail-title stone12; wait 300; grab-facts {}; "
                            "click mods-more; wait-gone mods-more; wait 300",
                            width, scrolled.string(), picked.string()));
            const auto before = facts_in(scrolled), after_click = facts_in(picked);
            const double title = before.number("mods-title", "y");
            ASSERT_LT(title, -700) << "scrolled down past the heading";
            ASSERT_TRUE(in_view(before, "mods-row-stone12"));
            EXPECT_EQ(after_click.number("mods-title", "y"), title) << "the row's click moved the page";
            EXPECT_EQ(after_click.number("mods-row-stone12", "y"), before.number("mods-row-stone12", "y"));
            ASSERT_TRUE(in_view(after_click, "mods-more")) << "More is clicked where it shows";
            EXPECT_FALSE(end.shown("mods-more")) << "More's answer came";
            EXPECT_EQ(end.number("mods-title", "y"), title) << "More's answer moved the page";
            EXPECT_EQ(end.number("mods-row-stone12", "y"), before.number("mods-row-stone12", "y"));
            EXPECT_EQ(end.text("mods-detail-title"), "stone12") << "the picked row stays picked";
        }
}

// Flat: scrolled down until More under the rows shows, its answer adds the
// rows below it and the page stays where it was.
TEST_F(ModsPlace, TheFlatPageStaysScrolledThroughMore) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(fmt::format("flat {}", appearance));
        const auto scrolled = home / "scrolled";
        const auto end = window(fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance),
                                fmt::format("resize 1280 1000; wait-for mods-more; reveal mods-result-stone15; wait 300; "
                                            "grab-facts {}; click mods-more; wait-gone mods-more; wait 300",
                                            scrolled.string()));
        const auto before = facts_in(scrolled);
        const double title = before.number("mods-title", "y");
        ASSERT_LT(title, -700) << "scrolled down past the heading";
        ASSERT_TRUE(in_view(before, "mods-more"));
        ASSERT_TRUE(in_view(before, "mods-result-stone19"));
        EXPECT_FALSE(end.shown("mods-more")) << "More's answer came";
        EXPECT_EQ(end.number("mods-title", "y"), title) << "More's answer moved the page";
        EXPECT_EQ(end.number("mods-result-stone19", "y"), before.number("mods-result-stone19", "y"));
        EXPECT_GT(end.number("mods-result-stone20", "y"), end.number("mods-result-stone19", "y")) << "added below";
    }
}

}  // namespace
