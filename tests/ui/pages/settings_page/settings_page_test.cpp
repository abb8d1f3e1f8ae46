// The settings page's data: the section the pane's scroll reads as active,
// the update status lines with their buttons, and the switches' texts.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "settings_page/settings_page.hpp"

namespace {

using settings_page::active_section;

TEST(SettingsNavigation, TheReadingLineFollowsTheScroll) {
    // Eight sections 300 px apart in a 600 px pane that scrolls 1500 px.
    const std::vector<double> tops = {0, 300, 600, 900, 1200, 1500, 1800, 2100};
    struct Case {
        double scroll, max;
        std::size_t active;
    };
    const Case cases[] = {
        {0, 1500, 0},     // the line at 180.5: only the first has begun
        {120, 1500, 1},   // the second's top at 180 sits on the line
        {119, 1500, 0},   // ...and just below it
        {1500, 1500, 7},  // scrolled to the end: the line at the pane's bottom
        {0, 0, 0},        // nothing to scroll: the fixed line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll);
        EXPECT_EQ(active_section(tops, 600, c.scroll, c.max), c.active);
    }
    // Short content that fits: the line stays at 30 % plus half a pixel.
    EXPECT_EQ(active_section({0, 100, 180, 181}, 600, 0, 0), 2u);
    EXPECT_EQ(active_section({}, 600, 0, 0), 0u);
    EXPECT_EQ(active_section(tops, 600, 0, std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_TRUE(settings_page::wide_layout(1180));
    EXPECT_FALSE(settings_page::wide_layout(1179.5));
}

// Tops come from the laid-out pane plus the scroll, and end at the first
// section not placed: before any layout nothing reads as active but the first.
TEST(SettingsNavigation, SectionTopsEndAtTheFirstSectionNotPlaced) {
    using settings_page::section_tops;
    using Tops = std::vector<std::optional<double>>;
    struct Case {
        const char* what;
        Tops in_pane;
        double scroll;
        std::vector<double> tops;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"all placed, scrolled 250", {-250, 50, 350}, 250, {0, 300, 600}},
        {"the third not placed yet", {0, 300, std::nullopt, 900}, 0, {0, 300}},
        {"nothing placed yet", {std::nullopt, std::nullopt}, 0, {}},
        {"a place that is no number", {0, nan, 600}, 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(section_tops(c.in_pane, c.scroll), c.tops);
    }
    // Unplaced sections all at 0 would make the last one active; cut off, the first is.
    const Tops before_layout = {0, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(active_section(section_tops(before_layout, 0), 600, 0, 0), 0u);
    EXPECT_EQ(active_section({0, 0, 0, 0}, 600, 0, 0), 3u);
}

TEST(SettingsStatus, TheGameLineChecksUntilTheCheckAnswers) {
    launcher_view::Shell shell;
    auto status = settings_page::game_status(shell);
    EXPECT_EQ(status.text, "Checking…");
    EXPECT_EQ(status.tone, settings_page::Status::Tone::Warning) << "no green dot before an answer";
    shell.release_check_answered = true;
    EXPECT_EQ(settings_page::game_status(shell).text, "Up to date");
    shell.release_check_error = "HTTP 500";
    EXPECT_EQ(settings_page::game_status(shell).text, "HTTP 500");
    shell.latest_release = "v1.4.4";
    status = settings_page::game_status(shell);
    EXPECT_EQ(status.text, "v1.4.4 available");
    EXPECT_EQ(status.button_id, "settings-install");
    shell.installing_tag = "v1.4.4";
    EXPECT_FALSE(settings_page::game_status(shell).button_id) << "no Install while one runs";
    shell.latest_release = "nightly-2026-02-20-abc";
    shell.release_records = {{"nightly-2026-02-20-abc", "Nightly Feb 20", "", "2026-02-20", "", 1}};
    EXPECT_EQ(settings_page::game_status(shell).text, "Nightly Feb 20 available");
}

TEST(SettingsStatus, TheLauncherLineFollowsItsUpdate) {
    using State = launcher_view::UpdateNotice::State;
    launcher_view::Shell shell;
    struct Case {
        launcher_view::UpdateNotice notice;
        launcher_view::UpdateBlock block;
        std::string text;
        std::string button;
    };
    const Case cases[] = {
        {{}, launcher_view::UpdateBlock::None, "1.5.0", "check"},
        {{State::Downloading, "1.6.0", 0.426F, ""}, launcher_view::UpdateBlock::None,
         "1.5.0  ·  downloading 1.6.0, 43%", ""},
        {{State::Ready, "1.6.0", 1, ""}, launcher_view::UpdateBlock::None, "1.5.0  ·  1.6.0 available", "update-settings"},
        {{State::Failed, "1.6.0", 0, ""}, launcher_view::UpdateBlock::Managed,
         "1.5.0  ·  Update this launcher with your package manager.", ""},
        {{State::Failed, "1.6.0", 0, "no space"}, launcher_view::UpdateBlock::None,
         "1.5.0  ·  the update failed: no space", "check"},
        {{State::DownloadFailed, "1.6.0", 0, "HTTP 404"}, launcher_view::UpdateBlock::None,
         "1.5.0  ·  the update failed: HTTP 404", "check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        shell.update_notice = c.notice;
        shell.update_block = c.block;
        const auto status = settings_page::launcher_status(shell, "1.5.0");
        EXPECT_EQ(status.text, c.text);
        EXPECT_EQ(status.button_id.value_or(""), c.button);
    }
    shell.update_notice = {};
    shell.release_check_answered = true;
    EXPECT_EQ(settings_page::launcher_status(shell, "1.5.0").text, "1.5.0  ·  up to date");
    shell.launcher_release = "1.6.0";
    EXPECT_EQ(settings_page::launcher_status(shell, "1.5.0").text, "1.5.0  ·  1.6.0 available");
}

TEST(SettingsSwitches, StatesAndThePruneCount) {
    settings::Settings settings;
    auto shown = settings_page::switches(settings);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].on && shown[1].on && shown[2].on) << "unset keys read on";
    EXPECT_NE(shown[1].description.find("Keeps the 2 newest"), std::string::npos);
    for (const auto& [keep, text] : {std::pair<std::uint64_t, const char*>(0, "Keeps the 1 newest"), {7, "Keeps the 7 newest"}}) {
        settings.keep_versions = keep;
        EXPECT_NE(settings_page::switches(settings)[1].description.find(text), std::string::npos) << keep;
    }
    settings.skip_opening = true;
    settings.prune_old_versions = false;
    shown = settings_page::switches(settings);
    EXPECT_FALSE(shown[1].on);
    EXPECT_FALSE(shown[2].on);
    settings.appearance = shared_enums::Appearance::System;
    const auto choices = settings_page::appearance_choices(settings);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[2].id, "appearance-System");
    EXPECT_TRUE(choices[2].selected);
}

// The game tile names the selected build: "Nightly" when none is; a Nightly
// the release list holds by its title; any other tag, or one the list does not
// hold yet, as it is.
TEST(SettingsUpdates, TheGameTileNamesTheSelectedBuild) {
    launcher_view::Shell shell;
    settings::Settings settings;
    EXPECT_EQ(settings_page::selected_version_label(shell, settings), "Nightly");
    settings.selected = "nightly-2026-02-20-abc1234def";
    EXPECT_EQ(settings_page::selected_version_label(shell, settings), "nightly-2026-02-20-abc1234def");
    shell.release_records.push_back({"nightly-2026-02-20-abc1234def", "Nightly · Feb 20", "", "", "", {}, true, false});
    shell.release_records.push_back({"v1.4.3", "Torvane 1.4.3: Embers", "", "", "", {}, false, false});
    EXPECT_EQ(settings_page::selected_version_label(shell, settings), "Nightly · Feb 20");
    settings.selected = "v1.4.3";
    EXPECT_EQ(settings_page::selected_version_label(shell, settings), "v1.4.3");
    EXPECT_FALSE(settings_page::tiles_side_by_side(1199));
    EXPECT_TRUE(settings_page::tiles_side_by_side(1200));
}

}  // namespace
