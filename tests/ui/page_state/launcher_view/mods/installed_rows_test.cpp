// The installed rows the Mods page and the home page's Mods tab share: what
// each row says of the program's listing, when its buttons are inert, and
// which job or call each click starts.
#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "launcher_view/mods/installed_rows.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

// A registry mod of the game project's own with everything, a Modrinth
// resource pack needed by another pack, a native bundle of another author's
// (whose source the program does not name), and GitHub mods from a release
// and from a commit, as the "home-mods" call lists them.
constexpr std::string_view listing = R"([
  {"project": "ore", "title": "Ore", "on": true, "switchable": true, "native": false, "kind": 2, "source": 2,
   "source_name": "Torvane", "source_label": "Torvane", "number": "1.0", "file": "torvane-mods/ore-1.0.tvmod", "checksum":
   "sha256:0123456789abcdef0123456789abcdef", "dependency": false, "verdict": "Works", "skipped": ["a", "b", "c"]},
  {"project": "faithful", "title": "Faithful", "on": true, "switchable": false, "native": false, "kind": 0,
   "source": 0, "source_name": "Modrinth", "source_label": "Modrinth", "number": "", "file": "resourcepacks/f.zip", "checksum": "",
   "dependency": true, "skipped": []},
  {"project": "fast", "title": "Fast", "on": false, "switchable": true, "native": true, "kind": 2, "source": 2,
   "source_name": "Torvane", "number": "2.1", "file": "torvane-native-mods/fast.tvnmod", "checksum": "sha1:abc",
   "dependency": false, "skipped": []},
  {"project": "demo", "title": "demo", "on": true, "switchable": true, "native": true, "github": true, "kind": 2,
   "path": "torvane-native-mods/demo.tvnmod", "version": "1.0.0", "owner": "owner", "repo": "repo", "commit": "0123456789abcdef", "tag": "v1.0.0",
   "tree_url": "https://github.com/owner/repo/tree/v1.0.0"},
  {"project": "head", "title": "head", "on": false, "switchable": true, "native": true, "github": true, "kind": 2,
   "path": "torvane-native-mods/head.tvnmod", "version": "0.1", "owner": "o", "repo": "r", "commit": "fedcba9876543210", "tree_url": ""}
])";

std::vector<shell_messages::ModRow> rows_of(std::string_view text) {
    return json::from_value<std::vector<shell_messages::ModRow>>(*json::parse(text)).value();
}

TEST(InstalledRows, WhatEachRowSays) {
    launcher_view::Shell shell;
    shell.browser.updates[{content::SourceId::Torvane, "ore"}] = "1.1";
    const auto rows = launcher_view::installed_rows(shell, rows_of(listing), std::string("faithful"), "Home", {});
    ASSERT_EQ(rows.size(), 5u);
    struct Case {
        std::string detail;
        std::vector<std::string> lines;
        std::optional<std::string> checksum;
    };
    const Case expected[] = {
        {"Works \u00b7 1.0 \u00b7 from Torvane \u00b7 torvane-mods/ore-1.0.tvmod",
         {"Not ported: a", "Not ported: b", "Not ported: c"},
         "checked: sha256 0123456789ab\u202689abcdef"},
        // An empty number keeps its place; the source and the dependency share one part.
        // An entry without a checksum still says what was checked: nothing.
        {" \u00b7 from Modrinth, needed by another pack \u00b7 resourcepacks/f.zip", {}, "checked: "},
        {"2.1 \u00b7 torvane-native-mods/fast.tvnmod", {"Installed in Home"}, "checked: sha1:abc"},
        {"1.0.0", {"from GitHub: owner/repo @ v1.0.0"}, std::nullopt},
        {"0.1", {"from GitHub: o/r @ fedcba9"}, std::nullopt},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].project);
        EXPECT_EQ(rows[i].detail, expected[i].detail);
        EXPECT_EQ(rows[i].lines, expected[i].lines);
        EXPECT_EQ(rows[i].checksum, expected[i].checksum);
    }
    EXPECT_EQ(rows[0].update, "Update to 1.1");
    EXPECT_TRUE(rows[0].update_enabled);
    EXPECT_FALSE(rows[2].update);
    EXPECT_TRUE(rows[1].armed);
    EXPECT_FALSE(rows[0].armed);
    EXPECT_FALSE(rows[1].switchable);
    EXPECT_TRUE(rows[0].switch_enabled);
    EXPECT_TRUE(rows[2].open_folder) << "a native bundle the browser installed";
    EXPECT_FALSE(rows[0].open_folder || rows[1].open_folder || rows[3].open_folder);
    EXPECT_EQ(rows[3].github_source, "https://github.com/owner/repo/tree/v1.0.0");
    EXPECT_TRUE(rows[3].github_check_enabled);
    EXPECT_FALSE(rows[3].github_update);
    // A GitHub mod's switch and removal are the native controls, by its id and its bundle's path.
    const std::pair<std::string, std::string> ids[] = {
        {"mods-switch-ore", "mods-remove-ore"},
        {"mods-switch-faithful", "mods-remove-faithful"},
        {"mods-switch-fast", "mods-remove-fast"},
        {"native-switch-demo", "native-remove-torvane-native-mods/demo.tvnmod"},
        {"native-switch-head", "native-remove-torvane-native-mods/head.tvnmod"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(std::pair(rows[i].switch_id, rows[i].remove_id), ids[i]);
}

// While a content job runs, updates, checks and a native mod's removal are
// inert, while switches and other removals stay (a busy folder refuses them
// with why); a switch awaiting its answer is inert alone; a GitHub update
// found for one instance is not offered in another.
TEST(InstalledRows, InertWhileBusyAndAnswersKeptToTheirInstance) {
    launcher_view::Shell shell;
    shell.browser.updates[{content::SourceId::Torvane, "ore"}] = "1.1";
    shell.home_lists.mods_switching = {"fast"};
    auto rows = launcher_view::installed_rows(shell, rows_of(listing), {}, "Home", {});
    EXPECT_TRUE(rows[0].switch_enabled);
    EXPECT_FALSE(rows[2].switch_enabled);

    shell.browser.current_install = launcher_view::BrowserState::Install{};
    rows = launcher_view::installed_rows(shell, rows_of(listing), {}, "Home", {});
    EXPECT_FALSE(rows[0].update_enabled);
    EXPECT_TRUE(rows[0].switch_enabled);
    EXPECT_FALSE(rows[2].switch_enabled);
    EXPECT_TRUE(rows[0].remove_enabled);
    EXPECT_FALSE(rows[3].github_check_enabled);
    EXPECT_FALSE(rows[3].remove_enabled) << "a native mod from GitHub";

    shell.browser.current_install.reset();
    shell.github.updates_for = std::optional<std::string>("other");
    shell_messages::GithubRepo newer;
    newer.label = "owner/repo @ v1.1.0";
    shell.github.available_updates["demo"] = newer;
    EXPECT_FALSE(launcher_view::installed_rows(shell, rows_of(listing), {}, "Home", {})[3].github_update);
    EXPECT_EQ(launcher_view::installed_rows(shell, rows_of(listing), {}, "Other", "other")[3].github_update,
              "Update to owner/repo @ v1.1.0");
}

// A GitHub mod's switch is a call answered at once, anything else the switch
// job; an update starts the update job with that item alone; a GitHub check
// asks the program about the mod's repository.
TEST(InstalledRows, ClicksStartTheirWork) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::vector<std::string> calls;
    hooks.call = [&](std::string_view name, const json::Value&) -> base::Result<json::Value> {
        calls.emplace_back(name);
        return json::Value(json::Object{});
    };
    launcher_view::Shell shell;
    const auto rows = rows_of(listing);
    // A native mod's switch says nothing when it works: the last notice goes.
    shell.browser.install_result = launcher_view::BrowserState::Outcome{true, "Wait for the current operation to finish."};
    launcher_view::switch_installed(shell, hooks, "home", "/h", rows[3]);
    EXPECT_EQ(calls, std::vector<std::string>{"switch-native-mod"});
    EXPECT_FALSE(shell.browser.install_result);
    EXPECT_EQ(shell.home_lists.mods_changes, 1u);

    launcher_view::switch_installed(shell, hooks, "home", "/h", rows[1]);  // not switchable
    launcher_view::switch_installed(shell, hooks, "home", "/h", rows[0]);
    EXPECT_EQ(started.jobs, std::vector<std::string>{"switch-content"});
    EXPECT_EQ(json::to_string(started.requests.back()), R"({"instance":"home","project":"ore"})");

    shell.browser.updates[{content::SourceId::Torvane, "ore"}] = "1.1";
    shell.browser.updates[{content::SourceId::Modrinth, "faithful"}] = "2.0";
    launcher_view::update_installed(shell, {}, hooks, std::string("inst"), rows[0]);
    ASSERT_EQ(started.jobs.back(), "content-install");
    EXPECT_EQ(json::to_string(started.requests.back()),
              R"({"project":"ore","source":"torvane","kind":"mod","instance":"inst","everything":false})");
    ASSERT_TRUE(shell.browser.current_install);
    EXPECT_EQ(shell.browser.current_install->text, "Asking Torvane\u2026");
    EXPECT_EQ(launcher_view::install_progress_line(shell)->label, "Installing");
    // Only its own update stops waiting.
    EXPECT_EQ(shell.browser.updates.size(), 1u);
    EXPECT_TRUE(shell.browser.updates.contains({content::SourceId::Modrinth, "faithful"}));
    // While it runs a GitHub check waits, while a switch is still asked for:
    // the switch job refuses a busy folder with why.
    launcher_view::check_github_mod(shell, hooks, {}, rows[3]);
    EXPECT_EQ(started.jobs.size(), 2u);
    launcher_view::switch_installed(shell, hooks, "home", "/h", rows[2]);
    ASSERT_EQ(started.jobs.size(), 3u);
    EXPECT_EQ(started.jobs.back(), "switch-content");

    shell.browser.current_install.reset();
    launcher_view::check_github_mod(shell, hooks, std::string("inst"), rows[3]);
    ASSERT_EQ(started.jobs.back(), "github-ask");
    EXPECT_EQ(json::to_string(started.requests.back()),
              R"({"text":"https://github.com/owner/repo","mod_id":"demo","instance":"inst"})");
}

using Notice = std::optional<std::pair<std::string, bool>>;

// The mod pages' one notice, as the status line and Home's Mods tab show it.
Notice notice_of(const launcher_view::Shell& shell) {
    const auto& told = shell.browser.install_result;
    if (!told) return std::nullopt;
    return std::pair(told->text, told->failed);
}

// Wherever a switch is asked, its result is the mod pages' notice. The
// switch job's answer says the new state or why not; a jar switched at once
// says its new state on the Mods page, while under Home's Mods tab a refused
// rename is the notice and a rename that worked clears it.
TEST(InstalledRows, ASwitchIsTheModPagesNoticeWhereverItWasAsked) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::optional<std::string> refuse;
    hooks.call = [&](std::string_view, const json::Value&) -> base::Result<json::Value> {
        if (refuse) return base::fail(*refuse);
        return json::Value(json::Object{});
    };
    launcher_view::Shell shell;
    auto& lists = shell.home_lists;
    const auto rows = rows_of(listing);
    launcher_view::switch_installed(shell, hooks, "home", "/h", rows[0], launcher_view::ToldOn::ModsPage);
    launcher_view::switch_installed(shell, hooks, "home", "/h", rows[2]);
    ASSERT_EQ(started.jobs, (std::vector<std::string>{"switch-content", "switch-content"}));
    const auto changes = lists.mods_changes;
    EXPECT_EQ(launcher_view::content_switched(lists, {.project = "ore", .title = "Ore", .on = false}),
              Notice(std::pair(std::string("Ore is off. The game reads this when it starts."), false)));
    EXPECT_EQ(launcher_view::content_switched(lists, {.project = "fast", .title = "Fast", .on = true}),
              Notice(std::pair(std::string("Fast is on. The game reads this when it starts."), false)));
    EXPECT_TRUE(lists.mods_switching.empty());
    EXPECT_EQ(lists.mods_changes, changes + 2) << "each answer reads the rows again";
    launcher_view::switch_installed(shell, hooks, "home", "/h", rows[0]);
    EXPECT_EQ(launcher_view::content_switched(lists, {.project = "ore", .title = "Ore", .error = "busy"}),
              Notice(std::pair(std::string("busy"), true)));

    const auto jar = rows_of(R"([{"project": "sodium", "title": "Sodium", "on": true, "switchable": true,
        "native": false, "kind": 2, "source": 0, "switch_by": "file", "path": "mods/sodium.jar"}])");
    launcher_view::switch_installed(shell, hooks, "java", "/j", jar[0], launcher_view::ToldOn::ModsPage);
    EXPECT_EQ(notice_of(shell), Notice(std::pair(std::string("Sodium is off. The game reads this when it starts."), false)));
    refuse = "/j/mods/sodium.jar: File exists (os error 17)";
    for (const auto where : {launcher_view::ToldOn::ModsPage, launcher_view::ToldOn::HomeMods}) {
        SCOPED_TRACE(where == launcher_view::ToldOn::HomeMods ? "home" : "mods page");
        shell.browser.install_result = launcher_view::BrowserState::Outcome{false, "Installed Ore."};
        shell.browser.installed_stale = false;
        launcher_view::switch_installed(shell, hooks, "java", "/j", jar[0], where);
        EXPECT_EQ(notice_of(shell), Notice(std::pair(*refuse, true)));
        EXPECT_TRUE(shell.browser.installed_stale) << "the page reads its items again";
    }
    refuse.reset();
    launcher_view::switch_installed(shell, hooks, "java", "/j", jar[0]);
    EXPECT_EQ(notice_of(shell), std::nullopt) << "a rename that worked clears the refusal";
}

// An update is an install of the row's project by its source and id: a
// registry native mod waits for the native-mod notice as a first install
// does, and a data pack goes into the world chosen on the page.
TEST(InstalledRows, AnUpdateInstallsAsAResultRowWould) {
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    launcher_view::Shell shell;
    shell.browser.updates[{content::SourceId::Torvane, "fast"}] = "2.2";
    shell.browser.native_mods.insert("fast");
    launcher_view::update_installed(shell, {}, hooks, std::nullopt, rows_of(listing)[2]);
    EXPECT_TRUE(started.jobs.empty());
    ASSERT_TRUE(shell.browser.pending_native_install);
    EXPECT_EQ(shell.browser.pending_native_install->project, "fast");
    EXPECT_FALSE(shell.browser.current_install);

    const auto pack = rows_of(R"([{"project": "tidy", "title": "Tidy", "on": true, "switchable": false,
      "native": false, "kind": 4, "source": 0, "file": "datapacks/tidy.zip"}])");
    shell.mods.world = "Island";
    shell.mods.show_everything = true;
    launcher_view::update_installed(shell, {}, hooks, std::string("inst"), pack[0]);
    ASSERT_EQ(started.jobs, std::vector<std::string>{"content-install"});
    EXPECT_EQ(json::to_string(started.requests.back()),
              R"({"project":"tidy","source":"modrinth","kind":"data-pack","instance":"inst","world":"Island","everything":true})");
    EXPECT_EQ(shell.browser.current_install->text, "Asking Modrinth\u2026");
}

// A bundle put in by hand is a local file with the native controls' ids, its
// version over "Local file · {file}", switched by its line and removed by its
// file; a Java Edition jar switches by its name, a refusal becoming the notice.
TEST(InstalledRows, LocalFilesSwitchAndGoByTheirFile) {
    const auto local = rows_of(R"([
      {"project": "x", "title": "x", "version": "1.0", "path": "torvane-native-mods/x.tvnmod", "on": false,
       "switchable": true, "switch_by": "line", "native": true, "local": true, "kind": 2},
      {"path": "mods/a.jar", "title": "a", "version": "", "on": true, "switchable": true, "switch_by": "file"}
    ])");
    launcher_view::Shell shell;
    const auto rows = launcher_view::installed_rows(shell, local, {}, "Home", {});
    EXPECT_EQ(rows[0].detail, "1.0");
    EXPECT_EQ(rows[0].lines, std::vector<std::string>{"Local file \u00b7 torvane-native-mods/x.tvnmod"});
    EXPECT_EQ(rows[0].switch_id, "native-switch-x");
    EXPECT_EQ(rows[0].remove_id, "native-remove-torvane-native-mods/x.tvnmod");
    EXPECT_FALSE(rows[0].checksum);

    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::vector<std::pair<std::string, std::string>> calls;
    hooks.call = [&](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
        calls.emplace_back(name, json::to_string(request));
        if (name == "switch-mod-file") return base::fail("/g/mods/a.jar: File exists (os error 17)");
        return json::Value(json::Object{});
    };
    launcher_view::switch_installed(shell, hooks, "home", "/h", local[0]);
    EXPECT_EQ(notice_of(shell), std::nullopt);
    launcher_view::switch_installed(shell, hooks, "modded", "/m", local[1]);
    EXPECT_EQ(notice_of(shell), Notice(std::pair(std::string("/g/mods/a.jar: File exists (os error 17)"), true)));
    launcher_view::remove_local_native(shell, hooks, "/h", local[0], launcher_view::ToldOn::HomeMods);
    EXPECT_TRUE(started.jobs.empty());
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{
                         {"switch-native-mod", R"({"folder":"/h","id":"x","enabled":true,"from_github":false})"},
                         {"switch-mod-file", R"({"instance":"modded","path":"mods/a.jar","enabled":false})"},
                         {"remove-native-mod", R"({"folder":"/h","id":"x","file":"torvane-native-mods/x.tvnmod"})"}}));
    EXPECT_EQ(notice_of(shell), Notice(std::pair(std::string("Removed x."), false)));
    EXPECT_EQ(shell.home_lists.mods_changes, 3u);
}


// A removal after its second click, asked on Home's Mods tab or the Mods
// page, is the mod pages' notice and a toast, and its result row offers the
// install again; a refusal is the notice alone. Either way the installed
// items are read again.
TEST(InstalledRows, ARemovalIsTheModPagesNoticeAndReadsTheInstalledAgain) {
    using launcher_view::ToldOn;
    for (const auto where : {ToldOn::HomeMods, ToldOn::ModsPage}) {
        SCOPED_TRACE(where == ToldOn::HomeMods ? "home" : "mods page");
        launcher_view::Shell shell;
        shell.browser.installed_state[{content::SourceId::Modrinth, "ore"}] = {"v1", "1.0"};
        launcher_view::ShellHooks hooks;
        std::vector<std::string> toasts;
        hooks.show_toast = [&](std::string text) { toasts.push_back(std::move(text)); };
        bool refuse = true;
        hooks.call = [&](std::string_view, const json::Value&) -> base::Result<json::Value> {
            if (refuse) return base::fail("Wait for the current operation to finish.");
            json::Object removed;
            removed.emplace_back("title", "Ore");
            return json::Value(std::move(removed));
        };
        const auto told = [&] { return notice_of(shell); };
        shell.mods.armed_remove = "ore";
        EXPECT_FALSE(launcher_view::remove_installed(shell, hooks, "home", "ore", where));
        EXPECT_EQ(told(), Notice(std::pair(std::string("Wait for the current operation to finish."), true)));
        EXPECT_TRUE(toasts.empty());
        EXPECT_TRUE(shell.browser.holds(content::SourceId::Modrinth, "ore"));
        EXPECT_FALSE(shell.mods.armed_remove);
        EXPECT_EQ(shell.home_lists.mods_changes, 1u) << "a refusal reads the installed items again too";
        EXPECT_TRUE(shell.home_lists.mods_stale);
        refuse = false;
        EXPECT_TRUE(launcher_view::remove_installed(shell, hooks, "home", "ore", where));
        EXPECT_EQ(told(), Notice(std::pair(std::string("Removed Ore."), false)));
        EXPECT_EQ(toasts, std::vector<std::string>{"Removed Ore."});
        EXPECT_FALSE(shell.browser.holds(content::SourceId::Modrinth, "ore"));
        EXPECT_EQ(shell.home_lists.mods_changes, 2u);
    }
}

// A native row's removal is armed once in the shell for both lists: the
// first click arms it in its instance's folder only, another row's click
// moves it, and the second click on the armed row removes that bundle.
TEST(InstalledRows, ANativeRemovalIsArmedOnceInItsFolder) {
    const auto local = rows_of(R"([
      {"project": "x", "title": "x", "path": "torvane-native-mods/x.tvnmod", "native": true, "local": true, "kind": 2},
      {"project": "y", "title": "y", "path": "torvane-native-mods/y.tvnmod", "native": true, "local": true, "kind": 2}
    ])");
    launcher_view::Shell shell;
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::vector<std::string> removed;
    hooks.call = [&](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
        if (name == "remove-native-mod") removed.push_back(std::string(*request.find("file")->as_string()));
        return json::Value(json::Object{});
    };
    const auto armed = [&](const std::string& folder) {
        std::string out;
        for (const auto& row : launcher_view::installed_rows(shell, local, {}, "Home", {}, folder))
            if (row.armed) out += row.project;
        return out;
    };
    launcher_view::click_native_remove(shell, hooks, "a", "/a", local[0], launcher_view::ToldOn::ModsPage);
    EXPECT_EQ(armed("/a"), "x");
    EXPECT_EQ(armed("/b"), "") << "another instance's same bundle is not armed";
    launcher_view::click_native_remove(shell, hooks, "b", "/b", local[0], launcher_view::ToldOn::ModsPage);
    EXPECT_TRUE(removed.empty()) << "a click in another folder only arms there";
    launcher_view::click_native_remove(shell, hooks, "b", "/b", local[1], launcher_view::ToldOn::ModsPage);
    EXPECT_EQ(armed("/b"), "y") << "arming another row moves it";
    launcher_view::click_native_remove(shell, hooks, "b", "/b", local[1], launcher_view::ToldOn::ModsPage);
    EXPECT_EQ(removed, std::vector<std::string>{"torvane-native-mods/y.tvnmod"});
    EXPECT_EQ(armed("/b"), "");
}

}  // namespace
