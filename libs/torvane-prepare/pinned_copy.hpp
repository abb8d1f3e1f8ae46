// Copying one of the player's pinned files into the version's own folders,
// and the advice given when it is missing: Torvane never downloads the game.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {

// Stages and commits one verified copy; a destination that already has the
// digest stays untouched. A missing source reads "Missing {source}. {hint}";
// a source with another digest, the verified copy's mismatch message.
base::Result<std::filesystem::path> copy_pinned(const std::filesystem::path& source,
                                                    const std::filesystem::path& destination,
                                                    std::string_view expected, std::string_view algorithm,
                                                    std::string_view hint);

// The advice for a missing file of `version`, with the places looked in
// when locating the install found nothing.
std::string not_downloaded_hint(const VanillaInstall& install, std::string_view version);

struct LibraryArtifact {
    std::string path;  // relative, "/" between parts
    std::string sha1;
};
// "path" and "sha1" of a library's artifact object, else
// "A library in the version JSON has no path or sha1".
base::Result<LibraryArtifact> library_artifact(const pyjson::Value* artifact);

// The platform-specific netty transports ("io.netty", an artifact starting
// "netty-transport-native-", a classifier after the version): the game runs
// without them.
bool is_optional_native_library(std::string_view name);

}  // namespace torvane_prepare
