// The window's switch of content the browser installed ("switch-content"):
// it turns the item to the opposite of the state its files are in when the
// job reads them, so a list drawn before the game or the command line
// switched it never turns it the way it already is.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "content/enabled_mods.hpp"
#include "shell_messages/job_message.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace sm = shell_messages;
namespace rf = registry_fixture;

class SwitchContent : public startup_test::CallsFixture {
protected:
    support::ScopedEnv registry{{{"TORVANE_MOD_INDEX", (home / "index.json").string()}, {"TORVANE_MOD_RATINGS", std::nullopt}}};

    void SetUp() override {
        CallsFixture::SetUp();
        auto index = rf::index({});
        index.projects.push_back(rf::project("ore", "mod"));
        rf::write_file(home / "index.json", rf::index_text(index));
        fs::create_directories(game / "torvane-mods");
        std::ofstream(game / "torvane-mods" / "ore.tvmod") << "ore";
        std::ofstream(game / "mod-browser.json")
            << R"({"entries": [{"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod",
              "version": "v1", "number": "1.0", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    }
    // The job's one answer.
    sm::ContentSwitched switched() {
        startup_test::Inbox inbox{"job"};
        const std::string request = R"({"instance": "torvane", "project": "ore"})";
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, "switch-content", request.data(), request.size(),
                                    startup_test::Inbox::post, &inbox, startup_test::keep, &reply))
            << reply;
        EXPECT_TRUE(inbox.wait_for(1, 20s));
        EXPECT_TRUE(backend.running_jobs->wait_for_none(20s));
        const auto in = inbox.held();
        if (in.posts.size() != 1u) {
            ADD_FAILURE() << in.posts.size() << " answers";
            return {};
        }
        auto message = sm::decode(in.posts[0].json);
        if (!message || !std::holds_alternative<sm::ContentSwitched>(*message)) {
            ADD_FAILURE() << in.posts[0].json;
            return {};
        }
        return std::get<sm::ContentSwitched>(*message);
    }
};

// Off (torvane-mods.txt names it nowhere), the switch turns it on; on (as
// the game or `mods enable` left it), the same switch turns it off; each
// answer says the state it turned it to.
TEST_F(SwitchContent, ItTurnsTheItemAgainstTheStateItFinds) {
    auto answer = switched();
    EXPECT_EQ(answer.error, std::nullopt);
    EXPECT_TRUE(answer.on);
    EXPECT_EQ(answer.title, "Ore");
    EXPECT_TRUE(content::is_mod_enabled(game, "ore"));

    answer = switched();
    EXPECT_EQ(answer.error, std::nullopt);
    EXPECT_FALSE(answer.on);
    EXPECT_FALSE(content::is_mod_enabled(game, "ore"));

    std::ofstream(game / "torvane-mods.txt") << "mod.ore:true\n";
    answer = switched();
    EXPECT_FALSE(answer.on) << "switched off from what the file says, whatever the list showed";
    EXPECT_FALSE(content::is_mod_enabled(game, "ore"));
}

}  // namespace
