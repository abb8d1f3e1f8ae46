/*
 * Finds the user's standard folders from environment variables, falling back to paths below the
 * home folder, which itself falls back to the password database. The results are optional because
 * the home folder may be unknown, except for the temporary folder, which has a fixed fallback. The
 * lookup in user-dirs.dirs builds on the configuration folder and reads the file line by line.
 */
#include "platform/folders.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// A variable counts only when set to an absolute path, as the XDG rules say.
std::optional<std::filesystem::path> xdg(const char* variable, const char* fallback,
                                         const std::optional<std::filesystem::path>& home) {
    if (auto set = env::absolute_path(variable)) return set;
    if (!home) return std::nullopt;
    return *home / fallback;
}

std::optional<std::filesystem::path> xdg(const char* variable, const char* fallback) {
    // Tried before home_folder() is called, so a set variable spares the password database lookup.
    if (auto set = env::absolute_path(variable)) return set;
    return xdg(variable, fallback, home_folder());
}

}  // namespace

std::optional<std::filesystem::path> home_folder() {
    // A HOME that is set but relative ends the search here with none; the database is not asked.
    if (auto set = env::path("HOME")) return set->is_absolute() ? set : std::nullopt;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit. The strings in `entry` point into this
    // buffer, so the folder is copied into a path before returning.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // With no entry for the user, getpwuid_r still returns 0 and leaves `found` null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> data_folder() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::optional<std::filesystem::path> config_folder() { return xdg("XDG_CONFIG_HOME", ".config"); }
std::optional<std::filesystem::path> data_folder(const std::optional<std::filesystem::path>& home) {
    return xdg("XDG_DATA_HOME", ".local/share", home);
}
std::optional<std::filesystem::path> config_folder(const std::optional<std::filesystem::path>& home) {
    return xdg("XDG_CONFIG_HOME", ".config", home);
}
std::optional<std::filesystem::path> cache_folder() { return xdg("XDG_CACHE_HOME", ".cache"); }

std::optional<std::filesystem::path> user_dirs_folder(const std::filesystem::path& home, std::string_view name) {
    auto config = config_folder(home);
    if (!config) return std::nullopt;
    auto text = read_text(*config / "user-dirs.dirs");
    if (!text) return std::nullopt;
    const std::string key = "XDG_" + std::string(name) + "_DIR=\"";
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto cut = rest.find('\n');
        std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        // The key ends in the opening quote. For "DESKTOP" it has 17 characters, and a line of
        // just those 17 would pass both text checks with a single quote; the size check drops it,
        // so the length below cannot wrap under zero.
        if (!line.starts_with(key) || !line.ends_with('"') || line.size() < key.size() + 1) continue;
        std::string_view value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME")) {
            // "$HOME/Music" becomes "/Music", then "Music": joining a path that still began with
            // "/" would discard `home`.
            value.remove_prefix(5);
            while (value.starts_with('/')) value.remove_prefix(1);
            return value.empty() ? home : home / value;
        }
        if (value.starts_with('/')) return std::filesystem::path(value);
    }
    return std::nullopt;
}

std::filesystem::path temp_folder() {
    return env::absolute_path("TMPDIR").value_or(std::filesystem::path("/tmp"));
}

}  // namespace platform
