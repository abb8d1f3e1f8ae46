// Digests as lower-case hexadecimal text, and the stamps built from them that
// let a run skip work whose inputs did not change.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/stamp_table.hpp"

namespace torvane_prepare {

// The file's digest: SHA-1 when `algorithm` is exactly "sha1", SHA-256 for
// any other name. "{path}: {error}" when it cannot be opened or read.
base::Result<std::string> digest(const std::filesystem::path& path, std::string_view algorithm);
// `digest`, taken from `known` while the file keeps the stamp it had when it
// was read, and put there otherwise; with no table, `digest` itself.
base::Result<std::string> remembered_digest(const std::filesystem::path& path, std::string_view algorithm,
                                            StampTable* known);
// Where a folder of pinned files (the imported jars and libraries) keeps
// their digests by their stamps, and the table loaded from there.
inline constexpr std::string_view digest_stamps = "digests.stamps";
StampTable load_digest_stamps(const std::filesystem::path& folder);
// Saves the table in `folder` when it changed; a failure only costs the
// next run its reads.
void keep_digest_stamps(const StampTable& known, const std::filesystem::path& folder);
std::string sha1_hex(std::string_view bytes);
std::string sha256_hex(std::string_view bytes);
// Two lower-case hexadecimal digits per byte.
std::string hex(std::string_view bytes);

// Each file's path shown relative to `root`, to its SHA-256, in the order
// given (a repeated key keeps its first place and takes the later digest).
// `known`: digests kept by stamp, as for `remembered_digest`.
base::Result<pyjson::Value> source_stamp(const std::filesystem::path& root,
                                             const std::vector<std::filesystem::path>& paths,
                                             StampTable* known = nullptr);
// The SHA-256 of the file `name` in the folder `out`, as a JSON string.
base::Result<pyjson::Value> output_digest(const std::filesystem::path& out, std::string_view name,
                                          StampTable* known = nullptr);

}  // namespace torvane_prepare
