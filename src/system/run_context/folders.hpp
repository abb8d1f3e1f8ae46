// The data roots and game-build folders of a run. Nothing here fails: each
// answer falls back to a default.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data_location/data_location.hpp"
#include "json/value.hpp"

namespace run_context {

// The data roots of one run and the folders below them. Start-up makes one
// from the environment and the run's data location and passes it down; tests
// make their own.
class Folders {
public:
    // The data roots' overrides start-up read (`data_location::read_overrides`).
    using Overrides = data_location::Overrides;

    // `location` none: location.json is not used.
    Folders(const data_location::State* location, Overrides overrides);

    // The run's data location, when it has one.
    const data_location::State* location() const { return location_; }

    // The override, else the launcher root of location.json, else
    // "torvane-launcher" in the user's data folder (the temporary folder without one).
    std::filesystem::path launcher_home() const;
    // The same with the game root and "torvane".
    std::filesystem::path game_home() const;
    // The build root of location.json (unless the launcher home is overridden),
    // else the launcher home when the build tools accept its path, else a
    // per-user folder named after a digest of it.
    std::filesystem::path build_root() const;

    std::filesystem::path versions() const;
    std::filesystem::path version(std::string_view tag) const;
    std::filesystem::path game_logs() const;
    std::filesystem::path launcher_update() const;
    std::filesystem::path prepared_resources(std::string_view tag) const;
    bool has_auto_installed_marker(std::string_view tag) const;

private:
    std::optional<data_location::Roots> location_roots() const;

    const data_location::State* location_;
    Overrides overrides_;
    std::filesystem::path default_base_;  // the user's data folder, else the temporary folder
    std::optional<std::filesystem::path> cache_base_;
    std::filesystem::path temp_base_;
};

// The whole file as JSON; none when unreadable or not JSON.
std::optional<json::Value> read_json_file(const std::filesystem::path& path);
// The Minecraft version the game corresponds to.
inline constexpr std::string_view game_minecraft_version = "26.3";
// `minecraft.version` of the folder's research-lock.json, else `game_minecraft_version`.
std::string read_minecraft_pin(const std::filesystem::path& version_folder);
// The same of a research lock already read; none is an unreadable one.
std::string minecraft_pin_of(const std::optional<json::Value>& lock);
std::filesystem::path client_resources_dir(const std::filesystem::path& version_folder);
// The folder for the Minecraft version `pin`, with no reading of the lock.
std::filesystem::path client_resources_dir(const std::filesystem::path& version_folder, std::string_view pin);

// The user's home, configuration and data folders; none when one is unknown.
struct UserBaseDirs {
    std::filesystem::path home;
    std::filesystem::path config;
    std::filesystem::path data;
};
std::optional<UserBaseDirs> user_base_dirs();

// ASCII only and no space: what the native build toolchain can work in.
bool is_toolchain_safe_path(const std::filesystem::path& path);

// Without a leading "\\?\" of a drive path; anything else unchanged.
std::filesystem::path strip_verbatim_prefix(const std::filesystem::path& path);
// Child output as text: invalid UTF-8 replaced, blanks at both ends removed.
std::string process_output_text(std::string_view bytes);

}  // namespace run_context
