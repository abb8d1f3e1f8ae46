// The mod pages' content actions as a player meets them in the real window
// against a local registry index: an install held back for the native-mod
// notice, then another project's install, in both looks and appearances; and
// Home's Mods tab switching an entry whose file names no mod. Each effect is
// read back through the command line and the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "playable_build.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

struct ContentActionsWindow : ::testing::Test {
    support::TempDir home;
    torvane_mods::Index index = rf::index({});
    fs::path overrides;

    // "ore", a mod with a file to install, and "engine", a native mod.
    void SetUp() override {
        const auto file = home / "ore-1.0.tvmod";
        rf::write_zip(file, {{"torvane-mod.toml",
                              "id = \"ore\"\nname = \"ore\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = "
                              "[\"registries\"]\n",
                              true}});
        rf::publish_client_mod(index, home.path(), "ore", "1.0", file);
        index.projects.push_back(rf::project("engine", "native-mod"));
        rf::write_file(home / "index.json", rf::index_text(index));
        fs::create_directories(home / "game");
        // The rows' icons are asked of Modrinth: never the real one.
        overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", "http://127.0.0.1:1/"},
                                                                    {"https://cdn.modrinth.com/", "http://127.0.0.1:1/"}});
    }
    void settings(std::string_view text) const {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << text;
    }
    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        return env;
    }
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        for (const auto& [name, value] : extra) env[name] = value;
        // The console stays free of QML complaints.
        return {window_test::headless_window(
            env, home / "grab", steps, {},
            {.absent = {"Unable to assign", "ReferenceError", "TypeError", "will not function"}})};
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    bool noticed() const {
        const auto saved = json::parse(support::read_file(home / "launcher" / "settings.json"));
        const auto* flag = saved ? saved->find("native_mods_noticed") : nullptr;
        return flag && flag->as_bool() && *flag->as_bool();
    }
};

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("mods-{}.png", name)).string();
}

// The native mod's Install shows the notice and installs nothing; Install on
// another project then starts that install, and the notice and its held
// install go with it: the native mod is never installed, the notice never
// counted as read. Glass and flat, dark and light.
TEST_F(ContentActionsWindow, AnotherInstallDropsTheInstallHeldForTheNativeModNotice) {
    struct Look {
        std::string_view name, settings, install;
    };
    for (const auto& look : {Look{"glass-dark", R"({"appearance": "dark"})", "mods-row-install-"},
                             Look{"glass-light", R"({"appearance": "light"})", "mods-row-install-"},
                             Look{"nord-dark", R"({"appearance": "dark", "theme": "nord"})", "mods-install-"},
                             Look{"nord-light", R"({"appearance": "light", "theme": "nord"})", "mods-install-"}}) {
        SCOPED_TRACE(look.name);
        fs::remove_all(home / "game");
        fs::create_directories(home / "game");
        settings(look.settings);
        const auto engine = std::string(look.install) + "engine", ore = std::string(look.install) + "ore";
        const auto facts = window(fmt::format("wait-for {0}; reveal {0}; click {0}; wait-for native-notice; "
                                              "grab {2}; reveal {1}; click {1}; wait-gone native-notice; "
                                              "wait-for mods-notice-text Installed; grab {3}",
                                              engine, ore, shot(fmt::format("held-native-{}", look.name)),
                                              shot(fmt::format("held-native-dropped-{}", look.name))),
                                  {{"TORVANE_LAUNCHER_PAGE", "mods"}});
        EXPECT_FALSE(facts.shown("native-notice"));
        EXPECT_EQ(facts.text("mods-notice-text"),
                  "Installed Name ore 1.0 into torvane-mods and turned it on, checksum checked (Options > Mods in the game).");
        EXPECT_FALSE(noticed()) << "the notice was never confirmed";
        const auto listed = command({"--json", "mods", "list"});
        EXPECT_NE(listed.out.find("\"ore\""), std::string::npos) << listed.out;
        EXPECT_EQ(listed.out.find("\"engine\""), std::string::npos) << listed.out;
    }
}

// On Home's Mods tab an entry the browser installed whose file lies outside
// torvane-mods and torvane-native-mods names no mod: its switch does nothing,
// the tab's last notice stays and torvane-mods.txt names it nowhere. A mod
// beside it switches and says so.
TEST_F(ContentActionsWindow, HomesSwitchOfAnEntryThatNamesNoModDoesNothing) {
    window_test::put_playable_build(home.path());
    settings(R"({"appearance": "dark"})");
    const auto installed = command({"mods", "install", "ore", "--source", "torvane"});
    ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
    // A second entry of the registry's, kept in a folder of its own under torvane-mods.
    const auto record = home / "game" / "mod-browser.json";
    auto entries = json::parse(support::read_file(record));
    ASSERT_TRUE(entries) << support::read_file(record);
    auto* list = entries->find("entries") ? entries->find("entries")->as_array() : nullptr;
    ASSERT_TRUE(list && list->size() == 1u) << support::read_file(record);
    json::Value odd = (*list)[0];
    for (auto& [key, value] : *odd.as_object()) {
        if (key.view() == "project" || key.view() == "slug") value = json::Value("odd");
        if (key.view() == "title") value = json::Value("Odd");
        if (key.view() == "file") value = json::Value("torvane-mods/odd/odd.tvmod");
    }
    list->push_back(std::move(odd));
    fs::create_directories(home / "game" / "torvane-mods" / "odd");
    fs::copy_file(home / "game" / "torvane-mods" / "ore.tvmod", home / "game" / "torvane-mods" / "odd" / "odd.tvmod");
    rf::write_file(record, json::to_string(*entries));
    const auto enabled = support::read_file(home / "game" / "torvane-mods.txt");

    const std::string ore = "mod-switch-torvane-mods/ore.tvmod", odd_switch = "mod-switch-torvane-mods/odd/odd.tvmod";
    const auto facts = window("click home-tab-Mods; wait-for " + odd_switch + "; click " + ore +
                              "; wait-for instance-mods-notice; wait-for " + odd_switch + "; click " + odd_switch +
                              "; wait 1500; grab " +
                              shot("home-switch-no-mod-glass-dark"));
    EXPECT_EQ(facts.text("instance-mods-notice"), "Name ore is off. The game reads this when it starts.");
    const auto now = support::read_file(home / "game" / "torvane-mods.txt");
    EXPECT_NE(enabled.find("mod.ore:true"), std::string::npos) << enabled;
    EXPECT_EQ(now.find("mod.ore:true"), std::string::npos) << "ore is off: " << now;
    EXPECT_EQ(now.find("odd"), std::string::npos) << now;
}

}  // namespace
