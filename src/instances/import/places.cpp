/*
 * Turns a path found inside an archive into a verdict and, when it is kept, a relative path with
 * forward slashes that can be joined to an instance folder. Splitting accepts both slash kinds on
 * every platform, and one ".." component condemns a path that reaches the split. The checks work
 * on text alone and don't touch the disk.
 */
#include "import/places.hpp"

#include <algorithm>
#include <vector>

namespace imports {
namespace {

bool is_drive_prefix(std::string_view path) {
    if (path.starts_with("\\\\")) return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

}  // namespace

Place archive_place(std::string_view path, bool any_place) {
    if (path.empty() || path.back() == '/') return {};
    if (path.find('\0') != std::string_view::npos) return {PlaceVerdict::Hostile, {}};
    if (path.front() == '/' || path.front() == '\\' || is_drive_prefix(path)) return {PlaceVerdict::Hostile, {}};
    std::vector<std::string_view> parts;
    bool first = true;
    bool dot_first = false;
    std::string_view rest = path;
    while (true) {
        const auto cut = rest.find_first_of("/\\");
        std::string_view part = rest.substr(0, cut);
        if (part == "..") return {PlaceVerdict::Hostile, {}};
        if (part == "." && first) dot_first = true;
        if (!part.empty() && part != ".") parts.push_back(part);
        if (!part.empty()) first = false;
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    // Waits until the loop ends so that a later ".." still wins: "./../x" is Hostile, while
    // "./options.txt" is only skipped. Empty and inner "." components just vanish, so
    // "config//./a.txt" becomes "config/a.txt".
    if (dot_first || parts.empty()) return {};
    std::string relative;
    for (auto part : parts) {
        if (!relative.empty()) relative += '/';
        relative += part;
    }
    if (relative == "mod-browser.json") return {};
    if (!any_place) {
        // Compares the raw path, not the joined one: "config/a\b.txt" is kept as "config/a/b.txt",
        // but "config\a.txt" has no forward slash and is skipped.
        const bool setting = std::ranges::find(shared_settings_files, path) != shared_settings_files.end();
        const auto slash = path.find('/');
        const bool in_folder = slash != std::string_view::npos &&
                               std::ranges::find(shared_folders, path.substr(0, slash)) != shared_folders.end();
        if (!setting && !in_folder) return {};
    }
    return {PlaceVerdict::Keep, std::move(relative)};
}

std::optional<std::filesystem::path> instance_file_path(const std::filesystem::path& folder, std::string_view path,
                                                        bool any_place) {
    auto place = archive_place(path, any_place);
    if (place.verdict != PlaceVerdict::Keep) return std::nullopt;
    return folder / place.relative;
}

}  // namespace imports
