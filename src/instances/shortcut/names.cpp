/*
 * Turns instance names into file names, reading them one UTF-8 character at a time. Titles keep
 * their letters and lose only what file systems refuse, while slugs keep ASCII letters and digits
 * alone. Both loops rely on the shared decoder moving forward on every call, even over broken
 * bytes.
 */
#include "shortcut/shortcut.hpp"

#include <fmt/format.h>

#include "base/unicode.hpp"

namespace shortcut {
namespace {

// One UTF-8 character starting at `i`; its code point, or U+FFFD for a bad byte.
char32_t next_char(std::string_view text, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A stray or cut-off byte is passed over singly, so decoding resumes at the next one. The
    // caller must keep `i` below the text's size.
    if (len == 0 || i + len > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += len;
    return cp;
}

}  // namespace

std::string_view extension(ShortcutKind kind) {
    switch (kind) {
    case ShortcutKind::DesktopEntry: return "desktop";
    case ShortcutKind::AppBundle: return "app";
    case ShortcutKind::ShellLink: return "lnk";
    }
    return "desktop";
}

ShortcutKind native_kind() {
#if defined(_WIN32)
    return ShortcutKind::ShellLink;
#elif defined(__APPLE__)
    return ShortcutKind::AppBundle;
#else
    return ShortcutKind::DesktopEntry;
#endif
}

std::string shortcut_file_name(std::string_view shown_name, ShortcutKind kind) {
    std::string replaced;
    for (std::size_t i = 0; i < shown_name.size();) {
        // The width read tells a bad byte, one byte long, from a real U+FFFD in the text, which
        // takes three and is copied as it stands.
        std::size_t start = i;
        char32_t c = next_char(shown_name, i);
        bool bad = c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
                   std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos;
        if (bad) replaced += '-';
        else if (c == 0xFFFD && i - start == 1) replaced += "\xEF\xBF\xBD";
        else replaced.append(shown_name.substr(start, i - start));
    }
    // Spaces and full stops both go from the ends, so ". . ." leaves nothing.
    std::string_view stem = replaced;
    // Starting one above the size forces a first pass. Passes repeat until nothing changes, since
    // removing a full stop can bare a space and the reverse.
    for (std::size_t before = stem.size() + 1; stem.size() != before;) {
        before = stem.size();
        stem = base::unicode::trim(stem);
        while (!stem.empty() && stem.front() == '.') stem.remove_prefix(1);
        while (!stem.empty() && stem.back() == '.') stem.remove_suffix(1);
    }
    if (stem.empty()) stem = "Instance";
    return fmt::format("{} (Torvane).{}", stem, extension(kind));
}

std::string instance_slug(std::string_view instance_name) {
    std::string out;
    for (std::size_t i = 0; i < instance_name.size();) {
        char32_t c = next_char(instance_name, i);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // One dash per character, not per byte: "Zoë 2" becomes "Zo--2". Different names can
        // therefore share a slug.
        out += plain ? static_cast<char>(c) : '-';
    }
    return out;
}

}  // namespace shortcut
