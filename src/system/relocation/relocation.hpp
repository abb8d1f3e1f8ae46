// Copying a data root into its new place and proving the copy identical.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/error.hpp"
#include "relocation/move.hpp"

namespace relocation {

// Copies `source` to `target` (which must not exist; its parent must), file by
// file: the copies are flushed to disk (one flush of the file system per batch)
// and each is then compared by SHA-256 with its source,
// and a source that changed meanwhile fails the copy. Links, FIFOs, sockets and
// devices are refused, never followed. location.json (`bootstrap`), migration.lock
// and location.json.new beside it are left out when they lie inside the tree.
// A source that does not exist becomes an empty folder.
base::Result<void> copy_verified_tree(const std::filesystem::path& source, const std::filesystem::path& target,
                                          const std::filesystem::path& bootstrap, const Observer& observer = {});

inline constexpr std::string_view link_refusal = "Symbolic links and reparse points cannot be relocated: {}";

}  // namespace relocation
