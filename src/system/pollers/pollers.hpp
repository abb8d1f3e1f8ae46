// The small threads' bodies that feed the window once a minute (the live
// player count, the status server's players) and send telemetry in the
// background. The telemetry code hands them its requests, the window's
// channel is a send that fails once its receiver is gone, and the sleep is
// passed in, so the window starts them and tests drive them on their own time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace pollers {

inline constexpr std::chrono::seconds poll_period{60};

// Sleeps for a time; a poller waits through it between its requests.
using Sleep = std::function<void(std::chrono::seconds)>;

// The live player count, none when the request failed; sent at once and then
// after every minute, until a send fails (the receiver is gone).
void liveness_poller(const std::function<std::optional<std::uint64_t>()>& fetch_live_count,
                     const std::function<bool(std::optional<std::uint64_t>)>& send, const Sleep& sleep);

struct ServerPlayers {
    std::uint32_t online = 0;
    std::uint32_t max = 0;
    bool operator==(const ServerPlayers&) const = default;
};
// The players on the status server (its address read afresh each time), or
// why the ping failed; sent like the live count.
void server_status_poller(const std::function<std::string()>& status_ping_address,
                          const std::function<base::Result<ServerPlayers>(std::string_view address)>& ping,
                          const std::function<bool(base::Result<ServerPlayers>)>& send, const Sleep& sleep);

// One upload, its result dropped; then `done` tells the one waiting for it
// (whose absence is no failure).
void telemetry_send_once(const std::function<void()>& upload, const std::function<void()>& done);

}  // namespace pollers
