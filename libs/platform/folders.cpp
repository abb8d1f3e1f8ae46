#include "platform/folders.hpp"
#include "platform/environment.hpp"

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
    if (auto set = env::absolute_path(variable)) return set;
    return xdg(variable, fallback, home_folder());
}

}  // namespace

std::optional<std::filesystem::path> home_folder() {
    if (auto set = env::path("HOME")) return set->is_absolute() ? set : std::nullopt;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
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

std::filesystem::path temp_folder() {
    return env::absolute_path("TMPDIR").value_or(std::filesystem::path("/tmp"));
}

}  // namespace platform
