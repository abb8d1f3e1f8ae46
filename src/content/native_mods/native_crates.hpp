// The crates native mods bring, their registry dependencies, and the check
// that each is in the game's own Cargo.lock before cargo runs with --locked.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "toml/value.hpp"

namespace native_mods {

struct NativeCrate {
    std::string mod;  // the mod folder's name
    std::filesystem::path manifest;
    bool operator==(const NativeCrate&) const = default;
};

struct NativeCrateDependency {
    std::string mod;
    std::string name;     // the crate cargo looks up
    std::string version;  // the requirement as written, "*" when none is
    auto operator<=>(const NativeCrateDependency&) const = default;
};

struct LockPackage {
    std::string name;
    std::string version;
    std::string source;
    std::optional<std::string> checksum;
    auto operator<=>(const LockPackage&) const = default;
};

// A folder's sub-folders, sorted; a link anywhere is refused.
base::Result<std::vector<std::filesystem::path>> list_native_crate_folders(const std::filesystem::path& folder);
// Whether <workspace>/native-crates holds a crate; every doubtful case says yes,
// so the checking step runs and reports the problem itself.
bool has_native_crates(const std::filesystem::path& workspace);
base::Result<std::vector<NativeCrate>> list_native_crates(const std::filesystem::path& folder);
// Every registry dependency of every native crate, sorted; a path dependency
// may only name a sibling crate of the same mod.
base::Result<std::vector<NativeCrateDependency>> native_crate_dependencies(const std::filesystem::path& workspace);

// One table of Cargo.lock's "package" array; none without a string source,
// name and version (path dependencies have no source).
std::optional<LockPackage> lock_package(const torvane_toml::Value& table);
// The sourced packages of a Cargo.lock, sorted, without repeats.
base::Result<std::vector<LockPackage>> read_lock_packages(std::string_view text);
// The mods of the entries that name `crate`, in order (a mod twice when two entries name it).
std::vector<std::string_view> mods_needing_crate(std::span<const NativeCrateDependency> dependencies,
                                                 std::string_view crate);
// Every dependency named in the game's lock; the build's lock adding nothing to it.
base::Result<void> check_crates_against_lock(std::span<const LockPackage> game,
                                             const std::optional<std::vector<LockPackage>>& build,
                                             std::span<const NativeCrateDependency> dependencies,
                                             std::span<const std::string> mods_with_crates);
// Cargo's locked-mode refusal, explained in front of its own text.
std::string locked_failure_hint(std::string_view text);

}  // namespace native_mods
