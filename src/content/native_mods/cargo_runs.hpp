// The cargo runs before a compile that only download or resolve crates: each
// is known by a key over what it reads, and a build that succeeds keeps the
// keys of the runs it made, so the next build with the same inputs leaves
// them out (their downloads are in cargo's home, their lock in the stage).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "native_mods/toolchain.hpp"
#include "platform/process.hpp"

namespace native_mods {

// The steps' names in a record's cargo_checks.
inline constexpr std::string_view game_fetch_check = "game-fetch";
inline constexpr std::string_view metadata_check = "metadata";
inline constexpr std::string_view resolved_lock_check = "resolved-lock";
inline constexpr std::string_view crate_fetch_check = "crate-fetch";

// A sha256 over the command line, its cargo and Rust variables, the toolchain
// (its pins and when it was installed: a reinstall follows the removal of
// cargo's home), the names of the files under `folder` and the bytes of
// every Cargo.toml, Cargo.lock and .cargo config among them.
base::Result<std::string> cargo_run_key(const platform::Command& command, const InstalledToolchain& toolchain,
                                        const std::filesystem::path& folder);

// The sha256 of a file's bytes, none when it cannot be read.
std::optional<std::string> file_digest(const std::filesystem::path& path);

// Writes `from`'s bytes over `to` when they have `digest`; false, and `to`
// untouched, otherwise.
bool restore_file_with_digest(const std::filesystem::path& from, std::string_view digest,
                              const std::filesystem::path& to);

}  // namespace native_mods
