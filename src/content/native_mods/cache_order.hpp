// The order in which the native build cache keeps its entries: the entry in
// use first, then the most recently used, then those without a marker.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace native_mods {

struct BuildCacheKey {
    bool is_current = false;
    std::optional<std::int64_t> last_used;  // `.last-used`'s modification time, nanoseconds
    auto operator<=>(const BuildCacheKey&) const = default;
};
// Reads only the marker's metadata.
BuildCacheKey build_cache_order_key(std::string_view current, std::string_view name, const std::filesystem::path& entry);
// Stable, by key from greatest to least.
void sort_build_cache_entries(std::string_view current, std::vector<std::filesystem::path>& entries);

}  // namespace native_mods
