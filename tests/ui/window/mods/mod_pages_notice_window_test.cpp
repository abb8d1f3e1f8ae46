// The mod pages' one notice in the real window: a switch asked on Home's Mods
// tab is told on the Mods page's status line too, and a registry native mod
// installed from the command palette waits for the native-mod notice there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "playable_build.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

struct ModPagesNotice : ::testing::Test {
    support::TempDir home;
    fs::path overrides;

    void SetUp() override {
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "game");
        // The rows' icons are asked of Modrinth: never the real one.
        overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", "http://127.0.0.1:1/"},
                                                                    {"https://cdn.modrinth.com/", "http://127.0.0.1:1/"}});
    }
    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        return env;
    }
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        for (const auto& [name, value] : extra) env[name] = value;
        return {window_test::headless_window(
            env, home / "grab", steps, {},
            {.absent = {"Unable to assign", "ReferenceError", "TypeError", "will not function"}})};
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    void settings(std::string_view text) const { std::ofstream(home / "launcher" / "settings.json") << text; }
};

// A Fabric instance's jar beside its turned-off twin: Home's Mods tab
// refuses to rename it onto the twin, and the refusal is the mod pages'
// notice, shown under the tab and as the Mods page's problem; a rename that
// works on the tab clears it from both. Glass dark and light, and the flat look.
TEST_F(ModPagesNotice, AHomeSwitchIsToldOnTheModsPageToo) {
    ASSERT_EQ(command({"instance", "create", "Modded"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Modded"}).exit_code, 0);
    const auto listed = json::parse(command({"--json", "instance", "list"}).out);
    ASSERT_TRUE(listed);
    fs::path folder;
    for (const auto& entry : *listed->as_array())
        if (entry.find("id")->as_string()->view() == "modded") folder = std::string(*entry.find("home")->as_string());
    ASSERT_FALSE(folder.empty());
    std::ofstream(home / "launcher/instances.json")
        << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1", )"
           R"("loader": {"kind": "fabric", "version": "0.16.9"}}}}})";
    fs::create_directories(folder / "mods");
    const std::string a = "mod-switch-mods/a.jar", b = "mod-switch-mods/b.jar";
    for (const std::string_view look : {R"("appearance": "dark")", R"("appearance": "light")",
                                        R"("appearance": "dark", "theme": "nord")"}) {
        SCOPED_TRACE(look);
        std::ofstream(folder / "mods/a.jar") << "on";
        std::ofstream(folder / "mods/a.jar.disabled") << "off";
        fs::remove(folder / "mods/b.jar.disabled");
        std::ofstream(folder / "mods/b.jar") << "b";
        settings(fmt::format(R"({{"instance": "modded", {}}})", look));
        const std::string refused = "click home-tab-Mods; wait-for mod-mods/a.jar-title; reveal " + a + "; click " + a +
                                    "; wait-for instance-mods-notice File exists; ";
        auto facts = window(refused + "click nav-Mods; wait-for mods-problem-text File exists");
        const auto told = facts.text("mods-problem-text");
        EXPECT_EQ(told.rfind((folder / "mods/a.jar").string(), 0), 0u) << told;
        EXPECT_TRUE(told.ends_with(": File exists (os error 17)")) << told;
        EXPECT_EQ(support::read_file(folder / "mods/a.jar"), "on");
        EXPECT_EQ(support::read_file(folder / "mods/a.jar.disabled"), "off");

        facts = window(refused + "reveal " + b + "; click " + b + "; wait-gone instance-mods-notice; "
                       "click nav-Mods; wait-for mods-search; wait 500");
        EXPECT_FALSE(facts.shown("mods-problem")) << facts.text("mods-problem-text");
        EXPECT_FALSE(facts.shown("mods-notice")) << facts.text("mods-notice-text");
        EXPECT_TRUE(fs::exists(folder / "mods/b.jar.disabled"));
    }
}

// The palette finds the registry's native mod; its Install, run from Home,
// installs nothing and holds the install for the native-mod notice, which
// the Mods page then shows; the notice's Cancel drops it.
TEST_F(ModPagesNotice, APaletteInstallOfANativeModWaitsForTheNotice) {
    auto index = rf::index({});
    index.projects.push_back(rf::project("engine", "native-mod"));
    rf::write_file(home / "index.json", rf::index_text(index));
    fs::create_directories(home / "launcher");
    settings(R"({"appearance": "dark"})");
    const std::map<std::string, std::string> registry{{"TORVANE_MOD_INDEX", (home / "index.json").string()}};
    const auto facts = window("key Ctrl+K; type engine; wait-for palette-row-0-label Install; key Return; "
                              "wait-gone palette; click nav-Mods; wait-for native-notice; click native-notice-cancel; "
                              "wait-gone native-notice",
                              registry);
    EXPECT_FALSE(facts.shown("native-notice"));
    EXPECT_FALSE(facts.shown("mods-problem")) << facts.text("mods-problem-text");
    auto env = environment();
    env.insert(registry.begin(), registry.end());
    const auto listed = window_test::run_program(support::launcher_path(), {"--json", "mods", "list"}, env);
    EXPECT_EQ(listed.out.find("\"engine\""), std::string::npos) << listed.out;
    const auto saved = json::parse(support::read_file(home / "launcher" / "settings.json"));
    const auto* noticed = saved ? saved->find("native_mods_noticed") : nullptr;
    EXPECT_FALSE(noticed && noticed->as_bool() && *noticed->as_bool()) << "the notice was cancelled";
}

}  // namespace
