// The digest of a game version's own preparer sources, compared with the
// digest of the sources this preparer was built from: equal means the
// version's preparer is this one. Carriage returns are left out, so either
// line ending gives the same digest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace torvane_prepare {

// SHA-256 over "Cargo.toml", "build.rs" and every "src/*.rs" (in byte order
// of the names, sub-folders not entered), each as "{name}\0{length}\0" and
// its bytes without CR; none when any of them cannot be read.
std::optional<std::string> read_crate_sources(const std::filesystem::path& folder);

}  // namespace torvane_prepare
