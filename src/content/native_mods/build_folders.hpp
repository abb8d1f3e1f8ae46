// The folders of finished native builds: a new version laid out from its base
// version, the workspace cargo compiles in, a build copied into a folder the
// player chose, and which old native builds go.
#pragma once

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/error.hpp"

namespace native_mods {

// Copies the base version's files into a new build's folder, leaving out its
// program, marker, native record and data (and with `skip_engine` the engine).
// Stops at the first failure; what was copied stays.
base::Result<void> copy_base_version_files(const std::filesystem::path& source,
                                           const std::filesystem::path& destination, bool skip_engine);
// Copies one file into place, its folders made first.
base::Result<void> copy_file_into(const std::filesystem::path& source, const std::filesystem::path& destination);
// <native>/stage, where the game is compiled.
std::filesystem::path kept_stage_dir(const std::filesystem::path& native_dir);
// <native>/stage, emptied once when this layout first uses it (stage.stamped
// marks that), then kept so cargo's incremental builds find their files.
base::Result<std::filesystem::path> prepare_stage(const std::filesystem::path& native_dir);
// Puts a copy of `build` at `destination`, which must not exist: it comes
// into being whole in one rename, or not at all.
base::Result<void> build_into_folder(const std::filesystem::path& build, const std::filesystem::path& destination);
// A finished build that could not be renamed into `destination`: the staging
// folder goes (quietly, whatever fails) and the text names the destination
// with the system's reason alone.
base::Error build_move_failed(const std::filesystem::path& staging, const std::filesystem::path& destination,
                              int os_code);

// The absolute folder a server export goes to: a new folder whose parent is
// made (and canonical) first, never inside one of the `managed` folders,
// whatever links or relative steps lead there.
base::Result<std::filesystem::path> server_export_path(const std::filesystem::path& output,
                                                       std::span<const std::filesystem::path> managed);

struct NativeBuildCandidate {
    std::string tag;
    std::chrono::system_clock::time_point stamp;
};
// Removes the entries of the tag in use and of the kept tags; the rest keep their order.
void drop_protected_builds(std::vector<NativeBuildCandidate>& candidates, std::string_view in_use,
                           std::span<const std::string> kept);
// Besides the tag in use and the kept ones, the three newest stay; the others
// in removal order (newest first; equal times by tag).
std::vector<std::string> native_builds_to_prune(std::span<const NativeBuildCandidate> candidates,
                                                std::string_view in_use, std::span<const std::string> kept);

// The entries of `folder` holding an ".installed" file, in listing order, each
// named as text (bad UTF-8 as U+FFFD) and dated by that file (an unreadable
// time: the epoch); an unreadable folder gives none.
std::vector<NativeBuildCandidate> installed_marker_entries(const std::filesystem::path& folder);
// Whether the build in `build` was finished: its ".installed" is a file.
bool build_installed(const std::filesystem::path& build);
// A finished build used again: its marker rewritten, so it dates as the most
// recently installed when old builds are pruned; a failure only leaves the old date.
void mark_build_used(const std::filesystem::path& build);
// Of the builds in <build root>/native/server-builds with an .installed
// marker, keeps `newest` and the three most recently installed others.
void tidy_server_builds(const std::filesystem::path& server_builds, std::string_view newest);

}  // namespace native_mods
