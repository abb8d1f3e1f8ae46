// Playing an instance, the same for the command line, the MCP server and the
// window: `prepare` settles who plays, the build and the instance and returns
// the one game command with its hook variables; `start` runs it from its
// runtime slot with the instance's launch options, and `finish` waits for its
// end, adds the play time and runs the post-exit command.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "game_builds/game_commands.hpp"
#include "instances/list.hpp"
#include "launch_options/hooks.hpp"
#include "run_context/child_command.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
#include "runtime_slot/runtime_slot.hpp"

namespace http_agent {
class Session;
}
namespace content {
struct RegistrySlots;
}

namespace play {

// What an agent's start adds: the control words go first, then the world and
// the flags (creative, offscreen) before the join and server pairs.
struct AgentStart {
    std::vector<std::string> control = {};
    bool offscreen = false;
};

struct Request {
    // Its name or id; none: the selected one.
    std::optional<std::string> instance = std::nullopt;
    // The build's tag; none: the instance's, else the launcher's choice.
    std::optional<std::string> version = std::nullopt;
    std::optional<std::string> world = std::nullopt;  // opened or created at once
    bool creative = false;                            // creative mode for a new world
    std::optional<std::string> join = std::nullopt;   // a friend's invite code
    // An address, or a server of the instance's list by name or position.
    std::optional<std::string> server = std::nullopt;
    std::vector<std::string> arguments = {};  // for the game, passed as they are
    // Who plays this start (name or UUID); the saved choice stays.
    std::optional<std::string> account = std::nullopt;
    // An agent's start; the player's name is not passed then.
    std::optional<AgentStart> agent = std::nullopt;
};

// A line for the player (notices, reports).
using Lines = std::function<void(std::string_view line)>;
void line_on_stderr(std::string_view line);
// Each report's text on its own line of standard error.
void progress_on_stderr(const base::ProgressReport& report);

struct Context {
    const run_context::Folders& folders;
    // The run's web session; none makes one with the settings' proxy.
    std::shared_ptr<http_agent::Session> http = nullptr;
    Lines note = line_on_stderr;
    // The offline name who plays, told as the game's command is built; none
    // tells it as a note, "Playing offline: {name}" (the window shows it
    // under Play instead, apart from the game's lines).
    Lines playing_offline = nullptr;
    // The keychain's notice of a renewed sign-in it could not keep; none tells
    // it as a note (the window shows it under Play, as the offline name).
    Lines keychain_notice = nullptr;
    base::Progress progress = progress_on_stderr;  // a Java download before the game starts
    // The running launcher's facts the client command carries.
    run_context::LauncherFacts facts = run_context::launcher_facts();
    // The run's registry index, which every launch's check for revoked content
    // shares; none: the launch loads one of its own for its folders.
    std::shared_ptr<content::RegistrySlots> registry = nullptr;
};

// A run's registry index, for a front end that plays more than once.
std::shared_ptr<content::RegistrySlots> run_registry();

// The start as `prepare` settled it; nothing has run yet.
struct Prepared {
    instances::ListedInstance instance;
    std::string tag;  // the Torvane build; empty for Minecraft: Java Edition
    run_context::ChildCommand command;  // the game's own command, before the launch options
    launch_options::HookVariables hooks;    // for the pre-launch and post-exit commands and the game
};

base::Result<Prepared> prepare(const Context& context, const Request& request);

// The game as it was started, from its locked runtime slot; a failure to
// start is kept, so that `finish` still records the play time and runs the
// post-exit command.
struct Game {
    Prepared prepared;
    std::chrono::steady_clock::time_point started;
    runtime_slot::Foreground program;
};

// The runtime slot, then the launch options around the command, then the
// process with the launcher's own standard streams.
Game start(const Context& context, Prepared prepared);
// Waits for the game's end: success for exit code 0, else "Exited with
// {code}"; the play time is added and the post-exit command runs either way.
base::Result<void> finish(const Context& context, Game game);
// The game started from its slot with the launch options, as `start` does,
// its output streamed: each line, then its end, reach `sender` from the
// program's own threads.
base::Result<runtime_slot::RunningProgram> start_streaming(const Context& context, const Prepared& prepared,
                                                           runtime_slot::ProgramSender sender);
// What follows a game's end: its play time since `started` added, then the
// post-exit command unless `post_exit` is false (the game still runs).
void record_end(const Context& context, const Prepared& prepared, std::chrono::steady_clock::time_point started,
                bool post_exit = true);
// `start`, then `finish`.
base::Result<void> run(const Context& context, Prepared prepared);

// The client command of a build for who plays, as the accounts code answered
// for this start: a failure of a chosen account is told with the sign-in
// sentence, none means nobody can play. A `chosen` account (named for this
// start) that gives no session refuses the start with its problem rather than
// letting the game play offline in its place. `forget_session` runs when the
// start is refused after the session was written, so its files do not stay.
// An offline name that plays reaches `offline`, else `warn` as "Playing
// offline: {name}", before the keychain's notice, which reaches `keychain`
// when given, else `warn`.
struct Session {
    std::vector<std::pair<std::string, std::string>> variables;
    std::optional<std::filesystem::path> session_file;
    std::optional<std::string> problem;  // why who plays cannot play online
    bool sign_in_needed = false;         // signing in again mends `problem`
    std::optional<std::string> notice;   // the keychain's, left by preparing the session
    std::optional<std::string> offline_name = std::nullopt;  // the offline name that plays
};
base::Result<run_context::ChildCommand> client_command(const run_context::Folders& folders, std::string_view tag,
                                                   base::Result<std::optional<Session>> session, bool chosen,
                                                   const std::function<void()>& forget_session,
                                                   const run_context::LauncherFacts& facts, const Lines& warn,
                                                   const Lines& offline = nullptr, const Lines& keychain = nullptr);

}  // namespace play
