// The two commands that run an installed build: the game client for a player
// and the same program as a dedicated server. Building them starts nothing:
// the caller adapts the command and starts it through the runtime slot.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/child_command.hpp"
#include "backend/folders.hpp"
#include "backend/installed_builds.hpp"
#include "base/error.hpp"

namespace backend {

// The address of the Minecraft End User Licence Agreement, as the command line shows it.
inline constexpr std::string_view eula_url = "https://aka.ms/MinecraftEULA";
inline constexpr std::string_view sign_in_sentence = "Sign in with `torvane-launcher account sign-in`.";
inline constexpr std::string_view pipewire_props = R"({ application.name = "Torvane" media.role = "Game" })";

// What the accounts code hands the game: variables, a session file, and why
// (or as whom) the game plays offline, shown as "Playing offline: {…}".
struct GameSession {
    std::vector<std::pair<std::string, std::string>> variables;
    std::optional<std::filesystem::path> session_file;
    std::optional<std::string> offline_name;
    // Signing in again mends what `offline_name` says (as against a service that failed).
    bool sign_in_needed = false;
};

// What the play command needs of the accounts code, which builds on this
// module; the caller fills it from there.
struct AccountSeams {
    // The selected account's session for the game home; none when there is
    // neither an account nor an offline name to play as.
    std::function<std::optional<GameSession>(const std::filesystem::path& game_home)> prepare_account;
    std::function<base::Result<GameSession>(const std::filesystem::path& game_home, std::string_view account)>
        prepare_chosen_account;
    std::function<void()> remove_session_files;
    std::function<std::optional<std::string>()> take_keychain_notice;
};

// The facts of the running launcher that the client command carries.
struct LauncherFacts {
    std::optional<std::filesystem::path> executable;  // asked afresh, not the cached path
    bool pipewire_props_set = false;
    std::optional<std::string> host = host_architecture();
};
LauncherFacts launcher_facts();

// Where the client command's lines for the player go (standard error by default).
using Warn = std::function<void(std::string_view line)>;
void warn_on_stderr(std::string_view line);

// Refuses an unprepared build with the command to prepare it.
base::Result<void> require_prepared_version(const Folders& folders, std::string_view tag);

ChildCommand client_command(const Folders& folders, std::string_view tag, const LauncherFacts& facts);
base::Result<ChildCommand> game_command_for_account(const Folders& folders, std::string_view tag,
                                                        std::optional<std::string_view> account,
                                                        const AccountSeams& accounts, const LauncherFacts& facts,
                                                        const Warn& warn = warn_on_stderr);
base::Result<ChildCommand> game_command(const Folders& folders, std::string_view tag, const AccountSeams& accounts,
                                            const LauncherFacts& facts, const Warn& warn = warn_on_stderr);

ChildCommand server_command(const Folders& folders, std::string_view tag, const std::filesystem::path& server_folder);
base::Result<ChildCommand> dedicated_server_command(const Folders& folders, std::string_view tag,
                                                        const std::filesystem::path& server_folder, bool accept_eula,
                                                        std::optional<std::string> host = host_architecture());

// eula.txt of a server folder holds the line "eula=true".
bool server_eula_accepted(const std::filesystem::path& server_folder);
base::Result<void> accept_server_eula(const std::filesystem::path& server_folder);

// Checks the invite with `decode` (its refusal is returned as it is), then adds
// "--server" and "friend:" with the code's blanks removed.
using FriendCodeCheck = std::function<base::Result<void>(std::string_view code)>;
base::Result<void> add_friend_join_args(ChildCommand& command, std::string_view code, const FriendCodeCheck& decode);

}  // namespace backend
