// Paths as JSON strings must be UTF-8.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/error.hpp"
#include "platform/utf8.hpp"

namespace records::detail {

inline constexpr std::string_view path_not_utf8 = "path contains invalid UTF-8 characters";

// Checks the native bytes before a path becomes a JSON string; the failure carries only the fixed
// message, not the path.
inline platform::Result<void> check_path(const std::filesystem::path& path) {
    if (!platform::is_utf8(path.native())) return platform::fail(std::string(path_not_utf8));
    return {};
}
// An unset path passes, since there is nothing to write.
inline platform::Result<void> check_path(const std::optional<std::filesystem::path>& path) {
    if (path) return check_path(*path);
    return {};
}

}  // namespace records::detail
