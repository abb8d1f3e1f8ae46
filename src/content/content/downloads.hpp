// Verified downloads of content files: only from known file servers, streamed
// into ".{name}.part" beside the destination, hashed on the way with the
// strongest digest the source lists, and moved into place only when size and
// digest match.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/sources.hpp"

namespace http_agent {
class Session;
}

namespace content {

// No file may be larger than this (1 GiB; exactly 1 GiB is fine).
inline constexpr std::uint64_t download_size_cap = 1ull << 30;

// https://github.com/{owner}/{repo}/releases/download/{tag}/{asset}, each of
// the four plain ASCII segments.
bool is_github_release_download(std::string_view url);
// The file record's own checks: a plain name, a digest, a size under the cap.
base::Result<void> check_download_file(const ModrinthFile& file);
// The address must lie on a known file server; then the record's checks.
base::Result<void> check_download_url(const ModrinthFile& file);

// When a placed file reaches the disk: `now`, before it is given back, or
// `by_caller`, which flushes the file and its final folder itself (an
// install flushes all of its files together).
enum class Flush { now, by_caller };

// Fetches the file into `folder` (made when missing) and gives its path.
base::Result<std::filesystem::path> download_verified(http_agent::Session& session, const ModrinthFile& file,
                                                          const std::filesystem::path& folder,
                                                          const base::Progress& progress, Flush flush = Flush::now);
// The same for a registry file on the local disk (`local` is read, never
// moved), with no address rule.
base::Result<std::filesystem::path> copy_verified(const ModrinthFile& file, const std::filesystem::path& local,
                                                      const std::filesystem::path& folder,
                                                      const base::Progress& progress);

// A file-system failure in the system's own words, without the path it
// names: a failed write or flush of a download's bytes reads so.
base::Error io_error_text(const base::Error& error);

// "{name}" in double quotes, with quotes, backslashes and control characters escaped.
std::string quoted_name(std::string_view name);

}  // namespace content
