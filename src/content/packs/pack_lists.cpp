/*
 * Pure list steps that touch no files themselves, except that finding repeated shader packs reads
 * their manifests through native_shader_name.
 */
#include "packs/pack_lists.hpp"

#include <set>

#include <fmt/format.h>

namespace packs {

std::vector<std::string> enabled_resource_pack_names(std::vector<std::string> entries) {
    std::vector<std::string> names;
    // "file/a.zip" gives "a.zip"; an entry without the prefix is left out.
    for (auto& entry : entries)
        if (entry.starts_with("file/")) names.push_back(entry.substr(5));
    return names;
}

void drop_repeated_shader_packs(std::vector<PackRow>& rows, PackKind kind) {
    if (kind != PackKind::Shader) return;
    std::set<std::string> seen;
    std::erase_if(rows, [&](const PackRow& row) {
        // insert reports false for a key already seen, which marks the row for removal.
        return !seen.insert(native_shader_name(row.path).value_or(row.name)).second;
    });
}

std::vector<std::string> replace_option_line(std::span<const std::string_view> lines, std::string_view key,
                                             std::string_view value, bool& found) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (auto line : lines) {
        // The size test keeps the index in range, and the colon test stops key "lang" from
        // matching "language:en".
        if (!found && line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':') {
            out.push_back(fmt::format("{}:{}", key, value));
            found = true;
        } else {
            out.emplace_back(line);
        }
    }
    return out;
}

}  // namespace packs
