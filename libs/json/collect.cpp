#include "json/collect.hpp"

namespace json {

std::vector<std::string> collect_json_strings(const Array& elements) {
    std::vector<std::string> out;
    for (const auto& element : elements)
        if (const auto* text = element.as_string()) out.push_back(*text);
    return out;
}

std::vector<std::string> collect_json_strings_opt(const Array* elements) {
    if (!elements) return {};
    return collect_json_strings(*elements);
}

}  // namespace json
