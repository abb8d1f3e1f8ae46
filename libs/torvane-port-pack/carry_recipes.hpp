// A mod's recipes in the game's short ingredient form, and the recipes whose
// result the mod never defines set aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"

namespace torvane_port_pack::carry {

// An item id, "#" and a tag id, or a list of item ids; none when the
// ingredient has no such form.
std::optional<json::Value> convert_ingredient(const json::Value& ingredient);

// True when the vanilla recipe's every ingredient had a short form; it is
// then rewritten. False leaves it as it was.
bool upgrade_recipe(json::Value& recipe);

// Moves every recipe of `namespaces` whose result the mod defines no item for
// from `carry` to the same place under `outside`, taking it off `copied` and
// listing it in `unregistered` (sorted). Moves made before a failure stay.
base::Result<void> set_aside_unregistered_recipes(const std::filesystem::path& carry,
                                                  const std::filesystem::path& outside, std::string_view mod_id,
                                                  std::span<const std::string> namespaces, std::uint64_t& copied,
                                                  std::vector<std::string>& unregistered);

}  // namespace torvane_port_pack::carry
