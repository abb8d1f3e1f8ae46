// Single files downloaded for a port (resource packs, mod jars): held in
// memory under a cap, checked by SHA-1, written to a part file beside the
// destination and only then moved into place, so the destination never
// holds a partial or unchecked file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-port-pack/modrinth.hpp"
#include "torvane-port-pack/pack.hpp"
#include "torvane-port-pack/web.hpp"

namespace torvane_port_pack {

inline constexpr std::uint64_t download_cap = 536870912;  // 512 MiB

// Every failure reads "{url}: {reason}"; without `replace` an existing
// destination is never touched.
base::Result<void> download_checked(const Web& web, std::string_view url, std::optional<std::string_view> want_sha1,
                                    const std::filesystem::path& dest, bool replace);
// The part file's move into place: a rename with `replace`, else a hard link
// (a copy where the file system has none) that refuses an existing file.
base::Result<void> persist_download(const std::filesystem::path& part, const std::filesystem::path& dest, bool replace,
                                    std::string_view body);

// The first of the file's downloads under an allowed prefix, else the cached
// Modrinth file of its SHA-1 when that is under one.
std::optional<std::string> permitted_download_url(const PackFile& file, const Cache& cache,
                                                  const std::vector<std::string>& allowed_prefixes);

}  // namespace torvane_port_pack
