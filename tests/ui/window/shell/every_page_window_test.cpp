// Every page of the window and its menus, in the dark glass look and a flat
// one, with the console watched: any QML warning (a module that is not
// installed, a value a property can't take, a binding loop, a name that is not
// defined) fails the run. The file and folder pickers open for real, not
// through the test's stand-in answer, so the modules they load are needed too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/fake_mojang.hpp"
#include "support/prepared_build.hpp"
#include "playable_build.hpp"

namespace fs = std::filesystem;

namespace {

// What the console shows when QML can't load or run something.
constexpr std::string_view qml_warnings[] = {
    "qrc:/",          "is not installed", "Unable to assign", "Binding loop", "ReferenceError",
    "TypeError",      "Cannot read property", "QML ",        "Failed to load",
};

std::vector<std::string> warning_lines(const std::string& err) {
    std::vector<std::string> found;
    std::string_view rest = err;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const auto line = rest.substr(0, end);
        for (const auto warning : qml_warnings)
            if (line.find(warning) != std::string_view::npos) {
                found.emplace_back(line);
                break;
            }
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return found;
}

struct Look {
    const char* name;
    const char* settings;
};
constexpr Look looks[] = {
    {"dark-glass", R"({"appearance": "dark"})"},
    {"nord-light", R"({"appearance": "light", "theme": "nord"})"},
};

struct EveryPage : ::testing::Test {
    support::TempDir home;

    // One installed, prepared build, so Home shows its tabs and Play its menu.
    void SetUp() override {
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "game");
    }

    // `kept`: settings the run keeps beside the look's, as "name": value pairs.
    window_test::GrabFacts window(const Look& look, const std::string& steps, std::string_view page = "home",
                                  const std::string& kept = {}) const {
        fs::create_directories(home / "launcher");
        std::string settings = look.settings;
        if (!kept.empty()) settings.insert(1, kept + ", ");
        std::ofstream(home / "launcher" / "settings.json") << settings;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_LAUNCHER_PAGE", std::string(page)}});
        window_test::make_headless(env, home / "grab", steps);
        fs::remove_all(home / "grab");
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        auto facts = window_test::checked_facts(ran, home / "grab", {.binding_loops = false});
        const auto warnings = warning_lines(ran.err);
        EXPECT_TRUE(warnings.empty()) << look.name << ": " << fmt::format("{}", fmt::join(warnings, "\n"));
        return {std::move(facts)};
    }
};

std::string shot(const Look& look, std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("every-page-{}-{}.png", name, look.name)).string();
}

// Each page through the top bar, the home page's tabs, and the Play and
// account menus opened on the way: everything they load logs nothing.
TEST_F(EveryPage, EachPageAndMenuLoadsWithoutAWarning) {
    for (const auto& look : looks) {
        std::string steps = "resize 1280 860; wait-for home-tab-Mods; ";
        for (const char* tab : {"Mods", "Worlds", "Multiplayer", "Packs", "Overview"})
            steps += fmt::format("click home-tab-{}; wait 200; ", tab);
        // The glass hero's menus: Play's, the version picker's and the folder's.
        if (std::string_view(look.name).ends_with("glass"))
            for (const auto& [button, menu] : {std::pair{"play-more", "play-menu"}, std::pair{"picker", "picker-menu"}})
                steps += fmt::format("click {0}; wait-for {1}; grab {2}; click {0}; wait 200; ", button, menu,
                                     shot(look, menu));
        steps += "click account; wait-for account-menu; click account; wait 200; ";
        for (const char* page : {"Versions", "Mods", "Servers", "Settings", "Home"})
            steps += fmt::format("click nav-{}; wait 400; grab {}; ", page, shot(look, page));
        const auto facts = window(look, steps);
        EXPECT_TRUE(facts.element("nav-Versions")) << look.name;
    }
}

// A Java Edition instance's Home has no version picker: its menu, built all
// the same, has nothing undefined to show.
TEST_F(EveryPage, AJavaEditionInstancesHomeLoadsWithoutAWarning) {
    support::FakeMojang mojang;
    auto env = window_test::data_roots(home.path().string());
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                {"PATH", "/usr/bin:/bin"},
                {"TORVANE_ENDPOINT_OVERRIDES", mojang.overrides_file(home.path()).string()}});
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "J", "--minecraft", mojang.world().version}, env)
                  .exit_code,
              0);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "select", "J"}, env).exit_code, 0);
    const auto chosen = json::parse(support::read_file(home / "launcher" / "settings.json"));
    ASSERT_TRUE(chosen && chosen->find("instance") && chosen->find("instance")->as_string());
    const auto kept = fmt::format(R"("instance": "{}")", chosen->find("instance")->as_string()->view());
    for (const auto& look : looks) {
        const bool glass = std::string_view(look.name).ends_with("glass");
        const auto facts = window(look, std::string("resize 1280 860; wait-for hero-title J; ") +
                                            (glass ? "click play-more; wait-for play-menu; " : "") + "grab " +
                                            shot(look, "java-home"),
                                  "home", kept);
        EXPECT_EQ(facts.text("hero-title"), "J") << look.name;
    }
}

// The pickers are Qt's own dialogs drawn in the window: they open over the
// page they were asked from.
TEST_F(EveryPage, TheFolderAndFilePickersOpen) {
    for (const auto& look : looks) {
        auto folder = window(look,
                             "resize 1280 860; wait-for server-add; click server-add; wait-for folderDialogListView; "
                             "grab " + shot(look, "folder-picker"),
                             "servers");
        EXPECT_TRUE(folder.shown("folderDialogListView")) << look.name;
        // Its button says what choosing the folder does.
        bool add = false;
        if (const auto* texts = folder.grab.find("texts"); texts && texts->as_array())
            for (const auto& t : *texts->as_array())
                if (const auto* text = t.find("text"); text && text->as_string() && text->as_string()->view() == "Add")
                    add = true;
        EXPECT_TRUE(add) << look.name << ": the folder picker's button reads \"Add\"";
        auto file = window(look,
                           "resize 1280 860; wait-for import-build; click import-build; wait-for fileDialogListView; "
                           "grab " + shot(look, "file-picker"),
                           "versions");
        EXPECT_TRUE(file.shown("fileDialogListView")) << look.name;
        // Home makes its pickers only when one is first asked for.
        auto packs = window(look,
                            "resize 1280 860; wait-for home-tab-Packs; click home-tab-Packs; wait-for packs-add; "
                            "reveal packs-add; click packs-add; wait-for fileDialogListView; "
                            "grab " + shot(look, "packs-picker"));
        EXPECT_TRUE(packs.shown("fileDialogListView")) << look.name;
    }
}

}  // namespace
