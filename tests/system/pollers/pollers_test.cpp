// The pollers that feed the window once a minute, over a channel whose
// receiver goes away and an injected sleep.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pollers/pollers.hpp"

namespace {

// A channel end as the window's: a send succeeds while the receiver is there.
template <class Message>
struct Receiver {
    std::vector<Message> received;
    // Once set it stays set, so every later send is refused.
    bool dropped = false;
    // Takes one message, then the window closes.
    bool take_one_then_close(Message message) {
        // A refused message is not recorded, which keeps `received` to what was really delivered.
        if (dropped) return false;
        received.push_back(std::move(message));
        dropped = true;
        return true;
    }
};

TEST(Pollers, EachSendsAtOnceThenEveryMinuteUntilTheReceiverIsGone) {
    std::vector<std::chrono::seconds> slept;
    // Notes the period and returns at once, so the test never waits.
    const pollers::Sleep sleep = [&](std::chrono::seconds period) { slept.push_back(period); };

    int fetched = 0;
    Receiver<std::optional<std::uint64_t>> counts;
    // The first round sends nullopt and is accepted, then sleeps; the second fetches 7, is refused
    // and ends the poller. That makes two fetches, one message and one sleep.
    pollers::liveness_poller([&]() -> std::optional<std::uint64_t> { return ++fetched == 1 ? std::nullopt : std::optional<std::uint64_t>(7); },
                             [&](std::optional<std::uint64_t> count) { return counts.take_one_then_close(count); }, sleep);
    EXPECT_EQ(counts.received, std::vector<std::optional<std::uint64_t>>{std::nullopt}) << "a failed request is sent too";
    EXPECT_EQ(fetched, 2);
    EXPECT_EQ(slept, std::vector<std::chrono::seconds>{std::chrono::seconds(60)});

    // Both pollers share the same sleep record, so it is emptied before the second one runs.
    slept.clear();
    std::vector<std::string> pinged;
    int addresses = 0;
    Receiver<std::string> statuses;
    pollers::server_status_poller(
        [&] { return "status-" + std::to_string(++addresses) + ".example:25565"; },
        [&](std::string_view address) -> base::Result<pollers::ServerPlayers> {
            pinged.emplace_back(address);
            return base::fail("The server did not answer.");
        },
        [&](base::Result<pollers::ServerPlayers> players) {
            // Reduces the result to a string that can be compared; a failed ping must arrive as a
            // message instead of ending the poller.
            return statuses.take_one_then_close(players ? "players" : players.error().message());
        },
        sleep);
    EXPECT_EQ(statuses.received, std::vector<std::string>{"The server did not answer."});
    EXPECT_EQ(pinged, (std::vector<std::string>{"status-1.example:25565", "status-2.example:25565"}))
        << "the address is read afresh for every ping";
    EXPECT_EQ(slept, std::vector<std::chrono::seconds>{std::chrono::seconds(60)});
}

}  // namespace
