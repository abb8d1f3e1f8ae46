// What a packed mod registers, as "block {id}", "item {id}" and the like, so
// an update can name what a newer version no longer has.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "base/error.hpp"

namespace native_mods {

base::Result<std::set<std::string>> mod_content_entries(const std::filesystem::path& package);

}  // namespace native_mods
