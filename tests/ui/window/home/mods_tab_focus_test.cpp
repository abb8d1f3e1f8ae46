// Tab into the Mods tab's rows once they have been scrolled: what Tab reaches
// in a row is brought in far enough for the focus rings (4 px past it) to
// show whole inside what clips them, the glass list's own clip or the flat
// page's view, going on down past the last row shown and back up past the
// first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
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

constexpr int rows = 40;

std::string row_id(int i) { return fmt::format("mod-torvane-mods/m{:02}.tvmod", i); }
std::string switch_id(int i) { return fmt::format("mod-switch-torvane-mods/m{:02}.tvmod", i); }

class ModsTabFocus : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::put_playable_build(home.path());
        const fs::path game = home / "game";
        fs::create_directories(game / "torvane-mods");
        std::ofstream enabled(game / "torvane-mods.txt");
        std::string entries;
        for (int i = 0; i < rows; ++i) {
            std::ofstream(game / "torvane-mods" / fmt::format("m{:02}.tvmod", i)) << "mod";
            enabled << fmt::format("mod.m{:02}:true\n", i);
            entries += fmt::format(R"({}{{"source": "modrinth", "project": "m{:02}", "slug": "m{:02}", "title": "Mod {:02}",
                "kind": "mod", "version": "v1", "number": "1.0", "file": "torvane-mods/m{:02}.tvmod", "checksum": "00",
                "page": ""}})",
                                   i ? ", " : "", i, i, i, i);
        }
        std::ofstream(game / "mod-browser.json") << "{\"entries\": [" << entries << "]}";
        // The tab asks Modrinth for its rows' icons: never the real one.
        overrides = support::write_endpoint_overrides(
            home.path(), {{"https://api.modrinth.com/", "http://127.0.0.1:1/"}, {"https://cdn.modrinth.com/", "http://127.0.0.1:1/"}});
    }

    window_test::GrabFacts window(std::string_view settings, const std::string& steps) const {
        std::ofstream(home / "launcher/settings.json") << settings;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        // The rows' own scripts complain of nothing on the way.
        return {window_test::headless_window(env, home / "grab", steps, {},
                                             {.absent = {"TypeError", "ReferenceError", "Unable to assign", "will not function"}})};
    }

    support::TempDir home;
    fs::path overrides;
};

bool focused(const window_test::GrabFacts& facts, const std::string& id) {
    const auto* e = facts.element(id);
    return e && e->find("activeFocus") && facts.shown(id);
}

// The row holding the keys' focus: glass, the row itself or its switch; flat, its switch.
std::optional<int> focused_row(const window_test::GrabFacts& facts) {
    for (int i = 0; i < rows; ++i)
        if (focused(facts, row_id(i)) || focused(facts, switch_id(i))) return i;
    return std::nullopt;
}

struct Look {
    const char* name;
    const char* settings;
    bool glass;
    // What clips the rows, and what to scroll it by.
    const char* clip;
    // The last stop before the rows, and Tab's stops in each row.
    const char* before;
    int stops;
};

TEST_F(ModsTabFocus, TabShowsTheRingsOfWhatItReachesWhole) {
    for (const Look look : {Look{"glass", R"({"appearance": "dark"})", true, "instance-mods-list", "instance-mods-add", 2},
                            Look{"flat", R"({"appearance": "light", "theme": "nord"})", false, "home-tabs-flat-scroll",
                                 "instance-mods-filter", 1}}) {
        SCOPED_TRACE(look.name);
        const std::string scrolled = fmt::format("resize 1600 900; click home-tab-Mods; wait-for {}-title; wheel {} -300; ",
                                                 row_id(0), look.clip);
        const auto tabs = [&](int n, std::string_view key) {
            std::string steps;
            for (int i = 0; i < n; ++i) steps += fmt::format("key {}; ", key);
            return steps;
        };
        // Into the scrolled rows from before them; then on, row by row, past the
        // last one shown; and back from a row near the top past the first shown.
        // Going back up crosses the rows made again on the way, which Backtab
        // reaches in their order all the same.
        struct Case {
            const char* name;
            std::string steps;
            int rows_on;
        };
        const auto into = scrolled + "focus " + look.before + "; key Tab; ";
        std::optional<int> first;
        for (const auto& c : {Case{"into", into, 0}, Case{"down", into + tabs(12 * look.stops, "Tab"), 12},
                              Case{"up", into + tabs(12 * look.stops, "Tab") + tabs(11 * look.stops, "Backtab"), 1}}) {
            SCOPED_TRACE(c.name);
            const auto facts = window(look.settings, c.steps + "wait 300");
            const auto at = focused_row(facts);
            ASSERT_TRUE(at) << "Tab reached a row";
            if (!first) first = at;
            EXPECT_EQ(*at, *first + c.rows_on) << "row by row, in the rows' order";
            // Glass: the rings stand around the row; flat: around its switch.
            const std::string ringed = look.glass ? row_id(*at) : switch_id(*at);
            const auto n = [&](const std::string& id, std::string_view f) { return facts.number(id, f); };
            const double top = n(ringed, "y") - 4, bottom = n(ringed, "y") + n(ringed, "height") + 4;
            EXPECT_GE(top, n(look.clip, "y")) << "row " << *at << ": the rings' top edge shows";
            EXPECT_LE(bottom, n(look.clip, "y") + n(look.clip, "height")) << "row " << *at << ": the rings' bottom edge shows";
        }
    }
}

}  // namespace
