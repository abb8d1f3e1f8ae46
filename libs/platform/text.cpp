/*
 * Compares, lowercases and repairs text that may not be valid UTF-8, and tests whether one path
 * lies inside another. Lowercasing and repair share one decoder, which takes a code point off the
 * front of a view and turns bad bytes into U+FFFD. The path test lowercases each component, so it
 * ignores case.
 */
#include "platform/text.hpp"
#include "platform/utf8.hpp"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// One code point from the front of `text`, or U+FFFD for a bad sequence (one byte eaten).
char32_t take_code_point(std::string_view& text) {
    // `text` must not be empty.
    const auto c = static_cast<unsigned char>(text[0]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that can't start a
    // sequence.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (extra < 0 || text.size() <= static_cast<size_t>(extra)) {
        text.remove_prefix(1);
        return extra == 0 ? c : 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, so
    // the value goes 0x2, 0x82, 0x20AC.
    char32_t value = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is dropped, as the byte that broke the sequence may start a valid
            // one.
            text.remove_prefix(1);
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 AF would give 0x2F, below the minimum of 0x80), values past the
    // Unicode range, and surrogates.
    if (value < minimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        text.remove_prefix(1);
        return 0xFFFD;
    }
    text.remove_prefix(static_cast<size_t>(extra) + 1);
    return value;
}


// Case mapping must not depend on the locale the process was started in.
locale_t unicode_locale() {
    static const locale_t locale = [] {
        locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l != static_cast<locale_t>(0) ? l : ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

}  // namespace

bool ascii_iequal(std::string_view a, std::string_view b) {
    // Bytes outside A-Z, those of UTF-8 sequences included, must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string lower_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const locale_t locale = unicode_locale();
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            text.remove_prefix(1);
            continue;
        }
        // Each bad byte becomes U+FFFD, so texts that differ only in bad bytes can come out equal.
        const char32_t point = take_code_point(text);
        append_utf8(out, static_cast<char32_t>(::towlower_l(static_cast<wint_t>(point), locale)));
    }
    return out;
}

std::string lossy_text(std::string_view text) {
    if (is_utf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    while (!text.empty()) append_utf8(out, take_code_point(text));
    return out;
}

bool path_within(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto parts = [](const std::filesystem::path& path) {
        std::vector<std::string> out;
        for (const auto& part : path) {
            // A trailing slash yields an empty last component; dropping it makes "/a/b/" equal to
            // "/a/b".
            if (!part.empty()) out.push_back(lower_text(part.native()));
        }
        return out;
    };
    const auto inner = parts(a);
    const auto outer = parts(b);
    if (outer.size() > inner.size()) return false;
    // Whole components are compared, so "/a/bc" is not within "/a/b", while a path is within
    // itself. Nothing is resolved: ".." and links count as plain names.
    return std::equal(outer.begin(), outer.end(), inner.begin());
}

}  // namespace platform
