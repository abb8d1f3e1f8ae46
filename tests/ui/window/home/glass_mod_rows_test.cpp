// The glass Mods tab's rows are the kit's list row holding the lists' title
// and detail block: measured from the window's items in both colour sets.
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
#include "playable_build.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class GlassModRows : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::put_playable_build(home.path());
        const fs::path game = home / "game";
        fs::create_directories(game / "torvane-mods");
        for (const char* name : {"fabricapi", "sodium"}) std::ofstream(game / "torvane-mods" / fmt::format("{}.tvmod", name)) << "mod";
        // A native bundle put in by hand whose name runs far past the row's room.
        fs::create_directories(game / "torvane-native-mods");
        std::ofstream(game / "torvane-native-mods" / (long_name + ".tvnmod")) << "bundle";
        std::ofstream(game / "torvane-mods.txt") << "mod.fabricapi:true\nmod.sodium:true\n";
        const auto entry = [](std::string_view project, std::string_view title, std::string_view file) {
            return fmt::format(R"({{"source": "modrinth", "project": "{}", "slug": "{}", "title": "{}", "kind": "mod",
                "version": "v1", "number": "1.0", "file": "{}", "checksum": "00", "page": ""}})",
                               project, project, title, file);
        };
        std::ofstream(game / "mod-browser.json")
            << "{\"entries\": [" << entry("fab", "Fabric API", "torvane-mods/fabricapi.tvmod") << ", "
            << entry("sod", "Sodium", "torvane-mods/sodium.tvmod") << "]}";
        // The tab asks Modrinth for its rows' icons: never the real one.
        overrides = support::write_endpoint_overrides(
            home.path(), {{"https://api.modrinth.com/", "http://127.0.0.1:1/"}, {"https://cdn.modrinth.com/", "http://127.0.0.1:1/"}});
    }

    window_test::GrabFacts window(std::string_view look, const std::string& steps) const {
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", look);
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        return {window_test::headless_window(env, home / "grab", steps)};
    }

    support::TempDir home;
    fs::path overrides;
    const std::string long_name = "a-mod-whose-file-name-goes-on-and-on-far-past-what-any-row-of-this-tab-has-room-for-"
                                  "even-in-a-window-as-wide-as-this-one-is-made-here";
};

// A row is the list row's 10 px above and below the title block (the title
// on a 21 px line, the detail on 19.5 under it, nothing between), 12 px in at
// both ends and 12 between its parts: 60.5 px, one row under the other.
TEST_F(GlassModRows, EachRowIsTheKitsListRowAroundTheTitleBlock) {
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod", sod = "mod-torvane-mods/sodium.tvmod";
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        const auto facts = window(look, "resize 1600 900; click home-tab-Mods; wait-for " + sod + "-title; wait 200");
        const auto n = [&](const std::string& id, std::string_view field) { return facts.number(id, field); };
        ASSERT_TRUE(facts.shown(fab));
        const double top = n(fab, "y"), left = n(fab, "x"), right = left + n(fab, "width");
        EXPECT_EQ(n(fab, "height"), 60.5);
        EXPECT_EQ(n(sod, "y") - top, 60.5) << "one under the other";
        EXPECT_EQ(n(fab + "-icon", "x") - left, 12);
        EXPECT_EQ(n(fab + "-icon", "y") - top, (60.5 - 36) / 2) << "centred in the row";
        EXPECT_EQ(n(fab + "-title", "x"), n(fab + "-icon", "x") + 36 + 12);
        EXPECT_EQ(n(fab + "-title", "y") - top, 10);
        EXPECT_EQ(n(fab + "-title", "height"), 21);
        EXPECT_EQ(n(fab + "-detail", "x"), n(fab + "-title", "x"));
        EXPECT_EQ(n(fab + "-detail", "y"), n(fab + "-title", "y") + 21) << "no gap under the title";
        EXPECT_EQ(n(fab + "-detail", "height"), 19.5);
        const std::string knob = "mod-switch-torvane-mods/fabricapi.tvmod";
        ASSERT_TRUE(facts.shown(knob));
        EXPECT_EQ(n(knob, "x") + n(knob, "width"), right - 12);
        EXPECT_EQ(n(knob, "y") + n(knob, "height") / 2, top + 60.5 / 2);
    }
}

// A title and a detail too long for the row end before the row's controls
// (a native mod's: its switch first), each on its one line: the block takes
// what the row leaves and no more.
TEST_F(GlassModRows, ALongTitleAndDetailStopTwelvePixelsBeforeTheControls) {
    const std::string row = "mod-torvane-native-mods/" + long_name + ".tvnmod";
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        const auto facts = window(look, "resize 1100 800; click home-tab-Mods; wait-for " + row + "-title; wait 200");
        const auto n = [&](const std::string& id, std::string_view field) { return facts.number(id, field); };
        const std::string knob = "native-switch-" + long_name;
        ASSERT_TRUE(facts.shown(knob));
        for (const auto& part : {row + "-title", row + "-detail"}) {
            SCOPED_TRACE(part);
            ASSERT_TRUE(facts.shown(part));
            EXPECT_LE(n(part, "x") + n(part, "width"), n(knob, "x") - 12);
        }
        EXPECT_EQ(n(row + "-title", "height"), 21) << "one line";
        EXPECT_EQ(n(row + "-detail", "height"), 19.5) << "one line";
        EXPECT_EQ(n(row, "height"), 60.5);
    }
}

// The row lights as the kit's list row does: its hover layer of ink at 6 %
// while the pointer is over it or anything in it (its switch), a selected
// row's still fill of the same ink giving way to that layer while the
// pointer is on it. The pointer brings no control of its own into the row.
TEST_F(GlassModRows, TheRowLightsUnderThePointerAndOverItsControls) {
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod", sod = "mod-torvane-mods/sodium.tvmod";
    const std::string knob = "mod-switch-torvane-mods/fabricapi.tvmod";
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        const std::string tab = "resize 1600 900; click home-tab-Mods; wait-for " + sod + "-title; ";
        const auto over_switch = window(look, tab + "hover " + knob + "; wait 200");
        ASSERT_TRUE(over_switch.shown(fab + "-fade"));
        EXPECT_EQ(over_switch.opacity(fab + "-fade"), 1) << "lit while the pointer is on its switch";
        EXPECT_NEAR(over_switch.number(fab + "-fade", "fillAlpha"), 0.06, 0.005);
        EXPECT_EQ(over_switch.opacity(sod + "-fade"), 0);
        EXPECT_FALSE(over_switch.element(fab + "-remove")) << "no removal of its own";
        const auto picked = window(look, tab + "click " + fab + "-title; hover " + sod + "-title; wait 200");
        ASSERT_TRUE(picked.shown(fab + "-still")) << "selected, the pointer on another row";
        EXPECT_NEAR(picked.number(fab + "-still", "fillAlpha"), 0.06, 0.005);
        EXPECT_EQ(picked.opacity(sod + "-fade"), 1);
        const auto on_it = window(look, tab + "click " + fab + "-title; hover " + fab + "-title; wait 200");
        EXPECT_FALSE(on_it.shown(fab + "-still")) << "the hover layer in its place";
        EXPECT_EQ(on_it.opacity(fab + "-fade"), 1);
    }
}

}  // namespace
