// The generated game program of a build with mod API crates: one main.rs that
// hands every API mod's hooks, in build order, to the client's entry point.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace native_mods {

// "        mod_{k}::hooks(),\n" for k in [first, end).
std::string mod_hooks_lines(std::size_t first, std::size_t end);
// crates/native-game/src/main.rs; `name_mods` adds the call that tells the game the ids.
std::string native_game_main(std::span<const std::string> ids, bool name_mods);
// Whether the client source at `source` offers `pub fn name_mods(`.
bool client_has_name_mods(const std::filesystem::path& source);

}  // namespace native_mods
