// Which native mods a failed build leaves out for the next attempt: the mod
// the mixins tool's error names (with the mod its support module clashes
// with), the mods compile errors were traced to, and every mod that needs
// a mod left out.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "native_mods/dependencies.hpp"
#include "native_mods/left_out.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/small_readers.hpp"

namespace native_mods {

// The `module` tables of a mod's manifest; an unreadable manifest has none.
std::vector<MixinFile> read_mod_modules(const std::filesystem::path& folder);

// The mod the mixins tool's closing error line (the JSON object at the end
// of `tail`) blames, in build order; none when nothing names one.
std::optional<LeftOut> find_failing_mod(std::string_view tail, std::span<const NativeModInput> mods);

// One record {name, text}, with nothing it clashes with, for each pair whose
// name is the first word (up to the first space) of some line; in pair order.
std::vector<LeftOut> pairs_named_in_lines(std::span<const std::pair<std::string, std::string>> pairs,
                                          std::span<const std::string> lines);

// The mods a failed compile's culprit labels ("{id} {version}") name, in build order.
std::vector<LeftOut> leave_out_blamed_mods(std::span<const NativeModInput> mods, std::span<const std::string> labels);

// `left_out` and, after it, every mod that requires one left out, until nothing changes.
std::vector<LeftOut> leave_out_dependents(std::vector<LeftOut> left_out, std::span<const DependencyNode> mods);

// The mods this attempt builds, each still beside its dependency table: the
// pairs whose mod id is the exact id of one left out are dropped; the walk
// stops at the shorter list.
struct KeptMods {
    std::vector<NativeModInput> mods;
    std::vector<std::vector<Dependency>> dependencies;
};
KeptMods drop_left_out_bundles(std::span<const NativeModInput> mods,
                               std::span<const std::vector<Dependency>> dependencies,
                               std::span<const LeftOut> left_out);

}  // namespace native_mods
