// Small shared rules of the preparation: folder listings, lists of paths
// and texts, and the JSON values built from them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

// The paths of a folder's direct entries, in the system's order; entries
// that cannot be read are skipped. "{path}: {error}" when the folder cannot
// be opened. Links are listed, never followed.
base::Result<std::vector<std::filesystem::path>> entry_paths(const std::filesystem::path& folder);
// The same, keeping the entries whose name `keep` accepts.
base::Result<std::vector<std::filesystem::path>> filtered_entry_paths(
    const std::filesystem::path& folder, const std::function<bool(std::string_view name)>& keep);
// A name ending with ".json" that does not begin with ".".
bool is_json_file_name(std::string_view name);

// The root joined with each name, in order.
std::vector<std::filesystem::path> paths_under(const std::filesystem::path& root,
                                               const std::vector<std::string_view>& names);

// The "name" texts of the objects that have one, in order.
std::vector<std::string_view> object_names(const pyjson::Array& values);
// Each text as a JSON string.
pyjson::Array string_values(const std::vector<std::string>& texts);

// Keeps the first library of each non-empty "name" text; libraries without
// one are all kept; the order does not change.
void keep_first_library_per_name(pyjson::Array& libraries);

// The entries of a parent folder's listing that are folders (links
// followed) other than `version_folder`, in listing order.
std::vector<std::filesystem::path> sibling_version_folders(const std::vector<std::filesystem::path>& listing,
                                                           const std::filesystem::path& version_folder);

}  // namespace torvane_prepare
