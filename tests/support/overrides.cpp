/*
 * Turns prefix and replacement pairs into one JSON object and saves it in the given folder through
 * the platform's atomic write, throwing if that write fails.
 */
#include "support/overrides.hpp"

#include "json/codec.hpp"
#include "platform/files.hpp"

namespace support {

std::filesystem::path write_endpoint_overrides(
    const std::filesystem::path& folder, const std::vector<std::pair<std::string, std::string>>& prefixes) {
    // Members are added in the order of `prefixes`; an empty list still produces a file.
    json::Object object;
    for (const auto& [prefix, replacement] : prefixes) object.emplace_back(prefix, json::Value(replacement));
    auto file = folder / "endpoint-overrides.json";
    if (!platform::write_atomically(file, json::to_string(json::Value(std::move(object)))))
        throw std::runtime_error("could not write " + file.string());
    return file;
}

}  // namespace support
