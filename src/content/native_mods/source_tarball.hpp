// A repository at one revision as a gzip-compressed tar archive, unpacked
// while it downloads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "base/error.hpp"
#include "http_agent/http_agent.hpp"

namespace native_mods {

// Pulls the next bytes of a body into the buffer; 0 at its end.
using BodyReader = std::function<base::Result<std::size_t>(std::span<char>)>;

// Unpacks a tar.gz body into `destination` (emptied first) and gives its top
// folder. Only files and folders are unpacked; links and the like are
// passed over, and a path leaving the destination is refused. A
// decompressed stream longer than `limit` bytes fails (kind TooLarge) and
// leaves the destination empty.
base::Result<std::filesystem::path> unpack_source_tarball(const BodyReader& body,
                                                              const std::filesystem::path& destination,
                                                              std::uint64_t limit);
// The same for an address fetched with `http_get`.
base::Result<std::filesystem::path> download_source_tarball(http_agent::Session& session,
                                                                const http_agent::WebSettings& settings,
                                                                std::string_view url,
                                                                const std::filesystem::path& destination,
                                                                std::uint64_t limit);

}  // namespace native_mods
