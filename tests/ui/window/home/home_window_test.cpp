// The home page's Play as a player meets it: the real program with its pages
// driven by pointer steps, the stand-in client started from its runtime slot,
// and the effects read back through the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "pictures/pictures.hpp"
#include "support/fake_github.hpp"
#include "local_github.hpp"
#include "platform/files.hpp"
#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "support/fake_status.hpp"
#include "support/png.hpp"
#include "support/minecraft_install.hpp"
#include "support/parity_version.hpp"
#include "support/prepared_build.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "data_roots.hpp"
#include "file_dialog.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/process.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "support/zip_writer.hpp"
#include "playable_build.hpp"

namespace fs = std::filesystem;

namespace {

class HomePlay : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "game");
        // The Mods tab asks Modrinth for its rows' icons: never the real one.
        overrides = support::write_endpoint_overrides(
            home.path(), {{"https://api.modrinth.com/", "http://127.0.0.1:1/"}, {"https://cdn.modrinth.com/", "http://127.0.0.1:1/"}});
    }

    std::map<std::string, std::string> environment() const {
        const std::string root = home.path().string();
        auto env = window_test::data_roots(root);
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"STAND_IN_RECORD", (home / "record.json").string()}});
        if (overrides) env["TORVANE_ENDPOINT_OVERRIDES"] = overrides->string();
        return env;
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    // One headless window run with pointer steps; the facts of its last frame.
    // A second window at once names its own grab folder in `extra`.
    json::Value window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        return window_test::headless_window(environment(), home / "grab", steps, extra);
    }
    // The shown element's text first: both looks name some elements alike.
    static std::string text_of(const json::Value& facts, std::string_view id) {
        for (const bool visible_only : {true, false})
            for (const auto& e : *facts.find("elements")->as_array())
                if (e.find("id")->as_string()->view() == id && (!visible_only || *e.find("visible")->as_bool()))
                    if (const auto* text = e.find("text"); text && text->as_string())
                        return std::string(*text->as_string());
        return "(none)";
    }
    // The shown element of an id: the hidden look's twin may bear it too.
    static const json::Value* shown_element(const window_test::GrabFacts& facts, std::string_view id) {
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return &e;
        return nullptr;
    }
    static double shown_number(const window_test::GrabFacts& facts, std::string_view id, std::string_view field) {
        const auto* e = shown_element(facts, id);
        const auto* v = e ? e->find(field) : nullptr;
        if (!v) return -1;
        if (const auto* f = v->as_f64()) return *f;
        if (const auto* u = v->as_u64()) return static_cast<double>(*u);
        return v->as_i64() ? static_cast<double>(*v->as_i64()) : -1;
    }
    json::Value listed(std::string_view id) const {
        auto ran = command({"--json", "instance", "list"});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        auto all = json::parse(ran.out);
        if (all)
            for (const auto& entry : *all->as_array())
                if (entry.find("id")->as_string()->view() == id) return entry;
        ADD_FAILURE() << ran.out;
        return json::Value(json::Object{});
    }
    std::string recorded() const { return support::read_file(home / "record.json"); }

    support::TempDir home;
    // A fake service's address file, for the runs that need one.
    std::optional<fs::path> overrides;
};

// Play starts the client from its slot as the chosen player; the button is
// Stop while the game runs and Play again at its end, whether the game ended
// by itself or by Stop, and each run's time is recorded.
TEST_F(HomePlay, PlayRunsTheGameUntilItEndsOrIsStopped) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path go = home / "go";
    auto facts = window("wait-for play-label Play; click play; wait-for play-label Stop; touch " +
                            go.string() + "; wait-for play-label Play",
                        {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_EQ(text_of(facts, "play-label"), "Play");
    EXPECT_EQ(text_of(facts, "play-time"), "You've played for under a minute! Last played just now.");
    const auto started = recorded();
    EXPECT_NE(started.find("/run/"), std::string::npos) << "the client runs from its slot: " << started;
    EXPECT_NE(started.find(R"("--name","Bob")"), std::string::npos) << started;
    auto first = listed("torvane");
    const auto* last = first.find("last_played_ms");
    ASSERT_TRUE(last && !last->is_null()) << "last played is recorded";

    // A game that waits for ever ends by Stop.
    fs::remove(home / "record.json");
    facts = window("click play; wait-for play-label Stop; click play; wait-for play-label Play",
                   {{"STAND_IN_WAIT_FOR", (home / "never").string()}});
    EXPECT_EQ(text_of(facts, "play-label"), "Play");
    EXPECT_FALSE(recorded().empty()) << "the second game started";
    EXPECT_NE(text_of(facts, "crash-title"), "Torvane crashed") << "a game ended by Stop did not crash";
}

// A start that cannot go on says why under the button: nobody to play is the
// account hint; a Vulkan renderer that crashed before its first frame moves
// the automatic choices to OpenGL and leaves a player's own choice alone,
// unless the game wrote a crash report, which is told instead.
TEST_F(HomePlay, FailedStartsSayWhyUnderTheButton) {
    auto facts = window("click play; wait-for play-error-text Account");
    EXPECT_NE(text_of(facts, "play-error-text").find("Enter a username under Account to play on Lumeric."),
              std::string::npos)
        << text_of(facts, "play-error-text");
    EXPECT_EQ(text_of(facts, "play-label"), "Play");
    EXPECT_TRUE(recorded().empty()) << "no game started";

    // Both looks tell it in an info box under the tabs.
    const auto under_the_tabs = [](const json::Value& facts) {
        const window_test::GrabFacts grab{facts};
        return grab.number("play-error", "y") - grab.number("home-tabs", "y") - grab.number("home-tabs", "height");
    };
    EXPECT_EQ(under_the_tabs(facts), 28);
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    facts = window("click play; wait-for play-error-text Account");
    EXPECT_NE(text_of(facts, "play-error-text").find("Enter a username under Account"), std::string::npos)
        << text_of(facts, "play-error-text");
    EXPECT_EQ(under_the_tabs(facts), 28);
    fs::remove(home / "launcher/settings.json");

    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const std::map<std::string, std::string> vulkan_failed = {
        {"STAND_IN_PRINT", "Torvane renderer: llvmpipe (Vulkan, 1.3)\n"}, {"STAND_IN_EXIT", "1"}};
    // A crash report of this run speaks first: the game's own failure is told
    // and nothing is switched, though the renderer's lines name Vulkan.
    std::ofstream(home / "game/torvane-graphics.txt") << "graphicsApi:auto\n";
    const fs::path report = home / "game/crash-reports/crash-2026-12-30_10.00.00-client.txt";
    fs::create_directories(report.parent_path());
    std::ofstream(report) << "---- Minecraft Crash Report ----\nDescription: Initializing game\n\n"
                             "java.lang.IllegalStateException: no device\n";
    fs::last_write_time(report, fs::file_time_type::clock::now() + std::chrono::hours(1));
    // The crash card comes with the game's end, so the run waits for it, not for the Play error alone.
    facts = window("click play; wait-for crash-summary java", vulkan_failed);
    EXPECT_EQ(text_of(facts, "play-error-text").find("Vulkan"), std::string::npos) << text_of(facts, "play-error-text");
    EXPECT_EQ(text_of(facts, "crash-summary"), "java.lang.IllegalStateException: no device");
    EXPECT_EQ(support::read_file(home / "game/torvane-graphics.txt"), "graphicsApi:auto\n");
    fs::remove_all(report.parent_path());

    // A game the player stops after its renderer named Vulkan did not crash: nothing is switched.
    const fs::path go = home / "go";
    facts = window("click play; wait-for play-label Stop; click play; wait-for play-label Play; wait 300",
                   {{"STAND_IN_PRINT", "Torvane renderer: llvmpipe (Vulkan, 1.3)\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_EQ(text_of(facts, "play-error-text").find("Vulkan"), std::string::npos) << text_of(facts, "play-error-text");
    EXPECT_EQ(support::read_file(home / "game/torvane-graphics.txt"), "graphicsApi:auto\n");

    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    std::ofstream(home / "game/torvane-graphics.txt") << "graphicsApi:auto\n";
    const fs::path other = home / "game/instances/other";
    ASSERT_TRUE(fs::is_directory(other));
    std::ofstream(other / "torvane-graphics.txt") << "graphicsApi:vulkan\n";
    facts = window("click play; wait-for play-error-text Vulkan", vulkan_failed);
    EXPECT_EQ(text_of(facts, "play-error-text"),
              "Torvane's Vulkan renderer crashed while starting on this graphics card, so the game now uses OpenGL. "
              "Press Play to start it again. Video Settings > Graphics API switches back.");
    EXPECT_NE(support::read_file(home / "game/torvane-graphics.txt").find("graphicsApi:gl"), std::string::npos);
    EXPECT_NE(support::read_file(other / "torvane-graphics.txt").find("graphicsApi:vulkan"), std::string::npos);
}

// The edition chips: the one that is not the selected instance's selects
// that edition's instance, or, with none of it, opens the new-instance
// dialog set to that edition.
TEST_F(HomePlay, EditionChipsSwitchEditionOrOfferToMakeOne) {
    auto facts = window("click \"edition-Java Edition\"; wait-for instance-dialog");
    EXPECT_EQ(text_of(facts, "hero-title"), "Torvane") << "nothing was selected";
    bool asks_minecraft = false;
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == "mc-versions") asks_minecraft = *e.find("visible")->as_bool();
    EXPECT_TRUE(asks_minecraft) << "the dialog is set to a Java Edition instance";
    // Each chip shows its edition's mark before its name.
    for (const auto* edition : {"edition-Rust Edition", "edition-Java Edition"}) {
        const std::string mark = std::string(edition) + "-mark-image";
        const window_test::GrabFacts grab{facts};
        EXPECT_TRUE(grab.shown(mark)) << mark;
        EXPECT_EQ(grab.number(mark, "width"), 18) << mark;
        EXPECT_LT(grab.number(mark, "x"), grab.number(edition, "x") + 16) << "the mark comes first";
    }

    support::FakeMojang mojang;
    overrides = mojang.overrides_file(home.path());
    ASSERT_EQ(command({"instance", "create", "J", "--minecraft", mojang.world().version}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "J"}).exit_code, 0);
    facts = window("wait-for hero-title J; click \"edition-Rust Edition\"; wait-for hero-title Torvane");
    EXPECT_EQ(text_of(facts, "hero-title"), "Torvane");
    facts = window("click \"edition-Java Edition\"; wait-for hero-title J");
    EXPECT_EQ(text_of(facts, "hero-title"), "J") << "the choice was saved and switched back";
}

// The glass hero card keeps 50 px above its editions and its own gap above
// each row after them (20 px to the instance, 16 to the line of times, 32 to
// the actions), narrow and wide alike; the line of times is 21 px a line.
TEST_F(HomePlay, TheHeroCardKeepsEachRowsOwnGap) {
    struct Case {
        const char* look;
        const char* settings;
        const char* size;
        bool wide;
    };
    const fs::path settings = home / "launcher/settings.json";
    fs::create_directories(settings.parent_path());
    for (const Case& c : {Case{"dark-glass", R"({"appearance": "dark"})", "", false},
                          Case{"light-glass", R"({"appearance": "light"})", "", false},
                          Case{"dark-glass-wide", R"({"appearance": "dark"})", "resize 1600 900; ", true}}) {
        std::ofstream(settings) << c.settings;
        const auto shot = (fs::path(TEST_SHOTS_DIR) / fmt::format("home-hero-{}.png", c.look)).string();
        const window_test::GrabFacts g{window(std::string(c.size) + "wait-for home-tab-Overview; grab " + shot)};
        const auto top = [&](std::string_view id) { return g.number(id, "y"); };
        const auto bottom = [&](std::string_view id) { return g.number(id, "y") + g.number(id, "height"); };
        EXPECT_EQ(g.shown("home-mods"), c.wide) << c.look;
        EXPECT_EQ(top("edition-chips") - top("hero"), 50) << c.look;
        EXPECT_EQ(top("hero-title") - bottom("edition-chips"), 20) << c.look;
        EXPECT_EQ(bottom("hero-title") - top("hero-title"), 64) << c.look;
        EXPECT_EQ(top("hero-line") - bottom("hero-title"), 16) << c.look;
        EXPECT_EQ(g.number("play-time", "height"), 21) << c.look;
        EXPECT_EQ(top("hero-actions") - bottom("hero-line"), 32) << c.look;
        // Narrow, the join field stands 12 px under the actions; wide, at their right end.
        if (c.wide) {
            EXPECT_EQ(top("join-friend-field"), top("hero-actions")) << c.look;
            EXPECT_GE(g.number("join-friend-field", "x") - g.number("hero-actions", "x") - g.number("hero-actions", "width"), 42)
                << c.look;
        } else {
            EXPECT_EQ(top("join-friend-field") - bottom("hero-actions"), 12) << c.look;
        }
    }
}

// While a preparation runs its steps are the kit's, in both looks: labels in
// the night caption (17 px lines) in the colour set's own colours, the current
// step in its `text` and those to come in its `text_muted`; the ids keep the
// English step names.
TEST_F(HomePlay, ThePreparationStepsAreTheKitsSteps) {
    const fs::path file = home / "launcher/settings.json";
    fs::create_directories(file.parent_path());
    for (const bool nord : {false, true}) {
        std::ofstream(file) << (nord ? R"({"appearance": "dark", "theme": "nord"})" : R"({"appearance": "dark"})");
        settings::Settings s;
        if (nord) s.theme = "nord";
        const colour::ColourSet set = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt).colours;
        const window_test::GrabFacts g{window("wait-for prepare-time min left", {{"TORVANE_LAUNCHER_PAGE", "getting-ready"}})};
        const auto hex = [](colour::Colour c) { return fmt::format("#{:06x}", c); };
        // The preview prepares from the first step.
        const std::pair<const char*, colour::Colour> steps[] = {
            {"Game files", set.text}, {"Java", set.text_muted}, {"Sounds", set.text_muted}, {"Prepare", set.text_muted}};
        for (const auto& [name, colour] : steps) {
            const std::string label = std::string("prepare-step-state-") + name;
            ASSERT_TRUE(g.element(label)) << label << (nord ? " nord" : " glass");
            EXPECT_EQ(g.text(label), name);
            EXPECT_EQ(std::string(g.element(label)->find("textColour")->as_string()->view()), hex(colour)) << label << (nord ? " nord" : " glass");
            EXPECT_EQ(g.number(label, "height"), 17) << label;
        }
    }
}

// The hero's and the tab strip's layouts follow the window's width, not the
// page's (the side list takes its share): a 1,400 px window is wide, the
// Play button 200 px and the picker at least 220; below 1,280 both narrow;
// the strip's icons go only below 1,200.
TEST_F(HomePlay, TheHeroAndTheTabsMeasureTheWindowNotThePage) {
    struct Case {
        int width;
        double play, picker;
        bool wide, icons;
    };
    for (const Case& c : {Case{1400, 200, 220, true, true}, Case{1279, 160, 170, false, true},
                          Case{1199, 160, 170, false, false}}) {
        const window_test::GrabFacts g{window(fmt::format("resize {} 760; wait-for home-tab-Overview; wait 200", c.width))};
        EXPECT_LT(g.number("home-scroll", "width"), c.width) << "the page is narrower than the window";
        EXPECT_EQ(g.number("play-group", "width"), c.play) << c.width;
        EXPECT_EQ(g.number("picker", "width"), c.picker) << c.width;
        EXPECT_EQ(g.shown("home-mods"), c.wide) << c.width;
        EXPECT_EQ(g.number("join-friend-field", "y") == g.number("hero-actions", "y"), c.wide) << c.width;
        EXPECT_EQ(g.shown("home-tab-Overview-icon"), c.icons) << c.width;
    }
}

// Wide, the hero's Mods button is a tab stop that Space presses: the Mods tab opens.
TEST_F(HomePlay, TheHerosModsButtonOpensTheModsTabFromTheKeyboard) {
    const window_test::GrabFacts g{window("resize 1600 900; wait-for home-mods; focus home-mods; key Space; wait-for instance-mods")};
    EXPECT_TRUE(g.shown("instance-mods"));
    EXPECT_EQ(g.number("home-mods", "width"), 56);
    EXPECT_EQ(g.number("home-mods-icon", "width"), 21);
}

bool shown(const json::Value& facts, std::string_view id) {
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == id) return *e.find("visible")->as_bool();
    return false;
}

// A game started under an offline name says so under the button, in both
// looks, and the line is none of the game's own in the Console tab.
// Kept as home-playing-offline-<look>.png under test-shots.
TEST_F(HomePlay, AnOfflineStartSaysWhoPlaysUnderTheButton) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    const fs::path go = home / "go";
    const std::map<std::string, std::string> game{{"STAND_IN_PRINT", "Torvane: first frame\n"},
                                                  {"STAND_IN_WAIT_FOR", go.string()}};
    auto facts = window("click play; wait-for play-label Stop; wait-for play-error-text Bob; click home-tab-Console; "
                        "wait-for console-line-0; grab " + (shots / "home-playing-offline-glass.png").string() +
                        "; touch " + go.string() + "; wait-for play-label Play",
                        game);
    EXPECT_EQ(text_of(facts, "play-error-text"), "Playing offline: Bob");
    EXPECT_EQ(text_of(facts, "console-line-0"), "Torvane: first frame");
    EXPECT_FALSE(shown(facts, "console-line-1")) << text_of(facts, "console-line-1");

    fs::remove(go);
    // The flat look with the data question answered and the ping notice seen, so that neither covers the card.
    fs::create_directories(home / "game/telemetry");
    std::ofstream(home / "game/telemetry/consent.json") << R"({"version": 1, "answered": 1767000000})";
    std::ofstream(home / "launcher/settings.json")
        << R"({"appearance": "dark", "theme": "nord", "ping_notice_seen": true})";
    facts = window("click play; wait-for play-label Running; wait-for play-error-text Bob; grab " +
                       (shots / "home-playing-offline-flat.png").string() + "; touch " + go.string() +
                       "; wait-for play-label Play",
                   game);
    EXPECT_EQ(text_of(facts, "play-error-text"), "Playing offline: Bob");
}

// The play card's buttons stay clear of the side panel at every window
// size: where the cards' column is too narrow for them, they wrap within
// it rather than running on under the "Join" card.
TEST_F(HomePlay, TheFlatPlayCardStaysClearOfTheSidePanel) {
    // What's new makes the panel its tallest.
    window_test::local_github().publish({.tag = "v2026.1.1",
                                         .name = "Torvane 2026.1.1",
                                         .body = "- Water renders again under the ice of frozen lakes, and the rivers "
                                                 "that feed them run on through the winter as they should\n",
                                         .published_at = "2026-01-05T10:00:00Z"});
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    std::vector<std::pair<int, int>> sizes;
    for (int width = 760; width <= 1180; width += 20)
        for (const int height : {600, 750, 900}) sizes.emplace_back(width, height);
    std::string steps = "wait-for edition-status Ready; wait-for picker; wait-for whats-new-text; ";
    for (const auto& [width, height] : sizes)
        steps += fmt::format("resize {0} {1}; wait 150; grab-facts {2}; ", width, height,
                             (home / fmt::format("size-{}x{}", width, height)).string());
    steps += "resize 760 750; wait 150; grab " + (fs::path(TEST_SHOTS_DIR) / "home-side-panel-narrow-nord-dark.png").string() +
             "; resize 900 750; wait 150; grab " + (fs::path(TEST_SHOTS_DIR) / "home-side-panel-900-nord-dark.png").string() + "; ";
    window(steps + "wait 10");
    struct Box {
        double left, top, right, bottom;
    };
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        const auto read = json::parse(support::read_file(home / fmt::format("size-{}x{}", width, height) / "window.json"));
        ASSERT_TRUE(read);
        const window_test::GrabFacts facts{*read};
        const auto box = [&](std::string_view id) {
            const double x = shown_number(facts, id, "x"), y = shown_number(facts, id, "y");
            return Box{x, y, x + shown_number(facts, id, "width"), y + shown_number(facts, id, "height")};
        };
        ASSERT_TRUE(shown_element(facts, "flat-side"));
        const Box side = box("flat-side");
        for (const char* id : {"play", "picker", "home-mods", "home-folder", "hero-title"}) {
            ASSERT_TRUE(shown_element(facts, id)) << id;
            const Box b = box(id);
            const bool apart = b.right <= side.left || side.right <= b.left || b.bottom <= side.top || side.bottom <= b.top;
            EXPECT_TRUE(apart) << id << " under the side panel: " << b.left << "," << b.top << " to " << b.right << ","
                               << b.bottom << "; the panel " << side.left << "," << side.top << " to " << side.right
                               << "," << side.bottom;
        }
    }
}

// The flat look: the edition card says what is in play and that it is ready;
// the ping notice waits for the data question's answer and goes for good with
// "Got it"; the flat Play starts the game, reading "Running" meanwhile.
TEST_F(HomePlay, FlatCardsTellWhatIsInPlayAndPlayIt) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path settings = home / "launcher/settings.json";
    std::ofstream(settings) << R"({"appearance": "dark", "theme": "nord"})";
    // The picker comes with the installed builds' list: the card's lines are measured with it.
    auto facts = window("wait-for edition-status Ready; wait-for picker");
    EXPECT_EQ(text_of(facts, "edition-status"), "Minecraft: Java Edition 26.3 \u00b7 Torvane 2026.1.1 \u00b7 Ready");
    EXPECT_EQ(text_of(facts, "hero-title"), "Torvane");
    EXPECT_EQ(text_of(facts, "play-time"), "Not played yet");
    EXPECT_FALSE(shown(facts, "ping-notice")) << "the data question is not answered yet";
    EXPECT_FALSE(shown(facts, "edition-chips")) << "the glass hero is not drawn";
    // The side panel keeps its 360 px, and the play card beside it keeps its
    // items centred on Play's line, wrapping what the card has no room for
    // onto the next line.
    const auto at = [&](std::string_view id, std::string_view field) {
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) {
                const auto& y = *e.find(field);
                if (const auto* f = y.as_f64()) return *f;
                if (const auto* i = y.as_i64()) return static_cast<double>(*i);
                return static_cast<double>(*y.as_u64());
            }
        ADD_FAILURE() << id;
        return -1.0;
    };
    const auto top = [&](std::string_view id) { return at(id, "y"); };
    EXPECT_EQ(at("flat-side", "width"), 360);
    const auto middle = [&](std::string_view id) { return top(id) + at(id, "height") / 2; };
    EXPECT_EQ(middle("home-mods"), middle("play"));
    const double row = at("play", "width") + at("picker", "width") + at("home-mods", "width") + at("home-folder", "width") + 3 * 10;
    if (row <= at("flat-play-card", "width")) {
        EXPECT_EQ(middle("home-folder"), middle("play"));
    } else {
        EXPECT_EQ(middle("home-folder"), middle("play") + 56 + 10) << "on the next line, 10 px below";
    }
    // The title is set in the display type on one 56 px line.
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == "hero-title" && *e.find("visible")->as_bool()) {
            const auto& h = *e.find("height");
            EXPECT_EQ(h.as_f64() ? *h.as_f64() : h.as_u64() ? static_cast<double>(*h.as_u64()) : -1.0, 56);
        }

    fs::create_directories(home / "game/telemetry");
    std::ofstream(home / "game/telemetry/consent.json") << R"({"version": 1, "answered": 1767000000})";
    const fs::path go = home / "go";
    facts = window("wait-for ping-notice-ok; click ping-notice-ok; wait-gone ping-notice; click play; "
                   "wait-for play-label Running; touch " + go.string() + "; wait-for play-label Play",
                   {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_NE(support::read_file(settings).find(R"("ping_notice_seen": true)"), std::string::npos)
        << support::read_file(settings);
    EXPECT_NE(recorded().find(R"("--name","Bob")"), std::string::npos) << recorded();
    EXPECT_EQ(text_of(facts, "play-time").rfind("under a minute in total \u00b7 last played today", 0), 0u)
        << text_of(facts, "play-time");
    facts = window("wait-for edition-status Ready");
    EXPECT_FALSE(shown(facts, "ping-notice")) << "seen once, never again";
}

// The ping notice stands on the kit's plate, square to its corners: its corner
// pixel is the edge its sides are drawn in, in both appearances.
TEST_F(HomePlay, TheFlatPingNoticeIsAPlate) {
    fs::create_directories(home / "game/telemetry");
    std::ofstream(home / "game/telemetry/consent.json") << R"({"version": 1, "answered": 1767000000})";
    for (const auto* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const window_test::GrabFacts facts{window("wait-for ping-notice-ok; wait 200")};
        ASSERT_TRUE(facts.shown("ping-notice"));
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const double x = facts.number("ping-notice", "x"), y = facts.number("ping-notice", "y");
        const double h = facts.number("ping-notice", "height");
        EXPECT_EQ(window_test::colour_at(*shot, x, y), window_test::colour_at(*shot, x, y + h / 2));
    }
}

// The player's own picture stands behind the flat hero, seen clear at its top
// right and faded into the page at its bottom left; the glass look has none.
TEST_F(HomePlay, TheFlatHeroStandsOnTheBackgroundPicture) {
    const auto green = support::png_bytes(320, 200, [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0x00ff00ffu; });
    std::ofstream(home / "launcher/background-0123456789ab.png", std::ios::binary) << green;
    fs::create_directories(home / "game/telemetry");
    // The data question answered, so that it does not cover the page.
    std::ofstream(home / "game/telemetry/consent.json")
        << R"({"version": 2, "answered": 1767000000, "install_id": "0123456789abcdef0123456789abcdef"})";
    std::ofstream(home / "launcher/settings.json")
        << R"({"appearance": "dark", "theme": "nord", "background": "background-0123456789ab.png"})";
    auto facts = window("wait-for edition-status Ready; wait-for home-background-shade");
    const window_test::GrabFacts grab{facts};
    ASSERT_TRUE(grab.shown("home-background-picture"));
    // The area reaches the page's edges, beyond the cards' column.
    EXPECT_LT(grab.number("home-background", "x"), grab.number("flat-hero", "x") - 16);
    auto picture = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
    ASSERT_TRUE(picture) << picture.error().message();
    const auto pixel = [&](double x, double y) {
        const auto at = (static_cast<std::size_t>(y) * picture->width + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{picture->rgba.at(at), picture->rgba.at(at + 1), picture->rgba.at(at + 2)};
    };
    const double left = grab.number("home-background", "x"), top = grab.number("home-background", "y");
    const double right = left + grab.number("home-background", "width"), bottom = top + grab.number("home-background", "height");
    const auto clear = pixel(right - 12, top + 4);
    EXPECT_GT(clear[1], 230) << "the picture, clear at the top right";
    EXPECT_LT(clear[0] + clear[2], 40);
    const auto faded = pixel(left + 4, bottom - 4);
    EXPECT_LT(faded[1], 100) << "faded into the page at the bottom left";

    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "background": "background-0123456789ab.png"})";
    facts = window("wait-for play-label Play");
    EXPECT_FALSE(shown(facts, "home-background"));
}

// The flat hero area is at least 340 px high, its cards standing on its
// bottom, where a Java Edition instance's cards alone are lower.
TEST_F(HomePlay, TheFlatHeroAreaKeepsItsLeastHeight) {
    ASSERT_EQ(command({"instance", "create", "Modded"}).exit_code, 0);
    std::ofstream(home / "launcher/instances.json")
        << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1"}}}})";
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord", "instance": "modded"}})", appearance);
        const window_test::GrabFacts g{window("wait-for hero-title Modded; wait 200")};
        ASSERT_FALSE(g.shown("flat-side")) << "no side panel beside a Java Edition instance's cards";
        const double top = g.number("flat-hero-area", "y");
        // The 340 px area, its own 28 px under the cards within, then the page's 28 px gap.
        EXPECT_EQ(g.number("home-tabs", "y") - top, 340 + 28);
        EXPECT_EQ(g.number("flat-hero", "y") + g.number("flat-hero", "height"), top + g.number("flat-hero-area", "height"))
            << "the cards stand on the area's bottom";
    }
}

// The flat look's buttons dim to 85 % and sink 1 px while held, and come back
// on release: a plain button, one whose page binds its dimming (the Instance
// row's "Export…"), and the play card's Play.
TEST_F(HomePlay, TheFlatButtonsDimAndSinkWhileHeld) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        for (const std::string open : {"", "click instance-export; wait-for export-zip; "}) {
            const std::string id = open.empty() ? "instance-export" : "export-zip";
            SCOPED_TRACE(id);
            const window_test::GrabFacts rest{window(open + "wait-for " + id + "; hover " + id + "; wait 200")};
            const window_test::GrabFacts held{window(open + "wait-for " + id + "; press " + id + "; wait 200")};
            EXPECT_EQ(rest.opacity(id), 1);
            EXPECT_NEAR(held.opacity(id), 0.85, 1e-6);
            EXPECT_EQ(held.number(id, "y"), rest.number(id, "y") + 1);
            const window_test::GrabFacts released{
                window(open + "wait-for " + id + "; press " + id + "; wait 100; release " + id + "; wait 200")};
            EXPECT_EQ(released.opacity(id), 1);
            EXPECT_EQ(released.number(id, "y"), rest.number(id, "y"));
        }
        // The play card's button: the glass hero's, hidden, bears the same id.
        const auto play = [&](const std::string& steps) {
            const json::Value facts = window(steps);
            const auto field = [](const json::Value& e, std::string_view name, double missing) {
                const auto* v = e.find(name);
                if (!v) return missing;
                if (const auto* f = v->as_f64()) return *f;
                if (const auto* u = v->as_u64()) return static_cast<double>(*u);
                return v->as_i64() ? static_cast<double>(*v->as_i64()) : missing;
            };
            for (const auto& e : *facts.find("elements")->as_array())
                if (e.find("id")->as_string()->view() == "play" && *e.find("visible")->as_bool())
                    return std::pair{field(e, "y", -1), field(e, "opacity", 1)};
            ADD_FAILURE() << "no play button shown";
            return std::pair{0.0, 0.0};
        };
        const auto [rest_y, rest_opacity] = play("wait-for play-label Play; wait 200");
        const auto [held_y, held_opacity] = play("wait-for play-label Play; press play 0.9; wait 200");
        EXPECT_EQ(rest_opacity, 1);
        EXPECT_NEAR(held_opacity, 0.85, 1e-6);
        EXPECT_EQ(held_y, rest_y + 1);
    }
}

// The version picker pins the instance to the build picked, and the newest
// (the launcher-wide selection) lets it follow updates again; a press on the
// picker while the play menu is open only closes that menu.
TEST_F(HomePlay, VersionPickerPinsOrFollowsUpdates) {
    fs::copy(home / "launcher/versions/v2026.1.1", home / "launcher/versions/v2026.2.0", fs::copy_options::recursive);
    std::ofstream(home / "launcher/settings.json") << R"({"selected": "v2026.2.0"})";
    const auto pin = [&] {
        const auto entry = listed("torvane");
        const auto* version = entry.find("version");
        return version && version->as_string() ? std::string(version->as_string()->view()) : std::string("(none)");
    };
    auto facts = window("wait-for picker-label v2026.2.0; click picker; wait-for pick-v2026.2.0-detail Newest; "
                        "click pick-v2026.1.1; wait-gone picker-menu; wait-for picker-label v2026.1.1");
    EXPECT_EQ(pin(), "v2026.1.1");
    EXPECT_FALSE(shown(facts, "picker-menu"));

    facts = window("click picker; wait-for pick-v2026.1.1-tick; click pick-v2026.2.0; wait-for picker-label v2026.2.0");
    EXPECT_EQ(pin(), "(none)") << "the newest entry clears the pin";

    facts = window("click play-more; wait-for play-menu; click picker; wait-gone play-menu");
    EXPECT_FALSE(shown(facts, "picker-menu")) << "the press that closed the play menu opens nothing";
    facts = window("click play-more; wait-for play-menu; click picker; wait-gone play-menu; click picker; wait-for picker-menu");
    EXPECT_TRUE(shown(facts, "picker-menu")) << "a second click opens it";
}

// A flat picker row's marks: "auto-update" as the kit's small label in the
// muted text, the playing build's dot in the look's accent, and the tag kept
// 12 px clear of them, in both appearances.
TEST_F(HomePlay, TheFlatPickersRowsMarkTheFollowedAndPlayingBuilds) {
    fs::copy(home / "launcher/versions/v2026.1.1", home / "launcher/versions/v2026.2.0", fs::copy_options::recursive);
    for (const auto appearance : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = appearance == shared_enums::Appearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        std::ofstream(home / "launcher/settings.json") << fmt::format(
            R"({{"appearance": "{}", "theme": "nord", "selected": "v2026.2.0"}})", dark ? "dark" : "light");
        settings::Settings s;
        s.appearance = appearance;
        s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        const auto hex = [](colour::Hsla c) { return fmt::format("#{:06x}", colour::rgb_from_hsla(c)); };
        const window_test::GrabFacts f{
            window("wait-for picker-label v2026.2.0; click picker; wait-for pick-v2026.2.0-auto auto-update")};
        const auto* label = shown_element(f, "pick-v2026.2.0-auto");
        const auto* dot = shown_element(f, "pick-v2026.2.0-dot");
        ASSERT_TRUE(label && dot);
        EXPECT_EQ(label->find("fontFamily")->as_string()->view(), "Geist Mono");
        EXPECT_EQ(shown_number(f, "pick-v2026.2.0-auto", "fontSize"), 11);
        EXPECT_EQ(label->find("textColour")->as_string()->view(), hex(palette.text_muted));
        EXPECT_EQ(dot->find("fill")->as_string()->view(), hex(palette.accent_fill));
        EXPECT_EQ(shown_number(f, "pick-v2026.2.0-auto", "x") -
                      (shown_number(f, "pick-v2026.2.0-tag", "x") + shown_number(f, "pick-v2026.2.0-tag", "width")),
                  12);
        EXPECT_FALSE(shown_element(f, "pick-v2026.1.1-auto"));
        EXPECT_EQ(shown_number(f, "pick-v2026.1.1", "x") + shown_number(f, "pick-v2026.1.1", "width") -
                      (shown_number(f, "pick-v2026.1.1-tag", "x") + shown_number(f, "pick-v2026.1.1-tag", "width")),
                  10 + 12)
            << "an unmarked row keeps the gap before its empty marks";
    }
}

// The flat version picker's border under the pointer is its resting border at
// three times that border's alpha: the flat palettes' borders are opaque, so
// it keeps its colour in both appearances.
TEST_F(HomePlay, TheFlatPickersHoverBorderIsItsBorderAtThreeTimesItsAlpha) {
    for (const auto* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const auto border = [&](const std::string& steps) {
            const window_test::GrabFacts facts{window(steps)};
            const json::Value* picker = nullptr;
            for (const auto& e : *facts.grab.find("elements")->as_array())
                if (e.find("id")->as_string()->view() == "picker" && *e.find("visible")->as_bool()) picker = &e;
            const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
            EXPECT_TRUE(shot && picker);
            if (!shot || !picker) return std::array<int, 3>{};
            const auto at = [&](std::string_view field) {
                const auto& v = *picker->find(field);
                return v.as_f64() ? *v.as_f64() : v.as_u64() ? static_cast<double>(*v.as_u64()) : static_cast<double>(*v.as_i64());
            };
            return window_test::colour_at(*shot, at("x"), at("y") + at("height") / 2);
        };
        const auto rest = border("wait-for picker-label v2026.1.1; wait 200");
        EXPECT_EQ(border("wait-for picker-label v2026.1.1; hover picker; wait 200"), rest);
    }
}

// The hero's menu openers take the keyboard focus with its rings; Space
// opens and closes their menus whatever press closed a menu before.
TEST_F(HomePlay, TheHeroMenusOpenFromTheKeyboard) {
    auto facts = window("click play-more; wait-for play-menu; click hero-title; wait-gone play-menu; "
                        "focus picker; key Tab; key Backtab; key Space; wait-for picker-menu");
    EXPECT_TRUE(shown(facts, "picker-focus")) << "the picker wears its focus rings";
    facts = window("focus picker; key Space; wait-for picker-menu; key Space; wait-gone picker-menu");
    EXPECT_FALSE(shown(facts, "picker-menu"));
    // The folder button: Tab reaches its "more" part, shown while either has the focus.
    facts = window("focus folder-group; key Tab; wait-for folder-more; key Space; wait-for folder-menu");
    EXPECT_TRUE(shown(facts, "folder-menu"));
    EXPECT_TRUE(shown(facts, "folder-edit-instance"));
    facts = window("focus play-more; key Space; wait-for play-menu");
    EXPECT_TRUE(shown(facts, "play-menu"));
}

// The Play button is a tab stop of its own before its "more" button, in its
// focus rings in both appearances and at both widths; Enter plays and Space
// stops the game.
TEST_F(HomePlay, ThePlayButtonIsReachedAndPressedFromTheKeyboard) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    struct Case {
        const char* appearance;
        int width;
    };
    for (const Case& c : {Case{"dark", 1280}, Case{"light", 1279}}) {
        SCOPED_TRACE(c.appearance);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", c.appearance);
        const window_test::GrabFacts g{
            window(fmt::format("resize {} 900; wait-for play-label Play; focus play-more; key Backtab; wait 200", c.width))};
        EXPECT_TRUE(g.shown("play-group-focus")) << "Backtab from its more button lands on the button";
        EXPECT_FALSE(g.shown("home-instance-icon-focus"));
        EXPECT_EQ(g.number("play-group-focus", "width"), g.number("play-group", "width"));
        EXPECT_EQ(g.number("play-group", "width"), c.width >= 1280 ? 200 : 160);
    }
    const auto facts = window("focus play-group; key Return; wait-for play-label Stop; key Space; wait-for play-label Play",
                              {{"STAND_IN_WAIT_FOR", (home / "never").string()}});
    EXPECT_EQ(text_of(facts, "play-label"), "Play");
    EXPECT_FALSE(recorded().empty()) << "Enter started the game";
}

// The Play button's icon and label stand centred in the box less the 40 px
// its "more" button takes, so at 160 px they stay clear of it; the "more"
// button's shade goes with the pointer once its menu has closed, however the
// pointer reached it.
TEST_F(HomePlay, ThePlayLabelStandsClearOfItsMoreButton) {
    struct Case {
        const char* appearance;
        int width;
    };
    for (const Case& c : {Case{"dark", 1280}, Case{"light", 1279}}) {
        SCOPED_TRACE(c.appearance);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", c.appearance);
        const window_test::GrabFacts g{window(fmt::format("resize {} 900; wait-for play-label Play; wait 200", c.width))};
        const double box = g.number("play-group", "x");
        const double width = g.number("play-group", "width");
        // The 20 px icon and the 10 px gap before the label.
        const double start = g.number("play-label", "x") - 30;
        const double end = g.number("play-label", "x") + g.number("play-label", "width");
        EXPECT_NEAR((start + end) / 2 - box, (width - 40) / 2, 1);
        EXPECT_LE(end, g.number("play-more", "x"));
    }
    const auto shade = [&](const std::string& steps) {
        const window_test::GrabFacts g{window(steps, {{"TORVANE_LAUNCHER_CLIPBOARD", (home / "clipboard").string()}})};
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        EXPECT_TRUE(shot);
        if (!shot) return std::array<int, 3>{};
        // The button's corner, beside its icon.
        return window_test::colour_at(*shot, g.number("play-more", "x") + 12, g.number("play-more", "y") + 6);
    };
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    const auto rest = shade("wait-for play-label Play; hover hero-title; wait 200");
    for (const char* steps : {"click play-more; wait-for play-menu; click play-more; wait-gone play-menu",
                              "hover play-more; click play-more; wait-for play-menu; hover play-more 0.3; "
                              "click play-more 0.3; wait-gone play-menu",
                              "click play-more; wait-for play-menu; click play-command; wait-gone play-menu"}) {
        SCOPED_TRACE(steps);
        EXPECT_EQ(shade(std::string("wait-for play-label Play; ") + steps + "; hover hero-title; wait 200"), rest);
    }
}

// The hero's menus list the kit's popover options: 8 px above and below a
// 21 px title line and an 18 px detail line, a fade under the pointer, and
// the tick 12 px in from the version entry's right end.
TEST_F(HomePlay, TheHeroMenusEntriesAreTheKitsPopoverOptions) {
    const window_test::GrabFacts folder{window("hover home-folder; wait-for folder-more; click folder-more; "
                                               "wait-for folder-menu; hover folder-shots; wait 200")};
    for (const auto* id : {"folder-instance", "folder-shots", "folder-minecraft", "folder-edit-instance"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(folder.number(id, "height"), 55);
        EXPECT_EQ(folder.number(std::string(id) + "-title", "height"), 21);
        EXPECT_EQ(folder.number(std::string(id) + "-detail", "height"), 18);
        EXPECT_EQ(folder.number(std::string(id) + "-title", "x") - folder.number(id, "x"), 12);
    }
    ASSERT_TRUE(folder.shown("folder-shots-fade"));
    EXPECT_EQ(folder.opacity("folder-shots-fade"), 1) << "the entry under the pointer fades in";
    EXPECT_EQ(folder.opacity("folder-instance-fade"), 0);

    const window_test::GrabFacts picker{window("click picker; wait-for picker-menu")};
    EXPECT_EQ(picker.number("pick-v2026.1.1", "height"), 55);
    EXPECT_EQ(picker.number("manage", "height"), 55);
    ASSERT_TRUE(picker.shown("pick-v2026.1.1-tick"));
    EXPECT_EQ(picker.number("pick-v2026.1.1", "x") + picker.number("pick-v2026.1.1", "width") -
                  picker.number("pick-v2026.1.1-tick", "x") - picker.number("pick-v2026.1.1-tick", "width"),
              12);
}

// The folder's "more" part takes its place from the page style's reveal over
// the folder group: 36 px wide with 8 px to its right.
TEST_F(HomePlay, TheFolderGroupRevealsItsMoreByThePageStyle) {
    const window_test::GrabFacts facts{window("hover home-folder; wait-for folder-more; wait 200")};
    EXPECT_EQ(facts.number("folder-more", "width"), 36);
    EXPECT_EQ(facts.number("folder-group", "width"), 56 + 36 + 8);
}

// The folder button shows its "more" part under the pointer; the menu counts
// what the screenshots folder holds and opens the folders it names.
TEST_F(HomePlay, FolderMenuCountsScreenshotsAndOpensFolders) {
    const std::string open_menu = "hover home-folder; wait-for folder-more; click folder-more; wait-for folder-menu";
    auto facts = window("wait-for home-folder");
    EXPECT_FALSE(shown(facts, "folder-more")) << "only under the pointer";
    const fs::path shots = home / "game/screenshots";
    struct Case {
        int files;
        const char* detail;
    };
    for (const Case c : {Case{0, "0 screenshots"}, Case{1, "1 screenshot"}, Case{1500, "1500 screenshots"}}) {
        fs::create_directories(shots);
        for (int i = 0; i < c.files; ++i) std::ofstream(shots / fmt::format("{}.png", i));
        facts = window(open_menu + "; wait-for folder-shots-detail screenshot");
        EXPECT_EQ(text_of(facts, "folder-shots-detail"), c.detail);
        fs::remove_all(shots);
    }
    EXPECT_EQ(text_of(facts, "folder-instance-detail"), "~/game");
    EXPECT_EQ(text_of(facts, "folder-minecraft-detail"), "Not found");
    // The official launcher's folder, once there, is the one the menu names.
    fs::create_directories(home / ".minecraft");
    facts = window(open_menu + "; wait-for folder-minecraft-detail");
    EXPECT_EQ(text_of(facts, "folder-minecraft-detail"), "~/.minecraft");
    fs::remove_all(home / ".minecraft");

    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    facts = window(open_menu + "; click folder-shots; wait-gone folder-menu; wait 200",
                   {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", opener.variable()}});
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{shots.string()}}));
    EXPECT_TRUE(fs::is_directory(shots)) << "made before it is opened";
}

// The Minecraft folder's picker says "Choose" in every language, as the
// system's picker of the platform does: the prompt is not translated.
TEST_F(HomePlay, TheMinecraftFolderPickerPromptsChooseUntranslated) {
    std::ofstream(home / "launcher/settings.json") << R"({"language": "fr"})";
    const auto facts = window("hover home-folder; wait-for folder-more; click folder-more; wait-for folder-menu; "
                              "click folder-minecraft; wait-gone folder-menu; wait 500");
    std::vector<std::string> said;
    for (const auto& t : *facts.find("texts")->as_array()) said.emplace_back(t.find("text")->as_string()->view());
    EXPECT_NE(std::ranges::find(said, "Choose"), said.end()) << "the picker's accept button";
    EXPECT_EQ(std::ranges::find(said, "Choisir"), said.end());
}

// The folder menu lists the screenshots folder again while it stays open: a
// picture the game saves meanwhile is counted within seconds, with no move of
// the pointer (the window's next unrelated redraw may be a minute away).
TEST_F(HomePlay, TheFolderMenuCountsAScreenshotThatArrivesWhileItIsOpen) {
    const fs::path shots = home / "game/screenshots";
    fs::create_directories(shots);
    const auto facts = window("hover home-folder; wait-for folder-more; click folder-more; "
                              "wait-for folder-shots-detail 0 screenshots; touch " + (shots / "a.png").string() +
                              // Counted again about a second after each count; the old code's
                              // count moved only with an unrelated redraw a minute later.
                              "; wait 8000");
    EXPECT_EQ(text_of(facts, "folder-shots-detail"), "1 screenshot");
}

// A Minecraft folder chosen from the folder menu while settings.json cannot
// be written: the choice stays in the window and the save banner says so.
TEST_F(HomePlay, AFolderChoiceThatCannotBeSavedShowsTheSaveBanner) {
    const fs::path settings = home / "launcher" / "settings.json";
    fs::remove(settings);
    fs::create_directories(settings / "in-the-way");
    fs::create_directories(home / "minecraft");
    const auto facts = window("hover home-folder; wait-for folder-more; click folder-more; wait-for folder-menu; "
                              "click folder-minecraft; wait-for settings-save-banner; hover home-folder; "
                              "wait-for folder-more; click folder-more; "
                              "wait-for folder-minecraft-detail minecraft",
                              {window_test::file_dialog_picks({home / "minecraft"})});
    EXPECT_EQ(text_of(facts, "settings-save-title"), "Settings were not saved.");
    EXPECT_EQ(text_of(facts, "folder-minecraft-detail"), "~/minecraft") << "kept for the run";
}

// The play menu's shortcut entry puts the shortcut that plays the instance
// on the desktop, and then offers to move it to the trash.
TEST_F(HomePlay, ThePlayMenuMakesAndRemovesTheDesktopShortcut) {
    fs::create_directories(home / "Desktop");
    auto facts = window("click play-more; wait-for play-shortcut-title Create; click play-shortcut; wait-gone play-menu; "
                        "wait 100");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(home / "Desktop")) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(text_of(facts, "toast-text"), files[0].filename().string() + " is on your desktop: it plays Torvane.");
    facts = window("click play-more; wait-for play-shortcut-title Remove; click play-shortcut; wait 100");
    EXPECT_TRUE(fs::is_empty(home / "Desktop"));
}

// While the game runs Prepare again is faded and no tab stop, as in every
// other busy state; once the game ended it is live again.
TEST_F(HomePlay, ThePlayMenuPreparesAgainOnlyOnceTheGameEnded) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path go = home / "go", running = home / "grab-running";
    const window_test::GrabFacts ended{window("click play; wait-for play-label Stop; click play-more; wait-for play-prepare; "
                                              "grab-facts " + running.string() + "; touch " + go.string() +
                                              "; wait-for play-label Play; wait 200",
                                              {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}})};
    const auto read = json::parse(support::read_file(running / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts during{*read};
    EXPECT_EQ(during.text("play-label"), "Stop");
    EXPECT_NEAR(during.opacity("play-prepare"), 0.4, 1e-6) << "the kit's disabled option";
    EXPECT_FALSE(during.element("play-prepare")->find("tabStop")) << "a disabled entry is no tab stop";
    ASSERT_TRUE(ended.shown("play-prepare"));
    EXPECT_EQ(ended.opacity("play-prepare"), 1);
    EXPECT_TRUE(ended.element("play-prepare")->find("tabStop"));
}

// The glass join field is one tinted 56 px box: its text starts 48 px in,
// after the icon, with no inner frame's padding, and a press on the icon's
// room puts the caret in it. Kept as home-join-field-{rest,typed}.png under test-shots.
TEST_F(HomePlay, TheHerosJoinFieldIsOneBoxWithItsTextAfterTheIcon) {
    const auto shot = [](std::string_view state) {
        return (fs::path(TEST_SHOTS_DIR) / fmt::format("home-join-field-{}.png", state)).string();
    };
    const window_test::GrabFacts rest{window("wait-for friend-code; grab " + shot("rest"))};
    const double x = rest.number("join-friend-field", "x"), y = rest.number("join-friend-field", "y");
    EXPECT_EQ(rest.number("join-friend-field", "height"), 56);
    EXPECT_EQ(rest.number("friend-code", "x") - x, 48);
    EXPECT_EQ(rest.number("friend-code", "height"), 56) << "the text's room is the whole box's height";
    EXPECT_EQ(rest.number("friend-code-row", "x"), rest.number("friend-code", "x")) << "no inner padding";

    const window_test::GrabFacts typed{window(fmt::format("wait-for friend-code; click-at {} {}; type abcd-efgh; grab {}",
                                                          static_cast<int>(x) + 24, static_cast<int>(y) + 28, shot("typed")))};
    EXPECT_EQ(typed.text("friend-code-before"), "abcd-efgh");
    EXPECT_EQ(typed.opacity("join-friend"), 1) << "a code that decodes: Join is live";
}

// The join field is Join's room and 256 px in every language, wide or
// narrow: a longer "Join" widens it by its own room only, never by the
// placeholder, which the text's box cuts off at its edge instead.
TEST_F(HomePlay, TheJoinFieldIsJoinsRoomAnd256PxInEveryLanguage) {
    struct Case {
        const char* language;
        int window;
        double room;
    };
    fs::create_directories(home / "launcher");
    // "Rejoindre" and "Beitreten": 9 characters, 8.5 px each and 48 px more.
    for (const auto& c : {Case{"en", 1400, 84}, Case{"fr", 1400, 124.5}, Case{"de", 1400, 124.5},
                          Case{"fr", 1100, 124.5}, Case{"de", 1100, 124.5}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.language, c.window));
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"language": "{}"}})", c.language);
        const window_test::GrabFacts g{window(fmt::format("resize {} 760; wait-for friend-code; wait 200", c.window))};
        const double x = g.number("join-friend-field", "x"), width = g.number("join-friend-field", "width");
        EXPECT_EQ(width, c.room + 256);
        EXPECT_EQ(g.number("friend-code", "width"), width - 48 - c.room) << "the text's box ends at Join's room";
        EXPECT_EQ(x + width - g.number("join-friend", "x") - g.number("join-friend", "width"), 8);
    }
}

// Over a disabled Join the pointer is the arrow, not the field's I-beam; over
// a live one, the pointing hand.
TEST_F(HomePlay, ADisabledJoinShowsTheArrow) {
    const auto idle = window("wait-for friend-code; hover play; wait 100; hover join-friend; wait 200");
    EXPECT_EQ(idle.find("cursor")->as_string()->view(), "arrow");
    const auto live = window("click friend-code; type abcd-efgh; hover play; wait 100; hover join-friend; wait 200");
    EXPECT_EQ(live.find("cursor")->as_string()->view(), "pointing-hand");
}

// A join is Play's own: another build's install running beside it is no
// reason to wait, so a code joins while that install still downloads.
TEST_F(HomePlay, AJoinStartsWhileAnotherBuildInstalls) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    std::ofstream(home / "launcher/settings.json") << R"({"selected": "v2026.1.1", "install_new_versions": false})";
    support::FakeGithub github;
    support::ReleaseSigner signer;
    const std::string asset = "torvane-linux-x86_64.tar.gz";
    github.publish_signed({.tag = "v2026.2.0", .name = "Torvane 2026.2.0", .published_at = "2026-02-01T09:00:00Z",
                           .files = {{asset, "not an archive"}}},
                          signer);
    const fs::path released = home / "released", go = home / "go";
    github.http().route("GET", github.file_path("v2026.2.0", asset), [released](const support::LoggedRequest&) {
        for (int i = 0; i < 600 && !fs::exists(released); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return support::Reply{.body = "not an archive"};
    });
    overrides = github.overrides_file(home.path());
    window("click nav-Versions; wait-for install-v2026.2.0; click install-v2026.2.0; click nav-Home; "
           "wait-for friend-code; click friend-code; type abcd-efgh; click join-friend; wait-file " +
               (home / "record.json").string() + "; touch " + go.string() + "; touch " + released.string() + "; wait 1500",
           {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()},
            {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()}});
    EXPECT_NE(recorded().find(R"("--server","friend:abcd-efgh")"), std::string::npos) << recorded();
}

// An invite code that decodes joins the friend: the client gets the friend's
// server; one that does not keeps Join dimmed and Enter starts nothing.
TEST_F(HomePlay, AnInviteCodeJoinsTheFriendAndAnyOtherTextStartsNothing) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    auto facts = window("click friend-code; type hello; key Return; wait 300");
    double opacity = 1;
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == "join-friend")
            if (const auto* o = e.find("opacity"); o && o->as_f64()) opacity = *o->as_f64();
    EXPECT_NEAR(opacity, 0.4, 1e-6);
    EXPECT_TRUE(recorded().empty()) << "no game started";

    const fs::path go = home / "go";
    facts = window("click friend-code; type abcd-efgh; click join-friend; wait-for play-label Stop; touch " +
                       go.string() + "; wait-for play-label Play",
                   {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_NE(recorded().find(R"("--server","friend:abcd-efgh")"), std::string::npos) << recorded();
}

// A friend's code joins through Play itself: on a build whose game data is
// not prepared, Enter in the field starts nothing and says nothing, as Play
// would, and leaves no code behind for the next Play.
TEST_F(HomePlay, AJoinOnAnUnpreparedBuildStartsNothing) {
    fs::remove_all(home / "launcher/versions/v2026.1.1/.local");
    std::ofstream(home / "launcher/settings.json") << R"({"selected": "v2026.1.1"})";
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const auto facts = window("click friend-code; type abcd-efgh; key Return; wait 600");
    EXPECT_TRUE(recorded().empty()) << "no game started";
    for (const auto& e : *facts.find("elements")->as_array()) {
        const auto* text = e.find("text");
        if (!text || !text->as_string()) continue;
        EXPECT_EQ(text->as_string()->view().find("is not prepared yet"), std::string_view::npos)
            << e.find("id")->as_string()->view();
    }
}

// The flat look's side panel: what the release of the build in play brought,
// one line of its notes with the build's label, and the friend's code that
// joins the game from there; Join stays dimmed until the code decodes.
TEST_F(HomePlay, TheFlatSidePanelTellsWhatIsNewAndJoinsAFriend) {
    window_test::local_github().publish({.tag = "v2026.1.1",
                                         .name = "Torvane 2026.1.1",
                                         .body = "### Fixes\n- short\n- Water renders again under the ice of frozen lakes\n",
                                         .published_at = "2026-01-05T10:00:00Z"});
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const fs::path go = home / "go";
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-side-panel-nord-dark.png").string();
    auto facts = window("wait-for whats-new-text; click friend-code; type hello; grab " + shot + "; wait 100");
    EXPECT_EQ(text_of(facts, "whats-new-title"), "What's new");
    EXPECT_EQ(text_of(facts, "whats-new-version"), "2026.1.1");
    EXPECT_EQ(text_of(facts, "whats-new-text"), "Water renders again under the ice of frozen lakes");
    EXPECT_EQ(text_of(facts, "join-title"), "Join a friend");
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == "join-friend" && *e.find("visible")->as_bool()) {
            const auto* opacity = e.find("opacity");
            EXPECT_NEAR(opacity && opacity->as_f64() ? *opacity->as_f64() : 1.0, 0.4, 1e-6) << "hello is no invite code";
        }

    facts = window("click friend-code; type abcd-efgh; click join-friend; wait-for play-label Running; touch " +
                       go.string() + "; wait-for play-label Play",
                   {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_NE(recorded().find(R"("--server","friend:abcd-efgh")"), std::string::npos) << recorded();
}

// The flat side panel stands on the kit's plate: one pixel of edge, then the
// panel's fill, in both appearances.
TEST_F(HomePlay, TheFlatSidePanelIsAPlate) {
    for (const auto* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const window_test::GrabFacts facts{window("wait-for join-title; wait 200")};
        ASSERT_TRUE(facts.shown("flat-side"));
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        // The panel may start inside a pixel: its edge is the first whole one.
        const double x = std::ceil(facts.number("flat-side", "x")), y = facts.number("flat-side", "y");
        const double mid = y + facts.number("flat-side", "height") / 2;
        EXPECT_NE(window_test::colour_at(*shot, x, mid), window_test::colour_at(*shot, x + 1, mid)) << "a 1 px edge";
        EXPECT_EQ(window_test::colour_at(*shot, x + 1, mid), window_test::colour_at(*shot, x + 10, mid)) << "then the fill";
    }
}

// The flat side panel's Join is the kit's Secondary large button: 34 px, a
// tab stop that wears its focus rings, and Enter or Space joins as a click
// does, in both appearances.
TEST_F(HomePlay, TheFlatSidePanelsJoinIsReachedAndPressedFromTheKeyboard) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path go = home / "go";
    const fs::path ringed = home / "ringed.png";
    struct Case {
        const char* appearance;
        const char* key;
    };
    for (const Case& c : {Case{"dark", "Return"}, Case{"light", "Space"}}) {
        SCOPED_TRACE(c.appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", c.appearance);
        const std::string typed = "wait-for join-title; click friend-code; type abcd-efgh; wait 200; ";
        const window_test::GrabFacts rest{window(typed + "grab " + (home / "rest.png").string())};
        EXPECT_EQ(shown_number(rest, "join-friend", "height"), 34);
        const auto* join = shown_element(rest, "join-friend");
        ASSERT_TRUE(join);
        EXPECT_TRUE(join->find("tabStop")) << "Tab reaches it";
        EXPECT_FALSE(join->find("opacity")) << "the code decodes: drawn whole";

        fs::remove(go);
        const window_test::GrabFacts pressed{window(
            typed + "focus join-friend; key Tab; key Backtab; wait 200; grab " + ringed.string() + "; key " + c.key +
                "; wait-for play-label Running; touch " + go.string() + "; wait-for play-label Play",
            {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}})};
        EXPECT_NE(recorded().find(R"("--server","friend:abcd-efgh")"), std::string::npos) << recorded();
        // The ring lies outside the button, in the gap before it.
        const auto before = pictures::decode_picture_fitted(home / "rest.png", 8192);
        const auto after = pictures::decode_picture_fitted(ringed, 8192);
        ASSERT_TRUE(before && after);
        const double x = shown_number(rest, "join-friend", "x") - 3;
        const double y = shown_number(rest, "join-friend", "y") + 17;
        EXPECT_NE(window_test::colour_at(*after, x, y), window_test::colour_at(*before, x, y)) << "the focus ring";
    }
}

// The flat play card's Play is the kit's Primary large button (56 px) and its
// Mods and Folder the Quiet ones (34 px, centred on Play's line); each is a
// tab stop in its focus rings. Enter plays, Space opens the Mods page, Enter
// on Folder opens the instance's folder.
TEST_F(HomePlay, TheFlatPlayCardsButtonsAreReachedAndPressedFromTheKeyboard) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    struct Button {
        const char* id;
        double height;
        // Back onto the button from a neighbour that is no text field.
        const char* keys;
    };
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        // Wide enough for the card's four on one line.
        const window_test::GrabFacts rest{window("resize 1280 800; wait-for edition-status Ready; wait-for picker; wait 200")};
        const auto plain = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(plain);
        const double line = shown_number(rest, "play", "y") + shown_number(rest, "play", "height") / 2;
        for (const Button& b : {Button{"play", 56, "key Tab; key Backtab"}, Button{"home-mods", 34, "key Tab; key Backtab"},
                                Button{"home-folder", 34, "key Backtab; key Tab"}}) {
            SCOPED_TRACE(b.id);
            EXPECT_EQ(shown_number(rest, b.id, "height"), b.height);
            EXPECT_EQ(shown_number(rest, b.id, "y") + b.height / 2, line) << "centred on the card's line";
            const auto* e = shown_element(rest, b.id);
            ASSERT_TRUE(e);
            EXPECT_TRUE(e->find("tabStop")) << "Tab reaches it";
            window(fmt::format("resize 1280 800; wait-for edition-status Ready; wait-for picker; focus {}; {}; wait 200", b.id, b.keys));
            const auto ringed = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
            ASSERT_TRUE(ringed);
            const double x = shown_number(rest, b.id, "x") - 3, y = shown_number(rest, b.id, "y") + b.height / 2;
            EXPECT_NE(window_test::colour_at(*ringed, x, y), window_test::colour_at(*plain, x, y)) << "the focus ring";
        }
    }

    auto facts = window("wait-for picker; focus home-mods; key Space; wait 300");
    EXPECT_EQ(text_of(facts, "shown-page"), "Mods");

    const fs::path go = home / "go";
    facts = window("wait-for picker; focus play; key Return; wait-for play-label Running; touch " + go.string() +
                       "; wait-for play-label Play",
                   {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_NE(recorded().find(R"("--name","Bob")"), std::string::npos) << "Enter started the game: " << recorded();

    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    window("wait-for picker; focus home-folder; key Return; wait 300",
           {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", opener.variable()}});
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{(home / "game").string()}}));
}

// A French window's side panel settles its least width without a binding loop
// (the run's checks fail on one), in both looks.
TEST_F(HomePlay, TheSidePanelsLeastWidthSettlesInFrench) {
    for (const auto* look : {R"({"appearance": "dark", "language": "fr"})",
                             R"({"appearance": "dark", "theme": "nord", "language": "fr"})"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << look;
        const window_test::GrabFacts facts{window("wait-for play; wait 200")};
        EXPECT_FALSE(facts.grab.find("elements")->as_array()->empty()) << "the window drew its page";
    }
}

// Two windows of one data folder play one Torvane instance: the first runs the
// client, the second is refused by the client's slot and says so under its
// Play, which stays Play; the first game goes on to its end.
TEST_F(HomePlay, TwoWindowsPlayingOneInstanceRunOneClient) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path running = home / "running", refused = home / "refused", go = home / "go";
    const std::map<std::string, std::string> game = {{"STAND_IN_PRINT", "Torvane: first frame\n"},
                                                     {"STAND_IN_WAIT_FOR", go.string()}};
    json::Value first, second;
    std::thread other([&] {
        auto env = game;
        env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab-2").string();
        second = window("wait-file " + running.string() + "; click play; wait-for play-error; wait 500; touch " +
                            refused.string(),
                        env);
    });
    first = window("click play; wait-for play-label Stop; touch " + running.string() + "; wait-file " +
                       refused.string() + "; touch " + go.string() + "; wait-for play-label Play",
                   game);
    other.join();
    // The first window's line under Play names who plays offline, never a refusal.
    EXPECT_EQ(text_of(first, "play-error-text"), "Playing offline: Bob");
    EXPECT_EQ(text_of(first, "play-label"), "Play") << "the first game ran to its end";
    const auto refusal = text_of(second, "play-error-text");
    EXPECT_EQ(refusal.rfind("Could not run ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("would block"), std::string::npos) << "the slot is locked by the first game: " << refusal;
    EXPECT_EQ(text_of(second, "play-label"), "Play");
}

// Closing the window while its game runs leaves the game running, with the
// time played so far recorded.
TEST_F(HomePlay, ClosingTheWindowLeavesTheGameRunningWithItsTimeSoFar) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path go = home / "go";
    window("click play; wait-for play-label Stop; wait 2200",
           {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    const auto record = json::parse(recorded());
    ASSERT_TRUE(record) << recorded();
    const std::string client(*record->find("argv")->as_array()->front().as_string());
    const auto client_alive = [&] {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream cmdline(entry.path() / "cmdline");
            std::string argv0;
            if (std::getline(cmdline, argv0, '\0') && argv0 == client) return true;
        }
        return false;
    };
    EXPECT_TRUE(client_alive()) << "the game outlives the window";
    const auto entry = listed("torvane");
    EXPECT_GE(*entry.find("played_secs")->as_u64(), 2u) << "the time so far is kept";
    const auto* last = entry.find("last_played_ms");
    EXPECT_TRUE(last && !last->is_null());
    // Let it end, so nothing of the test outlives it.
    std::ofstream(go).put('\n');
    for (int n = 0; n < 400 && client_alive(); ++n) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_FALSE(client_alive());
}

// A game instance without a build gets only the heading, the line and the
// way to the versions; an instance's menu copies the command that plays it
// by its name, the key the command line finds (the built-in one's is not the
// "Torvane" shown).
TEST_F(HomePlay, TheNoVersionPageAndTheCopiedCommand) {
    const fs::path clipboard = home / "clipboard.txt";
    auto facts = window("click play-more; click play-command", {{"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
    EXPECT_EQ(support::read_file(clipboard), "torvane-launcher play --instance torvane");
    EXPECT_EQ(text_of(facts, "hero-title"), "Torvane");

    ASSERT_EQ(command({"instance", "create", "My pack"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "My pack"}).exit_code, 0);
    facts = window("click play-more; click play-command", {{"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
    EXPECT_EQ(support::read_file(clipboard), "torvane-launcher play --instance my-pack") << "its key, not \"My pack\"";
    EXPECT_EQ(text_of(facts, "hero-title"), "My pack");

    fs::remove_all(home / "launcher/versions");
    facts = window("wait-for no-version-line No version installed yet.; click go-versions");
    EXPECT_EQ(text_of(facts, "shown-page"), "Versions");
    EXPECT_TRUE(recorded().empty());
}

// The tabs below the hero list what the instance holds, with their counts;
// a chosen tab shows until the instance lacks it. The flat Overview holds
// the preparation's rows: the jar picked is saved, and Automatic forgets it.
TEST_F(HomePlay, TabsCountTheInstanceAndTheOverviewHoldsItsSettings) {
    auto facts = window("wait-for home-tab-Overview");
    for (const auto* id : {"home-tab-Overview", "home-tab-Mods", "home-tab-Worlds", "home-tab-Multiplayer", "home-tab-Packs"})
        EXPECT_TRUE(shown(facts, id)) << id;
    EXPECT_FALSE(shown(facts, "home-tab-Screenshots")) << "no screenshot yet";
    EXPECT_FALSE(shown(facts, "home-tab-Worlds-count")) << "no number for none";
    EXPECT_FALSE(shown(facts, "resources-row")) << "the glass Overview has no preparation rows";

    fs::create_directories(home / "game/screenshots");
    for (const char* name : {"a.png", "b.jpg", "notes.txt"}) std::ofstream(home / "game/screenshots" / name);
    facts = window("wait-for home-tab-Screenshots-count 2; click home-tab-Screenshots; wait 200");
    EXPECT_EQ(text_of(facts, "home-tab-Screenshots-count"), "2");

    // A world's row plays that world.
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << std::string(999'000, 'x');
    const fs::path go = home / "go";
    facts = window("click home-tab-Worlds; wait-for world-Alpha-text-title Alpha; click world-Alpha; wait-for play-label Stop; "
                   "touch " + go.string() + "; wait-for play-label Play",
                   {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_EQ(text_of(facts, "home-tab-Worlds-count"), "1");
    EXPECT_EQ(text_of(facts, "world-Alpha-size"), "1 MB");
    EXPECT_EQ(text_of(facts, "world-Alpha-text-detail").rfind("Survival \u00b7 ", 0), 0u) << text_of(facts, "world-Alpha-text-detail");
    EXPECT_NE(recorded().find(R"("--world","Alpha")"), std::string::npos) << recorded();

    const fs::path settings = home / "launcher/settings.json";
    std::ofstream(settings) << R"({"appearance": "dark", "theme": "nord"})";
    const fs::path jar = home / "mc/26.3.jar";
    facts = window("wait-for resources-row-description Prepared; reveal choose-jar; click choose-jar; wait-for auto-jar",
                   {window_test::file_dialog_picks({jar})});
    EXPECT_EQ(text_of(facts, "resources-row-description"), "Prepared for Minecraft 26.3");
    EXPECT_EQ(text_of(facts, "prepare-label"), "Prepare again");
    EXPECT_EQ(text_of(facts, "home-tab-Screenshots-label"), "Screenshots 2");
    EXPECT_EQ(text_of(facts, "minecraft-jar-row-description"), "~/mc/26.3.jar");
    EXPECT_NE(support::read_file(settings).find(R"("minecraft_jar": ")" + jar.string() + "\""), std::string::npos)
        << support::read_file(settings);
    EXPECT_EQ(text_of(facts, "minecraft-folder-row-description"),
              "Not found. Choose the folder where your launcher keeps Minecraft.");

    facts = window("reveal auto-jar; click auto-jar; wait-gone auto-jar");
    EXPECT_EQ(support::read_file(settings).find("minecraft_jar"), std::string::npos) << support::read_file(settings);
    EXPECT_EQ(text_of(facts, "minecraft-jar-row-description"),
              "Found by itself in your launcher's folder. Or pick the 26.3.jar file.");
    EXPECT_FALSE(shown(facts, "instance-delete")) << "the game's own instance stays";

    // An instance of its own folder goes to the trash after Delete's question;
    // the move's end closes it and Home shows the game's own instance. (The
    // flat look draws no toast; the row menu's test reads it in the glass look.)
    ASSERT_EQ(command({"instance", "create", "Survival"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Survival"}).exit_code, 0);
    facts = window("click instance-delete; wait-for instance-question Move; click instance-keep; wait-gone instance-question; "
                   "click instance-delete; wait-for instance-question Move; click instance-trash; wait-gone instance-question");
    EXPECT_EQ(text_of(facts, "instance-name"), "Torvane");
    auto ran = command({"--json", "instance", "list"});
    EXPECT_EQ(ran.out.find("Survival"), std::string::npos) << ran.out;
}

// The flat Instance row is the kit's setting row: the card with its "Instance"
// title, and as its description the name with the play time on its baseline,
// the last shortcut's notice and Delete's question, all in the description's
// "caption" style (12 px on 18 px lines, in the window's root family). The
// first quiet button's text lines up with the name, and Delete's question
// comes 8 px under the buttons, centred on the line of its two answers.
TEST_F(HomePlay, TheFlatInstanceRowLinesUpItsNameButtonsAndQuestion) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    ASSERT_EQ(command({"instance", "create", "Survival"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Survival"}).exit_code, 0);
    const std::string ask = "click instance-shortcut; wait-for instance-notice; click instance-delete; "
                            "wait-for instance-question Move; wait 200";
    const auto kit_row = [](const window_test::GrabFacts& f, const char* look) {
        SCOPED_TRACE(look);
        const auto family = [&](std::string_view id) {
            const auto* e = f.element(id);
            const auto* v = e ? e->find("fontFamily") : nullptr;
            return v && v->as_string() ? std::string(v->as_string()->view()) : std::string("(none)");
        };
        EXPECT_EQ(f.text("instance-row-title"), "Instance");
        EXPECT_EQ(family("instance-row-title"), "Bricolage Grotesque");
        EXPECT_EQ(f.number("instance-row-title", "fontSize"), 16);
        EXPECT_EQ(f.number("instance-row-title", "fontWeight"), 500);
        EXPECT_EQ(f.number("instance-row-title", "x"), f.number("instance-row", "x") + 16);
        EXPECT_EQ(f.number("instance-row-description", "x"), f.number("instance-row-title", "x"));
        EXPECT_EQ(f.number("instance-row-description", "y"),
                  f.number("instance-row-title", "y") + f.number("instance-row-title", "height") + 2);
        // 12 px above the title and below the description, 64 px at least.
        EXPECT_EQ(f.number("instance-row", "height"),
                  std::max(64.0, 12 + f.number("instance-row-title", "height") + 2 +
                                     f.number("instance-row-description", "height") + 12));
        for (const char* id : {"instance-name", "instance-play-time", "instance-notice", "instance-question"}) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(f.shown(id));
            EXPECT_EQ(f.number(id, "fontSize"), 12);
            EXPECT_EQ(f.number(id, "height"), 18) << "one line";
            EXPECT_EQ(family(id), "Bricolage Grotesque");
        }
    };
    fs::create_directories(TEST_SHOTS_DIR);
    const window_test::GrabFacts facts{
        window(ask + "; grab " + (fs::path(TEST_SHOTS_DIR) / "home-instance-row-dark-nord.png").string())};
    kit_row(facts, "dark nord");
    EXPECT_EQ(facts.number("instance-edit-label", "x"), facts.number("instance-name", "x"));
    EXPECT_EQ(facts.number("instance-play-time", "y"), facts.number("instance-name", "y")) << "one style, one baseline";
    const auto top = [&](std::string_view id) { return facts.number(id, "y"); };
    const auto middle = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height") / 2; };
    EXPECT_EQ(std::min({top("instance-question"), top("instance-keep"), top("instance-trash")}),
              top("instance-edit") + facts.number("instance-edit", "height") + 8);
    // One line at this width: the question, Keep and Move to Trash, 8 px apart.
    EXPECT_EQ(facts.number("instance-keep", "x"),
              facts.number("instance-question", "x") + facts.number("instance-question", "width") + 8);
    EXPECT_GT(facts.number("instance-keep", "height"), facts.number("instance-question", "height"));
    EXPECT_EQ(middle("instance-question"), middle("instance-keep"));
    EXPECT_EQ(middle("instance-trash"), middle("instance-keep"));
    // Narrower, Move to Trash wraps: it starts the next line, 8 px under the
    // first, whose question stays centred on Keep.
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "light", "theme": "nord"})";
    ASSERT_EQ(command({"instance", "select", "Survival"}).exit_code, 0);
    const window_test::GrabFacts narrow{window("resize 1000 760; " + ask + "; grab " +
                                               (fs::path(TEST_SHOTS_DIR) / "home-instance-row-light-nord.png").string())};
    kit_row(narrow, "light nord");
    const auto narrow_middle = [&](std::string_view id) {
        return narrow.number(id, "y") + narrow.number(id, "height") / 2;
    };
    EXPECT_EQ(narrow_middle("instance-question"), narrow_middle("instance-keep"));
    EXPECT_EQ(narrow.number("instance-trash", "x"), narrow.number("instance-question", "x"));
    EXPECT_EQ(narrow.number("instance-trash", "y"),
              narrow.number("instance-keep", "y") + narrow.number("instance-keep", "height") + 8);
}

// The flat Mods tab without mods keeps its card's header, with "Add mods",
// and says how to find some under it.
TEST_F(HomePlay, TheFlatModsTabWithoutModsSaysHowToAddSome) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto facts = window("click home-tab-Mods; wait-for instance-mods-empty; grab " +
                              (fs::path(TEST_SHOTS_DIR) / "home-mods-flat-empty.png").string());
    EXPECT_EQ(text_of(facts, "instance-mods-empty"), "No mods yet: Add mods finds some for this instance.");
    EXPECT_EQ(text_of(facts, "instance-mods-add-label"), "Add mods");
    EXPECT_EQ(text_of(facts, "instance-mods-title"), "Torvane mods");
    EXPECT_EQ(text_of(facts, "instance-mods-filter-placeholder"), "Filter installed");
}

// The glass Mods tab without mods says so in its empty line, 21 px high and
// 40 px under the tab's top, with the link to the Mods page beside it.
TEST_F(HomePlay, TheGlassModsTabWithoutModsSaysSoInItsEmptyLine) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    const window_test::GrabFacts facts{window("click home-tab-Mods; wait-for instance-mods-empty No mods; wait 100")};
    EXPECT_EQ(facts.text("instance-mods-empty"), "No mods in Torvane yet.");
    EXPECT_EQ(facts.number("instance-mods-empty", "height"), 21);
    EXPECT_EQ(facts.number("instance-mods-empty", "y"), facts.number("instance-mods", "y") + 40);
    EXPECT_EQ(facts.text("instance-mods-find"), "Find mods");
    EXPECT_EQ(facts.number("instance-mods-find", "y"), facts.number("instance-mods-empty", "y"));
}

void put_two_mods(const fs::path& game);

// The glass Mods tab's "Find mods" beside the filter is the kit's 36 px glass
// button with the plus icon before its label.
TEST_F(HomePlay, TheGlassModsTabsFindModsCarriesThePlusIcon) {
    put_two_mods(home / "game");
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    const window_test::GrabFacts facts{window("click home-tab-Mods; wait-for instance-mods-add; wait 200")};
    EXPECT_EQ(facts.text("instance-mods-add-label"), "Find mods");
    EXPECT_EQ(facts.number("instance-mods-add", "height"), 36);
    // The header is the kit's note box: its count in 13 px ink at 60 %, 12 px in, the controls at its end.
    EXPECT_EQ(facts.number("instance-mods-count", "fontSize"), 13);
    EXPECT_NEAR(facts.number("instance-mods-count", "textAlpha"), 0.6, 0.01);
    EXPECT_EQ(facts.number("instance-mods-count", "x") - facts.number("instance-mods", "x"), 12);
    EXPECT_EQ(facts.number("instance-mods-filter", "width"), 220);
    EXPECT_EQ(facts.number("instance-mods-filter", "y"), facts.number("instance-mods", "y")) << "no band around it";
    ASSERT_TRUE(facts.shown("instance-mods-add-icon"));
    EXPECT_LT(facts.number("instance-mods-add-icon", "x"), facts.number("instance-mods-add-label", "x"));
}

// A glass Mods row without a picture starts with the lists' row tile: 36 px,
// 9 px corners, ink at 8 % holding the puzzle piece at 17 px. A click on the
// row selects it, which keeps the row's 6 % fill when the pointer is gone; a
// second click clears it, and a click on a row's switch selects nothing.
TEST_F(HomePlay, TheGlassModsRowsHaveTheRowTileAndAreSelectedByAClick) {
    put_two_mods(home / "game");
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod", sod = "mod-torvane-mods/sodium.tvmod";
    const std::string tab = "click home-tab-Mods; wait-for " + sod + "-title; ";
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", look);
        const window_test::GrabFacts facts{window(tab + "wait 100")};
        EXPECT_EQ(facts.number(fab + "-icon", "width"), 36);
        EXPECT_NEAR(facts.number(fab + "-icon", "fillAlpha"), 0.08, 0.005);
        EXPECT_EQ(facts.number(fab + "-puzzle", "width"), 17);
        EXPECT_EQ(facts.number(fab + "-puzzle", "height"), 17);
        // The lists' title over detail: 14 px on 21, then 13 px on 19.5.
        EXPECT_EQ(facts.number(fab + "-title", "height"), 21);
        EXPECT_EQ(facts.number(fab + "-detail", "fontSize"), 13);
        EXPECT_NEAR(facts.number(fab + "-detail", "height"), 19.5, 0.5);
    }
    // The kit's list row keeps a selected row's fill on its still layer.
    const auto fill = [](const window_test::GrabFacts& facts, const std::string& row) {
        return facts.shown(row + "-still") ? facts.number(row + "-still", "fillAlpha") : 0;
    };
    const window_test::GrabFacts picked{
        window(tab + "click " + fab + "; click mod-switch-" + sod.substr(4) + "; hover instance-mods-count; wait 300")};
    EXPECT_NEAR(fill(picked, fab), 0.06, 0.005) << "selected";
    EXPECT_EQ(fill(picked, sod), 0) << "its switch's click selects nothing";
    const window_test::GrabFacts cleared{
        window(tab + "click " + fab + "; wait 300; click " + fab + "; hover instance-mods-count; wait 300")};
    EXPECT_EQ(fill(cleared, fab), 0) << "a second click clears it";
}

// A glass Mods row is the kit's list row for the keyboard too: Tab from the
// header's last button reaches the first row, which wears the focus rings;
// Enter selects it as a click does, Space clears it, in both colour sets.
TEST_F(HomePlay, TheGlassModsRowsAreTabStopsThatTheKeysSelect) {
    put_two_mods(home / "game");
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod";
    const std::string tab = "click home-tab-Mods; wait-for mod-torvane-mods/sodium.tvmod-title; hover instance-mods-count; "
                            "focus instance-mods-add; key Tab; ";
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", look);
        const window_test::GrabFacts picked{window(tab + "key Return; wait 300")};
        ASSERT_TRUE(picked.element(fab));
        EXPECT_TRUE(picked.element(fab)->find("tabStop")) << "Tab reaches the row";
        EXPECT_TRUE(picked.shown(fab + "-focus")) << "Tab from Add mods lands on the first row";
        ASSERT_TRUE(picked.shown(fab + "-still")) << "Enter selects it";
        EXPECT_NEAR(picked.number(fab + "-still", "fillAlpha"), 0.06, 0.005);
        const window_test::GrabFacts cleared{window(tab + "key Return; wait 100; key Space; wait 300")};
        EXPECT_TRUE(cleared.shown(fab + "-focus"));
        EXPECT_FALSE(cleared.shown(fab + "-still")) << "Space clears it";
    }
}

// A flat Mods row names its version beside the title and where it came from
// under it. Kept as home-mods-flat.png under test-shots.
TEST_F(HomePlay, TheFlatModsRowsPutTheVersionBesideTheTitle) {
    put_two_mods(home / "game");
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod";
    const auto facts = window("click home-tab-Mods; wait-for " + fab + "-version; grab " +
                              (fs::path(TEST_SHOTS_DIR) / "home-mods-flat.png").string());
    EXPECT_EQ(text_of(facts, fab + "-version"), "1.0");
    EXPECT_EQ(text_of(facts, fab + "-detail"), "Modrinth");
}

// Each flat Mods row stands under a 1 px hairline in the divider colour, as
// the card's notes do, and the header's "Add mods" is the kit's large
// Secondary button (34 px, the card tint's fill and the edge's border, its
// label in Bricolage Grotesque at 14 px, 500); nord dark and light.
TEST_F(HomePlay, TheFlatModsRowsStandUnderAHairlineBesideTheKitsLargeButton) {
    put_two_mods(home / "game");
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod", sod = "mod-torvane-mods/sodium.tvmod";
    for (const auto appearance : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = appearance == shared_enums::Appearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", dark ? "dark" : "light");
        settings::Settings s;
        s.appearance = appearance;
        s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        const auto hex = [](std::uint32_t rgb) { return fmt::format("#{:06x}", rgb & 0xffffff); };
        const window_test::GrabFacts facts{window(
            "click home-tab-Mods; wait-for " + sod + "-title; wait 200; grab " +
            (fs::path(TEST_SHOTS_DIR) / fmt::format("home-mods-flat-rows-nord-{}.png", dark ? "dark" : "light")).string())};
        for (const auto& row : {fab, sod}) {
            SCOPED_TRACE(row);
            const auto line = row + "-hairline";
            ASSERT_TRUE(facts.element(line));
            EXPECT_EQ(facts.number(line, "height"), 1);
            EXPECT_EQ(facts.number(line, "width"), facts.number(row, "width"));
            EXPECT_EQ(facts.number(line, "x"), facts.number(row, "x"));
            EXPECT_EQ(facts.number(line, "y"), facts.number(row, "y")) << "at the row's top";
            EXPECT_EQ(facts.element(line)->find("fill")->as_string()->view(), hex(colour::rgb_from_hsla(palette.divider)));
            EXPECT_NEAR(facts.number(line, "fillAlpha"), palette.divider.a, 0.01);
            EXPECT_GE(facts.number(row + "-tile", "y"), facts.number(line, "y") + 1) << "the row under it";
        }
        EXPECT_EQ(facts.number(sod, "y") - facts.number(fab, "y"), facts.number(fab, "height")) << "one under the other";
        const auto* face = facts.element("instance-mods-add-face");
        ASSERT_TRUE(face) << "the kit's large button";
        EXPECT_EQ(facts.number("instance-mods-add", "height"), 34);
        EXPECT_EQ(face->find("fill")->as_string()->view(), hex(palette.colours.card_tint));
        EXPECT_NEAR(facts.number("instance-mods-add-face", "fillAlpha"), palette.colours.card_mix, 0.01);
        EXPECT_EQ(face->find("borderColour")->as_string()->view(), hex(palette.colours.edge));
        EXPECT_NEAR(facts.number("instance-mods-add-face", "borderAlpha"), palette.colours.hover_mix, 0.01);
        const auto* label = facts.element("instance-mods-add-label");
        ASSERT_TRUE(label);
        EXPECT_EQ(facts.text("instance-mods-add-label"), "Add mods");
        EXPECT_EQ(label->find("fontFamily")->as_string()->view(), "Bricolage Grotesque");
        EXPECT_EQ(facts.number("instance-mods-add-label", "fontSize"), 14);
        EXPECT_EQ(facts.number("instance-mods-add-label", "fontWeight"), 500);
    }
}

// A flat Mods row is 12 px above and below its 40 px tile, 18 px in at both
// ends and 14 px between its parts; no project picture gives the card
// surface holding the box icon at half the tile; the title is "night-ui" at
// 600, the version and source "night-caption" in the muted colour; the row
// takes no fill under the pointer. Nord dark and light.
TEST_F(HomePlay, TheFlatModsRowsKeepTheirPaddingGapAndStyles) {
    put_two_mods(home / "game");
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod";
    const std::string knob = "mod-switch-torvane-mods/fabricapi.tvmod";
    for (const auto appearance : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = appearance == shared_enums::Appearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", dark ? "dark" : "light");
        settings::Settings s;
        s.appearance = appearance;
        s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        const auto hex = [](std::uint32_t rgb) { return fmt::format("#{:06x}", rgb & 0xffffff); };
        const window_test::GrabFacts facts{window(
            "click home-tab-Mods; wait-for " + fab + "-title; hover " + fab + "-title; wait 200; grab " +
            (fs::path(TEST_SHOTS_DIR) / fmt::format("home-mods-flat-row-sizes-nord-{}.png", dark ? "dark" : "light")).string())};
        ASSERT_TRUE(facts.element(fab + "-tile"));
        const auto n = [&](const std::string& id, std::string_view f) { return facts.number(id, f); };
        const double top = n(fab, "y") + 1, left = n(fab, "x"), right = left + n(fab, "width");
        EXPECT_EQ(n(fab, "height"), 65) << "64 px under the hairline";
        EXPECT_EQ(n(fab + "-tile", "x") - left, 18);
        EXPECT_EQ(n(fab + "-tile", "width"), 40);
        EXPECT_EQ(n(fab + "-tile", "y") - top, 12);
        EXPECT_EQ(facts.element(fab + "-tile")->find("fill")->as_string()->view(), hex(palette.colours.card_tint));
        EXPECT_NEAR(n(fab + "-tile", "fillAlpha"), palette.colours.card_mix, 0.01);
        EXPECT_EQ(n(fab + "-tile-icon", "width"), 20);
        EXPECT_EQ(n(fab + "-tile-icon", "x") - n(fab + "-tile", "x"), 10);
        EXPECT_EQ(n(fab + "-texts", "x"), n(fab + "-tile", "x") + 40 + 14);
        EXPECT_EQ(n(knob, "x") + n(knob, "width"), right - 18);
        // Under the pointer too the texts stop 14 px before the controls, the switch alone.
        EXPECT_EQ(n(fab + "-texts", "x") + n(fab + "-texts", "width"), n(fab + "-controls", "x") - 14);
        EXPECT_EQ(n(fab + "-controls", "x"), n(knob, "x"));
        EXPECT_EQ(n(fab, "fillAlpha"), 0) << "no fill under the pointer";
        const auto muted = hex(colour::rgb_from_hsla(palette.text_muted));
        EXPECT_EQ(n(fab + "-title", "fontSize"), 14);
        EXPECT_EQ(n(fab + "-title", "fontWeight"), 600);
        EXPECT_NEAR(n(fab + "-title", "height"), 14 * 1.45, 0.5);
        for (const auto& id : {fab + "-version", fab + "-detail"}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(n(id, "fontSize"), 12);
            EXPECT_EQ(n(id, "fontWeight"), 400);
            EXPECT_NEAR(n(id, "height"), 12 * 1.4, 0.5);
            EXPECT_EQ(facts.element(id)->find("textColour")->as_string()->view(), muted);
        }
        EXPECT_NEAR(n(fab + "-detail", "y") - (n(fab + "-title", "y") + n(fab + "-title", "height")), 2, 0.5);
    }
}

// The flat Screenshots tab: eight tiles and "Show all 9" beside Open folder;
// the button shows all nine and then reads "Show fewer". Kept as
// home-screenshots-flat.png under test-shots.
TEST_F(HomePlay, TheFlatScreenshotsTabShowsEightUntilAllAreAskedFor) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    fs::create_directories(home / "game/screenshots");
    for (int i = 0; i < 9; ++i) std::ofstream(home / "game/screenshots" / fmt::format("shot-{}.png", i));
    auto facts = window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshots-all; wait-for screenshot-7");
    EXPECT_EQ(text_of(facts, "screenshots-all-label"), "Show all 9");
    // The kit's large Secondary button, as the Mods tab's header has it.
    const window_test::GrabFacts header{facts};
    EXPECT_NE(shown_element(header, "screenshots-all-face"), nullptr);
    EXPECT_EQ(shown_number(header, "screenshots-all-label", "fontSize"), 14);
    EXPECT_EQ(text_of(facts, "screenshots-folder-label"), "Open folder");
    EXPECT_FALSE(shown(facts, "screenshot-8"));
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == "screenshot-0") {
            const auto& width = *e.find("width");
            const double shown_width = width.as_f64()   ? *width.as_f64()
                                       : width.as_i64() ? static_cast<double>(*width.as_i64())
                                                        : static_cast<double>(width.as_u64() ? *width.as_u64() : 0);
            EXPECT_NEAR(shown_width, 196, 0.5);
        }
    facts = window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshots-all; click screenshots-all; wait-for screenshot-8; "
                   "grab " + (fs::path(TEST_SHOTS_DIR) / "home-screenshots-flat.png").string());
    EXPECT_EQ(text_of(facts, "screenshots-all-label"), "Show fewer");
}

// A flat screenshot tile's border takes the look's hover colour while the
// pointer is over it and its own border colour otherwise, dark and light.
TEST_F(HomePlay, AFlatScreenshotTilesBorderTakesTheHoverColourUnderThePointer) {
    fs::create_directories(home / "game/screenshots");
    std::ofstream(home / "game/screenshots/shot-0.png");
    for (const auto appearance : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = appearance == shared_enums::Appearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", dark ? "dark" : "light");
        settings::Settings s;
        s.appearance = appearance;
        s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        const auto border_near = [](const window_test::GrabFacts& f, colour::Hsla want) {
            const auto* e = f.element("screenshot-0");
            ASSERT_TRUE(e && e->find("borderColour"));
            const auto got = std::stoul(std::string(e->find("borderColour")->as_string()->view()).substr(1), nullptr, 16);
            const auto rgb = colour::rgb_from_hsla(want);
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((rgb >> shift) & 0xff), 1);
            EXPECT_NEAR(f.number("screenshot-0", "borderAlpha"), want.a, 1.0 / 255);
        };
        ASSERT_NE(colour::rgb_from_hsla(palette.hover), colour::rgb_from_hsla(palette.border));
        const window_test::GrabFacts rest{window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshot-0; wait 200")};
        border_near(rest, palette.border);
        const window_test::GrabFacts hovered{
            window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshot-0; hover screenshot-0; wait 200")};
        border_near(hovered, palette.hover);
    }
}

// Files held over the tabs' drop targets light them up in the look's own way:
// flat, the packs zone takes the focus ring's outer colour on its border over
// the hover colour, and a world's drop area the same colour on its border;
// glass, a world row takes the 10 % ink. At rest nothing of it shows.
TEST_F(HomePlay, TheTabsDropTargetsLightUpWhileFilesAreDraggedOverThem) {
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << std::string(100, 'x');
    const std::string dropped = (home / "dropped.zip").string();
    std::ofstream(dropped) << "zip";
    for (const bool flat : {true, false})
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(fmt::format("{} {}", flat ? "flat" : "glass", dark ? "dark" : "light"));
            std::ofstream(home / "launcher/settings.json")
                << fmt::format(R"({{"appearance": "{}"{}}})", dark ? "dark" : "light", flat ? R"(, "theme": "nord")" : "");
            settings::Settings s;
            s.appearance = dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light;
            if (flat) s.theme = "nord";
            const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
            const std::string target = flat ? "world-drop-0" : "world-Alpha";
            // The glass row's fill while files are over it lies under its content.
            const std::string face = flat ? target : "world-Alpha-drop";
            const std::string worlds = "click home-tab-Worlds; wait-for " + target + "; ";
            const window_test::GrabFacts rest{window(worlds + "wait 200")};
            EXPECT_EQ(rest.number(face, "borderAlpha", 0), 0);
            EXPECT_EQ(rest.number(face, "fillAlpha"), 0);
            const window_test::GrabFacts over{window(worlds + "drag-over " + target + " " + dropped + "; wait 200")};
            if (flat) {
                EXPECT_TRUE(over.colour_near(target, "borderColour", palette.accent_text));
                EXPECT_EQ(over.number(target, "fillAlpha"), 0);
            } else {
                EXPECT_TRUE(over.colour_near(face, "fill", colour::hsla_from_rgb(dark ? 0xffffff : 0x100a1f, 0.10F)));
            }
            if (!flat) continue;
            const std::string packs = "click home-tab-Packs; wait-for packs-add; ";
            const window_test::GrabFacts zone_rest{window(packs + "wait 200")};
            EXPECT_EQ(zone_rest.number("packs-zone", "borderAlpha"), 0);
            EXPECT_EQ(zone_rest.number("packs-zone", "fillAlpha"), 0);
            const window_test::GrabFacts zone{window(packs + "drag-over packs-drop " + dropped + "; wait 200")};
            EXPECT_TRUE(zone.colour_near("packs-zone", "borderColour", palette.accent_text));
            EXPECT_TRUE(zone.colour_near("packs-zone", "fill", palette.hover));
            // The zone stands 4 px out from the tab's content on either side,
            // its content inside 2 px of border and 2 of padding all round, and
            // its ring is drawn on all four sides.
            const double x = zone.number("packs-zone", "x"), y = zone.number("packs-zone", "y");
            const double w = zone.number("packs-zone", "width"), h = zone.number("packs-zone", "height");
            // The whole zone takes the drop, its border and padding too.
            for (const char* side : {"x", "y", "width", "height"})
                EXPECT_EQ(zone.number("packs-drop", side), zone.number("packs-zone", side)) << side;
            EXPECT_EQ(zone.number("packs", "x"), x + 4);
            EXPECT_EQ(zone.number("packs", "width"), w - 8);
            EXPECT_EQ(zone.number("packs-resource", "y"), y + 4 + 4) << "the first card's own 4 px margin inside";
            EXPECT_EQ(zone.number("packs-shader", "y") + zone.number("packs-shader", "height"), y + h - 4);
            const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
            ASSERT_TRUE(shot);
            const auto ring = colour::rgb_from_hsla(palette.accent_text);
            for (const auto& [px, py] : {std::pair{x + 0.5, y + h / 2}, {x + w - 1.5, y + h / 2}, {x + w / 2, y + 0.5},
                                         {x + w / 2, y + h - 1.5}}) {
                const auto got = window_test::colour_at(*shot, px, py);
                EXPECT_NEAR(got[0], colour::red(ring), 2) << px << "," << py;
                EXPECT_NEAR(got[1], colour::green(ring), 2) << px << "," << py;
                EXPECT_NEAR(got[2], colour::blue(ring), 2) << px << "," << py;
            }
        }
}

// The kit's text link is underlined under the pointer, and only there, in
// either appearance: the style the window hands the kit. (The flat look's
// Worlds tab has a text-only button there, not a link.)
TEST_F(HomePlay, ATextLinkIsUnderlinedUnderThePointerInEveryLook) {
    fs::create_directories(home / "launcher");
    for (const char* look : {R"({"appearance": "dark"})", R"({"appearance": "light"})"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << look;
        const std::string open = "click home-tab-Worlds; wait-for worlds-folder; ";
        const window_test::GrabFacts rest{window(open + "wait 200")};
        ASSERT_TRUE(rest.element("worlds-folder"));
        EXPECT_EQ(rest.element("worlds-folder")->find("underline"), nullptr);
        const window_test::GrabFacts hovered{window(open + "hover worlds-folder; wait 200")};
        const auto* underline = hovered.element("worlds-folder") ? hovered.element("worlds-folder")->find("underline") : nullptr;
        EXPECT_TRUE(underline && underline->as_bool() && *underline->as_bool());
    }
}

// The flat Overview's Export… opens the panel on the instance's worlds, none
// on; with one world on, Export (below the fold of the scrolled tabs) writes
// one file, which the panel names, as the command line writes it. (The pointer waits for each run to end, so the one
// run at a time is the unit tests'.)
TEST_F(HomePlay, TheExportPanelWritesOneFileWithTheChosenWorld) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    ASSERT_EQ(command({"instance", "create", "Pack"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Pack"}).exit_code, 0);
    const fs::path world = home / "game/instances/pack/saves/Alpha";
    fs::create_directories(world / "region");
    std::ofstream(world / "level.dat") << std::string(1000, 'x');
    std::ofstream(world / "region/r.0.0.mca", std::ios::binary) << std::string(4096, 'r');
    auto facts = window("click instance-export; wait-for export-world-0-name Alpha; reveal export-world-0-name; "
                        "click export-world-0-name; reveal export-run; click export-run; wait-for export-outcome Exported");
    const auto outcome = text_of(facts, "export-outcome");
    EXPECT_EQ(outcome.rfind("Exported Pack.mrpack: ", 0), 0u) << outcome;
    EXPECT_EQ(outcome.find("listed by their Modrinth download"), std::string::npos) << outcome;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(home / "launcher/exports")) written.push_back(entry.path().filename());
    EXPECT_EQ(written, std::vector<std::string>{"Pack.mrpack"});

    // The same export from the command line carries the same world.
    const fs::path out = home / "cli.mrpack";
    ASSERT_EQ(command({"instance", "export", "Pack", "--world", "Alpha", "--out", out.string()}).exit_code, 0);
    EXPECT_EQ(fs::file_size(out), fs::file_size(home / "launcher/exports/Pack.mrpack"));
}

// A world's row in the export panel flips its world wherever it is clicked,
// the gap between its switch and its name too.
TEST_F(HomePlay, AnExportWorldRowFlipsItsWorldFromTheGapBesideItsSwitch) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << "x";
    const std::string open = "click instance-export; wait-for export-world-0-name Alpha; reveal export-world-0; wait 200";
    const window_test::GrabFacts before{window(open)};
    const double row = before.number("export-world-0", "x"), width = before.number("export-world-0", "width");
    const double gap = (before.number("export-world-switch-0", "x") + before.number("export-world-switch-0", "width") +
                        before.number("export-world-0-name", "x")) / 2;
    ASSERT_GT(width, 0);
    const window_test::GrabFacts after{window(fmt::format("{}; click export-world-0 {}; wait 200", open, (gap - row) / width))};
    EXPECT_GT(after.number("export-world-switch-0-thumb", "x"), before.number("export-world-switch-0-thumb", "x"))
        << "the switch turned on";
}

// With the setting naming no instance, Export… offers the first instance's
// worlds; a second press closes the panel, and a third lists the worlds
// anew: one made in between is there, and the earlier tick is gone.
TEST_F(HomePlay, TheExportPanelListsTheShownInstancesWorldsAnewAtEachOpening) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord", "instance": "gone"})";
    ASSERT_EQ(command({"instance", "create", "Pack"}).exit_code, 0);
    fs::create_directories(home / "game/instances/pack/saves/Packed");
    std::ofstream(home / "game/instances/pack/saves/Packed/level.dat") << "x";
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << "x";
    const std::string ready = (home / "ready").string(), go = (home / "go").string();
    const std::string steps = "click instance-export; wait-for export-world-0-name Alpha; click export-world-0-name; "
                              "wait 200; click instance-export; wait-gone export-world-0-name; touch " + ready +
                              "; wait-file " + go + "; click instance-export; wait-for export-world-1-name; wait 200";
    json::Value last;
    std::thread run([&] { last = window(steps); });
    while (!fs::exists(ready) && !fs::exists(home / "grab" / "window.json"))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::create_directories(home / "game/saves/Beta");
    std::ofstream(home / "game/saves/Beta/level.dat") << "x";
    std::ofstream(go) << "";
    run.join();
    const window_test::GrabFacts facts{std::move(last)};
    std::vector<std::string> names{facts.text("export-world-0-name"), facts.text("export-world-1-name")};
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_FALSE(facts.shown("export-world-2-name"));
    // Both switches off: their thumbs sit alike in them.
    const auto thumb = [&](int i) {
        return facts.number(fmt::format("export-world-switch-{}-thumb", i), "x") -
               facts.number(fmt::format("export-world-switch-{}", i), "x");
    };
    EXPECT_EQ(thumb(0), thumb(1));
}

// The row menu's Export… is the glass look's way into the export panel: the
// instance is selected, its Overview shows the panel, and its run writes the
// file with the chosen world. Kept as export-<look>-glass.png under test-shots.
TEST_F(HomePlay, TheRowMenusExportOpensThePanelOnTheOverviewInBothGlassLooks) {
    ASSERT_EQ(command({"instance", "create", "Survival"}).exit_code, 0);
    const fs::path world = home / "game/instances/survival/saves/Alpha";
    fs::create_directories(world / "region");
    std::ofstream(world / "level.dat") << std::string(1000, 'x');
    std::ofstream(world / "region/r.0.0.mca", std::ios::binary) << std::string(4096, 'r');
    fs::create_directories(TEST_SHOTS_DIR);
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        fs::remove_all(home / "launcher/exports");
        std::ofstream(home / "launcher/settings.json") << R"({"appearance": ")" << look << R"("})";
        const auto shot = (fs::path(TEST_SHOTS_DIR) / (std::string("export-") + look + "-glass.png")).string();
        const auto facts = window("wait-for home-tab-Mods; click home-tab-Mods; click side-more-survival; "
                                  "wait-for row-menu-export; click row-menu-export; "
                                  "wait-for export-world-0-name Alpha; reveal export-world-0-name; click export-world-0-name; "
                                  "reveal export-run; click export-run; "
                                  "wait-for export-outcome Exported; grab " + shot);
        EXPECT_TRUE(shown(facts, "export-panel"));
        EXPECT_NE(support::read_file(home / "launcher/settings.json").find("\"survival\""), std::string::npos);
        const auto outcome = text_of(facts, "export-outcome");
        EXPECT_EQ(outcome.rfind("Exported Survival.mrpack: ", 0), 0u) << outcome;
        ASSERT_TRUE(fs::is_regular_file(home / "launcher/exports/Survival.mrpack"));
        // The same export from the command line carries the same world.
        const fs::path out = home / "cli.mrpack";
        ASSERT_EQ(command({"instance", "export", "Survival", "--world", "Alpha", "--out", out.string()}).exit_code, 0);
        EXPECT_EQ(fs::file_size(out), fs::file_size(home / "launcher/exports/Survival.mrpack"));
        fs::remove(out);
        ASSERT_EQ(command({"instance", "select", "Torvane"}).exit_code, 0);
    }
}

// In the glass Overview the instance's panels follow the pictures and the
// patch log, set 40 px in from the column's left as in the flat look, and
// come into view as they open.
TEST_F(HomePlay, TheGlassOverviewPutsTheInstancesPanelsLast) {
    ASSERT_EQ(command({"instance", "create", "Survival"}).exit_code, 0);
    fs::create_directories(home / "game/instances/survival/screenshots");
    std::ofstream(home / "game/instances/survival/screenshots/a.png");
    for (const char* appearance : {"dark", "light"}) {
        for (const auto& [entry, panel] : {std::pair{"row-menu-export", "export-panel"}, {"row-menu-launch", "launch-panel"}}) {
            SCOPED_TRACE(fmt::format("{} {}", appearance, panel));
            std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", appearance);
            const window_test::GrabFacts g{window(fmt::format(
                "wait-for side-more-survival; click side-more-survival; wait-for {0}; click {0}; wait-for {1}; wait 200",
                entry, panel))};
            ASSERT_TRUE(g.shown(panel));
            const double y = g.number(panel, "y");
            EXPECT_GT(y, g.number("overview-shots", "y") + g.number("overview-shots", "height"));
            EXPECT_GT(y, g.number("patch-log", "y") + g.number("patch-log", "height"));
            const double view = g.number("overview-scroll", "y");
            EXPECT_GE(y, view) << "scrolled into view as it opened";
            EXPECT_LT(y, view + g.number("overview-scroll", "height") / 2);
            const double left = g.number("overview-shots", "x");
            const double right = g.number("patch-log", "x") + g.number("patch-log", "width");
            EXPECT_EQ(g.number(panel, "x"), left + 40);
            EXPECT_EQ(g.number(panel, "x") + g.number(panel, "width"), right);
        }
    }
}

// The glass Overview shows the newest three screenshots with the count, the
// notes of the played release as players read them, and the running game's
// last eight lines; a picture leads to the Screenshots tab, whose pictures
// open large.
TEST_F(HomePlay, TheOverviewShowsScreenshotsPatchNotesAndTheGameLog) {
    window_test::local_github().publish({.tag = "v2026.1.1",
                                         .name = "Torvane 2026.1.1",
                                         .body = "### Contributors\n- @someone\n### Fixes\n- Water renders again (#12) (#13)\n"
                                                 "- Menus open\n---\n### Later\n- not notes\n",
                                         .published_at = "2026-01-05T10:00:00Z"});
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    fs::create_directories(home / "game/screenshots");
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) std::ofstream(home / "game/screenshots" / name);
    std::string lines;
    for (int n = 1; n <= 12; ++n) lines += "line " + std::to_string(n) + "\n";
    const fs::path go = home / "go";
    auto facts = window("wait-for patch-log-heading Torvane 2026.1.1 \u00b7 Jan 5; click play; wait-for game-log-line-7 line 12; "
                        "touch " + go.string() + "; wait-for play-label Play",
                        {{"STAND_IN_PRINT", "Torvane: first frame\n" + lines}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_EQ(text_of(facts, "overview-shots-count"), "4");
    for (const auto* id : {"overview-shot-0", "overview-shot-1", "overview-shot-2", "shots-see-all"})
        EXPECT_TRUE(shown(facts, id)) << id;
    EXPECT_FALSE(shown(facts, "overview-shot-3"));
    EXPECT_FALSE(shown(facts, "overview-shots-empty"));
    EXPECT_EQ(text_of(facts, "patch-section-0-line-0"), "Water renders again");
    EXPECT_EQ(text_of(facts, "patch-section-0-line-1"), "Menus open");
    EXPECT_TRUE(shown(facts, "patch-section-0-bullet-0")) << "each line has its round bullet";
    EXPECT_FALSE(shown(facts, "patch-section-0-title")) << "one section: no heading";
    EXPECT_FALSE(shown(facts, "patch-section-1")) << "Contributors and what follows the rule are left out";

    facts = window("wait-for overview-shot-0; reveal overview-shot-0; click overview-shot-0; wait-for screenshot-1; "
                   "reveal screenshot-1; click screenshot-1; "
                   "wait-for screenshot-viewer");
    EXPECT_TRUE(shown(facts, "screenshot-viewer"));

    // Without screenshots, the hint alone.
    fs::remove_all(home / "game/screenshots");
    facts = window("wait-for overview-shots-empty");
    EXPECT_EQ(text_of(facts, "overview-shots-empty"), "No screenshots yet. Press F2 in the game.");
    EXPECT_FALSE(shown(facts, "shots-see-all"));
    EXPECT_FALSE(shown(facts, "game-log")) << "no game, no log";
}

// A chosen tab the instance lacks (here Screenshots, with none taken) shows
// the Overview in its place: its pill and its panels.
TEST_F(HomePlay, AChosenTabTheInstanceLacksShowsTheOverviewsPanels) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    const window_test::GrabFacts facts{window("wait-for overview-shots-empty; wait 200", {{"TORVANE_LAUNCHER_PAGE", "screenshots"}})};
    EXPECT_TRUE(facts.shown("overview-shots-empty"));
    EXPECT_FALSE(facts.shown("screenshots-count"));
}

// The Screenshots tab shows eight pictures until asked for all; a picture
// action that failed is told under its header once the viewer is closed.
TEST_F(HomePlay, TheScreenshotsTabShowsEightOrAllAndTellsAFailedAction) {
    fs::create_directories(home / "game/screenshots");
    // Empty files: no picture decodes, so Copy fails.
    for (int n = 0; n < 9; ++n) std::ofstream(home / "game/screenshots" / fmt::format("shot-{}.png", n));
    const std::string tab = "wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshots-count; ";
    auto facts = window(tab + "wait 100");
    EXPECT_EQ(text_of(facts, "screenshots-count"), "9 screenshots");
    EXPECT_TRUE(shown(facts, "screenshot-7"));
    EXPECT_FALSE(shown(facts, "screenshot-8"));
    EXPECT_EQ(text_of(facts, "screenshots-all-label"), "Show all 9");
    const window_test::GrabFacts eight{facts};
    EXPECT_EQ(eight.number("screenshot-0", "y"), eight.number("screenshots-folder", "y") + 32 + 12);
    facts = window(tab + "reveal screenshots-all; click screenshots-all; wait-for screenshot-8");
    EXPECT_EQ(text_of(facts, "screenshots-all-label"), "Show fewer");

    const std::string failed = tab + "click screenshot-0; wait-for screenshot-viewer; click screenshot-copy; "
                                     "wait-for screenshot-status Could not read";
    facts = window(failed);
    EXPECT_FALSE(shown(facts, "screenshots-failure")) << "the viewer tells it while open";
    facts = window(failed + "; key Escape; wait-gone screenshot-viewer; wait-for screenshots-failure Could not read");
    EXPECT_NE(text_of(facts, "screenshots-failure").find("the picture does not decode"), std::string::npos)
        << text_of(facts, "screenshots-failure");
    // Under the 32 px header the failure stands 8 px down, the grid 12 px under what is above it.
    const window_test::GrabFacts told{facts};
    const double header_end = told.number("screenshots-folder", "y") + 32;
    EXPECT_EQ(told.number("screenshots-failure", "y"), header_end);
    EXPECT_GE(told.number("screenshots-failure", "height"), 8 + 13);
    EXPECT_EQ(told.number("screenshot-0", "y"),
              told.number("screenshots-failure", "y") + told.number("screenshots-failure", "height") + 12);

    // The flat tab tells it too, above its tiles.
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord", "ping_notice_seen": true})";
    facts = window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshot-0; click screenshot-0; wait-for screenshot-viewer; "
                   "click screenshot-copy; wait-for screenshot-status Could not read; key Escape; "
                   "wait-gone screenshot-viewer; wait-for screenshots-failure-flat-text Could not read");
    EXPECT_NE(text_of(facts, "screenshots-failure-flat-text").find("the picture does not decode"), std::string::npos)
        << text_of(facts, "screenshots-failure-flat-text");
}

// The pictures are listed and moved to the trash by the window's jobs, never
// on its thread: with those calls refused to the window's thread, the
// Overview, the tab and the viewer still list, and the viewer's move reads
// the list again.
TEST_F(HomePlay, TheScreenshotsAreListedAndTrashedInTheWindowsJobs) {
    const fs::path shots = home / "game/screenshots";
    fs::create_directories(shots);
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    int n = 0;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        std::ofstream(shots / name);
        fs::last_write_time(shots / name, start + std::chrono::minutes(++n));
    }
    const auto facts = window("wait-for overview-shot-1; click overview-shot-1; wait-for screenshot-1; click screenshot-1; "
                              "wait-for screenshot-place b.png; click screenshot-delete; click screenshot-trash; "
                              "wait-for screenshot-status moved to the trash; wait-for screenshot-place 2 of 2",
                              {{"TORVANE_TEST_JOB_ONLY_CALLS", "home-screenshots,screenshots,trash-screenshot"},
                               {"TORVANE_LAUNCHER_TRASH", (home / "trash").string()}});
    EXPECT_FALSE(fs::exists(shots / "b.png"));
    EXPECT_EQ(text_of(facts, "screenshot-status"), "b.png moved to the trash.");
    EXPECT_EQ(text_of(facts, "screenshot-place"), "a.png \u00b7 2 of 2");
}

// The pictures are listed again when their folder changes, not at every
// redraw: a picture written over in place keeps its place however long the
// tab shows, and a new picture comes in without a click.
TEST_F(HomePlay, TheScreenshotsAreListedAgainWhenTheirFolderChanges) {
    const fs::path shots = home / "game/screenshots";
    fs::create_directories(shots);
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    int n = 0;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        std::ofstream(shots / name);
        fs::last_write_time(shots / name, start + std::chrono::minutes(++n));
    }
    const auto facts = window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshot-0-name c.png; touch " + (shots / "a.png").string() +
                              "; wait 2500; click home-tab-Overview; click home-tab-Screenshots; wait 300; grab-facts " +
                              (home / "rewritten").string() + "; touch " + (shots / "d.png").string() +
                              "; wait-for screenshot-3-name; wait 200");
    const auto rewritten = json::parse(support::read_file(home / "rewritten/window.json"));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(text_of(*rewritten, "screenshot-0-name"), "c.png") << "not listed again";
    EXPECT_EQ(text_of(facts, "screenshot-0-name"), "d.png");
    EXPECT_EQ(text_of(facts, "screenshot-1-name"), "a.png") << "listed again, the rewritten one by its new time";
}

// The screenshot cells of the Screenshots tab and of the Overview's strip keep
// their 12 px corners: the picture does not reach a cell's corner pixel.
TEST_F(HomePlay, TheScreenshotCellsRoundTheirPictures) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    fs::create_directories(home / "game/screenshots");
    const auto green = support::png_bytes(320, 180, [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0x00ff00ffu; });
    for (const char* name : {"a.png", "b.png", "c.png"})
        std::ofstream(home / "game/screenshots" / name, std::ios::binary) << green;
    struct Case {
        std::string steps, cell;
    };
    for (const auto& c : {Case{"wait-for overview-shot-0; wait 500", "overview-shot-0"},
                          Case{"wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshot-0; wait 500", "screenshot-0"}}) {
        SCOPED_TRACE(c.cell);
        const window_test::GrabFacts facts{window(c.steps)};
        ASSERT_TRUE(facts.shown(c.cell));
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const double x = std::ceil(facts.number(c.cell, "x")), y = std::ceil(facts.number(c.cell, "y"));
        const double w = facts.number(c.cell, "width");
        const auto middle = window_test::colour_at(*shot, x + w / 2, y + 20);
        EXPECT_GT(middle[1], 200) << "the picture inside";
        const auto corner = window_test::colour_at(*shot, x + 1, y + 1);
        EXPECT_LT(corner[1], 150) << "not the picture at the corner";
    }
}

// A screenshot's picture is asked of the picture cache at 360 px times the
// window's scale (at least 1), rounded up to a multiple of 256: 512 at scale
// 1, 768 at 1.5, in the glass cells as in the flat tiles.
TEST_F(HomePlay, TheScreenshotPicturesAreAskedAtTheScaledSize) {
    fs::create_directories(home / "game/screenshots");
    std::ofstream(home / "game/screenshots/a.png");
    struct Case {
        const char* settings;
        const char* scale;
        int side;
    };
    for (const auto& c : {Case{R"({"appearance": "dark"})", "1", 512}, Case{R"({"appearance": "light"})", "1.5", 768},
                          Case{R"({"appearance": "dark", "theme": "nord"})", "1.5", 768}}) {
        SCOPED_TRACE(std::string(c.settings) + " at " + c.scale);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        const window_test::GrabFacts facts{
            window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshot-0; wait 200",
                   {{"QT_SCALE_FACTOR", c.scale}})};
        ASSERT_TRUE(facts.shown("screenshot-0"));
        const double left = facts.number("screenshot-0", "x"), top = facts.number("screenshot-0", "y");
        const double right = left + facts.number("screenshot-0", "width"), bottom = top + facts.number("screenshot-0", "height");
        const auto field = [](const json::Value& e, std::string_view name) {
            const auto* v = e.find(name);
            if (!v) return -1.0;
            if (const auto* f = v->as_f64()) return *f;
            if (const auto* u = v->as_u64()) return static_cast<double>(*u);
            if (const auto* n = v->as_i64()) return static_cast<double>(*n);
            return -1.0;
        };
        int sides = 0;
        for (const auto& e : *facts.grab.find("elements")->as_array()) {
            const double x = field(e, "x"), y = field(e, "y");
            if (e.find("id")->as_string()->view() != "shot-picture" || !*e.find("visible")->as_bool() || x < left ||
                y < top || x >= right || y >= bottom)
                continue;
            EXPECT_EQ(field(e, "side"), c.side);
            ++sides;
        }
        EXPECT_EQ(sides, 1) << "the cell's picture";
    }
}

// While privacy is on, a screenshot is drawn from the picture cache's blurred
// form: red and blue halves run into each other near the middle, where the
// sharp picture is still plainly red.
TEST_F(HomePlay, PrivacyDrawsTheScreenshotsBlurredForm) {
    fs::create_directories(home / "game/screenshots");
    std::ofstream(home / "game/screenshots/a.png", std::ios::binary)
        << support::png_bytes(320, 180, [](std::uint32_t x, std::uint32_t) -> std::uint32_t {
               return x < 160 ? 0xff0000ffu : 0x0000ffffu;
           });
    struct Case {
        std::string steps;
        bool blurred;
    };
    for (const auto& c : {Case{"wait-for overview-shot-0; wait 500", false},
                          Case{"wait-for overview-shot-0; click shots-privacy; wait 800; grab " +
                                   (fs::path(TEST_SHOTS_DIR) / "home-shots-private.png").string(),
                               true}}) {
        SCOPED_TRACE(c.steps);
        const window_test::GrabFacts facts{window(c.steps)};
        EXPECT_EQ(facts.shown("shot-picture-blurred"), c.blurred);
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const double x = facts.number("overview-shot-0", "x"), y = facts.number("overview-shot-0", "y");
        const auto near_middle = window_test::colour_at(*shot, x + facts.number("overview-shot-0", "width") * 0.45,
                                                        y + facts.number("overview-shot-0", "height") / 2);
        if (c.blurred) {
            EXPECT_GT(near_middle[2], 40) << "blue reaches past the middle";
        } else {
            EXPECT_GT(near_middle[0], 200);
            EXPECT_LT(near_middle[2], 20);
        }
    }

    // The flat look's tiles come from the same cache.
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "light", "theme": "nord"})";
    const window_test::GrabFacts flat{window("wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshot-0; wait 500; grab " +
                                             (fs::path(TEST_SHOTS_DIR) / "home-shots-flat-light.png").string())};
    EXPECT_TRUE(flat.shown("shot-picture"));
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    const auto left = window_test::colour_at(*shot, flat.number("screenshot-0", "x") + 40,
                                             flat.number("screenshot-0", "y") + 50);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 20);
}

// The viewer lists the pictures of the instance the page shows, also when
// the setting names one that is gone; its failure stays with that
// instance's tab and is not told in another instance's.
TEST_F(HomePlay, TheViewerShowsTheShownInstancesPicturesAndKeepsItsFailureThere) {
    fs::create_directories(home / "game/screenshots");
    std::ofstream(home / "game/screenshots/shot-0.png");  // empty: Copy fails
    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    fs::create_directories(home / "game/instances/other/screenshots");
    std::ofstream(home / "game/instances/other/screenshots/other-0.png");
    std::ofstream(home / "launcher/settings.json") << R"({"instance": "gone"})";
    const std::string tab = "wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshots-count; ";
    auto facts = window(tab + "click screenshot-0; wait-for screenshot-viewer; wait 200");
    EXPECT_TRUE(shown(facts, "screenshot-viewer")) << "a stale setting opens the shown instance's picture";
    EXPECT_EQ(text_of(facts, "screenshot-place").find("shot-0.png"), 0u) << text_of(facts, "screenshot-place");

    std::ofstream(home / "launcher/settings.json") << "{}";
    facts = window(tab + "click screenshot-0; wait-for screenshot-viewer; click screenshot-copy; "
                         "wait-for screenshot-status Could not read; key Escape; wait-for screenshots-failure Could not read; "
                         "click side-instance-other; wait-for hero-title Other; " + tab + "wait 200");
    EXPECT_EQ(text_of(facts, "screenshot-0-name"), "other-0.png");
    EXPECT_FALSE(shown(facts, "screenshots-failure")) << text_of(facts, "screenshots-failure");
}

// The viewer, its delete question and the grid's "Show all" belong to the
// pictures of one instance: another instance starts them afresh.
TEST_F(HomePlay, AnotherInstanceClosesTheViewerAndItsQuestion) {
    fs::create_directories(home / "game/screenshots");
    for (int n = 0; n < 9; ++n) std::ofstream(home / fmt::format("game/screenshots/shot-{}.png", n));
    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    fs::create_directories(home / "game/instances/other/screenshots");
    for (int n = 0; n < 9; ++n) std::ofstream(home / fmt::format("game/instances/other/screenshots/other-{}.png", n));
    const auto facts = window(
        "wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshots-count; reveal screenshots-all; click screenshots-all; "
        "wait-for screenshot-8; reveal screenshot-8; click screenshot-8; wait-for screenshot-viewer; click screenshot-delete; wait-for screenshot-trash; "
        "focus side-instance-other; key Return; wait-for hero-title Other; wait-gone screenshot-viewer; wait 200");
    EXPECT_FALSE(shown(facts, "screenshot-viewer")) << text_of(facts, "screenshot-place");
    EXPECT_FALSE(shown(facts, "screenshot-trash"));
    EXPECT_FALSE(shown(facts, "screenshot-8")) << "the new instance's grid starts with its first pictures";
    EXPECT_EQ(text_of(facts, "screenshots-all-label"), "Show all 9");
    EXPECT_TRUE(fs::exists(home / "game/screenshots/shot-8.png"));
}

// The tabs' counts come with the instance shown and are read again after
// what changes its files (a picture taken, a game that ended), not on a clock.
TEST_F(HomePlay, TheTabCountsComeWithTheInstanceAndAfterWhatChangesItsFiles) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    for (const char* world : {"A", "B"}) {
        fs::create_directories(home / "game/instances/other/saves" / world);
        std::ofstream(home / "game/instances/other/saves" / world / "level.dat") << "x";
    }
    fs::create_directories(home / "game/screenshots");
    fs::create_directories(home / "game/shaderpacks");
    // Answered, so that no question lies over the later runs.
    fs::create_directories(home / "game/telemetry");
    std::ofstream(home / "game/telemetry/consent.json") << R"({"version": 1, "answered": 1767000000})";
    const fs::path shot = home / "game/screenshots/a.png";
    auto facts = window("wait-for home-tab-Overview; click side-instance-other; wait-for home-tab-Worlds-count 2; "
                        "click side-instance-torvane; wait-for hero-title Torvane; wait-gone home-tab-Worlds-count; "
                        "touch " + shot.string() + "; wait-for home-tab-Screenshots-count 1; wait 200");
    EXPECT_FALSE(shown(facts, "home-tab-Worlds-count")) << "none in this instance";
    EXPECT_EQ(text_of(facts, "home-tab-Screenshots-count"), "1") << "the picture counts as it is taken";

    const fs::path pack = home / "game/shaderpacks/a.tvshader";
    facts = window("wait-for home-tab-Screenshots-count 1; touch " + pack.string() + "; wait 2500");
    EXPECT_FALSE(shown(facts, "home-tab-Packs-count")) << "a pack copied in by hand counts from the next change";

    const fs::path go = home / "go";
    facts = window("wait-for home-tab-Packs-count 1; touch " + (home / "game/shaderpacks/b.tvshader").string() +
                       "; click play; wait-for play-label Stop; touch " + go.string() +
                       "; wait-for play-label Play; wait-for home-tab-Packs-count 2",
                   {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_EQ(text_of(facts, "home-tab-Packs-count"), "2") << "the game's end counts them again";
}

// The no-version page's way to the versions is the kit's secondary button of
// either look: a tab stop that Enter and Space press.
TEST_F(HomePlay, TheNoVersionPagesButtonIsTheKitsSecondaryButton) {
    fs::remove_all(home / "launcher/versions");
    fs::create_directories(home / "game/telemetry");
    std::ofstream(home / "game/telemetry/consent.json") << R"({"version": 1, "answered": 1767000000})";
    struct Case {
        const char* settings;
        const char* key;
        double height;
    };
    for (const Case& c : {Case{R"({"appearance": "dark"})", "Return", 36}, Case{R"({"appearance": "light"})", "Space", 36},
                          Case{R"({"appearance": "dark", "theme": "nord"})", "Space", 34},
                          Case{R"({"appearance": "light", "theme": "nord"})", "Return", 34}}) {
        SCOPED_TRACE(c.settings);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        const window_test::GrabFacts before{window("wait-for no-version-line No version installed yet.; wait 200")};
        const auto* button = before.element("go-versions");
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->find("tabStop")) << "Tab reaches it";
        EXPECT_EQ(before.number("go-versions", "height"), c.height);
        EXPECT_EQ(before.text("go-versions-label"), "Choose a version");
        const auto after = window(fmt::format(
            "wait-for no-version-line No version installed yet.; focus go-versions; key {}; wait 300", c.key));
        EXPECT_EQ(text_of(after, "shown-page"), "Versions");
    }
}

// A release's notes as they are published (lines ended by CR LF, sections, a
// contributors' list, the update footer) fill the patch log under their
// headings; notes longer than the box scroll inside it, in both looks' widths.
TEST_F(HomePlay, APublishedReleasesNotesScrollInsideThePatchLog) {
    std::string body = "Torvane 2026.1.1 brings water back.\r\n\r\n### Features\r\n";
    for (int n = 1; n <= 14; ++n) body += fmt::format("- Feature number {} (#{})\r\n", n, 100 + n);
    body += "### Fixes\r\n- Menus open again (#7)\r\n- Chests keep (their) items\r\n"
            "### Contributors\r\n- @someone\r\n\r\n---\r\nYour launcher updates itself.\r\n";
    window_test::local_github().publish(
        {.tag = "v2026.1.1", .name = "Torvane 2026.1.1", .body = body, .published_at = "2026-01-05T10:00:00Z"});
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    for (const auto& [width, stacked] : {std::pair(1100, true), std::pair(1800, false)}) {
        const auto steps = fmt::format("resize {} 1000; wait-for patch-log-heading Torvane 2026.1.1; wait 200", width);
        auto facts = window(steps);
        const window_test::GrabFacts grab{facts};
        EXPECT_EQ(grab.text("patch-section-0-title"), "Features");
        EXPECT_EQ(grab.text("patch-section-0-line-0"), "Feature number 1");
        // A heading's line is 18 px (13 px type), a note's 21 px (14 px type).
        EXPECT_EQ(grab.number("patch-section-0-title", "height"), 18);
        EXPECT_EQ(grab.number("patch-section-0-line-0", "height"), 21);
        EXPECT_EQ(grab.text("patch-section-1-title"), "Fixes");
        EXPECT_EQ(grab.text("patch-section-1-line-1"), "Chests keep (their) items");
        EXPECT_FALSE(grab.shown("patch-section-2")) << "no contributors";
        const double box = grab.number("patch-log", "height");
        if (stacked) EXPECT_EQ(box, 340) << "stacked, the box keeps its least height";
        else EXPECT_EQ(box, std::max(340.0, grab.number("overview-shots", "height")));
        EXPECT_EQ(grab.number("patch-log", "width"), stacked ? grab.number("overview-shots", "width") : 380);
        // The last line lies past the box's end until the notes are scrolled.
        const auto bottom = [](const window_test::GrabFacts& g) { return g.number("patch-log", "y") + g.number("patch-log", "height"); };
        EXPECT_GT(grab.number("patch-section-1-line-1", "y"), bottom(grab));
        facts = window(steps + "; wheel patch-log-scroll -2000; grab " +
                       (fs::path(TEST_SHOTS_DIR) / fmt::format("home-patch-log-{}.png", width)).string());
        const window_test::GrabFacts scrolled{facts};
        EXPECT_LT(scrolled.number("patch-section-1-line-1", "y"), bottom(scrolled));
        EXPECT_EQ(scrolled.number("patch-log", "height"), box) << "scrolling moves the notes, not the box";
    }
}

// The tabs keep their least height below the hero and end 48 px above the
// page's end (the pages' bottom padding): at the window's first size the glass page scrolls to show their
// end rather than let them run past it; the flat page fits them as it is;
// a taller window gives them its room with nothing to scroll.
TEST_F(HomePlay, TheTabsEndOnThePageAtEveryWindowHeight) {
    const fs::path settings = home / "launcher/settings.json";
    fs::create_directories(settings.parent_path());
    const auto page_end = [](const window_test::GrabFacts& g) {
        return g.number("home-scroll", "y") + g.number("home-scroll", "height");
    };
    const auto tabs_end = [](const window_test::GrabFacts& g) {
        return g.number("home-tabs", "y") + g.number("home-tabs", "height");
    };
    struct Case {
        const char* look;
        const char* settings;
        const char* hero;
    };
    for (const Case& c : {Case{"dark-glass", R"({"appearance": "dark"})", "hero"},
                          Case{"light-glass", R"({"appearance": "light"})", "hero"},
                          Case{"flat", R"({"appearance": "dark", "theme": "nord"})", "flat-hero"}}) {
        std::ofstream(settings) << c.settings;
        const auto shot = [&](std::string_view state) {
            return (fs::path(TEST_SHOTS_DIR) / fmt::format("home-tabs-{}-{}.png", state, c.look)).string();
        };
        const window_test::GrabFacts rest{window("wait-for home-tab-Overview; grab " + shot("rest"))};
        const window_test::GrabFacts end{window("wait-for home-tab-Overview; wheel " + std::string(c.hero) + " -3000; grab " + shot("end"))};
        EXPECT_GE(rest.number("home-tabs", "height"), 340) << c.look;
        // Glass: the panel under the strip keeps 340 px of its own, so at the
        // window's first size the page scrolls for it.
        if (std::string_view(c.hero) == "hero") {
            EXPECT_EQ(rest.number("home-tab-panel", "height"), 340) << c.look;
        }
        EXPECT_NEAR(tabs_end(end), page_end(end) - 48, 1) << c.look << ": the tabs run past the page or stop short";
        EXPECT_LE(rest.number("home-tabs", "y"), page_end(rest)) << c.look << ": the tabs start in view";
    }
    std::ofstream(settings) << R"({"appearance": "dark"})";
    const window_test::GrabFacts tall{window("resize 1180 1000; wait-for home-tab-Overview; wheel hero -3000")};
    EXPECT_EQ(tall.number("hero", "y"), tall.number("nav-strip", "y") + tall.number("nav-strip", "height") + 14)
        << "nothing to scroll; the page starts 14 px below the top bar";
    EXPECT_NEAR(tabs_end(tall), page_end(tall) - 48, 1);
}

// Scrolled to its end, the glass tab area shows its glass down to its bottom,
// the same as when it is painted afresh at that place (a width's change and
// back), in both appearances.
TEST_F(HomePlay, TheGlassTabAreaFollowsThePageScroll) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", appearance);
        const std::string steps = "wait-for home-tab-Overview; wheel hero -3000; wait 300";
        const window_test::GrabFacts scrolled{window(steps)};
        const auto moved = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        window(steps + "; resize 1181 760; wait 200; resize 1180 760; wait 300");
        const auto fresh = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(moved && fresh);
        const double x = scrolled.number("home-tabs", "x") + scrolled.number("home-tabs", "width") / 2;
        const double bottom = scrolled.number("home-tabs", "y") + scrolled.number("home-tabs", "height");
        for (const double above : {12.0, 60.0, 120.0}) {
            SCOPED_TRACE(above);
            EXPECT_EQ(window_test::colour_at(*moved, x, bottom - above), window_test::colour_at(*fresh, x, bottom - above));
        }
    }
}

// The Console tab holds the game's lines: the search keeps those holding
// every word, Copy takes them, and an error line is told apart.
TEST_F(HomePlay, TheConsoleSearchesAndCopiesTheGameLines) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path go = home / "go";
    const fs::path clipboard = home / "clipboard.txt";
    auto facts = window("click play; wait-for play-label Stop; click home-tab-Console; wait-for console-count; "
                        "click console-search; type world SAVED; wait-gone console-line-1; click console-copy; "
                        "touch " + go.string() + "; wait-for play-label Play",
                        {{"STAND_IN_PRINT", "Torvane: first frame\nLoading world\n[main/ERROR]: world not saved\n"},
                         {"STAND_IN_WAIT_FOR", go.string()},
                         {"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
    EXPECT_EQ(support::read_file(clipboard), "[main/ERROR]: world not saved");
    EXPECT_EQ(text_of(facts, "console-line-0"), "[main/ERROR]: world not saved");
    const auto count = text_of(facts, "console-count");
    EXPECT_TRUE(count.ends_with(" lines from the last run")) << count;
    // The glass console's folder is its icon, in a 36 px box.
    EXPECT_TRUE(shown(facts, "console-folder-icon"));
    EXPECT_EQ(text_of(facts, "console-folder-label"), "(none)") << "no words on the glass folder button";
    for (const auto& e : *facts.find("elements")->as_array()) {
        if (e.find("id")->as_string()->view() != "console-folder" || !*e.find("visible")->as_bool()) continue;
        const auto* width = e.find("width");
        EXPECT_EQ(width->as_f64() ? *width->as_f64() : width->as_u64() ? static_cast<double>(*width->as_u64()) : -1.0, 36.0);
    }
}

// Follow turned back on jumps to the newest line at once, in a box scrolled
// to its first line, in both looks.
TEST_F(HomePlay, TheConsoleFollowJumpsToTheNewestLine) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    const fs::path go = home / "go";
    std::string print;
    for (int i = 0; i < 60; ++i) print += fmt::format("line {}\n", i);
    struct Look {
        const char* name;
        const char* settings;
        const char* running;
    };
    fs::create_directories(home / "game/telemetry");
    std::ofstream(home / "game/telemetry/consent.json") << R"({"version": 1, "answered": 1767000000})";
    for (const Look look : {Look{"glass", R"({"appearance": "dark", "ping_notice_seen": true})", "Stop"},
                            Look{"nord", R"({"appearance": "dark", "theme": "nord", "ping_notice_seen": true})", "Running"}}) {
        SCOPED_TRACE(look.name);
        fs::remove(go);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        const auto facts = window(fmt::format("click play; wait-for play-label {}; wait-for home-tab-Console; click home-tab-Console; wait-for console-line-0; "
                                              "click console-follow-switch; wheel console-lines 4000; wait 200; "
                                              "click console-follow-switch; wait 300; grab {}; touch {}; wait-for play-label Play",
                                              look.running, (shots / fmt::format("home-console-follow-{}.png", look.name)).string(),
                                              go.string()),
                                  {{"STAND_IN_PRINT", print}, {"STAND_IN_WAIT_FOR", go.string()}});
        const window_test::GrabFacts grab{facts};
        ASSERT_TRUE(grab.shown("console-line-59"));
        EXPECT_LE(grab.number("console-line-59", "y") + grab.number("console-line-59", "height"),
                  grab.number("console-lines", "y") + grab.number("console-lines", "height") + 1);
        EXPECT_GE(grab.number("console-line-59", "y"), grab.number("console-lines", "y"));
    }
}

// A pack's switch turns it on for the game and says so; a removal asks
// twice and moves the pack to the trash.
TEST_F(HomePlay, PacksTabSwitchesAndRemovesPacks) {
    const fs::path pack = home / "game/resourcepacks/Soft";
    fs::create_directories(pack);
    std::ofstream(pack / "pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft light"}})";
    auto facts = window("click home-tab-Packs; wait-for pack-resource-Soft-toggle; click pack-resource-Soft-toggle; "
                        "wait-for packs-notice Soft is on.");
    EXPECT_EQ(text_of(facts, "packs-count"), "1 pack in Torvane");
    EXPECT_EQ(text_of(facts, "pack-resource-Soft-detail"), "Resource pack \u00b7 on \u00b7 Soft light");
    EXPECT_NE(support::read_file(home / "game/options.txt").find("Soft"), std::string::npos)
        << support::read_file(home / "game/options.txt");

    facts = window("click home-tab-Packs; wait-for pack-resource-Soft; hover pack-resource-Soft; "
                   "wait-for pack-resource-Soft-remove; "
                   "click pack-resource-Soft-remove; wait-for pack-resource-Soft-trash; click pack-resource-Soft-trash; "
                   "wait-for packs-empty");
    EXPECT_FALSE(fs::exists(pack));
}

// A pack's switch is the kit's glass switch: its knob stands at the left while
// the pack is off and at the right once it is switched on.
TEST_F(HomePlay, APacksSwitchIsTheKitsGlassSwitch) {
    fs::create_directories(home / "game/resourcepacks/Soft");
    std::ofstream(home / "game/resourcepacks/Soft/pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft"}})";
    const auto knob = [](const window_test::GrabFacts& facts) {
        return facts.number("pack-resource-Soft-toggle-knob", "x") - facts.number("pack-resource-Soft-toggle", "x");
    };
    const window_test::GrabFacts off{window("click home-tab-Packs; wait-for pack-resource-Soft-toggle; wait 200")};
    ASSERT_TRUE(off.shown("pack-resource-Soft-toggle-knob"));
    const window_test::GrabFacts on{window("click home-tab-Packs; wait-for pack-resource-Soft-toggle; "
                                           "click pack-resource-Soft-toggle; wait-for packs-notice Soft is on.; wait 400")};
    EXPECT_GT(knob(on), knob(off));
}

// While the game runs a pack's switch is dimmed and waits: no click, and the
// plain arrow under the pointer rather than the pointing hand.
TEST_F(HomePlay, APacksSwitchWaitsWithTheArrowWhileTheGameRuns) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    fs::create_directories(home / "game/resourcepacks/Soft");
    std::ofstream(home / "game/resourcepacks/Soft/pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft"}})";
    const fs::path go = home / "go", mid = home / "mid";
    window("click play; wait-for play-label Stop; click home-tab-Packs; wait-for pack-resource-Soft-toggle; "
           "hover pack-resource-Soft-toggle; click pack-resource-Soft-toggle; wait 300; grab-facts " + mid.string() +
               "; touch " + go.string() + "; wait-for play-label Play",
           {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    const auto read = json::parse(support::read_file(mid / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts running{*read};
    EXPECT_EQ(running.grab.find("cursor")->as_string()->view(), "arrow");
    EXPECT_NE(running.text("packs-notice"), "Soft is on.") << "the click did nothing";
}

// The Screenshots tab's folder and privacy buttons and a pack's bin are the
// kit's icon buttons: bare at rest, the 8% ink layer under the pointer, and
// the privacy eye lit at 12% ink with no layer while the pictures are hidden.
TEST_F(HomePlay, TheScreenshotsAndPacksIconButtonsAreTheKits) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    fs::create_directories(home / "game/screenshots");
    std::ofstream(home / "game/screenshots/a.png");
    fs::create_directories(home / "game/resourcepacks/Soft");
    std::ofstream(home / "game/resourcepacks/Soft/pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft light"}})";
    // The Overview's privacy eye shares the id: the shown one counts.
    const auto seen = [](const window_test::GrabFacts& facts, std::string_view id) -> const json::Value* {
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return &e;
        return nullptr;
    };
    const auto num = [](const json::Value& e, std::string_view field) {
        const auto* v = e.find(field);
        if (const auto* f = v->as_f64()) return *f;
        if (const auto* u = v->as_u64()) return static_cast<double>(*u);
        return static_cast<double>(*v->as_i64());
    };
    const auto green_at = [&](const window_test::GrabFacts& facts, std::string_view id, double dx) {
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        const auto* e = seen(facts, id);
        EXPECT_TRUE(shot && e) << id;
        if (!shot || !e) return 0;
        const auto y = static_cast<std::size_t>(num(*e, "y") + num(*e, "height") / 2);
        const auto x = static_cast<std::size_t>(num(*e, "x") + dx);
        return static_cast<int>(shot->rgba[(y * shot->width + x) * 4 + 1]);
    };
    const auto over = [](int under, double alpha) { return static_cast<int>(std::lround(under + (255 - under) * alpha)); };
    const std::string shots = "wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshots-count; ";
    struct Case {
        std::string steps, id;
        double size;
    };
    for (const auto& c : {Case{shots, "screenshots-folder", 32}, Case{shots, "shots-privacy", 32},
                          Case{"click home-tab-Packs; wait-for pack-resource-Soft; hover pack-resource-Soft; "
                               "wait-for pack-resource-Soft-remove; ",
                               "pack-resource-Soft-remove", 36}}) {
        SCOPED_TRACE(c.id);
        const window_test::GrabFacts rest{window(c.steps + "wait 200")};
        ASSERT_TRUE(seen(rest, c.id));
        EXPECT_EQ(num(*seen(rest, c.id), "width"), c.size);
        EXPECT_EQ(num(*seen(rest, c.id), "height"), c.size);
        EXPECT_NEAR(green_at(rest, c.id, 3), green_at(rest, c.id, -3), 2) << "bare at rest";
        const window_test::GrabFacts hovered{window(c.steps + "hover " + c.id + "; wait 200")};
        EXPECT_TRUE(seen(hovered, c.id + "-fade"));
        EXPECT_NEAR(green_at(hovered, c.id, 3), over(green_at(hovered, c.id, -3), 0.08), 2) << "8% ink";
    }
    const window_test::GrabFacts hidden{window(shots + "click shots-privacy; hover screenshots-count; wait 200; grab " +
                                               (fs::path(TEST_SHOTS_DIR) / "home-shots-private-dark-glass.png").string())};
    EXPECT_FALSE(seen(hidden, "shots-privacy-fade")) << "no layer while lit";
    EXPECT_NEAR(green_at(hidden, "shots-privacy", 3), over(green_at(hidden, "shots-privacy", -3), 0.12), 2) << "12% ink";
}

// On the glass Mods tab an update the check found is the kit's 32 px glass
// button "Update {version}" on 8% ink; a click installs it.
TEST_F(HomePlay, TheModsTabOffersAnUpdateAsAGlassButton) {
    namespace rf = registry_fixture;
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    auto index = rf::index({});
    const auto publish = [&](const char* version) {
        const auto file = home / fmt::format("ore-{}.tvmod", version);
        rf::write_zip(file, {{"torvane-mod.toml",
                              fmt::format("id = \"ore\"\nname = \"ore\"\nversion = \"{}\"\napi = \"0.2\"\ncapabilities = "
                                          "[\"registries\"]\n", version),
                              true}});
        rf::publish_client_mod(index, home.path(), "ore", version, file);
        rf::write_file(home / "index.json", rf::index_text(index));
    };
    publish("1.0");
    auto env = environment();
    env["TORVANE_MOD_INDEX"] = (home / "index.json").string();
    const auto installed = window_test::run_program(support::launcher_path(), {"mods", "install", "ore", "--source", "torvane"}, env);
    ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
    publish("1.1");
    const std::map<std::string, std::string> indexed = {{"TORVANE_MOD_INDEX", (home / "index.json").string()}};
    const window_test::GrabFacts offered{window("click home-tab-Mods; wait-for mod-update-ore; hover home-tab-Mods; wait 200; grab " + (fs::path(TEST_SHOTS_DIR) / "home-mod-update-dark-glass.png").string(), indexed)};
    EXPECT_EQ(offered.text("mod-update-ore-label"), "Update 1.1");
    EXPECT_EQ(offered.number("mod-update-ore", "height"), 32);
    EXPECT_NEAR(offered.number("mod-update-ore-label", "x") - offered.number("mod-update-ore", "x"), 14, 1);
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    const auto y = static_cast<std::size_t>(offered.number("mod-update-ore", "y") + 16);
    const auto x = static_cast<std::size_t>(offered.number("mod-update-ore", "x"));
    const auto green = [&](std::size_t px) { return static_cast<int>(shot->rgba[(y * shot->width + px) * 4 + 1]); };
    // The sun's glow behind the frosted panel shades the ground by a few levels across the edge.
    EXPECT_NEAR(green(x + 4), std::lround(green(x - 3) + (255 - green(x - 3)) * 0.08), 4) << "8% ink";
    // Under the pointer the row holds the same: the update, then the switch 12 px on, nothing between.
    const window_test::GrabFacts pointed{window("click home-tab-Mods; wait-for mod-update-ore; hover mod-update-ore; wait 200", indexed)};
    std::string knob;
    for (const auto& e : *pointed.grab.find("elements")->as_array())
        if (const auto id = e.find("id")->as_string()->view(); id.starts_with("mod-switch-") && !id.ends_with("-knob"))
            knob = id;
    ASSERT_FALSE(knob.empty());
    EXPECT_EQ(pointed.number("mod-update-ore", "x"), offered.number("mod-update-ore", "x")) << "where it stood";
    EXPECT_EQ(pointed.number("mod-update-ore", "x") + pointed.number("mod-update-ore", "width") + 12, pointed.number(knob, "x"));
    window("click home-tab-Mods; wait-for mod-update-ore; click mod-update-ore; wait-gone mod-update-ore", indexed);
    const auto listed = window_test::run_program(support::launcher_path(), {"--json", "mods", "list"}, env);
    EXPECT_NE(listed.out.find("1.1"), std::string::npos) << listed.out;
}

// While an update downloads, the other rows' switches are drawn and
// clickable as ever, and a click is answered at once: only the update
// buttons wait for the install.
TEST_F(HomePlay, TheModsTabsSwitchesStayLiveWhileAnUpdateDownloads) {
    namespace rf = registry_fixture;
    auto index = rf::index({});
    const auto publish = [&](const std::string& id, const std::string& version) {
        const auto file = home / fmt::format("{}-{}.tvmod", id, version);
        rf::write_zip(file, {{"torvane-mod.toml",
                              fmt::format("id = \"{}\"\nname = \"{}\"\nversion = \"{}\"\napi = \"0.2\"\ncapabilities = "
                                          "[\"registries\"]\n", id, id, version),
                              true}});
        rf::publish_client_mod(index, home.path(), id, version, file);
        return file;
    };
    publish("ore", "1.0");
    publish("gem", "1.0");
    auto env = environment();
    env["TORVANE_MOD_INDEX"] = (home / "index.json").string();
    for (const char* id : {"ore", "gem"}) {
        const auto installed = window_test::run_program(support::launcher_path(), {"mods", "install", id, "--source", "torvane"}, env);
        ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
    }
    // The update comes from a file server that holds it until the test lets it go.
    const auto update = support::read_file(publish("ore", "1.1"));
    for (auto& project : index.projects)
        if (project.id == "ore") project.versions.front().file.url = "https://cdn.modrinth.com/data/ore/ore-1.1.tvmod";
    rf::write_file(home / "index.json", rf::index_text(index));
    const fs::path release = home / "release", mid = home / "mid";
    support::FakeHttp files;
    files.route("GET", "/cdn/data/ore/ore-1.1.tvmod", [release, update](const support::LoggedRequest&) {
        for (int i = 0; i < 600 && !fs::exists(release); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return support::Reply{.body = update};
    });
    overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.modrinth.com/", "http://127.0.0.1:1/"}, {"https://cdn.modrinth.com/", files.url("/cdn/")}});
    const std::string gem = "mod-switch-torvane-mods/gem.tvmod";
    const auto after = window("click home-tab-Mods; wait-for mod-update-ore; wait-for " + gem + "; click mod-update-ore; "
                              "wait 300; click " + gem + "; wait-for instance-mods-notice; grab-facts " + mid.string() +
                                  "; touch " + release.string() + "; wait-gone mod-update-ore",
                              {{"TORVANE_MOD_INDEX", (home / "index.json").string()}});
    ASSERT_EQ(files.count("/cdn/data/ore/ore-1.1.tvmod"), 1u);
    const auto read = json::parse(support::read_file(mid / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts busy{*read};
    // The install holds the folder while it runs: the switch says so at once, and leaves the mod as it is.
    EXPECT_EQ(busy.text("instance-mods-notice"), "Wait for the current operation to finish.");
    EXPECT_NE(support::read_file(home / "game/torvane-mods.txt").find("mod.gem:true"), std::string::npos);
    EXPECT_FALSE(window_test::GrabFacts{after}.shown("mod-update-ore")) << "the update went in once let go";
}

// The empty Worlds and Packs tabs end their line with the kit's text link:
// full ink (not the accent or a dimmed ink), underlined only under the pointer.
TEST_F(HomePlay, TheEmptyTabsLinksAreTextLinks) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    for (const auto& [tab, link] : {std::pair{"Worlds", "worlds-folder"}, std::pair{"Packs", "packs-add"}}) {
        SCOPED_TRACE(link);
        const std::string open = fmt::format("click home-tab-{}; wait-for {}; ", tab, link);
        const window_test::GrabFacts rest{window(open + "wait 200")};
        EXPECT_EQ(rest.text(link), tab == std::string("Worlds") ? "Open folder" : "Add pack\u2026");
        const auto at_rest = window_test::text_ink(home / "grab" / "window.png", rest, link);
        EXPECT_GT(at_rest.brightest, 235) << "full ink";
        EXPECT_FALSE(at_rest.underlined);
        const window_test::GrabFacts hovered{window(open + "hover " + link + "; wait 200")};
        EXPECT_TRUE(window_test::text_ink(home / "grab" / "window.png", hovered, link).underlined);
    }
}

// Beside the pack count, "Open folder" and "Add pack…" (with its plus icon)
// are the kit's 36 px glass buttons on an 8% ink fill.
TEST_F(HomePlay, ThePacksHeaderHoldsGlassButtons) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    fs::create_directories(home / "game/resourcepacks/Soft");
    std::ofstream(home / "game/resourcepacks/Soft/pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft"}})";
    const window_test::GrabFacts facts{window("click home-tab-Packs; wait-for packs-count; hover packs-count; wait 200")};
    EXPECT_TRUE(facts.shown("packs-add-icon")) << "the plus icon";
    EXPECT_FALSE(facts.element("packs-folder-icon"));
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    // The empty tab's link shares the name; the shown element is the button.
    const auto number = [&](std::string_view id, std::string_view field) {
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) {
                const auto* v = e.find(field);
                if (const auto* f = v->as_f64()) return *f;
                if (const auto* u = v->as_u64()) return static_cast<double>(*u);
                return static_cast<double>(*v->as_i64());
            }
        return -1.0;
    };
    for (const char* id : {"packs-folder", "packs-add"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(number(id, "height"), 36);
        EXPECT_EQ(facts.text(std::string(id) + "-label"), std::string(id) == "packs-add" ? "Add pack\u2026" : "Open folder");
        // The fill at the left padding against the panel just left of the button.
        const auto y = static_cast<std::size_t>(number(id, "y") + 18), x = static_cast<std::size_t>(number(id, "x"));
        const auto green = [&](std::size_t px) { return static_cast<int>(shot->rgba[(y * shot->width + px) * 4 + 1]); };
        EXPECT_NEAR(green(x + 4), green(x - 3) + (255 - green(x - 3)) * 0.08, 3) << "8% ink";
    }
}

// The Packs tab's count, its last change's outcome and the running game's
// note are the kit's note boxes (padded, 13 px, ink at 60%), the buttons at the
// count's right end; a failed change is the list's error line.
TEST_F(HomePlay, ThePacksTabsNotesAreTheKitsNoteBoxes) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    fs::create_directories(home / "game/resourcepacks/Soft");
    std::ofstream(home / "game/resourcepacks/Soft/pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft"}})";
    const fs::path junk = home / "notes.txt", go = home / "go";
    std::ofstream(junk) << "not a pack";
    const fs::path running = home / "running";
    auto facts = window("resize 1280 800; click home-tab-Packs; wait-for pack-resource-Soft-toggle; "
                        "click pack-resource-Soft-toggle; wait-for packs-notice Soft is on.; wait 200; grab-facts " +
                            (home / "noted").string() + "; click packs-add; wait-for packs-notice; wait 200; grab-facts " +
                            (home / "failed").string() + "; click play; wait-for play-label Stop; click home-tab-Packs; "
                            "wait-for packs-running; wait 200; grab-facts " + running.string() + "; touch " + go.string() +
                            "; wait-for play-label Play",
                        {window_test::file_dialog_picks({junk}), {"STAND_IN_WAIT_FOR", go.string()}});
    const auto read = [&](const char* folder) {
        auto value = json::parse(support::read_file(home / folder / "window.json"));
        EXPECT_TRUE(value) << folder;
        return window_test::GrabFacts{value ? std::move(*value) : json::Value(json::Object{})};
    };
    const auto noted = read("noted"), failed = read("failed"), during = read("running");
    const double left = noted.number("pack-resource-Soft", "x"), right = left + noted.number("pack-resource-Soft", "width");
    for (const auto& [grab, id] : {std::pair{&noted, "packs-count"}, {&noted, "packs-notice"}, {&during, "packs-running"}}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(grab->shown(id));
        EXPECT_EQ(grab->number(id, "x"), left + 12);
        EXPECT_EQ(grab->number(id, "fontSize"), 13);
        EXPECT_NEAR(grab->number(id, "textAlpha"), 0.6, 0.01);
    }
    EXPECT_EQ(during.text("packs-running"),
              "The game is running: change packs in its own menus, or here once it is closed.");
    const double add_right = shown_number(noted, "packs-add", "x") + shown_number(noted, "packs-add", "width");
    EXPECT_EQ(add_right, right - 12) << "the buttons at the note's right end";

    EXPECT_EQ(failed.text("packs-notice").find("Soft is on."), std::string::npos) << failed.text("packs-notice");
    for (const auto& [side, padding] : {std::pair("leftPadding", 12), {"rightPadding", 12}, {"bottomPadding", 8}})
        EXPECT_EQ(failed.number("packs-notice", side, 0), padding) << side;
    EXPECT_EQ(failed.number("packs-notice", "textAlpha"), 1);
    EXPECT_EQ(text_of(facts, "play-label"), "Play");
}

// "Add pack…" adds the picker's files switched off and says so, each row with
// the pack's own picture; a file that is no pack stops the files after it; a
// drop on the tab adds as the picker does.
TEST_F(HomePlay, AddPackAddsThePickedOrDroppedFiles) {
    const auto pack_zip = [&](const std::string& name) {
        const fs::path file = home / name;
        std::ofstream(file, std::ios::binary) << support::write_zip(
            {{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":34,"description":"Bright"}})"},
             {.name = "pack.png", .data = "\x89PNG\r\n\x1a\n"}});
        return file.string();
    };
    const auto bright = pack_zip("Bright.zip"), late = pack_zip("Late.zip"), dropped = pack_zip("Dropped.zip");
    const fs::path junk = home / "notes.txt";
    std::ofstream(junk) << "not a pack";
    auto facts = window("click home-tab-Packs; wait-for packs-add; click packs-add; wait-for packs-notice Added",
                        {window_test::file_dialog_picks({bright})});
    EXPECT_NE(text_of(facts, "packs-notice").find(": turn it on below."), std::string::npos) << text_of(facts, "packs-notice");
    EXPECT_TRUE(fs::exists(home / "game/resourcepacks/Bright.zip"));
    EXPECT_TRUE(shown(facts, "pack-resource-Bright.zip-picture")) << "the pack's own picture";
    EXPECT_EQ(text_of(facts, "pack-resource-Bright.zip-detail").rfind("Resource pack \u00b7 off", 0), 0u);

    facts = window("click home-tab-Packs; wait-for packs-count; click packs-add; wait-for packs-notice; wait 200",
                   {window_test::file_dialog_picks({junk, late})});
    EXPECT_EQ(text_of(facts, "packs-notice").find("Added"), std::string::npos) << text_of(facts, "packs-notice");
    EXPECT_FALSE(fs::exists(home / "game/resourcepacks/Late.zip")) << "the files after a failure are left alone";

    facts = window("click home-tab-Packs; wait-for packs-count; drop-on packs-drop " + dropped +
                   "; wait-for pack-resource-Dropped.zip");
    EXPECT_TRUE(fs::exists(home / "game/resourcepacks/Dropped.zip"));
    EXPECT_FALSE(shown(facts, "import-notice")) << "the drop on the tab is no import";
}

// A pack's picture fills its row's tile inside the tile's rounded corners:
// just inside a corner the row's background shows, not the picture.
TEST_F(HomePlay, APacksPictureIsRoundedToItsTile) {
    fs::create_directories(home / "game/resourcepacks");
    std::ofstream(home / "game/resourcepacks/Red.zip", std::ios::binary) << support::write_zip(
        {{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":34,"description":"Red"}})"},
         {.name = "pack.png", .data = support::png_bytes(16, 16, [](std::uint32_t, std::uint32_t) { return 0xFF0000FFu; })}});
    const auto facts = window("click home-tab-Packs; wait-for pack-resource-Red.zip-picture; wait 200");
    const window_test::GrabFacts grab{facts};
    auto picture = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
    ASSERT_TRUE(picture) << picture.error().message();
    const auto x = grab.number("pack-resource-Red.zip-picture", "x"), y = grab.number("pack-resource-Red.zip-picture", "y");
    EXPECT_EQ(grab.number("pack-resource-Red.zip-picture", "width"), 36);
    const auto red_at = [&](double px, double py) {
        const auto at = (static_cast<std::size_t>(py) * picture->width + static_cast<std::size_t>(px)) * 4;
        const auto* p = &picture->rgba[at];
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    EXPECT_TRUE(red_at(x + 18, y + 18)) << "the picture fills the tile";
    for (const auto& [cx, cy] : {std::pair(x + 1, y + 1), {x + 34, y + 1}, {x + 1, y + 34}, {x + 34, y + 34}})
        EXPECT_FALSE(red_at(cx, cy)) << "corner at " << cx - x << "," << cy - y;
}

// Two game mods the browser installed, both on, as the Mods tab reads them.
void put_two_mods(const fs::path& game) {
    fs::create_directories(game / "torvane-mods");
    std::ofstream(game / "torvane-mods/fabricapi.tvmod") << "mod";
    std::ofstream(game / "torvane-mods/sodium.tvmod") << "mod";
    std::ofstream(game / "torvane-mods.txt") << "mod.fabricapi:true\nmod.sodium:true\n";
    const auto entry = [](std::string_view project, std::string_view title, std::string_view file) {
        return fmt::format(R"({{"source": "modrinth", "project": "{}", "slug": "{}", "title": "{}", "kind": "mod",
            "version": "v1", "number": "1.0", "file": "{}", "checksum": "00", "page": ""}})",
                           project, project, title, file);
    };
    std::ofstream(game / "mod-browser.json")
        << "{\"entries\": [" << entry("fab", "Fabric API", "torvane-mods/fabricapi.tvmod") << ", "
        << entry("sod", "Sodium", "torvane-mods/sodium.tvmod") << "]}";
}

// The flat instance tabs' row, the strip with the shown tab's actions at its
// right, stands 20 px over the tab's body.
TEST_F(HomePlay, TheFlatTabsRowStandsTwentyPixelsOverTheBody) {
    put_two_mods(home / "game");
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const window_test::GrabFacts facts{window("resize 1280 760; click home-tab-Mods; wait-for instance-mods-card; wait 200")};
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        ASSERT_TRUE(facts.shown("home-tab-actions"));
        EXPECT_EQ(facts.number("instance-mods", "y"), std::max(bottom("home-tabs-strip-flat"), bottom("home-tab-actions")) + 20);
    }
}

// A change made behind the window's back while the tab shows waits for
// what the window knows changes the lists: its own add of a pack, its own
// switch of a mod (or, for the mods, the window's next redraw, which no step
// here makes before the grab).
TEST_F(HomePlay, TheTabsListsAreReadAgainOnlyAfterAChangeTheWindowKnows) {
    const fs::path soft = home / "game/resourcepacks/Soft";
    fs::create_directories(soft);
    std::ofstream(soft / "pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft light"}})";
    const fs::path dropped = home / "Dropped.zip";
    std::ofstream(dropped, std::ios::binary)
        << support::write_zip({{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":34,"description":"D"}})"}});
    put_two_mods(home / "game");
    const std::string ready = (home / "ready").string(), go = (home / "go").string();
    const auto before = home / "before";
    // Runs the steps; at `touch ready` the test changes the disk, and the
    // window, two and a half seconds on, grabs what it shows.
    const auto run = [&](const std::string& open, const std::string& after, const auto& change) {
        fs::remove(ready);
        fs::remove(go);
        fs::remove_all(before);
        // The last run's grab must not pass for this run's failure.
        fs::remove(home / "grab" / "window.json");
        json::Value last;
        std::thread window_run([&] {
            last = window(open + "; touch " + ready + "; wait-file " + go + "; wait 2500; grab-facts " +
                          before.string() + "; " + after);
        });
        while (!fs::exists(ready) && !fs::exists(home / "grab" / "window.json"))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        change();
        std::ofstream(go) << "";
        window_run.join();
        auto read = json::parse(support::read_file(before / "window.json"));
        if (!read) {
            ADD_FAILURE() << "no grab before the window's change";
            read = json::parse(R"({"elements": []})");
        }
        return std::pair(window_test::GrabFacts{std::move(*read)}, window_test::GrabFacts{std::move(last)});
    };

    const auto [packs_before, packs_after] =
        run("click home-tab-Packs; wait-for packs-count 1 pack",
            "drop-on packs-drop " + dropped.string() + "; wait-for pack-resource-Dropped.zip", [&] {
                fs::create_directories(home / "game/resourcepacks/Late");
                std::ofstream(home / "game/resourcepacks/Late/pack.mcmeta")
                    << R"({"pack":{"pack_format":34,"description":"Late"}})";
            });
    EXPECT_EQ(packs_before.text("packs-count"), "1 pack in Torvane");
    EXPECT_FALSE(packs_before.shown("pack-resource-Late"));
    EXPECT_TRUE(packs_after.shown("pack-resource-Late")) << "the window's own add reads the lists again";
    EXPECT_EQ(packs_after.text("packs-count"), "3 packs in Torvane");

    const std::string fab = "mod-switch-torvane-mods/fabricapi.tvmod";
    const auto [mods_before, mods_after] =
        run("click home-tab-Mods; wait-for instance-mods-count 2 mods",
            "click " + fab + "; wait-for instance-mods-count 1 mod", [&] {
                fs::remove(home / "game/torvane-mods/sodium.tvmod");
                std::ofstream(home / "game/mod-browser.json")
                    << R"({"entries": [{"source": "modrinth", "project": "fab", "slug": "fab", "title": "Fabric API",
                          "kind": "mod", "version": "v1", "number": "1.0", "file": "torvane-mods/fabricapi.tvmod",
                          "checksum": "00", "page": ""}]})";
            });
    EXPECT_EQ(mods_before.text("instance-mods-count"), "2 mods in Torvane");
    EXPECT_EQ(mods_after.text("instance-mods-count"), "1 mod in Torvane") << "the window's own switch reads the rows again";
}

// A change to the mods made by another program while Home shows (the game
// rewriting its enabled list, a mod taken out from a terminal) is seen at the
// window's next redraw: the Mods pill counts it and the tab reads its rows again.
TEST_F(HomePlay, AChangeToTheModsMadeElsewhereIsReadAtTheNextRedraw) {
    put_two_mods(home / "game");
    const fs::path ready = home / "ready", go = home / "go", before = home / "before";
    json::Value after;
    std::thread window_run([&] {
        after = window("click home-tab-Mods; wait-for instance-mods-count 2 mods; wait 200; grab-facts " + before.string() +
                       "; touch " + ready.string() + "; wait-file " + go.string() +
                       "; click home-tab-Overview; wait-for home-tab-Mods-count 1; click home-tab-Mods; "
                       "wait-for instance-mods-count 1 mod; wait 200");
    });
    while (!fs::exists(ready) && !fs::exists(home / "grab" / "window.json"))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::remove(home / "game/torvane-mods/sodium.tvmod");
    std::ofstream(home / "game/mod-browser.json")
        << R"({"entries": [{"source": "modrinth", "project": "fab", "slug": "fab", "title": "Fabric API", "kind": "mod",
              "version": "v1", "number": "1.0", "file": "torvane-mods/fabricapi.tvmod", "checksum": "00", "page": ""}]})";
    std::ofstream(home / "game/torvane-mods.txt") << "mod.fabricapi:false\n";
    std::ofstream(go) << "";
    window_run.join();
    const auto read = json::parse(support::read_file(before / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts was{*read}, now{after};
    EXPECT_EQ(now.text("instance-mods-count"), "1 mod in Torvane");
    EXPECT_FALSE(now.shown("mod-torvane-mods/sodium.tvmod"));
    const std::string knob = "mod-switch-torvane-mods/fabricapi.tvmod-knob";
    ASSERT_TRUE(was.shown(knob) && now.shown(knob));
    EXPECT_LT(now.number(knob, "x"), was.number(knob, "x")) << "the game's switch-off shows";
}

// Rows gone stale without the window's doing, by a change on disk or as a
// game ends, say "Reading the mods…" while they are read again, as after the
// window's own change, in the note the first read shows: the flat card's
// muted note under its hairline, the glass tab's empty line. Many mods, so
// that the read lasts.
TEST_F(HomePlay, RowsGoneStaleElsewhereSayTheyAreReadAgain) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    // Answered, so that the question covers nothing.
    fs::create_directories(home / "game/telemetry");
    std::ofstream(home / "game/telemetry/consent.json") << R"({"version": 1, "answered": 1767000000})";
    fs::create_directories(home / "game/torvane-mods");
    std::string enabled, entries;
    for (int n = 0; n < 3000; ++n) {
        enabled += fmt::format("mod.m{}:true\n", n);
        entries += fmt::format(R"({}{{"source": "torvane", "project": "m{}", "slug": "m{}", "title": "M{}", "kind": "mod",
            "version": "v1", "number": "1.0", "file": "torvane-mods/m{}.tvmod", "checksum": "00", "page": ""}})",
                               n ? ", " : "", n, n, n, n);
    }
    std::ofstream(home / "game/torvane-mods.txt") << enabled;
    std::ofstream(home / "game/mod-browser.json") << "{\"entries\": [" << entries << "]}";
    const fs::path ready = home / "ready", go = home / "go", ended = home / "ended";
    const std::string tab = "click home-tab-Mods; wait-for instance-mods-list; touch " + ready.string() + "; wait-file " +
                            go.string() + "; ";
    const fs::path noted = home / "noted";
    const std::string reread = "wait-for instance-mods-reading Reading; grab-facts " + noted.string() +
                               "; wait-gone instance-mods-reading";
    struct Case {
        const char* name;
        const char* settings;
        std::string steps;
        std::map<std::string, std::string> env;
        bool on_disk;
        bool flat;
    };
    const Case cases[] = {
        {"a change on disk", R"({"appearance": "dark", "theme": "nord", "ping_notice_seen": true})",
         tab + "click home-tab-Overview; click home-tab-Mods; " + reread, {}, true, true},
        {"a game's end", R"({"appearance": "light"})",
         tab + "click play; wait-for play-label Stop; touch " + ended.string() + "; wait-for play-label Play; " + reread,
         {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", ended.string()}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& made : {ready, go, ended, home / "grab" / "window.json", noted / "window.json"}) fs::remove(made);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        std::thread window_run([&] { window(c.steps, c.env); });
        while (!fs::exists(ready) && !fs::exists(home / "grab" / "window.json"))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (c.on_disk) std::ofstream(home / "game/torvane-mods.txt") << "mod.m0:false\n" << enabled.substr(enabled.find('\n') + 1);
        std::ofstream(go) << "";
        window_run.join();
        const auto read = json::parse(support::read_file(noted / "window.json"));
        ASSERT_TRUE(read) << "no grab while the rows were read again";
        const window_test::GrabFacts note{*read};
        const std::string id = "instance-mods-reading";
        ASSERT_EQ(note.text(id), "Reading the mods…");
        if (c.flat) {
            settings::Settings s;
            s.appearance = shared_enums::Appearance::Dark;
            s.theme = "nord";
            const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
            EXPECT_TRUE(note.colour_near(id, "textColour", palette.text_muted));
            EXPECT_EQ(note.number(id, "textAlpha"), 1);
            EXPECT_EQ(note.number(id, "fontWeight"), 500);
            const auto* family = note.element(id)->find("fontFamily");
            EXPECT_EQ(family && family->as_string() ? family->as_string()->view() : "", "Bricolage Grotesque Display");
            EXPECT_EQ(note.number(id, "topPadding"), 16);
            EXPECT_EQ(note.number(id, "leftPadding"), 18);
        } else {
            EXPECT_NEAR(note.number(id, "textAlpha"), 0.6, 0.01);
            EXPECT_EQ(note.number(id, "fontWeight"), 400);
            EXPECT_EQ(note.number(id, "topPadding"), 40);
            EXPECT_EQ(note.number(id, "bottomPadding"), 40);
            EXPECT_EQ(note.number(id, "leftPadding"), 12);
            EXPECT_EQ(note.number(id, "height"), 101) << "21 px of line between its 40 px";
        }
    }
}

// A resource pack removed on the Mods page's Installed list leaves the Packs
// tab too: the removal is a change the window knows of.
TEST_F(HomePlay, APackRemovedOnTheModsPageLeavesThePacksTab) {
    fs::create_directories(home / "game/resourcepacks");
    std::ofstream(home / "game/resourcepacks/Soft.zip", std::ios::binary)
        << support::write_zip({{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":34,"description":"Soft"}})"}});
    std::ofstream(home / "game/mod-browser.json") << R"({"entries": [{"source": "modrinth", "project": "soft",
        "slug": "soft", "title": "Soft Light", "kind": "resource-pack", "version": "v1", "number": "1.0",
        "file": "resourcepacks/Soft.zip", "checksum": "00", "page": ""}]})";
    const auto facts = window("click home-tab-Packs; wait-for pack-resource-Soft.zip; click nav-Mods; "
                              "click \"mods-tab-Resource packs\"; wait-for mods-remove-soft; reveal mods-remove-soft; "
                              "click mods-remove-soft; wait-for mods-remove-soft-label Remove for good; "
                              "click mods-remove-soft; wait-for mods-notice-text Removed; click nav-Home; "
                              "wait-for home-tab-Packs; click home-tab-Packs; wait-for packs-empty; wait 300");
    EXPECT_FALSE(fs::exists(home / "game/resourcepacks/Soft.zip"));
    EXPECT_FALSE(shown(facts, "pack-resource-Soft.zip"));
    EXPECT_TRUE(shown(facts, "packs-empty"));
}

// A native mod's removal has one armed state for both lists that offer it:
// armed on the Mods page, the Mods tab shows that row's "Remove for good",
// and its one click there takes the bundle.
TEST_F(HomePlay, ANativeRemoveArmedOnTheModsPageIsArmedOnTheModsTab) {
    fs::create_directories(home / "game/torvane-native-mods");
    registry_fixture::write_native_bundle(home / "game/torvane-native-mods/x.tvnmod", "x", std::string(40, 'a'));
    const std::string remove = "native-remove-torvane-native-mods/x.tvnmod";
    const std::string armed_there = "click nav-Mods; wait-for mods-installed-x-title x; reveal " + remove + "; click " +
                                    remove + "; wait-for " + remove + "-label Remove for good; click nav-Home; "
                                    "wait-for home-tab-Mods; click home-tab-Mods; "
                                    "wait-for mod-torvane-native-mods/x.tvnmod-title; reveal " + remove + "; ";
    const auto facts = window(armed_there + "wait 300");
    EXPECT_EQ(text_of(facts, remove + "-label"), "Remove for good");
    EXPECT_TRUE(fs::exists(home / "game/torvane-native-mods/x.tvnmod"));
    window(armed_there + "click " + remove + "; wait-gone mod-torvane-native-mods/x.tvnmod-title");
    EXPECT_FALSE(fs::exists(home / "game/torvane-native-mods/x.tvnmod")) << "the second click, on the other list";
}

// A native mod's removal on the Mods tab is the text-only button the Mods page
// draws, its armed "Remove for good" in the palette's danger colour, in the
// glass look's (the tab's) both colour sets.
TEST_F(HomePlay, ANativeModsRemovalIsATextButtonInkedInDangerWhenArmed) {
    fs::create_directories(home / "game/torvane-native-mods");
    registry_fixture::write_native_bundle(home / "game/torvane-native-mods/x.tvnmod", "x", std::string(40, 'a'));
    const std::string remove = "native-remove-torvane-native-mods/x.tvnmod";
    for (const bool flat : {false})
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(fmt::format("{} {}", flat ? "flat" : "glass", dark ? "dark" : "light"));
            std::ofstream(home / "launcher/settings.json")
                << fmt::format(R"({{"appearance": "{}"{}}})", dark ? "dark" : "light", flat ? R"(, "theme": "nord")" : "");
            settings::Settings s;
            s.appearance = dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light;
            if (flat) s.theme = "nord";
            const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
            const window_test::GrabFacts facts{window("click home-tab-Mods; wait-for instance-mods-count; reveal " + remove +
                                                      "; click " + remove + "; wait-for " + remove +
                                                      "-label Remove for good; hover instance-mods-count; wait 200")};
            const double fill = facts.number(remove + "-face", "fillAlpha");
            EXPECT_TRUE(fill >= 0 && fill < 0.1) << "the quiet kind's face, not a filled button: " << fill;
            EXPECT_TRUE(facts.colour_near(remove + "-label", "textColour", palette.danger));
            // Armed is not selected: the row, the pointer gone, keeps no fill.
            EXPECT_FALSE(facts.shown("mod-torvane-native-mods/x.tvnmod-still"));
        }
}

// The Mods tab counts every installed mod in the instance's name; its filter
// keeps the titles holding it in any letter case;
// a switch turns a mod off for the game and says so.
TEST_F(HomePlay, ModsTabFiltersAndSwitchesMods) {
    put_two_mods(home / "game");
    const std::string fab = "mod-torvane-mods/fabricapi.tvmod", sod = "mod-torvane-mods/sodium.tvmod";
    auto facts = window("click home-tab-Mods; wait-for instance-mods-count; click instance-mods-filter; type FaB; "
                        "wait-gone " + sod);
    EXPECT_EQ(text_of(facts, "instance-mods-count"), "2 mods in Torvane");
    EXPECT_EQ(text_of(facts, "instance-mods-title"), "(none)") << "the glass header is its count alone";
    EXPECT_TRUE(shown(facts, fab));
    EXPECT_EQ(text_of(facts, fab + "-detail"), "1.0 \u00b7 Modrinth");

    facts = window("click home-tab-Mods; wait-for mod-switch-torvane-mods/fabricapi.tvmod; "
                   "click mod-switch-torvane-mods/fabricapi.tvmod; "
                   "wait-for instance-mods-notice Fabric API is off.");
    const auto enabled = support::read_file(home / "game/torvane-mods.txt");
    EXPECT_EQ(enabled.find("fabricapi"), std::string::npos) << enabled;
    EXPECT_NE(enabled.find("mod.sodium:true"), std::string::npos) << enabled;
}

// A Torvane instance holding a native mod shows the native build panel in
// its Mods tab, as the Mods page does.
TEST_F(HomePlay, TheModsTabHoldsTheNativeBuildPanel) {
    fs::create_directories(home / "game/torvane-native-mods");
    registry_fixture::write_native_bundle(home / "game/torvane-native-mods/a.tvnmod", "a", std::string(40, 'a'));
    std::ofstream(home / "game/torvane-mods.txt") << "mod.a:true\n";
    std::ofstream(home / "game/mod-browser.json")
        << R"({"entries": [{"source": "torvane", "project": "a", "slug": "a", "title": "Alpha", "kind": "mod",
              "version": "v1", "number": "1.0", "file": "torvane-native-mods/a.tvnmod", "checksum": "00",
              "page": ""}]})";
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-mods-native-dark-glass.png").string();
    const auto facts = window("click home-tab-Mods; wait-for mod-torvane-native-mods/a.tvnmod-title; "
                              "wait-for native-pill-label Not built; grab " + shot);
    EXPECT_EQ(text_of(facts, "native-title"), "Native build of Torvane");
    EXPECT_TRUE(shown(facts, "native-build"));
    EXPECT_EQ(text_of(facts, "instance-mods-count"), "1 mod in Torvane");
}

// Build gathers the mods it would compile when pressed: a bundle that does
// not read is the trust card's "Mods: " line and only Cancel is offered, in
// both looks; the flat look's profile choice carries the settings' ids in its
// bordered row.
TEST_F(HomePlay, BuildNamesTheModsItGathersAndTheirFailure) {
    fs::create_directories(home / "game/torvane-native-mods");
    registry_fixture::write_native_bundle(home / "game/torvane-native-mods/a.tvnmod", "a", std::string(40, 'a'));
    std::ofstream(home / "game/torvane-native-mods/c.tvnmod") << "not a bundle";
    std::ofstream(home / "game/torvane-mods.txt") << "mod.a:true\n";
    for (const auto& [settings, look] : {std::pair{R"({"appearance": "dark"})", "glass"},
                                         std::pair{R"({"appearance": "dark", "theme": "nord"})", "flat"}}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << settings;
        const auto shot = (fs::path(TEST_SHOTS_DIR) / (std::string("home-native-trust-failed-") + look + ".png")).string();
        const auto facts = window("click home-tab-Mods; wait-for native-pill-label Not built; reveal native-build; "
                                  "click native-build; wait-for native-cancel; grab " + shot);
        const auto mods = text_of(facts, "native-cancel-line-1");
        EXPECT_TRUE(mods.starts_with("Mods: ")) << mods;
        EXPECT_NE(mods.find("c.tvnmod: "), std::string::npos) << mods;
        EXPECT_FALSE(shown(facts, "native-trust")) << "nothing gathered: only Cancel";
        EXPECT_EQ(shown(facts, "settings-native-profile-Performance build"), std::string_view(look) == "flat");
        EXPECT_EQ(shown(facts, "native-profile-Performance build"), std::string_view(look) == "glass");
        EXPECT_TRUE(shown(facts, "native-profile"));
    }
}

// An instance's first rows are read in the background: the tab says so
// meanwhile (a Java Edition instance with many jars takes a while), then lists
// them; "No mod matches." stands in the list's place. The flat card keeps its
// title and filter over the note; the glass tab says it alone, as its empty
// line (21 px high, 40 px above and below, 12 px beside).
TEST_F(HomePlay, TheModsTabSaysItReadsWhileTheFirstRowsAreRead) {
    ASSERT_EQ(command({"instance", "create", "Modded"}).exit_code, 0);
    const fs::path folder(std::string(*listed("modded").find("home")->as_string()));
    std::ofstream(home / "launcher/instances.json")
        << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1", )"
           R"("loader": {"kind": "fabric", "version": "0.16.9"}}}}})";
    fs::create_directories(folder / "mods");
    for (int n = 0; n < 3000; ++n) std::ofstream(folder / "mods" / fmt::format("m{}.jar", n)) << "x";
    for (const auto& [settings, look] : {std::pair{R"({"appearance": "dark"})", "glass"},
                                         std::pair{R"({"appearance": "dark", "theme": "nord"})", "flat"}}) {
        SCOPED_TRACE(settings);
        const bool glass = std::string_view(look) == "glass";
        std::ofstream(home / "launcher/settings.json") << settings;
        ASSERT_EQ(command({"instance", "select", "Modded"}).exit_code, 0);
        const auto reading_at = fs::path(TEST_SHOTS_DIR) / (std::string("home-mods-first-read-") + look);
        fs::remove_all(reading_at);
        const auto facts = window("click home-tab-Mods; wait-for instance-mods-reading Reading; grab-facts " +
                                  reading_at.string() + "; wait-for instance-mods-list; "
                                  "click instance-mods-filter; type zzz; wait-for instance-mods-no-match");
        EXPECT_FALSE(shown(facts, "instance-mods-reading"));
        EXPECT_EQ(text_of(facts, "instance-mods-no-match"), "No mod matches.");
        // The flat card's own header: its title and the 240 px filter, no count; its notes under a hairline.
        if (!glass) {
            const window_test::GrabFacts flat{facts};
            EXPECT_FALSE(flat.shown("instance-mods-count"));
            EXPECT_EQ(flat.number("instance-mods-filter", "width"), 240);
            EXPECT_EQ(flat.element("instance-mods-title")->find("fontFamily")->as_string()->view(), "Bricolage Grotesque Display");
            EXPECT_EQ(flat.number("instance-mods-title", "x") - flat.number("instance-mods-card", "x"), 18);
            EXPECT_EQ(flat.number("instance-mods-no-match", "y"),
                      flat.number("instance-mods-header", "y") + flat.number("instance-mods-header", "height") + 1)
                << "under the hairline";
            EXPECT_EQ(flat.number("instance-mods-no-match", "topPadding"), 16);
            EXPECT_EQ(flat.number("instance-mods-no-match", "leftPadding"), 18);
            settings::Settings chosen;
            chosen.appearance = shared_enums::Appearance::Dark;
            chosen.theme = "nord";
            const auto muted = colour::rgb_from_hsla(
                appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt).text_muted);
            EXPECT_EQ(flat.element("instance-mods-no-match")->find("textColour")->as_string()->view(),
                      fmt::format("#{:06x}", muted & 0xffffff))
                << "the note in the muted colour";
            EXPECT_TRUE(flat.shown("instance-mods-card"));
            EXPECT_EQ(flat.number("instance-mods-card", "y"), flat.number("instance-mods-header", "y"));
            EXPECT_EQ(flat.number("instance-mods-card", "height"),
                      flat.number("instance-mods-header", "height") + 1 + flat.number("instance-mods-no-match", "height"));
        }
        const auto read = json::parse(support::read_file(reading_at / "window.json"));
        ASSERT_TRUE(read);
        const window_test::GrabFacts reading{*read};
        ASSERT_TRUE(reading.shown("instance-mods-reading")) << "the first read ended before the grab";
        if (!glass) {
            EXPECT_TRUE(reading.shown("instance-mods-title"));
            EXPECT_EQ(reading.text("instance-mods-title"), "Fabric mods");
            EXPECT_TRUE(reading.shown("instance-mods-filter"));
            EXPECT_GE(reading.number("instance-mods-reading", "y"),
                      reading.number("instance-mods-filter", "y") + reading.number("instance-mods-filter", "height"));
            continue;
        }
        for (const char* header : {"instance-mods-title", "instance-mods-count", "instance-mods-filter", "instance-mods-add"})
            EXPECT_FALSE(reading.shown(header)) << header;
        EXPECT_EQ(reading.number("instance-mods-reading", "y"), reading.number("instance-mods", "y"));
        const window_test::GrabFacts matched{facts};
        for (const auto& [id, grab] : {std::pair{"instance-mods-reading", &reading}, std::pair{"instance-mods-no-match", &matched}}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(grab->number(id, "topPadding"), 40);
            EXPECT_EQ(grab->number(id, "bottomPadding"), 40);
            EXPECT_EQ(grab->number(id, "leftPadding"), 12);
            EXPECT_EQ(grab->number(id, "rightPadding"), 12);
            EXPECT_EQ(grab->number(id, "height"), 40 + 21 + 40);
        }
    }
}

// A switch makes the rows shown stale: while they are read again the tab
// says so where the player looks, in both looks, and the rows come back in
// the place the player left them. The Mods tab's pill counts rows that hold:
// "Mods" alone while they are read, the first time or again, and the count
// back with them.
TEST_F(HomePlay, TheModsTabSaysItReadsAgainAfterASwitchAndKeepsItsPlace) {
    ASSERT_EQ(command({"instance", "create", "Modded"}).exit_code, 0);
    const fs::path folder(std::string(*listed("modded").find("home")->as_string()));
    std::ofstream(home / "launcher/instances.json")
        << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1", )"
           R"("loader": {"kind": "fabric", "version": "0.16.9"}}}}})";
    fs::create_directories(folder / "mods");
    for (int n = 0; n < 3000; ++n) std::ofstream(folder / "mods" / fmt::format("m{}.jar", n)) << "x";
    const std::string deep = "mod-switch-mods/m2000.jar";
    // The flat page scrolls the whole tab, the glass list scrolls in its room.
    for (const auto& [settings, size] : {std::pair{R"({"appearance": "dark", "theme": "nord"})", "resize 1280 760; "},
                                         std::pair{R"({"appearance": "dark"})", ""}}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher/settings.json") << settings;
        ASSERT_EQ(command({"instance", "select", "Modded"}).exit_code, 0);
        fs::create_directories(TEST_SHOTS_DIR);
        const auto shot = (fs::path(TEST_SHOTS_DIR) / (size[0] ? "home-mods-reread-flat.png" : "home-mods-reread-glass.png")).string();
        const fs::path first = home / "first-read", again = home / "read-again";
        fs::remove_all(first);
        fs::remove_all(again);
        const auto facts = window(std::string(size) + "click home-tab-Mods; wait-for instance-mods-reading Reading; "
                                  "grab-facts " + first.string() + "; wait-for instance-mods-list; reveal " + deep +
                                  "; click " + deep + "; wait-for instance-mods-reading Reading; grab-facts " +
                                  again.string() + "; grab " + shot + "; wait-for " + deep + "; wait 200");
        EXPECT_FALSE(shown(facts, "instance-mods-reading"));
        EXPECT_TRUE(shown(facts, deep)) << "the rows come back where the player left them";
        EXPECT_FALSE(shown(facts, "mod-mods/m0.jar"));
        const window_test::GrabFacts grab{facts};
        // The glass pill's count is a text of its own; the flat tab's is in its label.
        const auto pill = [](const window_test::GrabFacts& at) {
            const auto label = at.text("home-tab-Mods-label");
            return at.shown("home-tab-Mods-count") ? label + " " + at.text("home-tab-Mods-count") : label;
        };
        for (const auto& [grabbed, when] : {std::pair{first, "the first read"}, std::pair{again, "the read after the switch"}}) {
            const auto read = json::parse(support::read_file(grabbed / "window.json"));
            ASSERT_TRUE(read) << when;
            const window_test::GrabFacts reading{*read};
            ASSERT_TRUE(reading.shown("instance-mods-reading")) << when << " ended before the grab";
            EXPECT_EQ(pill(reading), "Mods") << when;
        }
        EXPECT_EQ(pill(grab), "Mods 3000") << "the count comes back with the rows";
        EXPECT_GT(grab.number(deep, "y"), 0);
        EXPECT_LT(grab.number(deep, "y"), grab.number("instance-mods-list", "y") + grab.number("instance-mods-list", "height"));
        fs::remove(folder / "mods/m2000.jar.disabled");
        std::ofstream(folder / "mods/m2000.jar") << "x";
    }
}

// The tab lists what the browser did not install too: a bundle put into a
// Torvane instance is a local file, switched by its own native switch; a Fabric
// instance's jars are its rows, a jar beside its turned-off twin twice, and
// that switch refuses to rename onto the twin. An update the check found
// shows on its row.
TEST_F(HomePlay, TheModsTabListsLocalFilesAndAJavaInstancesJars) {
    put_two_mods(home / "game");
    fs::create_directories(home / "game/torvane-native-mods");
    registry_fixture::write_native_bundle(home / "game/torvane-native-mods/x.tvnmod", "x", std::string(40, 'a'));
    const std::string x = "mod-torvane-native-mods/x.tvnmod";
    auto facts = window("click home-tab-Mods; wait-for instance-mods-count; click instance-mods-filter; type X; "
                        "wait-gone mod-torvane-mods/sodium.tvmod; wait-for " + x + "-title");
    EXPECT_EQ(text_of(facts, x + "-detail"), "1.0 \u00b7 Local file \u00b7 torvane-native-mods/x.tvnmod");
    EXPECT_EQ(text_of(facts, "instance-mods-count"), "3 mods in Torvane");
    facts = window("click home-tab-Mods; wait-for instance-mods-count; click instance-mods-filter; type qq; "
                   "wait-for instance-mods-no-match");
    EXPECT_EQ(text_of(facts, "instance-mods-no-match"), "No mod matches.");
    // The native build panel above the rows leaves the third one below the list's view.
    // Its switch writes the line at once and says nothing when that works.
    facts = window("click home-tab-Mods; wait-for instance-mods-count; reveal native-switch-x; "
                   "click native-switch-x; wait 300");
    EXPECT_NE(support::read_file(home / "game/torvane-mods.txt").find("mod.x:true"), std::string::npos);
    EXPECT_FALSE(shown(facts, "instance-mods-notice")) << text_of(facts, "instance-mods-notice");
    // A native bundle has the native mods' own controls, not the row's plain switch; its removal asks twice.
    bool plain_switch = false;
    for (const auto& e : *facts.find("elements")->as_array())
        plain_switch = plain_switch || e.find("id")->as_string()->view() == "mod-switch-torvane-native-mods/x.tvnmod";
    EXPECT_FALSE(plain_switch);
    const std::string remove = "native-remove-torvane-native-mods/x.tvnmod";
    facts = window("click home-tab-Mods; wait-for instance-mods-count; reveal " + remove + "; click " + remove +
                   "; wait-for " + remove + "-label Remove for good; click native-switch-x; wait-for " + remove +
                   "-label Remove; wait 300");
    EXPECT_TRUE(fs::exists(home / "game/torvane-native-mods/x.tvnmod")) << "one click only arms";
    EXPECT_EQ(text_of(facts, remove + "-label"), "Remove for good") << "a switch leaves it armed";

    ASSERT_EQ(command({"instance", "create", "Modded"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Modded"}).exit_code, 0);
    const auto made = listed("modded");
    const fs::path folder(std::string(*made.find("home")->as_string()));
    std::ofstream(home / "launcher/instances.json")
        << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1", )"
           R"("loader": {"kind": "fabric", "version": "0.16.9"}}}}})";
    fs::create_directories(folder / "mods");
    std::ofstream(folder / "mods/a.jar") << "on";
    std::ofstream(folder / "mods/a.jar.disabled") << "off";
    std::ofstream(folder / "mods/b.jar") << "b";
    // A jar naming its own icon shows it; the red picture is sampled below.
    std::ofstream(folder / "mods/c.jar", std::ios::binary) << support::make_zip(
        {{"fabric.mod.json", R"({"id": "c", "name": "Crate", "version": "2.0", "icon": "assets/c/icon.png"})"},
         {"assets/c/icon.png", support::png_bytes(16, 16, [](std::uint32_t, std::uint32_t) { return 0xFF0000FFu; })}});
    const std::string a = "mod-mods/a.jar";
    facts = window("click home-tab-Mods; wait-for " + a + "-title; reveal mod-switch-mods/a.jar; click mod-switch-mods/a.jar; "
                   "wait-for instance-mods-notice File exists");
    EXPECT_EQ(text_of(facts, "instance-mods-title"), "(none)") << "the glass header is its count alone";
    EXPECT_EQ(text_of(facts, "instance-mods-count"), "4 mods in Modded");
    EXPECT_EQ(text_of(facts, a + "-detail"), "Local file \u00b7 a.jar");
    const auto notice = text_of(facts, "instance-mods-notice");
    EXPECT_EQ(notice.rfind((folder / "mods/a.jar").string(), 0), 0u) << notice;
    EXPECT_TRUE(notice.ends_with(": File exists (os error 17)")) << notice;
    EXPECT_EQ(support::read_file(folder / "mods/a.jar"), "on");
    EXPECT_EQ(support::read_file(folder / "mods/a.jar.disabled"), "off");
    // Without its twin, the switch renames it, and the refusal's notice goes.
    facts = window("click home-tab-Mods; wait-for " + a + "-title; reveal mod-switch-mods/a.jar; click mod-switch-mods/a.jar; "
                   "wait-for instance-mods-notice File exists; wait-for mod-switch-mods/b.jar; reveal mod-switch-mods/b.jar; "
                   "click mod-switch-mods/b.jar; wait-gone instance-mods-notice; reveal mod-switch-mods/c.jar; "
                   "wait-for mod-mods/c.jar-picture");
    EXPECT_TRUE(fs::exists(folder / "mods/b.jar.disabled"));
    EXPECT_FALSE(fs::exists(folder / "mods/b.jar"));
    EXPECT_EQ(text_of(facts, "mod-mods/c.jar-title"), "Crate");
    EXPECT_FALSE(shown(facts, "mod-mods/b.jar-picture")) << "a jar naming no icon keeps the puzzle tile";
    const window_test::GrabFacts grab{facts};
    auto picture = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
    ASSERT_TRUE(picture) << picture.error().message();
    const auto left = static_cast<std::size_t>(grab.number("mod-mods/c.jar-picture", "x") + 18);
    const auto top = static_cast<std::size_t>(grab.number("mod-mods/c.jar-picture", "y") + 18);
    ASSERT_LT((top * picture->width + left) * 4 + 2, picture->rgba.size());
    const auto* pixel = &picture->rgba[(top * picture->width + left) * 4];
    EXPECT_EQ((std::array<int, 3>{pixel[0], pixel[1], pixel[2]}), (std::array<int, 3>{255, 0, 0}));
    // The picture is read once into the launcher's picture cache.
    EXPECT_FALSE(fs::is_empty(home / "launcher/mod-browser/images"));
    // A jar put into the folder while the tab shows joins the list as it is
    // read again, after a change the window makes (here a switch).
    facts = window("click home-tab-Mods; wait-for mod-mods/a.jar-title; touch " + (folder / "mods/d.jar").string() +
                   "; reveal mod-switch-mods/b.jar; click mod-switch-mods/b.jar; wait-for mod-mods/d.jar-title");
    EXPECT_EQ(text_of(facts, "instance-mods-count"), "5 mods in Modded");
}

// Thirty game mods the browser installed, p00 to p29, titled "Mod p00"...
void put_thirty_mods(const fs::path& game) {
    std::string entries;
    fs::create_directories(game / "torvane-mods");
    for (int i = 0; i < 30; ++i) {
        const auto id = fmt::format("p{:02}", i);
        std::ofstream(game / "torvane-mods" / (id + ".tvmod")) << "mod";
        entries += fmt::format(R"({}{{"source": "modrinth", "project": "{}", "slug": "{}", "title": "Mod {}", "kind": "mod",
            "version": "v1", "number": "1.0", "file": "torvane-mods/{}.tvmod", "checksum": "00", "page": ""}})",
                               i ? ", " : "", id, id, id, id);
    }
    std::ofstream(game / "mod-browser.json") << "{\"entries\": [" << entries << "]}";
}

// Only the rows in the tab's view are drawn; "reveal" scrolls the last one
// in, and one more letter in the filter starts the list at its top again,
// though it keeps every row.
TEST_F(HomePlay, TheModsListDrawsOnlyTheRowsInView) {
    put_thirty_mods(home / "game");
    const std::string open = "resize 1280 760; click home-tab-Mods; wait-for mod-torvane-mods/p00.tvmod-title";
    auto facts = window(open);
    EXPECT_TRUE(shown(facts, "mod-torvane-mods/p00.tvmod"));
    EXPECT_FALSE(shown(facts, "mod-torvane-mods/p29.tvmod")) << "a row out of view is not drawn";

    facts = window(open + "; reveal mod-torvane-mods/p29.tvmod; wait-for mod-torvane-mods/p29.tvmod-title");
    EXPECT_TRUE(shown(facts, "mod-torvane-mods/p29.tvmod"));
    EXPECT_FALSE(shown(facts, "mod-torvane-mods/p00.tvmod"));

    facts = window(open + "; reveal mod-torvane-mods/p29.tvmod; wait-for mod-torvane-mods/p29.tvmod-title; "
                          "click instance-mods-filter; type m; "
                          "wait-for mod-torvane-mods/p00.tvmod-title");
    EXPECT_TRUE(shown(facts, "mod-torvane-mods/p00.tvmod")) << "the list starts at its top again";
    EXPECT_FALSE(shown(facts, "mod-torvane-mods/p29.tvmod"));
    EXPECT_EQ(text_of(facts, "instance-mods-count"), "30 mods in Torvane");
}

// The flat look's page scrolls the tab whole, and its rows are made only
// where the page's view shows them: "reveal" scrolls the page to the last
// row, whose switch then takes the click, and a switch's answer keeps the
// place (the row above it is still there to switch). A switch reads the list
// again, so the rows are awaited after the notice.
TEST_F(HomePlay, TheFlatModsTabDrawsOnlyTheRowsInThePagesView) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    put_thirty_mods(home / "game");
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += fmt::format("mod.p{:02}:true\n", i);
    std::ofstream(home / "game/torvane-mods.txt") << lines;
    const std::string last = "mod-torvane-mods/p29.tvmod", first = "mod-torvane-mods/p00.tvmod";
    const std::string open = "resize 1280 760; click home-tab-Mods; wait-for " + first + "-title";
    auto facts = window(open);
    EXPECT_TRUE(shown(facts, first));
    EXPECT_FALSE(shown(facts, last)) << "a row below the page's view is not made";

    // A switch's answer hides the rows while the tab reads them again, so the
    // next switch is clicked once the rows are back.
    facts = window(open + "; reveal mod-switch-torvane-mods/p29.tvmod; click mod-switch-torvane-mods/p29.tvmod; "
                          "wait-for instance-mods-notice Mod p29 is off.; wait-for mod-switch-torvane-mods/p28.tvmod; "
                          "click mod-switch-torvane-mods/p28.tvmod; "
                          "wait-for instance-mods-notice Mod p28 is off.; wait-for " + last + "-title");
    EXPECT_TRUE(shown(facts, last));
    EXPECT_FALSE(shown(facts, first)) << "a row above the page's view is not made";
    const window_test::GrabFacts grab{facts};
    const double top = grab.number(last, "y");
    EXPECT_GT(top, 0);
    EXPECT_LT(top + 56, 760) << "the last row lies in the window";
    const auto enabled = support::read_file(home / "game/torvane-mods.txt");
    EXPECT_EQ(enabled.find("mod.p29:true"), std::string::npos) << enabled;
    EXPECT_EQ(enabled.find("mod.p28:true"), std::string::npos) << enabled;
    EXPECT_NE(enabled.find("mod.p27:true"), std::string::npos) << enabled;
}

// A world's "more" menu copies it and backs it up, each saying so in the
// tab (the back-up with its folder to open), and Delete asks a second click
// before the world goes to the trash; none of its clicks plays the world.
TEST_F(HomePlay, WorldMenuCopiesBacksUpAndDeletesTheWorld) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << std::string(1000, 'x');
    const std::string open = "click home-tab-Worlds; wait-for world-Alpha-text-title; reveal world-Alpha; hover world-Alpha; "
                             "wait-for world-Alpha-more; click world-Alpha-more; wait-for world-menu; ";
    auto facts = window(open + "click world-menu-copy; wait-for worlds-notice Copied");
    EXPECT_EQ(text_of(facts, "worlds-notice").rfind("Copied to ", 0), 0u) << text_of(facts, "worlds-notice");
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "game/saves"), fs::directory_iterator()), 2);

    facts = window(open + "click world-menu-backup; wait-for world-backups");
    EXPECT_NE(text_of(facts, "worlds-notice").find(" backed up."), std::string::npos) << text_of(facts, "worlds-notice");

    facts = window(open + "click world-menu-delete; wait-for world-menu-delete-label Click again to delete; "
                          "click world-menu-delete; wait-gone world-Alpha");
    EXPECT_FALSE(fs::exists(home / "game/saves/Alpha"));
    EXPECT_NE(text_of(facts, "worlds-notice").find("moved to the trash."), std::string::npos)
        << text_of(facts, "worlds-notice");
    EXPECT_TRUE(recorded().empty()) << "no click of the menu played the world";
}

// A world row's "more" is the kit's icon button: the 8% ink layer under the
// pointer, a 12% ink fill and no layer while its menu is open.
TEST_F(HomePlay, AWorldsMoreIsTheKitsIconButton) {
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << "x";
    const auto fill = [&](const window_test::GrabFacts& facts) {
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        EXPECT_TRUE(shot && facts.element("world-Alpha-more"));
        if (!shot || !facts.element("world-Alpha-more")) return std::pair{0, 0};
        const auto y = static_cast<std::size_t>(facts.number("world-Alpha-more", "y") + 18);
        const auto x = static_cast<std::size_t>(facts.number("world-Alpha-more", "x"));
        const auto green = [&](std::size_t px) { return static_cast<int>(shot->rgba[(y * shot->width + px) * 4 + 1]); };
        return std::pair{green(x + 3), green(x - 3)};
    };
    const auto over = [](int under, double alpha) { return static_cast<int>(std::lround(under + (255 - under) * alpha)); };
    const std::string open = "click home-tab-Worlds; wait-for world-Alpha-text-title; hover world-Alpha; wait-for world-Alpha-more; ";
    const window_test::GrabFacts hovered{window(open + "hover world-Alpha-more; wait 200")};
    EXPECT_EQ(hovered.number("world-Alpha-more", "width"), 36);
    EXPECT_TRUE(hovered.shown("world-Alpha-more-fade"));
    const auto [lit, beside] = fill(hovered);
    EXPECT_NEAR(lit, over(beside, 0.08), 2) << "8% ink";
    const window_test::GrabFacts held{window(open + "click world-Alpha-more; wait-for world-menu; wait 200")};
    EXPECT_FALSE(held.element("world-Alpha-more-fade")) << "no layer while its menu is open";
    const auto [fill_held, beside_held] = fill(held);
    EXPECT_NEAR(fill_held, over(beside_held, 0.12), 2) << "12% ink";
}

// A world's row is the kit's list row with its title block, and the items of
// its menu the kit's menu items: Tab reaches them and Enter presses them, in
// both glass looks. Backtab from the more button lands on the row, which
// plays its world; Tab from it on the menu's first item, which backs it up.
TEST_F(HomePlay, AWorldsRowAndMenuItemsAreTheKitsThatTabReaches) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << "x";
    const std::string open = "resize 1280 800; click home-tab-Worlds; wait-for world-Alpha-text-title; reveal world-Alpha; "
                             "hover world-Alpha; wait-for world-Alpha-more; ";
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << R"({"appearance": ")" << look << R"("})";
        const window_test::GrabFacts menu{window(open + "click world-Alpha-more; wait-for world-menu; focus world-Alpha-more; "
                                                        "key Tab; key Return; wait-for world-backups")};
        EXPECT_NE(menu.text("worlds-notice").find(" backed up."), std::string::npos) << menu.text("worlds-notice");
        EXPECT_FALSE(menu.shown("world-menu")) << "the item closed its menu";

        const window_test::GrabFacts opened{window(open + "click world-Alpha-more; wait-for world-menu; key Tab; wait 200")};
        for (const char* item : {"world-menu-backup", "world-menu-copy", "world-menu-packs", "world-menu-folder", "world-menu-delete"}) {
            SCOPED_TRACE(item);
            EXPECT_EQ(opened.number(item, "height"), 40);
            EXPECT_EQ(opened.number(std::string(item) + "-label", "fontSize"), 14);
            EXPECT_TRUE(opened.shown(std::string(item) + "-icon"));
        }
        EXPECT_EQ(opened.number("world-menu-delete", "y") - opened.number("world-menu-folder", "y"), 44) << "4 px apart";
        EXPECT_EQ(opened.number("world-Alpha-text-title", "fontSize"), 14);
        EXPECT_EQ(opened.number("world-Alpha-text-title", "fontWeight"), 500);
        EXPECT_EQ(opened.number("world-Alpha-text-detail", "fontSize"), 13);
    }
    const fs::path go = home / "go";
    window(open + "focus world-Alpha-more; key Backtab; key Return; wait-for play-label Stop; touch " + go.string() +
               "; wait-for play-label Play",
           {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_NE(recorded().find(R"("--world","Alpha")"), std::string::npos) << recorded();
}

// A world's menu closes at a press outside it, and its more button's click
// that ends that same press leaves it closed rather than opening it again.
TEST_F(HomePlay, AWorldMenuClosesAtAPressOutsideIt) {
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << "x";
    const std::string open = "click home-tab-Worlds; wait-for world-Alpha-text-title; reveal world-Alpha; hover world-Alpha; "
                             "wait-for world-Alpha-more; click world-Alpha-more; wait-for world-menu; ";
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-world-menu-dark-glass.png").string();
    auto facts = window(open + "grab " + shot + "; click home-tab-Worlds; wait-gone world-menu");
    EXPECT_FALSE(shown(facts, "world-menu"));
    EXPECT_TRUE(fs::exists(shot));
    facts = window(open + "click world-Alpha-more; wait 200");
    EXPECT_FALSE(shown(facts, "world-menu")) << "the press that closed it does not open it again";
    facts = window(open + "press world-Alpha-more 0.2; release world-Alpha-more 0.2; wait 200");
    EXPECT_FALSE(shown(facts, "world-menu")) << "nor one off the button's middle";
    EXPECT_TRUE(fs::exists(home / "game/saves/Alpha"));
}

// Every menu of Home closes at a press anywhere in the window outside it: on
// the side list and on the top bar as on the page, in either look.
TEST_F(HomePlay, AHomeMenuClosesAtAPressOnTheSideListOrTheTopBar) {
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << "x";
    const char* glass = R"({"appearance": "dark"})";
    const char* nord = R"({"appearance": "light", "theme": "nord"})";
    struct Case {
        const char* settings;
        const char* open;
        const char* menu;
        const char* top_bar;  // a point of the bar that holds nothing
    };
    const Case cases[] = {
        {glass, "click home-tab-Worlds; wait-for world-Alpha-text-title; reveal world-Alpha; hover world-Alpha; "
                "wait-for world-Alpha-more; click world-Alpha-more", "world-menu", "800 68"},
        {glass, "click play-more", "play-menu", "800 68"},
        {glass, "hover home-folder; wait-for folder-more; click folder-more", "folder-menu", "800 68"},
        {glass, "click picker", "picker-menu", "800 68"},
        {nord, "click picker", "picker-menu", "1000 84"},
    };
    for (const Case& c : cases) {
        std::ofstream(home / "launcher/settings.json") << c.settings;
        const std::string open = fmt::format("resize 1180 760; wait-for play-label Play; {}; wait-for {}; ", c.open, c.menu);
        for (const std::string& press : {std::string("click side-heading"), fmt::format("click-at {}", c.top_bar)}) {
            SCOPED_TRACE(fmt::format("{} {}: {}", c.settings, c.menu, press));
            const window_test::GrabFacts facts{window(open + press + "; wait 200")};
            EXPECT_FALSE(shown_element(facts, c.menu));
            EXPECT_EQ(text_of(facts.grab, "shown-page"), "Home") << "the press went on to what it landed on, which is nothing";
        }
    }
}

// A world row is lit while the pointer is on it or while its menu is open:
// the row under the pointer keeps its Play hint when its more button opens
// the menu, and the open menu lies inside the window, Delete included.
TEST_F(HomePlay, AWorldRowStaysLitWhileHoveredOrItsMenuIsOpen) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    for (const char* folder : {"alpha", "beta"}) {
        fs::create_directories(home / "game/saves" / folder);
        std::ofstream(home / "game/saves" / folder / "level.dat") << "x";
    }
    struct Look {
        const char* name;
        const char* settings;
    };
    // The kit's list row: its 6% fill standing still, or its hover layer shown.
    const auto lit = [](const window_test::GrabFacts& facts, const std::string& row) {
        return facts.shown(row + "-still") || (facts.shown(row + "-fade") && facts.opacity(row + "-fade") > 0);
    };
    for (const auto& look : {Look{"glass dark", R"({"appearance": "dark"})"},
                             Look{"glass light", R"({"appearance": "light"})"}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        const std::string open = "resize 1180 760; click home-tab-Worlds; wait-for world-beta-text-title; hover world-beta; "
                                 "wait-for world-beta-more; click world-beta-more; wait-for world-menu; ";
        const window_test::GrabFacts opened{window(open + "wait 200")};
        EXPECT_TRUE(opened.shown("world-beta-play")) << "the row under the pointer still offers Play";
        EXPECT_FALSE(opened.shown("world-beta-size"));
        EXPECT_TRUE(lit(opened, "world-beta"));
        EXPECT_GE(opened.number("world-menu", "y"), 0);
        EXPECT_LE(opened.number("world-menu", "y") + opened.number("world-menu", "height"), 760);

        const window_test::GrabFacts away{window(open + "hover world-alpha; wait 200")};
        EXPECT_TRUE(lit(away, "world-beta")) << "lit while its menu is open";
        EXPECT_TRUE(lit(away, "world-alpha")) << "and the row under the pointer";
        EXPECT_TRUE(away.shown("world-alpha-play"));
        EXPECT_FALSE(away.shown("world-beta-play"));

        // The more button's second click closes the menu; the remade rows
        // leave lit only the one under the pointer.
        const window_test::GrabFacts closed{window(open + "click world-beta-more; wait-gone world-menu; wait 200")};
        EXPECT_TRUE(closed.shown("world-beta-play")) << "the row under the pointer offers Play";
        EXPECT_TRUE(lit(closed, "world-beta"));
        EXPECT_FALSE(closed.shown("world-alpha-play")) << "no other row is lit";
        EXPECT_TRUE(closed.shown("world-alpha-size"));
        EXPECT_FALSE(lit(closed, "world-alpha"));

        const window_test::GrabFacts armed{
            window(open + "click world-menu-delete; wait-for world-menu-delete-label Click again to delete")};
        EXPECT_EQ(armed.text("world-menu-delete-label"), "Click again to delete");
    }
    EXPECT_TRUE(recorded().empty()) << "no click played a world";
}

// A world's menu is the kit's shadowed glass card, 230 px wide, its right
// edge on the more button's and its top 44 px below the button's top.
TEST_F(HomePlay, AWorldsMenuIsTheShadowedGlassCardUnderItsMoreButton) {
    for (const char* folder : {"alpha", "beta"}) {
        fs::create_directories(home / "game/saves" / folder);
        std::ofstream(home / "game/saves" / folder / "level.dat") << "x";
    }
    fs::create_directories(TEST_SHOTS_DIR);
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << R"({"appearance": ")" << look << R"("})";
        const auto shot = (fs::path(TEST_SHOTS_DIR) / ("home-world-menu-card-" + std::string(look) + "-glass.png")).string();
        const window_test::GrabFacts facts{window("resize 1280 800; click home-tab-Worlds; wait-for world-beta-text-title; "
                                                  "hover world-beta; wait-for world-beta-more; click world-beta-more; "
                                                  "wait-for world-menu; wait 200; grab " + shot)};
        ASSERT_TRUE(facts.shown("world-menu"));
        EXPECT_TRUE(facts.element("world-menu-shadow")) << "the card's two soft shadows";
        EXPECT_EQ(facts.number("world-menu", "width"), 230);
        EXPECT_EQ(facts.number("world-menu", "x") + 230,
                  facts.number("world-beta-more", "x") + facts.number("world-beta-more", "width"));
        EXPECT_EQ(facts.number("world-menu", "y"), facts.number("world-beta-more", "y") + 44);
    }
}

// A world action's outcome: a failure is the list's error line, padded inside
// the rows' edges; what it did is the kit's note, its back-up folder's button
// at the note's right end.
TEST_F(HomePlay, TheWorldsNoticeIsAnErrorLineOrANote) {
    fs::create_directories(home / "game/saves/Alpha");
    std::ofstream(home / "game/saves/Alpha/level.dat") << "x";
    const std::string open = "resize 1280 800; click home-tab-Worlds; wait-for world-Alpha-text-title; hover world-Alpha; "
                             "wait-for world-Alpha-more; click world-Alpha-more; wait-for world-menu; ";
    const window_test::GrabFacts done{window(open + "click world-menu-backup; wait-for world-backups")};
    const double left = done.number("world-Alpha", "x"), right = left + done.number("world-Alpha", "width");
    EXPECT_NE(done.text("worlds-notice").find(" backed up."), std::string::npos) << done.text("worlds-notice");
    EXPECT_EQ(done.number("worlds-notice", "x"), left + 12);
    EXPECT_EQ(done.number("worlds-notice", "fontSize"), 13);
    EXPECT_NEAR(done.number("worlds-notice", "textAlpha"), 0.6, 0.01) << "the note's ink at 60%";
    EXPECT_EQ(done.number("world-backups", "height"), 36);
    EXPECT_EQ(done.number("world-backups", "x") + done.number("world-backups", "width"), right - 12);

    const fs::path no_folder = home / "trash-file";
    std::ofstream(no_folder) << "";
    const window_test::GrabFacts failed{window(open + "click world-menu-delete; wait-for world-menu-delete-label Click again; "
                                                      "click world-menu-delete; wait-for worlds-notice",
                                               {{"TORVANE_LAUNCHER_TRASH", no_folder.string()}})};
    ASSERT_TRUE(fs::exists(home / "game/saves/Alpha")) << "the move to the trash failed";
    EXPECT_FALSE(failed.text("worlds-notice").empty());
    EXPECT_FALSE(failed.shown("world-backups"));
    for (const auto& [side, padding] : {std::pair("leftPadding", 12), {"rightPadding", 12}, {"bottomPadding", 8}})
        EXPECT_EQ(failed.number("worlds-notice", side, 0), padding) << side;
    EXPECT_EQ(failed.number("worlds-notice", "textAlpha"), 1);
}

// A world's menu opens its data packs: the picker's files are added in
// order, a pack goes to the trash after Remove and Move to trash, and files
// dropped on the row are added too; a file that is no data pack says so.
TEST_F(HomePlay, AWorldsDataPacksAreAddedDroppedAndTrashed) {
    const fs::path world = home / "game/saves/Alpha";
    fs::create_directories(world);
    std::ofstream(world / "level.dat") << "x";
    const auto pack = support::make_zip({{"pack.mcmeta", R"({"pack":{"description":"Dungeons"}})"},
                                         {"data/n/recipe/r.json", "{}"}});
    for (const char* name : {"a.zip", "b.zip", "c.zip"}) std::ofstream(home / name, std::ios::binary) << pack;
    std::ofstream(home / "bad.zip") << "no zip";
    const std::string open = "click home-tab-Worlds; wait-for world-Alpha-text-title; hover world-Alpha; wait-for world-Alpha-more; "
                             "click world-Alpha-more; wait-for world-menu; click world-menu-packs; wait-for world-packs; ";
    auto facts = window(open);
    EXPECT_EQ(text_of(facts, "world-packs-empty"), "None yet: drop a data pack .zip on the world, or use Add data pack…");

    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-world-datapacks-dark-glass.png").string();
    facts = window(open + "click world-packs-add; wait-for world-packs-notice Added; grab " + shot +
                       "; click world-pack-remove-0; wait-for world-pack-0-caption Move it; click world-pack-trash-0; "
                       "wait-for world-packs-notice trash",
                   {window_test::file_dialog_picks({home / "a.zip", home / "b.zip"})});
    EXPECT_EQ(text_of(facts, "world-packs-notice"), "a.zip moved to the trash.");
    EXPECT_EQ(text_of(facts, "world-pack-0-name"), "b.zip");
    EXPECT_FALSE(fs::exists(world / "datapacks/a.zip"));
    EXPECT_TRUE(fs::exists(home / "data/Trash/files/a.zip")) << "moved to the trash, not deleted";
    EXPECT_TRUE(fs::exists(world / "datapacks/b.zip"));

    facts = window("click home-tab-Worlds; wait-for world-Alpha-text-title; drop-on world-Alpha " + (home / "c.zip").string() +
                   "; wait-for world-packs-notice Added");
    EXPECT_EQ(text_of(facts, "world-packs-notice"), "Added c.zip: the game turns it on when the world opens.");
    EXPECT_TRUE(fs::exists(world / "datapacks/c.zip"));
    EXPECT_FALSE(shown(facts, "import-notice")) << "the drop on the row is no import";

    facts = window("click home-tab-Worlds; wait-for world-Alpha-text-title; drop-on world-Alpha " + (home / "bad.zip").string() +
                   " " + (home / "a.zip").string() + "; wait-for world-packs-failure");
    EXPECT_TRUE(shown(facts, "world-packs-failure"));
    EXPECT_FALSE(fs::exists(world / "datapacks/a.zip")) << "files after a failure are not tried";

    // The flat look shows the same panel under the world's card; a pack the game switched off says so.
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    std::ofstream(world / "datapacks.json") << R"({"enabled": [], "disabled": ["file/b.zip"]})";
    const auto flat = (fs::path(TEST_SHOTS_DIR) / "home-world-datapacks-flat.png").string();
    facts = window("click home-tab-Worlds; wait-for world-packs-0; click world-packs-0; wait-for world-packs; "
                   "reveal world-pack-remove-1; click world-pack-remove-1; wait-for world-pack-1-caption Move it; grab " + flat);
    EXPECT_EQ(text_of(facts, "world-pack-0-name"), "b.zip");
    EXPECT_EQ(text_of(facts, "world-pack-0-caption"), "Off in the game");
    EXPECT_EQ(text_of(facts, "world-pack-1-name"), "c.zip");
    EXPECT_TRUE(shown(facts, "world-pack-keep-1"));
    EXPECT_TRUE(fs::exists(flat));
}

// The data-packs panel's header is the kit's small label as typed (glass:
// Geist 13 px at 500 in ink at 70 % on a 19.5 px line; flat: Geist Mono 11 px
// on 17 px); its notice, empty text, descriptions and captions are the
// "caption" style on 18 px lines and a pack's name the "label" style, 13 px
// at 400 on 20 px.
TEST_F(HomePlay, TheDataPacksPanelsTextsAreTheKitsTypeStyles) {
    const fs::path saves = home / "game/saves";
    for (const char* name : {"Alpha", "Beta"}) {
        fs::create_directories(saves / name / "datapacks");
        std::ofstream(saves / name / "level.dat") << "x";
    }
    // Alpha was played last: the flat cards list it first.
    fs::last_write_time(saves / "Beta/level.dat", fs::file_time_type::clock::now() - std::chrono::hours(48));
    const auto pack = support::make_zip({{"pack.mcmeta", R"({"pack":{"description":"Dungeons"}})"},
                                         {"data/n/recipe/r.json", "{}"}});
    std::ofstream(saves / "Alpha/datapacks/b.zip", std::ios::binary) << pack;
    std::ofstream(saves / "Alpha/datapacks.json") << R"({"enabled": [], "disabled": ["file/b.zip"]})";
    std::ofstream(home / "a.zip", std::ios::binary) << pack;
    const auto glass_open = [](const std::string& world) {
        return "hover world-" + world + "; wait-for world-" + world + "-more; click world-" + world +
               "-more; wait-for world-menu; click world-menu-packs; ";
    };
    struct Case {
        const char* look;
        const char* settings;
        std::string open_empty, open_packs;
        const char* family;
        double size, weight, alpha, line;
    };
    const Case cases[] = {
        {"dark-glass", R"({"appearance": "dark"})", "wait-for world-Beta-text-title; " + glass_open("Beta"), glass_open("Alpha"),
         "Geist", 13, 500, 0.7, 19.5},
        {"light-glass", R"({"appearance": "light"})", "wait-for world-Beta-text-title; " + glass_open("Beta"), glass_open("Alpha"),
         "Geist", 13, 500, 0.7, 19.5},
        // The flat label's colour is the caller's: left unchecked.
        {"dark-nord", R"({"appearance": "dark", "theme": "nord"})", "wait-for world-packs-1; click world-packs-1; ",
         "click world-packs-0; ", "Geist Mono", 11, 400, -1, 17},
        {"light-nord", R"({"appearance": "light", "theme": "nord"})", "wait-for world-packs-1; click world-packs-1; ",
         "click world-packs-0; ", "Geist Mono", 11, 400, -1, 17},
    };
    fs::create_directories(TEST_SHOTS_DIR);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        fs::remove(saves / "Alpha/datapacks/a.zip");
        const window_test::GrabFacts packs{window(
            "click home-tab-Worlds; " + c.open_empty + "wait-for world-packs-empty; wait 200; grab-facts " +
                (home / "empty").string() + "; " + c.open_packs +
                "wait-for world-pack-0-name; click world-packs-add; wait-for world-packs-notice Added; wait 200; grab " +
                (fs::path(TEST_SHOTS_DIR) / fmt::format("home-world-datapacks-styles-{}.png", c.look)).string(),
            {window_test::file_dialog_picks({home / "a.zip"})})};
        auto read = json::parse(support::read_file(home / "empty/window.json"));
        ASSERT_TRUE(read);
        const window_test::GrabFacts empty{std::move(*read)};
        for (const auto* facts : {&empty, &packs}) {
            SCOPED_TRACE(facts == &empty ? "empty" : "packs");
            ASSERT_TRUE(shown_element(*facts, "world-packs-title"));
            EXPECT_EQ(shown_element(*facts, "world-packs-title")->find("text")->as_string()->view(), "Data packs");
            EXPECT_EQ(shown_element(*facts, "world-packs-title")->find("fontFamily")->as_string()->view(),
                      std::string_view(c.family));
            EXPECT_EQ(shown_number(*facts, "world-packs-title", "fontSize"), c.size);
            EXPECT_EQ(shown_number(*facts, "world-packs-title", "fontWeight"), c.weight);
            EXPECT_EQ(shown_number(*facts, "world-packs-title", "height"), c.line);
            if (c.alpha >= 0) {
                EXPECT_NEAR(shown_number(*facts, "world-packs-title", "textAlpha"), c.alpha, 0.01);
            }
        }
        const std::pair<const window_test::GrabFacts*, const char*> captions[] = {
            {&empty, "world-packs-empty"},         {&packs, "world-packs-notice"},
            {&packs, "world-pack-0-description"},  {&packs, "world-pack-1-description"},
            {&packs, "world-pack-1-caption"},
        };
        for (const auto& [facts, id] : captions) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(shown_element(*facts, id));
            EXPECT_EQ(shown_number(*facts, id, "fontSize"), 12);
            const double height = shown_number(*facts, id, "height");
            EXPECT_TRUE(height > 0 && std::fmod(height, 18.0) == 0.0) << height;
        }
        for (const char* id : {"world-pack-0-name", "world-pack-1-name"}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(shown_number(packs, id, "fontSize"), 13);
            EXPECT_EQ(shown_number(packs, id, "fontWeight"), 400);
            EXPECT_EQ(shown_number(packs, id, "height"), 20);
        }
        EXPECT_EQ(shown_element(packs, "world-pack-1-caption")->find("text")->as_string()->view(), "Off in the game");
    }
}

// A game that ends badly leaves the crash card at the end of the page: with
// the report it wrote, the cause, the report's place, Copy report turning to
// Copied; without one, the hint names latest.log and nothing opens a report.
// Dismiss takes the card away.
TEST_F(HomePlay, AGameThatCrashedLeavesTheCrashCard) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const std::map<std::string, std::string> crash = {{"STAND_IN_EXIT", "1"}};
    auto facts = window("click play; wait-for crash-title; wait 200", crash);
    EXPECT_EQ(text_of(facts, "crash-title"), "Torvane crashed");
    EXPECT_FALSE(shown(facts, "crash-open"));
    EXPECT_FALSE(shown(facts, "crash-copy"));
    EXPECT_FALSE(shown(facts, "crash-path"));
    EXPECT_NE(text_of(facts, "crash-hint").find("attach latest.log from the logs folder"), std::string::npos)
        << text_of(facts, "crash-hint");
    EXPECT_TRUE(shown(facts, "crash-logs"));
    // The kit's styles in both looks: the title "heading" (20 px Bricolage
    // Grotesque at 500 on a 26 px line), the hint "caption" (12 px on 18 px
    // lines, 4 px more under the buttons, in the card's family) and the report's
    // place "micro" (11 px Geist Mono on a 17 px line).
    const auto styles = [](const json::Value& grab, const char* look, bool with_report) {
        SCOPED_TRACE(look);
        const window_test::GrabFacts card{grab};
        const auto family = [&](std::string_view id) {
            const auto* v = card.element(id) ? card.element(id)->find("fontFamily") : nullptr;
            return v && v->as_string() ? std::string(v->as_string()->view()) : std::string("(none)");
        };
        EXPECT_EQ(family("crash-title"), "Bricolage Grotesque");
        EXPECT_EQ(card.number("crash-title", "fontSize"), 20);
        EXPECT_EQ(card.number("crash-title", "fontWeight"), 500);
        EXPECT_EQ(card.number("crash-title", "height"), 26);
        EXPECT_EQ(card.number("crash-hint", "fontSize"), 12);
        EXPECT_EQ(card.number("crash-hint", "topPadding"), 4);
        const double lines = (card.number("crash-hint", "height") - 4) / 18;
        EXPECT_TRUE(lines >= 1 && lines == std::floor(lines)) << card.number("crash-hint", "height") << " is not 4 px over whole 18 px lines";
        EXPECT_EQ(family("crash-hint"), "Geist") << "the card's text, as its summary";
        if (!with_report) return;
        EXPECT_TRUE(card.shown("crash-path"));
        EXPECT_EQ(family("crash-path"), "Geist Mono");
        EXPECT_EQ(card.number("crash-path", "fontSize"), 11);
        EXPECT_EQ(card.number("crash-path", "height"), 17);
    };
    styles(facts, "dark glass", false);

    // The game's own report, written during the run (its time is later than the start).
    const fs::path report = home / "game/crash-reports/crash-2026-12-29_23.50.00-client.txt";
    fs::create_directories(report.parent_path());
    std::ofstream(report) << "---- Minecraft Crash Report ----\nDescription: Ticking entity\n\n"
                             "java.lang.NullPointerException: boom\n\tat net.example.Thing\n";
    fs::last_write_time(report, fs::file_time_type::clock::now() + std::chrono::hours(1));
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-crash-card-dark-glass.png").string();
    facts = window("click play; wait-for crash-title; grab " + shot + "; reveal crash-copy; click crash-copy; wait-for crash-copy-label Copied",
                   crash);
    styles(facts, "dark glass", true);
    EXPECT_EQ(text_of(facts, "crash-summary"), "java.lang.NullPointerException: boom");
    EXPECT_EQ(text_of(facts, "crash-path"), "~/game/crash-reports/crash-2026-12-29_23.50.00-client.txt");
    EXPECT_TRUE(shown(facts, "crash-open"));
    EXPECT_EQ(text_of(facts, "crash-copy-label"), "Copied");

    facts = window("click play; wait-for crash-title; reveal crash-dismiss; click crash-dismiss; wait-gone crash-card", crash);
    EXPECT_FALSE(shown(facts, "crash-card"));

    // The report went while the card showed it: Copy report copies nothing and changes nothing.
    const fs::path shown_card = home / "card-shown", gone = home / "report-gone";
    std::thread remover([&] {
        for (int i = 0; i < 2400 && !fs::exists(shown_card); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        fs::remove(report);
        std::ofstream(gone) << "";
    });
    facts = window("click play; wait-for crash-title; touch " + shown_card.string() + "; wait-file " + gone.string() +
                       "; reveal crash-copy; click crash-copy; wait 800",
                   crash);
    remover.join();
    for (const char* status : {"topbar-status", "toast-text"})
        if (shown(facts, status)) {
            EXPECT_EQ(text_of(facts, status).find("os error"), std::string::npos) << status;
        }
    EXPECT_EQ(text_of(facts, "crash-copy-label"), "Copy report");

    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "light", "theme": "nord"})";
    styles(window("click play; wait-for crash-title; wait 200", crash), "light nord", false);
    std::ofstream(report) << "---- Minecraft Crash Report ----\nDescription: Ticking entity\n";
    fs::last_write_time(report, fs::file_time_type::clock::now() + std::chrono::hours(1));
    styles(window("resize 1180 1000; click play; wait-for crash-title; wait 200; grab " +
                      (fs::path(TEST_SHOTS_DIR) / "home-crash-card-light-nord.png").string(),
                  crash),
           "light nord", true);
}

// The flat Instance row's Launch… opens what runs around the game: a bad
// variable says why and saves nothing, the saved command before the game runs
// at the next Play; only the tools this computer has get a switch, which
// saves at once; four empty fields save as nothing at all.
TEST_F(HomePlay, TheLaunchPanelSavesTheHooksAndTheToolsSwitches) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const std::string open = "wait-for instance-launch; click instance-launch; wait-for launch-panel; ";
    const auto ran = home / "pre-ran";
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-launch-panel-nord-dark.png").string();
    auto facts = window(open + "reveal field-LaunchEnv; click field-LaunchEnv; type A=1 2B=3; reveal launch-save; "
                               "click launch-save; wait-for launch-status 2B; grab " + shot +
                            "; reveal field-LaunchEnv; click field-LaunchEnv; key Ctrl+A; key Backspace; "
                            "reveal field-PreLaunch; click field-PreLaunch; type touch " + ran.string() +
                            "; reveal launch-save; click launch-save; wait-for launch-status Saved; click play; "
                            "wait-for play-label Play; wait 500",
                        {{"TORVANE_LAUNCHER_LINUX_TOOLS", "mangohud"}});
    EXPECT_FALSE(shown(facts, "launch-switch-GameMode"));
    EXPECT_TRUE(shown(facts, "launch-switch-MangoHud"));
    EXPECT_TRUE(fs::exists(ran)) << "the command before the game ran";
    auto listed_json = command({"--json", "instance", "launch", "torvane"});
    // Read without the test's own folder, whose random name may hold the two letters.
    std::string saved = listed_json.out;
    const std::string folder = home.path().string();
    for (auto at = saved.find(folder); at != std::string::npos; at = saved.find(folder)) saved.erase(at, folder.size());
    EXPECT_EQ(saved.find("2B"), std::string::npos) << "the bad variable saved nothing: " << listed_json.out;
    EXPECT_NE(listed_json.out.find("pre-ran"), std::string::npos) << listed_json.out;

    facts = window(open + "reveal field-PreLaunch; click field-PreLaunch; type x; reveal launch-switch-MangoHud; "
                          "click launch-switch-MangoHud; "
                          "wait-for launch-status Saved",
                   {{"TORVANE_LAUNCHER_LINUX_TOOLS", "mangohud"}});
    listed_json = command({"--json", "instance", "launch", "torvane"});
    EXPECT_NE(listed_json.out.find(R"("mangohud": true)"), std::string::npos) << listed_json.out;
    EXPECT_NE(listed_json.out.find("pre-ran\""), std::string::npos) << "only the switch was saved: " << listed_json.out;
    EXPECT_EQ(text_of(facts, "launch-status").find("Saved: the next Play runs touch "), 0u) << text_of(facts, "launch-status");
    EXPECT_NE(text_of(facts, "launch-status").find(" first, with MangoHud."), std::string::npos)
        << text_of(facts, "launch-status");
    // The switch itself is part of the row: a click on it flips the tool once.
    facts = window(open + "reveal launch-switch-MangoHud; click launch-switch-MangoHud-s; wait-for launch-status Saved; "
                          "wait 300",
                   {{"TORVANE_LAUNCHER_LINUX_TOOLS", "mangohud"}});
    listed_json = command({"--json", "instance", "launch", "torvane"});
    EXPECT_EQ(listed_json.out.find(R"("mangohud": true)"), std::string::npos) << listed_json.out;

    ASSERT_EQ(command({"instance", "launch", "torvane", "--pre-launch", "", "--mangohud", "off"}).exit_code, 0);
    facts = window(open + "reveal launch-save; click launch-save; wait-for launch-status Saved");
    EXPECT_EQ(text_of(facts, "launch-status"), "Saved: nothing runs around the game.");
    EXPECT_FALSE(shown(facts, "launch-switch-MangoHud")) << "no tools named, no switches";

    // Another instance picked closes the panel: back on this one, it is closed.
    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    facts = window(open + "click side-instance-other; wait-for instance-name Other; click side-instance-torvane; "
                          "wait-for instance-name Torvane; wait 300");
    EXPECT_FALSE(std::ranges::any_of(*facts.find("elements")->as_array(), [](const json::Value& e) {
        return e.find("id")->as_string()->view() == "launch-panel" && *e.find("visible")->as_bool();
    }));
    EXPECT_EQ(text_of(facts, "instance-launch-label"), "Launch\u2026");
}

// The flat Overview's memory card of a Java Edition instance, on a computer
// of 16384 MB: a press and release a quarter along saves 4096, a drag off
// either end saves all of it or 1, released off the slider; "8g" with Enter
// saves 8192 (leaving the field then writes nothing more), "1.5g" stays as
// typed, drops the saved line and writes nothing. The glass look and
// the home instance show no card.
TEST_F(HomePlay, TheMemoryCardSavesTheSliderAndTheTypedValue) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "Modded"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Modded"}).exit_code, 0);
    std::ofstream(home / "launcher/instances.json")
        << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1"}}}})";
    const auto stored = [&]() -> std::uint64_t {
        const auto entry = listed("modded");
        const auto* java = entry.find("java");
        const auto* mb = java ? java->find("memory_mb") : nullptr;
        return mb && mb->as_u64() ? *mb->as_u64() : 0;
    };
    const std::map<std::string, std::string> computer{{"TORVANE_TEST_TOTAL_MEMORY_MB", "16384"}};
    auto facts = window("wait-for hero-title Modded; wait 300", computer);
    EXPECT_FALSE(shown(facts, "launch-memory")) << "no card in the glass look";

    std::ofstream(home / "launcher/settings.json")
        << R"({"appearance": "dark", "theme": "nord", "instance": "modded"})";
    const std::string open = "wait-for launch-memory; reveal launch-memory; ";
    facts = window(open + "press launch-memory 0.25; release launch-memory 0.25; wait-for launch-memory-status 4096",
                   computer);
    EXPECT_EQ(text_of(facts, "launch-memory-status"), "Saved: the next Play uses at most 4096 MB.");
    EXPECT_EQ(text_of(facts, "field-MemoryLimit-before"), "4096");
    EXPECT_EQ(stored(), 4096U);
    facts = window(open + "press launch-memory 0.5; move launch-memory 1.6; release launch-memory 1.6; "
                          "wait-for launch-memory-status 16384; press launch-memory 0.5; move launch-memory -0.4; "
                          "release launch-memory -0.4; wait-for launch-memory-status most 1 MB",
                   computer);
    EXPECT_EQ(stored(), 1U);

    facts = window(open + "click field-MemoryLimit; key Ctrl+A; type 8g; key Return; wait-for launch-memory-status 8192; key Tab",
                   computer);
    EXPECT_EQ(stored(), 8192U);
    facts = window(open + "click field-MemoryLimit; key Ctrl+A; type 1.5g; key Return; wait 300; key Tab", computer);
    EXPECT_EQ(stored(), 8192U) << "nothing is written";
    EXPECT_EQ(text_of(facts, "field-MemoryLimit-before"), "1.5g") << "kept as typed";
    EXPECT_FALSE(shown(facts, "launch-memory-status"));

    ASSERT_EQ(command({"instance", "select", "torvane"}).exit_code, 0);
    facts = window("wait-for instance-row; wait 300", computer);
    EXPECT_FALSE(shown(facts, "launch-memory")) << "the home instance plays no Java game";
}

// The glass look has no Instance row: an instance's menu opens its launch
// panel on Home's Overview, afresh each time (what was typed and not saved is
// gone), and saves for that instance.
TEST_F(HomePlay, TheGlassInstanceMenuOpensTheLaunchPanel) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "Survival"}).exit_code, 0);
    const std::string open = "wait-for side-more-survival; click side-more-survival; click row-menu-launch; "
                             "wait-for launch-panel; ";
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-launch-panel-dark-glass.png").string();
    auto facts = window("click home-tab-Worlds; " + open +
                        "reveal field-Wrapper; click field-Wrapper; type nice -n 5; reveal launch-save; click launch-save; "
                        "wait-for launch-status Saved; grab " + shot + "; reveal field-Wrapper; click field-Wrapper; "
                        "type  -x; " + open.substr(open.find("click side-more")) + "reveal launch-save; click launch-save; "
                        "wait-for launch-status Saved");
    EXPECT_EQ(text_of(facts, "hero-title"), "Survival");
    EXPECT_EQ(text_of(facts, "launch-status"), "Saved: the next Play through nice -n 5.")
        << "the fields were filled again from the saved instance";
    auto saved = command({"--json", "instance", "launch", "survival"});
    EXPECT_NE(saved.out.find("nice -n 5\""), std::string::npos) << "the unsaved \" -x\" is gone: " << saved.out;
    EXPECT_EQ(command({"--json", "instance", "launch", "torvane"}).out.find("nice"), std::string::npos)
        << "the menu's instance, not the one selected before";
}

// The launch panel's title, the hook fields' labels and the tools' title are
// the kit's small label as typed, never upper-cased: glass, Geist 13 px at 500
// in ink at 70 %; a flat theme's, its "micro" type (Geist Mono 11 px at 400).
TEST_F(HomePlay, TheLaunchPanelsLabelsAreTheKitsMicroLabel) {
    ASSERT_EQ(command({"instance", "create", "Survival"}).exit_code, 0);
    struct Case {
        const char* settings;
        std::string open;
        const char* family;
        double size, weight, alpha;
    };
    const Case cases[] = {
        {R"({"appearance": "dark"})", "wait-for side-more-survival; click side-more-survival; click row-menu-launch; ",
         "Geist", 13, 500, 0.7},
        {R"({"appearance": "light"})", "wait-for side-more-survival; click side-more-survival; click row-menu-launch; ",
         "Geist", 13, 500, 0.7},
        // The flat label's colour is the caller's: left unchecked.
        {R"({"appearance": "dark", "theme": "nord"})", "wait-for instance-launch; click instance-launch; ", "Geist Mono",
         11, 400, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        std::ofstream(home / "launcher/settings.json") << c.settings;
        const window_test::GrabFacts facts{window(c.open + "wait-for launch-panel; wait-for field-PostExit-label; wait 200",
                                                  {{"TORVANE_LAUNCHER_LINUX_TOOLS", "mangohud"}})};
        const std::pair<const char*, const char*> labels[] = {
            {"launch-title", "When it starts"},          {"field-PreLaunch-label", "Before the game"},
            {"field-Wrapper-label", "Run the game through"}, {"field-LaunchEnv-label", "Environment variables"},
            {"field-PostExit-label", "After the game"},  {"launch-tools-title", "On this computer"},
        };
        for (const auto& [id, text] : labels) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(facts.element(id));
            EXPECT_EQ(facts.text(id), text);
            EXPECT_EQ(facts.element(id)->find("fontFamily")->as_string()->view(), std::string_view(c.family));
            EXPECT_EQ(facts.number(id, "fontSize"), c.size);
            EXPECT_EQ(facts.number(id, "fontWeight"), c.weight);
            if (c.alpha >= 0) {
                EXPECT_NEAR(facts.number(id, "textAlpha"), c.alpha, 0.01);
            }
        }
        // The help texts and the tool's description in the "caption" style, its title in "label".
        for (const char* id : {"field-PreLaunch-help", "field-Wrapper-help", "field-LaunchEnv-help",
                               "field-PostExit-help", "launch-switch-MangoHud-description"}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(facts.element(id));
            EXPECT_EQ(facts.number(id, "fontSize"), 12);
            EXPECT_EQ(std::fmod(facts.number(id, "height"), 18.0), 0.0) << facts.number(id, "height");
        }
        EXPECT_EQ(facts.number("launch-switch-MangoHud-title", "fontSize"), 13);
        EXPECT_EQ(facts.number("launch-switch-MangoHud-title", "fontWeight"), 400);
        EXPECT_EQ(facts.number("launch-switch-MangoHud-title", "height"), 20);
    }
}

// Below 1200 px the strip spans the panel, so the glass is one rounded plate
// with no tab; from 1200 px the strip keeps its pills' width beside the tab.
TEST_F(HomePlay, ACompactTabStripSpansThePanel) {
    struct Case {
        int width;
        bool spans;
    };
    std::string steps;
    for (const Case& c : {Case{1199, true}, Case{1180, true}, Case{1200, false}})
        steps += "resize " + std::to_string(c.width) + " 800; wait-for home-tabs-strip; wait 200; grab-facts " +
                 (home / ("at-" + std::to_string(c.width))).string() + "; ";
    window(steps + "wait 10");
    for (const Case& c : {Case{1199, true}, Case{1180, true}, Case{1200, false}}) {
        SCOPED_TRACE(c.width);
        auto read = json::parse(support::read_file(home / ("at-" + std::to_string(c.width)) / "window.json"));
        ASSERT_TRUE(read);
        const window_test::GrabFacts facts{std::move(*read)};
        const double strip = facts.number("home-tabs-strip", "width"), folder = facts.number("home-tabs-folder", "width");
        ASSERT_GT(folder, 0);
        if (c.spans)
            EXPECT_EQ(strip, folder);
        else
            EXPECT_LE(strip + 36, folder) << "room for the tab's fillet";
    }
}

// A window too narrow for the tabs: the strip keeps to the folder's width and
// the wheel moves it sideways, so the last tab can be reached and chosen.
TEST_F(HomePlay, ANarrowTabStripScrollsSideways) {
    fs::create_directories(home / "game/screenshots");
    std::ofstream(home / "game/screenshots/a.png");
    // The shown element's left and right edges; the facts write whole numbers as integers.
    const auto box = [](const json::Value& facts, std::string_view id) {
        const auto number = [](const json::Value& v) {
            if (const auto* f = v.as_f64()) return *f;
            if (const auto* i = v.as_i64()) return static_cast<double>(*i);
            return static_cast<double>(*v.as_u64());
        };
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool())
                return std::pair(number(*e.find("x")), number(*e.find("x")) + number(*e.find("width")));
        ADD_FAILURE() << id;
        return std::pair(0.0, 0.0);
    };
    const std::string narrow = "resize 640 700; wait-for home-tab-Screenshots; wait 300; ";
    const auto still = window(narrow + "wait 100");
    const auto strip = box(still, "home-tabs-scroll");
    ASSERT_GT(box(still, "home-tab-Screenshots").second, strip.second) << "the last tab lies past the strip's end";
    const auto moved = window(narrow + "wheel home-tabs-scroll -600; click home-tab-Screenshots; wait-for screenshots-count");
    EXPECT_EQ(box(moved, "home-tabs-scroll"), strip) << "the strip keeps its place";
    EXPECT_LE(box(moved, "home-tab-Screenshots").second, strip.second + 0.5) << "scrolled to its end";
    EXPECT_LT(box(moved, "home-tab-Overview").first, strip.first);
}

// The eye beside the screenshots veils their pictures, on the Overview and in
// the Screenshots tab alike, until it is pressed again; a new window starts
// with them shown.
TEST_F(HomePlay, ThePrivacyButtonVeilsTheScreenshots) {
    fs::create_directories(home / "game/screenshots");
    for (const char* name : {"a.png", "b.png", "c.png"}) std::ofstream(home / "game/screenshots" / name);
    const auto veiled = [](const json::Value& facts) {
        int count = 0;
        for (const auto& e : *facts.find("elements")->as_array())
            count += e.find("id")->as_string()->view() == "shot-veil" && *e.find("visible")->as_bool();
        return count;
    };
    struct Case {
        std::string steps;
        int veiled;
    };
    const Case cases[] = {
        {"wait-for overview-shot-0; wait 100", 0},
        {"wait-for overview-shot-0; click shots-privacy; wait 100", 3},
        {"wait-for overview-shot-0; click shots-privacy; click home-tab-Screenshots; wait-for screenshots-count", 3},
        {"wait-for home-tab-Screenshots; click home-tab-Screenshots; wait-for screenshots-count; click shots-privacy; click shots-privacy; wait 100", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(veiled(window(c.steps)), c.veiled) << c.steps;
}

// The hero counts the players the pollers found: those playing now, from the
// telemetry service, and those on the official server the links name. The
// status poller pings the built-in address until the links arrive and then
// sleeps its round, shortened here so the links' address is pinged next.
TEST_F(HomePlay, TheHeroCountsThePlayersNowAndOnTheOfficialServer) {
    support::FakeHttp telemetry;
    telemetry.route("GET", "/v1/live", support::Reply{.body = R"({"playing":12345})"});
    support::FakeStatusServer official(3, 20);
    support::FakeGithub github;
    github.put_main_file(http_agent::launcher_repository(), "launcher/links.json",
                         R"({"official_server": ")" + official.address() + "\"}");
    overrides = github.overrides_file(home.path());
    auto facts = window("wait-for playing-now 12,345; wait-for official-players 3",
                        {{"TORVANE_TELEMETRY_URL", telemetry.url()}, {"TORVANE_TEST_POLL_MS", "300"}});
    EXPECT_EQ(text_of(facts, "playing-now"), "\u00b7 12,345 playing now");
    EXPECT_EQ(text_of(facts, "official-players"), "\u00b7 3 on the official SMP");
}

// The shown element's opacity first: both looks name some elements alike.
double opacity(const json::Value& facts, std::string_view id) {
    for (const bool visible_only : {true, false})
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && (!visible_only || *e.find("visible")->as_bool())) {
                const auto* o = e.find("opacity");
                return o && o->as_f64() ? *o->as_f64() : 1.0;
            }
    return -1;
}

// The Multiplayer tab pings each saved server once: one that answers reads
// its players in green and joins, one that does not reads Offline with its
// Join dimmed and inert. The add form refuses an empty address and keeps
// what was typed; an add goes to servers.dat, and a removal asks twice.
TEST_F(HomePlay, MultiplayerPingsJoinsAddsAndRemovesSavedServers) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    // The official server is on the list already for this folder: nothing pings the real one.
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    support::FakeStatusServer up(3, 20);
    const auto down = fmt::format("127.0.0.1:{}", support::closed_port());
    ASSERT_EQ(command({"multiplayer", "add", up.address(), "--name", "Up"}).exit_code, 0);
    ASSERT_EQ(command({"multiplayer", "add", down, "--name", "Down"}).exit_code, 0);

    const fs::path go = home / "go";
    auto facts = window("click home-tab-Multiplayer; wheel hero -3000; wait-for server-0-detail of 20; "
                        "wait-for server-1-detail Offline; "
                        "click server-1-join; wait 200; click server-0-join; wait-for play-label Stop; touch " +
                            go.string() + "; wait-for play-label Play",
                        {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_EQ(text_of(facts, "servers-count"), "2 servers in Torvane");
    EXPECT_EQ(text_of(facts, "server-0-detail"), up.address() + " \u00b7 3 of 20");
    EXPECT_EQ(text_of(facts, "server-1-detail"), down + " \u00b7 Offline");
    EXPECT_NEAR(opacity(facts, "server-1-join"), 0.4, 1e-6);
    const auto started = recorded();
    EXPECT_NE(started.find(R"("--server",")" + up.address() + "\""), std::string::npos) << started;
    EXPECT_EQ(started.find(down), std::string::npos) << "the offline server's Join starts nothing: " << started;

    // An empty address is refused under the header, the error line padded
    // inside the list's edges.
    facts = window("click home-tab-Multiplayer; wheel hero -3000; wait-for server-add; click server-add; wait-for server-address; "
                   "click server-save; wait-for servers-error");
    const window_test::GrabFacts refused{facts};
    EXPECT_FALSE(refused.text("servers-error").empty());
    for (const auto& [side, padding] : {std::pair("leftPadding", 12), {"rightPadding", 12}, {"bottomPadding", 8}})
        EXPECT_EQ(refused.number("servers-error", side, 0), padding) << side;

    // An empty address is refused with the form kept; a named one is added.
    facts = window("click home-tab-Multiplayer; wheel hero -3000; wait-for server-add; click server-add; wait-for server-address; "
                   "click server-name; type Friends; click server-save; wait-for servers-error; "
                   "click server-address; type friends.example; click server-save; wait-for server-2-title Friends");
    EXPECT_FALSE(shown(facts, "server-address")) << "a successful add closes the form";
    auto listed = command({"--json", "multiplayer", "list"});
    EXPECT_NE(listed.out.find("friends.example"), std::string::npos) << listed.out;

    facts = window("click home-tab-Multiplayer; wheel hero -3000; wait-for server-2-title; hover server-2; wait-for server-2-delete; "
                   "click server-2-delete; wait-for server-2-remove; hover server-0; wait-for server-2-remove; "
                   "click server-2-remove; wait-gone server-2");
    EXPECT_EQ(text_of(facts, "servers-count"), "2 servers in Torvane");
    listed = command({"--json", "multiplayer", "list"});
    EXPECT_EQ(listed.out.find("friends.example"), std::string::npos) << listed.out;
}

// A saved server's Join asks what Play asks: it is dimmed while the build
// still needs preparing and while a preparation runs, and live otherwise.
TEST_F(HomePlay, ASavedServersJoinIsDimmedWhileTheGameCannotStart) {
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    support::FakeStatusServer up(3, 20);
    ASSERT_EQ(command({"multiplayer", "add", up.address(), "--name", "Friends"}).exit_code, 0);
    const fs::path resources = home / "launcher/versions/v2026.1.1/.local/torvane-client/26.3/torvane-resources.json";
    struct Case {
        const char* what;
        bool prepared;
        const char* page;
        double opacity;
    };
    const Case cases[] = {
        {"a prepared build", true, "", 1},
        {"a build that needs preparing", false, "", 0.4},
        {"a preparation under way", true, "getting-ready", 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prepared) std::ofstream(resources) << "[]";
        else fs::remove(resources);
        std::map<std::string, std::string> extra;
        if (*c.page) extra["TORVANE_LAUNCHER_PAGE"] = c.page;
        // The server answers: what dims Join is the game's state alone.
        const auto facts = window("click home-tab-Multiplayer; wait-for server-0-detail of 20; wait 300", extra);
        EXPECT_NEAR(opacity(facts, "server-0-join"), c.opacity, 1e-6);
    }
}

// A saved server's row holds the kit's buttons: Join, the 36 px glass button
// (dimmed to 40% with the arrow for a server that is offline), the bin the
// pointer brings in as the kit's icon button with its 8% ink layer, and the
// form's Add the kit's 44 px primary button on full ink.
TEST_F(HomePlay, SavedServerRowsAndTheFormUseTheKitsButtons) {
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    support::FakeStatusServer up(3, 20);
    ASSERT_EQ(command({"multiplayer", "add", up.address(), "--name", "Up"}).exit_code, 0);
    ASSERT_EQ(command({"multiplayer", "add", fmt::format("127.0.0.1:{}", support::closed_port()), "--name", "Down"}).exit_code, 0);
    const std::string open = "click home-tab-Multiplayer; wait-for server-0-detail of 20; wait-for server-1-detail Offline; ";
    const auto green_at = [&](const window_test::GrabFacts& facts, std::string_view id, double dx) {
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        EXPECT_TRUE(shot && facts.element(id)) << id;
        if (!shot || !facts.element(id)) return 0;
        const auto y = static_cast<std::size_t>(facts.number(id, "y") + facts.number(id, "height") / 2);
        const auto x = static_cast<std::size_t>(facts.number(id, "x") + dx);
        return static_cast<int>(shot->rgba[(y * shot->width + x) * 4 + 1]);
    };
    const auto over = [](int under, double alpha) { return static_cast<int>(std::lround(under + (255 - under) * alpha)); };

    const window_test::GrabFacts live{window(open + "hover server-0-join; wait 200")};
    EXPECT_EQ(live.number("server-0-join", "height"), 36);
    EXPECT_NEAR(live.number("server-0-join-label", "x") - live.number("server-0-join", "x"), 14, 1);
    EXPECT_EQ(live.grab.find("cursor")->as_string()->view(), "pointing-hand");
    // Reached from its row's title, as a pointer comes to it.
    const window_test::GrabFacts dimmed{window(open + "hover server-1-title; wait 100; hover server-1-join; wait 200")};
    EXPECT_NEAR(dimmed.opacity("server-1-join"), 0.4, 1e-6);
    EXPECT_EQ(dimmed.grab.find("cursor")->as_string()->view(), "arrow") << "a Join that cannot start shows no pointing hand";

    const window_test::GrabFacts bin{window(open + "hover server-0; wait-for server-0-delete; hover server-0-delete; wait 200; grab " +
                                            (fs::path(TEST_SHOTS_DIR) / "home-server-bin-dark-glass.png").string())};
    EXPECT_EQ(bin.number("server-0-delete", "width"), 36);
    EXPECT_TRUE(bin.shown("server-0-delete-fade"));
    EXPECT_NEAR(green_at(bin, "server-0-delete", 3), over(green_at(bin, "server-0-delete", -3), 0.08), 2) << "8% ink";

    const window_test::GrabFacts form{window(open + "click server-add; wait-for server-address; hover servers-count; wait 200; grab " +
                                             (fs::path(TEST_SHOTS_DIR) / "home-server-form-dark-glass.png").string())};
    EXPECT_EQ(form.number("server-save", "height"), 44);
    EXPECT_EQ(form.text("server-save-label"), "Add");
    EXPECT_NEAR(green_at(form, "server-save", 4), 255, 2) << "full ink";
    EXPECT_NEAR(form.number("server-save-label", "x") - form.number("server-save", "x"), 16, 1);
}

// An empty list says so on one line with its link; the link opens the form
// under a header counting none.
TEST_F(HomePlay, MultiplayerWithoutServersOffersToAddOne) {
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    auto facts = window("click home-tab-Multiplayer; wait-for servers-empty; click server-add; wait-for servers-count");
    EXPECT_EQ(text_of(facts, "servers-count"), "0 servers in Torvane");
    EXPECT_TRUE(shown(facts, "server-address"));
    EXPECT_TRUE(shown(facts, "server-save"));
}

// Join in the invite field (enabled by a code that decodes) and the servers
// header's "Add server" are the kit's glass buttons: 14 px in from each side,
// 8% ink, Join 40 px high and "Add server" 36 px with the plus icon before its
// label.
TEST_F(HomePlay, JoinAndAddServerAreGlassButtons) {
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    const window_test::GrabFacts facts{window("click friend-code; type abcd-efgh; click home-tab-Multiplayer; wait-for servers-empty; "
                                              "click server-add; wait-for servers-count; wait 200")};
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    // The empty tab's link shares "server-add"; the shown element is the button.
    const auto number = [&](std::string_view id, std::string_view field) {
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) {
                const auto* v = e.find(field);
                if (const auto* f = v->as_f64()) return *f;
                if (const auto* u = v->as_u64()) return static_cast<double>(*u);
                return static_cast<double>(*v->as_i64());
            }
        return -1.0;
    };
    struct Case {
        const char* id;
        const char* label;
        double height;
        bool icon;
    };
    for (const auto& c : {Case{"join-friend", "Join", 40, false}, Case{"server-add", "Add server", 36, true}}) {
        SCOPED_TRACE(c.id);
        const std::string id = c.id;
        EXPECT_EQ(facts.text(id + "-label"), c.label);
        EXPECT_EQ(number(id, "height"), c.height);
        EXPECT_EQ(facts.shown(id + "-icon"), c.icon);
        const double first = c.icon ? number(id + "-icon", "x") : number(id + "-label", "x");
        EXPECT_NEAR(first - number(id, "x"), 14, 1) << "the left padding";
        EXPECT_NEAR(number(id, "x") + number(id, "width") - number(id + "-label", "x") - number(id + "-label", "width"), 14, 1)
            << "the right padding";
        if (c.icon) {
            EXPECT_NEAR(number(id + "-label", "x") - number(id + "-icon", "x") - number(id + "-icon", "width"), 8, 1);
        }
        // The fill at the left padding against what lies just left of the button.
        const auto y = static_cast<std::size_t>(number(id, "y") + c.height / 2), x = static_cast<std::size_t>(number(id, "x"));
        const auto green = [&](std::size_t px) { return static_cast<int>(shot->rgba[(y * shot->width + px) * 4 + 1]); };
        EXPECT_NEAR(green(x + 4), green(x - 3) + (255 - green(x - 3)) * 0.08, 2) << "8% ink";
    }
}

// The Multiplayer tab with a server that answered and the add form open,
// kept as home-multiplayer-<look>.png under test-shots in both glass looks
// and the nord theme's two.
TEST_F(HomePlay, MultiplayerGrabsInEveryLook) {
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    support::FakeStatusServer up(3, 20);
    ASSERT_EQ(command({"multiplayer", "add", up.address(), "--name", "Friends"}).exit_code, 0);
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    for (const auto& [look, settings] : std::vector<std::pair<std::string, std::string>>{
             {"dark-glass", R"({"appearance": "dark"})"},
             {"light-glass", R"({"appearance": "light"})"},
             {"nord-dark", R"({"appearance": "dark", "theme": "nord"})"},
             {"nord-light", R"({"appearance": "light", "theme": "nord"})"}}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << settings;
        const fs::path shot = shots / ("home-multiplayer-" + look + ".png");
        fs::remove(shot);
        // The flat look's cards show the name and address alone.
        const bool glass = look.ends_with("glass");
        const auto facts = window(std::string("click home-tab-Multiplayer; ") +
                                      (glass ? "wait-for server-0-detail of 20; " : "wait-for server-row-0-name Friends; ") +
                                      "click server-add; wait-for server-address; grab " + shot.string());
        if (glass) EXPECT_EQ(text_of(facts, "servers-count"), "1 server in Torvane");
        else EXPECT_EQ(text_of(facts, "server-row-0-address"), up.address());
        EXPECT_TRUE(fs::is_regular_file(shot));
    }
}

// The flat Multiplayer tab: with no server its note, hidden while the form
// is open; an added server's card with Join and Remove; Remove asks "Remove
// it from the list?" with Keep, which keeps it, and Remove, which takes it
// out of servers.dat. Kept as home-multiplayer-flat-*.png under test-shots.
TEST_F(HomePlay, TheFlatMultiplayerTabAsksBeforeRemovingAServer) {
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    auto facts = window("click home-tab-Multiplayer; wait-for servers-empty; grab " +
                        (shots / "home-multiplayer-flat-empty.png").string() +
                        "; click server-add; wait-for server-address; click server-name; type Friends; "
                        "click server-address; type friends.example; click server-save; "
                        "wait-for server-row-0-address friends.example; click server-delete-0; "
                        "wait-for server-question-0 Remove it from the list?; grab " + (shots / "home-multiplayer-flat-asked.png").string() +
                        "; click server-keep-0; wait-for server-join-0");
    EXPECT_EQ(text_of(facts, "server-row-0-name"), "Friends");
    EXPECT_TRUE(shown(facts, "server-delete-0")) << "Keep leaves the server listed";
    auto listed = command({"--json", "multiplayer", "list"});
    EXPECT_NE(listed.out.find("friends.example"), std::string::npos) << listed.out;

    facts = window("click home-tab-Multiplayer; wait-for server-delete-0; click server-delete-0; "
                   "wait-for server-remove-0; click server-remove-0; wait-for servers-empty");
    EXPECT_EQ(text_of(facts, "servers-empty"), "No servers yet: add one here or in the game's Multiplayer screen.");
    listed = command({"--json", "multiplayer", "list"});
    EXPECT_EQ(listed.out.find("friends.example"), std::string::npos) << listed.out;
}

// A server another program took out of the list between the two clicks:
// Remove names the armed row, removes neither the row that moved up into its
// place nor the armed server where it now sits, and writes nothing.
TEST_F(HomePlay, RemovingAServerGoneMeanwhileSaysSo) {
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    for (const auto& [name, address] : {std::pair{"Alpha", "alpha.example"}, std::pair{"Beta", "beta.example"}})
        ASSERT_EQ(command({"multiplayer", "add", address, "--name", name}).exit_code, 0);
    const fs::path armed = home / "armed", gone = home / "gone";
    std::string left;
    std::thread other([&] {
        for (int i = 0; i < 2400 && !fs::exists(armed); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        command({"multiplayer", "remove", "Alpha"});
        left = support::read_file(home / "game/servers.dat");
        std::ofstream(gone) << "";
    });
    const auto facts = window("click home-tab-Multiplayer; wait-for server-delete-1; click server-delete-1; "
                              "wait-for server-remove-1; touch " + armed.string() + "; wait-file " + gone.string() +
                              "; click server-remove-1; wait-for servers-error; wait-for server-row-0-name Beta");
    other.join();
    EXPECT_EQ(text_of(facts, "servers-error-text"), "There is no server 2.");
    EXPECT_FALSE(shown(facts, "server-row-1-name")) << "the list is read again";
    EXPECT_EQ(support::read_file(home / "game/servers.dat"), left) << "nothing is written";
}

// Share log… asks first; Upload sends every line of the console (a search
// hiding some changes nothing) with the player's name taken out, shows the
// link, and a second upload keeps the first one's token: Delete it deletes
// both uploads, each with its token. Copy puts a third upload's link away,
// and with it Delete it.
TEST_F(HomePlay, TheConsoleSharesItsLogAndDeletesItAgain) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    support::FakeHttp paste;
    int uploads = 0;
    paste.route("POST", "/paste/log", [&uploads](const support::LoggedRequest&) {
        const std::string id = ++uploads == 1 ? "abc" : uploads == 2 ? "def" : "ghi";
        return support::Reply{.body = fmt::format(
                                  R"({{"success": true, "id": "{0}", "url": "https://paste.example/{0}", "token": "secret-{0}"}})", id)};
    });
    paste.route("DELETE", "/paste/log/abc", support::Reply{.body = "{}"});
    paste.route("DELETE", "/paste/log/def", support::Reply{.body = "{}"});
    const fs::path go = home / "go";
    auto facts = window("click play; wait-for play-label Stop; click home-tab-Console; wheel hero -3000; wait-for console-count; "
                        "click console-search; type loading; click console-share; wait-for console-share-yes; "
                        "click console-share-yes; wait-for console-shared paste.example/abc; click console-share; "
                        "wait-for console-share-yes; click console-share-yes; wait-for console-shared paste.example/def; "
                        // The note goes as the deletions start; Share log… waits for them to end.
                        "click console-unshare; wait-gone console-shared; wait-gone console-share-sending; "
                        "click console-share; wait-for console-share-yes; "
                        "click console-share-yes; wait-for console-shared paste.example/ghi; click console-copy; "
                        "wait-gone console-shared; grab-facts " + (home / "copied").string() + "; touch " + go.string() +
                        "; wait-for play-label Play",
                        {{"STAND_IN_PRINT", "Torvane: first frame\nLoading world for Bob\nDone\n"},
                         {"STAND_IN_WAIT_FOR", go.string()},
                         {"TORVANE_LAUNCHER_PASTE_URL", paste.url("/paste")}});
    const auto requests = paste.requests();
    ASSERT_EQ(requests.size(), 5u);
    const auto sent = json::parse(requests[0].body);
    ASSERT_TRUE(sent) << requests[0].body;
    const std::string content(*sent->find("content")->as_string());
    EXPECT_NE(content.find("Torvane: first frame\n"), std::string::npos) << content;
    EXPECT_NE(content.find("Loading world for <private>\nDone\n"), std::string::npos) << content;
    EXPECT_EQ(content.find("Bob"), std::string::npos) << content;
    for (const auto& [at, id] : {std::pair{2, "def"}, std::pair{3, "abc"}}) {
        EXPECT_EQ(requests[at].method, "DELETE");
        EXPECT_EQ(requests[at].path, std::string("/paste/log/") + id);
        EXPECT_EQ(requests[at].header("Authorization"), std::string("Bearer secret-") + id);
    }
    EXPECT_EQ(requests[4].method, "POST");
    const auto copied = json::parse(support::read_file(home / "copied/window.json"));
    ASSERT_TRUE(copied);
    EXPECT_FALSE(shown(*copied, "console-shared")) << "Copy put the link away";
    EXPECT_FALSE(shown(*copied, "console-unshare"));
    EXPECT_FALSE(shown(*copied, "console-share-error"));
    EXPECT_TRUE(shown(*copied, "console-copy"));
}

// A game with no lines yet: Upload sends the instance's logs/latest.log, and
// with none there says so under the question, which stays open; the paste
// service's refusal is shown as it says it.
TEST_F(HomePlay, TheConsoleSharesTheLastLogOrSaysThereIsNone) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    support::FakeHttp paste;
    paste.route("POST", "/paste/log", support::Reply{.status = 500, .body = "down"});
    const fs::path go = home / "go";
    // `after` is waited for under the failure before the game ends (and, with
    // no lines, the Console tab with it).
    const auto share = [&](const std::string& after) {
        return "click play; wait-for play-label Stop; click home-tab-Console; wheel hero -3000; wait-for console-share; "
               "click console-share; wait-for console-share-yes; click console-share-yes; "
               "wait-for console-share-error; " + after + "; touch " + go.string() + "; wait-for play-label Play";
    };
    const std::map<std::string, std::string> env{{"STAND_IN_WAIT_FOR", go.string()},
                                                 {"TORVANE_LAUNCHER_PASTE_URL", paste.url("/paste")}};
    auto facts = window(share("wait-for console-share-yes"), env);
    EXPECT_EQ(text_of(facts, "console-share-error"), "There is no log to share yet.");
    // The question stayed open above the failure.
    EXPECT_TRUE(paste.requests().empty());

    fs::remove(go);
    fs::create_directories(home / "game/logs");
    std::ofstream(home / "game/logs/latest.log") << "an earlier game of Bob\n";
    // A refused upload closes the question.
    facts = window(share("wait-gone console-share-question"), env);
    EXPECT_NE(text_of(facts, "console-share-error").find("didn't take the log"), std::string::npos)
        << text_of(facts, "console-share-error");
    ASSERT_EQ(paste.requests().size(), 1u);
    const auto sent = json::parse(paste.requests()[0].body);
    ASSERT_TRUE(sent) << paste.requests()[0].body;
    EXPECT_EQ(std::string(*sent->find("content")->as_string()), "an earlier game of <private>\n");
}

// The glass console's upload question answers with the kit's buttons:
// Cancel the glass one, Upload the 36 px primary one on full ink.
TEST_F(HomePlay, TheGlassConsolesUploadIsThePrimaryButton) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    const fs::path go = home / "go", mid = home / "mid";
    window("click play; wait-for play-label Stop; click home-tab-Console; wait-for console-share; click console-share; "
           "wait-for console-share-yes; reveal console-share-question; hover console-share-text; wait 200; grab-facts " +
               mid.string() + "; grab " +
               (fs::path(TEST_SHOTS_DIR) / "home-console-share-dark-glass.png").string() + "; touch " + go.string() +
               "; wait-for play-label Play",
           {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    const auto read = json::parse(support::read_file(mid / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts facts{*read};
    const auto shot = pictures::decode_picture_fitted(mid / "window.png", 8192);
    ASSERT_TRUE(shot);
    EXPECT_EQ(facts.text("console-share-yes-label"), "Upload");
    EXPECT_EQ(facts.number("console-share-yes", "height"), 36);
    EXPECT_NEAR(facts.number("console-share-yes-label", "x") - facts.number("console-share-yes", "x"), 16, 1);
    EXPECT_EQ(facts.element("console-share-yes-label")->find("textColour")->as_string()->view(), "#100a1f");
    const auto y = static_cast<std::size_t>(facts.number("console-share-yes", "y") + 18);
    const auto x = static_cast<std::size_t>(facts.number("console-share-yes", "x") + 4);
    EXPECT_GE(shot->rgba[(y * shot->width + x) * 4 + 1], 250) << "full ink";
    EXPECT_EQ(facts.number("console-share-no", "height"), 36);
}

// The console's own lines and buttons in each look: glass, the count in the
// kit's note box (12 px in); flat, the count a caption in the tab row, Copy, Share log… and
// Cancel text-only (in the caption's muted ink) and Upload a secondary
// button (in the text's ink, as an ordinary line).
TEST_F(HomePlay, TheConsolesNotesAndButtonsFollowTheLook) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    struct Look {
        const char* name;
        const char* settings;
        const char* running;
        bool glass;
    };
    for (const Look look : {Look{"glass", R"({"appearance": "dark"})", "Stop", true},
                            Look{"nord", R"({"appearance": "dark", "theme": "nord"})", "Running", false}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        const fs::path go = home / "go", before = home / "before", asked = home / "asked";
        fs::remove(go);
        fs::remove_all(before);
        fs::remove_all(asked);
        // The tools as they rest, then the question that Share log… asks.
        window(fmt::format("click play; wait-for play-label {}; wait-for home-tab-Console; click home-tab-Console; wait-for console-line-0; "
                           "grab-facts {}; click console-share; wait-for console-share-yes; reveal console-share-question; "
                           "hover console-count; wait 300; grab-facts {}; touch {}; wait-for play-label Play",
                           look.running, before.string(), asked.string(), go.string()),
               {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
        const auto resting = json::parse(support::read_file(before / "window.json"));
        const auto asking = json::parse(support::read_file(asked / "window.json"));
        ASSERT_TRUE(resting && asking);
        const window_test::GrabFacts tools{*resting}, question{*asking};
        if (look.glass) {
            EXPECT_EQ(tools.number("console-count", "x") - tools.number("console-search", "x"), 12);
            continue;
        }
        // Flat: the count is the tab row's header, at its right end and on its middle.
        const auto right = [&](std::string_view id) { return tools.number(id, "x") + tools.number(id, "width"); };
        const auto middle = [&](std::string_view id) { return tools.number(id, "y") + tools.number(id, "height") / 2; };
        EXPECT_EQ(right("console-count"), right("home-tab-actions"));
        EXPECT_NEAR(middle("console-count"), middle("home-tabs-strip-flat"), 0.5);
        EXPECT_LT(tools.number("console-count", "y") + tools.number("console-count", "height"),
                  tools.number("console-search", "y"));
        const auto colour = [](const window_test::GrabFacts& facts, std::string_view id) {
            const auto* e = facts.element(id);
            return e && e->find("textColour") ? std::string(e->find("textColour")->as_string()->view()) : std::string();
        };
        const auto muted = colour(tools, "console-count");
        EXPECT_EQ(colour(tools, "console-copy-label"), muted);
        EXPECT_EQ(colour(tools, "console-share-label"), muted);
        EXPECT_EQ(colour(question, "console-share-no-label"), muted);
        EXPECT_EQ(colour(question, "console-share-yes-label"), colour(question, "console-line-0"));
        EXPECT_NE(colour(question, "console-share-yes-label"), muted);
        EXPECT_EQ(question.number("console-share-yes", "height"), 34);
    }
}

// The flat console's tools fit the panel at every width: at 1180 px one row,
// the search and Follow at its left and the buttons at its right end; at 760
// px, too narrow for one row, the buttons go to a row of their own, still at
// the right end, and nothing overlaps or runs past the panel.
TEST_F(HomePlay, TheFlatConsolesToolsFitANarrowWindow) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const char* const tools[] = {"console-search", "console-follow", "console-copy", "console-share", "console-folder"};
    for (const char* appearance : {"dark", "light"})
        for (const int width : {760, 1180}) {
            SCOPED_TRACE(fmt::format("nord {} {}", appearance, width));
            std::ofstream(home / "launcher/settings.json")
                << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
            const fs::path go = home / "go", mid = home / "mid";
            fs::remove(go);
            fs::remove_all(mid);
            window(fmt::format("resize {} 800; click play; wait-for play-label Running; wait-for home-tab-Console; "
                               "click home-tab-Console; wait-for console-line-0; reveal console-lines; wait 200; "
                               "grab-facts {}; touch {}; wait-for play-label Play",
                               width, mid.string(), go.string()),
                   {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
            const auto read = json::parse(support::read_file(mid / "window.json"));
            ASSERT_TRUE(read);
            const window_test::GrabFacts facts{*read};
            struct Box {
                double left, top, right, bottom;
            };
            const auto box = [&](std::string_view id) {
                const double x = shown_number(facts, id, "x"), y = shown_number(facts, id, "y");
                return Box{x, y, x + shown_number(facts, id, "width"), y + shown_number(facts, id, "height")};
            };
            for (const char* id : tools) ASSERT_TRUE(shown_element(facts, id)) << id;
            // The lines box spans the panel, 12 px in from each side.
            const Box panel = box("console-lines");
            for (std::size_t i = 0; i < std::size(tools); ++i) {
                const Box a = box(tools[i]);
                EXPECT_GE(a.left, panel.left - 12) << tools[i];
                EXPECT_LE(a.right, panel.right + 12) << tools[i] << " runs past the panel";
                EXPECT_LE(a.bottom, panel.top - 12) << tools[i] << " over the lines";
                for (std::size_t j = i + 1; j < std::size(tools); ++j) {
                    const Box b = box(tools[j]);
                    const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
                    EXPECT_TRUE(apart) << tools[i] << " overlaps " << tools[j];
                }
            }
            EXPECT_NEAR(box("console-folder").right, panel.right + 12, 0.5) << "the buttons at the right end";
            const auto middle = [&](std::string_view id) { return (box(id).top + box(id).bottom) / 2; };
            EXPECT_NEAR(middle("console-follow"), middle("console-search"), 0.5);
            EXPECT_NEAR(middle("console-share"), middle("console-copy"), 0.5);
            EXPECT_NEAR(middle("console-folder"), middle("console-copy"), 0.5);
            if (width == 1180) EXPECT_NEAR(middle("console-copy"), middle("console-search"), 0.5) << "one row";
            else EXPECT_GT(box("console-copy").top, box("console-search").bottom) << "a row of their own";
        }
}

// While an upload runs, "Share log…" is faded and shows the arrow, not the
// pointing hand.
TEST_F(HomePlay, TheConsolesShareIsDimmedWithTheArrowWhileAnUploadRuns) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    const fs::path go = home / "go", mid = home / "mid", answer = home / "answer";
    support::FakeHttp paste;
    // The upload is held until the test has looked at the busy console.
    paste.route("POST", "/paste/log", [answer](const support::LoggedRequest&) {
        for (int i = 0; i < 600 && !fs::exists(answer); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return support::Reply{.body = R"({"success": true, "id": "abc", "url": "https://paste.example/abc", "token": "t"})"};
    });
    window("click play; wait-for play-label Stop; click home-tab-Console; wheel hero -3000; wait-for console-count; "
           "click console-share; wait-for console-share-yes; click console-share-yes; wait-for console-share-sending; "
           "hover console-count; wait 100; hover console-share; wait 200; click console-share; wait 200; grab-facts " +
               mid.string() + "; touch " + answer.string() + "; wait-for console-shared paste.example/abc; touch " +
               go.string() + "; wait-for play-label Play",
           {{"STAND_IN_PRINT", "Torvane: first frame\n"},
            {"STAND_IN_WAIT_FOR", go.string()},
            {"TORVANE_LAUNCHER_PASTE_URL", paste.url("/paste")}});
    const auto read = json::parse(support::read_file(mid / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts busy{*read};
    EXPECT_NEAR(busy.opacity("console-share"), 0.4, 1e-6);
    EXPECT_EQ(busy.grab.find("cursor")->as_string()->view(), "arrow");
    EXPECT_EQ(paste.requests().size(), 1u);
}

// The console is the last game's: once it ended and another instance is
// selected, its folder button still opens the played instance's logs.
TEST_F(HomePlay, TheConsoleKeepsTheLastGamesFolderWhenAnotherInstanceIsSelected) {
    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const fs::path go = home / "go";
    auto facts = window("click play; wait-for play-label Stop; touch " + go.string() +
                            "; wait-for play-label Play; click side-instance-other; wait-for hero-title Other; "
                            "click home-tab-Console; wait-for console-folder; click console-folder; wait 300",
                        {{"STAND_IN_PRINT", "Torvane: first frame\n"},
                         {"STAND_IN_WAIT_FOR", go.string()},
                         {"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                         {"SCRIPTED_PROGRAM", opener.variable()},
                         {"XDG_RUNTIME_DIR", (home / "run").string()}});
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{(home / "game/logs").string()}}));
}

const fs::path jdk =
#if defined(__aarch64__)
    "/usr/lib/jvm/java-17-openjdk-arm64";
#else
    "/usr/lib/jvm/java-17-openjdk-amd64";
#endif

// A game that writes how the JVM started it into seen.txt of its working
// folder, prints two lines and waits for the file "go" there.
const char* game_source = R"(
import java.lang.management.ManagementFactory;
import java.nio.file.*;
public class Main {
    public static void main(String[] args) throws Exception {
        StringBuilder out = new StringBuilder();
        for (String a : ManagementFactory.getRuntimeMXBean().getInputArguments()) out.append("jvm ").append(a).append('\n');
        for (String a : args) out.append("arg ").append(a).append('\n');
        out.append("dir ").append(System.getProperty("user.dir")).append('\n');
        Files.writeString(Path.of(System.getProperty("user.dir"), "seen.txt"), out.toString());
        System.out.println("game started");
        System.out.println("game still running");
        while (!Files.exists(Path.of(System.getProperty("user.dir"), "go"))) Thread.sleep(20);
    }
})";

std::string game_jar(const fs::path& dir) {
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src/Main.java") << game_source;
    auto javac = support::run_program((jdk / "bin/javac").native(),
                                      {"-d", (dir / "classes").native(), (dir / "src/Main.java").native()});
    if (javac.exit_code != 0) throw std::runtime_error(javac.err);
    auto jar = support::run_program((jdk / "bin/jar").native(), {"--create", "--file", (dir / "out.jar").native(), "-C",
                                                                 (dir / "classes").native(), "."});
    if (jar.exit_code != 0) throw std::runtime_error(jar.err);
    return *platform::read_bytes(dir / "out.jar");
}

support::MojangWorld java_world(const fs::path& dir) {
    support::MojangWorld world;
    world.client_jar = game_jar(dir);
    return world;
}

// A Java Edition instance plays on JDK 17 from its folder with the launcher's
// memory flag; its lines reach the window, and its time is recorded.
TEST(HomeJava, PlayStartsTheJvmFromTheInstanceFolder) {
    support::TempDir home;
    support::FakeMojang mojang(java_world(home / "jar"));
    const auto overrides = mojang.overrides_file(home.path());
    fs::create_directories(home / "jvm");
    fs::create_directory_symlink(jdk, home / "jvm/jdk-17");
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_ENDPOINT_OVERRIDES", overrides.native()},
                {"TORVANE_JAVA_SEARCH_ROOTS", (home / "jvm").native()},
                {"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"}});
    const auto run = [&](const std::vector<std::string>& args) {
        auto ran = window_test::run_program(support::launcher_path(), args, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return ran;
    };
    run({"instance", "create", "J", "--minecraft", mojang.world().version});
    run({"instance", "select", "J"});
    run({"account", "offline", "Steve"});
    const fs::path folder = home / "game/instances/j";
    window_test::headless_window(env, home / "grab",
                                 "wait-for play-label Play; click play; wait-file " + (folder / "seen.txt").string() +
                                     "; wait-for play-label Stop; touch " + (folder / "go").string() +
                                     "; wait-for play-label Play; wait-for play-time Last played",
                                 {}, {.binding_loops = false});
    const auto seen = support::read_file(folder / "seen.txt");
    EXPECT_NE(seen.find("jvm -Xmx4096M\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("dir " + folder.string() + "\n"), std::string::npos) << seen;
    auto listed = window_test::run_program(support::launcher_path(), {"--json", "instance", "list"}, env);
    auto all = json::parse(listed.out);
    ASSERT_TRUE(all) << listed.out;
    bool played = false;
    for (const auto& entry : *all->as_array())
        if (entry.find("id")->as_string()->view() == "j") played = !entry.find("last_played_ms")->is_null();
    EXPECT_TRUE(played) << listed.out;
}

// Play on a build whose game data is not prepared prepares it first, with
// the build's own tool found beside the player's Minecraft, Java and the
// server jar from Mojang, the way `prepare` does, and then starts the game;
// a preparation that fails says why and starts nothing.
TEST(HomePrepare, PlayPreparesTheBuildFirstAndOnlyThenStartsIt) {
    support::TempDir home;
    const auto& install = support::minecraft_install();
    install.lay_out_official(home / ".minecraft");
    const fs::path build = home / "launcher/versions/v2026.1.1";
    support::lay_out_parity_version(build);
    fs::copy_file(STAND_IN_CLIENT, build / "torvane-client");
    // The build's own preparer: it waits to be let go, then leaves what a
    // preparation leaves, or fails while `fail` exists.
    const fs::path stage = home / "stage";
    fs::create_directories(stage);
    std::ofstream(fs::path(stage / "torvane-resources.json").string()) << "[]";
    support::put_resource_groups(stage);
    {
        std::ofstream tool(build / "torvane-prepare");
        tool << "#!/bin/sh\n[ \"$1\" = --root ] || exit 0\necho 'The build prepares itself'\n"
             << "while [ ! -e '" << (home / "let-go").string() << "' ]; do sleep 0.05; done\n"
             << "if [ -e '" << (home / "fail").string() << "' ]; then echo 'error: no room' >&2; exit 3; fi\n"
             << "mkdir -p \"$2/.local/torvane-client/1.21.4\" && cp -R '" << stage.string()
             << "/.' \"$2/.local/torvane-client/1.21.4/\"\n";
    }
    fs::permissions(build / "torvane-prepare", fs::perms::owner_all);
    support::FakeMojang mojang;
    mojang.serve(fmt::format("https://piston-data.mojang.com/v1/objects/{}/server.jar", install.server_sha1),
                 install.server_jar);
    fs::create_directories(home / "no-jdks");
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"TORVANE_ENDPOINT_OVERRIDES", mojang.overrides_file(home.path()).string()},
                {"TORVANE_JAVA_SEARCH_ROOTS", (home / "no-jdks").string()},
                {"JAVA_HOME", jdk.string()},
                {"PATH", "/usr/bin:/bin"},
                {"STAND_IN_RECORD", (home / "record.json").string()},
                {"STAND_IN_PRINT", "Torvane: first frame\n"},
                {"STAND_IN_WAIT_FOR", (home / "go").string()}});
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Bob"}, env).exit_code, 0);
    const auto window = [&](const std::string& steps) {
        return window_test::headless_window(env, home / "grab", steps, {}, {.binding_loops = false});
    };
    const std::string let_go = "touch " + (home / "let-go").string();

    std::ofstream(home / "fail");
    auto facts = window("click play; wait-for play-label Preparing; wait-for prepare-line The build prepares itself; " +
                        let_go + "; wait-for prepare-error-text exit code: 3; wait-for play-label Play");
    const auto text_of = [](const json::Value& all, std::string_view id) {
        for (const auto& e : *all.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id)
                if (const auto* text = e.find("text"); text && text->as_string()) return std::string(*text->as_string());
        return std::string("(none)");
    };
    EXPECT_EQ(text_of(facts, "prepare-error-text"), "Exited with exit code: 3");
    EXPECT_FALSE(fs::exists(home / "record.json")) << "a failed preparation starts nothing";

    fs::remove(home / "fail");
    fs::remove(home / "let-go");
    facts = window("click play; wait-for play-label Preparing; wait-for prepare-line The build prepares itself; grab-facts " +
                   (home / "preparing").string() + "; " + let_go + "; wait-for play-label Stop; touch " +
                   (home / "go").string() + "; wait-for play-label Play");
    {
        // While the build's own preparer runs, the first three steps are done and Prepare is the current one.
        const window_test::GrabFacts mid{*json::parse(support::read_file(home / "preparing/window.json"))};
        const auto colour_of = [&](const std::string& step) {
            const auto* e = mid.element("prepare-step-state-" + step);
            return e ? std::string(e->find("textColour")->as_string()->view()) : std::string("(none)");
        };
        EXPECT_EQ(colour_of("Sounds"), colour_of("Game files"));
        EXPECT_EQ(colour_of("Java"), colour_of("Game files"));
        EXPECT_NE(colour_of("Prepare"), colour_of("Sounds")) << "Prepare is lit while the preparer runs";
    }
    // Bob plays offline: that is the line under Play once the game starts.
    EXPECT_EQ(text_of(facts, "play-error-text"), "Playing offline: Bob");
    EXPECT_EQ(text_of(facts, "prepare-error-text"), "");
    const auto started = support::read_file(home / "record.json");
    EXPECT_NE(started.find(R"("--name","Bob")"), std::string::npos) << "the game started once prepared: " << started;
    EXPECT_TRUE(fs::is_regular_file(build / ".local/torvane-client/1.21.4/torvane-resources.json"));
    auto versions = window_test::run_program(support::launcher_path(), {"versions", "--installed"}, env);
    EXPECT_NE(versions.out.find("v2026.1.1  prepared"), std::string::npos) << versions.out;

    // The preparing look as a preview: made-up figures, the time left and the waiting Play.
    env["TORVANE_LAUNCHER_PAGE"] = "getting-ready";
    facts = window("wait-for prepare-time min left");
    EXPECT_EQ(text_of(facts, "prepare-line"), "Downloading Minecraft 1.21.4 from Mojang \u00b7 1,754 of 5,160 files");
    EXPECT_EQ(text_of(facts, "prepare-time"), "about 2 min left");
    EXPECT_EQ(text_of(facts, "play-label"), "Preparing\u2026") << "no download behind it";

    // The flat look shows the same panel under its cards.
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    facts = window("wait-for prepare-time min left");
    EXPECT_EQ(text_of(facts, "prepare-line"), "Downloading Minecraft 1.21.4 from Mojang \u00b7 1,754 of 5,160 files");
    EXPECT_EQ(text_of(facts, "prepare-time"), "about 2 min left");
    EXPECT_TRUE(shown(facts, "flat-getting-ready"));
    // The glass hero's panel is there too, hidden: the flat one is what shows.
    const auto seen = [&](std::string_view id) {
        return std::ranges::any_of(*facts.find("elements")->as_array(), [&](const json::Value& e) {
            return e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool();
        });
    };
    for (const auto* id : {"prepare-panel", "prepare-line", "prepare-time", "prepare-step-Game files"})
        EXPECT_TRUE(seen(id)) << id;
}


// A build whose pinned Minecraft comes from Mojang (the player has none of
// their own), every file of it taking `each` to come, slow enough to watch
// the download; the window's settings are `settings`. Gives the runs' environment.
std::map<std::string, std::string> slowly_downloaded_build(const support::TempDir& home, support::FakeMojang& mojang,
                                                           const std::string& settings,
                                                           std::chrono::milliseconds each = std::chrono::milliseconds(1500)) {
    for (const auto& url : mojang.all_urls()) mojang.slow(url, each);
    const fs::path build = home / "launcher/versions/v2026.1.1";
    support::lay_out_parity_version(build);
    std::ofstream(build / "research-lock.json")
        << fmt::format(R"({{"minecraft": {{"version": "{}", "java_major": 17, "client_sha1": "{}", )"
                       R"("server_sha1": "{}", "manifest_sha1": "{}"}}}})",
                       mojang.world().version, support::sha1_hex(mojang.world().client_jar), std::string(40, 'e'),
                       mojang.version_file_sha1());
    fs::copy_file(STAND_IN_CLIENT, build / "torvane-client");
    std::ofstream(build / "torvane-prepare") << "#!/bin/sh\nexit 3\n";
    fs::permissions(build / "torvane-prepare", fs::perms::owner_all);
    std::ofstream(home / "launcher/settings.json") << settings;
    fs::create_directories(home / "no-jdks");
    auto env = window_test::data_roots(home.path().string());
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"TORVANE_ENDPOINT_OVERRIDES", mojang.overrides_file(home.path()).string()},
                {"TORVANE_JAVA_SEARCH_ROOTS", (home / "no-jdks").string()},
                {"JAVA_HOME", jdk.string()},
                {"PATH", "/usr/bin:/bin"}});
    return env;
}

// A download that has fetched none of its files yet is a known start: at "0
// of" its total the bar stands at its least fill, not the shuttle that moves
// when nothing can be told, in both looks.
TEST(HomePrepare, ADownloadAtItsFirstFileShowsAKnownBarNotTheShuttle) {
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "dark", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        support::TempDir home;
        support::FakeMojang mojang;
        const auto env = slowly_downloaded_build(home, mojang, settings);
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Bob"}, env).exit_code, 0);
        const fs::path start = home / "start";
        window_test::headless_window(env, home / "grab",
                                     "click play; wait-for prepare-line Mojang \u00b7 0 of; grab-facts " + start.string() +
                                         "; wait-for play-label Play",
                                     {}, {.binding_loops = false});
        auto facts = json::parse(support::read_file(start / "window.json"));
        ASSERT_TRUE(facts);
        // Both looks hold the panel, one of them hidden: the one shown counts.
        const auto shown_one = [&](std::string_view id) -> const json::Value* {
            for (const auto& e : *facts->find("elements")->as_array())
                if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return &e;
            return nullptr;
        };
        const auto* line = shown_one("prepare-line");
        const auto* bar = shown_one("prepare-bar");
        const auto* fill = shown_one("prepare-bar-fill");
        ASSERT_TRUE(line && bar && fill);
        const auto number = [](const json::Value& e, std::string_view field) {
            const auto* v = e.find(field);
            if (const auto* i = v->as_i64()) return static_cast<double>(*i);
            return v->as_f64() ? *v->as_f64() : v->as_u64() ? static_cast<double>(*v->as_u64()) : -1.0;
        };
        const std::string said(*line->find("text")->as_string());
        EXPECT_TRUE(said.starts_with("Downloading Minecraft 1.21.4 from Mojang \u00b7 0 of ")) << said;
        ASSERT_GT(number(*bar, "width"), 0);
        // The least fill a known bar draws, still at the left edge: no shuttle.
        EXPECT_NEAR(number(*fill, "width"), 0.02 * number(*bar, "width"), 0.5);
        EXPECT_EQ(number(*fill, "x"), number(*bar, "x"));
    }
}

// While a preparation downloads, the flat play card is the kit's Primary large
// button telling how far it is (at least 260 px, no click: the arrow, no tab
// stop) and the kit's Quiet Cancel centred on its line, in both appearances;
// Cancel stops the download and the preparation says so.
TEST(HomePrepare, TheFlatCardWhileDownloadingIsTheKitsProgressAndCancelButtons) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        support::TempDir home;
        support::FakeMojang mojang;
        // The first files slow enough that the grabs and Cancel come while they do.
        const auto env = slowly_downloaded_build(home, mojang, fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance),
                                                 std::chrono::seconds(5));
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Bob"}, env).exit_code, 0);
        const fs::path during = home / "during";
        const auto after = window_test::headless_window(
            env, home / "grab",
            "click play; wait-for download-cancel; hover play; wait 200; grab-facts " + during.string() + "; grab " +
                (fs::path(TEST_SHOTS_DIR) / fmt::format("home-getting-ready-flat-{}.png", appearance)).string() +
                "; click download-cancel; wait-for prepare-error-text Download cancelled",
            {}, {.binding_loops = false});
        const auto read = json::parse(support::read_file(during / "window.json"));
        ASSERT_TRUE(read);
        // Both looks name their buttons alike, one of them hidden: the one shown counts.
        const auto seen = [&](std::string_view id) -> const json::Value& {
            static const json::Value none(json::Object{});
            for (const auto& e : *read->find("elements")->as_array())
                if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return e;
            ADD_FAILURE() << "no " << id << " shown";
            return none;
        };
        const auto number = [&](std::string_view id, std::string_view field) {
            const auto* v = seen(id).find(field);
            if (!v) return -1.0;
            if (const auto* f = v->as_f64()) return *f;
            return v->as_u64() ? static_cast<double>(*v->as_u64()) : v->as_i64() ? static_cast<double>(*v->as_i64()) : -1.0;
        };
        const auto text = [&](std::string_view id) {
            const auto* v = seen(id).find("text");
            return v && v->as_string() ? std::string(v->as_string()->view()) : std::string("(none)");
        };
        EXPECT_EQ(number("play", "height"), 56);
        EXPECT_GE(number("play", "width"), 260);
        EXPECT_FALSE(seen("play").find("tabStop")) << "it takes no click";
        EXPECT_EQ(read->find("cursor")->as_string()->view(), "arrow");
        const std::string label = text("play-label");
        EXPECT_TRUE(label.starts_with("Getting ready\u2026 ") && label.ends_with("%")) << label;
        const auto* family = seen("play-label").find("fontFamily");
        EXPECT_EQ(family ? std::string(family->as_string()->view()) : "", "Bricolage Grotesque");
        EXPECT_EQ(number("play-label", "fontSize"), 20);
        EXPECT_EQ(number("download-cancel", "height"), 34);
        EXPECT_EQ(text("download-cancel-label"), "Cancel");
        EXPECT_EQ(number("download-cancel", "y") + 17, number("play", "y") + 28) << "on the progress's line";
        EXPECT_TRUE(seen("download-cancel").find("tabStop"));
        // Its five files all come at once: Cancel lands while the last ones are under way.
        const std::string ended = window_test::GrabFacts{after}.text("prepare-error-text");
        EXPECT_TRUE(ended.ends_with("Download cancelled. Download again to go on where it stopped.")) << ended;
    }
}

}  // namespace
