// The player's own skin for the wardrobe's viewer: the picture the profile
// heads already downloaded, when it is a 64 × 64 skin. Nothing is fetched
// here; without it the viewer wears the default skin art.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "account/account.hpp"
#include "wardrobe_page/default_skins.hpp"

namespace wardrobe_page {

struct WardrobeSkin {
    static constexpr std::uint8_t wide = 0, slim = 1, none = 2;
    std::shared_ptr<const SkinPicture> picture;  // none: the default skin art
    std::uint8_t model = none;
};

// `heads_folder` is the launcher's profile-heads folder.
WardrobeSkin wardrobe_skin(const account::Account& account, const std::filesystem::path& heads_folder);
// The picture in a skin file's bytes; none unless it decodes to 64 × 64.
std::shared_ptr<const SkinPicture> skin_picture(std::string_view png);

}  // namespace wardrobe_page
