/*
 * Drives the launcher's `data` command as a series of separate processes and checks what it
 * prints, what it keeps on disk and what reaches a fake HTTP service. State passes between runs
 * through one temporary folder, so the steps of a test build on each other and their order
 * matters. The test process also calls the telemetry library directly on the same game folder, to
 * queue items as another program would and to read back the consent and the outbox. Connection
 * counts taken from the fake service show that a run sent nothing, which the printed text alone
 * could not prove.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "process.hpp"
#include "support/fake_http.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace fs = std::filesystem;
using cli_test::Ran;
using cli_test::TempDir;

namespace {

// One data root kept across runs, pointed at a fake telemetry service.
struct Home {
    TempDir dir;
    support::FakeHttp service;
    // The map is built anew for each run, and HOME as well as both Torvane folders lie under the
    // temporary root, so these variables don't point a run at the real home folder.
    std::map<std::string, std::string> env() const {
        const std::string root = dir.path().string();
        return {{"HOME", root},
                {"TORVANE_HOME", root + "/game"},
                {"TORVANE_LAUNCHER_HOME", root + "/launcher"},
                {"TORVANE_TELEMETRY_URL", service.url()}};
    }
    // Entries in `extra` replace the defaults of the same name for this run alone: passing
    // TORVANE_TELEMETRY_URL as "off" hides the fake service's address once, and the next run gets
    // it back.
    Ran run(const std::vector<std::string>& args, std::map<std::string, std::string> extra = {}) const {
        auto vars = env();
        for (auto& [k, v] : extra) vars[k] = v;
        return cli_test::run_program(cli_test::launcher_path(), args, vars);
    }
    // Must name the same folder as TORVANE_HOME in env(), or the direct library calls and the
    // launcher would look at different outboxes.
    fs::path game() const { return dir / "game"; }
};

// Queues from the test process, so the launcher later meets an item it did not write. ASSERT_TRUE
// returns from this helper alone: a refused item is recorded as a failure, but the calling test
// goes on.
void queue_crash(const Home& home) {
    telemetry::Item crash{telemetry::telemetry_day(telemetry::now_seconds()), telemetry::Source::Game, "v1",
                          telemetry::Crash{}};
    ASSERT_TRUE(telemetry::queue_item(home.game(), crash, telemetry::now_seconds()).value());
}

TEST(DataCommand, NothingLeavesTheMachineWithoutConsent) {
    Home home;
    const auto status = home.run({"data"});
    EXPECT_EQ(status.exit_code, 0) << status.err;
    // The whole text is compared, so the order of the kinds, the waiting count and the closing
    // server line are all fixed here.
    EXPECT_EQ(status.out, "Not answered yet: nothing is collected.\nPerformance statistics: off\nCrash reports: off\n"
                          "Bug reports: off\nBenchmark uploads: off\nWaiting to be sent: 0\nServer: " +
                              home.service.url() + "\n");
    // `--yes` does not stand in for consent: the run still ends with exit code 1 and points to the
    // settings.
    const auto bug = home.run({"data", "bug", "x", "--yes"});
    EXPECT_EQ(bug.exit_code, 1);
    EXPECT_EQ(bug.err, "error: Bug reports are off: turn them on in Settings → Data collection first.\n");
    // Items queued by another program before the player said no are dropped, never sent.
    ASSERT_TRUE(telemetry::save_consent_choices(home.game(), {false, true, false, false}, telemetry::now_seconds()));
    queue_crash(home);
    EXPECT_EQ(home.run({"data", "deny", "all"}).exit_code, 0);
    // The outbox is checked before `data send` runs, which shows that `deny` itself empties it.
    EXPECT_TRUE(telemetry::outbox_items(home.game()).empty());
    const auto send = home.run({"data", "send"});
    EXPECT_EQ(send.out, "Nothing\n");
    // Covers the four runs above together: status, bug, deny and send opened no connection between
    // them.
    EXPECT_EQ(home.service.connections(), 0u);
}

TEST(DataCommand, AllowSendAndDelete) {
    Home home;
    home.service.route("POST", "/v1/batch", support::Reply{.status = 200});
    const auto allowed = home.run({"--json", "data", "allow", "crashes"});
    ASSERT_EQ(allowed.exit_code, 0) << allowed.err;
    EXPECT_NE(allowed.out.find("\"asked\": true"), std::string::npos) << allowed.out;
    EXPECT_NE(allowed.out.find("\"consent_version\": 2"), std::string::npos);
    // Kept for the rest of the test: it must appear in what is shown, survive a refused deletion
    // and be gone after a successful one.
    const auto id = telemetry::load_telemetry_consent(home.game()).install_id;
    ASSERT_TRUE(telemetry::is_install_id(id));
    EXPECT_NE(allowed.out.find("\"crashes\": true"), std::string::npos);
    EXPECT_NE(allowed.out.find("\"bugs\": false"), std::string::npos);

    queue_crash(home);
    const auto show = home.run({"data", "show"});
    // The heading goes to standard error and the items to standard output, so the output can be
    // piped without the heading in it.
    EXPECT_EQ(show.err, "1 item waiting to be sent, exactly as they will leave (compressed):\n");
    EXPECT_NE(show.out.find("\"install_id\": \"" + id + "\""), std::string::npos) << show.out;
    const auto sent = home.run({"data", "send"});
    EXPECT_EQ(sent.out, "Sent { items: 1, batches: 1 }\n") << sent.err;
    ASSERT_EQ(home.service.requests().size(), 1u);
    EXPECT_EQ(home.service.requests()[0].header("Content-Encoding"), "zstd");
    // A successful send empties the outbox, so the same command now shows examples in place of
    // real items.
    const auto example = home.run({"data", "show"});
    EXPECT_TRUE(example.err.starts_with("Nothing is waiting. One example of each kind")) << example.err;
    EXPECT_NE(example.out.find("example: the GPU the game draws with"), std::string::npos);

    // The handler reads this variable on each request, so storing 204 later changes the answer
    // without a new route. It is atomic because the handler may run on another thread than the
    // test.
    std::atomic<int> delete_status = 500;
    home.service.route_prefix("DELETE", "/v1/installs/", [&delete_status](const support::LoggedRequest&) {
        return support::Reply{.status = delete_status.load()};
    });
    queue_crash(home);
    const auto refused = home.run({"data", "delete"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.err.starts_with("error: The server could not be reached (")) << refused.err;
    EXPECT_TRUE(refused.err.ends_with("). Try again later.\n")) << refused.err;
    // After a 500 the ID stays, so a later attempt can still ask for the same data to be deleted,
    // while the items that were waiting are dropped at once.
    EXPECT_EQ(telemetry::load_telemetry_consent(home.game()).install_id, id);
    EXPECT_TRUE(telemetry::outbox_items(home.game()).empty());

    delete_status = 204;
    const auto deleted = home.run({"data", "delete"});
    EXPECT_EQ(deleted.out,
              "The server deleted everything sent from here. Nothing is waiting, and this install has a new ID.\n")
        << deleted.err;
    // The request carries the old ID although the stored one has changed by now, so the new ID
    // must not be saved before the request is built.
    EXPECT_EQ(home.service.requests().back().path, "/v1/installs/" + id);
    const auto renewed = telemetry::load_telemetry_consent(home.game()).install_id;
    EXPECT_TRUE(telemetry::is_install_id(renewed));
    EXPECT_NE(renewed, id);
}

TEST(DataCommand, FailuresWaitAndOffSendsNothing) {
    Home home;
    home.service.route("POST", "/v1/batch", support::Reply{.status = 503});
    ASSERT_EQ(home.run({"data", "allow", "all"}).exit_code, 0);
    queue_crash(home);
    const auto failed = home.run({"data", "send"});
    EXPECT_TRUE(failed.out.starts_with("Failed(\"")) << failed.out;
    // Taken after the failed attempt as the baseline. A second send straight away must answer
    // "Later" without a connection, and the item must stay queued.
    const auto asked = home.service.connections();
    EXPECT_EQ(home.run({"data", "send"}).out, "Later\n");
    EXPECT_EQ(home.service.connections(), asked);
    EXPECT_EQ(telemetry::outbox_items(home.game()).size(), 1u);

    const auto off = home.run({"data"}, {{"TORVANE_TELEMETRY_URL", "off"}});
    EXPECT_TRUE(off.out.ends_with("Server: turned off (TORVANE_TELEMETRY_URL=off), nothing is sent\n")) << off.out;
    // One item is still waiting here, yet the answer is "Nothing" and not "Later": a server that
    // is turned off is decided before the wait.
    EXPECT_EQ(home.run({"data", "send"}, {{"TORVANE_TELEMETRY_URL", "off"}}).out, "Nothing\n");
    EXPECT_EQ(home.service.connections(), asked);

    // A hand-edited identifier never reaches a URL.
    std::ofstream(telemetry::consent_path(home.game()))
        << R"({"version":2,"choices":{"crashes":true},"install_id":"../../x"})";
    // Put into the path after /v1/installs/, "../../x" would climb out of that folder. It is
    // treated as no ID, so no request goes out and a new one is made.
    const auto delete_bad = home.run({"data", "delete"});
    EXPECT_EQ(delete_bad.out, "Nothing was ever sent from here. Nothing is waiting, and this install has a new ID.\n");
    EXPECT_EQ(home.service.connections(), asked);
}

}  // namespace
