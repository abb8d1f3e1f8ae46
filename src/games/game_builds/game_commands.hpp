// The two commands that run an installed build: the game client and the same
// program as a dedicated server. Building them starts nothing:
// the caller adapts the command and starts it through the runtime slot.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "game_builds/installed_builds.hpp"
#include "run_context/child_command.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"

namespace game_builds {

// The address of the Minecraft End User Licence Agreement, as the command line shows it.
inline constexpr std::string_view eula_url = "https://aka.ms/MinecraftEULA";
inline constexpr std::string_view sign_in_sentence = "Sign in with `torvane-launcher account sign-in`.";
inline constexpr std::string_view pipewire_props = R"({ application.name = "Torvane" media.role = "Game" })";

// Refuses an unprepared build with the command to prepare it; a prepared
// one gives its resources folder, for the start that checked it.
base::Result<std::filesystem::path> require_prepared_version(const run_context::Folders& folders, std::string_view tag);

// The bare client command on the build's prepared `resources`; who plays is
// the play service's part.
run_context::ChildCommand client_command(const run_context::Folders& folders, std::string_view tag,
                                         const run_context::LauncherFacts& facts,
                                         const std::filesystem::path& resources);

run_context::ChildCommand server_command(const run_context::Folders& folders, std::string_view tag,
                                         const std::filesystem::path& server_folder);
base::Result<run_context::ChildCommand> dedicated_server_command(
    const run_context::Folders& folders, std::string_view tag, const std::filesystem::path& server_folder,
    bool accept_eula, std::optional<std::string> host = run_context::host_architecture());

// eula.txt of a server folder holds the line "eula=true".
bool server_eula_accepted(const std::filesystem::path& server_folder);
base::Result<void> accept_server_eula(const std::filesystem::path& server_folder);

// Checks the invite with `decode` (its refusal is returned as it is), then adds
// "--server" and "friend:" with the code's blanks removed.
using FriendCodeCheck = std::function<base::Result<void>(std::string_view code)>;
base::Result<void> add_friend_join_args(run_context::ChildCommand& command, std::string_view code,
                                        const FriendCodeCheck& decode);

}  // namespace game_builds
