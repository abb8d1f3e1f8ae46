// Copying instance trees: links are never followed, FIFOs, sockets and
// devices are skipped, and every file lands by a rename.
#pragma once

#include <filesystem>

#include "base/error.hpp"

namespace instances {

// Copies the file at `from` (a link there is copied as a link) to `to`
// through a new temporary sibling and a rename, so a link planted at `to`
// is replaced, never written through.
base::Result<void> copy_entry(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates `to` with its parents and copies the tree; the first failure is returned.
base::Result<void> copy_folder(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a tree without following any link in it; failures are ignored.
void remove_tree(const std::filesystem::path& path);

}  // namespace instances
