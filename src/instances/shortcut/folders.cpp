#include "shortcut/shortcut.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace fs = std::filesystem;

namespace shortcut {
namespace {

// XDG_DESKTOP_DIR of user-dirs.dirs: "$HOME/..." or an absolute path.
std::optional<fs::path> user_dirs_desktop(const fs::path& home) {
    auto config = platform::config_folder(home);
    if (!config) return std::nullopt;
    auto text = platform::read_text(*config / "user-dirs.dirs");
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto cut = rest.find('\n');
        std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        constexpr std::string_view key = "XDG_DESKTOP_DIR=\"";
        if (!line.starts_with(key) || !line.ends_with('"') || line.size() < key.size() + 1) continue;
        std::string_view value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME")) {
            value.remove_prefix(5);
            while (value.starts_with('/')) value.remove_prefix(1);
            return value.empty() ? home : home / value;
        }
        if (value.starts_with('/')) return fs::path(value);
    }
    return std::nullopt;
}

}  // namespace

Places places_for(const std::optional<fs::path>& home) {
    Places places;
    if (auto given = platform::env::path("TORVANE_LAUNCHER_DESKTOP")) places.desktop = *given;
    else if (home) places.desktop = user_dirs_desktop(*home).value_or(*home / "Desktop");
    if (auto data = platform::data_folder(home)) places.menu = *data / "applications";
    return places;
}

Places user_places() { return places_for(platform::home_folder()); }
std::optional<fs::path> desktop_folder() { return user_places().desktop; }
std::optional<fs::path> menu_folder() { return user_places().menu; }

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
