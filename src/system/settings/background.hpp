// The background picture the settings name, stored in the launcher data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace settings {

// The stored picture in the launcher data folder: only a plain name starting
// with "background-" of a file that exists.
std::optional<std::filesystem::path> background_picture_path(const std::filesystem::path& launcher_home,
                                                             std::string_view name);

}  // namespace settings
