#include "content/installed_lists.hpp"

#include <algorithm>
#include <charconv>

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
    while (!key.empty() && ascii_space(key.front())) key.remove_prefix(1);
    while (!key.empty() && ascii_space(key.back())) key.remove_suffix(1);
    if (!key.empty() && (static_cast<unsigned char>(key.front()) >= 0x80 || static_cast<unsigned char>(key.back()) >= 0x80))
        return base::unicode::trim(key);
    return key;
}

}  // namespace

std::vector<std::string_view> mods_file_lines_except(std::string_view text, std::string_view mod_id) {
    std::vector<std::string_view> kept;
    kept.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto colon = line.find(':');
        // A key shorter than "mod." and the id cannot be the mod's.
        if (colon != std::string_view::npos && colon >= 4 + mod_id.size()) {
            // "mod." and the id, without building the key.
            const auto key = trimmed_key(line.substr(0, colon));
            if (key.size() == 4 + mod_id.size() && key.starts_with("mod.") && key.substr(4) == mod_id) continue;
        }
        kept.push_back(line);
    }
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
