// The registry index: reading in two passes (schema, then the whole),
// validation by the registry's rules, and lookups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-mods/records.hpp"

namespace torvane_mods {

inline constexpr std::uint32_t highest_index_schema = 1;
inline constexpr std::uint64_t max_file_size = 64ull * 1024 * 1024;
inline constexpr std::size_t max_screenshots = 8;

struct Index {
    std::uint32_t schema = 0;
    std::string generated;
    std::vector<Project> projects;
    std::vector<Revoked> revoked;
    bool operator==(const Index&) const = default;

    // File addresses must be https.
    static base::Result<Index> parse(std::string_view text);
    // The same, but "file:///" addresses are accepted too (an index read from a folder).
    static base::Result<Index> parse_local(std::string_view text);
    static base::Result<Index> read(std::string_view text, bool allow_local_files);
    static base::Result<void> validate(const Index& index, bool allow_local_files);

    const Project* find_project(std::string_view id) const;
    // The first revocation of the project that covers a file of this digest.
    const Revoked* find_revoked(std::string_view id, std::string_view sha256) const;
    // The first version for this game, within the API level, not revoked.
    const Version* find_version(const Project& project, std::string_view game, std::uint32_t api_level) const;
};

base::Result<void> check_https_url(std::string_view url);
bool is_valid_mod_id(std::string_view id);
// 64 digits 0-9, a-f.
bool is_lower_hex_sha256(std::string_view text);

}  // namespace torvane_mods

template <>
struct json::Describe<torvane_mods::Index> {
    using R = torvane_mods::Index;
    static constexpr std::string_view name = "Index";
    static constexpr std::array fields = {
        field<&R::schema>("schema"),
        field<&R::generated>("generated", json::defaulted),
        field<&R::projects>("projects", json::defaulted),
        field<&R::revoked>("revoked", json::defaulted),
    };
};
