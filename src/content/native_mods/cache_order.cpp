/*
 * Builds a key for each cache entry from its folder name and its marker's time, then sorts the
 * list of paths in place by those keys.
 */
#include "native_mods/cache_order.hpp"

#include <algorithm>

#include "platform/entries.hpp"

namespace native_mods {

BuildCacheKey build_cache_order_key(std::string_view current, std::string_view name, const std::filesystem::path& entry) {
    BuildCacheKey key{name == current, std::nullopt};
    if (auto info = platform::entry_info(entry / ".last-used"); info && info->kind != platform::EntryKind::Missing)
        key.last_used = info->modified_ns;
    return key;
}

void sort_build_cache_entries(std::string_view current, std::vector<std::filesystem::path>& entries) {
    std::vector<std::pair<BuildCacheKey, std::filesystem::path>> keyed;
    // std::move is only a cast here: the path is emptied inside emplace_back, after its key has
    // been computed from it.
    for (auto& entry : entries)
        keyed.emplace_back(build_cache_order_key(current, entry.filename().native(), entry), std::move(entry));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    entries.clear();
    for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
}

}  // namespace native_mods
