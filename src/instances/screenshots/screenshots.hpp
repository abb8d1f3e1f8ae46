// The pictures the game's screenshot key saved in a data folder's screenshots.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/walk.hpp"

namespace screenshots {

struct Screenshot {
    std::filesystem::path path;
    std::string file_name;  // lossy
    std::chrono::system_clock::time_point modified;
    std::uint64_t bytes = 0;
    bool operator==(const Screenshot&) const = default;
};

std::filesystem::path screenshots_dir(const std::filesystem::path& data_folder);
// .png, .jpg and .jpeg files (any case), no folders or links; newest first,
// equal times in descending name order.
std::vector<Screenshot> list_screenshots(const std::filesystem::path& data_folder);
// The same rule over an opened folder (`dir` its path), in listing order: an
// extension png, jpg or jpeg in any case; folders and links left out.
std::vector<Screenshot> collect_screenshots(const platform::Folder& folder, const std::filesystem::path& dir);
base::Result<void> trash_screenshot(const Screenshot& shot);
// The first shot whose file name is `name`, or is `name` and one extension (a
// dot file has none); names compare byte for byte.
std::optional<Screenshot> screenshot_named(std::vector<Screenshot> shots, std::string_view name);
// The first listed screenshot named as above.
base::Result<Screenshot> find_screenshot(const std::filesystem::path& data_folder, std::string_view name);
// Found as above, then moved to the trash.
base::Result<Screenshot> remove_screenshot(const std::filesystem::path& data_folder, std::string_view name);

}  // namespace screenshots
