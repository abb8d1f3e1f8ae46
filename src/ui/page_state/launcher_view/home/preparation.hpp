// The preparation of a build's game data the window runs: started from the
// home page (by itself, or by a Play that must prepare first), its step and
// Mojang download figures as the job sends them, and its end, which starts
// the waiting Play when the preparation worked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "launcher_view/home/game.hpp"
#include "launcher_view/shared/animations.hpp"
#include "shell_messages/job_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

struct PrepareState {
    bool preparing = false;
    // The Play that waits for this preparation's success.
    std::optional<PlayAsk> play_after;
    std::uint8_t phase = 0;
    // The Mojang download under way: files done and in all.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> figures;
    // The figures before the latest change: the bar grows from what they showed.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> figures_before;
    // The time-left estimate's base: when it was taken and the files done then.
    std::optional<std::pair<Instant, std::uint64_t>> eta_base;
    std::optional<Instant> started_at;
    // The last preparation's failure, shown on the home page.
    std::optional<std::string> error;
    // Counts the preparations ended, so the pages ask a build's state again.
    std::uint64_t ended = 0;
    // The window shows the preparing look as a preview, with no job behind it.
    bool preview = false;
};

struct PrepareAsk {
    // The build; none: the one a play would use.
    std::optional<std::string> version;
    // Minecraft downloaded from Mojang for the account, else read from the player's own copy.
    bool download = false;
    std::optional<PlayAsk> play_after;
};

// Starts the program's preparation job, unless one runs or a game is being
// started or played; false when nothing started (the reason in `error`).
bool prepare_version(Shell& shell, const ShellHooks& hooks, PrepareAsk ask);

void prepare_status(Shell& shell, const shell_messages::PrepareStatus& status);
void prepare_ended(Shell& shell, const ShellHooks& hooks, shell_messages::ProcessEnded message);

}  // namespace launcher_view
