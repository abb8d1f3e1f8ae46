#pragma once
// Builders of the commands that hold subcommands.

#include "cli/tree.hpp"

namespace cli {

Command account_group();
Command instance_group();
Command mods_group();
Command data_group();
Command worlds_group();
Command packs_group();
Command screenshots_group();
Command multiplayer_group();
Command modpack_group();
Command java_group();
Command rust_group();
Command servers_group();

}  // namespace cli
