// Players' heads: the 8 by 8 face of a skin, the default skin of a uuid, and
// the skin of a Microsoft account found through the session server, with the
// profile and the skin cached in the heads folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "account/account.hpp"
#include "http_agent/http_agent.hpp"

namespace heads {

// 64 RGBA pixels, rows from the top.
using Head = std::array<std::uint8_t, 64 * 4>;

// The face at (8, 8) with the hat at (40, 8) over it wherever the hat is not
// fully transparent; none for anything but a PNG of at least 64 by 32.
std::optional<Head> head_from_skin(std::string_view bytes);

// The table index (0 to 17) of a uuid's default skin, and its entry ("slim/alex").
std::optional<int> default_skin_index(std::string_view uuid);
std::string_view default_skin_entry(int index);
std::optional<Head> default_skin_for_uuid(const std::filesystem::path& game_files, std::string_view uuid);

// Whether a profile's skin URL is one of the texture server's: its scheme,
// host and "/texture/" followed by hexadecimal digits only.
bool is_texture_url(std::string_view url);
std::optional<std::string> cached_skin_png(std::string_view url, const std::filesystem::path& heads_folder);

// The skin URL of a profile reply: none when the reply has no readable
// "textures" property; the empty text when it names no skin.
std::optional<std::string> skin_url_of_profile(std::string_view body);

struct PlayerHead {
    std::optional<Head> head;
    bool unreachable = false;
};
PlayerHead player_head(http_agent::Session& session, const account::Account& account,
                       const std::filesystem::path& heads_folder, const std::filesystem::path& game_files);

}  // namespace heads
