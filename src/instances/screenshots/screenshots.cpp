/*
 * Lists, finds and trashes the pictures in a data folder's screenshots folder. The listing filters
 * by name first, then by entry kind, and sorts the result; finding by name takes the first match
 * in that sorted list, and removal trashes what was found. Nothing is cached, so each lookup reads
 * the folder again.
 */
#include "screenshots/screenshots.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "platform/entries.hpp"
#include "platform/trash.hpp"
#include "platform/walk.hpp"

namespace screenshots {
namespace {

bool picture_name(std::string_view name) {
    const auto dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension: ".png" is refused, while "a.b.PNG" is
    // taken for its last part.
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view ext = name.substr(dot + 1);
    if (!base::is_utf8(ext)) return false;
    return base::ascii_iequal(ext, "png") || base::ascii_iequal(ext, "jpg") || base::ascii_iequal(ext, "jpeg");
}

}  // namespace

std::vector<Screenshot> collect_screenshots(const platform::Folder& folder, const std::filesystem::path& dir) {
    auto names = folder.names();
    if (!names) return {};
    std::vector<Screenshot> shots;
    for (const auto& name : *names) {
        if (!picture_name(name)) continue;
        // An entry that vanishes between the listing and this lookup is skipped instead of failing
        // the whole list.
        auto info = folder.entry(name);
        if (!info || info->kind == platform::EntryKind::Folder || info->kind == platform::EntryKind::Link ||
            info->kind == platform::EntryKind::Missing)
            continue;
        // The path keeps the name as the file system gave it, while file_name may have lost bytes,
        // so file operations must go through the path.
        shots.push_back({dir / name, base::lossy_text(name),
                         std::chrono::system_clock::time_point(std::chrono::nanoseconds(info->modified_ns)), info->size});
    }
    return shots;
}

std::filesystem::path screenshots_dir(const std::filesystem::path& data_folder) { return data_folder / "screenshots"; }

std::vector<Screenshot> list_screenshots(const std::filesystem::path& data_folder) {
    const auto dir = screenshots_dir(data_folder);
    auto folder = platform::Folder::open(dir, true);
    // A folder that cannot be opened gives the same empty list as one without pictures.
    if (!folder) return {};
    auto shots = collect_screenshots(*folder, dir);
    // This order also decides lookups: with "a.png" and "a.jpg" present, asking for "a" finds the
    // newer one.
    std::sort(shots.begin(), shots.end(), [](const Screenshot& a, const Screenshot& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.file_name > b.file_name;
    });
    return shots;
}

base::Result<void> trash_screenshot(const Screenshot& shot) {
    if (auto moved = platform::move_to_trash(shot.path); !moved)
        return base::fail(fmt::format("Could not move {} to the trash: {}", shot.file_name, moved.error().message()));
    return {};
}

// Takes the list by value so that the match can be moved out of it.
std::optional<Screenshot> screenshot_named(std::vector<Screenshot> shots, std::string_view name) {
    for (auto& shot : shots) {
        const std::string_view file = shot.file_name;
        const auto dot = file.rfind('.');
        if (file == name || (dot != std::string_view::npos && dot > 0 && file.substr(0, dot) == name))
            return std::move(shot);
    }
    return std::nullopt;
}

base::Result<Screenshot> find_screenshot(const std::filesystem::path& data_folder, std::string_view name) {
    if (auto shot = screenshot_named(list_screenshots(data_folder), name)) return std::move(*shot);
    return base::fail(fmt::format("No screenshot {} in {}", name, base::display(screenshots_dir(data_folder))));
}

// The returned shot describes the file as it was before the move; its path no longer leads to it.
base::Result<Screenshot> remove_screenshot(const std::filesystem::path& data_folder, std::string_view name) {
    TORVANE_TRY_ASSIGN(auto shot, find_screenshot(data_folder, name));
    TORVANE_TRY(trash_screenshot(shot));
    return shot;
}

}  // namespace screenshots
