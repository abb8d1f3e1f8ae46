/*
 * Loads modpack records from disk, either from one folder or as a sorted listing. The listing runs
 * the one-folder reader on each entry of the packs folder and drops those it refuses, so a damaged
 * pack is left out and no error is told.
 */
#include "installed/packs.hpp"

#include "base/text.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace installed {

base::Result<auto_::Installed> read_installed_pack(const std::filesystem::path& folder) {
    auto refused = [&] { return base::fail(fmt::format("{} is not an installed modpack.", base::display(folder))); };
    auto bytes = platform::read_bytes(folder / "pack.json");
    if (!bytes) return refused();
    auto record = json::decode_bytes<auto_::Installed>(*bytes);
    if (!record) return refused();
    return std::move(*record);
}

std::vector<InstalledPack> list_installed_packs(const std::filesystem::path& game_root) {
    std::vector<InstalledPack> packs;
    std::error_code ec;
    std::filesystem::directory_iterator it(game_root / "torvane-packs", ec), end;
    // A missing folder sets ec in the constructor, so the loop never starts; a failed increment
    // ends it and keeps the packs found so far.
    for (; !ec && it != end; it.increment(ec)) {
        auto record = read_installed_pack(it->path());
        if (record) packs.push_back({it->path(), std::move(*record)});
    }
    // Each key carries its pack's index, so packs must stay unchanged until the final loop has
    // moved every record out once.
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (std::size_t i = 0; i < packs.size(); ++i) keys.emplace_back(base::lower_text(packs[i].record.name), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<InstalledPack> sorted;
    sorted.reserve(packs.size());
    for (const auto& [key, i] : keys) sorted.push_back(std::move(packs[i]));
    return sorted;
}

}  // namespace installed
