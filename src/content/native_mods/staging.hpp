// The folders a native build lays its inputs out in, below the native work
// folder: mirrored copies that only change where contents changed, the mixin
// mods' sources, their data folders and an instance's bundles switched on.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "native_mods/mod_folder.hpp"

namespace native_mods {

// Makes `destination` hold exactly the files of `source` at the same paths
// with the same bytes, writing only files whose bytes differ (so unchanged
// files keep their times) and deleting files the source lacks. Empty folders
// are left as they are; a link in either tree fails.
base::Result<void> mirror_dir(const std::filesystem::path& source, const std::filesystem::path& destination);
// A plain recursive copy keeping each file's permission bits; a link fails.
base::Result<void> copy_tree(const std::filesystem::path& source, const std::filesystem::path& destination);
// <staging>/<id>: a fresh copy of every mixin mod's sources, its crate's
// cargo output left out.
base::Result<void> stage_mixin_sources(std::span<const NativeModInput> mods, const std::filesystem::path& staging);
// <output>/native-data/<id>: the `data` folder of every mod that is not a mixin.
base::Result<void> stage_native_data(std::span<const NativeModInput> mods, const std::filesystem::path& output);

// Whether the instance has the mod switched on (its torvane-mods.txt).
using ModSwitch = std::function<bool(std::string_view id)>;
// <work>/installed.incoming, emptied, with one folder per bundle of
// <instance>/torvane-native-mods that is switched on; none on is an error.
// Only the paths whose extension is exactly ".tvnmod" stay, in order (".TVNMOD"
// and ".tvnmod.part" go).
void keep_native_mod_archives(std::vector<std::filesystem::path>& paths);
base::Result<std::filesystem::path> unpack_enabled_bundles(const std::filesystem::path& instance,
                                                           const std::filesystem::path& native_work,
                                                           const ModSwitch& enabled);
// The mod a reported path lies under in mixins.incoming or mods.incoming.
std::optional<std::string> staged_mod_id(std::string_view path);

}  // namespace native_mods
