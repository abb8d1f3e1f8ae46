// The player's own background picture for Home: checked, copied into the
// launcher data folder under a name made from its digest, and found again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace themes {

inline constexpr std::uint64_t background_size_limit = 40ULL * 1024 * 1024;
inline constexpr std::uint32_t background_minimum_side = 64;

// The picture the `background` setting names, when it is an existing regular file.
std::optional<std::filesystem::path> background_picture_path(const std::filesystem::path& folder,
                                                             std::optional<std::string_view> name);

// Copies `source` into `folder` as "background-{12 hex}.{extension}" and removes
// every other background there; returns the new name, or the sentence for the player.
base::Result<std::string> import_background_picture(const std::filesystem::path& folder,
                                                        const std::filesystem::path& source);

}  // namespace themes
