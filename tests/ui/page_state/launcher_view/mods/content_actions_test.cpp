// The content actions of the mod pages as a player meets them in a row: an
// install while another runs, an install that follows one held back for the
// native-mod notice, a switch of what has nothing to switch, and Update all
// over items listed twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "launcher_view/mods/browser.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/mods/installed_rows.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;
using content::SourceId;

content::ModrinthHit hit(std::string id, SourceId source) {
    content::ModrinthHit h;
    h.title = id + " title";
    h.id = std::move(id);
    h.source = source;
    h.kind = installed::Kind::Mod;
    return h;
}

// A registry search whose "engine" is a native mod and whose "ore" is not.
void searched(lv::Shell& shell, const lv::ShellHooks& hooks) {
    ASSERT_TRUE(lv::apply_browser_message(
        shell, hooks,
        sm::SearchResults{.generation = shell.browser.search_generation,
                          .hits = {hit("engine", SourceId::Torvane), hit("ore", SourceId::Torvane)},
                          .error = std::nullopt,
                          .native = {"engine"}}));
}

// A held native install goes with the next install that starts, and so
// does the notice asking about it; an install asked while another runs is
// dropped and changes nothing, neither the held one nor the last result.
TEST(ContentActions, AnInstallThatStartsDropsTheHeldNativeInstall) {
    lv::Shell shell;
    const settings::Settings settings;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    searched(shell, hooks);

    lv::install_result_row(shell, settings, hooks, {}, "engine");
    ASSERT_TRUE(shell.browser.pending_native_install);
    ASSERT_TRUE(lv::flat_mods_page(shell, shell.mods, {}).native_notice);
    shell.browser.install_result = lv::BrowserState::Outcome{true, "An earlier failure."};

    lv::install_result_row(shell, settings, hooks, {}, "ore");
    EXPECT_EQ(started.count("content-install"), 1u);
    EXPECT_FALSE(shell.browser.pending_native_install) << "the held install is not kept past another";
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).native_notice);
    EXPECT_FALSE(shell.browser.install_result) << "a new install clears the last result";
    EXPECT_EQ(shell.mods.installing, "ore");

    // While "ore" installs: a held native install and a last result stay as
    // they were, whatever is clicked, and no second job starts.
    shell.browser.pending_native_install = lv::InstallAsk{.project = "engine", .source = SourceId::Torvane};
    shell.browser.install_result = lv::BrowserState::Outcome{false, "Removed Wood."};
    for (const auto* project : {"ore", "engine"}) {
        SCOPED_TRACE(project);
        lv::install_result_row(shell, settings, hooks, {}, project);
        EXPECT_EQ(started.count("content-install"), 1u);
        ASSERT_TRUE(shell.browser.pending_native_install);
        EXPECT_EQ(shell.browser.pending_native_install->project, "engine");
        ASSERT_TRUE(shell.browser.install_result);
        EXPECT_FALSE(shell.browser.install_result->failed);
        EXPECT_EQ(shell.browser.install_result->text, "Removed Wood.");
        EXPECT_EQ(shell.mods.installing, "ore");
    }
    const auto asked = lv::install_content(shell, settings, hooks, {.project = "wood"});
    ASSERT_TRUE(asked) << "an install while one runs is no failure to tell";
    EXPECT_FALSE(*asked);
}

// Whoever asks (a row, the project page, the command palette), an install
// takes another game version's files as the Mods page chooses when it
// starts: with "Show everything", or a version filter other than the game's own.
TEST(ContentActions, AnInstallLooksBeyondTheGamesVersionAsThePageChooses) {
    struct Case {
        bool show_everything;
        std::optional<std::string> game_version;
        bool everything;
    };
    for (const auto& c : {Case{false, std::nullopt, false}, Case{false, "26.3", false}, Case{false, "1.21.4", true},
                          Case{true, std::nullopt, true}, Case{true, "26.3", true}}) {
        SCOPED_TRACE(c.game_version.value_or("none"));
        lv::Shell shell;
        launcher_view_test::Started started;
        shell.mods.show_everything = c.show_everything;
        shell.mods.filters.game_version = c.game_version;
        lv::start_page_install(shell, {}, started.hooks(), {.project = "ore", .source = SourceId::Torvane});
        ASSERT_EQ(started.count("content-install"), 1u);
        EXPECT_EQ(*started.requests[0].find("everything")->as_bool(), c.everything);
    }
}

std::vector<sm::ModRow> rows_of(std::string_view text) {
    return json::from_value<std::vector<sm::ModRow>>(*json::parse(text)).value();
}

// On Home's Mods tab a game instance's entries switch through the switch
// job; one whose file lies outside torvane-mods and torvane-native-mods
// names no mod, so its switch does nothing and the last notice stays.
TEST(ContentActions, ASwitchOfAnEntryThatNamesNoModDoesNothing) {
    const auto rows = rows_of(R"([
      {"project": "odd", "title": "Odd", "on": false, "switchable": true, "native": false,
       "switch_by": "entry", "source": 2, "path": "torvane-mods/odd.zip"},
      {"project": "deep", "title": "Deep", "on": false, "switchable": true, "native": false,
       "switch_by": "entry", "source": 2, "path": "torvane-mods/sub/deep.tvmod"},
      {"project": "loose", "title": "Loose", "on": false, "switchable": true, "native": false,
       "switch_by": "entry", "source": 2, "path": "mods/loose.tvmod"},
      {"project": "ore", "title": "Ore", "on": true, "switchable": true, "native": false,
       "switch_by": "entry", "source": 2, "path": "torvane-mods/ore.tvmod"},
      {"project": "fast", "title": "Fast", "on": false, "switchable": true, "native": true,
       "switch_by": "entry", "source": 2, "path": "torvane-native-mods/fast.tvnmod"}
    ])");
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    for (const auto where : {lv::ToldOn::HomeMods, lv::ToldOn::ModsPage}) {
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(rows[i].project);
            lv::Shell shell;
            shell.browser.install_result = lv::BrowserState::Outcome{true, "An earlier failure."};
            const auto changes = shell.home_lists.mods_changes;
            lv::switch_installed(shell, hooks, "inst", "/i", rows[i], where);
            EXPECT_TRUE(started.jobs.empty());
            ASSERT_TRUE(shell.browser.install_result);
            EXPECT_EQ(shell.browser.install_result->text, "An earlier failure.");
            EXPECT_TRUE(shell.home_lists.mods_switching.empty());
            EXPECT_EQ(shell.home_lists.mods_changes, changes);
        }
    }
    // Both mod folders' files name their mod: those switch.
    lv::Shell shell;
    lv::switch_installed(shell, hooks, "inst", "/i", rows[3]);
    lv::switch_installed(shell, hooks, "inst", "/i", rows[4]);
    ASSERT_EQ(started.requests_of("switch-content").size(), 2u);
    EXPECT_EQ(json::to_string(started.requests[0]), R"({"instance":"inst","project":"ore"})");
    EXPECT_EQ(json::to_string(started.requests[1]), R"({"instance":"inst","project":"fast"})");
}

// Update all names an item once where two of its items (the same source and
// project) come one after the other; apart, each is its own item. Items are
// the entries with an update: one without, between two, parts none.
TEST(ContentActions, UpdateAllCountsNeighboursOfOneProjectOnce) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    const auto row = [](std::string project, SourceId source, std::string title) {
        sm::ModRow r;
        r.project = std::move(project);
        r.source = static_cast<std::uint64_t>(source);
        r.title = std::move(title);
        return r;
    };
    shell.browser.updates[{SourceId::Modrinth, "ore"}] = "1.1";
    shell.browser.updates[{SourceId::Torvane, "gems"}] = "2.0";
    const std::vector<sm::ModRow> installed = {
        row("ore", SourceId::Modrinth, "Ore"),        row("ore", SourceId::Modrinth, "Ore (library)"),
        row("ore", SourceId::CurseForge, "Ore (CF)"), row("gems", SourceId::Torvane, "Gems"),
        row("wood", SourceId::Modrinth, "Wood"),      row("gems", SourceId::Torvane, "Gems again"),
        row("ore", SourceId::Modrinth, "Ore again"),
    };
    lv::update_all_installed(shell, hooks, {}, installed);
    ASSERT_EQ(started.count("content-update-all"), 1u);
    std::vector<std::string> titles;
    for (const auto& item : *started.requests.back().find("items")->as_array())
        titles.emplace_back(item.find("title")->as_string()->view());
    EXPECT_EQ(titles, (std::vector<std::string>{"Ore", "Gems", "Ore again"}));
    EXPECT_TRUE(shell.browser.updates.empty());
    EXPECT_EQ(shell.mods.installing, "all");
}

}  // namespace
