/*
 * Builds the commands that start an installed build as a client or as a dedicated server, and does
 * the checks that come before them. For a client, require_prepared_version yields the resources
 * folder that client_command takes; dedicated_server_command runs its own checks and then calls
 * server_command. Agreement to the EULA is kept in the server folder's eula.txt, which is written
 * and read back here. add_friend_join_args extends a finished command with an invite.
 */
#include "game_builds/game_commands.hpp"
#include "base/lines.hpp"
#include "game_builds/game_run_checks.hpp"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "game_builds/prepared.hpp"
#include "launch_options/hooks.hpp"
#include "platform/constants.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "run_context/launcher_facts.hpp"
#include "settings/settings.hpp"
#include "torvane-prepare/research_lock.hpp"
#include "torvane-prepare/unflushed_copy.hpp"

namespace game_builds {
namespace fs = std::filesystem;
using run_context::ChildCommand;
using run_context::Folders;
using run_context::LauncherFacts;
using run_context::client_resources_dir;
base::Result<fs::path> require_prepared_version(const Folders& folders, std::string_view tag) {
    const fs::path version = folders.version(tag);
    // A first preparation's files may not have reached the disk before the
    // machine last stopped: they are checked (and put right) before the game
    // reads them, and a folder that cannot be checked is not prepared.
    const bool settled = torvane_prepare::settle_unflushed_copy(version / ".local").has_value();
    // One reading of the lock serves every check of this start.
    const auto lock = run_context::read_json_file(version / "research-lock.json");
    const std::string pin = run_context::minecraft_pin_of(lock);
    // The pin names the prepared folder, which the game is given and reports are copied into.
    if (!torvane_prepare::safe_version_text(pin)) return base::fail("Unsafe version identifier in lock file");
    const fs::path resources = client_resources_dir(version, pin);
    // A copy that could not be settled skips the cache altogether and counts as unprepared.
    // Reports are repaired only in a prepared build, and the repair returns nothing, so a report
    // that stays missing does not stop the start.
    if (settled && prepared_state_cache().refresh(version, resources)) {
        repair_datagen_reports(folders.versions(), tag, lock);
        return resources;
    }
    return base::fail(fmt::format(
        "{0} is not prepared yet. Prepare it first: `torvane-launcher prepare --version {0}` uses your own Minecraft {1}, "
        "or downloads it from Mojang for the signed-in account.",
        tag, pin));
}

ChildCommand client_command(const Folders& folders, std::string_view tag, const LauncherFacts& facts,
                            const fs::path& resources) {
    const fs::path home = folders.game_home();
    std::error_code ec;
    fs::create_directories(home, ec);
    const fs::path version = folders.version(tag);
    ChildCommand command{version / platform::client_program, {}, std::nullopt, {}};
    command.set("TORVANE_WINDOWS_RUNTIME_SOURCE", version.string());
    // The first two can force Mesa onto a software driver and the others turn off WebKitGTK
    // rendering paths, so a game that inherited them could draw slowly.
    for (auto name : {"LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER", "WEBKIT_DISABLE_DMABUF_RENDERER",
                      "WEBKIT_DISABLE_COMPOSITING_MODE"})
        command.remove(name);
    command.folder = home;
    command.set("TORVANE_HOME", home.string());
    command.remove("TORVANE_ACCOUNT_SESSIONS");
    command.arguments = {"--resources", resources.string()};
    if (facts.executable) command.set("TORVANE_LAUNCHER_EXE", facts.executable->string());
    // A value already set by the user is left to stand.
    if (!facts.pipewire_props_set) command.set("PIPEWIRE_PROPS", std::string(pipewire_props));
    return command;
}

// Checks nothing itself: architecture, preparation and EULA are dedicated_server_command's part.
// The server folder becomes the working folder.
ChildCommand server_command(const Folders& folders, std::string_view tag, const fs::path& server_folder) {
    const fs::path version = folders.version(tag);
    return ChildCommand{version / platform::client_program,
                        {"--resources", client_resources_dir(version).string(), "--dedicated", "--nogui"},
                        server_folder,
                        {}};
}

base::Result<ChildCommand> dedicated_server_command(const Folders& folders, std::string_view tag,
                                                        const fs::path& server_folder, bool accept_eula,
                                                        std::optional<std::string> host) {
    // Both checks come before anything is written, so a refused build leaves no eula.txt behind
    // even when `accept_eula` is set.
    TORVANE_TRY(check_game_architecture(folders, tag, std::move(host)));
    TORVANE_TRY(require_prepared_version(folders, tag));
    if (accept_eula) TORVANE_TRY(accept_server_eula(server_folder));
    // Read from disk whether or not it was just written, so an agreement given on an earlier run
    // is enough without `accept_eula`.
    if (!server_eula_accepted(server_folder))
        return base::fail(fmt::format(
            "Running a server needs your agreement to the Minecraft EULA ({}). Accept it to continue.", eula_url));
    std::error_code ec;
    fs::create_directories(server_folder, ec);
    if (ec) return base::fail(base::file_error(server_folder, ec.value()));
    return server_command(folders, tag, server_folder);
}

// A missing or unreadable file counts as no agreement. Case and inner blanks matter: ` eula=true `
// passes, while `eula=TRUE`, `eula = true` and `#eula=true` do not.
bool server_eula_accepted(const fs::path& server_folder) {
    auto text = platform::read_text(server_folder / "eula.txt");
    if (!text) return false;
    return std::ranges::any_of(base::split_lines(*text),
                               [](std::string_view line) { return base::trim_ascii(line) == "eula=true"; });
}

base::Result<void> accept_server_eula(const fs::path& server_folder) {
    std::error_code ec;
    fs::create_directories(server_folder, ec);
    if (ec) return base::fail(base::file_error(server_folder, ec.value()));
    // Replaces the whole file, including other lines it held. The second line must stay exactly as
    // server_eula_accepted looks for it.
    return platform::write_atomically(
        server_folder / "eula.txt",
        fmt::format("#By changing the setting below to TRUE you are indicating your agreement to our EULA ({}).\n"
                    "eula=true\n",
                    eula_url));
}

base::Result<void> add_friend_join_args(ChildCommand& command, std::string_view code, const FriendCodeCheck& decode) {
    // Comes first, so a refused code leaves the command unchanged.
    TORVANE_TRY(decode(code));
    // The decoder skips every Unicode white space, so the argument must drop the same characters.
    std::string joined;
    // `ab cd` followed by a line break becomes `abcd`, and the argument `friend:abcd`.
    for (std::string_view piece : base::unicode::split_whitespace(code)) joined += piece;
    command.arguments.push_back("--server");
    command.arguments.push_back("friend:" + joined);
    return {};
}

}  // namespace game_builds
