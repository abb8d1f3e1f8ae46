// The settings page as a player meets it: its navigation by the window's
// width, the highlight following the pane's scroll, the update lines, and a
// switch's click reaching settings.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "data_roots.hpp"
#include "file_dialog.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "pictures/pictures.hpp"
#include "support/png.hpp"
#include "support/fake_http.hpp"
#include "support/fake_microsoft.hpp"
#include "support/fake_status.hpp"
#include "support/overrides.hpp"
#include "platform/process.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace fs = std::filesystem;

namespace {

// An extra variable's value that leaves the variable out.
const std::string unset = "\x01unset";

struct SettingsPage : ::testing::Test {
    support::TempDir home;

    void SetUp() override {
        fs::create_directories(home / "launcher");
        fs::create_directories(home / "game");
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0})";
        // The game's own name, so its chip shows.
        std::ofstream(home / "game/torvane-player.txt") << "name:Steve\n";
    }
    // A headless run on the Settings page playing `steps`, with `extra` set
    // last (`unset` leaves a variable out).
    std::map<std::string, std::string> environment(const std::string& steps,
                                                   const std::map<std::string, std::string>& extra) const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_LAUNCHER_PAGE", "settings"}});
        window_test::make_headless(env, home / "grab", steps);
        for (const auto& [name, value] : extra) env[name] = value;
        for (auto it = env.begin(); it != env.end();) it = it->second == unset ? env.erase(it) : std::next(it);
        return env;
    }
    // A wrapper that writes `replacement` over `target` behind the window's
    // back once the window plays `edit_step()`, which waits until it is written.
    std::vector<std::string> edited_behind_the_window(const fs::path& target, const fs::path& replacement) const {
        fs::remove(home / "drawn");
        fs::remove(home / "edited");
        return {"/bin/sh", "-c",
                R"(d=$1 e=$2 a=$3 o=$4; shift 4; (n=0; while [ ! -e "$d" ] && [ $n -lt 600 ]; do sleep 0.05; )"
                R"(n=$((n+1)); done; cp "$o" "$a" && : > "$e") >/dev/null 2>&1 & exec "$@")",
                "sh", (home / "drawn").string(), (home / "edited").string(), target.string(), replacement.string()};
    }
    std::string edit_step() const {
        return fmt::format("touch {}; wait-file {}", (home / "drawn").string(), (home / "edited").string());
    }
    // A wrapper that holds `file` read-only in the program's own mount
    // namespace (root writes through file modes; a mount point can be neither
    // written nor replaced); empty where this machine cannot.
    static std::vector<std::string> held_read_only(const fs::path& file) {
        const std::vector<std::string> wrapper = {
            "/usr/bin/unshare", "-m", "/bin/sh", "-c", "mount --bind -o ro \"$1\" \"$1\" && shift && exec \"$@\"", "sh",
            file.string()};
        std::vector<std::string> probe(wrapper.begin() + 1, wrapper.end());
        probe.insert(probe.end(), {"/bin/sh", "-c", "[ ! -w \"$0\" ]", file.string()});
        if (window_test::run_program(wrapper.front(), probe, {{"PATH", "/usr/bin:/bin"}}).exit_code != 0) return {};
        return wrapper;
    }
    // `strict`: no step may miss its item (a window started again by the
    // program plays the same steps on another state). `wrapper`: a program
    // and its arguments that start the launcher, named last.
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {},
                                  bool strict = true, const std::vector<std::string>& wrapper = {}) const {
        const auto env = environment(steps, extra);
        std::vector<std::string> args(wrapper.begin() + (wrapper.empty() ? 0 : 1), wrapper.end());
        if (!wrapper.empty()) args.push_back(support::launcher_path());
        auto ran = window_test::run_program(wrapper.empty() ? support::launcher_path() : wrapper.front(), args, env);
        // The page's text fields once told a binding of theirs its inputs
        // changed while it read them, at every opening: binding loops stay checked.
        return {window_test::checked_facts(ran, home / "grab", {.pointer = strict})};
    }
};

// A wide window keeps the navigation in its 210 px column; a narrower one puts
// the strip above the pane. A click on an entry brings its section to the
// pane's top and lights the entry; the end of the pane lights the last one.
// (The window's own width decides, not the page's.)
TEST_F(SettingsPage, NavigationByWidthAndScroll) {
    // A short window, so the sections after Network fill the pane below it.
    auto facts = window("resize 1180 420; wait-for opening-label; wait 300; click settings-nav-3; "
                        "wait-for settings-active 3");
    EXPECT_EQ(facts.number("settings-nav", "width"), 210);
    EXPECT_FALSE(facts.shown("settings-nav-strip"));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(facts.shown("settings-nav-" + std::to_string(i))) << i;
    EXPECT_EQ(facts.text("settings-nav-3-label"), "Network");
    EXPECT_NEAR(facts.number("settings-heading-3", "y") - facts.number("settings-pane", "y"), 20, 1)
        << "Network at the pane's top";
    // A section's panel keeps 8 px of padding; its heading lines up with the rows' texts.
    EXPECT_EQ(facts.number("game-tile", "x") - facts.number("settings-section-1", "x"), 8);
    EXPECT_EQ(facts.number("settings-heading-3", "x") - facts.number("settings-section-3", "x"), 24);

    facts = window("wait-for opening-label; wait 300; click settings-nav-7; wait-for settings-active 7");
    EXPECT_EQ(facts.text("settings-active"), "7");

    facts = window("resize 1100 760; wait-for settings-nav-strip");
    EXPECT_TRUE(facts.shown("settings-nav-strip"));
    EXPECT_LT(facts.number("settings-nav-strip", "y"), facts.number("settings-pane", "y"));
}

// A navigation entry under the pointer keeps its label at 65 % ink over the
// faint tint (the active one aside, in full ink), in the dark and the light
// appearance alike.
TEST_F(SettingsPage, AHoveredNavigationEntrysLabelKeepsItsInk) {
    struct Case {
        const char* settings;
        const char* ink;
    };
    for (const auto& c : {Case{R"({"keep_versions": 0})", "#ffffff"},
                          Case{R"({"keep_versions": 0, "appearance": "light"})", "#100a1f"}}) {
        SCOPED_TRACE(c.settings);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        const auto rest = window("wait-for opening-label; wait 300");
        EXPECT_NEAR(rest.number("settings-nav-3-label", "textAlpha"), 0.65, 0.01);
        const auto hovered = window("wait-for opening-label; wait 300; hover settings-nav-3; wait 300");
        EXPECT_NEAR(hovered.number("settings-nav-3-label", "textAlpha"), 0.65, 0.01);
        EXPECT_EQ(hovered.element("settings-nav-3-label")->find("textColour")->as_string()->view(), c.ink);
        EXPECT_NEAR(hovered.number("settings-nav-0-label", "textAlpha"), 1.0, 0.01) << "the active entry";
    }
}

// A saved account's row, and in a flat theme an offline name's and the
// Microsoft account's card, is a settings card: under the pointer its
// background is ink at 5 % and its title full ink, while the row beside it
// stays untinted; in the glass look and a flat theme, dark and light.
TEST_F(SettingsPage, ASettingsCardUnderThePointerTakesTheFaintTintAndFullInk) {
    std::ofstream(home / "launcher/accounts.json")
        << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"},)"
        << R"( {"uuid": "fedcba9876543210fedcba9876543210", "name": "Bea"}], "offline": ["Kai_7"]})";
    struct Card {
        std::string hovered;  // the card under the pointer
        std::string tint;
        std::string title;
    };
    const Card account{"microsoft-account-0-row", "microsoft-account-0-row-tint", "microsoft-account-0"};
    const Card name{"offline-name-0-row", "offline-name-0-row-tint", "offline-name-0"};
    const Card microsoft{"account-card", "account-card-tint", "account-card-title"};
    struct Case {
        const char* settings;
        const char* ink;
        std::vector<Card> cards;
    };
    for (const auto& c : {Case{R"({"keep_versions": 0})", "#ffffff", {account}},
                          Case{R"({"keep_versions": 0, "appearance": "light"})", "#100a1f", {account}},
                          Case{R"({"keep_versions": 0, "theme": "nord"})", "#ffffff", {account, name, microsoft}},
                          Case{R"({"keep_versions": 0, "theme": "nord", "appearance": "light"})", "#100a1f",
                               {account, name, microsoft}}}) {
        SCOPED_TRACE(c.settings);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        for (const auto& card : c.cards) {
            SCOPED_TRACE(card.hovered);
            const auto facts = window("wait-for microsoft-account-1-text; wait-for " + card.title + "; wait 300; hover " +
                                      card.hovered + " 0.05; wait 300");
            const auto colour = [&](const std::string& id, const char* field) {
                const auto* element = facts.element(id);
                return element && element->find(field) ? std::string(element->find(field)->as_string()->view()) : "";
            };
            EXPECT_EQ(colour(card.tint, "fill"), c.ink);
            EXPECT_NEAR(facts.number(card.tint, "fillAlpha"), 0.05, 0.005);
            EXPECT_EQ(colour(card.title, "textColour"), c.ink);
            EXPECT_NEAR(facts.number(card.title, "textAlpha"), 1.0, 0.01);
            EXPECT_EQ(facts.number("microsoft-account-1-row-tint", "fillAlpha"), 0) << "the row beside it";
        }
        if (c.cards.size() > 1) {
            // The flat theme's own text colour at rest, unlike the ink.
            const auto rest = window("wait-for microsoft-account-1-text; wait-for offline-name-0; wait 300");
            for (const auto* title : {"offline-name-0", "account-card-title"})
                EXPECT_NE(rest.element(title)->find("textColour")->as_string()->view(), c.ink) << title;
        }
    }
}

// In a window too short for its eight entries the navigation column stops at
// the page's bottom and its entries scroll inside it: the wheel brings the
// last one into view, and its click lights it.
TEST_F(SettingsPage, AShortWindowsNavigationScrollsWithinThePage) {
    const auto facts = window("resize 1180 420; wait-for opening-label; wait 300; wheel settings-nav -3000; "
                              "click settings-nav-7; wait-for settings-active 7");
    const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
    EXPECT_LE(bottom("settings-nav"), bottom("settings-page"));
    EXPECT_EQ(bottom("settings-nav"), bottom("settings-pane")) << "the column ends with the pane";
    EXPECT_LE(bottom("settings-nav-7"), bottom("settings-nav"));
    EXPECT_GE(facts.number("settings-nav-7", "y"), facts.number("settings-nav", "y"));
    EXPECT_EQ(facts.text("settings-active"), "7");
}

// A flat theme draws one column: the heading, then the sections one below the
// other, each under its heading with the section's icon (20 px above it after
// the first, 12 px below), no navigation and no pane of its own; the data
// collection pane follows About untitled, and the agent block comes last.
// At the default size and in a wide window alike.
TEST_F(SettingsPage, TheFlatLookIsOneColumnOfSections) {
    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "theme": "nord"})";
    for (const char* size : {"", "resize 1600 900; "}) {
        SCOPED_TRACE(size);
        const auto facts = window(std::string(size) + "wait-for opening-label; reveal settings-agents; wait 200");
        for (const char* glass_only : {"settings-nav", "settings-nav-strip", "settings-pane", "settings-nav-0"})
            EXPECT_FALSE(facts.shown(glass_only)) << glass_only;
        const std::array<const char*, 7> titles = {"Account", "Updates", "Launcher", "Network", "Game", "AI", "About"};
        double previous_end = facts.number("settings-subtitle", "y") + facts.number("settings-subtitle", "height");
        for (std::size_t i = 0; i < titles.size(); ++i) {
            SCOPED_TRACE(titles[i]);
            const std::string heading = fmt::format("settings-heading-{}", i);
            const std::string rows = fmt::format("settings-rows-{}", i);
            EXPECT_EQ(facts.text(heading), titles[i]);
            EXPECT_TRUE(facts.shown(heading + "-icon"));
            EXPECT_NEAR(facts.number(heading, "y") - previous_end, 20, 1);
            EXPECT_NEAR(facts.number(rows, "y") - (facts.number(heading, "y") + facts.number(heading, "height")), 12, 1);
            EXPECT_EQ(facts.number(rows, "x"), facts.number("settings-title", "x")) << "one column";
            previous_end = facts.number(rows, "y") + facts.number(rows, "height");
        }
        EXPECT_FALSE(facts.shown("settings-heading-7"));
        EXPECT_NEAR(facts.number("settings-rows-7", "y") - previous_end, 20, 1) << "data collection after About";
        EXPECT_GT(facts.number("agents-block", "y"), facts.number("settings-rows-7", "y")) << "the agent block last";
        EXPECT_GT(facts.number("no-ai", "y"), facts.number("settings-heading-5", "y"));
        EXPECT_LT(facts.number("no-ai", "y"), facts.number("settings-heading-6", "y")) << "No AI stays in its section";
        EXPECT_TRUE(facts.shown("agents-block"));
        // The Account section: the Microsoft card first, then the game's own name, then the add row.
        EXPECT_LT(facts.number("account-card", "y"), facts.number("offline-name-0", "y"));
        EXPECT_EQ(facts.text("offline-name-0"), "Steve");
        EXPECT_LT(facts.number("offline-name-0", "y"), facts.number("field-OfflineName", "y"));
        // The frost's sliders belong to the glass look.
        EXPECT_TRUE(facts.shown("accent-row"));
        EXPECT_FALSE(facts.shown("look-slider-row-0"));
        EXPECT_FALSE(facts.shown("look-slider-row-1"));
    }

    // An offline name's skin chooser opens under the offline names and above the game's own name.
    const fs::path shot = fs::path(TEST_SHOTS_DIR) / "settings-flat-account-skin.png";
    fs::create_directories(shot.parent_path());
    const auto facts = window("wait-for field-OfflineName; click field-OfflineName; type Alex_1; click offline-add; "
                              "wait-for offline-skin-0; click offline-skin-0; wait-for skin-chooser; wait 200; grab " +
                              shot.string());
    EXPECT_EQ(facts.text("offline-name-0"), "Alex_1");
    EXPECT_EQ(facts.text("offline-name-1"), "Steve");
    EXPECT_LT(facts.number("offline-name-0", "y"), facts.number("skin-chooser", "y"));
    EXPECT_LT(facts.number("skin-chooser", "y"), facts.number("offline-name-1", "y"));
    EXPECT_LT(facts.number("offline-name-1", "y"), facts.number("field-OfflineName", "y"));
}

// The flat column scrolls wheel after wheel down to its end, the agent block
// last and the column's 48 px below it, in a short window and a tall one.
TEST_F(SettingsPage, TheFlatColumnScrollsToItsEnd) {
    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "theme": "nord"})";
    for (const char* height : {"420", "760"}) {
        SCOPED_TRACE(height);
        std::string steps = std::string("resize 1180 ") + height + "; wait-for opening-label; wait 300; ";
        for (int i = 0; i < 3; ++i) steps += "wheel settings-column -3000; ";
        const auto facts = window(steps);
        const double end = facts.number("settings-column", "y") + facts.number("settings-column", "height");
        EXPECT_EQ(end - (facts.number("settings-agents", "y") + facts.number("settings-agents", "height")), 48);
        EXPECT_LT(facts.number("agent-docs", "y") + facts.number("agent-docs", "height"), end) << "the last row shows";
    }
}

// In a flat theme each settings row is a card of its own, not a line on one
// card shared by the section: at the default size, in nord's dark and light
// looks, the rows of the Account, Updates, Launcher and Game sections stand
// full width, at least 64 px high and 8 px apart, with no card showing in the
// gap between two of them.
TEST_F(SettingsPage, FlatRowsAreCardsOfTheirOwn) {
    // A card's face, then the rows that follow it in order.
    const std::vector<std::vector<std::string>> sections = {
        {"account-card", "offline-name-0-row-card", "offline-add-row-card"},
        {"game-status-row-card", "launcher-status-row-card", "auto-install-row-card", "auto-prune-row-card"},
        {"appearance-row-card", "theme-row", "accent-row", "background-row", "language-row", "while-playing-row-card",
         "opening-row-card"},
        {"game-args-row-card"}};
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"keep_versions": 0, "theme": "nord", "appearance": "{}"}})", appearance);
        const fs::path shot = fs::path(TEST_SHOTS_DIR) / fmt::format("settings-flat-rows-{}.png", appearance);
        fs::create_directories(shot.parent_path());
        const auto facts = window("wait-for opening-label; reveal settings-section-1; wait 200; grab " + shot.string());
        auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        ASSERT_TRUE(grab) << grab.error().message();
        const auto colour = window_test::colour_in(*grab);
        const double left = facts.number("settings-title", "x");
        const double width = facts.number("settings-rows-1", "width");
        for (const auto& rows : sections) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                SCOPED_TRACE(rows[i]);
                ASSERT_TRUE(facts.shown(rows[i]));
                EXPECT_EQ(facts.number(rows[i], "x"), left);
                EXPECT_EQ(facts.number(rows[i], "width"), width);
                EXPECT_GE(facts.number(rows[i], "height"), 64);
                if (i + 1 == rows.size()) continue;
                const double end = facts.number(rows[i], "y") + facts.number(rows[i], "height");
                EXPECT_NEAR(facts.number(rows[i + 1], "y") - end, 8, 0.5) << "8 px to " << rows[i + 1];
            }
        }
        // Between two rows the page shows, not a card under both.
        const double top = facts.number("auto-prune-row-card", "y");
        // In the card's padding, clear of its texts and its control.
        const double x = left + 8;
        EXPECT_NE(colour(x, top - 4), colour(x, top + 30)) << "the rows share no card";
        // The titles in the row's face and the descriptions in the caption size.
        EXPECT_EQ(facts.text("opening-label"), "Show the opening");
        EXPECT_EQ(facts.number("opening-text", "height"), 18);
    }
}

// In a flat theme the appearance, while-playing and architecture choices are the kit's flat
// option strip on the right of the row's texts: a box with a 2 px border and
// 2 px padding in the field colour, 28 px segments 2 px apart, the chosen one
// filled and the others bare on the strip's fill. A click on a segment saves
// the choice and the fill moves to it; in nord's dark and light looks.
TEST_F(SettingsPage, FlatChoicesAreOptionStrips) {
    struct Strip {
        std::string id;
        std::vector<std::string> segments;
    };
    const std::vector<Strip> strips = {{"appearance", {"appearance-Dark", "appearance-Light", "appearance-System"}},
                                       {"game-architecture",
                                        {"game-architecture-Automatic", "game-architecture-x64",
                                         "game-architecture-ARM64"}},
                                       // Last: its click below needs it in view.
                                       {"while-playing", {"while-playing-Stay", "while-playing-Minimise"}}};
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"keep_versions": 0, "theme": "nord", "appearance": "{}"}})", appearance);
        const fs::path shots = TEST_SHOTS_DIR;
        fs::create_directories(shots);
        std::string steps = "wait-for opening-label";
        for (const Strip& strip : strips)
            steps += fmt::format("; reveal {0}; wait 200; grab-facts {1}; grab {2}", strip.id,
                                 (home / strip.id).string(),
                                 (shots / fmt::format("settings-flat-strip-{}-{}.png", strip.id, appearance)).string());
        steps += "; click while-playing-Minimise; wait-for while-playing-text goes; wait 200; grab " +
                 (shots / fmt::format("settings-flat-strip-while-playing-{}-chosen.png", appearance)).string();
        // The architecture row shows on an ARM64 computer only.
        const auto after = window(steps, {{"TORVANE_TEST_HOST_ARCHITECTURE", "aarch64"}});
        auto grab_after = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        ASSERT_TRUE(grab_after) << grab_after.error().message();
        const auto colour_after = window_test::colour_in(*grab_after);
        const std::string chosen_look = std::string(appearance) == "dark" ? "appearance-Dark" : "appearance-Light";
        for (const Strip& strip : strips) {
            SCOPED_TRACE(strip.id);
            auto facts_json = json::parse(support::read_file(home / strip.id / "window.json"));
            ASSERT_TRUE(facts_json);
            const window_test::GrabFacts before{std::move(*facts_json)};
            auto grab_before = pictures::decode_picture_fitted(home / strip.id / "window.png", 4096);
            ASSERT_TRUE(grab_before) << grab_before.error().message();
            const auto colour_before = window_test::colour_in(*grab_before);
            ASSERT_TRUE(before.shown(strip.id));
            const double x = before.number(strip.id, "x");
            const double y = before.number(strip.id, "y");
            EXPECT_EQ(before.number(strip.id, "height"), 28 + 2 * 4);
            // On the right of the texts, 16 px in from the card's edge.
            const std::string card = strip.id + "-row-card";
            EXPECT_EQ(x + before.number(strip.id, "width"), before.number(card, "x") + before.number(card, "width") - 16);
            EXPECT_LT(before.number(strip.id + "-text", "x") + before.number(strip.id + "-text", "width"), x);
            // The strip's own fill, in its padding inside the border.
            const auto field = colour_before(x + 3, y + 18);
            EXPECT_NE(colour_before(x + 1, y + 18), field) << "the strip's border";
            double left = x + 4;
            for (const std::string& segment : strip.segments) {
                SCOPED_TRACE(segment);
                ASSERT_TRUE(before.shown(segment));
                EXPECT_EQ(before.number(segment, "x"), left);
                EXPECT_EQ(before.number(segment, "y"), y + 4);
                EXPECT_EQ(before.number(segment, "height"), 28);
                left += before.number(segment, "width") + 2;
                // In the segment's 14 px side padding, clear of its label and edge strips.
                const double px = before.number(segment, "x") + 6;
                const bool chosen = segment == chosen_look || segment == "while-playing-Stay" ||
                                    segment == "game-architecture-Automatic";
                EXPECT_EQ(colour_before(px, y + 18) != field, chosen) << "only the chosen segment is filled";
                if (strip.id == "while-playing") {
                    EXPECT_EQ(colour_after(px, y + 18) != field, segment == "while-playing-Minimise")
                        << "the click moved the fill";
                }
            }
            EXPECT_EQ(left - 2 + 4, x + before.number(strip.id, "width"));
        }
        EXPECT_EQ(after.text("appearance-System-label"), "System");
        const auto saved = support::read_file(home / "launcher/settings.json");
        EXPECT_NE(saved.find(R"("while_playing": "minimize")"), std::string::npos) << saved;
    }
}

// In the glass look the same choices are the kit's glass strip in the kit's
// glass settings row: 16 px in from the row's right edge and centred on it,
// 40 px right of the label column; where the column would be narrower than
// 240 px beside it (the native build's wider strip at the default size) the
// strip wraps 12 px under the texts, at the row's left. A 4 px padded tray of
// 32 px segments 4 px apart, the chosen one lifted by a stronger fill and the
// others bare on the tray. A click on a segment saves the choice and the fill
// moves to it; in the dark and light looks.
TEST_F(SettingsPage, GlassChoicesAreGlassStrips) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> strips = {
        {"appearance", {"appearance-Dark", "appearance-Light", "appearance-System"}},
        {"game-architecture", {"game-architecture-Automatic", "game-architecture-x64", "game-architecture-ARM64"}},
        {"settings-native-profile",
         {"settings-native-profile-Performance build", "settings-native-profile-Dev build",
          "settings-native-profile-Release build"}},
        {"while-playing", {"while-playing-Stay", "while-playing-Minimise"}}};
    // Two colours of a glass surface over the same ground differ by a shade at most.
    const auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (std::size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 4) return false;
        return true;
    };
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"keep_versions": 0, "appearance": "{}"}})", appearance);
        std::string steps = "wait-for opening-label";
        for (const auto& [id, segments] : strips)
            steps += fmt::format("; reveal {0}; wait 200; grab-facts {1}; grab {2}", id, (home / id).string(),
                                 (shots / fmt::format("settings-glass-strip-{}-{}.png", id, appearance)).string());
        steps += "; click while-playing-Minimise; wait-for while-playing-text goes; wait 200; grab-facts " +
                 (home / "chosen").string() + "; grab " +
                 (shots / fmt::format("settings-glass-strip-while-playing-{}-chosen.png", appearance)).string();
        window(steps, {{"TORVANE_TEST_HOST_ARCHITECTURE", "aarch64"}});
        const std::string chosen_look = std::string(appearance) == "dark" ? "appearance-Dark" : "appearance-Light";
        for (const auto& [id, segments] : strips) {
            SCOPED_TRACE(id);
            const std::vector<std::pair<std::string, std::string>> states =
                id == "while-playing"
                    ? std::vector<std::pair<std::string, std::string>>{{id, "while-playing-Stay"},
                                                                        {"chosen", "while-playing-Minimise"}}
                    : std::vector<std::pair<std::string, std::string>>{
                          {id, id == "appearance"                ? chosen_look
                               : id == "settings-native-profile" ? "settings-native-profile-Performance build"
                                                                 : "game-architecture-Automatic"}};
            for (const auto& [folder, chosen] : states) {
                SCOPED_TRACE(folder);
                auto facts_json = json::parse(support::read_file(home / folder / "window.json"));
                ASSERT_TRUE(facts_json);
                const window_test::GrabFacts facts{std::move(*facts_json)};
                auto grab = pictures::decode_picture_fitted(home / folder / "window.png", 4096);
                ASSERT_TRUE(grab) << grab.error().message();
                const auto colour = window_test::colour_in(*grab);
                ASSERT_TRUE(facts.shown(id));
                const double x = facts.number(id, "x");
                const double y = facts.number(id, "y");
                EXPECT_EQ(facts.number(id, "height"), 32 + 2 * 4);
                const std::string row = id + "-row";
                const std::string text = id + "-text";
                ASSERT_TRUE(facts.shown(row));
                EXPECT_EQ(facts.number(id + "-label", "x"), facts.number(row, "x") + 16);
                EXPECT_EQ(facts.number(id + "-label", "height"), 21) << "the kit's 15 px title on its 21 px line";
                if (id == "settings-native-profile") {
                    EXPECT_EQ(y, facts.number(text, "y") + facts.number(text, "height") + 12);
                    EXPECT_EQ(x, facts.number(id + "-label", "x"));
                } else {
                    EXPECT_NEAR(x + facts.number(id, "width"), facts.number(row, "x") + facts.number(row, "width") - 16,
                                0.01);
                    EXPECT_NEAR(y + facts.number(id, "height") / 2,
                                facts.number(row, "y") + facts.number(row, "height") / 2, 0.5);
                    EXPECT_LE(facts.number(text, "x") + facts.number(text, "width"), x - 40 + 0.01);
                    EXPECT_GE(facts.number(text, "width"), 240) << "the label column's least width";
                }
                const auto tray = colour(x + 2, y + 20);
                double left = x + 4;
                for (const std::string& segment : segments) {
                    SCOPED_TRACE(segment);
                    ASSERT_TRUE(facts.shown(segment));
                    EXPECT_EQ(facts.number(segment, "x"), left);
                    EXPECT_EQ(facts.number(segment, "y"), y + 4);
                    EXPECT_EQ(facts.number(segment, "height"), 32);
                    left += facts.number(segment, "width") + 4;
                    // In the segment's 12 px side padding, clear of its label.
                    const auto inside = colour(facts.number(segment, "x") + 5, y + 20);
                    EXPECT_EQ(!near(inside, tray), segment == chosen) << "only the chosen segment is filled";
                }
                EXPECT_EQ(left - 4 + 4, x + facts.number(id, "width"));
            }
        }
        const auto saved = support::read_file(home / "launcher/settings.json");
        EXPECT_NE(saved.find(R"("while_playing": "minimize")"), std::string::npos) << saved;
    }
}

// In the glass look every switch row, and the look's reset with its button,
// is the kit's glass settings row: 16 px of padding, the title on its 21 px
// line over the 19.5 px lines of the description, the control on the right,
// centred, 40 px clear of the texts.
// So are the About rows, their path under the title, and the look rows the
// section shares with the themes page (there they stay cards). The proxy and
// game-arguments rows are its wide form: the title, 4 px under it the
// description, and 16 px under that the field, up to 560 px wide.
TEST_F(SettingsPage, GlassRowsAreTheKitsSettingsRows) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    // A row's control and the prefix of its texts' ids.
    const std::vector<std::pair<std::string, std::string>> switches = {{"auto-install", "auto-install"},
                                                                       {"auto-prune", "auto-prune"},
                                                                       {"opening", "opening"},
                                                                       {"mods-auto-update", "mods-auto-update"},
                                                                       {"look-reset", "reset-look"}};
    const std::vector<std::string> fields = {"proxy", "game-args"};
    // The About rows: their button, and their title and path.
    const std::vector<std::array<std::string, 3>> about = {{"about-open-data", "data-folder-label", "data-folder-path"},
                                                           {"open-logs", "logs-label", "logs-path"}};
    // The look rows the Launcher section shares with the themes page: the row and its control.
    const std::vector<std::pair<std::string, std::string>> looks = {{"theme-row", "launcher-theme"},
                                                                    {"language-row", "language-picker"}};
    std::string steps = "wait-for opening-label";
    steps += fmt::format("; reveal open-logs; wait 150; grab-facts {}", (home / "about").string());
    for (const auto& [row, control] : looks)
        steps += fmt::format("; reveal {0}; wait 150; grab-facts {1}", row, (home / row).string());
    for (const auto& [id, texts] : switches)
        steps += fmt::format("; reveal {0}; wait 150; grab-facts {1}", id, (home / id).string());
    for (const auto& id : fields)
        steps += fmt::format("; reveal {0}; wait 150; grab-facts {1}; grab {2}", id, (home / id).string(),
                             (shots / fmt::format("settings-glass-row-{}.png", id)).string());
    window(steps);
    const auto facts_of = [&](const std::string& folder) {
        auto parsed = json::parse(support::read_file(home / folder / "window.json"));
        return window_test::GrabFacts{parsed ? std::move(*parsed) : json::Value(json::Object{})};
    };
    const auto whole_lines = [](double height) { return std::fmod(height, 19.5) == 0 && height > 0; };
    for (const auto& [id, texts] : switches) {
        SCOPED_TRACE(id);
        const auto facts = facts_of(id);
        const std::string row = id + "-row", label = texts + "-label", text = texts + "-text";
        ASSERT_TRUE(facts.shown(row));
        ASSERT_TRUE(facts.shown(id));
        EXPECT_EQ(facts.number(label, "x"), facts.number(row, "x") + 16);
        EXPECT_EQ(facts.number(label, "y"), facts.number(row, "y") + 16) << "the texts are the row's tallest part";
        EXPECT_EQ(facts.number(label, "height"), 21);
        EXPECT_EQ(facts.number(text, "y"), facts.number(label, "y") + 21 + 4);
        EXPECT_TRUE(whole_lines(facts.number(text, "height"))) << facts.number(text, "height");
        EXPECT_EQ(facts.number(row, "height"), 16 + 21 + 4 + facts.number(text, "height") + 16);
        EXPECT_EQ(facts.number(id, "x") + facts.number(id, "width"),
                  facts.number(row, "x") + facts.number(row, "width") - 16);
        EXPECT_EQ(facts.number(id, "y") + facts.number(id, "height") / 2,
                  facts.number(row, "y") + facts.number(row, "height") / 2);
        EXPECT_LE(facts.number(text, "x") + facts.number(text, "width"), facts.number(id, "x") - 40);
    }
    for (const auto& [row, control] : looks) {
        SCOPED_TRACE(row);
        const auto facts = facts_of(row);
        const std::string title = row + "-title", text = row + "-description";
        ASSERT_TRUE(facts.shown(row));
        ASSERT_TRUE(facts.shown(control));
        EXPECT_EQ(facts.number(title, "x"), facts.number(row, "x") + 16);
        EXPECT_EQ(facts.number(title, "height"), 21);
        EXPECT_EQ(facts.number(text, "y"), facts.number(title, "y") + 21 + 4);
        EXPECT_TRUE(whole_lines(facts.number(text, "height"))) << facts.number(text, "height");
        EXPECT_NEAR(facts.number(control, "x") + facts.number(control, "width"),
                    facts.number(row, "x") + facts.number(row, "width") - 16, 0.01);
        EXPECT_NEAR(facts.number(control, "y") + facts.number(control, "height") / 2,
                    facts.number(row, "y") + facts.number(row, "height") / 2, 0.5);
        EXPECT_LE(facts.number(text, "x") + facts.number(text, "width"), facts.number(control, "x") - 40 + 0.01);
    }
    const auto about_facts = facts_of("about");
    for (const auto& [id, label, path] : about) {
        SCOPED_TRACE(id);
        const std::string row = id + "-row";
        ASSERT_TRUE(about_facts.shown(row));
        EXPECT_EQ(about_facts.number(label, "x"), about_facts.number(row, "x") + 16);
        EXPECT_EQ(about_facts.number(label, "height"), 21);
        EXPECT_EQ(about_facts.number(path, "y"), about_facts.number(label, "y") + 21 + 4);
        EXPECT_EQ(about_facts.number(id, "x") + about_facts.number(id, "width"),
                  about_facts.number(row, "x") + about_facts.number(row, "width") - 16);
        // Anchored centres land on whole pixels.
        EXPECT_NEAR(about_facts.number(id, "y") + about_facts.number(id, "height") / 2,
                    about_facts.number(row, "y") + about_facts.number(row, "height") / 2, 0.5);
        EXPECT_LE(about_facts.number(path, "x") + about_facts.number(path, "width"), about_facts.number(id, "x") - 40);
    }
    for (const auto& id : fields) {
        SCOPED_TRACE(id);
        const auto facts = facts_of(id);
        const std::string row = id + "-row", label = id + "-label", text = id + "-text";
        ASSERT_TRUE(facts.shown(row));
        EXPECT_EQ(facts.number(label, "x"), facts.number(row, "x") + 16);
        EXPECT_EQ(facts.number(label, "height"), 21);
        EXPECT_EQ(facts.number(text, "y"), facts.number(label, "y") + 21 + 4) << "the line under the label";
        EXPECT_TRUE(whole_lines(facts.number(text, "height"))) << facts.number(text, "height");
        EXPECT_LE(facts.number(text, "width"), 580);
        EXPECT_EQ(facts.number(id, "y"), facts.number(text, "y") + facts.number(text, "height") + 16);
        EXPECT_EQ(facts.number(id, "x"), facts.number(label, "x"));
        EXPECT_EQ(facts.number(id, "width"), std::min(560.0, facts.number(row, "width") - 32));
        EXPECT_EQ(facts.number(id, "height"), 44);
        EXPECT_EQ(facts.number(row, "y") + facts.number(row, "height"), facts.number(id, "y") + 44 + 16);
    }
}

// The update lines check until the release check answers; a switch's or a
// choice's click is one save of its key.
TEST_F(SettingsPage, UpdateLinesAndSwitches) {
    auto facts = window("wait-for game-status-text Up; reveal auto-prune; click auto-prune; wait 200; reveal while-playing-Minimise; "
                        "click while-playing-Minimise; wait-for while-playing-text goes");
    EXPECT_EQ(facts.text("game-status-text"), "Up to date");
    EXPECT_EQ(facts.text("auto-prune-text").rfind("Keeps the 1 newest, the one in use", 0), 0U)
        << facts.text("auto-prune-text");
    const auto saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("prune_old_versions": false)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("while_playing": "minimize")"), std::string::npos) << saved;
    EXPECT_NE(facts.text("launcher-status-text").find("up to date"), std::string::npos)
        << facts.text("launcher-status-text");
}

// A release check that reaches nothing says why beside the game's status
// dot: its long text wraps in the tile's right half, clear of "Torvane".
TEST_F(SettingsPage, AFailedCheckWrapsClearOfTheGameTilesTitle) {
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.github.com/", "http://127.0.0.1:1/"}, {"https://launcher.torvane.net/", "http://127.0.0.1:1/"}});
    const auto facts = window("wait-for game-status-text No; click settings-nav-1; wait 200",
                              {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
    const auto tile_x = facts.number("game-tile", "x"), tile_width = facts.number("game-tile", "width");
    ASSERT_GT(tile_width, 0);
    EXPECT_GE(facts.number("game-status-text", "x"), tile_x + tile_width / 2);
    EXPECT_LE(facts.number("game-status-text", "x") + facts.number("game-status-text", "width"), tile_x + tile_width);
    EXPECT_GT(facts.number("game-status-text", "height"), 20) << "the text wraps";
}

// The update buttons keep their kinds: the game's "Install" is a secondary
// button in the glass game tile as beside it the launcher's "Check now" is;
// in a flat theme "Check now" is text-only, showing the card around it.
TEST_F(SettingsPage, TheUpdateButtonsKeepTheirKinds) {
    // Releases offer only what holds this computer's archive.
    window_test::local_github().publish(
        {.tag = "v2026.1.1", .name = "Torvane 2026.1.1", .files = {{"torvane-linux-x86_64.tar.gz", "stand-in"}}});
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    const auto grab_of = [&] {
        auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        EXPECT_TRUE(grab) << grab.error().message();
        return grab ? std::move(*grab) : pictures::Picture{};
    };
    const auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (std::size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 6) return false;
        return true;
    };
    // Just inside a button's left edge, clear of its label.
    const auto edge = [&](const pictures::Picture& picture, const window_test::GrabFacts& facts, const std::string& id) {
        return window_test::colour_at(picture, facts.number(id, "x") + 4,
                                      facts.number(id, "y") + facts.number(id, "height") / 2);
    };

    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "install_new_versions": false})";
    auto facts = window("wait-for settings-install; click settings-nav-1; wait 200; grab " +
                        (shots / "settings-glass-updates-install.png").string());
    EXPECT_EQ(facts.text("game-status-text"), "v2026.1.1 available");
    ASSERT_TRUE(facts.shown("settings-install"));
    ASSERT_TRUE(facts.shown("check"));
    auto grab = grab_of();
    // A secondary button is a faint ink over its tile, a primary one the accent.
    const auto lift = [&](const std::string& id) {
        const auto button = edge(grab, facts, id);
        const auto ground = window_test::colour_at(grab, facts.number(id, "x") - 6,
                                                   facts.number(id, "y") + facts.number(id, "height") / 2);
        int most = 0;
        for (std::size_t i = 0; i < 3; ++i) most = std::max(most, std::abs(button[i] - ground[i]));
        return most;
    };
    EXPECT_LT(lift("settings-install"), 24) << "Install is secondary";
    EXPECT_NEAR(lift("settings-install"), lift("check"), 6) << "as Check now is";
    // The offer's dot is Torvane's violet under any accent.
    std::ofstream(home / "launcher/settings.json")
        << R"({"keep_versions": 0, "install_new_versions": false, "accent": "blue"})";
    facts = window("wait-for settings-install; click settings-nav-1; wait 200");
    EXPECT_EQ(facts.text("game-status-text"), "v2026.1.1 available");
    const auto* dot = facts.element("game-status-dot");
    ASSERT_TRUE(dot && dot->find("colour"));
    EXPECT_EQ(dot->find("colour")->as_string()->view(), "#6b4bff");

    // In a flat theme, with the launcher up to date.
    std::ofstream(home / "launcher/settings.json")
        << R"({"keep_versions": 0, "install_new_versions": false, "theme": "nord"})";
    const auto card = [&](const window_test::GrabFacts& f) {
        return window_test::colour_at(grab, f.number("launcher-status-row-card", "x") + 6,
                         f.number("launcher-status-row-card", "y") + f.number("launcher-status-row-card", "height") / 2);
    };
    facts = window("wait-for check; reveal launcher-status-row; wait 200");
    ASSERT_TRUE(facts.shown("check"));
    grab = grab_of();
    EXPECT_TRUE(near(edge(grab, facts, "check"), card(facts))) << "Check now is text-only";
}

// Quick clicks save in the background: settings.json ends whole, holding the
// last of them for each key (an odd count of switch clicks turns it off; the
// later of two choices wins), and the window never showed a save failure.
TEST_F(SettingsPage, QuickSuccessiveSavesLeaveTheLastStateWhole) {
    auto facts = window("wait-for opening-label; reveal auto-prune; click auto-prune; click auto-prune; "
                        "click auto-prune; reveal while-playing-Minimise; click while-playing-Minimise; "
                        "click while-playing-Stay; click while-playing-Minimise; wait-for while-playing-text goes");
    EXPECT_TRUE(facts.text("auto-prune-text").starts_with("Keeps the 1 newest")) << facts.text("auto-prune-text");
    const auto saved = json::parse(support::read_file(home / "launcher/settings.json"));
    ASSERT_TRUE(saved) << "settings.json is not whole JSON";
    const auto* prune = saved->find("prune_old_versions");
    ASSERT_TRUE(prune && prune->as_bool());
    EXPECT_FALSE(*prune->as_bool());
    const auto* playing = saved->find("while_playing");
    ASSERT_TRUE(playing && playing->as_string());
    EXPECT_EQ(playing->as_string()->view(), "minimize");
    const auto* keep = saved->find("keep_versions");
    ASSERT_TRUE(keep) << "a choice the window never changed stays as the file had it";
    for (const auto& left : fs::directory_iterator(home / "launcher"))
        EXPECT_FALSE(left.path().extension() == ".tmp") << left.path();
}

// The proxy is saved as typed at every key, and once the field is left its
// line says what is wrong with a half address, the password hidden; the game
// arguments are saved as typed, the arrows saving nothing. Off ARM64 the
// architecture row is absent; on ARM64 a choice is stored.
TEST_F(SettingsPage, NetworkAndGameRows) {
    auto facts = window("wait-for opening-label; reveal proxy; click proxy; type http://user:pw@; key Tab; "
                        "wait-for proxy-text isn't; reveal game-args; click game-args; type a b \"c d\"; key Left; "
                        "key Left; wait 200");
    EXPECT_EQ(facts.text("proxy-text"),
              "http://***@ isn't a proxy address. Write it as http://host:port or socks5://host:port.");
    EXPECT_FALSE(facts.shown("game-architecture-label"));
    auto saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("proxy": "http://user:pw@")"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("game_args": "a b \"c d\"")"), std::string::npos) << saved;

    // A usable address: the description again, the field opening with it.
    facts = window("wait-for opening-label; reveal proxy; click proxy; key End; key Backspace; "
                   "key Backspace; key Backspace; key Backspace; key Backspace; key Backspace; key Backspace; "
                   "key Backspace; type 127.0.0.1:7890; key Tab; wait 200");
    EXPECT_TRUE(facts.text("proxy-text").starts_with("Downloads, sign-ins and updates go through this proxy"))
        << facts.text("proxy-text");
    saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("proxy": "http://127.0.0.1:7890")"), std::string::npos) << saved;

    facts = window("wait-for opening-label; reveal game-architecture-ARM64; click game-architecture-ARM64; wait 200",
                   {{"TORVANE_TEST_HOST_ARCHITECTURE", "aarch64"}});
    EXPECT_TRUE(facts.shown("game-architecture-label"));
    saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("game_architecture": "arm64")"), std::string::npos) << saved;
}

// The game arguments field: in the glass look the input frame with 16 px of
// room at its sides, in the flat look a box with a 2 px border that takes the
// accent while focused. Enter keeps the focus and saves nothing more; Escape
// gives the focus away.
TEST_F(SettingsPage, TheGameArgumentsFieldKeepsItsFrameAndKeys) {
    auto facts = window("wait-for opening-label; reveal game-args; click game-args; type ab; key Return; wait 200");
    EXPECT_TRUE(facts.shown("game-args-ring")) << "Enter keeps the focus";
    EXPECT_NE(support::read_file(home / "launcher/settings.json").find(R"("game_args": "ab")"), std::string::npos);
    facts = window("wait-for opening-label; reveal game-args; click game-args; key Escape; wait 200");
    EXPECT_FALSE(facts.shown("game-args-ring")) << "Escape gives the focus away";
    EXPECT_EQ(facts.number("game-args-before", "x") - facts.number("game-args", "x"), 16);
    EXPECT_EQ(facts.number("game-args", "height"), 44);

    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "theme": "nord"})";
    std::array<int, 3> rest{}, focused{};
    for (const bool focus : {false, true}) {
        facts = window(std::string("wait-for opening-label; reveal game-args; ") + (focus ? "click game-args; " : "") +
                       "wait 200");
        EXPECT_EQ(facts.number("game-args-placeholder", "x") - facts.number("game-args", "x"), 12);
        EXPECT_EQ(facts.number("game-args", "width"), 300);
        EXPECT_EQ(facts.number("game-args", "height"), 30);
        auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        ASSERT_TRUE(grab) << grab.error().message();
        const auto colour = window_test::colour_in(*grab);
        const double x = facts.number("game-args", "x"), mid = facts.number("game-args", "y") + 15;
        // The border's second pixel is the border's colour, not the fill's.
        EXPECT_EQ(colour(x + 1, mid), colour(x, mid));
        EXPECT_NE(colour(x + 1, mid), colour(x + 4, mid));
        (focus ? focused : rest) = colour(x, mid);
    }
    EXPECT_NE(rest, focused) << "the border marks the focus";
}

// The Settings page's accent row. Glass: the presets' 24 px chips, the custom
// colour swatch with the colour-picker while a preset is in use (a chip of the
// colour otherwise), whose click opens the hue strip 12 px under the swatches.
// Flat: the seven presets alone, 26 px, 6 px apart, each filled with its own
// accent fill, a dot in the one in use, the strip always under them.
TEST_F(SettingsPage, TheAccentRowInEachLook) {
    auto facts = window("wait-for opening-label; reveal accent-any; wait 100");
    EXPECT_EQ(facts.number("accent-blue-chip", "width"), 24);
    EXPECT_TRUE(facts.shown("accent-any-icon"));
    EXPECT_FALSE(facts.shown("accent-hue")) << "closed until its swatch is clicked";
    facts = window("wait-for opening-label; reveal accent-any; click accent-any; wait 100");
    ASSERT_TRUE(facts.shown("accent-hue"));
    EXPECT_EQ(facts.number("accent-hue", "y") - facts.number("accent-violet", "y") - 36, 12);
    EXPECT_EQ(facts.number("accent-hue", "x"), facts.number("accent-violet", "x"));

    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "accent": "200"})";
    facts = window("wait-for opening-label; reveal accent-any; wait 100");
    EXPECT_FALSE(facts.shown("accent-any-icon"));
    EXPECT_EQ(facts.number("accent-any-chip", "width"), 24);

    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"keep_versions": 0, "theme": "nord", "appearance": "{}"}})", appearance);
        facts = window("wait-for opening-label; reveal accent-violet; wait 100");
        EXPECT_FALSE(facts.shown("accent-any"));
        EXPECT_FALSE(facts.shown("field-AccentHex"));
        EXPECT_EQ(facts.number("accent-violet", "width"), 26);
        EXPECT_EQ(facts.number("accent-blue", "x") - facts.number("accent-violet", "x"), 32);
        EXPECT_TRUE(facts.shown("accent-violet-dot"));
        EXPECT_FALSE(facts.shown("accent-blue-dot"));
        EXPECT_EQ(facts.number("accent-violet-dot", "width"), 8);
        ASSERT_TRUE(facts.shown("accent-hue"));
        EXPECT_EQ(facts.number("accent-hue", "y") - facts.number("accent-violet", "y") - 26, 12);
        const auto* swatch = facts.element("accent-blue");
        ASSERT_TRUE(swatch && swatch->find("colour"));
        EXPECT_EQ(swatch->find("colour")->as_string()->view(), "#2563eb") << "blue's own fill, not the theme's accent";
    }
}

// An accent swatch not in use takes 8 % of the look's ink under the pointer
// in the glass look (white on dark, #100a1f on light); the flat look's
// swatches keep their own accent fill.
TEST_F(SettingsPage, AnAccentSwatchTakesTheInkTintUnderThePointer) {
    struct Case {
        const char* settings;
        const char* hovered_fill;
    };
    for (const Case& c : {Case{R"({"keep_versions": 0, "appearance": "dark"})", "#ffffff"},
                          Case{R"({"keep_versions": 0, "appearance": "light"})", "#100a1f"},
                          Case{R"({"keep_versions": 0, "appearance": "dark", "theme": "nord"})", "#2563eb"}}) {
        SCOPED_TRACE(c.settings);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        const bool flat = std::string_view(c.settings).find("nord") != std::string_view::npos;
        const auto fill = [](const window_test::GrabFacts& f) {
            const auto* e = f.element("accent-blue");
            return e && e->find("fill") ? std::string(e->find("fill")->as_string()->view()) : std::string();
        };
        const auto rest = window("wait-for opening-label; reveal accent-blue; wait 200");
        const auto hovered = window("wait-for opening-label; reveal accent-blue; hover accent-blue; wait 200");
        EXPECT_EQ(fill(hovered), c.hovered_fill);
        EXPECT_NEAR(hovered.number("accent-blue", "fillAlpha"), flat ? 1 : 0.08, 1.0 / 255);
        EXPECT_NEAR(rest.number("accent-blue", "fillAlpha"), flat ? 1 : 0, 1e-6) << "nothing away from the pointer";
    }
}

// Processes still running with this test's grab folder in their environment.
bool window_still_running(const std::string& grab) {
    const std::string wanted = "TORVANE_TEST_WINDOW_GRAB=" + grab;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(it->path() / "environ", std::ios::binary);
        std::string entry;
        while (std::getline(file, entry, '\0'))
            if (entry == wanted) return true;
    }
    return false;
}

// With the folders from the environment nothing may move; with the default
// folders a folder holding a hidden file is refused, and an empty one is the
// move's target: the window closes, the launcher's relocation run moves the
// data there and opens the window again, which says where the old data stays.
// The move is the flat look's: the glass look only opens the folder.
TEST_F(SettingsPage, MovingTheData) {
    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "theme": "nord"})";
    auto facts = window("wait-for opening-label; reveal move-data; click move-data; wait 200");
    EXPECT_TRUE(facts.text("data-message").starts_with("Data folders are set by TORVANE_LAUNCHER_HOME or TORVANE_HOME."))
        << facts.text("data-message");
    EXPECT_FALSE(facts.shown("about-open-data")) << "the flat row's control is the move";

    // The default folders under the test's home: the roots from HOME alone.
    const auto full = home / "full";
    fs::create_directories(full);
    std::ofstream(full / ".hidden") << "x";
    const std::map<std::string, std::string> defaults = {
        {"TORVANE_HOME", unset},
        {"TORVANE_LAUNCHER_HOME", unset},
        {"TORVANE_LAUNCHER_LOCATION_FILE", (home / "config/location.json").string()},
        {"TORVANE_TEST_PROCESS_ANCESTOR", std::to_string(platform::own_pid())},
    };
    auto with = [&](std::map<std::string, std::string> more) {
        more.insert(defaults.begin(), defaults.end());
        return more;
    };
    const auto launcher_root = home / "data" / "torvane-launcher";
    fs::create_directories(launcher_root);
    std::ofstream(launcher_root / "settings.json") << R"({"keep_versions": 3, "theme": "nord"})";
    facts = window("wait-for opening-label; reveal move-data; click move-data; wait-for data-message Choose",
                   with({window_test::file_dialog_picks({full})}));
    EXPECT_EQ(facts.text("data-message"), "Choose an empty folder for Torvane's data.");
    EXPECT_FALSE(facts.shown("data-move-confirm"));

    // A window closed at the question moves nothing and writes no location.
    const auto target = home / "moved";
    fs::create_directories(target);
    facts = window("wait-for opening-label; reveal move-data; click move-data; wait-for data-move-confirm",
                   with({window_test::file_dialog_picks({target})}));
    EXPECT_TRUE(facts.shown("data-move-confirm"));
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_FALSE(fs::exists(home / "config/location.json"));
    const auto kept = json::parse(support::read_file(launcher_root / "settings.json"));
    ASSERT_TRUE(kept) << support::read_file(launcher_root / "settings.json");
    EXPECT_NE(support::read_file(launcher_root / "settings.json").find(R"("keep_versions": 3)"), std::string::npos);

    // The move: the first window quits at the confirmation and leaves no
    // grab; the window opened again after the move plays the same steps and
    // leaves its grab.
    fs::remove_all(home / "grab");
    const auto env = environment("wait-for opening-label; reveal move-data; click move-data; "
                                 "wait 500; click confirm-move-data; wait 2000",
                                 with({window_test::file_dialog_picks({target})}));
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    // Under load the reopened window may already have left its grab when the
    // first one is gone; a whole grab there now must be the reopened window's.
    if (fs::exists(home / "grab" / "window.json") && !window_still_running((home / "grab").string())) {
        auto early = json::parse(support::read_file(home / "grab" / "window.json"));
        ASSERT_TRUE(early);
        EXPECT_TRUE(window_test::GrabFacts{std::move(*early)}.text("data-moved-notice").starts_with("Data moved."))
            << "the first window closed at the move";
    }

    for (int i = 0; i < 1200 && (!fs::exists(home / "grab" / "window.json") || window_still_running((home / "grab").string())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(home / "grab" / "window.json"));
    auto reopened = json::parse(support::read_file(home / "grab" / "window.json"));
    ASSERT_TRUE(reopened);
    const window_test::GrabFacts after{std::move(*reopened)};
    EXPECT_TRUE(after.text("data-moved-notice").starts_with("Data moved. Old folders still use disk space: "))
        << after.text("data-moved-notice");
    EXPECT_NE(support::read_file(target / "launcher" / "settings.json").find(R"("keep_versions": 3)"), std::string::npos);
    EXPECT_TRUE(fs::exists(launcher_root / "settings.json")) << "the old folders stay";
    EXPECT_NE(support::read_file(home / "config/location.json").find((target / "launcher").string()), std::string::npos);
}

// The offline names' "Add" is the kit's glass button as its row narrows it:
// 32 px high, 12 px at either side of its label, 8% ink over the row.
TEST_F(SettingsPage, TheOfflineAddIsANarrowGlassButton) {
    const auto facts = window("wait-for offline-add; hover offline-chips-title; wait 200");
    EXPECT_EQ(facts.text("offline-add-label"), "Add");
    EXPECT_EQ(facts.number("offline-add", "height"), 32);
    const double x = facts.number("offline-add", "x"), label = facts.number("offline-add-label", "x");
    EXPECT_NEAR(label - x, 12, 1);
    EXPECT_NEAR(x + facts.number("offline-add", "width") - label - facts.number("offline-add-label", "width"), 12, 1);
    const auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
    ASSERT_TRUE(grab);
    const double y = facts.number("offline-add", "y") + 16;
    const auto green = [&](std::size_t px) { return window_test::colour_at(*grab, static_cast<double>(px), y)[1]; };
    const int under = green(static_cast<std::size_t>(x) - 3);
    EXPECT_NEAR(green(static_cast<std::size_t>(x) + 4), under + (255 - under) * 0.08, 2) << "8% ink";
}

// The glass names panel's blocks stand their own distances below the one
// above: the title 20 px under the header, the chips 12 px under the title,
// the hint 10 px under the chips and an open chooser 12 px under the hint.
TEST_F(SettingsPage, TheOfflineNamesPanelsBlocksKeepTheirMargins) {
    const auto facts = window("wait-for game-name-chip; click field-OfflineName; type Alex_1; click offline-add; "
                              "wait-for offline-skin-0; click offline-skin-0; wait-for skin-label; wait 200");
    const auto top = [&](const char* id) { return facts.number(id, "y") + facts.number(id, "topPadding", 0); };
    const auto bottom = [&](const char* id) { return facts.number(id, "y") + facts.number(id, "height"); };
    ASSERT_TRUE(facts.shown("who-plays") && facts.shown("offline-chips-hint") && facts.shown("skin-chooser"));
    EXPECT_EQ(top("offline-chips-title") - bottom("who-plays"), 20);
    // The name on one 32 px line, its status 10 px under it.
    EXPECT_EQ(facts.number("who-plays-name", "height"), 32);
    EXPECT_EQ(facts.number("who-plays-status", "y") - facts.number("who-plays-name", "y"), 42);
    EXPECT_EQ(facts.number("offline-chip-0", "y") - bottom("offline-chips-title"), 12);
    EXPECT_EQ(top("offline-chips-hint") - bottom("offline-chips"), 10);
    EXPECT_EQ(facts.number("skin-chooser", "y") - bottom("offline-chips-hint") +
                  facts.number("offline-chips-hint", "bottomPadding", 0),
              12);
}

// The Account section: a typed name is added and plays, a name that breaks
// the rule leaves the accounts' own message in the card, "Forget" removes a
// name from accounts.json; the sign-in button and its note only with a
// Microsoft application id. A game without a name of its own has no chip.
TEST_F(SettingsPage, OfflineNamesAndTheMicrosoftCard) {
    const std::map<std::string, std::string> no_client = {{"TORVANE_MSA_CLIENT_ID", unset}};
    fs::remove(home / "game/torvane-player.txt");
    auto facts = window("wait-for offline-chips-title; click field-OfflineName; type ab; click offline-add; "
                        "wait-for account-card-body ab",
                        no_client);
    EXPECT_EQ(facts.text("account-card-body").rfind("ab: an offline name is 3 to 16 letters, digits or _", 0), 0U)
        << facts.text("account-card-body");
    EXPECT_FALSE(facts.shown("game-name-chip"));
    EXPECT_EQ(facts.text("who-plays-name"), "Player");
    // A field of only blanks adds nothing, so it does not count as a next
    // action either: the failure stays.
    facts = window("wait-for offline-chips-title; click field-OfflineName; type ab; key Return; "
                   "wait-for account-card-body ab; key Ctrl+A; key Space; key Space; key Space; key Return; wait 300",
                   no_client);
    EXPECT_EQ(facts.text("account-card-body").rfind("ab: an offline name is 3 to 16 letters, digits or _", 0), 0U)
        << facts.text("account-card-body");
    // Without a client id the next action on the names takes the failure
    // off the card: a name added after it brings the notice back. The names
    // as they were come back for the runs below.
    const fs::path accounts_file = home / "launcher/accounts.json";
    const bool had_accounts = fs::exists(accounts_file);
    const std::string accounts_before = had_accounts ? support::read_file(accounts_file) : std::string();
    facts = window("wait-for offline-chips-title; click field-OfflineName; type ab; click offline-add; "
                   "wait-for account-card-body ab; click field-OfflineName; type c_1; click offline-add; "
                   "wait-for offline-chip-0-tick",
                   no_client);
    EXPECT_EQ(facts.text("account-card-body"),
              "This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).");
    if (had_accounts) std::ofstream(accounts_file, std::ios::trunc) << accounts_before;
    else fs::remove(accounts_file);
    std::ofstream(home / "game/torvane-player.txt") << "name:Steve\n";
    facts = window("wait-for game-name-chip; click field-OfflineName; type Alex_1; click offline-add; "
                   "wait-for offline-chip-0-tick",
                   no_client);
    EXPECT_EQ(facts.text("account-card-body"),
              "This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).");
    EXPECT_EQ(facts.text("offline-chip-0-name"), "Alex_1");
    EXPECT_TRUE(facts.shown("offline-skin-0"));
    EXPECT_FALSE(facts.shown("game-name-chip-tick"));
    EXPECT_TRUE(facts.shown("game-name-new"));
    // The header says who plays; an offline name has no face of its own there.
    EXPECT_EQ(facts.text("who-plays-name"), "Alex_1");
    EXPECT_EQ(facts.text("who-plays-status"), "Offline · plays on Lumeric and LAN worlds");
    EXPECT_TRUE(facts.shown("who-plays-placeholder"));
    EXPECT_FALSE(facts.shown("who-plays-head"));
    // The chip of the name that plays has no remove button; chips keep the placeholder.
    EXPECT_FALSE(facts.shown("offline-forget-0"));
    EXPECT_TRUE(facts.shown("offline-chip-0-placeholder"));
    EXPECT_EQ(facts.text("offline-chips-title"), "Offline names");
    EXPECT_EQ(facts.text("account-card-title"), "Play online with your Microsoft account");
    EXPECT_FALSE(facts.shown("glass-sign-in"));
    EXPECT_FALSE(facts.shown("account-card-note"));
    EXPECT_NE(support::read_file(home / "launcher/accounts.json").find("Alex_1"), std::string::npos);

    // Only a name that does not play can be forgotten; its button does not
    // choose it first. The game's own name's chip makes it play.
    facts = window("wait-for game-name-chip; click field-OfflineName; type Bob_22; click offline-add; "
                   "wait-for offline-forget-0; click offline-forget-0; wait-for offline-chip-0-name Bob_22; "
                   "click game-name-chip; wait-for game-name-chip-tick",
                   {{"TORVANE_MSA_CLIENT_ID", "test-client"}});
    auto accounts = support::read_file(home / "launcher/accounts.json");
    EXPECT_EQ(accounts.find("Alex_1"), std::string::npos);
    EXPECT_NE(accounts.find("Bob_22"), std::string::npos);
    const auto stored = json::parse(accounts);
    ASSERT_TRUE(stored) << accounts;
    const auto* selected = stored->find("offline_selected");
    EXPECT_TRUE(!selected || !selected->as_string() || selected->as_string()->view().empty()) << accounts;
    EXPECT_EQ(facts.text("who-plays-status"), "Enter a username to play");
    EXPECT_TRUE(facts.shown("offline-forget-0"));
    EXPECT_FALSE(facts.shown("offline-chip-0-tick"));
    EXPECT_FALSE(facts.shown("offline-chip-1"));
    EXPECT_TRUE(facts.shown("glass-sign-in"));
    EXPECT_EQ(facts.text("account-card-note"),
              "Microsoft's own page opens in your browser. Torvane never sees your password.");

    // A name is removed once another plays, and no choice points at it.
    facts = window("wait-for offline-chip-0; click offline-chip-0; wait-for offline-chip-0-tick; "
                   "wait-gone offline-forget-0; click game-name-chip; wait-for game-name-chip-tick; "
                   "click offline-forget-0; wait-gone offline-chip-0",
                   no_client);
    accounts = support::read_file(home / "launcher/accounts.json");
    EXPECT_EQ(accounts.find("Bob_22"), std::string::npos) << accounts;
    const auto forgotten = json::parse(accounts);
    ASSERT_TRUE(forgotten) << accounts;
    selected = forgotten->find("offline_selected");
    EXPECT_TRUE(!selected || !selected->as_string() || selected->as_string()->view().empty()) << accounts;
    EXPECT_FALSE(facts.shown("offline-chip-0"));
    EXPECT_EQ(facts.text("who-plays-status"), "Enter a username to play");
}

// The tick of the name that plays keeps the default accent's surface colour
// whatever accent the player picked: its light shade in the light
// appearance, its dark one in the dark.
TEST_F(SettingsPage, TheTickOfTheNameThatPlaysKeepsTheDefaultAccent) {
    std::ofstream(home / "launcher/accounts.json") << R"({"accounts": [], "offline": ["Kai_7"], "offline_selected": "Kai_7"})";
    const auto shade = colour::accent_surface();
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        const auto expected = appearance == std::string("dark") ? shade.accent_fg : shade.accent;
        const std::array<int, 3> want = {static_cast<int>((expected >> 16) & 0xff),
                                         static_cast<int>((expected >> 8) & 0xff), static_cast<int>(expected & 0xff)};
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"keep_versions": 0, "accent": "#22aa44", "appearance": "{}"}})", appearance);
        const auto facts = window("wait-for offline-chip-0-tick; reveal offline-chip-0; wait 300");
        ASSERT_TRUE(facts.shown("offline-chip-0-tick"));
        auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        ASSERT_TRUE(grab) << grab.error().message();
        std::array<int, 3> strongest{};
        const auto x0 = facts.number("offline-chip-0-tick", "x"), y0 = facts.number("offline-chip-0-tick", "y");
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const auto c = window_test::colour_at(*grab, x0 + x, y0 + y);
                const auto chroma = [](const std::array<int, 3>& p) { return std::ranges::max(p) - std::ranges::min(p); };
                if (chroma(c) > chroma(strongest)) strongest = c;
            }
        // The stroke is thinner than a pixel in places, blended with the chip: its hue tells.
        const auto hue = [](const std::array<int, 3>& p) {
            return colour::hsla_from_rgb(static_cast<colour::Colour>((p[0] << 16) | (p[1] << 8) | p[2])).h * 360.0F;
        };
        EXPECT_NEAR(hue(strongest), hue(want), 8) << strongest[0] << "," << strongest[1] << "," << strongest[2];
    }
}

// Forgetting a name that another program removed meanwhile fails quietly:
// the card says nothing of it and the window's names stay as they were until
// they are read again; in the glass chips and the flat rows alike.
TEST_F(SettingsPage, AForgottenNameThatIsGoneSaysNothing) {
    const fs::path accounts = home / "launcher/accounts.json", kai_only = home / "kai.json";
    std::ofstream(kai_only) << R"({"accounts": [], "offline": ["Kai_7"], "offline_selected": "Kai_7"})";
    for (const char* look : {R"("appearance": "dark")", R"("theme": "nord", "appearance": "light")"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, )" << look << "}";
        std::ofstream(accounts) << R"({"accounts": [], "offline": ["Kai_7", "Bo_11"], "offline_selected": "Kai_7"})";
        const auto editing = edited_behind_the_window(accounts, kai_only);
        const auto facts = window("wait-for offline-forget-1; " + edit_step() +
                                      "; reveal offline-forget-1; click offline-forget-1; wait 300",
                                  {{"TORVANE_MSA_CLIENT_ID", "test-client"}}, true, editing);
        EXPECT_EQ(facts.text("account-card-body"),
                  "A Microsoft account plays online servers with your name and skin, and lets Torvane download "
                  "Minecraft from Mojang.");
        EXPECT_TRUE(facts.shown("offline-forget-1")) << "the window's names as they were";
        EXPECT_EQ(support::read_file(accounts).find("Bo_11"), std::string::npos);
    }
}

// A pick from the top bar's account menu that cannot be written is said on the
// account card, in both looks; the name that played still plays.
TEST_F(SettingsPage, AFailedPickFromTheAccountMenuIsSaidOnTheCard) {
    const fs::path accounts = home / "launcher/accounts.json";
    std::ofstream(accounts) << R"({"accounts": [], "offline": ["Kai_7", "Bo_11"], "offline_selected": "Kai_7"})";
    const auto read_only = held_read_only(accounts);
    if (read_only.empty()) GTEST_SKIP() << "this machine cannot hold a file read-only for root";
    for (const char* look : {R"("appearance": "dark")", R"("theme": "nord", "appearance": "light")"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, )" << look << "}";
        const auto facts = window("wait-for account-name Kai_7; click account; wait-for account-pick-1; "
                                  "click account-pick-1; wait-for account-card-body accounts.json",
                                  {{"TORVANE_MSA_CLIENT_ID", "test-client"}}, true, read_only);
        EXPECT_NE(facts.text("account-card-body").find("accounts.json"), std::string::npos)
            << facts.text("account-card-body");
        EXPECT_FALSE(facts.shown("account-menu")) << "closed whether the choice worked or not";
        EXPECT_EQ(facts.text("account-name"), "Kai_7");
    }
}

// A name added while an earlier failure is still on the card plays, and the
// failure stays, so the field keeps the typed name, in both looks.
TEST_F(SettingsPage, ANameAddedUnderAnEarlierFailureKeepsTheFieldsText) {
    const fs::path accounts = home / "launcher/accounts.json";
    for (const char* look : {R"("appearance": "dark")", R"("theme": "nord", "appearance": "light")"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, )" << look << "}";
        std::ofstream(accounts) << R"({"accounts": [], "offline": []})";
        const auto facts = window("wait-for field-OfflineName; click field-OfflineName; type ab; key Return; "
                                  "wait-for account-card-body ab; key Backspace; key Backspace; type Zed_9; "
                                  "key Return; wait-for account-name Zed_9; wait 200",
                                  {{"TORVANE_MSA_CLIENT_ID", "test-client"}});
        EXPECT_EQ(facts.text("account-card-body").rfind("ab: an offline name is 3 to 16 letters, digits or _", 0), 0U)
            << facts.text("account-card-body");
        EXPECT_EQ(facts.text("field-OfflineName-before") + facts.text("field-OfflineName-selected") +
                      facts.text("field-OfflineName-after"),
                  "Zed_9");
        const auto stored = json::parse(support::read_file(accounts));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->find("offline_selected")->as_string()->view(), "Zed_9");
    }
}

// Forgetting a name while accounts.json cannot be written keeps the name and
// its skin and cape files: they go only with a written record. The command
// line's `account forget-offline` alike.
TEST_F(SettingsPage, AForgetThatCannotBeWrittenKeepsTheNamesSkinFiles) {
    const fs::path accounts = home / "launcher/accounts.json", skins = home / "launcher/skins";
    const std::string record = R"({"accounts": [], "offline": ["Kai_7", "Bo_11"], "offline_selected": "Kai_7", )"
                               R"("looks": {"bo_11": {"model": "slim", "skin": true, "cape": true}}})";
    std::ofstream(accounts) << record;
    const auto read_only = held_read_only(accounts);
    if (read_only.empty()) GTEST_SKIP() << "this machine cannot hold a file read-only for root";
    fs::create_directories(skins);
    const auto skin = support::png_bytes(64, 64), cape = support::png_bytes(64, 32);
    const auto store = [&] {
        std::ofstream(skins / "bo_11.png", std::ios::binary) << skin;
        std::ofstream(skins / "bo_11.cape.png", std::ios::binary) << cape;
    };
    const auto kept = [&] {
        EXPECT_EQ(support::read_file(accounts), record);
        EXPECT_EQ(support::read_file(skins / "bo_11.png"), skin);
        EXPECT_EQ(support::read_file(skins / "bo_11.cape.png"), cape);
    };
    for (const char* look : {R"("appearance": "dark")", R"("theme": "nord", "appearance": "light")"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, )" << look << "}";
        store();
        const auto facts = window("wait-for offline-forget-1; reveal offline-forget-1; click offline-forget-1; wait 300",
                                  {{"TORVANE_MSA_CLIENT_ID", "test-client"}}, true, read_only);
        EXPECT_TRUE(facts.shown("offline-forget-1"));
        EXPECT_EQ(facts.text("account-card-body"),
                  "A Microsoft account plays online servers with your name and skin, and lets Torvane download "
                  "Minecraft from Mojang.");
        kept();
    }
    std::vector<std::string> args(read_only.begin() + 1, read_only.end());
    args.insert(args.end(), {support::launcher_path(), "account", "forget-offline", "Bo_11"});
    store();
    const auto ran = window_test::run_program(read_only.front(), args, window_test::data_roots(home.path().string()));
    EXPECT_NE(ran.exit_code, 0) << ran.out;
    kept();
}

// From a 1280 px window the Microsoft account card stands 360 px wide at the
// right of the offline names, headed by Microsoft's mark, its sign-in button
// across it; one pixel narrower it goes below them, both as wide as the panel. Kept as settings-account-<width>.png under test-shots.
TEST_F(SettingsPage, TheAccountCardStandsBesideTheNamesFrom1280Pixels) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    const std::map<std::string, std::string> client{{"TORVANE_MSA_CLIENT_ID", "test-client"}};
    auto facts = window("resize 1280 800; wait-for glass-sign-in; wait 300; grab " +
                            (shots / "settings-account-1280.png").string(),
                        client);
    EXPECT_EQ(facts.number("account-card", "width"), 360);
    EXPECT_GT(facts.number("account-card", "x"), facts.number("who-plays", "x") + 280);
    EXPECT_EQ(facts.number("account-card", "y"), facts.number("who-plays", "y"));
    // The card leads with Microsoft's mark; its button spans the card inside its padding.
    EXPECT_TRUE(facts.shown("account-card-logo"));
    EXPECT_EQ(facts.number("glass-sign-in", "width"), 360 - 48);
    EXPECT_EQ(facts.number("glass-sign-in", "height"), 48);
    EXPECT_EQ(facts.text("glass-sign-in-label"), "Sign in with Microsoft");

    facts = window("resize 1279 800; wait-for glass-sign-in; wait 300; grab " +
                       (shots / "settings-account-1279.png").string(),
                   client);
    EXPECT_GT(facts.number("account-card", "width"), 360);
    EXPECT_EQ(facts.number("account-card", "x"), facts.number("who-plays", "x"));
    EXPECT_GT(facts.number("account-card", "y"), facts.number("who-plays", "y"));
}

// With nobody saved the flat card says what an account is for and offers
// Microsoft's own button ("sign-in"): #2f2f2f without a border in the dark
// look, white in a #8c8c8c border in the light one, 41 px high; its click
// starts a sign-in. The glass card leaves the sentence out for its own button.
TEST_F(SettingsPage, TheFlatCardSaysWhatAnAccountIsForBesideMicrosoftsButton) {
    const std::string intro = "A Microsoft account plays online servers with your name and skin, and lets Torvane "
                              "download Minecraft from Mojang.";
    support::FakeMicrosoft fake;
    fake.script(support::SignInRoute::DeviceToken,
                {support::Reply{.status = 400, .body = R"({"error":"authorization_pending"})"}});
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"keep_versions": 0, "theme": "nord", "appearance": "{}"}})", appearance);
        const auto shot = fs::path(TEST_SHOTS_DIR) / fmt::format("settings-flat-sign-in-{}.png", appearance);
        fs::create_directories(shot.parent_path());
        auto facts = window("resize 1280 800; wait-for sign-in; reveal sign-in; wait 300; grab " + shot.string() +
                                "; grab-facts " + (home / "idle").string() + "; click sign-in; wait-for account-card-code ABCD",
                            fake.environment(home.path()));
        EXPECT_EQ(facts.text("account-card-body"),
                  "Open https://www.microsoft.com/link in your browser and enter this code:")
            << "the button started a sign-in";
        const auto idle_facts = json::parse(support::read_file(home / "idle" / "window.json"));
        ASSERT_TRUE(idle_facts);
        const window_test::GrabFacts idle{*idle_facts};
        EXPECT_EQ(idle.text("account-card-body"), intro);
        EXPECT_TRUE(idle.shown("account-card-body"));
        ASSERT_TRUE(idle.shown("sign-in"));
        EXPECT_FALSE(idle.shown("glass-sign-in"));
        EXPECT_EQ(idle.text("sign-in-label"), "Sign in with Microsoft");
        // Microsoft's own face, where the system has none the system's UI face in its place.
        EXPECT_EQ(idle.element("sign-in-label")->find("fontFamily")->as_string()->view(), "Segoe UI");
        EXPECT_EQ(idle.number("sign-in-label", "fontSize"), 15);
        EXPECT_EQ(idle.number("sign-in-label", "fontWeight"), 600);
        EXPECT_EQ(idle.number("sign-in", "height"), 41);
        EXPECT_EQ(idle.number("sign-in-logo", "width"), 21);
        const auto grab = pictures::decode_picture_fitted(home / "idle" / "window.png", 4096);
        ASSERT_TRUE(grab);
        const double x = idle.number("sign-in", "x"), y = idle.number("sign-in", "y") + 20;
        const bool dark = std::string(appearance) == "dark";
        EXPECT_EQ(window_test::colour_at(*grab, x + 4, y), dark ? (std::array{0x2f, 0x2f, 0x2f}) : (std::array{255, 255, 255}));
        EXPECT_EQ(window_test::colour_at(*grab, x, y), dark ? (std::array{0x2f, 0x2f, 0x2f}) : (std::array{0x8c, 0x8c, 0x8c}))
            << "the border, light only";
    }
    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0})";
    const auto glass = window("resize 1280 800; wait-for glass-sign-in; wait 300", fake.environment(home.path()));
    EXPECT_FALSE(glass.shown("account-card-body"));
    EXPECT_FALSE(glass.shown("sign-in"));
}

// In the 360 px account card a saved account's buttons leave its texts too
// little room beside them: they go under the texts instead of over them.
TEST_F(SettingsPage, ASavedAccountsButtonsNeverCoverItsTexts) {
    std::ofstream(home / "launcher/accounts.json")
        << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"},)"
        << R"( {"uuid": "fedcba9876543210fedcba9876543210", "name": "Bea"}],)"
        << R"( "selected": "0123456789abcdef0123456789abcdef"})";
    const auto facts = window("resize 1280 800; wait-for microsoft-account-1-text; wait 300",
                              {{"TORVANE_MSA_CLIENT_ID", "test-client"}});
    ASSERT_EQ(facts.number("account-card", "width"), 360);
    const auto covers = [&](std::string_view a, std::string_view b) {
        const auto edge = [&](std::string_view id, std::string_view field) { return facts.number(id, field); };
        return edge(a, "x") < edge(b, "x") + edge(b, "width") && edge(b, "x") < edge(a, "x") + edge(a, "width") &&
               edge(a, "y") < edge(b, "y") + edge(b, "height") && edge(b, "y") < edge(a, "y") + edge(a, "height");
    };
    for (const auto& [text, button] : {std::pair{"microsoft-account-0-text", "offline-0"},
                                       std::pair{"microsoft-account-0", "sign-out-0"},
                                       std::pair{"microsoft-account-1-text", "select-1"},
                                       std::pair{"microsoft-account-1-state", "refresh-1"}}) {
        SCOPED_TRACE(std::string(text) + " / " + button);
        ASSERT_TRUE(facts.shown(text) && facts.shown(button));
        EXPECT_FALSE(covers(text, button));
    }
    EXPECT_GE(facts.number("microsoft-account-1", "y"),
              facts.number("sign-out-0", "y") +
                  facts.number("sign-out-0", "height"))
        << "the second row starts under the first one's buttons";
}

// A sign-out that fails says why on the Microsoft account card, in the danger
// colour, in every look (a flat theme shows no toast): Bea leaves accounts.json
// behind the window's back once her row is drawn, so signing her out finds no
// such account. Each row's detail line is set as its description above it.
TEST_F(SettingsPage, AFailedSignOutIsSaidOnTheAccountCardInEachLook) {
    const fs::path accounts = home / "launcher/accounts.json", alex_only = home / "alex.json";
    const std::string alex = R"({"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"})";
    const std::string selected = R"("selected": "0123456789abcdef0123456789abcdef")";
    std::ofstream(alex_only) << R"({"accounts": [)" << alex << "], " << selected << "}";
    const auto closed = fmt::format("http://127.0.0.1:{}/", support::closed_port());
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"http://textures.minecraft.net/", closed},
                      {"https://sessionserver.mojang.com/", closed},
                      {"https://login.microsoftonline.com/", closed},
                      {"https://user.auth.xboxlive.com/", closed},
                      {"https://xsts.auth.xboxlive.com/", closed},
                      {"https://api.minecraftservices.com/", closed}});
    for (const char* look : {R"("appearance": "dark")", R"("appearance": "light")", R"("theme": "nord", "appearance": "dark")",
                             R"("theme": "nord", "appearance": "light")"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, )" << look << "}";
        std::ofstream(accounts) << R"({"accounts": [)" << alex
                                << R"(, {"uuid": "fedcba9876543210fedcba9876543210", "name": "Bea"}], )" << selected << "}";
        // Once the window says the rows are drawn, Alex alone is written over the file.
        const auto editing = edited_behind_the_window(accounts, alex_only);
        const auto facts = window("wait-for microsoft-account-0-detail Sign in again; "
                                  "wait-for microsoft-account-1-detail Sign in again; " + edit_step() +
                                      "; reveal sign-out-1; click sign-out-1; wait-for account-card-body No signed-in",
                                  {{"TORVANE_MSA_CLIENT_ID", "test-client"}, {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}},
                                  true, editing);
        EXPECT_EQ(facts.text("account-card-body").rfind("No signed-in account", 0), 0U) << facts.text("account-card-body");
        EXPECT_EQ(facts.element("account-card-body")->find("textColour")->as_string()->view(),
                  facts.element("microsoft-account-0-state")->find("textColour")->as_string()->view())
            << "the danger colour of the rows' Sign in again";
        EXPECT_TRUE(facts.shown("sign-in") || facts.shown("glass-sign-in"));
        ASSERT_TRUE(facts.shown("microsoft-account-0-detail"));
        EXPECT_EQ(facts.text("microsoft-account-0-detail"), "Sign in again in your browser.");
        for (const char* field : {"fontSize", "textAlpha", "height"})
            EXPECT_EQ(facts.number("microsoft-account-0-detail", field), facts.number("microsoft-account-0-text", field))
                << field;
        EXPECT_EQ(facts.element("microsoft-account-0-detail")->find("textColour")->as_string()->view(),
                  facts.element("microsoft-account-0-text")->find("textColour")->as_string()->view());
    }
}

// Playing under the game's own name while a Microsoft account plays, with
// accounts.json a read-only bind mount in the window's own mount namespace
// (root writes through file modes; a mount point can be neither written nor
// replaced): the write's failure is said in the card, and the account still
// plays, on screen and in `account list`.
TEST_F(SettingsPage, AFailedWriteOfWhoPlaysIsSaidAndChangesNothing) {
    const std::string uuid = "0123456789abcdef0123456789abcdef";
    const fs::path accounts = home / "launcher/accounts.json";
    std::ofstream(accounts) << R"({"accounts": [{"uuid": ")" << uuid << R"(", "name": "Alex"}], "selected": ")" << uuid
                            << R"("})";
    const auto read_only = held_read_only(accounts);
    if (read_only.empty())
        GTEST_SKIP() << "this machine cannot hold a file read-only for root (unshare -m with a bind mount failed)";
    const auto roots = window_test::data_roots(home.path().string());
    const auto listed = [&] {
        const auto ran = window_test::run_program(support::launcher_path(), {"account", "list", "--json"}, roots);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return ran.out;
    };
    const auto before = listed();
    const auto closed = fmt::format("http://127.0.0.1:{}/", support::closed_port());
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"http://textures.minecraft.net/", closed},
                      {"https://login.microsoftonline.com/", closed},
                      {"https://user.auth.xboxlive.com/", closed},
                      {"https://xsts.auth.xboxlive.com/", closed},
                      {"https://api.minecraftservices.com/", closed}});
    const auto facts = window("wait-for game-name-chip; click game-name-chip; wait-for account-card-body accounts.json",
                              {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}}, true, read_only);
    EXPECT_NE(facts.text("account-card-body").find("accounts.json"), std::string::npos) << facts.text("account-card-body");
    EXPECT_EQ(facts.text("who-plays-name"), "Alex");
    EXPECT_FALSE(facts.shown("game-name-chip-tick"));
    EXPECT_EQ(listed(), before);
    EXPECT_NE(before.find(uuid), std::string::npos) << before;
}

// While a saved Microsoft account plays, the header shows its face at 80 px,
// each of the skin's 8 × 8 face pixels as a 10 px block, the hat layer over
// the face where it is not clear; the skin comes from the textures service
// (a fake here). An offline name gets the placeholder at 60 % of the box.
TEST_F(SettingsPage, TheHeaderShowsThePlayingAccountsFaceAt80Pixels) {
    support::FakeHttp textures;
    textures.route("GET", "/texture/face", support::Reply{.body = support::png_bytes(64, 64, [](std::uint32_t x, std::uint32_t y) {
        if (x == 41 && y == 9) return 0x00FF00FFu;                 // the hat over the face's (1, 1)
        if (x >= 32) return 0x00000000u;                           // the rest of the hat clear
        if (x >= 8 && x < 16 && y >= 8 && y < 16) return x < 12 ? 0xFF0000FFu : 0x0000FFFFu;  // left red, right blue
        return 0x808080FFu;
    })});
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"http://textures.minecraft.net/", textures.url("/")}});
    const std::string uuid = "0123456789abcdef0123456789abcdef";
    std::ofstream(home / "launcher/accounts.json")
        << R"({"accounts": [{"uuid": ")" << uuid
        << R"(", "name": "Alex", "skin": ["http://textures.minecraft.net/texture/face", "classic"]}], "selected": ")"
        << uuid << R"("})";
    const auto facts = window("wait-for who-plays-head; reveal who-plays; wait 300",
                              {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
    EXPECT_EQ(facts.text("who-plays-name"), "Alex");
    EXPECT_EQ(facts.text("who-plays-status"), "Microsoft account · online servers too");
    ASSERT_TRUE(facts.shown("who-plays-head"));
    EXPECT_FALSE(facts.shown("who-plays-placeholder"));
    EXPECT_EQ(facts.number("who-plays-head", "width"), 80);
    EXPECT_EQ(facts.number("who-plays-head", "height"), 80);
    EXPECT_GE(textures.count("/texture/face"), 1U);
    auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
    ASSERT_TRUE(grab) << grab.error().message();
    const auto left = facts.number("who-plays-head", "x"), top = facts.number("who-plays-head", "y");
    // The colour in the middle of the face pixel (column, row)'s block.
    const auto colour = [&](int column, int row) {
        return window_test::colour_at(*grab, left + column * 10 + 5, top + row * 10 + 5);
    };
    const std::array<int, 3> red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255};
    EXPECT_EQ(colour(1, 1), green);
    EXPECT_EQ(colour(3, 2), red);
    EXPECT_EQ(colour(4, 2), blue);
    EXPECT_EQ(colour(6, 6), blue);
    EXPECT_EQ(colour(1, 6), red);

    fs::remove(home / "launcher/accounts.json");
    const auto added = window_test::run_program(support::launcher_path(), {"account", "offline", "Kai_7"},
                                                window_test::data_roots(home.path().string()));
    ASSERT_EQ(added.exit_code, 0) << added.err;
    const auto offline = window("wait-for who-plays-name Kai_7");
    ASSERT_TRUE(offline.shown("who-plays-placeholder"));
    EXPECT_EQ(offline.number("who-plays-placeholder", "width"), 48);
    EXPECT_FALSE(offline.shown("who-plays-head"));
}

// A saved account's row shows its face at 32 px and its state's icon; the
// row of the account that plays offers "Play offline", which empties only the
// choice of the account, so the remembered offline name plays again.
TEST_F(SettingsPage, ThePlayingAccountsRowPlaysOfflineAgain) {
    support::FakeHttp textures;
    textures.route("GET", "/texture/face", support::Reply{.body = support::png_bytes(64, 64)});
    const auto overrides =
        support::write_endpoint_overrides(home.path(), {{"http://textures.minecraft.net/", textures.url("/")}});
    const std::string uuid = "0123456789abcdef0123456789abcdef";
    std::ofstream(home / "launcher/accounts.json")
        << R"({"accounts": [{"uuid": ")" << uuid
        << R"(", "name": "Alex", "skin": ["http://textures.minecraft.net/texture/face", "classic"]}], "selected": ")" << uuid
        << R"(", "offline": ["Kai_7"], "offline_selected": "Kai_7"})";
    const auto facts = window("wait-for microsoft-account-0-head; wait-for microsoft-account-0-detail Sign in again; "
                              "reveal offline-0; click offline-0; wait-for who-plays-name Kai_7; wait-for select-0",
                              {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
    EXPECT_EQ(facts.text("who-plays-name"), "Kai_7");
    // With an account saved, the names say whom Java Edition plays as.
    EXPECT_EQ(facts.text("offline-java-note"),
              "Java Edition plays as your Microsoft account while one is signed in, even with an offline "
              "name chosen: offline names are for Torvane.");
    EXPECT_TRUE(facts.shown("microsoft-account-0-head"));
    EXPECT_EQ(facts.number("microsoft-account-0-head", "width"), 32);
    EXPECT_TRUE(facts.shown("microsoft-account-0-state-icon"));
    // No keychain here: the saved sign-in is gone, and the check says what to do under its state.
    EXPECT_EQ(facts.text("microsoft-account-0-state"), "Sign in again");
    EXPECT_EQ(facts.text("microsoft-account-0-detail"), "Sign in again in your browser.");
    EXPECT_EQ(facts.text("microsoft-account-0-text"), "Microsoft account");
    EXPECT_FALSE(facts.shown("offline-0"));
    // The saved accounts reach 16 px into the card's 24 px padding, 16 px above Microsoft's mark.
    EXPECT_EQ(facts.number("account-card-accounts", "x") - facts.number("account-card", "x"), 8);
    EXPECT_EQ(facts.number("account-card-accounts", "y") - facts.number("account-card", "y"), 8);
    EXPECT_EQ(facts.number("account-card-accounts", "width"), facts.number("account-card", "width") - 16);
    EXPECT_EQ(facts.number("account-card-logo", "y") -
                  (facts.number("account-card-accounts", "y") + facts.number("account-card-accounts", "height")),
              16);
    const auto saved = json::parse(support::read_file(home / "launcher/accounts.json"));
    ASSERT_TRUE(saved);
    const auto* selected = saved->find("selected");
    EXPECT_TRUE(!selected || selected->is_null()) << support::read_file(home / "launcher/accounts.json");
    EXPECT_EQ(saved->find("offline_selected")->as_string()->view(), "Kai_7");
}

// "Skin…" opens the chooser for that name: a picture of the wrong size is
// refused with its size named and nothing kept; a 64×64 one is kept for the
// name, which then offers "Default skin".
TEST_F(SettingsPage, AnOfflineNamesSkinIsChosenAndKept) {
    std::ofstream(home / "wide.png", std::ios::binary) << support::png_bytes(64, 48);
    std::ofstream(home / "skin.png", std::ios::binary) << support::png_bytes(64, 64);
    auto facts = window("wait-for game-name-chip; click field-OfflineName; type Alex_1; click offline-add; "
                        "wait-for offline-skin-0; click offline-skin-0; click skin-choose; wait-for skin-message A skin",
                        {window_test::file_dialog_picks({home / "wide.png"})});
    EXPECT_EQ(facts.text("skin-label"), "Alex_1's skin");
    EXPECT_EQ(facts.text("skin-message"), "A skin is 64×64 (or the older 64×32) pixels; this one is 64×48.");
    // The previews' "Default" and "No cape", the note and an information message are in the label's muted colour.
    const auto muted_like_the_label = [](const window_test::GrabFacts& seen, const char* id) {
        return seen.element(id) && seen.element(id)->find("textColour")->as_string()->view() ==
                                       seen.element("skin-label")->find("textColour")->as_string()->view() &&
               seen.number(id, "textAlpha") == seen.number("skin-label", "textAlpha");
    };
    for (const char* id : {"skin-preview-none", "cape-preview-none", "skin-note"})
        EXPECT_TRUE(muted_like_the_label(facts, id)) << id;
    EXPECT_FALSE(facts.shown("skin-remove"));
    EXPECT_FALSE(fs::exists(home / "launcher" / "skins" / "alex_1.png"));
    // A picked file that cannot be read is named with the system's words.
    facts = window("wait-for offline-skin-0; click offline-skin-0; click skin-choose; wait-for skin-message none.png",
                   {window_test::file_dialog_picks({home / "none.png"})});
    EXPECT_EQ(facts.text("skin-message"), (home / "none.png").string() + ": No such file or directory (os error 2)");

    facts = window("wait-for offline-skin-0; click offline-skin-0; click skin-choose; wait-for skin-message kept",
                   {window_test::file_dialog_picks({home / "skin.png"})});
    EXPECT_EQ(facts.text("skin-message"), "Alex_1's skin is kept.");
    EXPECT_TRUE(muted_like_the_label(facts, "skin-message"));
    EXPECT_TRUE(facts.shown("skin-remove"));
    EXPECT_TRUE(fs::exists(home / "launcher" / "skins" / "alex_1.png"));
    auto accounts = json::parse(support::read_file(home / "launcher" / "accounts.json"));
    ASSERT_TRUE(accounts);
    const auto* look = accounts->find("looks") ? accounts->find("looks")->find("alex_1") : nullptr;
    ASSERT_TRUE(look) << support::read_file(home / "launcher" / "accounts.json");
    ASSERT_TRUE(look->find("skin"));
    EXPECT_TRUE(look->find("skin")->as_bool() && *look->find("skin")->as_bool());
}

// The chooser's controls stay inside its card: beside the previews where the
// card is wide enough for them, under the previews in the glass look's names
// column beside the account card (from 1280 px); in the glass dark and the
// flat light look.
TEST_F(SettingsPage, TheSkinChoosersControlsStayInsideItsCard) {
    std::ofstream(home / "wide.png", std::ios::binary) << support::png_bytes(64, 48);
    const auto added = window_test::run_program(support::launcher_path(), {"account", "offline", "Alex_1"},
                                                window_test::data_roots(home.path().string()));
    ASSERT_EQ(added.exit_code, 0) << added.err;
    struct Case {
        const char* name;
        const char* settings;
        int width;
        bool under;  // the controls under the previews
        bool glass = true;
    };
    for (const auto& c : {Case{"glass-dark-1280", R"({"keep_versions": 0, "appearance": "dark"})", 1280, true},
                          Case{"glass-dark-1180", R"({"keep_versions": 0, "appearance": "dark"})", 1180, false},
                          Case{"glass-light-1280", R"({"keep_versions": 0, "appearance": "light"})", 1280, true},
                          Case{"nord-light-1280", R"({"keep_versions": 0, "theme": "nord", "appearance": "light"})", 1280,
                               false, false},
                          Case{"nord-dark-1180", R"({"keep_versions": 0, "theme": "nord", "appearance": "dark"})", 1180,
                               false, false}}) {
        SCOPED_TRACE(c.name);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        const auto facts = window(fmt::format("resize {} 900; wait-for offline-skin-0; click offline-skin-0; "
                                              "reveal skin-choose; click skin-choose; wait-for skin-message A skin; reveal skin-chooser; "
                                              "wait 200; grab {}",
                                              c.width,
                                              (fs::path(TEST_SHOTS_DIR) /
                                               fmt::format("skin-chooser-{}.png", c.name))
                                                  .string()),
                                  {window_test::file_dialog_picks({home / "wide.png"})});
        const double left = facts.number("skin-chooser", "x");
        const double right = left + facts.number("skin-chooser", "width");
        for (const char* id : {"skin-choose", "skin-model", "cape-choose", "skin-message"}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(facts.shown(id));
            EXPECT_GE(facts.number(id, "x"), left);
            EXPECT_LE(facts.number(id, "x") + facts.number(id, "width"), right - 16) << "inside the card's padding";
        }
        const double previews_end = facts.number("cape-preview", "x") + facts.number("cape-preview", "width");
        const double previews_bottom = facts.number("skin-preview", "y") + facts.number("skin-preview", "height");
        if (c.under) {
            EXPECT_GE(facts.number("skin-label", "y"), previews_bottom + 16);
        } else {
            EXPECT_EQ(facts.number("skin-label", "x"), previews_end + 16);
            EXPECT_LT(facts.number("skin-label", "y"), previews_bottom);
        }
        // The chooser is the look's card (the flat card's bevel strips; no
        // filled rectangle of its own), its name label the look's small label.
        EXPECT_EQ(facts.shown("skin-chooser-strip-top"), !c.glass);
        EXPECT_EQ(facts.number("skin-chooser", "fillAlpha"), -1);
        EXPECT_EQ(facts.text("skin-label"), "Alex_1's skin");
        EXPECT_EQ(facts.number("skin-label", "fontSize"), c.glass ? 13 : 11);
        EXPECT_EQ(facts.number("skin-label", "fontWeight"), c.glass ? 500 : 400);
    }
}

// The arm model: the kit's segmented control in the glass look, whose "Slim
// arms" stores the slim model; the flat look's bordered row of two parts.
// The two previews, and the flat row, stand on the look's control surface.
TEST_F(SettingsPage, TheArmModelIsTheLooksSegmentedControl) {
    const auto added = window_test::run_program(support::launcher_path(), {"account", "offline", "Alex_1"},
                                                window_test::data_roots(home.path().string()));
    ASSERT_EQ(added.exit_code, 0) << added.err;
    const std::string open = "wait-for offline-skin-0; click offline-skin-0; wait-for skin-choose; ";
    const auto control = [](bool flat) {
        settings::Settings chosen;
        chosen.appearance = shared_enums::Appearance::Dark;
        if (flat) chosen.theme = "nord";
        return appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt).control;
    };
    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "appearance": "dark"})";
    const auto glass = window(open + "reveal \"skin-model-Slim arms\"; click \"skin-model-Slim arms\"; wait 300; grab " +
                              (fs::path(TEST_SHOTS_DIR) / "skin-model-dark-glass.png").string());
    EXPECT_TRUE(glass.shown("skin-model"));
    EXPECT_TRUE(glass.shown("skin-model-Classic arms"));
    EXPECT_EQ(glass.text("skin-model-Slim arms-label"), "Slim arms");
    EXPECT_FALSE(glass.shown("skin-model-classic")) << "no themed buttons in the glass look";
    for (const char* box : {"skin-preview", "cape-preview"}) EXPECT_TRUE(glass.colour_near(box, "fill", control(false)));
    const auto accounts = json::parse(support::read_file(home / "launcher" / "accounts.json"));
    ASSERT_TRUE(accounts);
    const auto* look = accounts->find("looks") ? accounts->find("looks")->find("alex_1") : nullptr;
    ASSERT_TRUE(look && look->find("model")) << support::read_file(home / "launcher" / "accounts.json");
    EXPECT_EQ(look->find("model")->as_string()->view(), "slim");

    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "theme": "nord", "appearance": "dark"})";
    const auto flat = window(open + "wait 200");
    EXPECT_TRUE(flat.shown("skin-model"));
    EXPECT_TRUE(flat.shown("skin-model-classic"));
    EXPECT_FALSE(flat.shown("skin-model-Classic arms"));
    for (const char* box : {"skin-preview", "cape-preview", "skin-model"})
        EXPECT_TRUE(flat.colour_near(box, "fill", control(true)));
}

// A skin chosen for the name that plays reaches the top bar's head at once:
// the face's left half red, its right half blue.
TEST_F(SettingsPage, AChosenSkinShowsAtOnceInTheTopBar) {
    std::ofstream(home / "skin.png", std::ios::binary) << support::png_bytes(64, 64, [](std::uint32_t x, std::uint32_t y) {
        if (x >= 8 && x < 16 && y >= 8 && y < 16) return x < 12 ? 0xFF0000FFu : 0x0000FFFFu;
        return x >= 32 ? 0x00000000u : 0x808080FFu;
    });
    const auto added = window_test::run_program(support::launcher_path(), {"account", "offline", "Alex_1"},
                                                window_test::data_roots(home.path().string()));
    ASSERT_EQ(added.exit_code, 0) << added.err;
    const auto facts = window("wait-for offline-skin-0; click offline-skin-0; click skin-choose; "
                              "wait-for skin-message kept; wait-for account-head; wait 200",
                              {window_test::file_dialog_picks({home / "skin.png"})});
    ASSERT_TRUE(facts.shown("account-head"));
    auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
    ASSERT_TRUE(grab) << grab.error().message();
    const double left = facts.number("account-head", "x"), top = facts.number("account-head", "y");
    const double block = facts.number("account-head", "width") / 8;
    const auto colour = [&](int column, int row) {
        return window_test::colour_at(*grab, left + (column + 0.5) * block, top + (row + 0.5) * block);
    };
    EXPECT_EQ(colour(1, 4), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(colour(6, 4), (std::array<int, 3>{0, 0, 255}));
}

// "Default skin" takes the name's face out of the top bar at once: with no
// build's default skins to give, its avatar and its menu row show the player
// icon; a name whose skin file was never switched on shows no face from it.
TEST_F(SettingsPage, TheDefaultSkinTakesTheNamesFaceOutOfTheTopBar) {
    std::ofstream(home / "skin.png", std::ios::binary) << support::png_bytes(64, 64, [](std::uint32_t x, std::uint32_t y) {
        if (x >= 8 && x < 16 && y >= 8 && y < 16) return 0xFF0000FFu;
        return x >= 32 ? 0x00000000u : 0x808080FFu;
    });
    fs::create_directories(home / "launcher/skins");
    fs::copy_file(home / "skin.png", home / "launcher/skins/nox.png");
    std::ofstream(home / "launcher/accounts.json") << R"({"accounts": [], "offline": ["Kai_7", "Nox"], "offline_selected": "Kai_7"})";
    const auto facts = window("wait-for offline-skin-0; click offline-skin-0; click skin-choose; "
                              "wait-for skin-message kept; wait-for account-head; click skin-remove; "
                              "wait-for skin-preview-none; wait-for account-avatar-icon; click account; "
                              "wait-for account-pick-1; wait 300",
                              {{"TORVANE_TEST_FILE_DIALOG", (home / "skin.png").string()}});
    EXPECT_TRUE(fs::exists(home / "launcher/skins/kai_7.png")) << "the file stays";
    EXPECT_FALSE(facts.shown("account-head")) << "the turned-off skin's face";
    EXPECT_TRUE(facts.shown("account-avatar-icon"));
    for (const char* row : {"0", "1"}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(facts.shown(std::string("account-pick-head-") + row));
        EXPECT_TRUE(facts.shown(std::string("account-pick-placeholder-") + row));
    }
}

// Who plays, chosen from the top bar's menu on this page, on another page, or
// by the command line behind the window, is who the names panel shows once
// the page shows it: the header's face, name and status follow.
TEST_F(SettingsPage, TheNamesPanelShowsWhoPlaysAfterAChoiceMadeElsewhere) {
    support::FakeHttp textures;
    textures.route("GET", "/texture/face", support::Reply{.body = support::png_bytes(64, 64)});
    const auto overrides =
        support::write_endpoint_overrides(home.path(), {{"http://textures.minecraft.net/", textures.url("/")}});
    const std::string uuid = "0123456789abcdef0123456789abcdef";
    const auto accounts = [&](const char* offline_selected, bool alex) {
        return fmt::format(R"({{"accounts": [{{"uuid": "{}", "name": "Alex", "skin": ["http://textures.minecraft.net/texture/face", )"
                           R"("classic"]}}], "selected": {}, "offline": ["Kai_7", "Nox"], "offline_selected": "{}"}})",
                           uuid, alex ? fmt::format(R"("{}")", uuid) : std::string("null"), offline_selected);
    };
    const std::map<std::string, std::string> env = {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}};
    struct Case {
        const char* what;
        std::string steps;
    };
    const Case cases[] = {
        {"the menu on this page", "click account; wait-for account-pick-1; click account-pick-1"},
        {"the menu on Home", "click nav-Home; wait-gone who-plays; click account; wait-for account-pick-1; "
                             "click account-pick-1; wait-for account-name Kai_7; click nav-Settings; wait-for who-plays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(home / "launcher/accounts.json") << accounts("Kai_7", true);
        const auto facts = window("wait-for who-plays-name Alex; " + c.steps + "; wait 300", env);
        EXPECT_EQ(facts.text("who-plays-name"), "Kai_7");
        EXPECT_EQ(facts.text("who-plays-status"), "Offline · plays on Lumeric and LAN worlds");
        EXPECT_TRUE(facts.shown("who-plays-placeholder"));
        EXPECT_FALSE(facts.shown("who-plays-head"));
    }

    // The command line chose Nox while the page was shown: Home and back shows it.
    std::ofstream(home / "launcher/accounts.json") << accounts("Kai_7", true);
    std::ofstream(home / "chosen.json") << accounts("Nox", false);
    const auto behind = window("wait-for who-plays-name Alex; " + edit_step() +
                                   "; click nav-Home; wait-gone who-plays; click nav-Settings; wait-for who-plays; wait 300",
                               env, false, edited_behind_the_window(home / "launcher/accounts.json", home / "chosen.json"));
    EXPECT_EQ(behind.text("who-plays-name"), "Nox");
    EXPECT_EQ(behind.text("who-plays-status"), "Offline · plays on Lumeric and LAN worlds");
}

// Every box that holds a player's head takes the palette's control colour,
// and its placeholder the plain "user" icon in the muted text colour: the top
// bar's avatar (the glass one; the flat bar's own box is for a Microsoft
// account only) and menu rows, the saved accounts' rows, and in the glass
// look the names panel's header and chips; in both shades of both looks.
TEST_F(SettingsPage, HeadBoxesTakeTheControlColourAndTheMutedIcon) {
    support::FakeHttp textures;
    const auto overrides =
        support::write_endpoint_overrides(home.path(), {{"http://textures.minecraft.net/", textures.url("/")}});
    std::ofstream(home / "launcher/accounts.json")
        << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex", "skin": )"
           R"(["http://textures.minecraft.net/texture/gone", "classic"]}], "offline": ["Kai_7"], "offline_selected": "Kai_7"})";
    struct Case {
        const char* settings;
        bool flat, dark;
    };
    for (const auto& c : {Case{R"({"keep_versions": 0, "appearance": "dark"})", false, true},
                          Case{R"({"keep_versions": 0, "appearance": "light"})", false, false},
                          Case{R"({"keep_versions": 0, "appearance": "dark", "theme": "nord"})", true, true},
                          Case{R"({"keep_versions": 0, "appearance": "light", "theme": "nord"})", true, false}}) {
        SCOPED_TRACE(c.settings);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        settings::Settings chosen;
        chosen.appearance = c.dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light;
        if (c.flat) chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        const auto facts = window("wait-for microsoft-account-0-row; click account; wait-for account-pick-2; wait 300",
                                  {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        std::vector<std::pair<std::string, std::string>> boxes = {{"account-pick-box-0", "account-pick-placeholder-0"},
                                                                  {"account-pick-box-1", "account-pick-placeholder-1"},
                                                                  {"account-pick-box-2", "account-pick-placeholder-2"},
                                                                  {"microsoft-account-0-box", "microsoft-account-0-placeholder"}};
        if (!c.flat)
            boxes.insert(boxes.end(), {{"account-avatar", "account-avatar-icon"},
                                       {"who-plays-box", "who-plays-placeholder"},
                                       {"offline-chip-0-box", "offline-chip-0-placeholder"}});
        for (const auto& [box, icon] : boxes) {
            SCOPED_TRACE(box);
            EXPECT_TRUE(facts.colour_near(box, "fill", palette.control));
            EXPECT_TRUE(facts.colour_near(icon, "iconColour", palette.text_muted));
            ASSERT_NE(facts.element(icon), nullptr);
            EXPECT_EQ(facts.element(icon)->find("iconSource")->as_string()->view(), "icons/user.svg");
        }
        if (c.flat) {
            EXPECT_TRUE(facts.colour_near("account-avatar-icon", "iconColour", palette.text_muted));
        }
    }
}

// The chooser's pictures: an old 64×32 skin from the front at six times its
// size, its left arm the right one mirrored (the right arm's outer column is
// red, its inner one blue), no cape yet; then a small cape's outer side, and
// "Default skin" leaving the file but showing "Default". Grabs in both glass looks.
TEST_F(SettingsPage, TheSkinChooserPreviewsTheSkinAndTheCape) {
    std::ofstream(home / "old.png", std::ios::binary) << support::png_bytes(64, 32, [](std::uint32_t x, std::uint32_t y) {
        if (y >= 20 && y < 32 && x == 44) return 0xFF0000FFu;
        if (y >= 20 && y < 32 && x == 47) return 0x0000FFFFu;
        return 0x808080FFu;
    });
    std::ofstream(home / "cape.png", std::ios::binary) << support::png_bytes(22, 17);
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    for (const auto* look : {"dark-glass", "light-glass"}) {
        SCOPED_TRACE(look);
        fs::remove_all(home / "launcher");
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher/settings.json")
            << (look == std::string("dark-glass") ? R"({"keep_versions": 0})"
                                                  : R"({"keep_versions": 0, "appearance": "light"})");
        const auto shot = shots / fmt::format("skin-chooser-{}.png", look);
        fs::remove(shot);
        const auto facts = window("wait-for game-name-chip; click field-OfflineName; type Alex_1; click offline-add; "
                                  "wait-for offline-skin-0; click offline-skin-0; click skin-choose; "
                                  "wait-for skin-message kept; reveal skin-preview; wait 150; grab " + shot.string(),
                                  {window_test::file_dialog_picks({home / "old.png"})});
        EXPECT_TRUE(fs::is_regular_file(shot));
        ASSERT_TRUE(facts.shown("skin-preview-picture"));
        EXPECT_EQ(facts.number("skin-preview-picture", "width"), 96);
        EXPECT_EQ(facts.number("skin-preview-picture", "height"), 192);
        EXPECT_FALSE(facts.shown("cape-preview-picture"));
        EXPECT_EQ(facts.text("cape-preview-none"), "No cape");
        auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        ASSERT_TRUE(grab) << grab.error().message();
        const auto left = facts.number("skin-preview-picture", "x"), top = facts.number("skin-preview-picture", "y");
        // The colour of the front view's pixel (column, 8): the middle of its 6×6 block.
        const auto colour = [&](int column) {
            return window_test::colour_at(*grab, left + column * 6 + 3, top + 8 * 6 + 3);
        };
        const std::array<int, 3> red = {255, 0, 0}, blue = {0, 0, 255};
        EXPECT_EQ(colour(0), red);    // the right arm, as drawn
        EXPECT_EQ(colour(3), blue);
        EXPECT_EQ(colour(12), blue);  // the left arm, mirrored
        EXPECT_EQ(colour(15), red);
    }

    const auto facts = window("wait-for offline-skin-0; click offline-skin-0; click cape-choose; "
                              "wait-for skin-message cape; click skin-remove; wait-for skin-preview-none",
                              {window_test::file_dialog_picks({home / "cape.png"})});
    EXPECT_EQ(facts.text("skin-message"), "Alex_1's cape is kept.");
    ASSERT_TRUE(facts.shown("cape-preview-picture"));
    EXPECT_EQ(facts.number("cape-preview-picture", "width"), 60);
    EXPECT_EQ(facts.number("cape-preview-picture", "height"), 96);
    EXPECT_EQ(facts.text("skin-preview-none"), "Default");
    EXPECT_FALSE(facts.shown("skin-preview-picture"));
    EXPECT_FALSE(facts.shown("skin-remove"));
    EXPECT_TRUE(fs::exists(home / "launcher" / "skins" / "alex_1.png"));
}

// The card while a sign-in waits for the player, against the Microsoft
// fakes: the code with Copy code, Copy link (no browser here opens private
// windows, so the note says how), Open link through the desktop's opener,
// "Use a different Microsoft account" signing the browser out first and
// opening the link after, then Cancel: the card is idle at once and offers
// the sign-in again.
TEST_F(SettingsPage, TheSignInCardCopiesOpensAndCancels) {
    support::FakeMicrosoft fake;
    fake.script(support::SignInRoute::DeviceToken,
                {support::Reply{.status = 400, .body = R"({"error":"authorization_pending"})"}});
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const auto clipboard = home / "clipboard.txt";
    auto env = fake.environment(home.path());
    env["PATH"] = (home / "bin").string() + ":/usr/bin:/bin";
    env["SCRIPTED_PROGRAM"] = opener.variable();
    env["TORVANE_LAUNCHER_CLIPBOARD"] = clipboard.string();
    const auto facts = window("wait-for glass-sign-in; reveal glass-sign-in; click glass-sign-in; "
                              "wait-for account-card-code ABCD; reveal sign-in-copy; click sign-in-copy; "
                              "wait-for toast-text Copied ABCD-1234; reveal sign-in-open; click sign-in-open; "
                              "reveal sign-in-other; click sign-in-other; wait 3000; reveal sign-in-cancel; "
                              "click sign-in-cancel; wait-for glass-sign-in",
                              env);
    EXPECT_EQ(support::read_file(clipboard), support::FakeMicrosoft::user_code);
    // The toast is checked while it shows (the strict run fails a step waiting
    // in vain): three seconds and more later, under load, it may be gone.
    EXPECT_EQ(facts.text("account-card-title"), "Play online with your Microsoft account");
    EXPECT_FALSE(facts.shown("account-card-code"));
    EXPECT_FALSE(facts.shown("sign-in-cancel"));
    const std::string link = "https://www.microsoft.com/link";
    for (int i = 0; i < 200 && opener.args().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{
                                 {link}, {"https://login.live.com/logout.srf"}, {link}}));
}

// A sign-in the player approves at once: the card names the account until
// another sign-in starts, its row is listed, and accounts.json keeps no token.
TEST_F(SettingsPage, ASignInThatEndsWellNamesTheAccount) {
    support::FakeMicrosoft fake;
    auto code = fake.working_reply(support::SignInRoute::DeviceCode);
    if (const auto at = code.body.find("\"interval\":5"); at != std::string::npos) code.body.replace(at, 12, "\"interval\":1");
    fake.script(support::SignInRoute::DeviceCode, {code});
    const auto facts = window("wait-for glass-sign-in; click glass-sign-in; wait-for account-card-body Signed in as",
                              fake.environment(home.path()));
    EXPECT_EQ(facts.text("account-card-body"), "Signed in as Alex.");
    EXPECT_EQ(facts.text("microsoft-account-0"), "Alex");
    EXPECT_TRUE(facts.shown("glass-sign-in"));
    const auto accounts = support::read_file(home / "launcher/accounts.json");
    EXPECT_NE(accounts.find("Alex"), std::string::npos) << accounts;
    EXPECT_EQ(accounts.find(support::FakeMicrosoft::canary), std::string::npos) << accounts;
}

// A saved account whose sign-in is gone signs in again from its row's "Sign
// in again", and once the sign-in ends its row says so at once, in both
// looks: the sign-ins are checked again then, not a minute later.
TEST_F(SettingsPage, AnAccountSignedInAgainIsReadyAtOnce) {
    support::FakeMicrosoft fake;
    auto code = fake.working_reply(support::SignInRoute::DeviceCode);
    if (const auto at = code.body.find("\"interval\":5"); at != std::string::npos) code.body.replace(at, 12, "\"interval\":1");
    for (const char* look : {R"("appearance": "dark")", R"("theme": "nord", "appearance": "light")"}) {
        SCOPED_TRACE(look);
        fake.script(support::SignInRoute::DeviceCode, {code});
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, )" << look << "}";
        std::ofstream(home / "launcher/accounts.json")
            << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"}]})";
        const auto facts = window("wait-for refresh-0-label Sign in again; reveal refresh-0; click refresh-0; "
                                  "wait-for account-card-body Signed in as; "
                                  "wait-for microsoft-account-0-state Ready for online play",
                                  fake.environment(home.path()));
        EXPECT_EQ(facts.text("microsoft-account-0-state"), "Ready for online play");
        EXPECT_EQ(facts.text("refresh-0-label"), "Refresh");
        EXPECT_FALSE(facts.shown("microsoft-account-0-detail"));
    }
}

// The sign-in card's two looks: each settings file and the button that starts a sign-in there.
struct SignInLook {
    const char* name;
    const char* settings;
    const char* start;
};
constexpr SignInLook sign_in_looks[] = {
    {"glass dark", R"({"keep_versions": 0, "appearance": "dark"})", "glass-sign-in"},
    {"flat light", R"({"keep_versions": 0, "theme": "nord", "appearance": "light"})", "sign-in"},
};

// An account signed in again whose sign-in failed, then signed out from its
// row meanwhile: the card still names it by the name it had, with the
// failure, "Sign in again" and Cancel, in both looks. "Sign in again" then
// does nothing (Microsoft is asked for no new code) and Cancel leaves the
// new account's card.
TEST_F(SettingsPage, ATargetSignedOutMeanwhileKeepsItsCardUntilCancel) {
    for (const auto& look : sign_in_looks) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        std::ofstream(home / "launcher/accounts.json")
            << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"}]})";
        support::FakeMicrosoft fake;
        fake.script(support::SignInRoute::DeviceToken,
                    {support::Reply{.status = 400, .body = R"({"error":"expired_token"})"}});
        const auto signed_out = home / "signed-out";
        const auto facts = window("resize 1280 900; wait-for refresh-0-label Sign in again; reveal refresh-0; "
                                  "click refresh-0; wait-for account-card-body expired; reveal sign-out-0; "
                                  "click sign-out-0; wait-gone microsoft-account-0; wait 300; grab-facts " +
                                      signed_out.string() + "; reveal sign-in; click sign-in; wait 1500; "
                                      "reveal sign-in-cancel-target; click sign-in-cancel-target; wait-for " +
                                      look.start + "; wait 200",
                                  fake.environment(home.path()));
        const auto read = json::parse(support::read_file(signed_out / "window.json"));
        ASSERT_TRUE(read);
        const window_test::GrabFacts gone{*read};
        EXPECT_EQ(support::read_file(home / "launcher/accounts.json").find("Alex"), std::string::npos)
            << "signed out";
        EXPECT_EQ(gone.text("account-card-title"), "Sign in again as Alex");
        EXPECT_EQ(gone.text("account-card-body"), "The sign-in code expired. Start again.");
        EXPECT_EQ(gone.text("account-card-target"), "Use the Microsoft account for Alex.");
        EXPECT_TRUE(gone.shown("sign-in"));
        EXPECT_EQ(gone.text("sign-in-label"), "Sign in again");
        EXPECT_TRUE(gone.shown("sign-in-cancel-target"));
        EXPECT_FALSE(gone.shown("glass-sign-in"));
        EXPECT_EQ(fake.count(support::SignInRoute::DeviceCode), 1u) << "its Sign in again asked for no new code";

        EXPECT_EQ(facts.text("account-card-title"), "Play online with your Microsoft account");
        EXPECT_FALSE(facts.shown("account-card-target"));
        EXPECT_FALSE(facts.shown("sign-in-cancel-target"));
        EXPECT_TRUE(facts.shown(look.start));
        if (std::string_view(look.start) == "sign-in") {
            EXPECT_EQ(facts.text("sign-in-label"), "Sign in with Microsoft");
            EXPECT_EQ(facts.text("account-card-body"),
                      "A Microsoft account plays online servers with your name and skin, and lets Torvane download "
                      "Minecraft from Mojang.");
        }
    }
}

// The waiting card as the player reads it, before the Cancel: the caption,
// the code in the "heading" style set in Geist Mono, the note and the other
// account's button 6 px apart, in both looks.
TEST_F(SettingsPage, TheWaitingSignInCardShowsTheCodeAndItsButtons) {
    for (const auto& look : sign_in_looks) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        const std::string start = look.start;
        support::FakeMicrosoft fake;
        fake.script(support::SignInRoute::DeviceToken,
                    {support::Reply{.status = 400, .body = R"({"error":"authorization_pending"})"}});
        const auto facts = window("resize 1280 900; wait-for " + start + "; reveal " + start + "; click " + start +
                                      "; wait-for account-card-code ABCD; wait 200",
                                  fake.environment(home.path()));
        EXPECT_EQ(facts.text("account-card-body"),
                  "Open https://www.microsoft.com/link in your browser and enter this code:");
        EXPECT_EQ(facts.text("account-card-private-note"), "Open this link in a private window to pick another account.");
        for (const char* id : {"sign-in-copy", "sign-in-copy-link", "sign-in-open", "sign-in-cancel", "sign-in-other"})
            EXPECT_TRUE(facts.shown(id)) << id;
        EXPECT_FALSE(facts.shown("sign-in-private"));
        EXPECT_FALSE(facts.shown(start));
        const char* body[] = {"account-card-body", "account-card-code", "account-card-private-note", "sign-in-other"};
        for (std::size_t i = 1; i < std::size(body); ++i) {
            SCOPED_TRACE(body[i]);
            EXPECT_DOUBLE_EQ(facts.number(body[i], "y") - facts.number(body[i - 1], "y") -
                                 facts.number(body[i - 1], "height"),
                             6);
        }
        EXPECT_EQ(facts.text("account-card-code"), "ABCD-1234");
        EXPECT_EQ(facts.element("account-card-code")->find("fontFamily")->as_string()->view(), "Geist Mono");
        EXPECT_EQ(facts.number("account-card-code", "fontSize"), 20);
        EXPECT_EQ(facts.number("account-card-code", "fontWeight"), 500);
        EXPECT_EQ(facts.number("account-card-code", "height"), 26) << "one line of the style's line height";
    }
}

// Copy code and Copy link are drawn as Open link is (secondary, Cancel
// text-only), and a sign-in that failed says so in the danger colour, in
// both looks.
TEST_F(SettingsPage, TheSignInCardsButtonKindsAndItsFailureColour) {
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "glass");
        std::ofstream(home / "launcher/settings.json")
            << (flat ? R"({"keep_versions": 0, "theme": "nord", "appearance": "dark"})" : R"({"keep_versions": 0, "appearance": "dark"})");
        const std::string start = flat ? "sign-in" : "glass-sign-in";
        support::FakeMicrosoft waiting;
        waiting.script(support::SignInRoute::DeviceToken,
                       {support::Reply{.status = 400, .body = R"({"error":"authorization_pending"})"}});
        const auto facts = window("resize 1280 900; wait-for " + start + "; reveal " + start + "; click " + start +
                                      "; wait-for account-card-code ABCD; reveal sign-in-open",
                                  waiting.environment(home.path()));
        const auto field = [&](const std::string& id, const char* name) {
            const auto* e = facts.element(id);
            const auto* v = e ? e->find(name) : nullptr;
            return v && v->as_string() ? std::string(v->as_string()->view()) : std::string("none");
        };
        for (const char* id : {"sign-in-copy", "sign-in-copy-link"}) {
            SCOPED_TRACE(id);
            const std::string face = std::string(id) + "-face";
            EXPECT_EQ(field(face, "fill"), field("sign-in-open-face", "fill"));
            EXPECT_EQ(field(face, "borderColour"), field("sign-in-open-face", "borderColour"));
            EXPECT_EQ(facts.number(face, "fillAlpha"), facts.number("sign-in-open-face", "fillAlpha"));
        }
        EXPECT_NE(facts.number("sign-in-cancel-face", "fillAlpha"), facts.number("sign-in-open-face", "fillAlpha"))
            << "Cancel stays text-only";

        support::FakeMicrosoft expired;
        expired.script(support::SignInRoute::DeviceToken,
                       {support::Reply{.status = 400, .body = R"({"error":"expired_token"})"}});
        const auto failed = window("resize 1280 900; wait-for " + start + "; reveal " + start + "; click " + start +
                                       "; wait-for account-card-body expired",
                                   expired.environment(home.path()));
        settings::Settings chosen;
        chosen.appearance = shared_enums::Appearance::Dark;
        if (flat) chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        EXPECT_TRUE(failed.colour_near("account-card-body", "textColour", palette.danger)) << failed.text("account-card-body");
    }
}

// The "sign-in" start mode's page over the window, with a default browser
// that opens private windows (a stand-in Firefox named by the desktop's
// xdg-settings): the sample code, copied; "Open in private window" starting
// that browser privately; "Use a different Microsoft account" signing the
// default browser out first and opening the link 2.5 s later; a press beside
// the card reaching nothing beneath. Grabbed in the dark glass look.
TEST_F(SettingsPage, TheSignInPageShowsTheSampleCodeAndOpensItsLink) {
    support::Scripted desktop{home / "desktop"};
    desktop.answer(R"({"xdg-settings": {"stdout": "firefox.desktop\n"}, "*": {}})");
    for (const char* program : {"xdg-settings", "xdg-open", "firefox"}) desktop.install_as(home / "bin" / program);
    fs::create_directories(home / "data/applications");
    std::ofstream(home / "data/applications/firefox.desktop")
        << "[Desktop Entry]\nName=Firefox\nExec=" << (home / "bin/firefox").string() << " %u\n";
    const auto clipboard = home / "clipboard.txt";
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    const auto shot = shots / "sign-in-page-dark-glass.png";
    fs::remove(shot);
    const auto facts = window("wait-for owner-code; click owner-copy; wait-for toast-text Copied; wait-for owner-private; "
                              "click owner-private; click owner-other; click nav-Settings; wait 3000; grab " +
                                  shot.string(),
                              {{"TORVANE_LAUNCHER_PAGE", "sign-in"},
                               {"TORVANE_MSA_CLIENT_ID", "test"},
                               {"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                               {"SCRIPTED_PROGRAM", desktop.variable()},
                               {"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
    EXPECT_TRUE(fs::is_regular_file(shot));
    // The page lies below the title bar, whose buttons still move and close the window.
    EXPECT_EQ(facts.number("sign-in-page", "y"), 32);
    EXPECT_TRUE(facts.shown("window-close"));
    const std::string link = "https://www.microsoft.com/link";
    EXPECT_EQ(facts.text("owner-code-caption"), "Open microsoft.com/link in your browser and enter this code:");
    const auto code = facts.text("owner-code");
    EXPECT_EQ(code.size(), 8U) << code;
    EXPECT_EQ(support::read_file(clipboard), code);
    EXPECT_TRUE(facts.shown("owner-private"));
    EXPECT_FALSE(facts.shown("owner-copy-link"));
    EXPECT_FALSE(facts.shown("owner-private-note"));
    EXPECT_FALSE(facts.shown("owner-sign-in"));
    EXPECT_EQ(facts.text("owner-waiting-note"), "Waiting for Microsoft… the window goes on by itself.");
    EXPECT_EQ(facts.text("owner-not-now-label"), "Not now");
    std::vector<std::vector<std::string>> opened;
    for (int i = 0; i < 200; ++i) {
        opened.clear();
        for (const auto& call : desktop.calls()) {
            const auto* program = call.find("program");
            if (!program || !program->as_string() || program->as_string()->view() == "xdg-settings") continue;
            std::vector<std::string> run{std::string(program->as_string()->view())};
            for (const auto& arg : *call.find("args")->as_array()) run.emplace_back(arg.as_string()->view());
            opened.push_back(std::move(run));
        }
        if (opened.size() >= 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"firefox", "--private-window", link},
                                                             {"xdg-open", "https://login.live.com/logout.srf"},
                                                             {"xdg-open", link}}));
    // The page beneath never took the press beside the card.
    EXPECT_EQ(facts.text("shown-page"), "Home");
}

// Without a private-window browser the sample code comes with the note and
// "Copy link", which copies the whole link; the start mode shows it even in a
// build without a Microsoft application id. Grabbed in the light glass look.
TEST_F(SettingsPage, TheSignInPageWithoutAPrivateBrowserCopiesTheLink) {
    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "appearance": "light"})";
    const auto clipboard = home / "clipboard.txt";
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    const auto shot = shots / "sign-in-page-light-glass.png";
    fs::remove(shot);
    const auto facts = window("wait-for owner-copy-link; click owner-copy-link; wait-for toast-text Copied; grab " +
                                  shot.string(),
                              {{"TORVANE_LAUNCHER_PAGE", "sign-in"},
                               {"TORVANE_MSA_CLIENT_ID", unset},
                               {"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_EQ(support::read_file(clipboard), "https://www.microsoft.com/link");
    EXPECT_EQ(facts.text("owner-private-note"), "Open this link in a private window to pick another account.");
    EXPECT_FALSE(facts.shown("owner-private"));
    EXPECT_EQ(facts.text("owner-title"), "Sign in to play");
}

// The private-window browser is looked up off the window's thread: with a
// desktop whose xdg-settings answers only once the page's first frame is up,
// that frame offers the note and "Copy link"; the look-up's end brings "Open
// in private window" with no other step, the desktop asked once.
TEST_F(SettingsPage, TheSignInPageOffersThePrivateWindowOnceTheLookUpEnds) {
    const auto drawn = home / "first-frame";
    support::Scripted desktop{home / "desktop"};
    desktop.answer(fmt::format(R"({{"xdg-settings": {{"wait_for": "{}", "stdout": "firefox.desktop\n"}}, "*": {{}}}})",
                               drawn.string()));
    for (const char* program : {"xdg-settings", "firefox"}) desktop.install_as(home / "bin" / program);
    fs::create_directories(home / "data/applications");
    std::ofstream(home / "data/applications/firefox.desktop")
        << "[Desktop Entry]\nName=Firefox\nExec=" << (home / "bin/firefox").string() << " %u\n";
    const auto facts = window("wait-for owner-copy-link; wait-for owner-private-note; touch " + drawn.string() +
                                  "; wait-for owner-private",
                              {{"TORVANE_LAUNCHER_PAGE", "sign-in"},
                               {"TORVANE_MSA_CLIENT_ID", "test"},
                               {"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                               {"SCRIPTED_PROGRAM", desktop.variable()}});
    EXPECT_TRUE(facts.shown("owner-private"));
    EXPECT_FALSE(facts.shown("owner-copy-link"));
    EXPECT_FALSE(facts.shown("owner-private-note"));
    EXPECT_EQ(desktop.args(), (std::vector<std::vector<std::string>>{{"get", "default-web-browser"}}));
}

// The AI section against the real MCP server: "Test the connection" twice
// runs one self-test (the second click finds it running) and says how many
// tools answered; "Add to Claude Code" runs the client's own add command (a
// stand-in here); No AI hides the block and is kept in the game folder.
TEST_F(SettingsPage, TheAiSectionTestsAddsAndHides) {
    support::Scripted claude{home / "claude"};
    claude.answer("{}");
    claude.install_as(home / "bin" / "claude");
    const std::map<std::string, std::string> env = {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                                                    {"SCRIPTED_PROGRAM", claude.variable()}};
    auto facts = window("wait-for opening-label; reveal agent-test; click agent-test; click agent-test; "
                        "wait-for agent-status answered; reveal agent-add; click agent-add; wait-for agent-status Added",
                        env);
    EXPECT_EQ(facts.text("agent-status"),
              "Added. Restart claude if it is open, then ask it: \"Say hello from Torvane\".");
    const auto calls = claude.args();
    ASSERT_EQ(calls.size(), 1u);
    const auto& args = calls[0];
    ASSERT_GE(args.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 6),
              (std::vector<std::string>{"mcp", "add", "--scope", "user", "torvane", "--"}));
    EXPECT_EQ(args.back(), "mcp");

    facts = window("wait-for opening-label; reveal agent-test; click agent-test; wait-for agent-status answered", env);
    const std::string answered = facts.text("agent-status");
    EXPECT_TRUE(answered.starts_with("The MCP server answered with ")) << answered;
    EXPECT_TRUE(answered.ends_with(" tools. Now ask your agent: \"Say hello from Torvane\".")) << answered;

    facts = window("wait-for opening-label; reveal no-ai; click no-ai; wait-gone agents-block", env);
    EXPECT_TRUE(facts.text("no-ai-text").starts_with("On: every AI feature is hidden and off.")) << facts.text("no-ai-text");
    EXPECT_NE(support::read_file(home / "game" / "torvane-extras.txt").find("noAi:true"), std::string::npos);
}

// The agents section's documentation link dims under the pointer, as the
// page's other text links do.
TEST_F(SettingsPage, TheAgentsDocumentationLinkDimsUnderThePointer) {
    const auto at_rest = window("wait-for opening-label; reveal agent-docs; wait 200");
    EXPECT_DOUBLE_EQ(at_rest.opacity("agent-docs"), 1);
    const auto hovered = window("wait-for opening-label; reveal agent-docs; hover agent-docs; wait 200");
    EXPECT_NEAR(hovered.opacity("agent-docs"), 0.8, 1e-6);
}

// A look chosen here reaches at once what the window built before it and
// keeps showing: the notice's muted text and the title bar's mark are drawn
// as a window started in that look draws them.
TEST_F(SettingsPage, AChosenLookReachesTheTextsAndMarksAlreadyShown) {
    struct Look {
        std::string notice, mark;
    };
    const std::map<std::string, std::string> notice = {{"TORVANE_RELOCATION_ERROR", "x"}};
    const auto look = [&](const std::string& settings, const std::string& steps) {
        std::ofstream(home / "launcher/settings.json") << settings;
        const auto facts = window(steps, notice);
        EXPECT_TRUE(facts.shown("data-notice"));
        const auto* mark = facts.element("window-mark-0");
        const auto* colour = mark ? mark->find("colour") : nullptr;
        return Look{std::string(facts.element("data-notice")->find("textColour")->as_string()->view()),
                    colour ? std::string(colour->as_string()->view()) : std::string()};
    };
    const Look light = look(R"({"keep_versions": 0, "appearance": "light"})", "wait-for data-notice");
    const Look dark = look(R"({"keep_versions": 0})", "wait-for data-notice");
    ASSERT_NE(light.notice, dark.notice);
    ASSERT_NE(light.mark, dark.mark);
    const Look chosen = look(R"({"keep_versions": 0})", "wait-for data-notice; reveal appearance-Light; click appearance-Light");
    EXPECT_EQ(chosen.notice, light.notice);
    EXPECT_EQ(chosen.mark, light.mark);
}

// The glass Launcher section's own rows: Appearance says what each choice
// does, performance mode is one save of its key, and the reset puts the look
// back as shipped (a German window back in the computer's language) while
// performance mode and the other keys stay; a flat theme has neither row.
TEST_F(SettingsPage, TheLookIsResetAndPerformanceModeKept) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    std::ofstream(home / "launcher/settings.json")
        << R"({"keep_versions": 0, "appearance": "light", "accent": "blue", "glass": 12, "blur": 8, )"
           R"("language": "de", "while_playing": "minimize", "skip_opening": true})";
    const auto before = shots / "settings-look-reset-before.png";
    const auto after = shots / "settings-look-reset-after.png";
    auto facts = window(fmt::format("wait-for look-reset; reveal performance; click performance; wait 200; "
                                    "reveal look-reset; grab {}; click look-reset; wait-for toast-text Launcher; "
                                    "wait-for appearance-text Dark; grab {}",
                                    before.string(), after.string()),
                        {{"LANG", "en_GB.UTF-8"}, {"LC_ALL", unset}, {"LANGUAGE", unset}});
    EXPECT_EQ(facts.text("toast-text"), "Launcher settings are back to their defaults");
    EXPECT_EQ(facts.text("appearance-text"), "Dark by default. System follows your computer's light or dark.");
    EXPECT_EQ(facts.text("reset-look-label"), "Reset the launcher's look");
    EXPECT_EQ(facts.text("look-reset-label"), "Reset to defaults");
    EXPECT_EQ(facts.text("reset-look-text"),
              "Accent colour, glass, blur, language and the options above go back to how Torvane ships.");
    EXPECT_EQ(facts.text("performance-label"), "Performance mode");
    const auto saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("performance": true)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("keep_versions": 0)"), std::string::npos) << saved;
    for (const char* gone : {"blue", "\"glass\"", "\"blur\"", "\"language\"", "minimize", "light",
                             R"("skip_opening": true)"})
        EXPECT_EQ(saved.find(gone), std::string::npos) << gone << " in " << saved;
    EXPECT_TRUE(fs::is_regular_file(before));
    EXPECT_TRUE(fs::is_regular_file(after));

    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "theme": "nord"})";
    facts = window("wait-for opening-label; reveal opening; wait 150");
    EXPECT_FALSE(facts.shown("look-reset"));
    EXPECT_FALSE(facts.shown("performance"));
    // Nor the Game section's registry mods and native mods rows.
    EXPECT_FALSE(facts.shown("mods-auto-update"));
    EXPECT_FALSE(facts.shown("settings-native-profile-label"));
    EXPECT_TRUE(facts.shown("game-args"));
    EXPECT_EQ(facts.text("appearance-label"), "Appearance");
}

// The glass accent row's hex field: a whole colour typed there is stored at
// once; left with unfinished text, it shows the colour in use again.
TEST_F(SettingsPage, TheAccentHexFieldStoresATypedColour) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    const auto typed = shots / "settings-accent-hex-typed.png";
    const auto field_text = [](const window_test::GrabFacts& facts) {
        return facts.text("field-AccentHex-before") + facts.text("field-AccentHex-selected") + facts.text("field-AccentHex-after");
    };
    auto facts = window(fmt::format("wait-for field-AccentHex; reveal field-AccentHex; click field-AccentHex; key End; "
                                    "key Backspace; key Backspace; key Backspace; key Backspace; key Backspace; "
                                    "key Backspace; key Backspace; type ##1E90FF; wait 200; grab {}; key Tab; wait 200",
                                    typed.string()));
    EXPECT_EQ(facts.text("accent-row-title"), "Accent colour");
    EXPECT_EQ(facts.text("accent-row-description"),
              "Colours the buttons, the switches and the sky. Pick one, or type any hex colour.");
    auto saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("accent": "#1e90ff")"), std::string::npos) << saved;
    EXPECT_EQ(field_text(facts), "#1e90ff");
    EXPECT_TRUE(fs::is_regular_file(typed));

    facts = window("wait-for field-AccentHex; reveal field-AccentHex; click field-AccentHex; key End; key Backspace; "
                   "wait 200; key Tab; wait 200");
    EXPECT_EQ(field_text(facts), "#1e90ff");
    saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("accent": "#1e90ff")"), std::string::npos) << saved;

    std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0, "theme": "nord"})";
    facts = window("wait-for accent-row; reveal accent-row; wait 150");
    EXPECT_FALSE(facts.shown("field-AccentHex"));
    EXPECT_EQ(facts.text("accent-row-description"), "Torvane's violet by default. Every colour keeps text as easy to read.");
}

// Every section of the page in the dark and light glass looks and nord's
// flat light look, kept as settings-<look>-<section>.png under test-shots.
TEST_F(SettingsPage, GrabsOfEverySectionInThreeLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    struct Look {
        const char* name;
        const char* settings;
        bool flat;
    };
    for (const Look look : {Look{"dark-glass", R"({"keep_versions": 0})", false},
                            Look{"light-glass", R"({"keep_versions": 0, "appearance": "light"})", false},
                            Look{"nord-light", R"({"keep_versions": 0, "appearance": "light", "theme": "nord"})", true}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        std::string steps = "wait-for opening-label";
        std::vector<fs::path> kept;
        for (int section = 0; section < 7; ++section) {
            kept.push_back(shots / fmt::format("settings-{}-{}.png", look.name, section));
            fs::remove(kept.back());
            // The flat look has no navigation: its one column scrolls to the section.
            steps += fmt::format("; {} settings-{}-{}; wait 150; grab {}", look.flat ? "reveal" : "click",
                                 look.flat ? "section" : "nav", section, kept.back().string());
        }
        window(steps);
        for (const auto& shot : kept) EXPECT_TRUE(fs::is_regular_file(shot)) << shot;
    }
}

// The About rows: the data folder and the game's logs as the player reads
// them; "Open" on the logs makes the missing folder and hands it to the file manager.
TEST_F(SettingsPage, TheAboutRowsOpenTheirFolders) {
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const auto facts = window("wait-for opening-label; reveal open-logs; click open-logs; wait-for toast-text Opened",
                              {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                               {"SCRIPTED_PROGRAM", opener.variable()}});
    EXPECT_EQ(facts.text("data-folder-path"), "~/launcher");
    EXPECT_TRUE(facts.shown("about-open-data"));
    EXPECT_FALSE(facts.shown("move-data")) << "the glass look moves no data";
    EXPECT_FALSE(facts.shown("data-message")) << "nor says why it may not";
    EXPECT_EQ(facts.text("logs-path"), "~/game/logs  ·  crash reports beside it");
    EXPECT_EQ(facts.text("toast-text"), "Opened ~/game/logs");
    EXPECT_TRUE(fs::is_directory(home / "game" / "logs"));
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{(home / "game" / "logs").string()}}));
}

// A location.json the launcher cannot use: the data folder part offers
// "Retry", which checks it again and says why it still fails, and "Use the
// default folder", which sets it aside and starts the launcher again, which
// then has nothing to fix.
TEST_F(SettingsPage, ADataLocationProblemIsRetriedOrSetAside) {
    const auto location = home / "config/location.json";
    fs::create_directories(location.parent_path());
    std::ofstream(location) << R"({"version": 1, "roots": {"launcher": "relative/launcher", "game": "relative/game", )"
                               R"("build": "relative/build"}})";
    std::map<std::string, std::string> env = {{"TORVANE_HOME", unset},
                                              {"TORVANE_LAUNCHER_HOME", unset},
                                              {"TORVANE_LAUNCHER_LOCATION_FILE", location.string()}};
    auto facts = window("wait-for retry-data-location; reveal retry-data-location; click retry-data-location; "
                        "wait-for data-message Could",
                        env);
    EXPECT_TRUE(facts.shown("use-default-data-location"));
    EXPECT_TRUE(facts.text("data-message").starts_with("Could not open the data folder: ")) << facts.text("data-message");

    fs::remove_all(home / "grab");
    env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
    const std::string steps = "wait-for opening-label; reveal about-open-data; click use-default-data-location; wait 1500";
    // The first window quits at the click and leaves no grab; the one started
    // again plays the same steps (its button hidden) and leaves its grab.
    facts = window(steps, env, false);
    for (int i = 0; i < 1200 && (!fs::exists(home / "grab" / "window.json") || window_still_running((home / "grab").string())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto reopened = json::parse(support::read_file(home / "grab" / "window.json"));
    ASSERT_TRUE(reopened);
    const window_test::GrabFacts after{std::move(*reopened)};
    EXPECT_FALSE(after.shown("use-default-data-location"));
    EXPECT_FALSE(fs::exists(location));
    EXPECT_TRUE(fs::exists(location.parent_path() / "location.json.old"));
}

}  // namespace

namespace {

// The data collection pane: the first switch's click stores that kind alone
// and makes an install ID, which the line then shows by its ends; the view
// opens, and Delete only asks at its first click. The second deletes: its
// text shows under the pane and the install gets a new ID.
TEST_F(SettingsPage, TheDataCollectionPaneStoresAKindAloneAndAsksBeforeDeleting) {
    const std::map<std::string, std::string> off{{"TORVANE_TELEMETRY_URL", "off"}};
    auto facts = window("wait-for opening-label; reveal data-line; wait-for data-line No", off);
    EXPECT_EQ(facts.text("data-line"),
              "No install ID: nothing has been collected  \u00b7  Sending is turned off here (TORVANE_TELEMETRY_URL=off)");

    facts = window("wait-for opening-label; reveal data-crash; click data-crash; wait-for data-line Install; "
                   "reveal data-view; click data-view; wait-for data-json; reveal data-delete; click data-delete; "
                   "wait-for data-delete-label everything",
                   off);
    const auto consent_file = home / "game" / "telemetry" / "consent.json";
    auto consent = json::parse(support::read_file(consent_file));
    ASSERT_TRUE(consent);
    const auto* choices = consent->find("choices");
    ASSERT_TRUE(choices);
    for (const auto& [kind, on] : std::map<std::string, bool>{
             {"performance", false}, {"crashes", true}, {"bugs", false}, {"benchmarks", false}}) {
        const auto* value = choices->find(kind);
        ASSERT_TRUE(value && value->as_bool()) << kind;
        EXPECT_EQ(*value->as_bool(), on) << kind;
    }
    const std::string id(*consent->find("install_id")->as_string());
    EXPECT_EQ(facts.text("data-line").substr(0, 22), "Install ID " + id.substr(0, 4) + "\u2026" + id.substr(28));
    EXPECT_TRUE(facts.shown("data-json"));
    // Armed only: nothing was deleted and no line says so.
    EXPECT_EQ(facts.text("data-delete-label"), "Delete everything?");
    EXPECT_FALSE(facts.shown("collection-message")) << facts.text("collection-message");

    facts = window("wait-for opening-label; reveal data-view; click data-view; wait-for data-json; "
                   "reveal data-delete; click data-delete; click data-delete; wait-for collection-message Nothing",
                   off);
    EXPECT_EQ(facts.text("collection-message"),
              "Sending is turned off here (TORVANE_TELEMETRY_URL=off), so the server was not asked. "
              "Nothing is waiting, and this install has a new ID.");
    EXPECT_FALSE(facts.shown("data-json"));
    EXPECT_EQ(facts.text("data-delete-label"), "Delete my data");
    consent = json::parse(support::read_file(consent_file));
    ASSERT_TRUE(consent);
    const std::string renewed(*consent->find("install_id")->as_string());
    EXPECT_NE(renewed, id);
    EXPECT_EQ(facts.text("data-line").substr(0, 22),
              "Install ID " + renewed.substr(0, 4) + "\u2026" + renewed.substr(28));
}

}  // namespace

namespace {

// The data collection pane with its view of what would be sent open, in the
// dark glass look and nord's flat light look, kept as settings-data-<look>.png.
TEST_F(SettingsPage, TheDataCollectionPaneInBothLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    for (const auto& [look, settings] : {std::pair{"dark-glass", R"({"keep_versions": 0})"},
                                         {"nord-light", R"({"keep_versions": 0, "appearance": "light", "theme": "nord"})"}}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << settings;
        const auto top = shots / fmt::format("settings-data-{}-switches.png", look);
        const auto shot = shots / fmt::format("settings-data-{}.png", look);
        fs::remove(top);
        fs::remove(shot);
        auto facts = window("wait-for opening-label; reveal data-perf; wait 300; grab " + top.string() +
                                "; reveal data-view; click data-view; wait-for data-json; reveal data-json; wait 300; grab " +
                                shot.string(),
                            {{"TORVANE_TELEMETRY_URL", "off"}});
        EXPECT_TRUE(fs::is_regular_file(top)) << top;
        EXPECT_TRUE(fs::is_regular_file(shot)) << shot;
        EXPECT_TRUE(facts.shown("data-json"));
        // The example batch is taller than the box: the bar beside it says so.
        EXPECT_TRUE(facts.shown("data-json-scrollbar"));
        // The header wraps within the pane instead of running past it.
        const double right = facts.number("data-json", "x") + facts.number("data-json", "width");
        EXPECT_LE(facts.number("data-preview-header", "x") + facts.number("data-preview-header", "width"), right);
        EXPECT_GT(facts.number("data-preview-header", "height"), 20);
    }
}

// The data collection pane is named in both looks: by the glass panel's own
// heading, and in the flat column, where no section heading stands over it,
// by the pane's heading.
TEST_F(SettingsPage, TheDataCollectionPaneIsNamedInBothLooks) {
    for (const auto& [flat, settings] : {std::pair{false, R"({"keep_versions": 0})"},
                                         {true, R"({"keep_versions": 0, "appearance": "light", "theme": "nord"})"}}) {
        SCOPED_TRACE(flat ? "nord-light" : "dark-glass");
        std::ofstream(home / "launcher/settings.json") << settings;
        const auto facts = window("wait-for opening-label; reveal data-perf; wait 300", {{"TORVANE_TELEMETRY_URL", "off"}});
        EXPECT_TRUE(facts.shown("data-perf"));
        if (flat) {
            EXPECT_TRUE(facts.shown("data-heading"));
            EXPECT_EQ(facts.text("data-heading"), "Data collection");
        } else {
            EXPECT_FALSE(facts.shown("data-heading"));
            EXPECT_EQ(facts.text("settings-heading-7"), "Data collection");
        }
    }
}

// What waits in the outbox shows on the pane's line: counted as the settings
// page's frames begin, while the failed send at start keeps both items.
TEST_F(SettingsPage, TheDataLineCountsWhatWaitsInTheOutbox) {
    const auto telemetry = home / "game" / "telemetry";
    fs::create_directories(telemetry / "outbox");
    std::ofstream(telemetry / "consent.json")
        << R"({"version": 2, "answered": 1767000000, "install_id": "0123456789abcdef0123456789abcdef",)"
        << R"( "choices": {"performance": false, "crashes": false, "bugs": true, "benchmarks": false}})";
    const auto today = std::chrono::duration_cast<std::chrono::days>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    for (const char* tag : {"00000000000a", "00000000000b"})
        std::ofstream(telemetry / "outbox" / fmt::format("{:06}-bug-{}.json", today, tag))
            << fmt::format(R"({{"day":{},"source":"launcher","version":"1.2.0","kind":"bug","data":{{"text":"x"}}}})",
                           today);
    const std::map<std::string, std::string> refused{{"TORVANE_TELEMETRY_URL", "http://127.0.0.1:9"}};
    const auto facts = window("wait-for opening-label; reveal data-line; wait-for data-line 2 waiting", refused);
    EXPECT_EQ(facts.text("data-line"), "Install ID 0123\u2026cdef  \u00b7  2 waiting to be sent");
}

}  // namespace
