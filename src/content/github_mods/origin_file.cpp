#include "github_mods/origin.hpp"

#include "json/reader.hpp"
#include "platform/files.hpp"

namespace github_mods {

std::optional<Origin> read_origin_file(const std::filesystem::path& file) {
    auto bytes = platform::read_bytes(file);
    if (!bytes) return std::nullopt;
    auto origin = json::decode_bytes<Origin>(*bytes);
    if (!origin) return std::nullopt;
    return std::move(*origin);
}

}  // namespace github_mods
