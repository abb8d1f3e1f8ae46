// Small checks that content installs and loader lookups call.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "shared_enums/shared_enums.hpp"

namespace instances {

// Reads a native bundle's declared mod id (the bundle reader of the mods library).
using BundleIdReader = std::function<base::Result<std::string>(const std::filesystem::path&)>;

// For a native mod, the downloaded bundle must declare exactly the project's
// id: "it is {found}, not {expected}". Returns `unsigned_download` unchanged.
base::Result<bool> check_native_bundle_id(bool is_native_mod, const std::filesystem::path& download,
                                              std::string_view project_id, bool unsigned_download,
                                              const BundleIdReader& read_id);

// "{path}: {error}", the path shown with U+FFFD for what is not UTF-8.
std::string io_error_with_path(const std::filesystem::path& path, const base::Error& error);

// The text when it is 7 to 40 ASCII hexadecimal digits.
std::optional<std::string> filter_commit_id(std::optional<std::string> text);

// "fabric", "quilt", "forge", "neoforge", trimmed and in any ASCII case.
base::Result<shared_enums::LoaderKind> parse_loader_kind(std::string_view text);
// The id of the loader's installed version folder.
std::string loader_version_id(shared_enums::LoaderKind kind, std::string_view loader, std::string_view minecraft);

}  // namespace instances
