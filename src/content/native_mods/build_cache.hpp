// The native build cache: cargo's compiled output, measured and emptied
// past its limit, and the patched game sources kept by the key of what shaped
// them. Nothing is deleted but at the expected places, and never through a link.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "native_mods/folder_measures.hpp"
#include "native_mods/mod_folder.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_mods {

// Measures target/fast and target/release (cargo's own .cargo-lock of each
// taken, so a cargo running there makes it Busy); with `clear` empties them
// (their .cargo-lock kept) and removes built.json when there is no limit or
// the size is past it. Gives the size, or with `clear` the bytes cleared.
CacheResult<std::uint64_t> sweep_native_target(const std::filesystem::path& native_dir,
                                               std::optional<std::uint64_t> limit, bool clear);
// After a build: a limit of 0 keeps everything.
CacheResult<std::uint64_t> trim_native_cache(const std::filesystem::path& native_dir, std::uint64_t limit);
// The byte limit of the `native_cache_gib` setting: 30 GiB unset, none from 2^34 GiB on.
std::uint64_t native_cache_limit(std::optional<std::uint64_t> gib);

struct NativeCacheReport {
    std::filesystem::path path;  // <build root>/native/target
    std::uint64_t bytes = 0;
    std::uint64_t cleared_bytes = 0;
    std::uint64_t limit_gib = 30;
};
// The cache command: under the build lock, the compiled output's size and,
// with `clear`, what emptying it removed. `gib` is the `native_cache_gib` setting.
CacheResult<NativeCacheReport> native_cache_report(const std::filesystem::path& build_root, bool clear,
                                                   std::optional<std::uint64_t> gib);
// After a successful build, with the lock held on `native_dir`: trims past the
// setting's limit and says in build.log what it cleared, or why it could not
// (the build has succeeded either way).
void trim_after_build(const std::filesystem::path& build_root, const std::filesystem::path& native_dir,
                      std::optional<std::uint64_t> gib);

// SHA-256 over everything that shapes a patched source: the revisions, the
// profile's folder, the toolchain and each mod's name, manifest and files
// (its crate folder only when the manifest points into it).
base::Result<std::string> patched_source_key(std::string_view game_revision, std::string_view mixins_revision,
                                             shared_enums::Profile profile, std::span<const NativeModInput> mods);
std::filesystem::path patched_source_entry(const std::filesystem::path& native_dir, std::string_view key);
// Marks the entry used now and keeps it and the two most recently used others.
base::Result<void> touch_patched_source(const std::filesystem::path& native_dir, std::string_view key);

}  // namespace native_mods
