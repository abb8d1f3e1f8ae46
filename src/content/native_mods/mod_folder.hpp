// Native mod folders: a mod's torvane-mixin.toml (and, for a bundle, its
// torvane-native.json) read into the record the whole build works with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <vector>

#include "base/error.hpp"

namespace torvane_toml {
struct Value;
}

namespace native_mods {

inline constexpr std::string_view mixin_manifest_file = "torvane-mixin.toml";
inline constexpr std::string_view bundle_manifest_file = "torvane-native.json";

// 1 to 100 ASCII letters, digits, "-" or "_".
bool is_native_mod_id(std::string_view id);

// One entry of a manifest's `injection` array as the build keeps it.
struct NativeHook {
    std::string point;     // the `hook` text, else the `target` text
    bool named = false;    // `point` names a hook of the catalog, not a target
    std::string id;
    std::optional<std::uint32_t> hook_version;
    std::optional<std::string> kind;
    std::optional<std::string> selector;
    std::optional<std::int64_t> ordinal;
    std::int64_t priority = 0;
    bool cancellable = false;
    bool operator==(const NativeHook&) const = default;
};
// None for an entry that is not a table, lacks a text `id`, or has neither a
// text `hook` nor a text `target`; a key of the wrong type counts as absent.
std::optional<NativeHook> read_injection_summary(const torvane_toml::Value& entry, std::int64_t default_priority);

// One native mod of a build.
struct NativeModInput {
    std::string id;
    std::string version;
    std::filesystem::path folder;  // where its torvane-mixin.toml was read, as the caller named it
    std::vector<NativeHook> hooks;
    std::optional<std::string> pinned_revision;
    std::optional<std::string> mixins;
    std::optional<std::string> crate_dir;  // the `[api]` path as written, relative to `folder`
    std::optional<std::uint32_t> hooks_api;
    bool mixin = false;  // the mixins tool has work to do for it
    bool operator==(const NativeModInput&) const = default;
};

// <folder>/torvane-mixin.toml with every rule checked; `hooks_api` is always absent.
base::Result<NativeModInput> read_mixin_manifest(const std::filesystem::path& folder,
                                                 std::optional<std::string> mixins = std::nullopt);
// The mod of a folder: by its torvane-mixin.toml when it has one, else by its
// bundle manifest; none when it has neither.
base::Result<std::optional<NativeModInput>> read_native_mod_folder(const std::filesystem::path& folder);
// The folder itself when it is a mod, else its direct entries that are, in path order.
base::Result<std::vector<NativeModInput>> find_native_mod_root(const std::filesystem::path& folder);

// The mods whose torvane-mixin.toml the build stamps with `revision` before it
// compiles, in order: those built against the hook points (the build always
// stamps them) and those recording another revision (byte for byte).
std::vector<const NativeModInput*> mods_to_stamp(std::span<const NativeModInput> mods, std::string_view revision);
// Sets the manifest's [compatibility] torvane_revision (only when it has that
// table); the file is rewritten with its keys sorted and without comments.
base::Result<void> pin_mixin_revision(const NativeModInput& mod, std::string_view revision);

// Whether `inner` is `outer` or lies below it, by whole components, so a
// sibling "mod2" never passes for "mod".
bool path_within(const std::filesystem::path& outer, const std::filesystem::path& inner);

}  // namespace native_mods
