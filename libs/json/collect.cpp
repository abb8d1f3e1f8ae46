/*
 * Gathers an array's string elements, as written or trimmed, into lists that own their text and so
 * outlive the array.
 */
#include "json/collect.hpp"

#include "base/unicode.hpp"

namespace json {

std::vector<std::string> collect_json_strings(const Array& elements) {
    std::vector<std::string> out;
    for (const auto& element : elements)
        if (const auto* text = element.as_string()) out.push_back(*text);
    return out;
}

std::vector<std::string> trimmed_json_strings(const Array& elements) {
    std::vector<std::string> out;
    // Emptiness is tested after trimming and duplicates stay: [" a ", "  ", 3, "a"] gives "a",
    // "a".
    for (const auto& element : elements)
        if (const auto* text = element.as_string())
            if (const auto trimmed = base::unicode::trim(*text); !trimmed.empty()) out.emplace_back(trimmed);
    return out;
}

std::vector<std::string> collect_json_strings_opt(const Array* elements) {
    // The result does not tell a null array from one without strings.
    if (!elements) return {};
    return collect_json_strings(*elements);
}

}  // namespace json
