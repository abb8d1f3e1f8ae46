/*
 * Works out where shortcuts go and which program they start, with environment variables taking
 * precedence over what the platform reports.
 */
#include "shortcut/shortcut.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace fs = std::filesystem;

namespace shortcut {
// Without the override and a home, desktop stays unset; without a data folder, menu does.
Places places_for(const std::optional<fs::path>& home) {
    Places places;
    if (auto given = platform::env::path("TORVANE_LAUNCHER_DESKTOP")) places.desktop = *given;
    else if (home) places.desktop = platform::user_dirs_folder(*home, "DESKTOP").value_or(*home / "Desktop");
    if (auto data = platform::data_folder(home)) places.menu = *data / "applications";
    return places;
}

Places user_places() { return places_for(platform::home_folder()); }
std::optional<fs::path> desktop_folder() { return user_places().desktop; }
std::optional<fs::path> menu_folder() { return user_places().menu; }

// An AppImage runs from a temporary mount that goes away on exit, so the entry must start the
// image file itself. `program` is the last resort.
fs::path desktop_entry_program(const fs::path& program) {
    if (auto given = platform::env::path("TORVANE_LAUNCHER_DESKTOP_EXEC")) return *given;
    if (const auto& running = platform::executable_path()) {
        if (auto image = platform::appimage_file(*running)) return *image;
    }
    return program;
}

std::optional<fs::path> menu_data_folder() {
    return platform::data_folder();
}

}  // namespace shortcut
