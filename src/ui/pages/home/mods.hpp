// The Mods tab as plain data: the count of the installed content that names
// the instance, the rows a filter keeps, and when the list starts again at
// its top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace home {

// "1 mod in {name}", "{count} mods in {name}": every row, whatever the filter keeps.
std::string mods_header(std::size_t count, std::string_view instance);
// The filter as it is compared: its white space trimmed, lower-cased.
std::string mods_filter(std::string_view typed);
// The positions of the titles holding the filter (both lower-cased), in
// order; an empty filter keeps every one.
std::vector<std::size_t> mods_matching(const std::vector<std::string>& titles, std::string_view filter);

// The card's title: "{loader} mods" for a Java Edition instance's loader (its
// kind: 0 Fabric, 1 Quilt, 2 Forge, 3 NeoForge), else "Torvane mods".
std::string mods_title(std::optional<std::uint8_t> loader);

// Where a listed mod came from, as its row says it under the title.
struct ModOrigin {
    std::string path = {};                         // relative to the instance folder
    std::optional<std::string> source = {};        // the source's name, when the browser installed it
    bool dependency = false;                       // installed because another mod needs it
    std::optional<std::string> github_label = {};  // "owner/repo @ tag" of a native mod from GitHub
};
// The version, then " · ", then "from GitHub: {label}", "Local file · {file}"
// (the path without its leading "mods/"), "{source} · needed by another mod"
// or the source's bare name.
std::string mod_row_detail(std::string_view version, const ModOrigin& origin);

// The list's place as the last draw left it: the rows the filter kept and
// the filter, and a count of the times it started again at the top.
struct ModsListPlace {
    std::size_t kept = 0;
    std::string filter;
    std::uint64_t renewed = 0;
};
// Another count of kept rows or another filter sends the list back to its
// top (true); the same pair keeps its scroll across redraws.
bool renew_mods_list(ModsListPlace& place, std::size_t kept, std::string_view filter);

}  // namespace home
