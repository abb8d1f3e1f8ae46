/*
 * Lists the modpacks installed under a game folder, in name order. list_installed_packs walks the
 * pack folders, read_installed_pack turns each folder's pack.json into a record, and lower_case
 * builds the sort keys by decoding, lowering and re-encoding one character at a time. A folder
 * without a readable record is left out and does not fail the listing.
 */
#include "records/packs.hpp"

#include <algorithm>
#include <clocale>
#include <cwctype>

#include <fmt/format.h>
#include <locale.h>

namespace {

// A locale of its own, so the process's locale cannot change the order.
locale_t utf8_locale() {
    // Made on the first call and kept for the life of the process. If newlocale fails the value
    // stays null, which lower_case tests before using it.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// For example U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is
// 0x29, giving 0xA9.
void push_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of valid UTF-8 (the records hold nothing else); advances `i`.
char32_t next_char(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone tells how many bytes follow: 0xC3 is below 0xE0, so one does, and the
    // mask 0x1F leaves 3 as the top bits.
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return c;
}

}  // namespace

std::string lower_case(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    locale_t locale = utf8_locale();
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = next_char(text, i);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        } else if (locale != static_cast<locale_t>(0)) {
            // Without the locale, characters beyond ASCII keep their case, while A to Z are still
            // lowered above.
            c = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
        }
        push_utf8(out, c);
    }
    return out;
}

platform::Result<auto_::Installed> read_installed_pack(const std::filesystem::path& folder) {
    auto refused = [&] { return platform::fail(fmt::format("{} is not an installed modpack.", platform::display(folder))); };
    auto bytes = platform::read_bytes(folder / "pack.json");
    if (!bytes) return refused();
    auto record = json::decode_bytes<auto_::Installed>(*bytes);
    if (!record) return refused();
    return std::move(*record);
}

std::vector<InstalledPack> list_installed_packs(const std::filesystem::path& game_root) {
    std::vector<InstalledPack> packs;
    std::error_code ec;
    std::filesystem::directory_iterator it(game_root / "torvane-packs", ec), end;
    // A missing folder sets `ec` at construction, so the list is empty; an error while advancing
    // ends the walk but keeps the packs found so far.
    for (; !ec && it != end; it.increment(ec)) {
        auto record = read_installed_pack(it->path());
        if (record) packs.push_back({it->path(), std::move(*record)});
    }
    // Each name is lowered once here, not at every comparison, and the index leads back to its
    // pack.
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (std::size_t i = 0; i < packs.size(); ++i) keys.emplace_back(lower_case(packs[i].record.name), i);
    // Stable, so packs whose lowered names are equal stay in the order the directory gave them.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<InstalledPack> sorted;
    sorted.reserve(packs.size());
    for (const auto& [key, i] : keys) sorted.push_back(std::move(packs[i]));
    return sorted;
}
