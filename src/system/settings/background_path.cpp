#include "settings/background.hpp"

namespace settings {

std::optional<std::filesystem::path> background_picture_path(const std::filesystem::path& launcher_home,
                                                             std::string_view name) {
    if (!name.starts_with("background-") || name.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
    std::filesystem::path path = launcher_home / std::string(name);
    // A folder or anything else in its place is no picture; links are followed.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

}  // namespace settings
