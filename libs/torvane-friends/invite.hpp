// Invite codes in Crockford Base32: a short 8-symbol code, or a full invite
// carrying addresses, an optional labelled code and a check value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/expected.hpp"

namespace friends {

// A code written as two groups of four canonical symbols ("ABCD", "EFGH").
struct CodeGroups {
    std::string first;
    std::string second;
    bool operator==(const CodeGroups&) const = default;
};

struct InviteAddress {
    // 4 bytes for IPv4, 16 for IPv6, in network order.
    std::vector<std::uint8_t> ip;
    std::uint16_t port = 0;
    bool is_ipv6() const { return ip.size() == 16; }
    bool operator==(const InviteAddress&) const = default;
};

struct LabelledCode {
    std::string label;
    CodeGroups code;
    bool operator==(const LabelledCode&) const = default;
};

struct ShortInvite {
    CodeGroups code;
    bool operator==(const ShortInvite&) const = default;
};

struct FullInvite {
    std::vector<InviteAddress> addresses;
    std::optional<LabelledCode> labelled_code;  // the last one when several are given
    std::array<std::uint8_t, 10> id{};
    std::uint16_t port = 0;
    bool operator==(const FullInvite&) const = default;
};

using Invite = std::variant<ShortInvite, FullInvite>;

enum class InviteError { not_a_code, typo, other_version };

// The sentence a player sees for the refusal.
std::string_view invite_error_message(InviteError error);

// Checks in order: symbols, leftover bits, length, check value, version and records;
// the first that fails decides.
base::expected<Invite, InviteError> parse_invite_code(std::string_view text);
std::optional<Invite> decode_invite_code(std::string_view text);

// The Base32 form of bytes, most significant bit first, the last symbol padded
// with zero bits; used to write invites (and by tests to build them).
std::string encode_invite_symbols(const std::vector<std::uint8_t>& bytes);

}  // namespace friends
