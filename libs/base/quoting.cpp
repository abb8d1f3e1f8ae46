/*
 * Each quoting function walks its text once, building the result between an opening and a closing
 * quote. Only `debug_quoted` can decode UTF-8; the others look at single bytes, so bytes beyond
 * ASCII pass through unchanged. `is_unprintable` serves its strictest mode by searching a sorted
 * table.
 */
#include "base/quoting.hpp"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "base/quoting_unprintable.hpp"
#include "base/utf8.hpp"

namespace base {

bool is_unprintable(char32_t c) {
    const auto* end = detail::unprintable_ranges + detail::unprintable_range_count;
    // Finds the first range starting after `c`; as ranges are sorted and apart, only the one
    // before it can hold `c`.
    const auto* at = std::upper_bound(detail::unprintable_ranges, end, c,
                                      [](char32_t point, const detail::CodeRange& range) { return point < range.first; });
    return at != detail::unprintable_ranges && c <= (at - 1)->last;
}

std::string debug_quoted(std::string_view text, DebugQuoting how) {
    std::string out = "\"";
    std::string_view rest = text;
    while (!rest.empty()) {
        char32_t c = static_cast<unsigned char>(rest.front());
        if (how.code_points) c = take_code_point(rest);
        else rest.remove_prefix(1);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c == 0 && how.short_nul) out += "\\0";
                else if (c < 0x20 || c == 0x7f || (how.code_points && c >= 0x80 && c <= 0x9f) ||
                         (how.code_points && how.all_unprintable && is_unprintable(c)))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
                else if (how.code_points) append_utf8(out, c);
                else out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string shell_quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the string is closed, a quote added and
        // the string reopened: it's becomes 'it'\''s'.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string windows_quoted(std::string_view text) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes three; before any other character the run stays as
        // it was.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows this run, so an odd count would escape it.
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

std::string backslash_quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace base
