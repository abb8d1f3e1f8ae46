// A launch-panel switch on an instance removed from outside: the instance
// leaves the side list and Home shows another, but the panel stays to say
// why the switch failed in its status line, until another instance is picked.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "playable_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class LaunchSwitchGone : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "game");
    }
    std::map<std::string, std::string> env() const {
        auto e = window_test::data_roots(home.path().string());
        e.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                  {"TORVANE_LAUNCHER_MOTION", "off"},
                  {"PATH", "/usr/bin:/bin"},
                  {"TORVANE_LAUNCHER_LINUX_TOOLS", "mangohud"}});
        return e;
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, env());
    }
    // The instance's folder, as the launcher lists it.
    fs::path folder_of(std::string_view id) const {
        const auto ran = command({"--json", "instance", "list"});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        if (auto all = json::parse(ran.out))
            for (const auto& entry : *all->as_array())
                if (entry.find("id")->as_string()->view() == id) return fs::path(std::string(*entry.find("home")->as_string()));
        ADD_FAILURE() << ran.out;
        return {};
    }

    support::TempDir home;
};

TEST_F(LaunchSwitchGone, TheFailedSwitchsErrorStaysOnScreen) {
    struct Look {
        const char* settings;
        const char* name;  // the instance made for the look, its id in lower case
        std::string open;
    };
    const Look looks[] = {
        {R"({"appearance": "dark"})", "Glassy", "wait-for side-more-glassy; click side-more-glassy; click row-menu-launch; "},
        {R"({"appearance": "light", "theme": "nord"})", "Flat", "wait-for instance-launch; click instance-launch; "},
    };
    ASSERT_EQ(command({"instance", "create", "Other"}).exit_code, 0);
    for (const auto& look : looks) {
        SCOPED_TRACE(look.settings);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        ASSERT_EQ(command({"instance", "create", look.name}).exit_code, 0);
        ASSERT_EQ(command({"instance", "select", look.name}).exit_code, 0);
        std::string id = look.name;
        for (auto& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto folder = folder_of(id);
        ASSERT_TRUE(fs::exists(folder));
        // Removed from outside once the panel is open.
        const fs::path opened = home / "opened", gone = home / "gone";
        fs::remove(opened);
        fs::remove(gone);
        std::thread remover([&] {
            for (int i = 0; i < 2400 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
            fs::remove_all(folder);
            std::ofstream(gone) << "";
        });
        // Then another instance picked and Home's own again: the panel has closed.
        const fs::path failed = home / "failed";
        const std::string steps = look.open + "wait-for launch-switch-MangoHud; touch " + opened.string() + "; wait-file " +
                                  gone.string() + "; reveal launch-switch-MangoHud; click launch-switch-MangoHud; "
                                  "wait-gone side-instance-" + id + "; wait 300; grab-facts " + failed.string() +
                                  "; click side-instance-other; wait 300; click side-instance-torvane; wait 300";
        const window_test::GrabFacts after{window_test::headless_window(env(), home / "grab", steps)};
        remover.join();
        const auto read = json::parse(support::read_file(failed / "window.json"));
        ASSERT_TRUE(read);
        const window_test::GrabFacts facts{*read};
        EXPECT_FALSE(facts.shown("side-instance-" + id)) << "it left the side list";
        EXPECT_TRUE(facts.shown("launch-status")) << "the panel stays to say why";
        EXPECT_EQ(facts.text("launch-status"), "No instance " + id + ": torvane-launcher instance list shows them");
        // The flat Instance row's button closes the panel it shows.
        if (!look.open.starts_with("wait-for side-more")) {
            EXPECT_EQ(facts.text("instance-launch-label"), "Close launch");
        }
        EXPECT_FALSE(after.shown("launch-panel")) << "closed once another instance showed";
    }
}

}  // namespace
