// Finding native mods in an unpacked source tree, where mod folders may lie
// several levels down.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "base/error.hpp"

namespace torvane_protocol {

// Whether the search descends into a folder of this name: not hidden, not
// "node_modules" or "target" (exactly; "Target" is searched).
bool searchable_folder_name(const std::filesystem::path& name);

// The searchable sub-folders of `folder` in listing order; links, files and
// unreadable entries are left out. A folder that cannot be listed fails with
// "{path}: {system text}".
base::Result<std::vector<std::filesystem::path>> mod_search_subfolders(const std::filesystem::path& folder);

// Appends every native mod below `folder`, at most `depth` levels down, in the
// order of their paths. `read_mod` says whether a folder is a mod (its record),
// is not one (none), or holds a broken manifest (a failure, which ends the
// search). A mod folder is not searched further.
template <class Mod>
base::Result<void> find_native_mod_folders(
    const std::filesystem::path& folder, unsigned depth,
    const std::function<base::Result<std::optional<Mod>>(const std::filesystem::path&)>& read_mod,
    std::vector<Mod>& found) {
    auto mod = read_mod(folder);
    if (!mod) return base::unexpected<base::Error>(std::move(mod).error());
    if (*mod) {
        found.push_back(std::move(**mod));
        return {};
    }
    if (depth == 0) return {};
    auto subfolders = mod_search_subfolders(folder);
    if (!subfolders) return base::unexpected<base::Error>(std::move(subfolders).error());
    std::sort(subfolders->begin(), subfolders->end());
    for (const auto& sub : *subfolders) {
        auto searched = find_native_mod_folders(sub, depth - 1, read_mod, found);
        if (!searched) return searched;
    }
    return {};
}

}  // namespace torvane_protocol
