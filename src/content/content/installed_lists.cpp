#include "content/installed_lists.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace content {

void drop_entries_of_project(std::vector<installed::Entry>& entries, shared_enums::SourceId source,
                             std::string_view project) {
    std::erase_if(entries, [&](const installed::Entry& e) { return e.source == source && e.project == project; });
}

void drop_registry_entries(std::vector<installed::Entry>& entries, std::string_view project) {
    drop_entries_of_project(entries, shared_enums::SourceId::Torvane, project);
}

void drop_kept_of_project(std::vector<installed::auto_::Kept>& kept, std::string_view project) {
    std::erase_if(kept, [&](const installed::auto_::Kept& k) { return k.entry.project == project; });
}

namespace {

bool ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The key as the reader trims it: ASCII white space by bytes, and the
// Unicode trim only when a byte beyond ASCII is at either end.
std::string_view trimmed_key(std::string_view key) {
    key = base::trim_ascii(key);
    if (!key.empty() && (static_cast<unsigned char>(key.front()) >= 0x80 || static_cast<unsigned char>(key.back()) >= 0x80))
        return base::unicode::trim(key);
    return key;
}

// Whether the line's key (the text before its first colon, trimmed) is `key`.
// Most lines are told apart by their first bytes; only a line that could
// still match, or one with a byte beyond ASCII where the key may begin or
// end, is looked at whole.
bool line_has_key(std::string_view line, std::string_view key) {
    std::size_t at = 0;
    while (at < line.size() && ascii_space(line[at])) ++at;
    if (at < line.size() && static_cast<unsigned char>(line[at]) >= 0x80) {
        const auto colon = line.find(':');
        return colon != std::string_view::npos && trimmed_key(line.substr(0, colon)) == key;
    }
    // The last byte of the key first: it tells most other keys apart without a call.
    if (line.size() - at < key.size() || line[at + key.size() - 1] != key.back() ||
        line.compare(at, key.size(), key) != 0)
        return false;
    at += key.size();
    while (at < line.size() && ascii_space(line[at])) ++at;
    if (at < line.size() && line[at] == ':') return true;
    if (at < line.size() && static_cast<unsigned char>(line[at]) >= 0x80) {
        const auto colon = line.find(':');
        return colon != std::string_view::npos && trimmed_key(line.substr(0, colon)) == key;
    }
    return false;
}

// Calls `each` with every line of `text`, a "\r" before its "\n" dropped; a
// last line without "\n" keeps all its bytes. The line feeds are found eight
// bytes at a time: the file's lines are short, and a search call per line
// would cost more than the line's own check.
template <class F>
void for_each_line(std::string_view text, F&& each) {
    const char* start = text.data();
    const char* const end = start + text.size();
    const auto line_to = [&](const char* feed) {
        std::string_view line(start, static_cast<std::size_t>(feed - start));
        if (line.ends_with('\r')) line.remove_suffix(1);
        each(line);
        start = feed + 1;
    };
    const char* at = start;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t feeds = 0x0a0a0a0a0a0a0a0aULL, low7 = 0x7f7f7f7f7f7f7f7fULL;
        for (; end - at >= 8; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            const std::uint64_t x = word ^ feeds;
            // The high bit of each byte that is a line feed, exactly (no carries across bytes).
            std::uint64_t found = ~(((x & low7) + low7) | x | low7);
            while (found != 0) {
                line_to(at + (std::countr_zero(found) >> 3));
                found &= found - 1;
            }
        }
    }
    for (; at < end; ++at)
        if (*at == '\n') line_to(at);
    if (start < end) each(std::string_view(start, static_cast<std::size_t>(end - start)));
}

}  // namespace

std::vector<std::string_view> mods_file_lines_except(std::string_view text, std::string_view mod_id) {
    const std::string key = "mod." + std::string(mod_id);
    std::vector<std::string_view> kept;
    kept.reserve(text.size() / 16 + 1);
    for_each_line(text, [&](std::string_view line) {
        if (!line_has_key(line, key)) kept.push_back(line);
    });
    return kept;
}

std::vector<std::uint32_t> version_number_parts(std::string_view text) {
    std::vector<std::uint32_t> parts;
    while (true) {
        const auto dot = text.find('.');
        auto part = text.substr(0, dot);
        if (part.starts_with('+')) part.remove_prefix(1);
        std::uint32_t n = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // A lone sign, a '-' or any other character, or more than 32 bits: 0.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || part.front() == '-') n = 0;
        parts.push_back(n);
        if (dot == std::string_view::npos) return parts;
        text.remove_prefix(dot + 1);
    }
}

}  // namespace content
