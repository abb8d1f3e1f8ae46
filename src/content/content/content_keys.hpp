// What a mod registers, as texts two versions of it can be compared by.
#pragma once

#include <set>
#include <string>

#include "torvane-mods/content.hpp"

namespace content {

// "block {id}", "item {id}", "entity {id}", "effect {id}", "menu {id}" and
// "creative tab {id}" for everything the mod registers, in byte order, each once.
std::set<std::string> mod_content_keys(const torvane_mods::ModContent& content);

}  // namespace content
