// Copying one regular file to a name that must not exist yet, and making a
// folder with its parents.
#pragma once

#include <filesystem>

#include "base/error.hpp"

namespace platform {

// Streams `from` (a regular file; a link in its last component is refused)
// into a new file `to` with the same permission bits. An existing `to` fails
// with EEXIST and is never written through; a copy that fails midway removes
// its partial file. Failures read "{path}: {system text}".
base::Result<void> copy_file_new(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder with every missing parent; an existing folder is no error.
// The failure reads "{path}: {system text}" with the folder that was asked for.
base::Result<void> create_folders(const std::filesystem::path& path);

}  // namespace platform
