// The hosted servers' jobs, joined into the window's job table, and the stop
// of the servers the window started.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "shell_messages/server_calls.hpp"
#include "shell_messages/server_requests.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> server_jobs();

// The PvP rule from the "gamerule pvp" reply: its lines joined by one space,
// trailing white space gone; ending in "true" on, in "false" off, else not known.
shell_messages::PvpState pvp_answer(const std::vector<std::string>& lines);

// The call "server-facts": a listed server's operators, allowed and banned
// players as its files hold them now, the faces of the uuids asked for and of
// the allowed players (512 hexadecimal digits, empty when there is none), and
// this computer's address on the local network when it has one.
base::Result<shell_messages::ServerFactsReply> server_facts(const Context& context,
                                                           const shell_messages::ServerFacts& request);

// The "server-eula" job's work: the Minecraft EULA agreed to in a listed
// server's eula.txt.
base::Result<void> accept_listed_server_eula(const Context& context, const shell_messages::ServerEula& request);

// The quit's stops of the servers the window started: sent together, each on
// a thread of its own and given at most `limit`, so a panel that never answers
// holds the quit no longer than one limit. A server with its panel file is
// asked to stop unless it runs in the background at login (its systemd user
// unit enabled). `join` waits for every stop; so does the end of the record.
class ServerStops {
public:
    ServerStops() = default;
    explicit ServerStops(std::vector<std::thread> threads) : threads_(std::move(threads)) {}
    ServerStops(ServerStops&&) = default;
    ServerStops& operator=(ServerStops&&) = delete;
    ~ServerStops() { join(); }
    void join();

private:
    std::vector<std::thread> threads_;
};

inline constexpr std::chrono::milliseconds server_stop_limit{2500};

ServerStops send_server_stops(StartedServers& started, std::chrono::milliseconds limit = server_stop_limit);

}  // namespace window_jobs
