// The home page's Play as a player meets it: the real program with its pages
// driven by pointer steps, the stand-in client started from its runtime slot,
// and the effects read back through the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class HomePlay : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path build = home / "launcher/versions/v2026.1.1";
        fs::create_directories(build / ".local/torvane-client/26.3");
        fs::copy_file(STAND_IN_CLIENT, build / "torvane-client");
        std::ofstream(build / "research-lock.json") << "{}";
        std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
        support::put_resource_groups(build / ".local/torvane-client/26.3");
        std::ofstream(build / ".installed");
        fs::create_directories(home / "game");
    }

    std::map<std::string, std::string> environment() const {
        const std::string root = home.path().string();
        return {{"HOME", root},
                {"TORVANE_HOME", root + "/game"},
                {"TORVANE_LAUNCHER_HOME", root + "/launcher"},
                {"XDG_CONFIG_HOME", root + "/config"},
                {"XDG_DATA_HOME", root + "/data"},
                {"XDG_CACHE_HOME", root + "/cache"},
                {"XDG_RUNTIME_DIR", root},
                {"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"STAND_IN_RECORD", (home / "record.json").string()}};
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    // One headless window run with pointer steps; the facts of its last frame.
    json::Value window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
        env["TORVANE_TEST_POINTER"] = steps;
        env["LSAN_OPTIONS"] = std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS;
        for (const auto& [name, value] : extra) env[name] = value;
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("no item for step"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
        auto facts = json::parse(support::read_file(home / "grab" / "window.json"));
        return facts ? std::move(*facts) : json::Value(json::Object{});
    }
    static std::string text_of(const json::Value& facts, std::string_view id) {
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id)
                if (const auto* text = e.find("text"); text && text->as_string()) return std::string(*text->as_string());
        return "(none)";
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
}

// A start that cannot go on says why under the button: nobody to play is the
// account hint; a Vulkan renderer that crashed before its first frame moves
// the automatic choices to OpenGL and leaves a player's own choice alone.
TEST_F(HomePlay, FailedStartsSayWhyUnderTheButton) {
    auto facts = window("click play; wait-for play-error Account");
    EXPECT_NE(text_of(facts, "play-error").find("Enter a username under Account to play on Lumeric."),
              std::string::npos)
        << text_of(facts, "play-error");
    EXPECT_EQ(text_of(facts, "play-label"), "Play");
    EXPECT_TRUE(recorded().empty()) << "no game started";

    ASSERT_EQ(command({"account", "offline", "Bob"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    std::ofstream(home / "game/torvane-graphics.txt") << "graphicsApi:auto\n";
    const fs::path other = home / "game/instances/other";
    ASSERT_TRUE(fs::is_directory(other));
    std::ofstream(other / "torvane-graphics.txt") << "graphicsApi:vulkan\n";
    facts = window("click play; wait-for play-error Vulkan",
                   {{"STAND_IN_PRINT", "Torvane renderer: llvmpipe (Vulkan, 1.3)\n"}, {"STAND_IN_EXIT", "1"}});
    EXPECT_EQ(text_of(facts, "play-error"),
              "Torvane's Vulkan renderer crashed while starting on this graphics card, so the game now uses OpenGL. "
              "Press Play to start it again. Video Settings > Graphics API switches back.");
    EXPECT_NE(support::read_file(home / "game/torvane-graphics.txt").find("graphicsApi:gl"), std::string::npos);
    EXPECT_NE(support::read_file(other / "torvane-graphics.txt").find("graphicsApi:vulkan"), std::string::npos);
}

}  // namespace
