#include <gtest/gtest.h>

#include <future>

#include "support/fake_http.hpp"
#include "support/scoped.hpp"
#include "telemetry/telemetry.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace {

struct Service {
    support::TempDir dir;
    support::FakeHttp fake;
    std::string url = fake.url();
    telemetry::Context context() {
        auto c = telemetry::process_context(dir / "game", dir / "launcher");
        c.endpoint_variable = [this] { return std::optional<std::string>(url); };
        return c;
    }
};

TEST(LiveCount, AsksTheServiceOnlyWhileSendingIsOn) {
    Service s;
    s.fake.route("GET", "/v1/live", support::Reply{.body = R"({"playing":42,"lan":3})"});
    EXPECT_EQ(telemetry::live_player_count(s.context()), 42u);
    s.fake.route("GET", "/v1/live", support::Reply{.status = 404, .body = R"({"playing":1})"});
    EXPECT_EQ(telemetry::live_player_count(s.context()), std::nullopt);
    s.fake.route("GET", "/v1/live", support::Reply{.body = R"({"playing":1} [])"});
    EXPECT_EQ(telemetry::live_player_count(s.context()), std::nullopt);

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
    done.get_future().wait();
    EXPECT_TRUE(telemetry::outbox_items(s.dir / "game").empty());
    EXPECT_EQ(s.fake.requests().size(), 1u);
}

}  // namespace
