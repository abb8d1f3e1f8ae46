#include "platform/folders.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// A variable counts only when set to an absolute path, as the XDG rules say.
std::optional<std::filesystem::path> absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> xdg(const char* variable, const char* fallback) {
    if (auto set = absolute_variable(variable)) return set;
    auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / fallback;
}

}  // namespace

std::optional<std::filesystem::path> home_folder() {
    if (const char* value = std::getenv("HOME"); value != nullptr && *value != '\0') {
        std::filesystem::path path(value);
        return path.is_absolute() ? std::optional(path) : std::nullopt;
    }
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
std::optional<std::filesystem::path> cache_folder() { return xdg("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path temp_folder() {
    return absolute_variable("TMPDIR").value_or(std::filesystem::path("/tmp"));
}

}  // namespace platform
