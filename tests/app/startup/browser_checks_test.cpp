// The two checks the Mods page starts when its target instance changes, and
// the jobs that run beside them: only the revocation check turns taken-down
// registry content off, and it tells what it did; the update check goes past
// an entry it cannot look up.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "content/installed.hpp"
#include "content/enabled_mods.hpp"
#include "shell_messages/browser_message.hpp"
#include "startup/window_backend.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;
namespace rf = registry_fixture;
namespace fs = std::filesystem;
using startup_test::Inbox;

// Data roots with a local registry index; no instance, so the game home is the target.
struct Checks {
    support::TempDir home;
    torvane_mods::Index index = rf::index({});
    support::ScopedEnv env{{{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                            {"TORVANE_MOD_RATINGS", std::nullopt},
                            {"HOME", home.path().string()}}};
    run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    Checks() {
        fs::create_directories(home / "launcher");
        fs::create_directories(home / "game");
    }
    fs::path game() const { return home / "game"; }
    void save() { rf::write_file(home / "index.json", rf::index_text(index)); }
    void publish(const std::string& id, const std::string& version) {
        const auto file = home / (id + "-" + version + ".tvmod");
        rf::write_zip(file, {{"torvane-mod.toml",
                              fmt::format("id = \"{0}\"\nname = \"{0}\"\nversion = \"{1}\"\napi = \"0.2\"\n"
                                          "capabilities = [\"registries\"]\n",
                                          id, version),
                              true}});
        rf::publish_client_mod(index, home.path(), id, version, file);
    }
    void install(const std::string& id) {
        const auto sent = run(fmt::format(R"({{"project": "{}", "source": "torvane", "kind": "mod"}})", id),
                              "content-install");
        ASSERT_FALSE(sent.empty());
        const auto* done = std::get_if<sm::InstallDone>(&sent.back());
        ASSERT_TRUE(done && !done->failed) << (done ? done->sentence : "no answer");
    }
    // Every browser message of one job of a fresh window, once the job ended.
    std::vector<sm::BrowserMessage> run(const std::string& request, const char* job) {
        startup::WindowBackend backend{folders};
        window::Start start;
        startup::fill_window_backend(start, backend);
        Inbox inbox;
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, job, request.data(), request.size(), Inbox::post, &inbox,
                                    startup_test::keep, &reply))
            << reply;
        EXPECT_TRUE(backend.running_jobs->wait_for_none(20s)) << job;
        start.end_posts(start.program);
        std::vector<sm::BrowserMessage> messages;
        for (const auto& post : inbox.held().posts)
            if (auto message = sm::decode_browser(post.json)) messages.push_back(std::move(*message));
        return messages;
    }
};

// The jobs that open the target folder while the revocation check runs leave
// a taken-down mod as it is, whichever of them comes first: the check alone
// turns it off, and its sentence reaches the page, once.
TEST(BrowserChecks, OnlyTheRevocationCheckTurnsTakenDownContentOffAndSaysSo) {
    Checks c;
    c.publish("tools", "1.0");
    c.save();
    c.install("tools");
    ASSERT_TRUE(content::is_mod_enabled(c.game(), "tools"));
    c.index.revoked = {{"tools", std::nullopt, "it mined bitcoin", ""}};
    c.save();

    const struct {
        const char* job;
        const char* request;
    } beside[] = {
        {"content-update-check", "{}"},
        {"content-search",
         R"({"generation": 1, "source": "torvane", "search": {"query": "", "kind": "mod", "offset": 0}})"},
        {"content-port-checks", R"({"projects": []})"},
    };
    for (const auto& job : beside) {
        for (const auto& message : c.run(job.request, job.job))
            EXPECT_FALSE(std::holds_alternative<sm::RevokedTurnedOff>(message)) << job.job;
        EXPECT_TRUE(content::is_mod_enabled(c.game(), "tools")) << job.job << " turned the mod off";
    }

    auto sent = c.run("{}", "content-revocations");
    ASSERT_EQ(sent.size(), 1u);
    const auto* told = std::get_if<sm::RevokedTurnedOff>(&sent[0]);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->lines, std::vector<std::string>{"Name tools was taken down and is off: it mined bitcoin"});
    EXPECT_FALSE(content::is_mod_enabled(c.game(), "tools"));
    // Already off: nothing more to tell.
    EXPECT_TRUE(c.run("{}", "content-revocations").empty());
}

// An installed entry the registry no longer lists fails its look-up; the
// check goes on, and the update of the other entry is found in either order.
TEST(BrowserChecks, AnEntryThatCannotBeLookedUpLeavesTheOtherUpdatesFound) {
    for (const bool gone_first : {true, false}) {
        SCOPED_TRACE(gone_first ? "gone first" : "gone last");
        Checks c;
        c.publish("gone1", "1.0");
        c.publish("ore", "0.9");
        c.save();
        c.install(gone_first ? "gone1" : "ore");
        c.install(gone_first ? "ore" : "gone1");
        std::vector<std::string> order;
        for (const auto& entry : content::read_installed_entries(c.game())) order.push_back(entry.project);
        ASSERT_EQ(order, gone_first ? (std::vector<std::string>{"gone1", "ore"}) : (std::vector<std::string>{"ore", "gone1"}));
        std::erase_if(c.index.projects, [](const auto& project) { return project.id == "gone1"; });
        c.publish("ore", "1.0");
        c.save();

        const auto sent = c.run("{}", "content-update-check");
        ASSERT_EQ(sent.size(), 1u);
        const auto& found = std::get<sm::UpdatesFound>(sent[0]).updates;
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].project, "ore");
        EXPECT_EQ(found[0].version, "1.0");
    }
}

}  // namespace
