// The lines of a text.
#pragma once

#include <string_view>
#include <vector>

namespace base {

// Each line of `text`, split at line feeds, without the carriage return that
// ends a line written with CR LF; a final line feed starts no empty line, and
// an empty text has none.
template <class Each>
void for_each_line(std::string_view text, Each&& each) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        each(line);
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

// The text's first line, as `for_each_line` gives it.
inline std::string_view first_line(std::string_view text) {
    auto line = text.substr(0, text.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// The same lines, as views into `text`.
inline std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for_each_line(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

}  // namespace base
