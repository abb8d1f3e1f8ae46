// The shell's rules as plain data: the start page, the selection it settles,
// and the pump applying job answers on an injected clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "game_builds/game_install.hpp"
#include "json/reader.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/startup_calls.hpp"
#include "launcher_view/mods/modpacks.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/versions/versions.hpp"

namespace {

using namespace std::chrono_literals;
namespace lv = launcher_view;
namespace sm = shell_messages;

// A name that matches no page, even by a capital or a trailing space, falls back to Home, and
// "wardrobe" counts as such a name while cosmetics are off. A data location problem turns that
// fallback, and the one for an unset name, into Settings. A relocation error goes further and
// overrides even a valid name: the row with "mods" still opens Settings.
TEST(ShellStart, TheStartPageAndTheSelection) {
    struct Case {
        std::optional<std::string_view> name;
        bool cosmetics;
        bool problem;
        bool moved;
        lv::Page page;
    };
    const Case cases[] = {
        {"settings", false, false, false, lv::Page::Settings},
        {"Mods", false, false, false, lv::Page::Home},  // matched exactly
        {"shaders", false, false, false, lv::Page::Mods},
        {"wardrobe", false, false, false, lv::Page::Home},
        {"wardrobe", false, true, false, lv::Page::Settings},
        {"wardrobe", true, false, false, lv::Page::Wardrobe},
        {"mods", false, false, true, lv::Page::Settings},  // a data-move notice wins
        {std::nullopt, false, true, false, lv::Page::Settings},
        {"settings ", false, false, false, lv::Page::Home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("(unset)"));
        lv::WindowState state;
        state.cosmetics = c.cosmetics;
        state.data_location_problem = c.problem;
        if (c.moved) state.relocation_error = "Data move failed: x";
        EXPECT_EQ(lv::start_page(c.name, state), c.page);
    }
    // The list is in the order the fallback uses: v1 is kept although it stands second, while v9
    // and an unset selection both take the front entry, v2. An empty list gives no selection at
    // all, even when a tag was asked for, so callers must expect nullopt.
    const std::vector<std::string> two = {"v2", "v1"};
    EXPECT_EQ(lv::settled_selection("v1", two), "v1");
    EXPECT_EQ(lv::settled_selection("v9", two), "v2");
    EXPECT_EQ(lv::settled_selection(std::nullopt, two), "v2");
    EXPECT_EQ(lv::settled_selection("v9", {}), std::nullopt);
    // Tab names are matched with their case, like page names: "Console" is not known and lands on
    // the Overview.
    EXPECT_EQ(lv::start_home_tab("console"), lv::HomeTab::Console);
    EXPECT_EQ(lv::start_home_tab("Console"), lv::HomeTab::Overview);
}

// The Minecraft folder the program found stands in only for one the settings do not name.
TEST(ShellStart, TheFoundMinecraftFolderFillsOnlyAnUnsetChoice) {
    struct Case {
        const char* settings;
        std::optional<std::string> found;
        std::optional<std::filesystem::path> minecraft_dir;
    };
    const Case cases[] = {
        {R"({})", "/home/p/.minecraft", "/home/p/.minecraft"},
        {R"({"minecraft_dir": "/games/mc"})", "/home/p/.minecraft", "/games/mc"},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The settings come as raw JSON and the found folder as a field beside them;
        // read_window_state decodes the first and then fills the gap from the second. With {} the
        // found /home/p/.minecraft is used, with a named /games/mc it is ignored, and with neither
        // the folder stays unset rather than becoming an empty path.
        sm::WindowStateReply reply;
        reply.settings = *json::parse(c.settings);
        reply.detected_minecraft_dir = c.found;
        const auto state = lv::read_window_state(reply);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->settings.minecraft_dir, c.minecraft_dir);
    }
}

// Vectors compare element by element, so the order of the five pages is checked along with their
// choice. With cosmetics on, the check is on the count alone: seven pages, two more than without.
TEST(ShellStart, TheNavigationHidesTheShopWithoutCosmetics) {
    using P = lv::Page;
    EXPECT_EQ(lv::shown_nav_pages(false), (std::vector{P::Home, P::Mods, P::Servers, P::Versions, P::Settings}));
    EXPECT_EQ(lv::shown_nav_pages(true).size(), 7u);
}

// A switch does its work even when the page stays the same: menus close and the window is told.
// The generation is the exception, moving on when the page really changes.
TEST(ShellPages, SwitchingClosesMenusAndCountsOnlyRealChanges) {
    lv::Shell shell;
    std::vector<lv::Page> told;  // the page shown when the window was told of each switch
    // The callback notes shell.page as it stands during the call, so the comparison at the end
    // also proves that the new page is set before the window is told. Calling it earlier would put
    // the page being left into the list.
    shell.page_switched = [&] { told.push_back(shell.page); };
    shell.play_as_menu_open = shell.version_picker_open = true;
    // A fresh shell already shows Home, so this switch changes no page: the generation stays 0,
    // but both menus opened above are closed and Home is still told as the first entry.
    lv::switch_page(shell, lv::Page::Home);
    EXPECT_EQ(shell.page_generation, 0u);
    EXPECT_FALSE(shell.play_as_menu_open || shell.version_picker_open);
    // Going from Home to Shop counts as one change and the repeated call as none, which leaves the
    // generation at 1. Both calls are told to the window, so Shop stands twice in the list.
    lv::switch_page(shell, lv::Page::Shop);
    lv::switch_page(shell, lv::Page::Shop);
    EXPECT_EQ(shell.page_generation, 1u);
    EXPECT_TRUE(shell.wardrobe_reload);
    // A switch from a side list row, not only from the top bar, reads the
    // accounts again; so does choosing the page already shown.
    lv::side_server_clicked(shell, "/servers/a");
    EXPECT_EQ(told, (std::vector<lv::Page>{lv::Page::Home, lv::Page::Shop, lv::Page::Shop, lv::Page::Servers}));
}

// A pump over its own channel and clock, recording what it starts and times.
struct Rig {
    lv::Shell shell;
    settings::Settings settings;
    // The time the pump sees. It moves when a test assigns to it, so waits of half an hour are
    // checked at once and to the nanosecond.
    lv::Instant at{};
    std::vector<std::pair<std::string, std::string>> started;  // job, tag
    // Filled in the same call as started, one entry each, so an index into one fits the other. The
    // helper that looks up requests by job name in the drop tests depends on this.
    std::vector<std::string> requests;                         // each started job's request
    std::vector<std::string> automatic;                        // the tags of installs marked automatic
    std::vector<std::string> timed;
    int redraws = 0;
    int saves = 0;
    // What the installed_versions hook answers. A test changes it before it sends the message that
    // ends an install or a removal, because the pump asks for the list while it applies that
    // message.
    std::vector<std::string> on_disk;
    sm::Sender<sm::JobMessage> sender;
    // The selection questions that reached the call hook, kept after they were decoded.
    std::vector<sm::SelectionFollowsUpdate> asked_follow;
    lv::ShellHooks hooks;

    // The hooks hold this Rig's address, so it must stay where it was built: lambdas in a copied
    // or moved Rig would go on writing to the first one. The receiving end of the channel goes to
    // the shell and the sending end stays here, which lets a test play the part of the running
    // jobs. Hooks not set here, such as load_settings, current_toast, show_toast and quit, are
    // added by the tests that need them.
    Rig() {
        auto [send, receive] = sm::make_channel<sm::JobMessage>();
        sender = send;
        shell.job_receiver = std::move(receive);
        hooks.clock = [this] { return at; };
        // Starting a job just records it and reports success. No work is done and no answer comes
        // by itself, so a job counts as running until the test sends the message that ends it.
        hooks.start_job = [this](std::string_view job, const json::Value& request) -> base::Result<void> {
            // A request without a tag is recorded with an empty one; the launcher download is
            // later looked up as the pair of its job name and "". A tag that is present has to be
            // a string, since it is read without a further check.
            const auto* tag = request.find("tag");
            started.emplace_back(job, tag ? std::string(tag->as_string()->view()) : "");
            requests.push_back(json::to_string(request));
            // Three things must hold before the tag is noted: the field exists, it is a boolean,
            // and it is true. An install sent without the field, or with false, therefore leaves
            // the list alone.
            if (const auto* flag = request.find("automatic"); flag && flag->as_bool() && *flag->as_bool())
                automatic.push_back(started.back().second);
            return {};
        };
        // The measured value is dropped and the name kept, so tests check what was timed and how
        // often, not how long it took.
        hooks.record = [this](std::string_view key, double) { timed.emplace_back(key); };
        hooks.redraw = [this] { ++redraws; };
        hooks.save_settings = [this](const settings::Settings&) -> base::Result<void> {
            ++saves;
            return {};
        };
        hooks.installed_versions = [this] { return on_disk; };
        // One call is answered, whether the selection follows an update, and it goes to the real
        // rule in game_builds. Tests of the selection thus exercise that rule together with the
        // pump. Any other call name fails, so a test that needs one replaces this hook.
        hooks.call = [this](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
            if (name != sm::SelectionFollowsUpdate::call) return base::fail("no such call");
            // The request is const here, so a copy of it is made for decoding.
            const auto asked = json::from_value<sm::SelectionFollowsUpdate>(json::Value(request));
            if (!asked) return base::fail(asked.error().text());
            asked_follow.push_back(*asked);
            return sm::value_of(sm::SelectionFollowsUpdateReply{
                game_builds::selection_follows_update(asked->selected, asked->installed)});
        };
    }
    // The result tells whether the run applied anything: tests expect true after queued messages
    // and false when nothing was waiting or due.
    bool run() { return lv::pump(shell, settings, hooks); }
    // A failed assertion in a helper ends the helper and not the test that called it, so the test
    // goes on after a refused message, marked as failed.
    void send(sm::JobMessage message) { ASSERT_TRUE(sender.send(std::move(message))); }
};

// A game line that contains "Session ID is" is held back wherever the words stand, which keeps the
// token after them out of the window. The source decides too: a line from neither the game nor the
// preparation is not shown.
TEST(ShellPump, ConsoleLines) {
    struct Case {
        const char* text;
        sm::Source source;
        bool shown;
    };
    const Case cases[] = {
        {"Session ID is", sm::Source::Game, false},
        {"[12:00] Setting user: x, Session ID is token:123", sm::Source::Game, false},
        {"a line of the preparation", sm::Source::Preparation, true},
        {"a line of neither", sm::Source::Other, false},
        {"Torvane: first frame after 812 ms", sm::Source::Game, true},
        {"Torvane: first frame again", sm::Source::Game, true},
    };
    Rig rig;
    // Marks a play as requested. The first-frame line takes this mark when it records the time,
    // and without it there would be nothing to measure from.
    rig.shell.play_requested_at = rig.at;
    std::vector<std::string> shown;
    for (const auto& c : cases) {
        rig.send(sm::ConsoleLine{c.text, c.source});
        if (c.shown) shown.emplace_back(c.text);
    }
    EXPECT_TRUE(rig.run());
    EXPECT_EQ(std::vector<std::string>(rig.shell.progress_lines.begin(), rig.shell.progress_lines.end()), shown);
    // Once per play: the second first-frame line finds the request taken.
    EXPECT_EQ(rig.timed, std::vector<std::string>{"launcher.play_to_game_frame_ms"});
    // Six messages were waiting and one run took them together, so the window is drawn once and
    // not once per line.
    EXPECT_EQ(rig.redraws, 1);

    for (int i = 0; i < 2001; ++i) rig.send(sm::ConsoleLine{"line " + std::to_string(i), sm::Source::Preparation});
    rig.run();
    EXPECT_EQ(rig.shell.progress_lines.size(), lv::console_line_cap);
    EXPECT_EQ(rig.shell.progress_lines.front(), "line 1");
}

// A removal settles the selection on what settings.json says now, or the first
// build left; after a failed save the window's own choice stands while that
// build is still installed.
TEST(ShellPump, ARemovedBuildLeavesTheSelectionTheFileOrTheListGives) {
    // In each row v3 is the window's selection and the build whose removal has just ended. An
    // error means the removal did not succeed, which is why v3 is still among the builds left in
    // the last two rows.
    struct Case {
        const char* on_file;
        std::vector<std::string> left;
        bool save_failed;
        std::optional<std::string> error;
        std::optional<std::string> selected;
    };
    // In the second row the file still names v3, which is gone, so the first build left, v2, is
    // taken. In the fourth the save had failed, so the file's v1 is passed over and the window's
    // v3, also gone, gives way to v2. In the fifth v3 could not be removed and stays selected. The
    // last row has the same builds left but no failed save, so the file's v1 wins.
    const Case cases[] = {
        {"v1", {"v2", "v1"}, false, std::nullopt, "v1"},
        {"v3", {"v2", "v1"}, false, std::nullopt, "v2"},
        {"v3", {}, false, std::nullopt, std::nullopt},
        {"v1", {"v2", "v1"}, true, std::nullopt, "v2"},
        {"v1", {"v3", "v1"}, true, "v3 is running. Quit it first.", "v3"},
        {"v1", {"v3", "v1"}, false, "v3: Permission denied (os error 13)", "v1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on_file);
        Rig rig;
        rig.on_disk = c.left;
        rig.settings.selected = "v3";
        // The mark that a removal under way leaves. The pump has to clear it on failure as well as
        // success, or the build would go on counting as being removed.
        rig.shell.removing_tags.insert("v3");
        // A save error that is still standing tells the pump that the file is behind the window,
        // and so which of the two choices to trust.
        if (c.save_failed) rig.shell.settings_save_error = "disk full";
        // Answers as settings.json would when read again. The window's own settings are left with
        // v3, so a result of v1 can have come from this file alone.
        rig.hooks.load_settings = [&] {
            settings::Settings file;
            file.selected = c.on_file;
            return std::optional(file);
        };
        rig.send(sm::VersionRemoved{"v3", c.error});
        EXPECT_TRUE(rig.run());
        EXPECT_EQ(rig.settings.selected, c.selected);
        // The list is taken from the installed_versions hook and not worked out by dropping the
        // removed tag, so a build whose removal failed stays in it.
        EXPECT_EQ(rig.shell.installed_versions, c.left);
        EXPECT_FALSE(rig.shell.removing_tags.contains("v3"));
        EXPECT_EQ(rig.shell.version_error.has_value(), c.error.has_value());
    }
}

// A build's size counts only while the build is installed: a size answered for
// a build removed since is not shown, nor counted in the total.
TEST(ShellVersions, ABuildsSizeIsShownOnlyWhileItIsInstalled) {
    lv::Shell shell;
    shell.installed_versions = {"v1", "v2"};
    // The two lists overlap in v1 alone: v2 is installed without a known size, and v3 has a size
    // but is not installed. The total is therefore 100 and not 400.
    for (const auto& [tag, bytes] : {std::pair{"v1", 100}, std::pair{"v3", 300}}) {
        sm::BuildFacts facts;
        facts.tag = tag;
        facts.bytes = bytes;
        shell.build_sizes.push_back(facts);
    }
    struct Case {
        const char* tag;
        std::optional<std::uint64_t> size;
    };
    // "V1" finds nothing although v1 has a size, because tags are compared with their case.
    for (const auto& c : {Case{"v1", 100}, Case{"v2", std::nullopt}, Case{"v3", std::nullopt}, Case{"V1", std::nullopt}})
        EXPECT_EQ(lv::build_size(shell, c.tag), c.size) << c.tag;
    EXPECT_EQ(lv::installed_size_total(shell), 100u);
    shell.build_sizes.clear();
    EXPECT_EQ(lv::build_size(shell, "v1"), std::nullopt);
}

TEST(ShellPump, StaleAccountAnswersChangeNothing) {
    Rig rig;
    // The number is the generation of the check now running for account "a". Answers carry the
    // generation they were started with, so those marked 1 belong to an earlier check and must not
    // touch the state; "b" has no check running at all.
    rig.shell.account_checks["a"] = 2;
    rig.send(sm::AccountCheckStep{"a", 1, shared_enums::SignInPhase::Xbox});
    rig.send(sm::AccountCheckDone{"a", 1, "expired", sm::AccountPlay::NotReady, ""});
    rig.send(sm::AccountJobEnded{"b", 1, std::nullopt});
    rig.run();
    EXPECT_TRUE(rig.shell.account_steps.empty());
    EXPECT_TRUE(rig.shell.account_states.empty());
    EXPECT_FALSE(rig.shell.accounts_stale);
    // The late answers must not end the running check either. If its entry were removed here, the
    // true answer of generation 2 below would be taken for a stale one.
    EXPECT_EQ(rig.shell.account_checks.at("a"), 2u);
    rig.send(sm::AccountCheckStep{"a", 2, shared_enums::SignInPhase::Xbox});
    rig.run();
    // With the generation matching, the step is stored as its number, and Xbox is 3.
    EXPECT_EQ(rig.shell.account_steps.at("a"), 3);
    rig.send(sm::AccountCheckDone{"a", 2, "signed-in", sm::AccountPlay::Ready, ""});
    rig.run();
    EXPECT_EQ(rig.shell.account_states.at("a"), "signed-in");
    // The end of a check removes both its generation and its step, so no progress stays on show
    // and a repeated answer would find no check to belong to.
    EXPECT_TRUE(rig.shell.account_checks.empty() && rig.shell.account_steps.empty());
    EXPECT_TRUE(rig.shell.account_ready);
    // The check may have renewed and saved the record: the window reads accounts.json again.
    EXPECT_TRUE(rig.shell.accounts_stale);
}

// One answer does three things: it keeps the links themselves, and it marks both the side list and
// the saved servers as out of date. Setting one mark without the other would leave one of the two
// lists with the old server.
TEST(ShellPump, NewCommunityLinksMarkTheSavedServerListStale) {
    Rig rig;
    sm::CommunityLinks links;
    links.official_server = "play.example.test";
    rig.send(links);
    rig.run();
    ASSERT_TRUE(rig.shell.links);
    EXPECT_EQ(rig.shell.links->official_server, "play.example.test");
    EXPECT_TRUE(rig.shell.side_stale);
    EXPECT_TRUE(rig.shell.saved_servers_stale);
}

TEST(ShellPump, InstallsRunOneAtATimeAndAFailureStillStartsTheQueuedOne) {
    Rig rig;
    // There is one place in the queue. v1 starts at once, v2 takes the place, and v3 then
    // overwrites it, so v2 is never started.
    for (const char* tag : {"v1", "v2", "v3"}) lv::install_or_queue_release(rig.shell, rig.settings, rig.hooks, tag);
    // One runs; the third request replaced the queued second.
    ASSERT_EQ(rig.started.size(), 1u);
    EXPECT_EQ(rig.shell.queued_release, "v3");
    // A single run both keeps the error for v1 and starts v3. If a failure ended the run early,
    // the queued request would wait with nothing left to wake it.
    rig.send(sm::VersionInstalled{"v1", "The download failed."});
    rig.run();
    EXPECT_EQ(rig.shell.version_error, (std::pair<std::string, std::string>("v1", "The download failed.")));
    EXPECT_EQ(rig.started.back(), (std::pair<std::string, std::string>("install-version", "v3")));
    EXPECT_FALSE(rig.shell.queued_release);
    // A failed install selects nothing, so there is nothing to write to the settings.
    EXPECT_EQ(rig.saves, 0);

    rig.on_disk = {"v3"};
    rig.send(sm::VersionInstalled{"v3", std::nullopt});
    rig.run();
    EXPECT_EQ(rig.settings.selected, "v3");
    EXPECT_EQ(rig.shell.installed_versions, rig.on_disk);
    EXPECT_EQ(rig.saves, 1);
    // Once the new build is selected and saved, the clearing out of old versions is started as a
    // job of its own.
    EXPECT_EQ(rig.started.back().first, "prune-versions");
    // Two installs ended but one time is recorded: the failed one is not timed.
    EXPECT_EQ(rig.timed, std::vector<std::string>{"launcher.install_ms"});
}

// The release the update check offers installs by itself unless the setting
// is off (unset counts as on); the selection follows it from the newest
// installed release but stays on an older one; nothing starts while another
// install runs or while that build is being removed.
TEST(ShellPump, TheOfferedReleaseInstallsByItself) {
    struct Case {
        const char* name;
        // Three states and not two: unset is kept apart from off, and the first row shows that it
        // behaves as on.
        std::optional<bool> setting;
        std::vector<std::string> installed;
        std::optional<std::string> selected;
        // Whether another build, v0, is being installed when the offer arrives.
        bool busy;
        bool removing;
        bool starts;
        std::optional<std::string> selected_after;
    };
    // Read the rows by what is selected when v3 is offered. The newest release, v2, is followed by
    // v3; the older v1 stays. A Nightly counts as following when its tag carries a date, so
    // "nightly-2026-01-02" moves to v3 while the bare "nightly" and "imported-x1" stay. With
    // nothing selected, v3 is taken.
    const Case cases[] = {
        {"unset, the newest selected", std::nullopt, {"v2", "v1"}, "v2", false, false, true, "v3"},
        {"on, an older one selected", true, {"v2", "v1"}, "v1", false, false, true, "v1"},
        {"on, nothing selected", true, {}, std::nullopt, false, false, true, "v3"},
        {"on, a Nightly selected", true, {"v2", "nightly-2026-01-02"}, "nightly-2026-01-02", false, false, true, "v3"},
        {"on, a tag only named like a Nightly", true, {"v2", "nightly"}, "nightly", false, false, true, "nightly"},
        {"on, an imported build", true, {"imported-x1", "v2"}, "imported-x1", false, false, true, "imported-x1"},
        {"off", false, {"v2"}, "v2", false, false, false, "v2"},
        {"another install runs", true, {"v2"}, "v2", true, false, false, "v2"},
        {"the build is being removed", true, {"v2"}, "v2", false, true, false, "v2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.settings.install_new_versions = c.setting;
        rig.settings.selected = c.selected;
        // The shell's list and the disk start out the same; the disk gets v3 further down, just
        // before the install is reported as done.
        rig.shell.installed_versions = rig.on_disk = c.installed;
        if (c.busy) rig.shell.installing_tag = "v0";
        if (c.removing) rig.shell.removing_tags.insert("v3");
        rig.send(sm::ReleaseOverview{"v3", std::nullopt, std::nullopt});
        rig.run();
        // Counting the exact pair, rather than the jobs, keeps other jobs that the run may start
        // out of the result and still catches a second install of v3.
        const auto installs = std::ranges::count(rig.started, std::pair<std::string, std::string>("install-version", "v3"));
        EXPECT_EQ(installs, c.starts ? 1 : 0);
        EXPECT_EQ(rig.automatic, c.starts ? std::vector<std::string>{"v3"} : std::vector<std::string>{});
        EXPECT_FALSE(rig.shell.queued_release) << "an offer is never queued";
        // Rows where nothing was started have no install to finish, so the second half does not
        // apply to them.
        if (!c.starts) continue;
        // The new build goes to the front, as the newest, which is the order these lists are kept
        // in.
        rig.on_disk.insert(rig.on_disk.begin(), "v3");
        rig.send(sm::VersionInstalled{"v3", std::nullopt});
        rig.run();
        EXPECT_EQ(rig.settings.selected, c.selected_after);
        // An install that came from the offer is timed under this name, while one the user asked
        // for is timed as launcher.install_ms.
        EXPECT_EQ(rig.timed, std::vector<std::string>{"launcher.update_ms"});
    }
}

// A build installed from the Versions list becomes the selected build; the
// list asks for nothing while an install runs. A build a new instance asks
// for keeps an installed selection, and queues behind a running install.
TEST(ShellPump, BuildsFromTheListTakeTheSelectionAndWaitForNoInstall) {
    Rig rig;
    rig.settings.selected = "v1";
    rig.shell.installed_versions = rig.on_disk = {"v1"};
    // Of these four requests the first alone has an effect. The repeated v2 and the v3 are dropped
    // because the list queues nothing, and install_or_queue_release leaves its queue empty because
    // v2 is the very build being installed.
    lv::install_game_build(rig.shell, rig.settings, rig.hooks, "v2", true);
    lv::install_game_build(rig.shell, rig.settings, rig.hooks, "v2", true);
    lv::install_or_queue_release(rig.shell, rig.settings, rig.hooks, "v2");
    lv::install_game_build(rig.shell, rig.settings, rig.hooks, "v3", true);
    EXPECT_EQ(rig.started, (std::vector<std::pair<std::string, std::string>>{{"install-version", "v2"}}));
    EXPECT_FALSE(rig.shell.queued_release) << "no second install from the list, nor of the build installing";

    rig.on_disk = {"v1", "v2"};
    rig.send(sm::VersionInstalled{"v2", std::nullopt});
    rig.run();
    EXPECT_EQ(rig.settings.selected, "v2");
    EXPECT_EQ(rig.saves, 1);
    EXPECT_EQ(rig.started.back().first, "prune-versions");

    // A new instance's build: asked for during another install, it follows it
    // and leaves the installed selection alone.
    lv::install_game_build(rig.shell, rig.settings, rig.hooks, "v3", true);
    // This path queues where the one above would have dropped the request: v3 is being installed,
    // so v4 waits in queued_release. The end of v3 below first selects v3, as a build picked from
    // the list, and then starts v4.
    lv::install_from_list(rig.shell, rig.settings, rig.hooks, "v4");
    EXPECT_EQ(rig.shell.queued_release, "v4");
    rig.on_disk = {"v1", "v2", "v3"};
    rig.send(sm::VersionInstalled{"v3", std::nullopt});
    rig.run();
    EXPECT_EQ(rig.settings.selected, "v3");
    EXPECT_EQ(rig.started.back(), (std::pair<std::string, std::string>("install-version", "v4")));
    // v4 is now installed beside v3, so the selection still names an installed build and there is
    // no reason to replace it.
    rig.on_disk.push_back("v4");
    rig.send(sm::VersionInstalled{"v4", std::nullopt});
    rig.run();
    EXPECT_EQ(rig.settings.selected, "v3") << "the instance's build keeps the selected one";
    // The mark is gone after the last install ended; left behind, it could be taken for the next
    // install's.
    EXPECT_FALSE(rig.shell.install_requested_tag);

    // With the selected build gone, the instance's build takes its place.
    rig.settings.selected = "gone";
    lv::install_from_list(rig.shell, rig.settings, rig.hooks, "v5");
    rig.on_disk.push_back("v5");
    rig.send(sm::VersionInstalled{"v5", std::nullopt});
    rig.run();
    EXPECT_EQ(rig.settings.selected, "v5");
    // Four builds were installed in this test, v2 to v5, each on request, and none of their jobs
    // carried the automatic flag.
    EXPECT_TRUE(rig.automatic.empty()) << "only the offered release installs as automatic";
}

TEST(ShellPump, TheReleaseListIsAskedAgainOnlyAfterHalfAnHour) {
    Rig rig;
    lv::refresh_release_list(rig.shell, rig.hooks);
    const auto asked = rig.at;
    ASSERT_EQ(rig.started.size(), 1u);
    // Exactly half an hour is not yet enough: the list falls due after more than 1800 s, so this
    // run starts nothing and one nanosecond later the next one does.
    rig.at = asked + 1800s;
    // Nothing due, nothing sent: no redraw.
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.started.size(), 1u);
    rig.at = asked + 1800s + 1ns;
    rig.run();
    EXPECT_EQ(rig.started.size(), 2u);
    // The new half hour counts from the moment of this request, not from when the old one fell
    // due, so a late run does not bring the following one forward.
    EXPECT_EQ(rig.shell.release_list_requested_at, rig.at);
    // Asking for the list changes nothing on show, so the window is not drawn for it; that can
    // wait for the answer.
    EXPECT_EQ(rig.redraws, 0);
}

// The pump rests until something wakes it unless a duty runs on the clock; the
// one rest that ends by itself ends just as the release list falls due.
TEST(ShellPump, ItRestsUntilWokenUnlessADutyRunsOnTheClock) {
    Rig rig;
    // Nullopt means a rest with no end of its own. The list has not been asked for yet, so there
    // is no refresh to wake up for.
    EXPECT_EQ(lv::pump_rest(rig.shell, rig.hooks), std::nullopt);
    lv::refresh_release_list(rig.shell, rig.hooks);
    rig.at += 10s;
    // After 10 s the rest comes to 1790 s and 1 ms. The extra millisecond is needed because
    // exactly 1800 s is not yet due: waking then would find nothing to do, as the run 1 ms before
    // the end shows.
    const auto rest = lv::pump_rest(rig.shell, rig.hooks);
    ASSERT_TRUE(rest);
    rig.at += *rest - 1ms;
    rig.run();
    EXPECT_EQ(rig.started.size(), 1u);
    rig.at += 1ms;
    rig.run();
    EXPECT_EQ(rig.started.size(), 2u);

    // The hook reads this variable each time it is asked, so the reset further down makes the
    // toast disappear for the pump as well.
    std::optional<glass_toast::ShownToast> toast = glass_toast::ShownToast{"Copied.", 1};
    rig.hooks.current_toast = [&] { return toast; };
    // Takes a plain function that sets up one duty and applies it to a new Rig, so that a duty
    // cannot be hidden by one left over from another check. No release list is requested there, so
    // without the duty the answer would be nullopt and not zero.
    const auto on_clock = [](void (*set)(Rig&)) {
        Rig duty;
        set(duty);
        return lv::pump_rest(duty.shell, duty.hooks);
    };
    // Zero means no rest until woken: the pump has to go on running by the clock while the Servers
    // page is shown.
    EXPECT_EQ(on_clock([](Rig& r) { r.shell.page = lv::Page::Servers; }), std::chrono::nanoseconds::zero());
    EXPECT_EQ(on_clock([](Rig& r) { r.shell.native.started = r.at; }), std::chrono::nanoseconds::zero());
    rig.run();
    EXPECT_EQ(lv::pump_rest(rig.shell, rig.hooks), std::chrono::nanoseconds::zero());
    // Once the toast has gone, the rest runs to the next refresh again.
    toast.reset();
    rig.run();
    // The second request was made at the time the clock still shows, so the whole wait lies ahead:
    // 1800 s plus the millisecond that makes it due.
    EXPECT_EQ(lv::pump_rest(rig.shell, rig.hooks), 1800s + 1ms);
}

// The launcher's newer release: downloaded once while self-update is
// allowed, its per cent on the card, then the offer to restart into it.
TEST(ShellPump, TheLauncherUpdateDownloadsOnceAndThenOffersTheRestart) {
    using State = lv::UpdateNotice::State;
    // Each row sends its messages in order and lets one run apply them, so the expected state is
    // the one after the last message.
    struct Case {
        const char* name;
        bool self_update;
        std::vector<sm::JobMessage> messages;
        std::size_t downloads;
        State state;
        std::optional<std::string> card_title;
        // The default lets the rows about an ordinary launcher leave the field out.
        lv::UpdateBlock block = lv::UpdateBlock::None;
    };
    // The first field is the game release on offer and the second the launcher's version. Leaving
    // the first empty keeps a game install from starting in these rows.
    const sm::ReleaseOverview offered{std::nullopt, "1.5.0", std::nullopt};
    // Two checks in a row lead to one download, because the second offer finds it already running.
    // A block takes the state straight to Failed with no download even though self-update is on,
    // and that state is what brings up the card that explains how to update. Idle and
    // DownloadFailed have no card.
    const Case cases[] = {
        {"downloading", true, {offered, sm::LauncherUpdateProgress{0.424F}}, 1, State::Downloading, "Launcher 1.5.0"},
        {"a second check while it downloads", true, {offered, offered}, 1, State::Downloading, "Launcher 1.5.0"},
        {"ready", true, {offered, sm::LauncherUpdateDone{"1.5.0", std::nullopt}}, 1, State::Ready,
         "A new version is available"},
        // A failed download shows no card: the marker it left speaks at the next start.
        {"download failed", true, {offered, sm::LauncherUpdateDone{std::nullopt, "no space"}}, 1, State::DownloadFailed,
         std::nullopt},
        {"no self-update", false, {offered}, 0, State::Idle, std::nullopt},
        {"nothing newer", true, {sm::ReleaseOverview{"v2", std::nullopt, std::nullopt}}, 0, State::Idle, std::nullopt},
        // A launcher that cannot replace itself says how to update instead of downloading.
        {"package-managed", true, {offered}, 0, State::Failed, "A new version is available", lv::UpdateBlock::Managed},
        {"in the wrong place", true, {offered, offered}, 0, State::Failed, "A new version is available",
         lv::UpdateBlock::Location},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.shell.self_update = c.self_update;
        rig.shell.update_block = c.block;
        for (const auto& message : c.messages) rig.send(message);
        rig.run();
        // The request carries no tag, so the Rig records an empty one. The cast is there because
        // the count comes back signed while the expected number is unsigned.
        EXPECT_EQ(std::ranges::count(rig.started, std::pair<std::string, std::string>("download-launcher-update", "")),
                  static_cast<std::ptrdiff_t>(c.downloads));
        EXPECT_EQ(rig.shell.update_notice.state, c.state);
        const auto card = lv::update_card(rig.shell);
        EXPECT_EQ(card ? std::optional(card->title) : std::nullopt, c.card_title);
    }
}

TEST(ShellUpdateCard, EachStateShowsItsTextsAndButtons) {
    using State = lv::UpdateNotice::State;
    lv::Shell shell;
    // The card shows a rounded per cent, so 0.425 reads 43% where cutting off would give 42%. The
    // bar gets the fraction as it is.
    shell.update_notice = {State::Downloading, "1.5.0", 0.425F, {}};
    // value() throws when there is no card, which fails the test here and not at a later read of
    // an empty one.
    auto card = lv::update_card(shell).value();
    EXPECT_EQ(card.subtitle, "43%");
    EXPECT_EQ(card.progress, 0.425F);
    EXPECT_TRUE(card.buttons.empty());

    // In this state the version moves from the title to the text, and the single button carries
    // the id of the call that restarts into the update.
    shell.update_notice = {State::Ready, "1.5.0", 1, {}};
    card = lv::update_card(shell).value();
    EXPECT_EQ(card.text, "Launcher 1.5.0");
    ASSERT_EQ(card.buttons.size(), 1u);
    EXPECT_EQ(card.buttons[0].id, "update-launcher");
    EXPECT_EQ(card.buttons[0].label, "Update");

    // The failure's own words follow a fixed opening. Two buttons are offered, to download again
    // and to dismiss, and it is Dismiss that is filled.
    shell.update_notice = {State::Failed, "", 0, "the disk is full"};
    card = lv::update_card(shell).value();
    EXPECT_EQ(card.title, "A new version is available");
    EXPECT_EQ(card.text, "the update failed: the disk is full");
    ASSERT_EQ(card.buttons.size(), 2u);
    EXPECT_EQ(card.buttons[0].id, "download-launcher");
    EXPECT_EQ(card.buttons[1].id, "dismiss-launcher-update");
    EXPECT_TRUE(card.buttons[1].filled);
    // Dismissing is kept apart from the notice: the state is still Failed, and the flag alone
    // takes the card away.
    shell.update_notice_dismissed = true;
    EXPECT_FALSE(lv::update_card(shell));
}

// The flat list's block: the download's per cent in its title, a text-only Dismiss.
TEST(ShellUpdateCard, TheFlatBlockNamesItsPerCentAndDismissesQuietly) {
    using State = lv::UpdateNotice::State;
    lv::Shell shell;
    shell.update_notice = {State::Downloading, "1.5.0", 0.425F, {}};
    // The second argument asks for the flat form. It has no subtitle, so the per cent is added to
    // the title, while the bar's fraction stays the same as on the card.
    auto card = lv::update_card(shell, true).value();
    EXPECT_EQ(card.title, "Launcher 1.5.0  43%");
    EXPECT_FALSE(card.subtitle);
    EXPECT_EQ(card.progress, 0.425F);
    shell.update_notice = {State::Ready, "1.5.0", 1, {}};
    card = lv::update_card(shell, true).value();
    EXPECT_EQ(card.title, "A new version is available");
    EXPECT_EQ(card.text, "Launcher 1.5.0");
    shell.update_notice = {State::Failed, "", 0, "the disk is full"};
    card = lv::update_card(shell, true).value();
    ASSERT_EQ(card.buttons.size(), 2u);
    // The weight of the two buttons is the other way round from the card: here the download is
    // filled and Dismiss is plain.
    EXPECT_TRUE(card.buttons[0].filled);
    EXPECT_FALSE(card.buttons[1].filled);
}

// Without a failure of its own the failed card says how to update this
// launcher; a package manager's launcher offers no download.
TEST(ShellUpdateCard, TheFailedCardSaysHowToUpdateALauncherThatCannotReplaceItself) {
    using Block = lv::UpdateBlock;
    // What is shown comes from two separate sources: the text from the error if there is one and
    // otherwise from the block, the buttons from the block alone.
    struct Case {
        const char* name;
        Block block;
        std::string error;
        // The folder to name in the advice to move the launcher; without one the text falls back
        // to the plain word Downloads.
        std::optional<std::string> downloads;
        std::string text;
        std::vector<std::string> buttons;
    };
    const std::vector<std::string> both = {"download-launcher", "dismiss-launcher-update"};
    // In the second row the error replaces the advice about the package manager, but the download
    // button stays away, since downloading would not help such a launcher. A launcher in the wrong
    // place keeps both buttons, with or without a known folder.
    const Case cases[] = {
        {"managed", Block::Managed, "", "~/Downloads", "Update this launcher with your package manager.",
         {"dismiss-launcher-update"}},
        {"managed, failed", Block::Managed, "no space", "~/Downloads", "the update failed: no space",
         {"dismiss-launcher-update"}},
        {"wrong place", Block::Location, "", "~/Downloads",
         "Close this launcher, move it to ~/Downloads, and open it there to enable updates.", both},
        {"wrong place, no folder", Block::Location, "", std::nullopt,
         "Close this launcher, move it to Downloads, and open it there to enable updates.", both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        shell.update_block = c.block;
        shell.downloads_folder = c.downloads;
        shell.update_notice = {lv::UpdateNotice::State::Failed, "1.5.0", 0, c.error};
        const auto card = lv::update_card(shell).value();
        EXPECT_EQ(card.title, "A new version is available");
        EXPECT_EQ(card.text, c.text);
        std::vector<std::string> ids;
        for (const auto& button : card.buttons) ids.push_back(button.id);
        EXPECT_EQ(ids, c.buttons);
    }
}

TEST(ShellUpdateCard, TheRestartQuitsTheWindowOrShowsWhyNot) {
    Rig rig;
    int quits = 0;
    // The call hook returns whatever this holds at the time, so one test plays first a restart
    // that works, answered with an empty object, and then one that is refused.
    base::Result<json::Value> answer = json::Value(json::Object{});
    std::vector<std::string> called;
    rig.hooks.call = [&](std::string_view name, const json::Value&) {
        called.emplace_back(name);
        return answer;
    };
    rig.hooks.quit = [&] { ++quits; };
    rig.shell.update_notice = {lv::UpdateNotice::State::Ready, "1.5.0", 1, {}};
    // The window quits after the call has succeeded. Quitting first would close the launcher even
    // when the update could not be started.
    lv::restart_to_update(rig.shell, rig.hooks);
    EXPECT_EQ(quits, 1);
    answer = base::fail("Could not start the update: no space");
    // The refusal leaves the quit count at 1 and turns the notice into a failed one, whose card
    // shows the reason. The state was still Ready after the first call, so the second one goes out
    // as well.
    lv::restart_to_update(rig.shell, rig.hooks);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(called, (std::vector<std::string>{"update-launcher", "update-launcher"}));
    EXPECT_EQ(lv::update_card(rig.shell)->text, "the update failed: Could not start the update: no space");
}

// The codes of the messages cross as the numbers they always carried; a
// number no name has reads as it came, a name where a number belongs does not read.
TEST(ShellMessages, CodesCrossAsTheirNumbers) {
    EXPECT_EQ(sm::encode(sm::ConsoleLine{"x", sm::Source::Game}), R"({"kind":"ConsoleLine","body":{"text":"x","source":1}})");
    // NotTold is 255, far from the other kinds, and has to cross as that number too; the text is
    // searched because the message has more fields than the one checked.
    const auto dropped = sm::encode(sm::DroppedFileDone{sm::DroppedKind::NotTold, "README", "no", std::nullopt, std::nullopt});
    EXPECT_NE(dropped.find(R"("kind":255)"), std::string::npos) << dropped;
    // No source is called 7, yet the number survives both directions. A reader that replaced it
    // with a known source would change the message on its way through.
    const auto unnamed = sm::decode(R"({"kind":"ConsoleLine","body":{"text":"x","source":7}})");
    ASSERT_TRUE(unnamed) << unnamed.error().message();
    EXPECT_EQ(static_cast<int>(std::get<sm::ConsoleLine>(*unnamed).source), 7);
    EXPECT_EQ(sm::encode(*unnamed), R"({"kind":"ConsoleLine","body":{"text":"x","source":7}})");
    EXPECT_FALSE(sm::decode(R"({"kind":"ConsoleLine","body":{"text":"x","source":"game"}})"));
    // A number too large for the field is refused and not cut down: 256 reduced to a byte would
    // become 0 and pass for another source.
    EXPECT_FALSE(sm::decode(R"({"kind":"ConsoleLine","body":{"text":"x","source":256}})"));
}

TEST(ShellPump, AMessageAfterTheWindowWentIsRefused) {
    // The block below moves the receiver into a local variable that is destroyed at the closing
    // brace, as it is when the window goes. send() must then report false, so that a job still
    // running learns that nobody is listening.
    auto [sender, receiver] = sm::make_channel<sm::JobMessage>();
    { auto gone = std::move(receiver); }
    EXPECT_FALSE(sender.send(sm::Progress{"late"}));
}

TEST(ShellMessages, EveryKindCrossesTheBoundaryWhole) {
    // The entries cover quotes and a line break inside a text, fields with and without a value,
    // lists, and a size in the hundreds of millions, the places where a written message could come
    // back changed.
    const sm::JobMessage messages[] = {
        sm::ConsoleLine{"a \"quoted\" line\n", sm::Source::Game},
        sm::VersionInstalled{"v1", std::nullopt},
        sm::VersionInstalled{"v1", "The disk is full."},
        sm::AccountCheckDone{"key", 7, "signed-in", sm::AccountPlay::Ready, ""},
        sm::ReleaseList{{"v2", "v1"}, std::nullopt},
        sm::ReleaseList{{"v2"}, std::nullopt, {{"v2", "T: 2", "## N", "2026-03-01", "14:03", std::nullopt}}},
        sm::BuildSizes{{{"v2", 512'300'000, std::nullopt, "nightly-2026-02-20-abc", "a.tar.gz"}}},
        sm::BuildImported{std::nullopt, "holds no torvane-client."},
        sm::JobFailed{"install-version", "It broke."},
        sm::SignInEnded{std::nullopt, "Sign-in cancelled."},
        sm::DroppedFileDone{sm::DroppedKind::SharedInstance, "one.mrpack", std::nullopt, "valley", "Valley"},
    };
    // The message is written, read and written again. A field that is written but not read back
    // would be missing from the second text, and the index shows that the kind is the same. A
    // field ignored in both directions would go unnoticed, so the marks below are checked one by
    // one.
    for (const auto& message : messages) {
        auto back = sm::decode(sm::encode(message));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(back->index(), message.index());
        EXPECT_EQ(sm::encode(*back), sm::encode(message));
    }
    // The marks a release row reads besides its texts, and the offline copy's.
    sm::ReleaseList marked{{"nightly-2026-03-01", "v2"}, std::nullopt,
                           {{"nightly-2026-03-01", "Nightly", "", "2026-03-01", "", 1, true, false, false},
                            {"v2", "T: 2", "", "2026-02-01", "", 1, false, true, true}},
                           true};
    auto back = sm::decode(sm::encode(marked));
    ASSERT_TRUE(back) << back.error().message();
    const auto& list = std::get<sm::ReleaseList>(*back);
    EXPECT_TRUE(list.offline);
    ASSERT_EQ(list.releases.size(), 2U);
    EXPECT_TRUE(list.releases[0].nightly);
    // The last three flags of an entry are nightly, prerelease and needs_selected_architecture.
    // The two entries set them the opposite way round, so a flag read from the wrong field shows
    // up in one or the other.
    EXPECT_FALSE(list.releases[0].prerelease || list.releases[0].needs_selected_architecture);
    EXPECT_TRUE(list.releases[1].prerelease && list.releases[1].needs_selected_architecture);
    EXPECT_FALSE(list.releases[1].nightly);

    // Three messages that must not be read: an unknown kind, a known kind without its text, and
    // JSON that is not an object.
    EXPECT_FALSE(sm::decode(R"({"kind":"Nope","body":{}})"));
    EXPECT_FALSE(sm::decode(R"({"kind":"ConsoleLine","body":{"source":1}})"));
    EXPECT_FALSE(sm::decode("[]"));
}

}  // namespace

namespace {

// A tick adds 10 seconds and answers whether it counted, so false tells the caller to stop. Saves
// fall on full minutes, which limits how often the file is written.
TEST(ShellTasks, ThePartnerCounterSavesEachMinuteAndStopsAt180) {
    Rig rig;
    rig.settings.partner_seen_secs = 170;
    // The tick that reaches 180 still counts and saves; the next one finds the limit reached, adds
    // nothing and writes nothing.
    EXPECT_TRUE(lv::partner_tick(rig.shell, rig.settings, rig.hooks));
    EXPECT_EQ(rig.settings.partner_seen_secs, 180u);
    EXPECT_EQ(rig.saves, 1);
    EXPECT_FALSE(lv::partner_tick(rig.shell, rig.settings, rig.hooks));
    EXPECT_EQ(rig.settings.partner_seen_secs, 180u);
    EXPECT_EQ(rig.saves, 1);

    // With the partner hidden, the very first tick answers false and the counter stays at 0.
    Rig hidden;
    hidden.settings.partner_hidden = true;
    EXPECT_FALSE(lv::partner_tick(hidden.shell, hidden.settings, hidden.hooks));
    EXPECT_EQ(hidden.settings.partner_seen_secs, 0u);

    Rig fresh;
    // Five ticks make 50 seconds and no save; the sixth reaches 60 and writes once.
    for (int i = 0; i < 5; ++i) lv::partner_tick(fresh.shell, fresh.settings, fresh.hooks);
    EXPECT_EQ(fresh.settings.partner_seen_secs, 50u);
    EXPECT_EQ(fresh.saves, 0);
    lv::partner_tick(fresh.shell, fresh.settings, fresh.hooks);
    EXPECT_EQ(fresh.saves, 1);

    // A hand-edited 175 reaches 185 off the minute and is still written once.
    Rig edited;
    // 175 + 10 = 185 goes past 180 without meeting a full minute. A save tied to full minutes
    // alone would lose this last step, so passing the limit has to save too.
    edited.settings.partner_seen_secs = 175;
    EXPECT_TRUE(lv::partner_tick(edited.shell, edited.settings, edited.hooks));
    EXPECT_EQ(edited.settings.partner_seen_secs, 185u);
    EXPECT_EQ(edited.saves, 1);
    EXPECT_FALSE(lv::partner_tick(edited.shell, edited.settings, edited.hooks));
}

}  // namespace

namespace {

// Reduces the card to its text and whether it reports a problem, or to nothing when no card is
// shown. The detail line is left out and is checked separately where it matters.
std::optional<std::pair<std::string, bool>> notice_of(const lv::Shell& shell) {
    auto card = lv::import_notice_card(shell);
    if (!card) return std::nullopt;
    return std::pair(card->text, card->problem);
}

// A drop's answers: the running text while any shared instance is being
// made, the last file's outcome after, the new instance selected and Home.
TEST(ShellDrops, TheNoticeFollowsEachFileAndTheLastOneStays) {
    Rig rig;
    rig.shell.page = lv::Page::Settings;
    // Both files go into one job. The empty drop after it starts none, so the count of started
    // jobs stays at 1.
    lv::import_dropped_files(rig.shell, rig.hooks, {"/a/one.mrpack", "/a/two.zip"});
    lv::import_dropped_files(rig.shell, rig.hooks, {});
    ASSERT_EQ(rig.started.size(), 1u);
    EXPECT_EQ(rig.started[0].first, "import-dropped-files");

    const std::string running = "Making the instance from the shared file…";
    struct Step {
        sm::JobMessage message;
        std::optional<std::pair<std::string, bool>> notice;
    };
    // Each message gets a run of its own, so the notice is checked after every step. The running
    // text ends with the answer for one.mrpack, and from then on each file's outcome replaces the
    // one before. DropsEnded without an error changes nothing, so the README's refusal remains.
    const Step steps[] = {
        {sm::SharedImportStarted{"one.mrpack"}, std::pair(running, false)},
        {sm::DroppedFileDone{sm::DroppedKind::SharedInstance, "one.mrpack", std::nullopt, "valley", "Valley"},
         std::pair(std::string("Made the instance Valley from the shared file."), false)},
        {sm::DroppedFileDone{sm::DroppedKind::DataPack, "dp.zip", std::nullopt, std::nullopt, std::nullopt},
         std::pair(std::string("dp.zip is a data pack: drop it on a world on Home, or install it into one from there."),
                   true)},
        {sm::DroppedFileDone{sm::DroppedKind::ResourcePack, "Pack.zip", std::nullopt, "Valley", "Pack.zip"},
         std::pair(std::string("Added Pack.zip to Valley's packs: switch it on under Packs."), false)},
        {sm::DroppedFileDone{sm::DroppedKind::NotTold, "README", "README can't be imported.", std::nullopt, std::nullopt},
         std::pair(std::string("README can't be imported."), true)},
        {sm::DropsEnded{std::nullopt}, std::pair(std::string("README can't be imported."), true)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(sm::kind_name(step.message)));
        rig.send(step.message);
        rig.run();
        EXPECT_EQ(notice_of(rig.shell), step.notice);
    }
    // The id, not the shown name, is selected. The later answers leave it alone, including the
    // resource pack's, whose fourth field holds Valley as a name; the single save belongs to the
    // shared instance.
    EXPECT_EQ(rig.settings.instance, "valley");
    EXPECT_EQ(rig.saves, 1);
    EXPECT_EQ(rig.shell.page, lv::Page::Home);
    // The job was counted when the drop began, and DropsEnded takes it off again.
    EXPECT_EQ(rig.shell.drop_jobs, 0u);

}

// A pack dropped on the window, copied or refused by the copy, has the Packs
// tab read its lists again; a file not told, or of another kind, does not.
TEST(ShellDrops, APackDropHasThePacksTabReadItsListsAgain) {
    // A new Rig receives one message per row, so the expected count is 1 when the drop touches the
    // packs and 0 when it does not.
    struct Case {
        const char* name;
        sm::DroppedFileDone done;
        std::uint64_t changes;
    };
    const Case cases[] = {
        {"resource pack", {sm::DroppedKind::ResourcePack, "Cool.zip", std::nullopt, "Torvane", "Cool.zip"}, 1},
        {"shader pack", {sm::DroppedKind::ShaderPack, "glow.tvshader", std::nullopt, "Torvane", "Glow"}, 1},
        {"copy failed", {sm::DroppedKind::ResourcePack, "Cool.zip", "The disk is full.", std::nullopt, std::nullopt}, 1},
        {"not told", {sm::DroppedKind::NotTold, "README", "README can't be imported.", std::nullopt, std::nullopt}, 0},
        {"data pack", {sm::DroppedKind::DataPack, "dp.zip", std::nullopt, std::nullopt, std::nullopt}, 0},
        {"shared instance", {sm::DroppedKind::SharedInstance, "one.mrpack", std::nullopt, "valley", "Valley"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.send(c.done);
        rig.run();
        EXPECT_EQ(rig.shell.home_lists.packs_changes, c.changes);
    }
}

// Each list's generation moves on only where its list changed, and a view's
// note of several lists says once that one of them moved on: who may play
// after a page switch the window is told of (not before a window listens),
// the packs after a drop, the mods after a change of content.
TEST(ShellRereads, EachListMovesOnAloneAndAViewSeesItOnce) {
    lv::Shell shell;
    // A note can watch several lists at once. due() asks whether one has moved on without marking
    // it as seen, while moved_on() asks and marks, so a second moved_on() answers false until
    // something changes again.
    lv::ListsSeen packs{lv::Listing::Mods, lv::Listing::Packs};
    lv::ListsSeen accounts{lv::Listing::Accounts};
    EXPECT_FALSE(packs.due(shell)) << "a view that never read stands at the first generation";
    lv::switch_page(shell, lv::Page::Settings);
    // Without a page_switched callback the switch does not touch the accounts' generation. Once
    // the callback is set, the next call counts even though Settings is already shown.
    EXPECT_EQ(lv::generation(shell, lv::Listing::Accounts), 0u) << "no window reads the accounts yet";
    int told = 0;
    shell.page_switched = [&] { ++told; };
    lv::switch_page(shell, lv::Page::Settings);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(lv::generation(shell, lv::Listing::Accounts), 1u) << "the page shown again reads them too";
    EXPECT_TRUE(accounts.moved_on(shell));
    EXPECT_FALSE(accounts.moved_on(shell));
    EXPECT_FALSE(packs.due(shell));
    // Two lists change before the note is asked again. Their own counters each go to 1, but the
    // note that watches both answers true once, so a view reads again a single time.
    lv::list_changed(shell, lv::Listing::Packs);
    lv::list_changed(shell, lv::Listing::Mods);
    EXPECT_EQ(shell.home_lists.packs_changes, 1u);
    EXPECT_EQ(shell.home_lists.mods_changes, 1u);
    EXPECT_FALSE(accounts.due(shell));
    EXPECT_TRUE(packs.moved_on(shell));
    EXPECT_FALSE(packs.due(shell));
}

// A dropped Java modpack is imported on the Modpacks page as its own button
// imports it, with its busy mark and progress card; a second one while that
// runs shows the page and the notice but starts nothing. A dropped game build
// is imported as the Versions page imports it; another while a build is being
// imported or removed is refused.
TEST(ShellDrops, AJavaModpackAndAGameBuildGoThroughTheirPagesImports) {
    Rig rig;
    rig.shell.page = lv::Page::Settings;
    // Builds the answer for a file that the window itself has to import. The last field carries
    // its full path, which the started job needs; the name alone goes into the notice.
    const auto told = [](sm::DroppedKind kind, std::string file) {
        return sm::DroppedFileDone{kind, file, std::nullopt, std::nullopt, std::nullopt, "/a/" + file};
    };
    // Gathers the requests made for one job name, so the checks see both how many were started and
    // with which path.
    const auto jobs = [&rig](std::string_view job) {
        std::vector<std::string> asked;
        for (std::size_t i = 0; i < rig.started.size(); ++i)
            if (rig.started[i].first == job) asked.push_back(rig.requests[i]);
        return asked;
    };
    const std::string java = " is a Java modpack: importing it on the Modpacks page.";
    rig.send(told(sm::DroppedKind::JavaModpack, "Big Pack.mrpack"));
    rig.run();
    EXPECT_EQ(notice_of(rig.shell), std::pair("Big Pack.mrpack" + java, false));
    EXPECT_EQ(rig.shell.page, lv::Page::Mods);
    EXPECT_EQ(jobs("pack-import"), std::vector<std::string>{R"({"path":"/a/Big Pack.mrpack"})"});
    EXPECT_TRUE(rig.shell.packs.busy);
    EXPECT_EQ(lv::modpacks_page(rig.shell, "/g").card_label, "Working");

    // Leaves the Modpacks page again, so that the second drop has to bring it back for the check
    // to pass.
    rig.shell.page = lv::Page::Home;
    rig.send(told(sm::DroppedKind::JavaModpack, "Other.mrpack"));
    rig.run();
    EXPECT_EQ(notice_of(rig.shell), std::pair("Other.mrpack" + java, false));
    EXPECT_EQ(rig.shell.page, lv::Page::Mods);
    EXPECT_EQ(jobs("pack-import").size(), 1u) << "no second modpack import";

    const std::pair<std::string, bool> refused("Wait for the current operation to finish.", true);
    // The modpack import has not ended at this point, and the build import starts all the same:
    // the two do not hold each other up.
    rig.send(told(sm::DroppedKind::GameBuild, "build.tar.gz"));
    rig.run();
    EXPECT_EQ(notice_of(rig.shell), std::pair(std::string("Importing…"), false));
    EXPECT_EQ(jobs("import-build"), std::vector<std::string>{R"({"path":"/a/build.tar.gz"})"});
    EXPECT_TRUE(rig.shell.importing_build);
    // The refusal replaces the notice about the running import, and no further job is started for
    // second.tgz.
    rig.send(told(sm::DroppedKind::GameBuild, "second.tgz"));
    rig.run();
    EXPECT_EQ(notice_of(rig.shell), refused);
    EXPECT_EQ(jobs("import-build").size(), 1u);

    // Ends the running import, though with an error, so that the refusal that follows can come
    // from the removal alone.
    rig.send(sm::BuildImported{std::nullopt, "second.tgz holds no game build."});
    rig.run();
    rig.shell.removing_tags.insert("v2026.1.0");
    rig.send(told(sm::DroppedKind::GameBuild, "third.tgz"));
    rig.run();
    EXPECT_EQ(notice_of(rig.shell), refused);
    EXPECT_EQ(jobs("import-build").size(), 1u) << "nothing while a build is being removed";
    // None of these drops made an instance, so none may be selected.
    EXPECT_FALSE(rig.settings.instance);
}

// Two drops at once keep the running text until both imports are done; a
// failed import leaves the selection, and a drop job that faulted leaves no
// import counted. Closing the notice takes only an outcome.
TEST(ShellDrops, RunningImportsAreCountedAcrossDrops) {
    Rig rig;
    lv::import_dropped_files(rig.shell, rig.hooks, {"/a/one.mrpack"});
    lv::import_dropped_files(rig.shell, rig.hooks, {"/a/two.mrpack"});
    // Two files are being made into instances. The failure of the first brings the count from two
    // to one, and while one is left the running text stays in place of the outcome.
    rig.send(sm::SharedImportStarted{"one.mrpack"});
    rig.send(sm::SharedImportStarted{"two.mrpack"});
    rig.send(sm::SharedImportProgress{"Copying options.txt"});
    rig.send(sm::DroppedFileDone{sm::DroppedKind::SharedInstance, "one.mrpack", "The disk is full.", std::nullopt, std::nullopt});
    rig.run();
    auto card = lv::import_notice_card(rig.shell);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->text, "Making the instance from the shared file…");
    EXPECT_EQ(card->detail, "Copying options.txt");
    // The reset removes a stored outcome. The running text comes from the count of imports, so the
    // card is still there afterwards.
    rig.shell.import_notice.reset();  // the notice's Close
    EXPECT_TRUE(lv::import_notice_card(rig.shell));
    EXPECT_FALSE(rig.settings.instance);

    // two.mrpack never gets an answer of its own because its job stopped. When the jobs have
    // ended, its import must no longer count, or the running text would stay for good and hide the
    // error.
    rig.send(sm::DropsEnded{std::nullopt});
    rig.send(sm::DropsEnded{"The import stopped: it broke."});
    rig.run();
    EXPECT_EQ(notice_of(rig.shell), std::pair(std::string("The import stopped: it broke."), true));
    EXPECT_EQ(rig.saves, 0);

    // Hooks without a start_job. The drop reports a problem, and the job that could not start is
    // not counted; a count left at 1 would never come down, as no DropsEnded would follow.
    lv::ShellHooks none;
    lv::import_dropped_files(rig.shell, none, {"/a/three.mrpack"});
    EXPECT_TRUE(notice_of(rig.shell)->second);
    EXPECT_EQ(rig.shell.drop_jobs, 0u);
}

// A confirmed delete runs as one job: the question reads the move while it
// runs and starts no second one (nor one while a game runs); a failure takes
// the question's place, and the end frees the selection that named it.
TEST(ShellTrash, AnInstanceGoesToTheTrashOnAJobOnce) {
    Rig rig;
    std::vector<std::string> toasts;
    rig.hooks.show_toast = [&](std::string text) { toasts.push_back(std::move(text)); };
    // Another instance's game is enough to hold the delete back: the running one is "other", not
    // the one to be deleted.
    rig.shell.game.running = "other";
    lv::start_instance_trash(rig.shell, rig.hooks, "survival", "Survival");
    EXPECT_TRUE(rig.started.empty());
    rig.shell.game.running.reset();

    lv::start_instance_trash(rig.shell, rig.hooks, "survival", "Survival");
    // The move of survival is still running, so a request for a different instance is dropped and
    // not queued.
    lv::start_instance_trash(rig.shell, rig.hooks, "creative", "Creative");
    ASSERT_EQ(rig.started.size(), 1u);
    EXPECT_EQ(rig.started[0].first, "trash-instance");
    EXPECT_TRUE(lv::trashing_instance(rig.shell));
    // The line belongs to the instance being moved; the question about any other one stays as it
    // was.
    EXPECT_EQ(lv::instance_trash_line(rig.shell, "survival"), "Moving Survival to the Trash…");
    EXPECT_FALSE(lv::instance_trash_line(rig.shell, "creative"));

    // A failure ends the move but keeps its record, so the question can show the reason. Nothing
    // was deleted, so no toast appears.
    rig.send(sm::InstanceTrashed{"survival", "Survival", "Survival could not go to the Trash: No space left on device"});
    rig.run();
    EXPECT_FALSE(lv::trashing_instance(rig.shell));
    EXPECT_EQ(lv::instance_trash_line(rig.shell, "survival"), "Survival could not go to the Trash: No space left on device");
    EXPECT_TRUE(toasts.empty());

    // The selection and both open questions name the instance, so the end of the move has three
    // things to clear. The start below also has to get past the failed attempt's record, which
    // must not count as a move still running.
    rig.settings.instance = "survival";
    rig.shell.overlays.instance_delete_confirm = {"survival", "Survival"};
    rig.shell.home_delete_question = "survival";
    lv::start_instance_trash(rig.shell, rig.hooks, "survival", "Survival");
    ASSERT_EQ(rig.started.size(), 2u);
    // The third field is empty, so the move itself worked; the fourth says that the settings could
    // not be saved. The two are handled apart: the instance is gone and reported as deleted, and
    // the save error is shown as well.
    rig.send(sm::InstanceTrashed{"survival", "Survival", std::nullopt, "settings.json: Permission denied"});
    rig.run();
    EXPECT_FALSE(rig.shell.instance_trash);
    EXPECT_FALSE(rig.settings.instance);
    EXPECT_FALSE(rig.shell.overlays.instance_delete_confirm);
    EXPECT_FALSE(rig.shell.home_delete_question) << "an instance made again under its id is not asked about";
    EXPECT_EQ(rig.shell.settings_save_error, "settings.json: Permission denied");
    EXPECT_TRUE(rig.shell.lists_stale);
    EXPECT_EQ(toasts, std::vector<std::string>{"Deleted Survival"});

    // Without a way to start jobs the request fails at once. It must not be left as running,
    // because no answer would ever end it.
    lv::ShellHooks none;
    lv::start_instance_trash(rig.shell, none, "creative", "Creative");
    EXPECT_FALSE(lv::trashing_instance(rig.shell));
    EXPECT_EQ(lv::instance_trash_line(rig.shell, "creative"), "this window cannot start background work");
}

}  // namespace
#include "json/reader.hpp"

namespace {

// The export panel opens on the instance's worlds, none chosen; one run at a
// time takes the chosen worlds and kind, and only the opening that started a
// run shows its answer: a run of a closed panel still ends, unseen.
TEST(ShellExport, OneRunAtATimeAndOnlyItsOpeningShowsTheAnswer) {
    Rig rig;
    std::vector<std::pair<std::string, json::Value>> asked;  // job, request
    // Takes the chosen worlds out of a request as folder names, in the order they were sent.
    const auto folders = [](const json::Value& request) {
        std::vector<std::string> out;
        for (const auto& world : *request.find("worlds")->as_array()) out.emplace_back(world.as_string()->view());
        return out;
    };
    // Replaces the Rig's recorder so that whole requests are kept as values and their fields can
    // be read directly.
    rig.hooks.start_job = [&](std::string_view job, const json::Value& request) -> base::Result<void> {
        asked.emplace_back(job, request);
        return {};
    };
    // Opening the panel asks for the worlds of its instance; the expectations inside the hook
    // check that the right call is made for the right instance.
    rig.hooks.call = [](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
        EXPECT_EQ(name, "home-worlds");
        EXPECT_EQ(request.find("instance")->as_string()->view(), "pack");
        auto listed = json::parse(R"({"worlds": [{"folder": "w1", "name": "Alpha"}, {"folder": "w2", "name": "Beta"}]})");
        return std::move(listed.value());
    };
    lv::toggle_export_panel(rig.shell, rig.hooks, "pack");
    ASSERT_TRUE(rig.shell.export_panel);
    auto view = lv::export_panel_view(*rig.shell.export_panel);
    ASSERT_EQ(view.worlds.size(), 2u);
    EXPECT_FALSE(view.worlds[0].chosen || view.worlds[1].chosen);
    EXPECT_FALSE(view.no_worlds);
    EXPECT_TRUE(view.formats[0].chosen);
    EXPECT_EQ(view.formats[0].kind, 1);
    EXPECT_EQ(view.description,
              "Modrinth's modpack format: resource packs from Modrinth are listed by their download, the rest is "
              "carried in it.");

    // Index 1 is Beta, whose folder is w2, and the request must carry that folder and not the
    // shown name. Index 7 is beyond the two worlds and has to be ignored without touching the
    // list.
    lv::flip_export_world(rig.shell, 1);
    lv::flip_export_world(rig.shell, 7);
    lv::choose_export_format(rig.shell, lv::ExportFormat::Zip);
    lv::start_export(rig.shell, rig.hooks);
    lv::start_export(rig.shell, rig.hooks);
    ASSERT_EQ(asked.size(), 1u) << "a second click while it runs starts nothing";
    EXPECT_EQ(asked[0].first, "export-instance");
    EXPECT_EQ(asked[0].second.find("format")->as_string()->view(), "zip");
    EXPECT_EQ(folders(asked[0].second), std::vector<std::string>{"w2"});
    view = lv::export_panel_view(*rig.shell.export_panel);
    EXPECT_EQ(view.running_text, "Exporting\u2026");
    EXPECT_EQ(view.description, "The game folder's own layout, zipped.");

    // Closed and opened again mid-run: the defaults, and the old run's answer unseen.
    lv::toggle_export_panel(rig.shell, rig.hooks, "pack");
    EXPECT_FALSE(rig.shell.export_panel);
    lv::toggle_export_panel(rig.shell, rig.hooks, "pack");
    // The answer names opening 1, the panel that was closed. The one now open has another number,
    // so it shows no outcome, although the instance is the same.
    rig.send(sm::InstanceExported{1, "Exported Pack.zip: 3 files.", "/x/Pack.zip"});
    rig.run();
    ASSERT_TRUE(rig.shell.export_panel);
    EXPECT_FALSE(rig.shell.export_panel->outcome);
    EXPECT_EQ(rig.shell.export_panel->format, lv::ExportFormat::Mrpack);
    EXPECT_FALSE(rig.shell.export_panel->worlds[1].chosen);

    // This start goes through, which shows that the old run was ended by its answer even though
    // nobody saw it. Otherwise the rule of one run at a time would hold it back.
    lv::start_export(rig.shell, rig.hooks);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(folders(asked[1].second).empty()) << "no world chosen";
    // The number is read from the request itself, so the answer matches the panel that is open
    // without the test relying on how openings are counted.
    const auto opening = *asked[1].second.find("opening")->as_u64();
    rig.send(sm::InstanceExported{opening, "Exported Pack.mrpack: 3 files.", "/x/Pack.mrpack"});
    rig.run();
    EXPECT_FALSE(rig.shell.export_panel->running);
    ASSERT_TRUE(rig.shell.export_panel->outcome);
    EXPECT_EQ(rig.shell.export_panel->outcome->text, "Exported Pack.mrpack: 3 files.");
    EXPECT_EQ(rig.shell.export_panel->outcome->path, "/x/Pack.mrpack");

    // Another instance shown closes it.
    lv::keep_export_panel_for(rig.shell, "pack");
    EXPECT_TRUE(rig.shell.export_panel);
    lv::keep_export_panel_for(rig.shell, "other");
    EXPECT_FALSE(rig.shell.export_panel);
}

// The menus' Export… shows the Overview with the panel; a second one keeps the
// open panel's choices, and one for another instance opens that one's.
TEST(ShellExport, TheMenusOpenThePanelOnTheOverviewOnce) {
    Rig rig;
    std::vector<std::string> listed;
    // Notes each instance whose worlds are asked for, so the end of the test can tell how often a
    // panel was really opened.
    rig.hooks.call = [&](std::string_view, const json::Value& request) -> base::Result<json::Value> {
        listed.emplace_back(request.find("instance")->as_string()->view());
        return std::move(json::parse(R"({"worlds": [{"folder": "w1", "name": "Alpha"}]})").value());
    };
    // Starts on another tab, so the Overview can have come from the opening alone.
    rig.shell.home_tab = lv::HomeTab::Mods;
    lv::open_export_panel(rig.shell, rig.hooks, "pack");
    EXPECT_EQ(rig.shell.home_tab, lv::HomeTab::Overview);
    ASSERT_TRUE(rig.shell.export_panel);
    lv::flip_export_world(rig.shell, 0);
    // The panel for this instance is already open, so it is left as it is: the chosen world stays
    // chosen and the worlds are not listed again. Toggling would have closed it here.
    lv::open_export_panel(rig.shell, rig.hooks, "pack");
    ASSERT_TRUE(rig.shell.export_panel) << "a second opening does not close it";
    EXPECT_TRUE(rig.shell.export_panel->worlds[0].chosen);
    lv::open_export_panel(rig.shell, rig.hooks, "other");
    ASSERT_TRUE(rig.shell.export_panel);
    EXPECT_EQ(rig.shell.export_panel->instance, "other");
    EXPECT_FALSE(rig.shell.export_panel->worlds[0].chosen);
    // Three openings led to two listings, as the second one for "pack" kept what was there.
    EXPECT_EQ(listed, (std::vector<std::string>{"pack", "other"}));
}

// Worlds that cannot be listed leave the panel open without worlds, saying
// why; a run that cannot start says why and leaves the panel idle.
TEST(ShellExport, AListingOrAStartThatFailsSaysWhy) {
    Rig rig;
    rig.hooks.call = [](std::string_view, const json::Value&) -> base::Result<json::Value> {
        return base::fail("saves: Permission denied");
    };
    lv::toggle_export_panel(rig.shell, rig.hooks, "pack");
    ASSERT_TRUE(rig.shell.export_panel);
    auto view = lv::export_panel_view(*rig.shell.export_panel);
    EXPECT_EQ(view.no_worlds, "No worlds to put in.");
    // The listing's error goes to the same place as a run's result, marked as failed, so the panel
    // has one spot for both.
    ASSERT_TRUE(view.outcome);
    EXPECT_TRUE(view.outcome->failed);
    EXPECT_EQ(view.outcome->text, "saves: Permission denied");

    rig.hooks.start_job = [](std::string_view, const json::Value&) -> base::Result<void> {
        return base::fail("the window is closing");
    };
    lv::start_export(rig.shell, rig.hooks);
    // The running mark must not outlast a start that was refused; no answer would come to clear
    // it, and the panel could not be used again. The new reason also replaces the listing's error.
    EXPECT_FALSE(rig.shell.export_panel->running);
    EXPECT_EQ(rig.shell.export_panel->outcome->text, "the window is closing");

    // The first call meets the open panel and the second a closed one. With an empty instance
    // neither may leave a panel behind.
    lv::ShellHooks none;
    lv::toggle_export_panel(rig.shell, none, "");
    lv::toggle_export_panel(rig.shell, none, "");
    EXPECT_FALSE(rig.shell.export_panel) << "no instance, no panel";
}

}  // namespace
