// Unpacking a downloaded game or launcher archive (.tar.gz or .zip) into a
// folder of its own: every entry lands inside it or the unpack stops.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.hpp"

namespace game_builds {

// The format follows the download URL: ".tar.gz" is a gzip tar, anything else
// a zip. Names with "..", absolute names, links that point outside, writes
// through a link, devices, FIFOs and sockets are refused.
base::Result<void> unpack_build_archive(const std::filesystem::path& archive, std::string_view url,
                                            const std::filesystem::path& destination);

}  // namespace game_builds
