/*
 * Tests over lists of strings that read only what they are passed, touch no disk and keep the
 * input's order in their results.
 */
#include "instances/lists.hpp"

namespace instances {

bool entries_have_any_folder(std::span<const std::string> entries, std::span<const std::string_view> folders) {
    for (auto folder : folders) {
        // The slash keeps folder "data" from matching "database/x"; "data/x" does match.
        std::string prefix = std::string(folder) + "/";
        for (const auto& entry : entries)
            if (entry.starts_with(prefix)) return true;
    }
    return false;
}

std::vector<std::string> user_pack_names(std::span<const std::string> packs) {
    std::vector<std::string> names;
    // 5 is the length of "file/": "file/a.zip" gives "a.zip", and "vanilla" is left out.
    for (const auto& pack : packs)
        if (pack.starts_with("file/")) names.push_back(pack.substr(5));
    return names;
}

std::vector<std::pair<std::string, bool>> version_stability(std::span<const std::string> versions) {
    std::vector<std::pair<std::string, bool>> out;
    out.reserve(versions.size());
    for (const auto& v : versions) out.emplace_back(v, v.find('-') == std::string::npos);
    return out;
}

}  // namespace instances
