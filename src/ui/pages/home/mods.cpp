/*
 * Words the Mods tab's header, title and rows, filters the rows by title, and tells when the list
 * must go back to its top. The only state is the list's place, which the caller keeps and passes
 * in again.
 */
#include "home/mods.hpp"

#include <iterator>

#include "base/unicode.hpp"
#include "i18n/i18n.hpp"

namespace home {

std::string mods_header(std::size_t count, std::string_view instance) {
    if (count == 1) return i18n::translate_with("1 mod in {name}", {{"name", instance}});
    return i18n::translate_with("{count} mods in {name}", {{"count", std::to_string(count)}, {"name", instance}});
}

std::string mods_filter(std::string_view typed) { return base::unicode::to_lower(base::unicode::trim(typed)); }

std::vector<std::size_t> mods_matching(const std::vector<std::string>& titles, std::string_view filter) {
    const auto wanted = mods_filter(filter);
    std::vector<std::size_t> kept;
    // Returns positions, not titles, so the caller can reach its own rows: " Sod " is compared as
    // "sod" and keeps "Sodium".
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (wanted.empty() || base::unicode::to_lower(titles[i]).find(wanted) != std::string::npos) kept.push_back(i);
    return kept;
}

std::string mods_title(std::optional<std::uint8_t> loader) {
    static constexpr const char* names[] = {"Fabric", "Quilt", "Forge", "NeoForge"};
    // The bound guards the array below: an unknown kind such as 4 gets the general title.
    if (!loader || *loader >= std::size(names)) return std::string(i18n::translate("Torvane mods"));
    return i18n::translate_with("{loader} mods", {{"loader", names[*loader]}});
}

std::string mod_row_detail(std::string_view version, const ModOrigin& origin) {
    std::string from;
    // The GitHub label wins over a source, and the dependency mark counts only when there is a
    // source.
    if (origin.github_label) {
        from = i18n::translate_with("from GitHub: {source}", {{"source", *origin.github_label}});
    } else if (!origin.source) {
        std::string_view file = origin.path;
        while (file.starts_with("mods/")) file.remove_prefix(5);
        from = i18n::translate_with("Local file \u00b7 {file}", {{"file", file}});
    } else if (origin.dependency) {
        from = i18n::translate_with("{source} \u00b7 needed by another mod", {{"source", *origin.source}});
    } else {
        from = *origin.source;
    }
    return version.empty() ? from : std::string(version) + " \u00b7 " + from;
}

bool renew_mods_list(ModsListPlace& place, std::size_t kept, std::string_view filter) {
    // The filter is compared as passed in, so "Sod" after "sod" counts as a change. The new pair
    // is stored before returning true, so repeating the call gives false.
    if (place.kept == kept && place.filter == filter) return false;
    place.kept = kept;
    place.filter = std::string(filter);
    ++place.renewed;
    return true;
}

}  // namespace home
