// A path written as a JSON string must be UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.hpp"
#include "base/utf8.hpp"

namespace base {

inline constexpr std::string_view path_not_utf8 = "path contains invalid UTF-8 characters";

inline Result<void> check_path_text(const std::filesystem::path& path) {
    if (!is_utf8(path.native())) return fail(std::string(path_not_utf8));
    return {};
}
inline Result<void> check_path_text(const std::optional<std::filesystem::path>& path) {
    if (path) return check_path_text(*path);
    return {};
}

}  // namespace base
