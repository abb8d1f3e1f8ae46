// The mod API workspace of a build: every API crate copied into the prepared
// game source and pointed at the game's client crate, linked to the API
// crates it depends on, and the generated crate that starts the game with
// every mod's hooks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "native_mods/dependencies.hpp"
#include "native_mods/mod_folder.hpp"
#include "toml/value.hpp"

namespace native_mods {

// "{path}: {error}" for a file that cannot be read or parsed.
base::Result<torvane_toml::Value> read_toml_file(const std::filesystem::path& path);
// The table written with its keys sorted, replacing the file.
base::Result<void> write_toml_file(const std::filesystem::path& path, const torvane_toml::Value& table);
// { path = "<path>" }
torvane_toml::Value path_dependency(std::string_view path);
// The staged manifest without its `api` and `dependencies` tables (left as it is without either).
base::Result<void> strip_mixin_api_tables(const NativeModInput& mod);

// One dependency of a mod, with the package name of the depended-on mod's
// API crate when it is in the build with one.
struct ApiDependency {
    std::string id;
    bool optional = false;
    std::optional<std::string> package;
};
// Writes the path dependencies (and, for optional ones, features) into a
// copied API crate's manifest; the features the game crate may switch on.
DependencyResult<std::vector<std::string>> link_api_dependencies(const std::string& mod, torvane_toml::Value& manifest,
                                                                 std::span<const ApiDependency> dependencies);

// The ids of the mods that ship an API crate, in order.
std::vector<std::string_view> api_crate_mod_ids(std::span<const NativeModInput> mods);
// The listed positions whose mod ships an API crate, each with its mod, in the list's order.
std::vector<std::pair<std::size_t, const NativeModInput*>> api_crate_mod_indices(std::span<const std::size_t> order,
                                                                                 std::span<const NativeModInput> mods);

// Turns the prepared source `prepared` into a workspace with the API mods'
// crates and crates/native-game; false (and nothing touched) when no mod has one.
// `dependencies[i]` belongs to `mods[i]`; `order` is the build order.
base::Result<bool> generate_mod_api_workspace(const std::filesystem::path& prepared,
                                              std::span<const NativeModInput> mods,
                                              std::span<const std::vector<Dependency>> dependencies,
                                              std::span<const std::size_t> order);

}  // namespace native_mods
