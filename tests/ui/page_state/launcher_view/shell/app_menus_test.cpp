// The application's two menus and the actions they name.
#include <gtest/gtest.h>

#include "launcher_view/shell/app_menus.hpp"

namespace {

using launcher_view::AppAction;

// Pins the menu table entry by entry, then checks that building an action from a name and naming
// that action undo each other.
TEST(AppMenus, TwoMenusInOrderEachWithItsAction) {
    const auto& menus = launcher_view::app_menus();
    // Fatal on a mismatch, since the lines below index entries 0 and 1.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].title, "Lumeric Launcher");
    EXPECT_EQ(menus[0].item.label, "Quit Lumeric Launcher");
    EXPECT_EQ(menus[0].item.action, AppAction::Quit);
    EXPECT_EQ(menus[1].title, "Window");
    EXPECT_EQ(menus[1].item.label, "Close Window");
    EXPECT_EQ(menus[1].item.action, AppAction::CloseWindow);
}

TEST(AppMenus, ActionsAreBuiltFromTheirRegisteredNamesWhateverDataComesAlong) {
    const struct {
        const char* name;
        const char* data;
        // Empty where the name must be refused: case and prefix both count, so
        // "torvane_launcher::quit" and a bare "Quit" build nothing.
        std::optional<AppAction> built;
    } cases[] = {
        {"torvane_launcher::Quit", "", AppAction::Quit},
        {"torvane_launcher::Quit", R"({"now": true})", AppAction::Quit},
        {"torvane_launcher::CloseWindow", "junk", AppAction::CloseWindow},
        {"torvane_launcher::quit", "", std::nullopt},
        {"Quit", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(launcher_view::build_action(c.name, c.data), c.built);
        // A refused name leaves no action to dereference, so the way back is checked for the
        // others only.
        if (c.built) {
            EXPECT_EQ(launcher_view::action_name(*c.built), c.name);
        }
    }
}

}  // namespace
