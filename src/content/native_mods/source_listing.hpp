// What a native build is made of: the sorted listing of a mod's files, the
// digests over it and the build's tag, so equal inputs always give one tag.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/toolchain.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_mods {

struct SourceFile {
    std::string rel;  // below the listed root, "/" between components
    std::filesystem::path abs;
    bool operator==(const SourceFile&) const = default;
};

// Every file below `root` (canonicalised), sorted by `rel` bytewise. With a
// `crate_dir` its cargo output folder <crate_dir>/target is left out. A link
// anywhere fails with "{path} is a link: copy the file instead.".
base::Result<std::vector<SourceFile>> list_source_files(const std::filesystem::path& root,
                                                        const std::optional<std::string>& crate_dir = std::nullopt);

// "native-{7 of game_rev}-{12 hex}" over the build's settings and every mod's
// id and files, in the order given.
base::Result<std::string> native_build_tag(std::string_view game_rev, std::string_view mixins_rev,
                                           shared_enums::Profile profile, bool server,
                                           const std::optional<std::string>& cross_target,
                                           std::span<const NativeModInput> mods);

// The mod's files as 64 hex digits of SHA-256: the whole bundle for a mixin
// inside one; fails with the listing's or the read's text.
base::Result<std::string> native_mod_source_digest(const NativeModInput& mod);
// The same over the mod's own folder always, failing with the listing's or the read's text.
base::Result<std::string> native_mod_digest(const NativeModInput& mod);

}  // namespace native_mods
