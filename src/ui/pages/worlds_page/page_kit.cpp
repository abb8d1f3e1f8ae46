/*
 * Fills named placeholders in a text: with n = "3", "{n} worlds" becomes "3 worlds".
 */
#include "worlds_page/page_kit.hpp"

#include <fmt/format.h>

namespace page_kit {

std::string translate_with(std::string_view text, const std::map<std::string, std::string>& values) {
    std::string out(text);
    for (const auto& [name, value] : values) {
        const std::string placeholder = "{" + name + "}";
        // The search resumes after the inserted value, so a value containing its own placeholder
        // cannot loop forever.
        for (auto at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at + value.size()))
            out.replace(at, placeholder.size(), value);
    }
    return out;
}

}  // namespace page_kit
