/*
 * Builds the server dialog's tab pills and difficulty options against a recording view and calls
 * their click handlers directly, with no window. Selection is worked out when a pill or option is
 * built, from the state passed in; a click goes to the view, which writes down what it was told.
 */
#include <gtest/gtest.h>

#include "glass_server_dialog/glass_server_dialog.hpp"

namespace glass_server_dialog {
namespace {

const appearance::Palette palette = appearance::resolve_appearance(shared_enums::Appearance::Light, {},
                                                                   appearance::WindowAppearance::Light, std::nullopt);

// Refuses a new difficulty once dialog_open is false, so the rule that a late click changes
// nothing is kept here in the view; the option still calls redraw.
struct RecordingView : launcher_view::ServersView {
    bool dialog_open = true;
    std::uint8_t tab = 0;
    std::string difficulty = "normal";
    bool armed = true;
    int redraws = 0;
    void set_server_tab(std::uint8_t t) override { tab = t; }
    void clear_armed_key() override { armed = false; }
    void set_create_difficulty(std::string_view value) override {
        if (dialog_open) difficulty = value;
    }
    void redraw() override { ++redraws; }
};

TEST(ServerTabs, IdsStayEnglishAndOverviewSelectsNone) {
    auto view = std::make_shared<RecordingView>();
    // The tab byte is one past the index in server_tabs: 0 selects no pill, 1 the first, and a
    // click on the second stores 2.
    for (const auto& entry : server_tabs) {
        const ServerTabPill p = server_tab_pill(entry, 0, palette, view);
        EXPECT_FALSE(p.pill.selected) << p.pill.id;
    }
    const ServerTabPill players = server_tab_pill(server_tabs[0], 1, palette, view);
    EXPECT_EQ(players.pill.id, "server-tab-Players");
    EXPECT_TRUE(players.pill.selected);
    const ServerTabPill settings = server_tab_pill(server_tabs[1], 1, palette, view);
    EXPECT_EQ(settings.pill.id, "server-tab-Settings");
    settings.click();
    EXPECT_EQ(view->tab, 2);
    EXPECT_FALSE(view->armed);
    EXPECT_EQ(view->redraws, 1);
}

TEST(DifficultyChoice, OnlyTheChosenOneIsSelectedAndAClickAfterTheDialogClosedChangesNothing) {
    auto view = std::make_shared<RecordingView>();
    std::vector<DifficultyOption> options;
    for (const auto& d : difficulties) options.push_back(difficulty_option(d, view->difficulty, palette, view));
    for (const auto& o : options) EXPECT_EQ(o.selected, o.id == "create-difficulty-normal") << o.id;
    EXPECT_EQ(options[2].fill, glass_ui::ink(0.14F));
    EXPECT_EQ(options[2].label.weight, 500);
    EXPECT_EQ(options[3].label.colour, glass_ui::ink(0.65F));
    EXPECT_EQ(options[3].hover_text, glass_ui::ink(1));

    options[3].click();
    EXPECT_EQ(view->difficulty, "hard");
    view->dialog_open = false;
    options[0].click();
    EXPECT_EQ(view->difficulty, "hard");
    EXPECT_EQ(view->redraws, 2);  // notified either way
    // Drops the test's own pointer. The last click has no expectation after it: it passes by
    // returning without a crash.
    view.reset();
    options[1].click();
}

}  // namespace
}  // namespace glass_server_dialog
