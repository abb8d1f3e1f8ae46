// A "/"-separated archive path taken apart, empty parts kept, so callers can
// refuse empty, "." and ".." parts themselves.
#pragma once

#include <string_view>
#include <vector>

namespace torvane_mods::detail {

inline std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        auto slash = path.find('/', at);
        parts.push_back(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos) return parts;
        at = slash + 1;
    }
}

}  // namespace torvane_mods::detail
