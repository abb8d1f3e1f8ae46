// Small checks the content installs make while they put content into an instance.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace content {

// For a native mod, the downloaded bundle must declare exactly the project's
// id: "it is {found}, not {expected}"; a bundle that does not read gives the
// reader's error. Returns `unsigned_download` unchanged; any other kind is
// passed without opening the file.
base::Result<bool> check_native_bundle_id(bool is_native_mod, const std::filesystem::path& download,
                                          std::string_view project_id, bool unsigned_download);

// "{path}: {error}", the path shown with U+FFFD for what is not UTF-8.
std::string io_error_with_path(const std::filesystem::path& path, const base::Error& error);

// The text when it is 7 to 40 ASCII hexadecimal digits, as written.
std::optional<std::string> filter_commit_id(std::optional<std::string> text);

}  // namespace content
