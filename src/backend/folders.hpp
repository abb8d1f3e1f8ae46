// The data roots and game-build folders, the executable path and the AppImage.
// Nothing here fails: each answer falls back to a default.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace backend {

// TORVANE_LAUNCHER_HOME, else the launcher root of location.json, else
// "torvane-launcher" in the user's data folder (the temporary folder without one).
std::filesystem::path launcher_home_dir();
// The same with TORVANE_HOME, the game root and "torvane".
std::filesystem::path game_home_dir();
// The build root of location.json (unless TORVANE_LAUNCHER_HOME is set), else
// the launcher home when the build tools accept its path, else a per-user
// folder named after a digest of it.
std::filesystem::path build_root_dir();

std::filesystem::path versions_dir();
std::filesystem::path version_dir(std::string_view tag);
// The total size in bytes of every file under the version's folder.
std::uint64_t version_folder_size(std::string_view tag);
std::filesystem::path game_logs_dir();
std::filesystem::path launcher_update_dir();

// The whole file as JSON; none when unreadable or not JSON.
std::optional<json::Value> read_json_file(const std::filesystem::path& path);
inline constexpr std::string_view default_minecraft_pin = "26.3";
// `minecraft.version` of the folder's research-lock.json, else "26.3".
std::string read_minecraft_pin(const std::filesystem::path& version_folder);
std::filesystem::path client_resources_dir(const std::filesystem::path& version_folder);
std::filesystem::path prepared_resources_dir(std::string_view tag);
bool has_auto_installed_marker(std::string_view tag);

// The user's home, configuration and data folders; none when one is unknown.
struct UserBaseDirs {
    std::filesystem::path home;
    std::filesystem::path config;
    std::filesystem::path data;
};
std::optional<UserBaseDirs> user_base_dirs();

// ASCII only and no space: what the native build toolchain can work in.
bool is_toolchain_safe_path(const std::filesystem::path& path);

// The running program, taken once for the run ("torvane-launcher" when the
// system cannot tell).
const std::filesystem::path& current_exe_path();
// The AppImage file this run comes from (see platform::appimage_file), else the running program.
std::filesystem::path launcher_install_path();
// The ".app" bundle holding a program at Contents/MacOS.
std::optional<std::filesystem::path> app_bundle_of(const std::filesystem::path& exe);
// Installed by a package manager (/usr, /nix/store, /app but not /usr/local); taken once.
bool is_managed_install();
bool is_managed_path(const std::filesystem::path& path);
inline constexpr std::string_view managed_update_text = "Update this launcher with your package manager.";

// Without a leading "\\?\" of a drive path; anything else unchanged.
std::filesystem::path strip_verbatim_prefix(const std::filesystem::path& path);
std::string path_error_text(const std::filesystem::path& path, std::string_view error);
// Child output as text: invalid UTF-8 replaced, blanks at both ends removed.
std::string process_output_text(std::string_view bytes);

}  // namespace backend
