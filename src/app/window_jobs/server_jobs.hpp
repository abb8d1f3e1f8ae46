// The hosted servers' jobs, joined into the window's job table, and the stop
// of the servers the window started.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> server_jobs();

// The PvP rule from the "gamerule pvp" reply: its lines joined by one space,
// trailing white space gone; ending in "true" 1, in "false" 0, else 2.
std::uint8_t pvp_answer(const std::vector<std::string>& lines);

// The call "server-facts": a listed server's operators, allowed and banned
// players as its files hold them now, the faces of the uuids asked for and of
// the allowed players (512 hexadecimal digits, empty when there is none), and
// this computer's address on the local network when it has one.
base::Result<json::Value> server_facts(const Context& context, const json::Value& request);

// The call "server-eula": the Minecraft EULA agreed to in a listed server's
// eula.txt.
base::Result<json::Value> accept_listed_server_eula(const Context& context, const json::Value& request);

// Each server the window started that still has its panel is asked to stop.
void stop_started_servers(StartedServers& started);

}  // namespace window_jobs
