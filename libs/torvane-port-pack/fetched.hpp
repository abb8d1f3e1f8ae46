// fetch.json of a port folder: how the port got the jar of each mod.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"

namespace torvane_port_pack::fetch {

enum class How { present, downloaded, local, needs_key, not_found, failed };

struct Outcome {
    std::string key;
    std::string file;  // the jar's name in "jars"
    How how = How::present;
    std::string detail;  // the address, source path or failure; left out when empty
    bool operator==(const Outcome&) const = default;
};

struct Fetched {
    std::vector<Outcome> files;
    bool operator==(const Fetched&) const = default;
};

json::Decoded<Fetched> parse_fetch_json(std::string_view text);
// Pretty JSON, no final line feed.
std::string fetch_json(const Fetched& fetched);
// Written atomically; "{path}: {error}".
base::Result<void> write_fetched(const std::filesystem::path& path, const Fetched& fetched);
// "{path}: {error}".
base::Result<Fetched> read_fetched(const std::filesystem::path& path);
// The outcomes of <port>/fetch.json; none for any failure.
std::vector<Outcome> load_fetch_outcomes(const std::filesystem::path& port_folder);
std::size_t count_outcomes(const std::vector<Outcome>& outcomes, How how);

}  // namespace torvane_port_pack::fetch

template <>
struct json::EnumNames<torvane_port_pack::fetch::How> {
    static constexpr std::array<std::string_view, 6> names = {"present",   "downloaded", "local",
                                                              "needs-key", "not-found",  "failed"};
};

template <>
struct json::Describe<torvane_port_pack::fetch::Outcome> {
    using R = torvane_port_pack::fetch::Outcome;
    static constexpr std::string_view name = "Outcome";
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&R::key>("key"),
        field<&R::file>("file"),
        field<&R::how>("how"),
        field<&R::detail>("detail", when_not_default),
    };
};

template <>
struct json::Describe<torvane_port_pack::fetch::Fetched> {
    static constexpr std::string_view name = "Fetched";
    static constexpr std::array fields = {field<&torvane_port_pack::fetch::Fetched::files>("files")};
};
