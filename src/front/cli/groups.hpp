#pragma once
// Builders of the commands that hold subcommands; without `whole`, only the
// group itself (its name and about), for a command line that names no command.

#include <string>

#include "cli/tree.hpp"

namespace cli {

Command account_group(bool whole = true);
Command instance_group(bool whole = true);
Command mods_group(bool whole = true);
Command data_group(bool whole = true);
Command worlds_group(bool whole = true);
Command packs_group(bool whole = true);
Command screenshots_group(bool whole = true);
Command multiplayer_group(bool whole = true);
Command modpack_group(bool whole = true);
Command java_group(bool whole = true);
Command rust_group(bool whole = true);
Command servers_group(bool whole = true);

// The `--accept-eula` help `server` and `servers create` share.
std::string eula_help();

}  // namespace cli
