#include "home/mods.hpp"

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
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (wanted.empty() || base::unicode::to_lower(titles[i]).find(wanted) != std::string::npos) kept.push_back(i);
    return kept;
}

bool renew_mods_list(ModsListPlace& place, std::size_t kept, std::string_view filter) {
    if (place.kept == kept && place.filter == filter) return false;
    place.kept = kept;
    place.filter = std::string(filter);
    ++place.renewed;
    return true;
}

}  // namespace home
