// File-system measures of the native build cache and its lock: none follows a
// link and none changes anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/expected.hpp"
#include "native_mods/cache_error.hpp"
#include "platform/entries.hpp"
#include "toml/value.hpp"

namespace native_mods {

template <class T>
using CacheResult = base::expected<T, NativeCacheError>;

// Bytes of the file, or of every file below the folder (saturating); a link
// anywhere is the unexpected entry, a missing or unreadable entry the I/O failure.
CacheResult<std::uint64_t> build_cache_entry_size(const std::filesystem::path& path);
// The entry's metadata when it is a folder (or a non-folder) and no link;
// none when nothing is there.
CacheResult<std::optional<platform::EntryInfo>> metadata_of_kind(const std::filesystem::path& path, bool folder);
// Whether a text of the value, joined to `base` and made canonical, lies at,
// under or above `path` (whole components).
bool toml_value_overlaps_path(const torvane_toml::Value& value, const std::filesystem::path& base,
                              const std::filesystem::path& path);

}  // namespace native_mods
