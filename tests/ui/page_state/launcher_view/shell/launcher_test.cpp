// The frame's look duties, as the window runs them before every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "collection/collection.hpp"
#include "glass_server_dialog/glass_server_dialog.hpp"
#include "glass_ui/glass_ui.hpp"
#include "json/reader.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "scene/glass_still.hpp"
#include "settings/settings.hpp"
#include "support/scoped.hpp"

using namespace launcher_view;

namespace {

struct Frames {
    Instant now{};
    Launcher launcher{[this] { return now; }};
    std::vector<std::string> calls;
    int bakes = 0;

    Frames() {
        launcher.glass.set_flags = [this](bool light, bool performance) {
            calls.push_back(std::string("flags ") + (light ? "light" : "dark") + (performance ? " performance" : ""));
        };
        launcher.glass.set_look = [this](const colour::GlassLook&) { calls.push_back("look"); };
        launcher.glass.begin_frame = [this] { calls.push_back("begin"); };
        launcher.scene = scene::Backdrop::make(
            [this](const scene::BakeArgs&) {
                ++bakes;
                return scene::BakedScene{};
            },
            [](scene::BakeArgs, std::weak_ptr<scene::Backdrop>) {},
            [this](const scene::BakedScene&, std::optional<std::uint32_t>, float) { calls.push_back("still"); });
        launcher.palette = compute_palette(launcher);
    }
};

// A benchmark cycles through the pages the navigation shows: Wardrobe and Shop
// also for an offered claim with the cosmetics off.
TEST(Launcher, TheBenchmarkCyclesThroughThePagesTheNavigationShows) {
    using P = launcher_view::Page;
    const std::vector five = {P::Home, P::Mods, P::Servers, P::Versions, P::Settings};
    const std::vector seven = {P::Home, P::Mods, P::Servers, P::Wardrobe, P::Shop, P::Versions, P::Settings};
    struct Case {
        bool cosmetics;
        std::optional<wardrobe::Claim> claim;
        std::vector<P> pages;
    };
    wardrobe::Claim open;
    open.open = true;
    wardrobe::Claim dated;
    dated.starts_at = 1;
    dated.ends_at = 2;
    const Case cases[] = {
        {false, std::nullopt, five}, {false, wardrobe::Claim{}, five}, {false, open, seven},
        {false, dated, seven},       {true, std::nullopt, seven},
    };
    for (const auto& c : cases) {
        launcher_view::Shell shell;
        shell.cosmetics = c.cosmetics;
        shell.wardrobe.claims.shop_claim = c.claim;
        EXPECT_EQ(launcher_view::bench_pages(shell), c.pages) << c.cosmetics << " " << c.claim.has_value();
    }
}

TEST(Launcher, EachFrameSetsTheLookAndBuildsTheStillBeforeTheGlassFrameBegins) {
    Frames f;
    prepare_frame(f.launcher);
    // No size yet: nothing to bake.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"flags dark", "look", "begin"}));
    EXPECT_EQ(f.bakes, 0);
    f.calls.clear();
    f.launcher.viewport = {1180, 760};
    const auto look = prepare_frame(f.launcher);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"flags dark", "look", "still", "begin"}));
    EXPECT_EQ(f.bakes, 1);
    EXPECT_TRUE(look.show_scene);  // the default palette is dark glass
    EXPECT_FALSE(look.tint);       // the default accent
    EXPECT_EQ(look.blur, f.launcher.palette.look.blur);
    EXPECT_EQ(f.launcher.look, f.launcher.palette.look);
    EXPECT_TRUE(glass_ui::look_state().glass_on);
    EXPECT_EQ(f.launcher.scene->blur(), look.blur);
}

// The installer has no performance setting: its scene keeps performance off
// and the look's blur, shows whenever the palette is dark (a flat theme's too)
// and is not moved by the pointer; the main window's frame is unchanged.
TEST(Launcher, TheInstallersFrameShowsTheSceneWhenDarkWithTheLooksBlurAndNoPointer) {
    struct Case {
        FrameOwner owner;
        std::optional<std::string> theme;
        shared_enums::Appearance appearance;
        bool scene;
    };
    const Case cases[] = {
        {FrameOwner::Installer, std::nullopt, shared_enums::Appearance::Dark, true},
        {FrameOwner::Installer, "nord", shared_enums::Appearance::Dark, true},
        {FrameOwner::Installer, std::nullopt, shared_enums::Appearance::Light, false},
        {FrameOwner::MainWindow, "nord", shared_enums::Appearance::Dark, false},
        {FrameOwner::MainWindow, std::nullopt, shared_enums::Appearance::Dark, true},
    };
    for (const auto& c : cases) {
        Frames f;
        f.launcher.settings.performance = true;
        f.launcher.settings.theme = c.theme;
        f.launcher.settings.appearance = c.appearance;
        f.launcher.palette_dirty = true;
        f.launcher.viewport = {760, 520};
        const auto look = prepare_frame(f.launcher, c.owner);
        const bool installer = c.owner == FrameOwner::Installer;
        const auto where = testing::Message() << installer << " " << c.theme.value_or("glass");
        EXPECT_EQ(look.show_scene, c.scene) << where;
        EXPECT_EQ(look.performance, !installer) << where;
        EXPECT_EQ(f.launcher.scene->performance(), !installer) << where;
        EXPECT_EQ(look.blur, installer ? f.launcher.palette.look.blur : 0.0F) << where;
        EXPECT_EQ(f.launcher.scene->blur(), look.blur) << where;
        EXPECT_EQ(look.follows_pointer, !installer) << where;
        EXPECT_EQ(f.calls.at(0).ends_with("performance"), !installer) << where;
    }
}

// A server choice drawn from the Launcher selects what the open server holds:
// its pending edit, else the stored value, else nothing.
TEST(Launcher, ServerChoicesReadTheOpenServersSettings) {
    Frames f;
    auto& servers = f.launcher.shell.servers;
    servers.settings = *json::parse(R"({"world": {"game_mode": "adventure", "a": {"b": "deep"}}})");
    const auto selected = [&] {
        const auto place = server_choice_setting(f.launcher.choice_context().services, "set-mode", "world.game_mode",
                                                 server_mode_options());
        return place.current;
    };
    EXPECT_EQ(selected(), "adventure");
    servers.pending_settings.emplace_back("world.game_mode", "creative");
    EXPECT_EQ(selected(), "creative");
    EXPECT_EQ(f.launcher.choice_context().services.server_setting_text("world", "difficulty"), "");
    EXPECT_EQ(f.launcher.choice_context().services.server_setting_text("", ""), "");
}

// The data collection pane's count is asked for as a frame begins, on the
// settings page only, and a change is told once; a failed ask keeps the count.
TEST(Launcher, TheOutboxCountIsTakenAsASettingsFrameBeginsAndItsChangeTold) {
    Frames f;
    std::vector<base::Result<json::Value>> answers;
    int asked = 0, told = 0;
    f.launcher.shell_hooks.call = [&](std::string_view name, const json::Value&) -> base::Result<json::Value> {
        EXPECT_EQ(name, "outbox-count");
        return answers.at(static_cast<std::size_t>(asked++));
    };
    f.launcher.outbox_count_changed = [&] { ++told; };
    const auto waiting = [](std::uint64_t n) {
        json::Object answer;
        answer.emplace_back("waiting", n);
        return base::Result<json::Value>(json::Value(std::move(answer)));
    };
    prepare_frame(f.launcher);  // Home: not asked
    EXPECT_EQ(asked, 0);
    f.launcher.shell.page = Page::Settings;
    answers = {waiting(2), waiting(2), base::fail("gone"), waiting(0)};
    for (int i = 0; i < 3; ++i) prepare_frame(f.launcher);
    EXPECT_EQ(f.launcher.outbox_waiting, 2u);
    EXPECT_EQ(told, 1);
    prepare_frame(f.launcher);
    EXPECT_EQ(f.launcher.outbox_waiting, 0u);
    EXPECT_EQ(told, 2);
}

TEST(Launcher, ADirtyPaletteIsRecomputedOnceAndTheTintFollowsTheAccent) {
    Frames f;
    f.launcher.settings.accent = *settings::Accent::parse("blue");
    f.launcher.settings.performance = true;
    prepare_frame(f.launcher);
    EXPECT_EQ(f.launcher.palette.look.accent, colour::default_accent);  // not dirty: not recomputed
    f.launcher.palette_dirty = true;
    const auto look = prepare_frame(f.launcher);
    EXPECT_FALSE(f.launcher.palette_dirty);
    EXPECT_NE(f.launcher.palette.look.accent, colour::default_accent);
    ASSERT_TRUE(look.tint);
    EXPECT_EQ(*look.tint, colour::mix_oklab(f.launcher.palette.look.accent, 0x767676, 0.58F));
    // Performance: no blur for the scene, and the glass state is told.
    EXPECT_EQ(look.blur, 0);
    EXPECT_TRUE(f.launcher.scene->performance());
    EXPECT_EQ(f.calls[0], "flags dark performance");
    // A light palette shows the sky layer and has no tint.
    f.launcher.settings.appearance = shared_enums::Appearance::Light;
    f.launcher.palette_dirty = true;
    const auto light = prepare_frame(f.launcher);
    EXPECT_FALSE(light.show_scene);
    EXPECT_FALSE(light.tint);
}

TEST(Launcher, OnlyARecomputedPaletteIsHandedToTheWidgets) {
    Frames f;
    std::vector<colour::Colour> handed;
    f.launcher.palette_changed = [&](const appearance::Palette& p) { handed.push_back(p.look.accent); };
    prepare_frame(f.launcher);
    EXPECT_TRUE(handed.empty());
    f.launcher.settings.accent = *settings::Accent::parse("blue");
    f.launcher.palette_dirty = true;
    prepare_frame(f.launcher);
    prepare_frame(f.launcher);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], f.launcher.palette.look.accent);
    EXPECT_NE(handed[0], colour::default_accent);
}

TEST(Launcher, TheFrameForgetsAnimationsNotReadAndAsksForFramesWhileOneRuns) {
    Frames f;
    const auto quick = motion_animation(motion::quick, MotionMode::Full);
    prepare_frame(f.launcher);
    f.launcher.animations.value({"fade", 1}, quick);
    EXPECT_TRUE(f.launcher.animations.wants_frame());
    f.now += std::chrono::milliseconds(200);
    prepare_frame(f.launcher);
    f.launcher.animations.value({"fade", 1}, quick);
    EXPECT_FALSE(f.launcher.animations.wants_frame());  // at its end
    prepare_frame(f.launcher);
    prepare_frame(f.launcher);
    EXPECT_EQ(f.launcher.animations.size(), 0u);
}

TEST(Launcher, ATintChangeRetintsTheStillAtOnce) {
    Frames f;
    scene::refresh_current_still(scene::bake_scene(200, 150, 1, false, 0, false), std::nullopt, 0);
    prepare_frame(f.launcher);
    EXPECT_FALSE(scene::current_glass_still()->tint_present);
    f.launcher.settings.accent = *settings::Accent::parse("blue");
    f.launcher.palette_dirty = true;
    prepare_frame(f.launcher);
    EXPECT_TRUE(scene::current_glass_still()->tint_present);
    scene::clear_current_still();
}

}  // namespace

TEST(Launcher, TheWidgetsClicksReachItAndStopOnceItIsGone) {
    Instant now{};
    auto launcher = std::make_shared<Launcher>([&] { return now; });
    launcher->palette = compute_palette(*launcher);
    int redraws = 0;
    launcher->on_redraw = [&] { ++redraws; };
    launcher->pages.server_armed_key = "delete";
    launcher->pages.create_server = CreateServerChoices{};
    const auto& palette = launcher->palette;
    const std::vector<std::function<void()>> clicks = {
        blocks::kind_tabs("mods-kind", blocks::mods_kind_tabs(), launcher->shell.mods.content_kind, palette, launcher).tabs[1].click,
        glass_server_dialog::server_tab_pill(glass_server_dialog::server_tabs[2], 0, palette, launcher).click,
        glass_server_dialog::difficulty_option(glass_server_dialog::difficulties[3], "normal", palette, launcher).click,
        collection::consent_ask_row(collection::telemetry_kinds()[3], launcher->consent_choices, palette, launcher).click,
    };
    for (const auto& click : clicks) click();
    EXPECT_EQ(launcher->shell.mods.content_kind, blocks::mods_kind_tabs()[1].value);
    EXPECT_EQ(launcher->pages.server_tab, 3);
    EXPECT_FALSE(launcher->pages.server_armed_key);
    EXPECT_EQ(launcher->pages.create_server->difficulty, "hard");
    EXPECT_EQ(launcher->consent_choices, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(redraws, 4);
    launcher.reset();
    for (const auto& click : clicks) click();  // the window has closed: nothing happens
}

TEST(Launcher, ChoicesWriteSettingsInItsRootAndKeepAFailure) {
    Frames f;
    f.launcher.settings.performance = true;
    auto save = [&] {
        auto context = f.launcher.choice_context();
        save_choice_settings(context);
    };
    save();  // no root: stays in memory
    EXPECT_FALSE(f.launcher.shell.settings_save_error);
    support::TempDir root;
    auto write_in = [&](std::filesystem::path where) {
        f.launcher.save_settings = [where](const settings::Settings& s) { return settings::save_settings_to(where, s); };
    };
    write_in(root.path());
    save();
    EXPECT_TRUE(std::filesystem::exists(root / settings::file_name));
    write_in(root / settings::file_name / "under-a-file");
    save();
    EXPECT_TRUE(f.launcher.shell.settings_save_error);
    // Until a page brings its own services the palette is recomputed at once.
    f.launcher.settings.appearance = shared_enums::Appearance::Light;
    f.launcher.choice_context().services.recompute_palette();
    EXPECT_FALSE(f.launcher.palette.dark);
}

// The switches only edit; the answer is stored when saved, and a failed write is kept for the pane.
TEST(Launcher, TheConsentAnswerIsStoredOnlyWhenSaved) {
    Frames f;
    std::vector<std::array<bool, 4>> stored;
    std::vector<bool> ping_seen_saves;
    base::Result<void> answer;
    f.launcher.save_consent = [&](const std::array<bool, 4>& choices) {
        stored.push_back(choices);
        return answer;
    };
    f.launcher.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
        ping_seen_saves.push_back(s.ping_notice_seen);
        return base::fail("settings.json: Permission denied (os error 13)");
    };
    f.launcher.set_consent_choice(1, true);
    EXPECT_TRUE(stored.empty());
    answer = base::fail("consent.json: No space left on device (os error 28)");
    f.launcher.save_collection_choice(f.launcher.consent_choices);
    EXPECT_EQ(stored, (std::vector<std::array<bool, 4>>{{false, true, false, false}}));
    EXPECT_EQ(f.launcher.consent_error, "Could not save your choice: consent.json: No space left on device (os error 28)");
    EXPECT_FALSE(f.launcher.consent_answered);
    // The ping notice counts as seen from the first answer on, saved once even when the consent failed.
    EXPECT_EQ(ping_seen_saves, std::vector<bool>{true});
    EXPECT_EQ(f.launcher.shell.settings_save_error, "settings.json: Permission denied (os error 13)");
    answer = {};
    f.launcher.save_collection_choice({});  // "Send nothing"
    EXPECT_EQ(stored.back(), (std::array<bool, 4>{}));
    EXPECT_TRUE(f.launcher.consent_answered);
    EXPECT_EQ(ping_seen_saves.size(), 1U);
    // A later success keeps the failure's line for the pane.
    EXPECT_TRUE(f.launcher.consent_error);
}

// The question waits for the intro, shows until answered, and a save closes the preview.
TEST(Launcher, TheConsentQuestionFollowsTheIntroAndItsAnswer) {
    Frames f;
    int previews = 0;
    f.launcher.read_consent_preview = [&]() -> base::Result<std::pair<std::string, std::string>> {
        ++previews;
        return std::pair<std::string, std::string>("The next batch:", "{\n}");
    };
    f.launcher.save_consent = [](const std::array<bool, 4>&) -> base::Result<void> { return {}; };
    EXPECT_FALSE(f.launcher.consent_question_shown());  // the splash is still up
    finish_intro(f.launcher.intro);
    EXPECT_TRUE(f.launcher.consent_question_shown());
    f.launcher.toggle_consent_preview();
    ASSERT_TRUE(f.launcher.consent_preview);
    f.launcher.toggle_consent_preview();
    EXPECT_FALSE(f.launcher.consent_preview);
    f.launcher.toggle_consent_preview();
    EXPECT_EQ(previews, 2);
    f.launcher.save_collection_choice({false, true, true, false});
    EXPECT_FALSE(f.launcher.consent_preview);
    EXPECT_FALSE(f.launcher.consent_question_shown());
}

namespace {

// Benchmark mode: each frame feeds the session, each pump round steps the script.
TEST(Launcher, TheBenchmarkScriptSwitchesThroughTheShownPagesThenScrollsTheVersions) {
    using namespace std::chrono_literals;
    support::TempDir dir;
    perf::Instant now{std::chrono::hours(1)};
    const perf::Clocks clocks{[&] { return now; }, [] { return perf::WallTime(std::chrono::seconds(1772694249)); }};
    Launcher launcher{[&] { return now; }};
    perf::PerfSession::Setup setup;
    setup.folder = dir / "benchmarks";
    setup.process_start = now;
    setup.clocks = clocks;
    setup.readings = {};
    setup.in_background = [](std::function<void()>) {};
    setup.binary_bytes = std::nullopt;
    launcher.perf_session = std::make_unique<perf::PerfSession>(std::move(setup));
    launcher.bench_script.emplace(dir / "measure.json", clocks, perf::Readings{});
    bool quit = false;
    launcher.shell_hooks.quit = [&] { quit = true; };

    launcher.pump();  // no frame yet: the script waits
    EXPECT_EQ(launcher.shell.page, Page::Home);
    prepare_frame(launcher);
    std::vector<Page> seen;
    for (int i = 0; i < 6; ++i) {
        now += 80ms;
        launcher.pump();
        seen.push_back(launcher.shell.page);
    }
    // Cosmetics off: Home, Mods, Servers, Versions, Settings, and switch k shows position k modulo 5.
    EXPECT_EQ(seen, (std::vector<Page>{Page::Mods, Page::Servers, Page::Versions, Page::Settings, Page::Home, Page::Mods}));
    EXPECT_FALSE(launcher.bench_scrolling());
    now += 4s;
    launcher.pump();
    EXPECT_EQ(launcher.shell.page, Page::Versions);
    EXPECT_TRUE(launcher.bench_scrolling());
    for (int i = 0; i < 200 && !quit; ++i) {
        now += 80ms;
        prepare_frame(launcher);
        launcher.pump();
    }
    EXPECT_TRUE(quit);
    EXPECT_TRUE(std::filesystem::exists(dir / "measure.json"));
}

}  // namespace

// The look asked by TORVANE_LAUNCHER_APPEARANCE is the one the window read as
// it opened, kept with its start variables, whatever the environment says since.
TEST(Launcher, ThePaletteTakesTheAppearanceTheWindowStartedWith) {
    Launcher launcher{steady_clock()};
    launcher.settings.appearance = shared_enums::Appearance::Dark;
    support::ScopedEnv later{{"TORVANE_LAUNCHER_APPEARANCE", "light"}};
    EXPECT_TRUE(compute_palette(launcher).dark);
    launcher.start.appearance = "light";
    EXPECT_FALSE(compute_palette(launcher).dark);
}
