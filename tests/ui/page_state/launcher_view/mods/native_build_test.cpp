// The window's native build state: one build at a time, what its steps and
// its end leave, the requested base of "Rebuild on", and the Play that waits.
#include <gtest/gtest.h>

#include <functional>

#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/mods/native_panel.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "recording_hooks.hpp"

namespace {

namespace sm = shell_messages;
using launcher_view::PlayAsk;

const json::Value* member(const json::Value& request, std::string_view name) { return request.find(name); }

TEST(NativeBuildWindow, OneBuildAtATimeAndWhatItsEndLeaves) {
    const struct {
        sm::NativeDone done;
        std::optional<std::string> summary, error, mismatch;
    } cases[] = {
        {{"native-1234567-aaaaaaaaaaaa", std::nullopt, "T"}, "Built in 5 s (performance, first build)", {}, {}},
        {{std::nullopt, "Install Torvane first.", "T"}, {}, "Install Torvane first.", {}},
        {{std::nullopt, "Made for other Torvane versions: a → 1111111; the build uses 2222222.", "T"},
         {},
         {},
         "a → 1111111; the build uses 2222222."},
        // Left-out mods in front: a failure, not the mismatch.
        {{std::nullopt, "b was left out: made for another Torvane version\n\nMade for other Torvane versions: x.", "T"},
         {},
         "b was left out: made for another Torvane version\n\nMade for other Torvane versions: x.",
         {}},
        // The words alone decide, byte for byte: the bare opening leaves empty
        // details; one byte off (no closing space) is a failure.
        {{std::nullopt, "Made for other Torvane versions: ", "T"}, {}, {}, ""},
        {{std::nullopt, "Made for other Torvane versions:", "T"}, {}, "Made for other Torvane versions:", {}},
    };
    for (const auto& c : cases) {
        launcher_view_test::Started started;
        auto hooks = started.hooks();
        launcher_view::Shell shell;
        settings::Settings settings;
        shell.native.error = "an old failure";
        launcher_view::ask_native_build(shell, {});
        ASSERT_TRUE(shell.native.trust_open);
        launcher_view::start_native_build(shell, hooks, false);
        launcher_view_test::native_start_goes_on(shell, hooks);
        ASSERT_EQ(started.count("native-build"), 1u);
        EXPECT_FALSE(shell.native.trust_open);
        EXPECT_FALSE(shell.native.error) << "a start clears the last failure";
        EXPECT_EQ(shell.native.status, "Starting the build");

        // A second start while building changes nothing.
        launcher_view::ask_native_rebuild(shell, "v1.3.0", {});
        launcher_view::start_native_build(shell, hooks, true);
        EXPECT_EQ(started.count("native-build-start"), 1u);
        EXPECT_EQ(started.count("native-build"), 1u);
        EXPECT_EQ(shell.native.base_request, "v1.3.0");

        started.at += std::chrono::milliseconds(1500);
        EXPECT_TRUE(launcher_view::native_tick(shell, hooks));
        EXPECT_FALSE(launcher_view::native_tick(shell, hooks)) << "once a second";
        launcher_view::apply_message(shell, settings, hooks, sm::NativeProgress{"Compiling the game (performance): 1 crates, now a"});
        launcher_view::apply_message(shell, settings, hooks,
                                     sm::NativeProgress{"Built in 5 s (performance, first build)"});
        // The end reads the installed builds again: the panel finds the instance's new pin among them.
        const std::vector<std::string> now = {"native-1234567-aaaaaaaaaaaa", "v1.4.0"};
        shell.installed_versions = {"v1.4.0"};
        hooks.installed_versions = [&] { return now; };
        launcher_view::apply_message(shell, settings, hooks, c.done);
        EXPECT_EQ(shell.installed_versions, now);
        EXPECT_FALSE(shell.native.status);
        EXPECT_FALSE(shell.native.started);
        EXPECT_EQ(shell.native.summary, c.summary);
        EXPECT_EQ(shell.native.error, c.error);
        EXPECT_EQ(shell.native.mismatch, c.mismatch);
        EXPECT_TRUE(shell.lists_stale);
        EXPECT_TRUE(shell.native.log_reload);
        EXPECT_EQ(shell.native.instance, "T");
    }
}

// Choosing a profile (the panel's choice and the settings page's alike) stores
// it, forgets the older release switch, saves, and drops the last good
// build's line, which told of the old profile; a failed save is said.
TEST(NativeBuildWindow, AChosenProfileIsSavedAndDropsTheLastBuildsLine) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::vector<settings::Settings> saved;
    bool fail = false;
    hooks.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
        saved.push_back(s);
        if (fail) return base::fail("disk full");
        return {};
    };
    launcher_view::Shell shell;
    settings::Settings settings;
    settings.native_release = true;
    shell.native.summary = "Built in 5 s (release)";
    const auto& choices = launcher_view::native_profiles(settings).choices;
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_TRUE(choices[2].selected) << "the older switch chooses the release build";
    launcher_view::pick_native_profile(shell, settings, hooks, choices[1].value);
    EXPECT_EQ(settings.native_profile, shared_enums::Profile::Dev);
    EXPECT_FALSE(settings.native_release);
    EXPECT_FALSE(shell.native.summary);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.back().native_profile, shared_enums::Profile::Dev);
    EXPECT_FALSE(shell.settings_save_error);

    fail = true;
    launcher_view::pick_native_profile(shell, settings, hooks, choices[0].value);
    EXPECT_EQ(settings.native_profile, shared_enums::Profile::Performance) << "kept in memory";
    EXPECT_EQ(shell.settings_save_error, "disk full");
}

// The top bar's "Build log" is absent until a build started in this run (a
// start the window could not make does not count), then stays after its end;
// its click opens the view on a fresh read without the last copy's status.
TEST(NativeBuildWindow, TheBuildLogButtonFollowsTheFirstStartOfTheRun) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    launcher_view::Shell shell;
    settings::Settings settings;
    EXPECT_FALSE(launcher_view::build_log_button_shown(shell));
    auto refused = hooks;
    refused.start_job = [](std::string_view, const json::Value&) -> base::Result<void> { return base::fail("no threads"); };
    launcher_view::start_native_build(shell, refused, false);
    EXPECT_FALSE(launcher_view::build_log_button_shown(shell));
    // The log view says why no build started, read again.
    EXPECT_EQ(shell.native.log_reason, "no threads");
    EXPECT_TRUE(shell.native.log_reload);

    shell.native.log_reload = false;
    launcher_view::start_native_build(shell, hooks, false);
    launcher_view_test::native_start_goes_on(shell, hooks);
    EXPECT_TRUE(launcher_view::build_log_button_shown(shell));
    EXPECT_FALSE(shell.native.log_reason) << "a build that started writes its log";
    EXPECT_TRUE(shell.native.log_reload);
    launcher_view::apply_message(shell, settings, hooks, sm::NativeDone{std::nullopt, "Install Torvane first.", "T"});
    EXPECT_TRUE(launcher_view::build_log_button_shown(shell)) << "the button stays once the build ended";

    shell.native.log_reload = false;
    shell.overlays.build_log_notice = "Copied build log.";
    launcher_view::build_log_button_clicked(shell);
    EXPECT_TRUE(shell.overlays.build_log_open);
    EXPECT_TRUE(shell.native.log_reload);
    EXPECT_FALSE(shell.overlays.build_log_notice);
}

// "Build" pressed after "Rebuild on Torvane {version}" whose card was never
// confirmed, or Cancel on that card: the next build goes on the played
// build's own base again and keeps the mods' pins.
TEST(NativeBuildWindow, BuildOrCancelAfterARebuildOfferForgetsItsVersion) {
    const std::function<void(launcher_view::Shell&)> after_offer[] = {
        [](launcher_view::Shell& shell) { launcher_view::ask_native_build(shell, {}); },
        [](launcher_view::Shell& shell) { launcher_view::cancel_native_build(shell); },
    };
    for (const auto& then : after_offer) {
        launcher_view_test::Started started;
        auto hooks = started.hooks();
        launcher_view::Shell shell;
        launcher_view::ask_native_rebuild(shell, "v1.3.0", {});
        then(shell);
        launcher_view::start_native_build(shell, hooks, false);
        launcher_view_test::native_start_goes_on(shell, hooks);
        ASSERT_EQ(started.requests_of("native-build-start").size(), 1u);
        EXPECT_EQ(member(started.requests_of("native-build-start")[0], "base"), nullptr);
        ASSERT_EQ(started.requests_of("native-build").size(), 1u);
        EXPECT_EQ(*member(started.requests_of("native-build")[0], "ignore_pins")->as_bool(), false);
    }
}

TEST(NativeBuildWindow, RebuildOnAVersionHoldsForOneStartAndAPlayWaitsForSuccess) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    launcher_view::Shell shell;
    settings::Settings settings;
    launcher_view::ask_native_rebuild(shell, "v1.3.0", {});
    launcher_view::start_native_build(shell, hooks, false);
    ASSERT_EQ(started.requests.size(), 1u);
    EXPECT_EQ(member(started.requests[0], "base")->as_string()->view(), "v1.3.0");
    launcher_view_test::native_start_goes_on(shell, hooks);
    const auto builds = [&] { return started.requests_of("native-build"); };
    ASSERT_EQ(builds().size(), 1u);
    EXPECT_EQ(*member(builds()[0], "ignore_pins")->as_bool(), true);
    launcher_view::apply_message(shell, settings, hooks, sm::NativeDone{"native-x", std::nullopt, "T"});

    // The next plain build asks for neither; "Build anyway" allows the mismatch.
    launcher_view::ask_native_build(shell, {});
    launcher_view::build_then_play(shell, hooks, PlayAsk{"t"});
    EXPECT_EQ(member(started.requests_of("native-build-start").back(), "base"), nullptr);
    launcher_view_test::native_start_goes_on(shell, hooks);
    ASSERT_EQ(builds().size(), 2u);
    EXPECT_EQ(*member(builds()[1], "ignore_pins")->as_bool(), false);
    EXPECT_EQ(*member(builds()[1], "allow_version_mismatch")->as_bool(), false);
    launcher_view::apply_message(shell, settings, hooks, sm::NativeDone{std::nullopt, "boom", "T"});
    EXPECT_EQ(started.count("play-game"), 0u) << "a failed build plays nothing";
    EXPECT_FALSE(shell.native.play_after);

    launcher_view::build_then_play(shell, hooks, PlayAsk{"t"});
    launcher_view_test::native_start_goes_on(shell, hooks);
    launcher_view::apply_message(shell, settings, hooks, sm::NativeDone{"native-y", std::nullopt, "T"});
    EXPECT_EQ(started.count("play-game"), 1u) << "the waiting Play starts once the build worked";
    EXPECT_FALSE(shell.native.play_after);

    launcher_view::cancel_native_build(shell);
    launcher_view::ask_native_rebuild(shell, "v1.2.0", {});
    launcher_view::cancel_native_build(shell);
    launcher_view::start_native_build(shell, hooks, true);
    EXPECT_EQ(member(started.requests.back(), "base"), nullptr) << "Cancel drops the requested base";
    launcher_view_test::native_start_goes_on(shell, hooks);
    EXPECT_EQ(*member(builds().back(), "allow_version_mismatch")->as_bool(), true);
}

// A Play of an instance whose native mods changed since its build builds
// first and plays once that worked; other states, a Java Edition instance or
// a build already running play at once; after a failed build the next Play
// starts the game as it is.
TEST(NativeBuildWindow, APlayOfChangedNativeModsBuildsFirst) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    launcher_view::Shell shell;
    settings::Settings settings;
    for (const std::uint8_t state : {0, 1, 3})
        EXPECT_FALSE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"t"}, state)) << int(state);
    EXPECT_FALSE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"t", true}, 2)) << "Java Edition";
    EXPECT_EQ(started.count("native-build"), 0u);

    ASSERT_TRUE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"t"}, 2));
    launcher_view_test::native_start_goes_on(shell, hooks);
    EXPECT_EQ(started.count("native-build"), 1u);
    EXPECT_EQ(started.count("play-game"), 0u);
    EXPECT_FALSE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"u"}, 2)) << "one build at a time";
    launcher_view::apply_message(shell, settings, hooks, sm::NativeDone{std::nullopt, "boom", "T"});
    EXPECT_EQ(started.count("play-game"), 0u) << "a failed build plays nothing";
    EXPECT_FALSE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"t"}, 2)) << "the next Play plays as it is";
    EXPECT_EQ(started.count("native-build"), 1u);

    ASSERT_TRUE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"u"}, 2));
    launcher_view_test::native_start_goes_on(shell, hooks);
    launcher_view::apply_message(shell, settings, hooks, sm::NativeDone{"native-y", std::nullopt, "T"});
    EXPECT_EQ(started.count("play-game"), 1u) << "the waiting Play starts once the build worked";
    EXPECT_FALSE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"t"}, 2)) << "nothing builds while a game starts";
    // Once that game ended, a good build having been made, mods changed again build again.
    launcher_view::apply_message(shell, settings, hooks, sm::ProcessEnded{std::nullopt, sm::Source::Game});
    EXPECT_TRUE(launcher_view::play_builds_first(shell, hooks, PlayAsk{"t"}, 2));
}

// A start is decided off the window's thread before any build shows: until
// the program's answer lets the build run, nothing builds and the panel never
// says "Building"; a refused start goes straight back to idle with its reason
// as the panel's error, build.log read again (or why it could not be written).
TEST(NativeBuildWindow, AStartShowsNoBuildUntilTheProgramLetsItRun) {
    const launcher_view::NativeFacts facts{.stamp = "s", .state = 1, .bundles = 1, .mods = {{"a", "1.0"}}};
    const launcher_view::PanelInstance own{"t", "T"};
    const struct {
        std::optional<std::string> refusal, log_error;
    } cases[] = {
        {"Install Torvane first.", std::nullopt},
        {"No native mod is turned on in /g/torvane-native-mods: install one from the Mods page first.",
         "build.log: Permission denied (os error 13)"},
        {std::nullopt, "build.log: Permission denied (os error 13)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal.value_or("goes on"));
        launcher_view_test::Started started;
        auto hooks = started.hooks();
        launcher_view::Shell shell;
        shell.native.error = "an old failure";
        shell.native.play_after = PlayAsk{"t"};
        launcher_view::ask_native_rebuild(shell, "v1.3.0", {{{"a", "1.0"}}, std::nullopt});
        launcher_view::start_instance_build(shell, hooks, true, "t");
        EXPECT_EQ(started.count("native-build"), 0u) << "no build before its start is decided";
        EXPECT_FALSE(shell.native.status);
        auto panel = launcher_view::native_panel(shell, hooks, facts, own, "T");
        EXPECT_NE(panel.pill, "Building");
        EXPECT_FALSE(panel.trust) << "the start closes the trust card";
        EXPECT_FALSE(panel.build_button) << "nothing to press while the start is decided";
        EXPECT_FALSE(shell.native.error);
        ASSERT_EQ(started.count("native-build-start"), 1u);
        EXPECT_EQ(member(started.requests_of("native-build-start")[0], "base")->as_string()->view(), "v1.3.0");
        launcher_view::start_instance_build(shell, hooks, false, "t");
        EXPECT_EQ(started.count("native-build-start"), 1u) << "one start at a time";

        shell.native.log_reload = false;
        launcher_view::native_start_decided(shell, hooks, {c.refusal, c.log_error, "t", "v1.3.0", 2});
        EXPECT_TRUE(shell.native.log_reload);
        EXPECT_EQ(shell.native.log_reason, c.log_error);
        panel = launcher_view::native_panel(shell, hooks, facts, own, "T");
        if (c.refusal) {
            EXPECT_EQ(started.count("native-build"), 0u);
            EXPECT_FALSE(shell.native.status);
            EXPECT_EQ(shell.native.error, c.refusal);
            EXPECT_EQ(panel.message, *c.refusal);
            EXPECT_NE(panel.pill, "Building");
            EXPECT_TRUE(panel.build_button) << "a refused start may be tried again";
            EXPECT_FALSE(shell.native.play_after) << "a refused build plays nothing later";
            continue;
        }
        ASSERT_EQ(started.count("native-build"), 1u);
        const auto request = started.requests_of("native-build")[0];
        EXPECT_EQ(member(request, "instance")->as_string()->view(), "t");
        EXPECT_EQ(member(request, "base")->as_string()->view(), "v1.3.0");
        EXPECT_EQ(*member(request, "allow_version_mismatch")->as_bool(), true);
        EXPECT_EQ(*member(request, "ignore_pins")->as_bool(), true);
        EXPECT_EQ(*member(request, "profile")->as_u64(), 2u);
        EXPECT_EQ(shell.native.status, "Starting the build");
        EXPECT_EQ(panel.pill, "Building");
        EXPECT_TRUE(shell.native.play_after);
    }
}

}  // namespace
