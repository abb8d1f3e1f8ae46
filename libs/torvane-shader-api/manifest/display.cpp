/*
 * Renders a decoding fault as text. With both a range and the source at hand, place_of turns the
 * range's start into a line and column, and display() prints that line with carets under the
 * fault. Without either of them it gives just the message and the dotted key path.
 */
#include <algorithm>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "torvane-shader-api/manifest.hpp"

namespace torvane_shader_api {

namespace {

// Line and column count from one; line_start and line_end are byte offsets into the text.
struct Place {
    std::size_t line = 1;
    std::size_t column = 1;
    std::size_t line_start = 0;
    std::size_t line_end = 0;  // before its line feed
};

// Line and column of a byte offset. The column counts characters when the
// line up to and including the byte at the offset is valid UTF-8, else
// bytes; an offset past the end is measured from the last byte.
Place place_of(std::string_view text, std::size_t offset) {
    Place p;
    if (text.empty()) {
        p.column = offset + 1;
        return p;
    }
    std::size_t index = std::min(offset, text.size() - 1);
    // The part past the last byte is added back to the column: for "ab" and offset 2, index is 1,
    // excess is 1 and the column is 3.
    std::size_t excess = offset - index;
    p.line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(index), '\n'));
    // The search starts before the index, so a line feed at the offset itself belongs to the line
    // it ends. At index 0 the subtraction would wrap round.
    if (index > 0) {
        auto newline = text.rfind('\n', index - 1);
        p.line_start = newline == std::string_view::npos ? 0 : newline + 1;
    }
    std::string_view stretch = text.substr(p.line_start, index - p.line_start + 1);
    std::size_t before = 0;
    if (base::is_utf8(stretch)) {
        for (unsigned char c : stretch)
            if ((c & 0xC0) != 0x80) ++before;
        // The count took in the character at the offset itself, which does not come before it.
        before -= 1;
    } else {
        before = index - p.line_start;
    }
    p.column = before + 1 + excess;
    auto end = text.find('\n', p.line_start);
    p.line_end = end == std::string_view::npos ? text.size() : end;
    if (p.line_end > p.line_start && text[p.line_end - 1] == '\r') --p.line_end;
    return p;
}

}  // namespace

std::string DecodeError::display() const {
    if (!range || !text) {
        std::string out = message;
        if (!path.empty()) out += fmt::format("\nin `{}`", fmt::join(path, "."));
        return out;
    }
    std::string_view all = *text;
    Place p = place_of(all, range->begin);
    std::string gutter(fmt::formatted_size("{}", p.line) + 1, ' ');
    std::size_t length = range->end > range->begin ? range->end - range->begin : 0;
    std::size_t rest = p.line_end > range->begin ? p.line_end - range->begin : 0;
    // A range that runs over several lines is underlined to the end of its first line, and an
    // empty one still gets one caret.
    std::size_t carets = std::max<std::size_t>(1, std::min(length, rest));
    std::string_view line = all.empty() ? std::string_view() : all.substr(p.line_start, p.line_end - p.line_start);
    return fmt::format("TOML parse error at line {}, column {}\n{}|\n{} | {}\n{}|{}{}\n{}\n", p.line, p.column, gutter,
                       p.line, line, gutter, std::string(p.column, ' '), std::string(carets, '^'), message);
}

}  // namespace torvane_shader_api
