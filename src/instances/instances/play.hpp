// Playing an instance: which build it plays, and the game client command
// pointed at its data folder with the game home's settings carried over.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "instances/list.hpp"
#include "launch_options/hooks.hpp"
#include "platform/process.hpp"
#include "ports/folders.hpp"

namespace instances {

// The installed build for a tag, or the launcher-wide choice without one.
using GameVersionResolver = std::function<base::Result<std::string>(const std::optional<std::string>& tag)>;

base::Result<std::string> instance_game_version(const ListedInstance& instance,
                                                    const std::optional<std::string>& asked,
                                                    const GameVersionResolver& resolve);

// Makes the instance's data folder the game's data root; the game home's
// options and player name come along while the instance has none, its
// consent and No AI switch on every start. None for the game home itself,
// which the command plays already.
base::Result<std::optional<ports::PlayFolder>> instance_play_folder(const ListedInstance& instance,
                                                                    const std::filesystem::path& game_home,
                                                                    const torvane_port_pack::ManifestCheck& check = {},
                                                                    const ports::HomePack& home_pack = {});
// The same, applied to a process-runner command.
base::Result<void> apply_instance_to_command(platform::Command& command, const ListedInstance& instance,
                                                 const std::filesystem::path& game_home,
                                                 const torvane_port_pack::ManifestCheck& check = {},
                                                 const ports::HomePackCommand& home_pack = {});

// The `noAi` line of <folder>/torvane-extras.txt.
bool read_no_ai(const std::filesystem::path& folder);
base::Result<void> write_no_ai(const std::filesystem::path& folder, bool value);

launch_options::HookVariables instance_hook_env(const ListedInstance& instance, const std::filesystem::path& program);

}  // namespace instances
