// Classing a mod: a built-in table of mods reviewed by hand, and fixed rules
// over its folder, Modrinth categories, sides and jar census for the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace torvane_port_pack {

struct Classification {
    std::string class_;
    std::string tier;
    std::string confidence;
    bool operator==(const Classification&) const = default;
};

// Lookup key to (class, tier).
using ReviewedTable = std::unordered_map<std::string, std::pair<std::string, std::string>>;

// The ASCII letters and digits of `text`, lower-cased, appended to `out`.
void lookup_key(std::string_view text, std::string& out);
std::string lookup_key(std::string_view text);

// The CSV text's fields, quotes read as the table writes them.
std::vector<std::string> csv_fields(std::string_view line);
ReviewedTable reviewed_table(std::string_view csv);
// The compiled-in table.
ReviewedTable reviewed_table();
// The entry of the first candidate (empty ones skipped) whose key hits.
std::optional<std::pair<std::string, std::string>> reviewed_lookup(const ReviewedTable& table,
                                                                   const std::vector<std::string_view>& candidates);

struct GuessInput {
    bool has_census = false;
    std::uint64_t classes = 0;
    std::uint64_t content = 0;  // blockstates + item models + recipes
    std::string_view folder;
    std::string_view client;
    std::string_view server;
    const std::vector<std::string>* categories = nullptr;
};
Classification guess_classification(const GuessInput& input);

}  // namespace torvane_port_pack
