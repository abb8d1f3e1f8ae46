// Writes a TORVANE_ENDPOINT_OVERRIDES file for a test.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace support {

// {"prefix": "replacement", ...} as JSON in `folder`/endpoint-overrides.json;
// returns the file, to be put in TORVANE_ENDPOINT_OVERRIDES.
std::filesystem::path write_endpoint_overrides(
    const std::filesystem::path& folder, const std::vector<std::pair<std::string, std::string>>& prefixes);

}  // namespace support
