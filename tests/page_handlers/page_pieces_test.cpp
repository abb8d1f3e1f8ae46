#include "page_handlers/page_pieces.hpp"

#include <gtest/gtest.h>

#include <map>

#include "glass_ui/glass_ui.hpp"

namespace page_handlers {
namespace {

TEST(BuildTagHeading, LabelsOrTheTagWithoutItsVs) {
    struct Case {
        const char* tag;
        const char* text;
    };
    const Case cases[] = {
        {"nightly-2026-10-14", "Nightly"},
        {"nightly-2026-10-14-a1b2c3d", "Nightly \xc2\xb7 a1b2c3d"},
        {"imported-2026-12-15-3f9a0c2", "Imported \xc2\xb7 2026-12-15"},
        {"v1.2", "1.2"},
        {"vv1.2", "1.2"},
        {"vvv", ""},
        {"1.21.4", "1.21.4"},
    };
    for (const auto& c : cases) EXPECT_EQ(build_tag_heading(c.tag).text, c.text) << c.tag;
    EXPECT_EQ(build_tag_heading("v1").font_family, "Geist Mono");
}

class Settings : public ServerSettingsView {
public:
    std::string server_setting_text(std::string_view section, std::string_view key) const override {
        asked.emplace_back(std::string(section) + "|" + std::string(key));
        const std::string name = std::string(section) + "." + std::string(key);
        if (auto it = pending.find(name); it != pending.end()) return it->second;
        if (auto it = stored.find(name); it != stored.end()) return it->second;
        return "";
    }
    void set_server_setting(std::string_view setting, std::string_view value) override {
        pending[std::string(setting)] = std::string(value);
    }
    void redraw() override { ++redraws; }
    std::map<std::string, std::string> stored, pending;
    mutable std::vector<std::string> asked;
    int redraws = 0;
};

const ChoiceOptions modes = {{"survival", "Survival"}, {"creative", "Creative"}, {"adventure", "Adventure"}};

std::vector<bool> selected(const ChoiceStrip& strip) {
    std::vector<bool> out;
    for (const auto& s : strip.segments) out.push_back(s.selected);
    return out;
}

TEST(ServerChoiceSetting, PendingWinsAndUnknownSelectsNothing) {
    auto view = std::make_shared<Settings>();
    view->stored["world.game_mode"] = "spectator";
    auto strip = server_choice_setting(view, "set-mode", "world.game_mode", modes);
    EXPECT_EQ(selected(strip), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(strip.segments[1].id, "set-mode-Creative");

    view->pending["world.game_mode"] = "creative";
    EXPECT_EQ(selected(server_choice_setting(view, "set-mode", "world.game_mode", modes)),
              (std::vector<bool>{false, true, false}));

    strip.pick("adventure");
    EXPECT_EQ(view->pending["world.game_mode"], "adventure");
    EXPECT_EQ(view->redraws, 1);

    // A gone view: the click does nothing.
    auto lone = std::make_shared<Settings>();
    auto orphan = server_choice_setting(lone, "set-mode", "world.game_mode", modes);
    lone.reset();
    orphan.pick("creative");
}

TEST(ServerChoiceSetting, SplitsAtTheFirstDot) {
    EXPECT_EQ(split_setting_name("a.b.c"), (std::pair<std::string_view, std::string_view>{"a", "b.c"}));
    EXPECT_EQ(split_setting_name("plain"), (std::pair<std::string_view, std::string_view>{"", ""}));
    auto view = std::make_shared<Settings>();
    server_choice_setting(view, "x", "a.b.c", modes);
    EXPECT_EQ(view->asked, (std::vector<std::string>{"a|b.c"}));
}

TEST(SettingsCards, RestoredNotCleared) {
    auto& flag = glass_ui::look_state().settings_cards_on;
    const bool saved = flag;
    flag = false;
    {
        SettingsCardsOn page;
        EXPECT_TRUE(flag);
        {
            SettingsCardsOn accounts;
            EXPECT_TRUE(flag);
        }
        EXPECT_TRUE(flag);  // the inner scope put back the page's value
    }
    EXPECT_FALSE(flag);
    flag = saved;
}

TEST(ServerRowBase, SelectedFillsOtherwiseHovers) {
    const auto on = server_row_base("row-1", true);
    ASSERT_TRUE(on.background);
    EXPECT_EQ(*on.background, glass_ui::ink(0.1f));
    EXPECT_FALSE(on.hover_style);
    const auto off = server_row_base("row-2", false);
    EXPECT_FALSE(off.background);
    EXPECT_TRUE(off.hover_style);
}

}  // namespace
}  // namespace page_handlers
