// The loader words and the loaders' installed version folders.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "shared_enums/shared_enums.hpp"

namespace instances {

// "fabric", "quilt", "forge", "neoforge", trimmed and in any ASCII case.
base::Result<shared_enums::LoaderKind> parse_loader_kind(std::string_view text);
// The id of the loader's installed version folder.
std::string loader_version_id(shared_enums::LoaderKind kind, std::string_view loader, std::string_view minecraft);

}  // namespace instances
