// The small rules every user of a content source applies to its records.
#include "content/sources.hpp"

#include <algorithm>
#include <array>

#include "base/unicode.hpp"
#include "base/utf8.hpp"

namespace content {

ModSearch new_mod_search(std::string_view query, installed::Kind kind) {
    // Only the query and kind are set; the other members keep their defaults. Trimming makes a
    // query of spaces equal to an empty one.
    ModSearch search;
    search.query = std::string(base::unicode::trim(query));
    search.kind = kind;
    return search;
}

const ModrinthFile* ModrinthVersion::primary_file() const {
    // With no file marked, the first one serves. Null means the version has no files. The pointer
    // refers into files, so it is valid only while that vector is unchanged.
    auto marked = std::ranges::find_if(files, &ModrinthFile::primary);
    if (marked != files.end()) return &*marked;
    return files.empty() ? nullptr : &files.front();
}

std::optional<FileHash> strongest_hash(const ModrinthFile& file) {
    // The order is the ranking: a file with both SHA-512 and SHA-1 is checked by SHA-512.
    if (file.sha512) return FileHash{"SHA-512", *file.sha512};
    if (file.sha256) return FileHash{"SHA-256", *file.sha256};
    if (file.sha1) return FileHash{"SHA-1", *file.sha1};
    return std::nullopt;
}

std::string category_label(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> fixed = {{
        {"gui", "GUI"},
        {"pbr", "PBR"},
        {"worldgen", "World generation"},
        {"vanilla-like", "Vanilla-like"},
        {"core-shaders", "Core shaders"},
        {"semi-realistic", "Semi-realistic"},
    }};
    // Names that the general rule below would get wrong, such as "gui" becoming "Gui", are caught
    // first.
    for (const auto& [key, label] : fixed)
        if (name == key) return std::string(label);
    if (name.empty()) return {};
    std::string spaced(name);
    std::ranges::replace(spaced, '-', ' ');
    std::string_view rest = spaced;
    base::take_code_point(rest);
    // take_code_point shortens rest by one character, so the difference is that character's size
    // in bytes and a multi-byte letter isn't split. "kitchen-sink" gives 1 and becomes "Kitchen
    // sink".
    const auto first_size = spaced.size() - rest.size();
    std::string label = base::unicode::to_upper(std::string_view(spaced).substr(0, first_size));
    label += rest;
    return label;
}

// Asks for one id at a time and keeps positions: hits[i] answers ids[i]. A failed lookup, whatever
// its reason, becomes an empty entry.
Result<std::vector<std::optional<ModrinthHit>>> ModSource::projects(std::span<const std::string> ids) const {
    std::vector<std::optional<ModrinthHit>> hits;
    hits.reserve(ids.size());
    for (const auto& id : ids) {
        auto hit = project(id);
        if (hit) hits.emplace_back(std::move(*hit));
        else hits.emplace_back();
    }
    return hits;
}

}  // namespace content
