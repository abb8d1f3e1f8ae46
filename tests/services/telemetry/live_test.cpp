/*
 * Runs the telemetry client against a fake HTTP server: the live player count, the pollers, the
 * status server's address, and sending the outbox at start and at exit. Contexts take their
 * endpoint from the fixture, so a test steers the client by changing a route or the URL. The
 * sending tests store consent, queue an item, send, wait for the end and then look at what the
 * server received.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "support/fake_http.hpp"
#include "support/planted_secrets.hpp"
#include "support/scoped.hpp"
#include "telemetry/telemetry.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace {

// Members are initialised in declaration order, so fake must stay above url, which is read from
// it.
struct Service {
    support::TempDir dir;
    support::FakeHttp fake;
    std::string url = fake.url();
    telemetry::Context context() {
        auto c = telemetry::process_context(dir / "game", dir / "launcher");
        // The URL is read at each call through this, so a context must not outlive its Service.
        c.endpoint_variable = [this] { return std::optional<std::string>(url); };
        return c;
    }
};

TEST(LiveCount, AsksTheServiceOnlyWhileSendingIsOn) {
    Service s;
    s.fake.route("GET", "/v1/live", support::Reply{.body = R"({"playing":42,"lan":3})"});
    EXPECT_EQ(telemetry::live_player_count(s.context()), 42u);
    // A well-formed count under a 404 still gives no value: the status matters as well as the
    // body.
    s.fake.route("GET", "/v1/live", support::Reply{.status = 404, .body = R"({"playing":1})"});
    EXPECT_EQ(telemetry::live_player_count(s.context()), std::nullopt);
    // The object is valid but a second JSON value follows it, so the whole body is refused instead
    // of giving 1.
    s.fake.route("GET", "/v1/live", support::Reply{.body = R"({"playing":1} [])"});
    EXPECT_EQ(telemetry::live_player_count(s.context()), std::nullopt);

    // Taken before sending is turned off; an equal number at the end shows that none of the three
    // calls connected.
    const auto asked = s.fake.connections();
    s.url = "off";
    EXPECT_EQ(telemetry::live_player_count(s.context()), std::nullopt);
    EXPECT_FALSE(telemetry::start_live_count_poller(s.context(), [](auto) { return true; }));
    EXPECT_FALSE(telemetry::start_server_status_poller(
        s.context(), std::make_shared<telemetry::StatusServerAddress>(), [](auto) { return true; }));
    EXPECT_EQ(s.fake.connections(), asked);
}

TEST(StatusServerAddress, IsTheBuiltInOneUntilSet) {
    telemetry::StatusServerAddress address;
    EXPECT_EQ(address.get(), "play.torvane.net");
    address.set("  mc.example.net:25566 \n");
    EXPECT_EQ(address.get(), "mc.example.net:25566");
    // An empty address is kept as set and does not bring the built-in one back.
    address.set("");
    EXPECT_EQ(address.get(), "");
}

TEST(StartUpSender, SendsTheOutboxOnItsOwnThread) {
    Service s;
    s.fake.route("POST", "/v1/batch", support::Reply{.status = 200});
    const auto now = telemetry::now_seconds();
    ASSERT_TRUE(telemetry::save_consent_choices(s.dir / "game", {false, true, false, false}, now));
    telemetry::Item crash{telemetry::telemetry_day(now), telemetry::Source::Game, "v1", telemetry::Crash{}};
    ASSERT_TRUE(telemetry::queue_item(s.dir / "game", crash, now).value());
    std::promise<void> done;
    telemetry::send_outbox_at_start(s.context(), [&done] { done.set_value(); });
    // Waiting also keeps the promise alive until the callback, which holds a reference to it, has
    // set it.
    done.get_future().wait();
    EXPECT_TRUE(telemetry::outbox_items(s.dir / "game").empty());
    EXPECT_EQ(s.fake.requests().size(), 1u);
}

// A game's crash leaves the same at start and at exit as through `data send`:
// scrubbed of every planted secret.
TEST(StartUpSender, AGamesCrashLeavesScrubbedAtStartAndAtExit) {
    for (const bool at_exit : {false, true}) {
        SCOPED_TRACE(at_exit ? "at exit" : "at start");
        Service s;
        const auto real_home = s.dir / "vault" / "store", home = s.dir / "kim-home";
        std::filesystem::create_directories(real_home);
        // HOME is a link, so the home folder has two spellings; both are passed on to be planted.
        std::filesystem::create_directory_symlink(real_home, home);
        support::ScopedEnv env{{"HOME", home.string()}, {"USER", "tester"}, {"TORVANE_GITHUB_TOKEN", std::nullopt}};
        const auto planted = support::planted_secrets(home, real_home);
        s.fake.route("POST", "/v1/batch", support::Reply{.status = 200});
        const auto now = telemetry::now_seconds();
        ASSERT_TRUE(telemetry::save_consent_choices(s.dir / "game", {false, true, false, false}, now));
        telemetry::Crash crash;
        crash.error = crash.stack = support::planted_text(planted);
        crash.details = {{"Graphics", support::planted_text(planted)}};
        ASSERT_TRUE(telemetry::queue_item(s.dir / "game", {telemetry::telemetry_day(now), telemetry::Source::Game, "v1", crash}, now).value());
        if (at_exit) {
            telemetry::send_outbox_at_exit(s.context(), std::chrono::seconds(30));
        } else {
            std::promise<void> done;
            telemetry::send_outbox_at_start(s.context(), [&done] { done.set_value(); });
            done.get_future().wait();
        }
        ASSERT_EQ(s.fake.requests().size(), 1u);
        // The body is compressed, so it must be unpacked first, or the search for leaks would find
        // nothing in it.
        const std::string body = support::unzstd(s.fake.requests()[0].body);
        // Finding this marker shows that text got through, so the empty list of leaks can't come
        // from an empty body.
        EXPECT_NE(body.find("[main/INFO]"), std::string::npos) << body;
        EXPECT_EQ(support::leaked_forms(body, planted), std::vector<std::string>{}) << body;
    }
}

}  // namespace
