/*
 * Derives a fixed 16-byte identifier from a player name by MD5, then stamps the version and
 * variant bits over the hash; the text form is plain hex.
 */
#include "torvane-protocol/offline_uuid.hpp"

#include "torvane-protocol/md5.hpp"

namespace torvane_protocol {

std::string PlayerUuid::text() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (auto byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

PlayerUuid offline_player_uuid(std::string_view name) {
    std::string hashed = "OfflinePlayer:";
    hashed += name;
    PlayerUuid uuid{md5(hashed)};
    // Version 3 in the high half: 0xAB becomes 0x3B.
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x30);
    // The top two bits become 10: 0xFF becomes 0xBF.
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);
    return uuid;
}

}  // namespace torvane_protocol
