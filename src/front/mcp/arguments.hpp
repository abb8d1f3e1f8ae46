#pragma once
// How built-in tools read their arguments: a text only when it is a string
// that is not empty, a flag only when it is the literal true.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"

namespace mcp {

inline std::optional<std::string> string_argument(const json::Value& arguments, std::string_view name) {
    const auto* value = arguments.find(name);
    if (!value || !value->is_string() || value->as_string()->empty()) return std::nullopt;
    return *value->as_string();
}

inline bool flag_argument(const json::Value& arguments, std::string_view name) {
    const auto* value = arguments.find(name);
    return value && *value == json::Value(true);
}

inline std::optional<std::uint64_t> count_argument(const json::Value& arguments, std::string_view name) {
    const auto* value = arguments.find(name);
    if (!value || !value->as_u64()) return std::nullopt;
    return *value->as_u64();
}

inline std::string joined_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back('\n');
        out += lines[i];
    }
    return out;
}

}  // namespace mcp
