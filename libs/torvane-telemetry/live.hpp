// How many play right now: the telemetry service's live count, and a game
// server's players by the status exchange of the server list ping. Every
// failure is a text for the caller to drop; nothing here reaches the player.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace telemetry {

// The "playing" value of a live count reply: an object (or array, in order)
// of "playing", "lan", "versions" and "platforms", each checked.
base::Result<std::uint64_t> live_count_playing(std::string_view body);

struct ServerTarget {
    std::string host;
    std::uint16_t port = 25565;
    bool operator==(const ServerTarget&) const = default;
};
// "host", "host:port", "[v6]" or "[v6]:port" (white space around ignored);
// an IPv6 address without brackets is a host on the default port.
std::optional<ServerTarget> parse_server_address(std::string_view text);

// The handshake (protocol 777, next state status) and the status request.
std::string status_request_bytes(std::string_view host, std::uint16_t port);
// A VarInt of `bytes` at `at`, which moves past it.
base::Result<std::uint32_t> read_varint(std::string_view bytes, std::size_t& at);
// Exactly that many bytes of the connection, or why not.
using ReadExactly = std::function<base::Result<std::string>(std::size_t count)>;
// The JSON text of one status answer packet, its lengths checked before
// anything is allocated.
base::Result<std::string> read_status_answer(const ReadExactly& read);

struct ServerPlayers {
    std::uint64_t online = 0;
    std::uint64_t max = 0;
    bool operator==(const ServerPlayers&) const = default;
};
base::Result<ServerPlayers> players_from_status(std::string_view json);

// The status target after any SRV record (the address as typed still goes
// into the handshake).
using ResolveSrv = std::function<ServerTarget(const ServerTarget&)>;
// Connects to the target's first address within `timeout`, each read and
// write waits at most `timeout`, and the whole exchange ends after `whole`.
base::Result<ServerPlayers> server_list_ping(std::string_view address, const ServerTarget& target,
                                             std::chrono::milliseconds timeout, std::chrono::milliseconds whole);
// `server_list_ping` after the SRV lookup, 3 s per step and 10 s in all; none on any failure.
std::optional<ServerPlayers> ping_server_players(std::string_view address, const ResolveSrv& resolve_srv);

}  // namespace telemetry
