// What a prepared data folder may lack while the rest of it is in order: the
// five groups of vanilla client resources (the built-in packs, the title
// panorama, the Unifont glyphs, the languages, the sounds), each told apart
// by a few files. And the completion marker, which a run removes before its
// stages and writes after the last one succeeded, so a folder without it
// holds an interrupted or failed preparation.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace torvane_prepare {

struct ResourceGroup {
    std::string_view name;   // "packs", "panorama", "fonts", "languages", "sounds"
    std::string_view label;  // "the built-in packs", ...
    bool operator==(const ResourceGroup&) const = default;
};

// The groups of `prepared` that are missing, in the table's order. Nothing is
// changed; a file that cannot be read or tested makes its group missing.
std::vector<ResourceGroup> missing_resource_groups(const std::filesystem::path& prepared);

inline constexpr std::string_view completion_marker_name = "torvane-prepare.json";
// {"output_version": 3}, written as every JSON file of a run is.
base::Result<void> write_completion_marker(const std::filesystem::path& prepared);
// A marker that is not there is no error; any other failure "{path}: {error}".
base::Result<void> remove_completion_marker(const std::filesystem::path& prepared);

}  // namespace torvane_prepare
