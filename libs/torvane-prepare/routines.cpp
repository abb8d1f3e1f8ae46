/*
 * Small helpers that turn folder listings, names and JSON arrays into the lists other steps need.
 * They keep the order of their input and share no state. The listing helpers hand a failure to
 * open or list the folder back to the caller, while the JSON helpers pass over or keep unsuitable
 * items without an error.
 */
#include "torvane-prepare/routines.hpp"

#include <unordered_set>

#include "base/text.hpp"
#include "platform/walk.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {

base::Result<std::vector<std::filesystem::path>> entry_paths(const std::filesystem::path& folder) {
    return filtered_entry_paths(folder, [](std::string_view) { return true; });
}

base::Result<std::vector<std::filesystem::path>> filtered_entry_paths(
    const std::filesystem::path& folder, const std::function<bool(std::string_view name)>& keep) {
    TORVANE_TRY_ASSIGN(const auto opened, platform::Folder::open(folder, true));
    TORVANE_TRY_ASSIGN(const auto names, opened.names());
    std::vector<std::filesystem::path> paths;
    for (const auto& name : names)
        if (keep(name)) paths.push_back(folder / name);
    return paths;
}

bool is_json_file_name(std::string_view name) {
    const std::string text = base::lossy_text(name);
    // The case counts, so "a.JSON" is refused, and so is a file named just ".json", by its leading
    // dot.
    return text.ends_with(".json") && !text.starts_with('.');
}

std::vector<std::filesystem::path> paths_under(const std::filesystem::path& root,
                                               const std::vector<std::string_view>& names) {
    std::vector<std::filesystem::path> paths;
    paths.reserve(names.size());
    for (std::string_view name : names) paths.push_back(root / name);
    return paths;
}

// The views point into the strings held by values, so the array must outlive the result and stay
// unchanged while it is used. Empty and repeated names are kept.
std::vector<std::string_view> object_names(const pyjson::Array& values) {
    std::vector<std::string_view> names;
    for (const auto& value : values) {
        if (!value.as_object()) continue;
        if (const pyjson::Value* name = value.get("name"); name && name->as_str()) names.push_back(*name->as_str());
    }
    return names;
}

pyjson::Array string_values(const std::vector<std::string>& texts) {
    pyjson::Array values;
    values.reserve(texts.size());
    for (const auto& text : texts) values.emplace_back(text);
    return values;
}

void keep_first_library_per_name(pyjson::Array& libraries) {
    std::unordered_set<std::string> seen;
    std::erase_if(libraries, [&](const pyjson::Value& library) {
        const pyjson::Value* name = library.as_object() ? library.get("name") : nullptr;
        const std::string* text = name ? name->as_str() : nullptr;
        // Returns before touching the set, so that libraries without a usable name are not taken
        // for duplicates of one another.
        if (!text || text->empty()) return false;
        // insert reports false in second when the name was there already, which marks the later
        // library for removal: a, b, a becomes a, b.
        return !seen.insert(*text).second;
    });
}

std::vector<std::filesystem::path> sibling_version_folders(const std::vector<std::filesystem::path>& listing,
                                                           const std::filesystem::path& version_folder) {
    std::vector<std::filesystem::path> siblings;
    for (const auto& path : listing)
        if (existing_folder(path) && !paths_equal(path, version_folder)) siblings.push_back(path);
    return siblings;
}

}  // namespace torvane_prepare
