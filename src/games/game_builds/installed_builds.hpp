// Installed game builds: a folder versions/<tag> that holds the `.installed`
// marker. Listing, choosing and removing them, and the architecture checks
// before a client or server starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "game_builds/game_architecture.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"

namespace game_builds {

inline constexpr std::string_view installed_marker = ".installed";
inline constexpr std::string_view auto_installed_marker = ".auto-installed";
inline constexpr std::string_view architecture_file = ".torvane-game-architecture.json";

// The builds in `folder`, newest first. The launcher's own hidden names (a
// build set aside by a removal or a reinstall, an unfinished install or
// import) never count; a player's hidden folder does.
std::vector<std::string> list_installed_builds(const std::filesystem::path& folder);
std::vector<std::string> installed_versions(const run_context::Folders& folders);

std::string not_installed_text(std::string_view tag);
std::string no_version_installed_text();

base::Result<void> mark_auto_installed(const run_context::Folders& folders, std::string_view tag);

// {"requested":"…","binary":"…"}, compact.
std::string write_installed_architecture(const InstalledGameArchitecture& record);
// The record; without one (or without `binary`) the client program's ELF
// header gives both values; none when neither tells.
std::optional<InstalledGameArchitecture> read_installed_architecture(const run_context::Folders& folders,
                                                                     std::string_view tag);

std::string architecture_display_name(shared_enums::GameArchitecture architecture);

// Passes on any host but ARM64, or when the build matches the selection.
base::Result<void> check_game_architecture(const run_context::Folders& folders, std::string_view tag,
                                               std::optional<std::string> host = run_context::host_architecture());
base::Result<void> ensure_native_build_architecture(const run_context::Folders& folders,
                                                    std::optional<std::string> host = run_context::host_architecture());

// The tag when installed; without one the selected build, else the newest.
base::Result<std::string> resolve_game_version(const run_context::Folders& folders,
                                               std::optional<std::string_view> tag);

// The mod API level marked in a client program's bytes (the mods library's scanner).
using ApiLevelScan = std::function<std::optional<std::uint32_t>(std::string_view program_bytes)>;
// The level of the tag's client program, 0 without a mark or without a
// readable program; kept while that program file stays the same.
std::uint32_t version_api_level(const run_context::Folders& folders, std::string_view tag, const ApiLevelScan& scan);
// The level of the selected build when installed, else of the newest; none without builds.
std::optional<std::uint32_t> current_api_level(const run_context::Folders& folders, const ApiLevelScan& scan);

// What a removal needs of the rest of the launcher.
struct Removal {
    // Whether a running game uses the build folder (the runtime slot's test).
    std::function<bool(const std::filesystem::path& build)> in_use;
    // Deletes a whole tree; links are removed, never followed.
    std::function<base::Result<void>(const std::filesystem::path&)> remove_tree;
    std::function<void(std::chrono::milliseconds)> wait;
    int attempts = 5;
    std::chrono::milliseconds pause{250};
};
// In use: never; the tree removed from the file system; real waits.
Removal default_removal(std::function<bool(const std::filesystem::path&)> in_use);

// Refuses a build that is not installed or runs; moves the selection to the
// newest build left.
base::Result<void> remove_game_version(const run_context::Folders& folders, std::string_view tag,
                                       const Removal& removal);
// The build is renamed aside first, so it is never listed half-deleted; the
// aside copy is then deleted with a few tries. When the rename fails the build
// stays whole and installed.
base::Result<void> remove_version_folder(const run_context::Folders& folders, std::string_view tag,
                                         const Removal& removal);
// Deletes what earlier removals set aside in `versions`; failures wait for the next sweep.
void sweep_removed_builds(const std::filesystem::path& versions, const Removal& removal);

// A reinstall sets the build it replaces aside as ".{tag}{replaced_mark}{pid}-{n}"
// while the new one takes its place, then deletes it.
inline constexpr std::string_view replaced_mark = ".replaced-";
// Settles what a reinstall that crashed between its renames left: for each
// such folder whose process is gone, a tag without a build gets the old build
// back (so does one holding a build never marked installed, which goes), and
// beside a whole installed build the old one is deleted. Folders of running
// processes are theirs; failures wait for the next sweep.
void recover_replaced_builds(const std::filesystem::path& versions);

}  // namespace game_builds
