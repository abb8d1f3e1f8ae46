/*
 * Fetches the number of players from the telemetry service, pings a game server for its players,
 * and runs both as repeated background jobs. Each job has a detached thread that owns its captures
 * and hands a count, or none, to a post callback. The server address lives in one shared object
 * behind a reader-writer lock, so it can change while a poller runs. The outbox is also sent once
 * at start-up from here.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "base/unicode.hpp"
#include "community_links/community_links.hpp"
#include "platform/environment.hpp"
#include "platform/threads.hpp"
#include "pollers/pollers.hpp"
#include "server_address/server_address.hpp"
#include "telemetry/telemetry.hpp"
#include "torvane-telemetry/live.hpp"

namespace telemetry {

std::optional<std::uint64_t> live_player_count(const Context& context) {
    const auto server = endpoint(context);
    // No endpoint, no fetch function, a failed request and an unreadable body all give none, so a
    // caller cannot tell them apart.
    if (!server || !context.fetch) return std::nullopt;
    auto body = context.fetch(*server + "/v1/live");
    if (!body) return std::nullopt;
    auto playing = live_count_playing(*body);
    if (!playing) return std::nullopt;
    return *playing;
}

std::optional<ServerPlayers> ping_server_players(std::string_view address) {
    return ping_server_players(address, [](const ServerTarget& typed) {
        auto found = server_address::resolve_server_address(typed.host, typed.port);
        return ServerTarget{std::move(found.host), found.port};
    });
}

void StatusServerAddress::set(std::string_view address) {
    const std::unique_lock lock(mutex_);
    stored_ = std::string(base::unicode::trim(address));
}

// The built-in address is used only until the first set(). The result is a copy, so it stays valid
// after the lock is released.
std::string StatusServerAddress::get() const {
    const std::shared_lock lock(mutex_);
    return stored_ ? *stored_ : community_links::Links::built_in().official_server;
}

std::shared_ptr<StatusServerAddress> status_server_address() {
    static const auto shared = std::make_shared<StatusServerAddress>();
    return shared;
}

void set_status_server_address(std::string_view address) { status_server_address()->set(address); }

void send_outbox_at_start(Context context, std::function<void()> done) {
    platform::start_thread("telemetry start-up sender", [context = std::move(context), done = std::move(done)] {
        pollers::telemetry_send_once([&] { (void)upload_telemetry_now(context); }, done);
    }).detach();
}

namespace {

// Test builds may shorten the pollers' minute (TORVANE_TEST_POLL_MS), so a
// test of the whole window sees a second round without waiting for it.
void sleep_for(std::chrono::seconds time) {
#if defined(TORVANE_TEST_HOOKS)
    if (auto text = platform::env::text("TORVANE_TEST_POLL_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(text->c_str(), nullptr, 10)));
        return;
    }
#endif
    std::this_thread::sleep_for(time);
}

}  // namespace

bool start_live_count_poller(Context context, std::function<bool(std::optional<std::uint64_t>)> post) {
    // Checked before the thread starts: false means that no thread runs and post is never called.
    // live_player_count asks for the endpoint again on each call, so one turned off later gives
    // none.
    if (!endpoint(context)) return false;
    platform::start_thread("live count poller", [context = std::move(context), post = std::move(post)] {
        pollers::liveness_poller([&] { return live_player_count(context); }, post, sleep_for);
    }).detach();
    return true;
}

bool start_server_status_poller(const Context& context, std::shared_ptr<const StatusServerAddress> address,
                                std::function<bool(std::optional<std::uint64_t>)> post) {
    if (!endpoint(context)) return false;
    platform::start_thread("server status poller", [address = std::move(address), post = std::move(post)] {
        pollers::server_status_poller(
            [&] { return address->get(); },
            [](std::string_view typed) -> base::Result<pollers::ServerPlayers> {
                const auto players = ping_server_players(typed);
                if (!players) return base::fail("no answer");
                // Limits before narrowing, since a plain cast would wrap: 4294967296 would become
                // 0, but here it becomes 4294967295.
                auto clamp = [](std::uint64_t n) { return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, UINT32_MAX)); };
                return pollers::ServerPlayers{clamp(players->online), clamp(players->max)};
            },
            // Only the players online reach the window; none once the server stops answering.
            [&](const base::Result<pollers::ServerPlayers>& players) {
                return post(players ? std::optional<std::uint64_t>(players->online) : std::nullopt);
            },
            sleep_for);
    }).detach();
    return true;
}

}  // namespace telemetry
