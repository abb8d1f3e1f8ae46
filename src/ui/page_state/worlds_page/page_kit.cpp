/*
 * Copies the map's name and value pairs into the vector of arguments that i18n::translate_with
 * reads through a span, and returns its text.
 */
#include "worlds_page/page_kit.hpp"

#include <span>
#include <vector>

#include "i18n/i18n.hpp"

namespace page_kit {

std::string translate_with(std::string_view text, const std::map<std::string, std::string>& values) {
    std::vector<i18n::Argument> arguments;
    arguments.reserve(values.size());
    for (const auto& [name, value] : values) arguments.emplace_back(name, value);
    return i18n::translate_with(text, std::span<const i18n::Argument>(arguments));
}

}  // namespace page_kit
