/*
 * Asks a game server for its player numbers over the server list ping, and picks the playing
 * figure out of a live count reply. A ping goes from ping_server_players, which chooses the
 * target, to server_list_ping, which connects, sends status_request_bytes, reads one packet
 * through read_status_answer and hands its JSON to players_from_status. Failures travel upwards as
 * short texts until ping_server_players turns them into an empty result. The byte reader is passed
 * in as a function, so the packet parsing does not depend on a socket.
 */
#include "torvane-telemetry/live.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <map>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "json/reader.hpp"
#include "json/record.hpp"
#include "json/value.hpp"
#include "platform/net_exchange.hpp"

namespace telemetry {
namespace {

// The live count's reply; only "playing" is used, the rest is checked.
struct LiveCount {
    std::uint64_t playing = 0;
    std::uint64_t lan = 0;
    std::map<std::string, std::uint64_t> versions;
    std::map<std::string, std::uint64_t> platforms;
};

}  // namespace
}  // namespace telemetry

// The specialization has to stand in a namespace that encloses json's template, so telemetry
// closes and reopens around it. It must also come before live_count_playing, whose decode_bytes
// call needs it.
template <>
struct json::Describe<telemetry::LiveCount> {
    static constexpr std::string_view name = "Count";
    using C = telemetry::LiveCount;
    static constexpr std::array fields = {
        field<&C::playing>("playing", defaulted),
        field<&C::lan>("lan", defaulted),
        field<&C::versions>("versions", defaulted),
        field<&C::platforms>("platforms", defaulted),
    };
};

namespace telemetry {
namespace {

constexpr std::uint16_t default_port = 25565;
constexpr std::uint32_t protocol_version = 777;
// In bytes. A server announces its own packet length, so this bounds what read_status_answer will
// ask the connection for.
constexpr std::uint32_t largest_status_packet = 262'144;

// Writes seven bits per byte, lowest group first, with the top bit set while more follow. 777 is 6
// * 128 + 9 and becomes 0x89 0x06. The loop tests at its end so that zero still yields one byte.
void put_varint(std::string& out, std::uint32_t value) {
    do {
        auto byte = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
        if (value) byte |= 0x80;
        out.push_back(static_cast<char>(byte));
    } while (value);
}

// Accepts digits with at most one leading plus; an empty text or a lone "+" is no port.
std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Tested after every digit, so a long run of digits is refused before `value` can
        // overflow: "65536" fails on its last digit.
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

base::Result<std::uint64_t> live_count_playing(std::string_view body) {
    auto count = json::decode_bytes<LiveCount>(body);
    if (!count) return base::fail(count.error().text());
    return count->playing;
}

// Brackets are handled first, because the colons inside them belong to the host: "[::1]:25566"
// gives host "::1" and port 25566. Otherwise the last colon splits host from port. A colon with no
// valid port after it, as in "host:", makes the whole address invalid instead of falling back to
// the default port.
std::optional<ServerTarget> parse_server_address(std::string_view text) {
    text = base::unicode::trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        ServerTarget target{std::string(text.substr(1, close - 1)), default_port};
        const auto rest = text.substr(close + 1);
        if (rest.empty()) return target;
        // After the closing bracket nothing but a port may follow, so "[::1]25566" is refused.
        if (rest.front() != ':') return std::nullopt;
        const auto port = parse_port(rest.substr(1));
        if (!port) return std::nullopt;
        target.port = *port;
        return target;
    }
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return ServerTarget{std::string(text), default_port};
    const auto host = text.substr(0, colon);
    // Another colon before it: an IPv6 address without brackets.
    if (host.find(':') != std::string_view::npos) return ServerTarget{std::string(text), default_port};
    const auto port = parse_port(text.substr(colon + 1));
    if (!port) return std::nullopt;
    return ServerTarget{std::string(host), *port};
}

// Builds the handshake body first, because its length must go in front of it. Inside come the
// packet id 0, the version, the host with its length in bytes, the port and the next state.
std::string status_request_bytes(std::string_view host, std::uint16_t port) {
    std::string handshake;
    handshake.push_back('\x00');
    put_varint(handshake, protocol_version);
    put_varint(handshake, static_cast<std::uint32_t>(host.size()));
    handshake.append(host);
    // High byte first whatever the machine's own order: 25565 is 0x63DD and goes out as 0x63 0xDD.
    handshake.push_back(static_cast<char>(port >> 8));
    handshake.push_back(static_cast<char>(port & 0xFF));
    handshake.push_back('\x01');
    std::string out;
    put_varint(out, static_cast<std::uint32_t>(handshake.size()));
    out += handshake;
    // A packet of length one holding id 0. The explicit count is needed because the literal
    // contains a zero byte, where a plain append would stop.
    out.append("\x01\x00", 2);
    return out;
}

namespace {

// Feeds one VarInt byte; true while more follow.
base::Result<bool> varint_byte(std::uint32_t& value, int index, unsigned char byte) {
    // Refusing a fifth byte that announces another is what ends the open loops of both callers,
    // and it keeps the shift below 32 bits.
    if (index == 4 && (byte & 0x80)) return base::fail("a varint longer than 5 bytes");
    if (index < 5) value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * index);  // bits past 32 are dropped
    return (byte & 0x80) != 0;
}

}  // namespace

base::Result<std::uint32_t> read_varint(std::string_view bytes, std::size_t& at) {
    std::uint32_t value = 0;
    for (int i = 0;; ++i) {
        if (at >= bytes.size()) return base::fail("unexpected end of data");
        TORVANE_TRY_ASSIGN(const bool more, varint_byte(value, i, static_cast<unsigned char>(bytes[at++])));
        if (!more) return value;
    }
}

base::Result<std::string> read_status_answer(const ReadExactly& read) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        // Read one byte at a time, since the size of the length field is known only once its last
        // byte has arrived.
        TORVANE_TRY_ASSIGN(const auto byte, read(1));
        TORVANE_TRY_ASSIGN(const bool more, varint_byte(length, i, static_cast<unsigned char>(byte[0])));
        if (!more) break;
    }
    // Shown as a signed number in the message, so a length with its top bit set reads as negative.
    if (length == 0 || length > largest_status_packet)
        return base::fail(fmt::format("a status answer of {} bytes", static_cast<std::int32_t>(length)));
    TORVANE_TRY_ASSIGN(const auto packet, read(length));
    std::size_t at = 0;
    TORVANE_TRY_ASSIGN(const auto id, read_varint(packet, at));
    if (id != 0) return base::fail("not a status answer");
    TORVANE_TRY_ASSIGN(const auto text_length, read_varint(packet, at));
    // The text must fill the rest of the packet exactly; `at` now stands just behind the text's
    // length, and both missing and surplus bytes are refused.
    if (static_cast<std::int32_t>(text_length) < 0 || text_length != packet.size() - at)
        return base::fail("a status answer of the wrong length");
    std::string text = packet.substr(at);
    if (!base::is_utf8(text)) return base::fail("the status answer is not valid UTF-8");
    return text;
}

base::Result<ServerPlayers> players_from_status(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return base::fail(parsed.error().text());
    // Finds the first member of that name, or null when the value is not an object. The pointer
    // leads into `parsed`, which must outlive its use.
    auto member = [](const json::Value& object, std::string_view name) -> const json::Value* {
        if (const auto* members = object.as_object())
            for (const auto& m : *members)
                if (m.first.view() == name) return &m.second;
        return nullptr;
    };
    const auto* players = member(*parsed, "players");
    if (!players || !players->is_object()) return base::fail("no players in the answer");
    const auto* online = member(*players, "online");
    if (!online || !online->as_u64()) return base::fail("no players.online");
    const auto* max = member(*players, "max");
    // The online count is required, but a missing or unusable maximum becomes 0.
    return ServerPlayers{*online->as_u64(), max && max->as_u64() ? *max->as_u64() : 0};
}

base::Result<ServerPlayers> server_list_ping(std::string_view address, const ServerTarget& target,
                                             std::chrono::milliseconds timeout, std::chrono::milliseconds whole) {
    // Taken before the lookup, so time spent on resolving and connecting uses up part of `whole`.
    const auto deadline = std::chrono::steady_clock::now() + whole;
    const auto typed = parse_server_address(address);
    if (!typed) return base::fail("not a server address");
    TORVANE_TRY_ASSIGN(const auto addresses, platform::net::lookup_host(target.host, target.port));
    if (addresses.empty()) return base::fail("the name has no address");
    TORVANE_TRY_ASSIGN(auto connection, platform::net::StreamConnection::open(addresses.front(), timeout));
    connection.set_deadline(deadline);
    // The handshake names the host and port as typed, although the connection goes to `target`,
    // which may differ after an SRV record.
    TORVANE_TRY(connection.send_all(status_request_bytes(typed->host, typed->port)));
    TORVANE_TRY_ASSIGN(const auto text,
                       read_status_answer([&](std::size_t count) { return connection.receive_exactly(count); }));
    return players_from_status(text);
}

std::optional<ServerPlayers> ping_server_players(std::string_view address, const ResolveSrv& resolve_srv) {
    const auto parsed = parse_server_address(address);
    if (!parsed) return std::nullopt;
    // An empty function is allowed and means that the typed address is the target.
    const auto target = resolve_srv ? resolve_srv(*parsed) : *parsed;
    auto players = server_list_ping(address, target, std::chrono::seconds(3), std::chrono::seconds(10));
    if (!players) return std::nullopt;
    return *players;
}

}  // namespace telemetry
