#include "launcher_view/home/preparation.hpp"

#include <chrono>

#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/version_requests.hpp"

namespace launcher_view {
bool prepare_version(Shell& shell, const ShellHooks& hooks, PrepareAsk ask) {
    auto& p = shell.prepare;
    if (p.preparing || game_busy(shell)) return false;
    if (!hooks.start_job) {
        p.error = "this window cannot start background work";
        return false;
    }
    if (auto started = start_job(hooks, shell_messages::PrepareVersion{ask.version, ask.download}); !started) {
        p.error = started.error().message();
        return false;
    }
    p.preparing = true;
    p.play_after = std::move(ask.play_after);
    p.phase = 0;
    p.figures.reset();
    p.figures_before.reset();
    p.eta_base.reset();
    p.error.reset();
    p.started_at = hooks.now();
    shell.game.play_error.reset();
    shell.progress_lines.clear();
    // The console says what runs first, before the preparation's own lines
    // arrive, in the same words in every language.
    shell.progress_lines.emplace_back("Checking Java and your Minecraft install");
    return true;
}

void prepare_status(Shell& shell, const shell_messages::PrepareStatus& status) {
    auto& p = shell.prepare;
    if (!p.preparing) return;
    p.phase = static_cast<std::uint8_t>(status.phase);
    std::optional<std::pair<std::uint64_t, std::uint64_t>> now;
    if (status.total != 0) now = std::pair(std::min(status.done, status.total), status.total);
    // A repeated report changes nothing shown, so the growth it started runs on from where it began.
    if (now != p.figures) p.figures_before = std::exchange(p.figures, now);
}

void prepare_ended(Shell& shell, const ShellHooks& hooks, shell_messages::ProcessEnded message) {
    auto& p = shell.prepare;
    if (!p.preparing) return;
    p.preparing = false;
    p.figures.reset();
    p.figures_before.reset();
    p.eta_base.reset();
    ++p.ended;
    if (p.started_at && hooks.record)
        hooks.record("launcher.prepare_ms",
                     std::chrono::duration<double, std::milli>(hooks.now() - *p.started_at).count());
    p.started_at.reset();
    auto waiting = std::exchange(p.play_after, std::nullopt);
    // The side list's ready marks read the builds again.
    shell.lists_stale = true;
    if (message.error) {
        // A failed preparation starts nothing.
        p.error = std::move(message.error);
        return;
    }
    if (waiting) play(shell, hooks, *waiting);
}

}  // namespace launcher_view
