// Reading a DNS answer: names with backward-only compression, the header
// rules, and the first SRV record among the answers.
#include "base/utf8.hpp"
#include "server_address/server_address.hpp"

namespace server_address {
namespace {

// Turns the raw bytes of a DNS response into one of four outcomes. parse_srv_response checks the
// header, steps over the questions and walks the answer records; read_dns_name reads the names on
// the way, and its `after` tells the walk where the next field starts. Nothing is kept between
// calls, and offsets count from the start of the message.
constexpr int max_label_steps = 127;
constexpr int max_pointer_steps = 128;
constexpr std::uint16_t srv_type = 33;

std::uint16_t u16_at(std::string_view message, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(message[at]) << 8 |
                                      static_cast<unsigned char>(message[at + 1]));
}

}  // namespace

std::optional<DnsName> read_dns_name(std::string_view message, std::size_t offset) {
    std::string name;
    std::optional<std::size_t> after;
    std::size_t at = offset;
    int steps = 0;
    bool at_pointer_target = false;
    for (;;) {
        if (at >= message.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(message[at]);
        if (byte == 0) {
            if (!after) after = at + 1;
            break;
        }
        if (byte <= 63) {
            if (message.size() - at - 1 < byte) return std::nullopt;
            const std::string_view label = message.substr(at + 1, byte);
            if (!base::is_utf8(label)) return std::nullopt;
            name.append(label);
            name += '.';
            if (!at_pointer_target) ++steps;
            at_pointer_target = false;
            if (steps > max_label_steps) return std::nullopt;
            at += 1 + byte;
            continue;
        }
        if (byte < 192) return std::nullopt;
        if (at + 1 >= message.size()) return std::nullopt;
        // The low six bits and the next byte form the offset: 0xC0 0x0C gives 12.
        const std::size_t target = (static_cast<std::size_t>(byte & 0x3F) << 8) | static_cast<unsigned char>(message[at + 1]);
        if (target >= at) return std::nullopt;
        if (!after) after = at + 2;
        // A pointer costs 2, its own step and that of the label it reaches; one reached from
        // another pointer costs 1, as that label is already paid for. Pointing backwards does not
        // end a loop by itself: with a label at 12 and a pointer at 14 back to 12, the count runs
        // 1, 3, 5 up to 129 and stops here.
        steps += at_pointer_target ? 1 : 2;
        if (steps > max_pointer_steps) return std::nullopt;
        at_pointer_target = true;
        at = target;
    }
    if (name.empty()) name = ".";
    return DnsName{std::move(name), *after};
}

Answer parse_srv_response(std::uint16_t id, std::string_view message) {
    if (message.size() < 4) return Invalid{};
    if (u16_at(message, 0) != id || !(static_cast<unsigned char>(message[2]) & 0x80)) return Invalid{};
    const std::uint16_t flags = u16_at(message, 2);
    // Tested before the result code, so a truncated message is reported as such whatever its code.
    if (flags & 0x0200) return Truncated{};
    const int rcode = flags & 0x000F;
    if (rcode == 3) return NoRecord{};
    if (rcode != 0) return Invalid{};
    if (message.size() < 6) return Invalid{};
    std::size_t at = 12;
    for (std::uint16_t q = u16_at(message, 4); q > 0; --q) {
        auto name = read_dns_name(message, at);
        if (!name) return Invalid{};
        // Skips the question's type and class. The sum may pass the end of the message; the next
        // read_dns_name refuses such an offset.
        at = name->after + 4;
    }
    if (message.size() < 8) return Invalid{};
    for (std::uint16_t a = u16_at(message, 6); a > 0; --a) {
        auto name = read_dns_name(message, at);
        if (!name) return Invalid{};
        at = name->after;
        if (at > message.size() || message.size() - at < 10) return Invalid{};
        const std::uint16_t type = u16_at(message, at);
        const std::size_t length = u16_at(message, at + 8);
        const std::size_t data = at + 10;
        if (message.size() - data < length) return Invalid{};
        if (type == srv_type && length >= 7) {
            // Read from the whole message, not the record's data alone, because compression
            // pointers count from the message's start.
            auto target = read_dns_name(message, data + 6);
            if (!target) return Invalid{};
            return Found{{std::move(target->name), u16_at(message, data + 4)}};
        }
        at = data + length;
    }
    return NoRecord{};
}

}  // namespace server_address
