/*
 * Works out the folders shortcuts go into and the program path they should name. For the desktop
 * folder an environment override comes first, then the user's configuration, then a default. Both
 * program lookups prefer the AppImage file when the process runs from one, because the
 * executable's own path then lies in a mount that goes away.
 */
#include "shortcut/shortcut.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace shortcut {
namespace {

// An empty variable counts as unset, so it cannot produce an empty path.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// XDG_DESKTOP_DIR of user-dirs.dirs: "$HOME/..." or an absolute path.
std::optional<fs::path> user_dirs_desktop(const fs::path& home) {
    auto config = platform::config_folder();
    if (!config) return std::nullopt;
    auto text = platform::read_text(*config / "user-dirs.dirs");
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto cut = rest.find('\n');
        std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        constexpr std::string_view key = "XDG_DESKTOP_DIR=\"";
        // The key itself ends in a quote, so the size test demands a separate closing quote and
        // keeps the length below from wrapping under zero.
        if (!line.starts_with(key) || !line.ends_with('"') || line.size() < key.size() + 1) continue;
        std::string_view value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME")) {
            // The slashes after $HOME must go, since joining a path with an absolute one drops the
            // left side. "$HOME/Desk" gives home / "Desk", and "$HOME/" gives home itself.
            value.remove_prefix(5);
            while (value.starts_with('/')) value.remove_prefix(1);
            return value.empty() ? home : home / value;
        }
        if (value.starts_with('/')) return fs::path(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> desktop_folder() {
    if (auto given = env("TORVANE_LAUNCHER_DESKTOP")) return fs::path(*given);
    auto home = platform::home_folder();
    if (!home) return std::nullopt;
    if (auto configured = user_dirs_desktop(*home)) return configured;
    return *home / "Desktop";
}

std::optional<fs::path> menu_folder() {
    auto data = platform::data_folder();
    if (!data) return std::nullopt;
    return *data / "applications";
}

std::optional<fs::path> appimage_file(const fs::path& running) {
    auto image = env("APPIMAGE");
    auto dir = env("APPDIR");
    if (!image || !dir) return std::nullopt;
    fs::path appdir(*dir), file(*image);
    if (!appdir.is_absolute() || !file.is_absolute()) return std::nullopt;
    // APPIMAGE and APPDIR may be inherited from another AppImage that started this process, so
    // they count only if the running program lies under APPDIR. An empty `running`, left by a
    // failed link read, is refused here too.
    auto inside = running.lexically_relative(appdir);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

fs::path launcher_install_path() {
    static const fs::path running = [] {
        std::error_code ec;
        auto path = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path(platform::launcher_program) : path;
    }();
    if (auto image = appimage_file(running)) return *image;
    return running;
}

fs::path desktop_entry_program(const fs::path& program) {
    if (auto given = env("TORVANE_LAUNCHER_DESKTOP_EXEC")) return fs::path(*given);
    static const fs::path running = [] {
        std::error_code ec;
        return fs::read_symlink("/proc/self/exe", ec);
    }();
    // Outside an AppImage the caller's program is the answer, not the running one.
    if (auto image = appimage_file(running)) return *image;
    return program;
}

std::optional<fs::path> menu_data_folder() {
    return platform::data_folder();
}

}  // namespace shortcut
