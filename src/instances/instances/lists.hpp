// Small list tests: what an archive holds, the player's own packs of
// options.txt, and stable loader versions.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace instances {

// Whether one of `names`, tried in order, is an entry of the archive;
// `has_entry` is the archive's lookup of an entry by its exact name.
template <class Lookup>
bool archive_has_any_file(Lookup&& has_entry, std::span<const std::string_view> names) {
    for (auto name : names)
        if (has_entry(name)) return true;
    return false;
}

// Whether some entry name begins with "{folder}/" for one of the folders.
bool entries_have_any_folder(std::span<const std::string> entries, std::span<const std::string_view> folders);

// The names after "file/" of the identifiers that begin with it, in order.
std::vector<std::string> user_pack_names(std::span<const std::string> packs);

// Each version with true when it holds no hyphen.
std::vector<std::pair<std::string, bool>> version_stability(std::span<const std::string> versions);

}  // namespace instances
