// Copying one regular file to a name that must not exist yet, and making a
// folder with its parents.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.hpp"

namespace platform {

// Streams `from` (a regular file; a link in its last component is refused)
// into a new file `to` with the same permission bits. An existing `to` fails
// with EEXIST and is never written through; a copy that fails midway removes
// its partial file. Failures read "{path}: {system text}".
base::Result<void> copy_file_new(const std::filesystem::path& from, const std::filesystem::path& to);

// The file `path` names with its links followed, for a file the player names
// (a link is theirs to make; only tree walks keep off links). A path that
// leads nowhere fails with "{path}: {system text}".
base::Result<std::filesystem::path> followed_path(const std::filesystem::path& path);

// Copies `from` into a new file beside `target` named
// "{target's name}{infix}{pid}-{n}", for the first n whose name is free (made
// new, never through a link: a name already taken, link or file, is passed
// over), flushed to disk; gives the copy's path, for the caller to rename into
// place. A failed copy leaves nothing behind.
base::Result<std::filesystem::path> copy_beside(const std::filesystem::path& from,
                                                const std::filesystem::path& target, std::string_view infix);

// The folder with every missing parent; an existing folder is no error.
// The failure reads "{path}: {system text}" with the folder that was asked for.
base::Result<void> create_folders(const std::filesystem::path& path);

}  // namespace platform
