#include "torvane-mods/quoted.hpp"

#include <cstdint>

#include <fmt/format.h>

#include "base/quoting.hpp"
#include "base/utf8.hpp"

namespace torvane_mods {

std::string string_literal(std::string_view text) {
    std::string out = "\"";
    std::string_view rest = text;
    while (!rest.empty()) {
        // The byte count tells a real U+FFFD, three bytes long in UTF-8, from the replacement for
        // a broken byte, which uses up one.
        const std::size_t before = rest.size();
        const char first = rest.front();
        const char32_t c = base::take_code_point(rest);
        switch (c) {
            case '\0': out += "\\0"; continue;
            case '\t': out += "\\t"; continue;
            case '\r': out += "\\r"; continue;
            case '\n': out += "\\n"; continue;
            case '\\': out += "\\\\"; continue;
            case '"': out += "\\\""; continue;
            default: break;
        }
        // A byte that starts no valid sequence is kept as it came.
        if (c == 0xFFFD && before - rest.size() == 1) out.push_back(first);
        else if (base::is_unprintable(c)) out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        else base::append_utf8(out, c);
    }
    out.push_back('"');
    return out;
}

}  // namespace torvane_mods
