// The content actions of the mod pages as a player meets them in a row: an
// install while another runs, and an install that follows one held back for
// the native-mod notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/value.hpp"
#include "launcher_view/mods/browser.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/shell/shell.hpp"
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

}  // namespace
