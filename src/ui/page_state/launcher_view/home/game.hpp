// The game the window plays: the start asked for, the game running, its end,
// and what the Play button and the console read of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launcher_view/shared/animations.hpp"
#include "settings/record.hpp"
#include "shell_messages/job_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// A game that ended badly, shown by the home page's crash card until
// dismissed or the next start: what caused it, the report the game wrote (if
// any), and whether that report was copied.
struct CrashNotice {
    std::string summary;
    std::optional<std::string> report;
    bool copied = false;
    bool operator==(const CrashNotice&) const = default;
};

struct GameState {
    // The instance a start is under way for (its id; empty: the selected
    // one); while set no second start begins.
    std::optional<std::string> starting;
    // The running game's instance, by id and name as shown, and since when.
    std::optional<std::string> running;
    // The instance of the last start (its id): the console's lines, its
    // logs folder and the names a shared log is cleaned of are that game's
    // after it ended, whichever instance is selected since.
    std::optional<std::string> last_run;
    std::string running_title;
    std::optional<Instant> playing_since;
    // The last start's or game's failure, shown under Play; the sign-in
    // prompt when nobody may play.
    std::optional<std::string> play_error;
    bool sign_in_prompt = false;
    // The running game's launch variables (NAME=value), for the console.
    std::vector<std::string> environment;
    // The window was minimised for the running game and comes back at its end.
    bool minimised = false;
    // The next start's join: "--world" and a folder or "--server" and an
    // address, and a friend's invite code.
    std::optional<std::pair<std::string, std::string>> join;
    std::optional<std::string> join_code;
    // A game's end changed the instance's files: the home tabs read them again.
    bool lists_stale = false;
    // Counts the games ended, so each list that a game changes reads it again.
    std::uint64_t games_ended = 0;
    // The Play button's menu is open.
    bool play_menu_open = false;
    std::optional<CrashNotice> crash;
};

// What a start is: the instance (its id; none: the selected one) and
// whether it is a Java Edition one, which joins no friend and opens no world.
struct PlayAsk {
    std::optional<std::string> instance;
    bool java = false;
    // The game version to play in place of the instance's own.
    std::optional<std::string> version = std::nullopt;
};

// Starts the game through the program's play job, unless a start is under
// way or a game runs; the join asked for goes with it.
void play(Shell& shell, const ShellHooks& hooks, const PlayAsk& ask);
// Asks the running game to end (killed after five seconds).
void stop_game(Shell& shell, const ShellHooks& hooks);
bool game_busy(const Shell& shell);
// Whether Play may start a Torvane game now: the build it plays (`version`,
// none when nothing installed resolves) has its prepared resources complete,
// and no game starts or runs and no preparation runs. A Java Edition instance
// plays another way: false for it.
bool can_play(const Shell& shell, bool java, const std::optional<std::string>& version, bool prepared);
// What a world's row or a saved server's Join may start: a Torvane game as
// `can_play` says; a Java Edition one while no game or preparation runs.
bool can_start_game(const Shell& shell, bool java, const std::optional<std::string>& version, bool prepared);

// The play job's answers.
void game_started(Shell& shell, settings::Settings& settings, const ShellHooks& hooks,
                  shell_messages::GameStarted message);
void game_ended(Shell& shell, const ShellHooks& hooks, shell_messages::ProcessEnded message);

}  // namespace launcher_view
