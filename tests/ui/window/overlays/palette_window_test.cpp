// The command palette in the real window, headless: Ctrl+K opens it over the
// page, typed keys filter it, Enter and a click run an entry, and a press
// beside the panel closes it while one on its padding does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "picture_files.hpp"
#include "data_roots.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scripted.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

using Facts = window_test::GrabFacts;

Facts run(const std::string& steps, const support::TempDir& home, std::map<std::string, std::string> extra = {}) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
    return {window_test::headless_window(std::move(env), home / "grab", steps, extra, window_test::missing_items_only())};
}

Facts run(const std::string& steps) {
    support::TempDir home;
    return run(steps, home);
}

}  // namespace

TEST(PaletteWindow, KeysFilterAndRunTheEntries) {
    struct Case {
        const char* steps;
        bool open;
        const char* page;
    };
    const Case cases[] = {
        {"key Ctrl+K; type versi; key Return", false, "Versions"},
        // The third entry (Play, Open Home, Open Mods, ...) by a click.
        {"key Ctrl+K; click palette-row-2", false, "Mods"},
        // Down past the end stays on the last of Servers and Settings: Enter runs it.
        {"key Ctrl+K; type open s; key Down; key Down; key Down; key Down; key Return", false, "Settings"},
        {"key Ctrl+K; type zzz; key Return", true, "Home"},
        {"key Ctrl+K; type zzz; key Escape", false, "Home"},
        {"key Ctrl+K; click-at 20 700", false, "Home"},   // beside the panel
        {"key Ctrl+K; click-at 590 142", true, "Home"},   // on its padding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const auto facts = run(c.steps);
        EXPECT_EQ(facts.shown("palette"), c.open);
        EXPECT_EQ(facts.text("shown-page"), c.page);
        // The dark palette's frost hides the window below the title bar, which
        // is not drawn beneath it, and is drawn again once it closes; the title
        // bar above it stays.
        EXPECT_TRUE(facts.shown("title-bar"));
        EXPECT_EQ(facts.shown("backdrop"), !c.open);
    }
}

// The open palette's field takes Escape and the caret keys before the
// window's chain: Escape closes the palette alone, not the build log and the
// screenshots viewer hidden under it, and Left moves the caret, not the
// viewer's picture. With the palette closed, the next Escape closes the log.
TEST(PaletteWindow, ItsFieldTakesEscapeBeforeTheLayersUnderIt) {
    support::TempDir home;
    const fs::path pictures = home / "game" / "screenshots";
    fs::create_directories(pictures);
    const std::vector<std::uint8_t> rgb(8 * 6 * 3, 0x80);
    pictures_test::write_png(pictures / "a.png", 8, 6, 3, rgb);
    pictures_test::write_png(pictures / "b.png", 8, 6, 3, rgb);
    const std::map<std::string, std::string> under = {{"TORVANE_TEST_WINDOW_SCREENSHOT", "1"},
                                                      {"TORVANE_TEST_WINDOW_BUILD_LOG", "open"}};
    const std::string open = "wait-for screenshot-viewer; wait-for native-log; wait 200; key Ctrl+K; wait-for palette; ";
    const auto shown = run(open + "wait 100", home, under);
    const std::string place = shown.text("screenshot-place");
    ASSERT_FALSE(place.empty());

    const auto closed = run(open + "type ab; key Left; key Escape; wait 200", home, under);
    EXPECT_FALSE(closed.shown("palette"));
    EXPECT_TRUE(closed.shown("native-log")) << "the log under the palette stays";
    EXPECT_TRUE(closed.shown("screenshot-viewer"));
    EXPECT_EQ(closed.text("screenshot-place"), place) << "Left was the field's";

    const auto next = run(open + "key Escape; wait 200; key Escape; wait 200", home, under);
    EXPECT_FALSE(next.shown("palette"));
    EXPECT_FALSE(next.shown("native-log"));
    EXPECT_TRUE(next.shown("screenshot-viewer"));
}

TEST(PaletteWindow, ThePanelsWidthAndItsEmptyText) {

    const auto wide = run("key Ctrl+K; type zzz");
    EXPECT_EQ(wide.number("palette", "width"), 560);
    EXPECT_EQ(wide.text("palette-empty"), "Nothing matches \u201czzz\u201d.");
    EXPECT_FALSE(wide.shown("palette-row-0"));

    const auto narrow = run("resize 300 600; key Ctrl+K; key Space; key Space");
    EXPECT_EQ(narrow.number("palette", "width"), 268);
    // Spaces alone list every entry, in the built order.
    EXPECT_EQ(narrow.text("palette-row-0-label"), "Play Torvane");
    EXPECT_EQ(narrow.text("palette-row-7-label"), "Open the game folder");
    EXPECT_FALSE(narrow.shown("palette-row-8"));
    EXPECT_FALSE(narrow.shown("palette-empty"));

    // The rows follow each key in place: fewer, none, then all again.
    const auto fewer = run("key Ctrl+K; type open s");
    EXPECT_EQ(fewer.text("palette-row-0-label"), "Open Servers");
    EXPECT_EQ(fewer.text("palette-row-1-label"), "Open Settings");
    EXPECT_FALSE(fewer.shown("palette-row-2"));
    const auto again = run("key Ctrl+K; type zzz; key Backspace; key Backspace; key Backspace");
    EXPECT_EQ(again.text("palette-row-0-label"), "Play Torvane");
    EXPECT_EQ(again.text("palette-row-7-label"), "Open the game folder");
    EXPECT_FALSE(again.shown("palette-empty"));
}

// The search row shows the text cursor and a row the pointing hand, in the
// dark and the light glass.
TEST(PaletteWindow, TheSearchRowShowsTheTextCursor) {
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "light"})"}) {
        SCOPED_TRACE(settings);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const struct {
            const char* id;
            const char* cursor;
        } cases[] = {{"palette-search", "text"}, {"palette-row-0", "pointing-hand"}};
        for (const auto& c : cases) {
            const auto facts = run(std::string("key Ctrl+K; wait-for palette; hover ") + c.id + " 0.5; wait 100", home);
            EXPECT_EQ(facts.grab.find("cursor")->as_string()->view(), c.cursor) << c.id;
        }
    }
}

// "Play {name}" starts the game as Home's Play does, so Home shows it running
// until it ends; a build that is not prepared yet starts nothing from here.
TEST(PaletteWindow, PlayStartsTheGameAsHomesPlayDoes) {
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared" : "not prepared");
        support::TempDir home;
        const fs::path build = home / "launcher/versions/v2026.1.1";
        fs::create_directories(build / ".local/torvane-client/26.3");
        fs::copy_file(STAND_IN_CLIENT, build / "torvane-client");
        if (prepared) {
            std::ofstream(build / "research-lock.json") << "{}";
            std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
            support::put_resource_groups(build / ".local/torvane-client/26.3");
        }
        std::ofstream(build / ".installed");
        fs::create_directories(home / "game");
        std::map<std::string, std::string> env = window_test::data_roots(home.path().string());
        env.insert({{"PATH", "/usr/bin:/bin"}, {"TORVANE_NO_KEYCHAIN", "1"}});
        const auto named = window_test::run_program(support::launcher_path(), {"account", "offline", "Bob"}, env);
        ASSERT_EQ(named.exit_code, 0) << named.out << named.err;
        const fs::path go = home / "go";
        const std::string steps = prepared ? "key Ctrl+K; type play torvane; key Return; wait-for play-label Stop; touch " +
                                                 go.string() + "; wait-for play-label Play"
                                           : "key Ctrl+K; type play torvane; key Return; wait 1500";
        env.insert({{"TORVANE_LAUNCHER_MOTION", "off"},
                    {"STAND_IN_RECORD", (home / "record.json").string()},
                    {"STAND_IN_WAIT_FOR", go.string()}});
        window_test::make_headless(env, home / "grab", steps);
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
        auto grab = json::parse(support::read_file(home / "grab" / "window.json"));
        ASSERT_TRUE(grab);
        const Facts facts{std::move(*grab)};
        EXPECT_FALSE(facts.shown("palette"));
        EXPECT_EQ(facts.text("shown-page"), "Home");
        EXPECT_EQ(fs::exists(home / "record.json"), prepared) << "the game started only from a prepared build";
        EXPECT_EQ(facts.text("play-label"), "Play");
    }
}

// "Open the game folder" makes the folder, hands it to the desktop's opener and says so.
TEST(PaletteWindow, TheGameFolderIsMadeAndOpened) {
    support::TempDir home;
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const auto facts = run("key Ctrl+K; type the game folder; key Return; wait 200", home,
                           {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", opener.variable()},
                            {"XDG_RUNTIME_DIR", (home / "run").string()}});
    EXPECT_FALSE(facts.shown("palette"));
    const fs::path folder = home / "game";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(facts.text("toast-text"), "Opened ~/game");
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{folder.string()}}));
}

// The open palette in the dark and light glass looks, kept as palette-<look>.png under test-shots.
TEST(PaletteWindow, GrabsInBothGlassLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": ")" << look << R"("})";
        const fs::path shot = shots / (std::string("palette-") + look + "-glass.png");
        fs::remove(shot);
        const auto facts = run("key Ctrl+K; type open; grab " + shot.string(), home);
        EXPECT_TRUE(facts.shown("palette"));
        EXPECT_TRUE(fs::is_regular_file(shot));
        // The light frost is translucent: the window beneath still shows through it.
        EXPECT_EQ(facts.shown("backdrop"), std::string_view(look) == "light");
        EXPECT_TRUE(facts.shown("title-bar")) << "the title bar lies above the palette";
    }
}

// A registry mod the selected instance holds is offered as "Remove {name}", and
// running it takes the mod out as `mods remove` does.
TEST(PaletteWindow, AnInstalledModIsRemoved) {
    support::TempDir home;
    auto index = registry_fixture::index({});
    const auto file = home / "ore-1.0.tvmod";
    registry_fixture::write_zip(
        file, {{"torvane-mod.toml",
                "id = \"ore\"\nname = \"ore\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n", true}});
    registry_fixture::publish_client_mod(index, home.path(), "ore", "1.0", file);
    registry_fixture::write_file(home / "index.json", registry_fixture::index_text(index));
    auto env = window_test::data_roots(home.path().string());
    env["TORVANE_MOD_INDEX"] = (home / "index.json").string();
    env["PATH"] = "/usr/bin:/bin";
    const auto installed = window_test::run_program(support::launcher_path(), {"mods", "install", "--source", "torvane", "ore"}, env);
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    const fs::path mod = home / "game" / "torvane-mods" / "ore.tvmod";
    ASSERT_TRUE(fs::exists(mod));

    const auto facts = run("key Ctrl+K; type name ore; wait-for palette-row-0-label Remove; key Return; wait 100", home,
                           {{"TORVANE_MOD_INDEX", (home / "index.json").string()}});
    EXPECT_FALSE(facts.shown("palette"));
    EXPECT_EQ(facts.text("toast-text"), "Removed Name ore.");
    EXPECT_FALSE(fs::exists(mod));
    const auto listed = window_test::run_program(support::launcher_path(), {"--json", "mods", "list"}, env);
    EXPECT_EQ(listed.out.find("\"ore\""), std::string::npos) << listed.out;
}

// The palette's registry mods are for the instance the Mods page works in: a
// few for the game's own instance, none for a Java Edition one.
TEST(PaletteWindow, RegistryModsAreAFewAndNoneForAJavaEditionInstance) {
    support::TempDir home;
    auto index = registry_fixture::index({});
    for (int i = 0; i < 6; ++i) index.projects.push_back(registry_fixture::project(fmt::format("lamp{}", i), "mod"));
    registry_fixture::write_file(home / "index.json", registry_fixture::index_text(index));
    const std::map<std::string, std::string> registry{{"TORVANE_MOD_INDEX", (home / "index.json").string()}};
    const auto installs = [](const Facts& facts) {
        int rows = 0;
        for (int i = 0; i < 10; ++i)
            if (facts.shown(fmt::format("palette-row-{}", i)) &&
                facts.text(fmt::format("palette-row-{}-label", i)).starts_with("Install "))
                ++rows;
        return rows;
    };
    EXPECT_EQ(installs(run("key Ctrl+K; type lamp; wait-for palette-row-0-label Install; wait 300", home, registry)), 4);

    auto env = window_test::data_roots(home.path().string());
    env["PATH"] = "/usr/bin:/bin";
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Modded"}, env).exit_code, 0);
    std::ofstream(home / "launcher/instances.json")
        << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1"}}}})";
    std::ofstream(home / "launcher/settings.json") << R"({"instance": "modded"})";
    // What the registry answers comes in well within this wait, as above.
    const auto java = run("key Ctrl+K; type lamp; wait 1500", home, registry);
    EXPECT_TRUE(java.shown("palette"));
    EXPECT_EQ(installs(java), 0);
}
