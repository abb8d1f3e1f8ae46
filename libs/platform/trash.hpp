// Deleting by moving to the trash: the freedesktop Trash of the user, or the
// folder that TORVANE_LAUNCHER_TRASH names (tests).
#pragma once

#include <filesystem>
#include <functional>

#include "base/error.hpp"

namespace platform {

// Moves a file or a whole folder (links are moved as links, never followed):
// into TORVANE_LAUNCHER_TRASH when it names a folder, else into the system
// trash on a worker thread of its own.
base::Result<void> move_to_trash(const std::filesystem::path& path);

// Runs `job` on one guarded worker thread and waits for it. A fault there is
// reported as any thread's fault and gives its message ("it panicked" when
// it has none).
base::Result<void> on_trash_worker(const std::function<base::Result<void>()>& job);

// Moves `path` into `folder` (made with its parents) under its own name, or
// "{name} 2", "{name} 3"... when that is taken; never replaces an entry.
// Returns where it went.
base::Result<std::filesystem::path> move_to_trash_folder(const std::filesystem::path& path,
                                                   const std::filesystem::path& folder);

// The freedesktop form: `path` goes to `trash`/files and its .trashinfo to
// `trash`/info, both made when missing. `info_path` is the Path= value
// (absolute, or relative to the top folder of a volume's own trash).
// Returns the entry in files/.
base::Result<std::filesystem::path> move_to_freedesktop_trash(const std::filesystem::path& path,
                                                        const std::filesystem::path& trash,
                                                        const std::filesystem::path& info_path);

// "%"-escapes a path for the Path= line: bytes other than unreserved URI
// characters and "/" become "%XX".
std::string trash_info_escape(std::string_view path);

}  // namespace platform
