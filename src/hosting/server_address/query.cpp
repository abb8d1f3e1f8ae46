// Asking DNS servers for an SRV record: one 512-byte datagram per server,
// the same question over TCP after a truncated answer, next server on any
// failure, and a name error ends the search.
#include "platform/random.hpp"
#include "server_address/server_address.hpp"

namespace server_address {
namespace {

// Builds one SRV question and puts it to each server in turn until one settles the matter.
// query_srv_record draws a random id, srv_query_message encodes the question once, and the same
// bytes serve every server and both transports. Replies go through parse_srv_response, which needs
// that same id to accept them.
constexpr std::size_t udp_answer_size = 512;
constexpr std::size_t max_encoded_name = 255;

std::optional<std::string> ask_tcp(const DnsServer& server, std::string_view query, std::chrono::milliseconds timeout) {
    auto connection = platform::net::StreamConnection::open(server, timeout);
    if (!connection) return std::nullopt;
    // TCP carries a two-byte length, high byte first, before the message: a 48-byte query is
    // preceded by 0x00 0x30. The answer is framed the same way.
    std::string framed{static_cast<char>(query.size() >> 8), static_cast<char>(query.size() & 0xFF)};
    framed.append(query);
    if (!connection->send_all(framed)) return std::nullopt;
    auto length = connection->receive_exactly(2);
    if (!length) return std::nullopt;
    const auto size = static_cast<std::size_t>(static_cast<unsigned char>((*length)[0]) << 8 |
                                               static_cast<unsigned char>((*length)[1]));
    auto answer = connection->receive_exactly(size);
    if (!answer) return std::nullopt;
    return std::move(*answer);
}

}  // namespace

std::optional<std::string> srv_query_message(std::uint16_t id, std::string_view name) {
    while (name.ends_with('.')) name.remove_suffix(1);
    std::string qname;
    for (std::size_t start = 0;;) {
        const std::size_t dot = name.find('.', start);
        const std::string_view label = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Refuses "a..b" and a name that is empty once its final dots are gone. A longer label
        // would also collide with the length bytes that mark pointers.
        if (label.empty() || label.size() > 63) return std::nullopt;
        qname += static_cast<char>(label.size());
        qname.append(label);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    qname += '\0';
    // The count includes each label's length byte and the final zero, so dotted text of n
    // characters takes n + 2 bytes and at most 253 fit.
    if (qname.size() > max_encoded_name) return std::nullopt;
    std::string message{static_cast<char>(id >> 8), static_cast<char>(id & 0xFF), 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
    message += qname;
    // The braces make a list of characters, so the zero bytes are kept; a string literal would end
    // at the first.
    message.append({0, 33, 0, 1});
    return message;
}

std::optional<HostPort> query_srv_record(std::string_view name, const std::vector<DnsServer>& servers,
                                         std::chrono::milliseconds timeout) {
    std::array<std::uint8_t, 2> random{};
    if (!platform::random_bytes(random)) return std::nullopt;
    const auto id = static_cast<std::uint16_t>(random[0] << 8 | random[1]);
    auto query = srv_query_message(id, name);
    if (!query) return std::nullopt;
    for (const auto& server : servers) {
        auto answer = platform::net::datagram_exchange(server, *query, udp_answer_size, timeout);
        if (!answer) continue;
        Answer outcome = parse_srv_response(id, *answer);
        if (std::holds_alternative<Truncated>(outcome)) {
            auto whole = ask_tcp(server, *query, timeout);
            if (!whole) continue;
            outcome = parse_srv_response(id, *whole);
        }
        if (auto* found = std::get_if<Found>(&outcome)) return std::move(found->target);
        // The server answered and there is no record, so the others are not asked. Invalid, or an
        // answer still truncated over TCP, goes on to the next server.
        if (std::holds_alternative<NoRecord>(outcome)) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace server_address
