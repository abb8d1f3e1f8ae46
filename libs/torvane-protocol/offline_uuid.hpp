// The stable identifier of a player who plays under an offline name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvane_protocol {

// 128 bits, most significant byte first.
struct PlayerUuid {
    std::array<std::uint8_t, 16> bytes{};
    // 32 lower-case hexadecimal digits, no hyphens.
    std::string text() const;
    bool operator==(const PlayerUuid&) const = default;
};

// A version-3 identifier over "OfflinePlayer:" + name, the name taken exactly
// as given (no trimming, no case change).
PlayerUuid offline_player_uuid(std::string_view name);

}  // namespace torvane_protocol
