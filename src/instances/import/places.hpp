// Which places of an instance folder an archive may fill, and the rule that
// turns a path inside an archive into a file inside an instance folder.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace imports {

inline constexpr std::array<std::string_view, 6> shared_settings_files = {
    "options.txt", "torvane-graphics.txt", "torvane-extras.txt", "torvane-controller.txt", "torvane-mods.txt",
    "servers.dat"};
inline constexpr std::array<std::string_view, 5> shared_folders = {"saves", "resourcepacks", "shaderpacks",
                                                                   "torvane-mods", "config"};

enum class PlaceVerdict {
    Keep,     // a file the instance keeps
    Skip,     // a folder entry or a place an instance doesn't keep: passed over
    Hostile,  // a root, a drive, "..", a NUL: never written
};

struct Place {
    PlaceVerdict verdict = PlaceVerdict::Skip;
    std::string relative;  // components joined by "/", for Keep
};

// The verdict on an archive path; `any_place` lifts the rule of shared places.
Place archive_place(std::string_view path, bool any_place);

// The file inside `folder`, or none when the path may not be written there.
std::optional<std::filesystem::path> instance_file_path(const std::filesystem::path& folder, std::string_view path,
                                                        bool any_place);

}  // namespace imports
