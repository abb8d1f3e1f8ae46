// The two skins built into the program for a player without one: a flat grey
// mannequin and a small default character. Each is made once, shared and
// never changed, so outfits and thumbnail stamps compare it by identity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace wardrobe_page {

// 64 × 64 RGBA in the standard skin layout, rows from the top.
using SkinPicture = std::vector<std::uint8_t>;
inline constexpr std::uint32_t skin_side = 64;

std::shared_ptr<const SkinPicture> mannequin_skin();
std::shared_ptr<const SkinPicture> default_character_skin();

// The pictures themselves, made afresh.
SkinPicture make_mannequin_skin();
SkinPicture make_default_character_skin();

}  // namespace wardrobe_page
