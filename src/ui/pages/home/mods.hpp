// The Mods tab as plain data: the count of the installed content that names
// the instance, and the rows a filter keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace home {

// "1 mod in {name}", "{count} mods in {name}": every row, whatever the filter keeps.
std::string mods_header(std::size_t count, std::string_view instance);
// The positions of the titles holding the filter (its white space trimmed,
// both lower-cased), in order; an empty filter keeps every one.
std::vector<std::size_t> mods_matching(const std::vector<std::string>& titles, std::string_view filter);

}  // namespace home
