// A native bundle the browser installed from the registry is a native mod
// like the others on Home's Mods tab: the native mods' own switch and
// two-click removal, in both looks, working through the browser's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "local_github.hpp"
#include "playable_build.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Installs one native mod through the launcher's command line, then drives its row in headless
// windows and checks both the facts each window reports and the files left under home. Each window
// is a separate run of the program, so state passes from one step to the next only through those
// files. The removal comes last because the switch steps need the installed bundle.
class RegistryNativeRow : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "game");
        // The tab asks Modrinth for its rows' icons: never the real one.
        overrides = support::write_endpoint_overrides(
            home.path(), {{"https://api.modrinth.com/", "http://127.0.0.1:1/"}, {"https://cdn.modrinth.com/", "http://127.0.0.1:1/"}});
        namespace rf = registry_fixture;
        auto index = rf::index({});
        rf::publish_native_mod(index, home.path(), "nat", "1.0");
        // env() reads the overrides member, so the install has to come after its assignment above.
        const auto installed =
            window_test::run_program(support::launcher_path(), {"mods", "install", "nat", "--source", "torvane"}, env());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no window opens without
        // the mod.
        ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
    }

    std::map<std::string, std::string> env() const {
        auto e = window_test::data_roots(home.path().string());
        // insert keeps a key the map already holds, so a value set by data_roots would win over
        // one listed here.
        e.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                  {"TORVANE_LAUNCHER_MOTION", "off"},
                  {"PATH", "/usr/bin:/bin"},
                  {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                  {"TORVANE_MOD_INDEX", (home / "index.json").string()}});
        return e;
    }
    window_test::GrabFacts window(const std::string& steps) const {
        return {window_test::headless_window(env(), home / "grab", steps)};
    }
    // An element with the right id that is not visible does not end the search: a later visible
    // one with that id still counts.
    bool shown(const window_test::GrabFacts& facts, std::string_view id) const {
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return true;
        return false;
    }

    support::TempDir home;
    fs::path overrides;
    // Row and removal ids carry the bundle's path within the game folder, while the switch goes by
    // the mod's id, nat.
    const std::string row = "mod-torvane-native-mods/nat.tvnmod";
    const std::string remove = "native-remove-torvane-native-mods/nat.tvnmod";
};

TEST_F(RegistryNativeRow, HasTheNativeSwitchAndRemovalInBothLooks) {
    ASSERT_TRUE(fs::exists(home / "game/torvane-native-mods/nat.tvnmod"));
    const std::string open = "click home-tab-Mods; wait-for " + row + "-title; reveal " + remove + "; ";
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher/settings.json") << settings;
        // Reads the file anew at each call, so the same lambda serves before and after the click.
        const auto enabled = [&] { return support::read_file(home / "game/torvane-mods.txt"); };
        // The second look starts from what the first left: if the mod begins on, the first pass
        // expects "off" and the second "on".
        const bool was_on = enabled().find("mod.nat:true") != std::string::npos;
        auto facts = window(open + "wait 200");
        EXPECT_TRUE(shown(facts, "native-switch-nat"));
        EXPECT_TRUE(shown(facts, remove));
        EXPECT_EQ(facts.text(remove + "-label"), "Remove");
        EXPECT_FALSE(shown(facts, "mod-switch-torvane-native-mods/nat.tvnmod")) << "not the row's plain switch";
        // The switch turns the mod's line the other way, through the browser's record, which says so.
        facts = window(open + "click native-switch-nat; wait-for instance-mods-notice Name nat is");
        EXPECT_EQ(facts.text("instance-mods-notice"),
                  std::string(was_on ? "Name nat is off." : "Name nat is on.") + " The game reads this when it starts.");
        // A missing line counts as off, just as one ending in false does.
        EXPECT_EQ(enabled().find("mod.nat:true") != std::string::npos, !was_on) << enabled();
    }
    // The first click arms, the second takes the bundle and the browser's record with it.
    const auto facts = window(open + "click " + remove + "; wait-for " + remove + "-label Remove for good; click " +
                              remove + "; wait-gone " + row + "-title; wait 200");
    EXPECT_FALSE(fs::exists(home / "game/torvane-native-mods/nat.tvnmod"));
    // The quotes matter: a bare nat would also match inside torvane-native-mods.
    EXPECT_EQ(support::read_file(home / "game/mod-browser.json").find("\"nat\""), std::string::npos)
        << support::read_file(home / "game/mod-browser.json");
    // Position 0 means the notice starts with the word; what follows it is left open.
    EXPECT_EQ(facts.text("instance-mods-notice").find("Removed "), 0u) << facts.text("instance-mods-notice");
}

}  // namespace
