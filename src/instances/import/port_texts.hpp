// What the pages and the command line say about a ported pack, and its removal.
#pragma once

#include <filesystem>
#include <string>

#include "base/error.hpp"
#include "ports/folders.hpp"
#include "torvane-port-pack/rows.hpp"

namespace imports {

// One sentence: what came over, what doesn't yet, what is left off.
std::string port_summary(const ports::Port& port);
// The row's plain words in the player's language when they are the porting
// library's own, with what the row still waits for.
std::string coverage_row_plain_text(const torvane_port_pack::Row& row);
// A home pack is removed as such; a port folder directly in the ports folder
// goes to the trash (a link as the link).
base::Result<void> remove_modpack(const std::filesystem::path& game_home, const std::filesystem::path& folder);

}  // namespace imports
