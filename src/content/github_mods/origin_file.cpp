/*
 * Turns origin records on disk into Origin values, for one named file or for the matching files of
 * a folder listing. Both ways share a helper that reads the bytes under a size limit given by its
 * caller and decodes them. A failure in either step gives an empty result, so a damaged record
 * can't stop a listing.
 */
#include "github_mods/origin.hpp"

#include "json/reader.hpp"
#include "platform/files.hpp"

namespace github_mods {
namespace {

constexpr std::uint64_t origin_limit = 1024 * 1024;

std::optional<Origin> read_origin(const std::filesystem::path& file, std::uint64_t limit) {
    auto bytes = platform::read_bytes(file, limit);
    if (!bytes) return std::nullopt;
    auto origin = json::decode_bytes<Origin>(*bytes);
    if (!origin) return std::nullopt;
    return std::move(*origin);
}

}  // namespace

std::optional<Origin> read_origin_file(const std::filesystem::path& file) {
    return read_origin(file, platform::default_read_limit);
}

std::vector<Origin> read_native_mod_origins(std::filesystem::directory_iterator listing) {
    std::vector<Origin> origins;
    std::error_code error;
    for (std::filesystem::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) break;
        const auto name = listing->path().filename().u8string();
        if (!std::u8string_view(name).ends_with(u8".origin.json")) continue;
        // The listing's own type, links not followed; read_bytes refuses what turns irregular after.
        std::error_code ec;
        // is_regular_file follows links, so a link to a regular file passes the first test and
        // needs the second to be left out.
        if (!listing->is_regular_file(ec) || listing->is_symlink(ec) || ec) continue;
        if (auto origin = read_origin(listing->path(), origin_limit)) origins.push_back(std::move(*origin));
    }
    return origins;
}

}  // namespace github_mods
