// Digests as lower-case hexadecimal text, and the stamps built from them that
// let a run skip work whose inputs did not change.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

// The file's digest: SHA-1 when `algorithm` is exactly "sha1", SHA-256 for
// any other name. "{path}: {error}" when it cannot be opened or read.
base::Result<std::string> digest(const std::filesystem::path& path, std::string_view algorithm);
std::string sha1_hex(std::string_view bytes);
std::string sha256_hex(std::string_view bytes);
// Two lower-case hexadecimal digits per byte.
std::string hex(std::string_view bytes);

// Each file's path shown relative to `root`, to its SHA-256, in the order
// given (a repeated key keeps its first place and takes the later digest).
base::Result<pyjson::Value> source_stamp(const std::filesystem::path& root,
                                             const std::vector<std::filesystem::path>& paths);
// The SHA-256 of the file `name` in the folder `out`, as a JSON string.
base::Result<pyjson::Value> output_digest(const std::filesystem::path& out, std::string_view name);

}  // namespace torvane_prepare
