// The glass side list's instance row menu in the real window, headless: its
// button and a right press open it beside the row, within the window; its
// delete asks twice and then for a yes; its shortcut lands on the desktop; its
// folder is made and opened; the flat look shows none.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "pictures/pictures.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scripted.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

using Facts = window_test::GrabFacts;

std::map<std::string, std::string> environment(const support::TempDir& home) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"TORVANE_TEST_WINDOW_GRAB", root + "/grab"},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    return env;
}

// The instance "Survival" (id "survival") beside the game's own.
void make_survival(const support::TempDir& home) {
    const auto made = window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"},
                                               environment(home));
    ASSERT_EQ(made.exit_code, 0) << made.err;
}

Facts run(const support::TempDir& home, const std::string& steps, std::map<std::string, std::string> extra = {}) {
    fs::remove_all(home / "grab");
    return {window_test::headless_window(environment(home), home / "grab", steps, extra,
                                         window_test::missing_items_only())};
}

}  // namespace

TEST(RowMenuWindow, OpensBesideItsRowAndClosesAsThePlayerExpects) {
    support::TempDir home;
    make_survival(home);
    struct Case {
        const char* steps;
        bool open;
        const char* row = "side-instance-survival";
    };
    const Case cases[] = {
        {"click side-more-survival", true},
        {"right-click side-instance-survival", true},
        // The same button again closes it; the press that closed it does not reopen it.
        {"click side-more-survival; click side-more-survival", false},
        {"click side-more-survival; click-at 900 600", false},
        {"click side-more-survival; right-click side-instance-survival", false},
        // On another row the closing press opens nothing; the next right press opens that row's.
        {"right-click side-instance-survival; right-click side-instance-torvane", false},
        {"right-click side-instance-survival; right-click side-instance-torvane; right-click side-instance-torvane", true,
         "side-instance-torvane"},
        // A command closes it.
        {"click side-more-survival; click row-menu-export", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const auto facts = run(home, c.steps);
        EXPECT_EQ(facts.shown("row-menu"), c.open);
        if (!c.open) continue;
        EXPECT_EQ(facts.text("row-menu-edit-label"), "Edit…");
        EXPECT_EQ(facts.text("row-menu-shortcut-label"), "Create a desktop shortcut");
        EXPECT_EQ(facts.text("row-menu-delete-label"), "Delete…");
        // Beside the row, its top 8 px above the row's middle less 16.
        const double row_right = facts.number(c.row, "x") + facts.number(c.row, "width");
        EXPECT_EQ(facts.number("row-menu", "x"), row_right + 6);
        EXPECT_EQ(facts.number("row-menu", "y"), facts.number(c.row, "y") + 12 - 8);
        EXPECT_GE(facts.number("row-menu", "width"), 250);
    }
}

// The menu button's second press anywhere on the button closes the menu: the
// press that closed it from outside is the button's own, not its middle.
TEST(RowMenuWindow, ThePressAnywhereOnTheOpenRowsButtonClosesIt) {
    support::TempDir home;
    make_survival(home);
    const auto shown = run(home, "click side-more-survival");
    ASSERT_TRUE(shown.shown("row-menu"));
    const int x = static_cast<int>(shown.number("side-more-survival", "x")) + 5;
    const int y = static_cast<int>(shown.number("side-more-survival", "y")) + 6;
    const auto again = run(home, fmt::format("click side-more-survival; click-at {} {}", x, y));
    EXPECT_FALSE(again.shown("row-menu"));
    const auto third = run(home, fmt::format("click side-more-survival; click-at {} {}; click-at {} {}", x, y, x, y));
    EXPECT_TRUE(third.shown("row-menu")) << "a later press opens it again";
}

TEST(RowMenuWindow, StaysInsideASmallWindow) {
    support::TempDir home;
    make_survival(home);
    const auto narrow = run(home, "resize 300 600; wait 100; right-click side-instance-survival");
    ASSERT_TRUE(narrow.shown("row-menu"));
    EXPECT_LE(narrow.number("row-menu", "width"), 284);
    EXPECT_GE(narrow.number("row-menu", "x"), 8);
    // A low window lifts the menu to 330 px above its bottom.
    const auto low = run(home, "resize 1000 420; wait 100; right-click side-instance-survival");
    ASSERT_TRUE(low.shown("row-menu"));
    EXPECT_LT(low.number("row-menu", "y"), low.number("side-instance-survival", "y"));
    EXPECT_EQ(low.number("row-menu", "y"), 90);
}

// Delete is clicked twice, then answered; the game's own instance, or one
// whose game runs, cannot be deleted from here.
TEST(RowMenuWindow, DeleteArmsThenAsksThenTrashes) {
    support::TempDir home;
    make_survival(home);
    const auto armed = run(home, "click side-more-survival; click row-menu-delete");
    EXPECT_TRUE(armed.shown("row-menu"));
    EXPECT_EQ(armed.text("row-menu-delete-label"), "Click again to delete");

    const auto asked = run(home, "click side-more-survival; click row-menu-delete; click row-menu-delete");
    EXPECT_FALSE(asked.shown("row-menu"));
    EXPECT_EQ(asked.text("row-menu-question"),
              "Move Survival to the Trash, with its worlds and settings? You can get it back from there.");
    const auto kept = run(home, "click side-more-survival; click row-menu-delete; click row-menu-delete; "
                                "click row-menu-keep");
    EXPECT_FALSE(kept.shown("row-menu-confirm"));
    EXPECT_TRUE(fs::is_directory(home / "game" / "instances" / "survival"));
    // The next opening forgets the first click.
    EXPECT_EQ(run(home, "click side-more-survival; click row-menu-delete; click-at 900 600; "
                        "click side-more-survival").text("row-menu-delete-label"),
              "Delete…");

    const auto own = run(home, "click side-more-torvane; click row-menu-delete; click row-menu-delete");
    EXPECT_TRUE(own.shown("row-menu"));
    EXPECT_EQ(own.text("row-menu-delete-label"), "Delete…");
    EXPECT_EQ(own.number("row-menu-delete", "opacity", 1), 0.4);
    EXPECT_FALSE(own.shown("row-menu-confirm"));

    const auto trashed = run(home, "click side-more-survival; click row-menu-delete; click row-menu-delete; "
                                   "click row-menu-trash; wait-for toast-text Deleted");
    EXPECT_FALSE(trashed.shown("row-menu-confirm"));
    EXPECT_EQ(trashed.text("toast-text"), "Deleted Survival");
    EXPECT_FALSE(trashed.shown("side-instance-survival"));
    EXPECT_FALSE(fs::exists(home / "game" / "instances" / "survival"));
    EXPECT_TRUE(fs::is_directory(home / "data" / "Trash" / "files"));
}

TEST(RowMenuWindow, TheShortcutIsMadeThenMovedToTheTrash) {
    support::TempDir home;
    make_survival(home);
    fs::create_directories(home / "Desktop");
    const auto made = run(home, "click side-more-survival; click row-menu-shortcut; wait 100");
    EXPECT_FALSE(made.shown("row-menu"));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(home / "Desktop")) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(made.text("toast-text"), files[0].filename().string() + " is on your desktop: it plays Survival.");

    const auto label = run(home, "click side-more-survival");
    EXPECT_EQ(label.text("row-menu-shortcut-label"), "Remove the desktop shortcut");
    const auto removed = run(home, "click side-more-survival; click row-menu-shortcut; wait 100");
    EXPECT_EQ(removed.text("toast-text"), "Survival's shortcut is in the trash.");
    EXPECT_TRUE(fs::is_empty(home / "Desktop"));
}

TEST(RowMenuWindow, TheFolderIsMadeAndOpened) {
    support::TempDir home;
    make_survival(home);
    const fs::path folder = home / "game" / "instances" / "survival";
    fs::remove_all(folder / "mods");
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const auto facts = run(home, "click side-more-survival; click row-menu-folder; wait 200",
                           {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                            {"SCRIPTED_PROGRAM", opener.variable()}});
    EXPECT_FALSE(facts.shown("row-menu"));
    EXPECT_EQ(facts.text("toast-text"), "Opened ~/game/instances/survival");
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{folder.string()}}));
}

// The launch settings and duplicate go Home on the instance; the flat look has no menu.
TEST(RowMenuWindow, SelectingCommandsAndTheFlatLook) {
    support::TempDir home;
    make_survival(home);
    const auto launch = run(home, "click side-more-survival; click row-menu-launch");
    EXPECT_EQ(launch.text("shown-page"), "Home");
    EXPECT_NE(support::read_file(home / "launcher" / "settings.json").find("\"survival\""), std::string::npos);

    std::ofstream(home / "launcher" / "settings.json") << R"({"theme": "nord"})";
    const auto flat = run(home, "right-click side-instance-survival");
    EXPECT_FALSE(flat.shown("row-menu"));
    EXPECT_FALSE(flat.shown("side-more-survival"));
}

// The open menu in the dark and light glass looks, kept as row-menu-<look>.png under test-shots.
TEST(RowMenuWindow, GrabsInBothGlassLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        support::TempDir home;
    make_survival(home);
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": ")" << look << R"("})";
        const fs::path shot = shots / (std::string("row-menu-") + look + "-glass.png");
        fs::remove(shot);
        const auto facts = run(home, "click side-more-survival; grab " + shot.string());
        EXPECT_TRUE(facts.shown("row-menu"));
        EXPECT_TRUE(fs::is_regular_file(shot));
    }
}

namespace {

// A row's menu button is the kit's icon button: under the pointer the 8% ink
// layer, while its menu is open a 12% ink fill and no layer.
TEST(RowMenuWindow, TheMenuButtonIsTheKitsIconButton) {
    support::TempDir home;
    make_survival(home);
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    const auto fill = [&](const Facts& facts) {
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        EXPECT_TRUE(shot && facts.element("side-more-survival"));
        if (!shot || !facts.element("side-more-survival")) return std::pair{0, 0};
        const auto y = static_cast<std::size_t>(facts.number("side-more-survival", "y") + 16);
        const auto x = static_cast<std::size_t>(facts.number("side-more-survival", "x"));
        const auto green = [&](std::size_t px) { return static_cast<int>(shot->rgba[(y * shot->width + px) * 4 + 1]); };
        return std::pair{green(x + 3), green(x - 3)};
    };
    const auto over = [](int under, double alpha) { return static_cast<int>(std::lround(under + (255 - under) * alpha)); };
    // Reached across its row, as a pointer comes to it.
    const auto hovered = run(home, "hover side-instance-survival; wait 100; hover side-more-survival; wait 200");
    EXPECT_EQ(hovered.number("side-more-survival", "width"), 32);
    EXPECT_TRUE(hovered.shown("side-more-survival-fade"));
    const auto [lit, beside] = fill(hovered);
    EXPECT_NEAR(lit, over(beside, 0.08), 2) << "8% ink";
    // Back on the row from its button, the row is lit under the pointer again.
    const auto row_at = [&](const Facts& facts) {
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        if (!shot || !facts.element("side-instance-survival")) return -1;
        const auto y = static_cast<std::size_t>(facts.number("side-instance-survival", "y") + 8);
        const auto x = static_cast<std::size_t>(facts.number("side-instance-survival", "x") + 60);
        return static_cast<int>(shot->rgba[(y * shot->width + x) * 4 + 1]);
    };
    const int on_row = row_at(run(home, "hover side-instance-survival; wait 200"));
    const int back = row_at(run(home, "hover side-instance-survival; wait 100; hover side-more-survival; wait 100; "
                                      "hover side-instance-survival; wait 200"));
    EXPECT_NEAR(back, on_row, 1);
    EXPECT_GT(on_row, row_at(run(home, "hover nav-Home; wait 200"))) << "the row lit under the pointer";
    const auto open = run(home, "click side-more-survival; hover nav-Home; wait 200");
    EXPECT_TRUE(open.shown("row-menu"));
    EXPECT_FALSE(open.element("side-more-survival-fade")) << "no layer while its menu is open";
    const auto [held, beside_held] = fill(open);
    EXPECT_NEAR(held, over(beside_held, 0.12), 2) << "12% ink";
}

}  // namespace
