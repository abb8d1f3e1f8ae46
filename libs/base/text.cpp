/*
 * Most functions here build a new string from a view, reading code points with `take_code_point`,
 * which shortens the view it is given. Both escaping functions share one loop and differ only in
 * how they treat a line feed. Path containment compares lower-cased components rather than
 * characters, so /data/mods2 does not lie within /data/mods.
 */
#include "base/text.hpp"
#include "base/counted.hpp"
#include "base/shown.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <vector>

#include "base/unicode.hpp"

namespace base {

bool ascii_iequal(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string lower_text(std::string_view text) { return unicode::to_lower(text); }

std::string_view trim_ascii(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    // All blank or empty: an empty view at the end of `text`, still pointing into it.
    if (first == std::string_view::npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
    std::string out = std::to_string(n);
    out += ' ';
    if (n == 1) {
        out += one;
    } else if (many.empty()) {
        out += one;
        out += 's';
    } else {
        out += many;
    }
    return out;
}

namespace {

std::string shown(std::string_view text, bool keep_line_breaks) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::string_view before = text;
        const char32_t c = take_code_point(text);
        // The source bytes just read, needed to copy them unchanged or to escape each one.
        const std::string_view bytes = before.substr(0, before.size() - text.size());
        switch (c) {
            case U'\n': out += keep_line_breaks ? "\n" : "\\n"; continue;
            case U'\r': out += "\\r"; continue;
            case U'\t': out += "\\t"; continue;
            default: break;
        }
        // Bad bytes decode to U+FFFD, but the text may also hold a real U+FFFD; only the source
        // bytes tell them apart.
        const bool invalid = c == 0xFFFD && bytes != "\uFFFD";
        if (c < 0x20 || c == 0x7f || invalid) {
            // An invalid byte too: some terminals read a lone 0x9b as a control.
            for (const char byte : bytes) {
                // Unsigned, or a byte from 0x80 up could give a negative index into `hex`.
                const auto b = static_cast<unsigned char>(byte);
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 0xf];
            }
        } else if ((c >= 0x80 && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)) {
            out += "\\u";
            // Four digits suffice, as the ranges above end below 0x10000: U+202E gives 2, 0, 2, e.
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xf];
        } else {
            out += bytes;
        }
    }
    return out;
}

}  // namespace

std::string shown_text(std::string_view text) { return shown(text, false); }
std::string shown_lines(std::string_view text) { return shown(text, true); }

std::string lossy_text(std::string_view text) {
    if (is_utf8(text)) return std::string(text);
    std::string out;
    // A replaced byte grows to three, so a little room is added.
    out.reserve(text.size() + 8);
    while (!text.empty()) append_utf8(out, take_code_point(text));
    return out;
}

bool path_within(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto parts = [](const std::filesystem::path& path) {
        std::vector<std::string> out;
        for (const auto& part : path) {
            // A trailing slash yields an empty last component; dropping it makes a/b/ equal to
            // a/b.
            if (!part.empty()) out.push_back(lower_text(part.native()));
        }
        return out;
    };
    const auto inner = parts(a);
    const auto outer = parts(b);
    // `std::equal` reads as many parts of `inner` as `outer` has, so this check must come first.
    if (outer.size() > inner.size()) return false;
    return std::equal(outer.begin(), outer.end(), inner.begin());
}

}  // namespace base
