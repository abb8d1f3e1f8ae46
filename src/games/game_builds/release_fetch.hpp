// The small files of a release (SHA256SUMS and its signatures) fetched from
// its download folder, and the expected archive digests they give.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/releases.hpp"

namespace game_builds {

inline constexpr std::size_t small_file_limit = 1024 * 1024;

// "{web}/{repo}/releases/download/{tag}/{file}".
std::string release_file_url(const ReleaseSource& source, std::string_view tag, std::string_view file);
// None when the file answers 404; at most 1 MiB of it, the rest dropped.
base::Result<std::optional<std::string>> fetch_optional(const ReleaseSource& source, std::string_view url);

// The listed digest, else the release's signed SHA256SUMS entry.
base::Result<std::string> signed_release_digest(const ReleaseSource& source, std::string_view tag,
                                                    std::string_view archive, const ReleaseTrust& trust);
// A Nightly's checksums from its published tag, checked under the signed tag.
base::Result<std::string> nightly_asset_digest(const ReleaseSource& source, std::string_view github_tag,
                                                   std::string_view signed_tag, std::string_view archive,
                                                   const std::vector<ReleaseKey>& keys);

}  // namespace game_builds
