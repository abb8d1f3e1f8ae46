/*
 * Runs the pollers' loops on the calling thread: fetch, send, then sleep. A failed fetch is sent
 * on like any result and does not end the loop; only a refused send does, and that is noticed at
 * the next send, after the sleep.
 */
#include "pollers/pollers.hpp"

namespace pollers {

void liveness_poller(const std::function<std::optional<std::uint64_t>()>& fetch_live_count,
                     const std::function<bool(std::optional<std::uint64_t>)>& send, const Sleep& sleep) {
    for (;;) {
        if (!send(fetch_live_count())) return;
        sleep(poll_period);
    }
}

void server_status_poller(const std::function<std::string()>& status_ping_address,
                          const std::function<base::Result<ServerPlayers>(std::string_view address)>& ping,
                          const std::function<bool(base::Result<ServerPlayers>)>& send, const Sleep& sleep) {
    for (;;) {
        if (!send(ping(status_ping_address()))) return;
        sleep(poll_period);
    }
}

void telemetry_send_once(const std::function<void()>& upload, const std::function<void()>& done) {
    upload();
    if (done) done();
}

}  // namespace pollers
