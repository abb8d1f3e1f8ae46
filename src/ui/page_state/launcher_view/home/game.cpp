#include "launcher_view/home/game.hpp"

#include <chrono>

#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/instance_requests.hpp"

namespace launcher_view {
namespace {

// The player's choice as settings.json has it now, kept as the window's own so
// its settings page shows it and its next save does not undo it; unless this
// window's own save failed, when the window's copy is the player's latest word.
shared_enums::WhilePlaying while_playing(const Shell& shell, settings::Settings& settings, const ShellHooks& hooks) {
    if (!shell.settings_save_error && hooks.load_settings)
        if (auto stored = hooks.load_settings()) settings.while_playing = stored->while_playing;
    return settings.while_playing;
}

}  // namespace

bool game_busy(const Shell& shell) { return shell.game.starting || shell.game.running; }

bool can_play(const Shell& shell, bool java, const std::optional<std::string>& version, bool prepared) {
    return !java && version && prepared && !game_busy(shell) && !shell.prepare.preparing;
}

bool can_start_game(const Shell& shell, bool java, const std::optional<std::string>& version, bool prepared) {
    if (java) return !game_busy(shell) && !shell.prepare.preparing;
    return can_play(shell, false, version, prepared);
}

void play(Shell& shell, const ShellHooks& hooks, const PlayAsk& ask) {
    // The join belongs to this press, whether or not it starts a game.
    auto join = std::exchange(shell.game.join, std::nullopt);
    auto code = std::exchange(shell.game.join_code, std::nullopt);
    if (ask.java) {
        // Java Edition joins no friend and opens no world from here.
        code.reset();
        if (join && join->first != "--server") join.reset();
    }
    // The preparation's end starts the Play that waits for it.
    if (game_busy(shell) || shell.prepare.preparing) return;
    shell.game.play_error.reset();
    shell.game.sign_in_prompt = false;
    shell.progress_lines.clear();
    shell_messages::PlayGame request{.instance = ask.instance, .join = std::move(code), .version = ask.version};
    if (join) (join->first == "--world" ? request.world : request.server) = std::move(join->second);
    if (auto started = start_job(hooks, request); !started) {
        shell.game.play_error = started.error().message();
        return;
    }
    shell.game.starting = ask.instance.value_or("");
    shell.game.last_run = ask.instance;
    shell.game.crash.reset();
    shell.play_requested_at = hooks.now();
}

void stop_game(Shell& shell, const ShellHooks& hooks) {
    if (!shell.game.running || !hooks.call) return;
    // A game that cannot be stopped keeps its Stop until it ends by itself.
    (void)shell_messages::call(hooks.call, shell_messages::StopGame{*shell.game.running});
}

void game_started(Shell& shell, settings::Settings& settings, const ShellHooks& hooks,
                  shell_messages::GameStarted message) {
    shell.game.starting.reset();
    if (message.error) {
        shell.game.play_error = std::move(message.error);
        shell.game.sign_in_prompt = message.no_player;
        shell.play_requested_at.reset();
        return;
    }
    shell.game.running = std::move(message.instance);
    shell.game.last_run = shell.game.running;
    shell.game.running_title = std::move(message.title);
    shell.game.playing_since = hooks.now();
    shell.game.environment = std::move(message.environment);
    shell.game.play_error = std::move(message.notice);
    if (while_playing(shell, settings, hooks) != shared_enums::WhilePlaying::Stay && hooks.minimise) {
        // Hiding the window would leave the player no way back to it: it is minimised.
        shell.game.minimised = true;
        hooks.minimise(true);
    }
}

void game_ended(Shell& shell, const ShellHooks& hooks, shell_messages::ProcessEnded message) {
    shell.game.running.reset();
    shell.game.starting.reset();
    shell.game.playing_since.reset();
    shell.game.environment.clear();
    shell.play_requested_at.reset();
    shell.game.lists_stale = true;
    ++shell.game.games_ended;
    // The game is what makes worlds.
    shell.home_lists.worlds.list_again();
    if (std::exchange(shell.game.minimised, false) && hooks.minimise) hooks.minimise(false);
    if (message.crashed) shell.game.crash = CrashNotice{std::move(message.crash_summary), std::move(message.crash_report)};
    if (message.error) shell.game.play_error = std::move(message.error);
    // The side list and the hero read the play time the program recorded.
    shell.lists_stale = true;
}

}  // namespace launcher_view
