// Invite codes: Crockford Base32 symbols, then either a short code or the
// bytes of a full invite checked by the first two bytes of their SHA-256.
#include "torvane-friends/invite.hpp"

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "platform/digest.hpp"

namespace friends {
namespace {

// The index of a character is its 5-bit value, so the order is part of the code format: '0' is 0,
// 'A' is 10 and 'Z' is 31.
constexpr std::string_view alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t short_code_symbols = 8;
constexpr std::size_t least_full_bytes = 15;  // version, id, port, check
constexpr std::uint8_t invite_version = 2;

// Folds case first, so 'o' reads as 0 and both 'i' and 'l' as 1, like their capitals. Returns -1
// outside the alphabet, 'U' included.
int symbol_value(char32_t c) {
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    if (c == 'I' || c == 'L') return 1;
    if (c == 'O') return 0;
    // Must come before the cast to char, which would cut U+0141 down to 0x41 and accept it as 'A'.
    if (c > 0x7F) return -1;
    auto at = alphabet.find(static_cast<char>(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Spells the values back in canonical characters, so "oil1-abcd" becomes "0111" and "ABCD". Both
// callers pass eight symbols; with fewer than four the second substr would throw.
CodeGroups groups_of(const std::vector<std::uint8_t>& symbols) {
    std::string text;
    for (auto s : symbols) text += alphabet[s];
    return {text.substr(0, 4), text.substr(4, 4)};
}

// A 40-bit code as 8 symbols, most significant first.
CodeGroups code_groups(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 5; ++i) value = (value << 8) | bytes[i];
    std::vector<std::uint8_t> symbols;
    for (int i = 7; i >= 0; --i) symbols.push_back(static_cast<std::uint8_t>((value >> (5 * i)) & 31));
    return groups_of(symbols);
}

std::uint16_t read_u16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

// Layout: version at 0, id at 1 to 10, port at 11 and 12, records from 13, check value in the last
// two bytes. The caller has already tested length, check value and version.
base::expected<Invite, InviteError> read_records(const std::vector<std::uint8_t>& bytes) {
    FullInvite invite;
    std::copy(bytes.begin() + 1, bytes.begin() + 11, invite.id.begin());
    invite.port = read_u16(&bytes[11]);
    const std::size_t end = bytes.size() - 2;
    std::size_t at = 13;
    const auto other = base::unexpected<InviteError>(InviteError::other_version);
    while (at < end) {
        const std::uint8_t type = bytes[at];
        const std::size_t left = end - at;
        // Bit 1 of the type selects IPv6 and bit 0 an own port, so types 4, 5, 6 and 7 take 5, 7,
        // 17 and 19 bytes.
        if (type >= 4 && type <= 7) {
            const std::size_t ip_size = (type & 2) ? 16 : 4;
            const bool own_port = type & 1;
            const std::size_t size = 1 + ip_size + (own_port ? 2 : 0);
            if (left < size) return other;
            InviteAddress address;
            address.ip.assign(bytes.begin() + static_cast<long>(at) + 1, bytes.begin() + static_cast<long>(at + 1 + ip_size));
            address.port = own_port ? read_u16(&bytes[at + 1 + ip_size]) : invite.port;
            invite.addresses.push_back(std::move(address));
            at += size;
        } else if (type == 16) {
            if (left < 2) return other;
            const std::size_t length = bytes[at + 1];
            // Type byte, length byte, label and 5 code bytes: a 3-byte label makes a record of 10.
            // Tested first so that no read runs into the check value.
            if (left < 2 + length + 5) return other;
            std::string label(reinterpret_cast<const char*>(&bytes[at + 2]), length);
            if (!base::is_utf8(label)) return other;
            invite.labelled_code = LabelledCode{std::move(label), code_groups(&bytes[at + 2 + length])};
            at += 2 + length + 5;
        } else {
            // An unknown type gives no size to skip by, so the whole invite is refused.
            return other;
        }
    }
    return invite;
}

}  // namespace

std::string_view invite_error_message(InviteError error) {
    switch (error) {
    case InviteError::not_a_code: return "That isn't an invite code: codes are letters and digits in groups.";
    case InviteError::typo: return "The code has a typo: copy it again from your friend's message.";
    case InviteError::other_version: return "This invite comes from another version of Torvane. Update both games.";
    }
    return "";
}

base::expected<Invite, InviteError> parse_invite_code(std::string_view text) {
    using Fail = base::unexpected<InviteError>;
    std::vector<std::uint8_t> symbols;
    for (std::string_view rest = text; !rest.empty();) {
        // A bad UTF-8 byte decodes as U+FFFD, which is no symbol either.
        const char32_t c = base::take_code_point(rest);
        if (c == '-' || base::unicode::is_whitespace(c)) continue;
        const int value = symbol_value(c);
        if (value < 0) return Fail(InviteError::not_a_code);
        symbols.push_back(static_cast<std::uint8_t>(value));
    }
    // A short code has no check value, so any eight symbols are accepted.
    if (symbols.size() == short_code_symbols) return ShortInvite{groups_of(symbols)};

    std::vector<std::uint8_t> bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (auto s : symbols) {
        buffer = (buffer << 5) | s;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
            // Keeps just the bits not yet written out, at most seven. "ZW" is 11111 11100: byte
            // 0xFF goes out and two zero bits stay.
            buffer &= (1u << bits) - 1;
        }
    }
    // The encoder pads with zeros, so a set bit left here means a wrong symbol: "ZX" would leave
    // 01.
    if (buffer != 0) return Fail(InviteError::typo);
    if (bytes.size() < least_full_bytes) return Fail(InviteError::not_a_code);

    const std::string_view signed_part(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 2);
    const auto digest = platform::digest::of(platform::digest::Algorithm::sha256, signed_part);
    // Compared before the version, so a mistyped version byte is reported as a typo and not as
    // another version.
    if (digest[0] != bytes[bytes.size() - 2] || digest[1] != bytes[bytes.size() - 1]) return Fail(InviteError::typo);
    if (bytes[0] != invite_version) return Fail(InviteError::other_version);
    return read_records(bytes);
}

std::optional<Invite> decode_invite_code(std::string_view text) {
    auto parsed = parse_invite_code(text);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

std::string encode_invite_symbols(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (auto b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            out += alphabet[(buffer >> bits) & 31];
        }
        buffer &= (1u << bits) - 1;
    }
    // One to four bits can remain and move to the top of a last symbol: 0xFF writes 'Z', keeps
    // 111, and 11100 gives 'W'. Five bytes fill eight symbols exactly and leave nothing.
    if (bits > 0) out += alphabet[(buffer << (5 - bits)) & 31];
    return out;
}

}  // namespace friends
