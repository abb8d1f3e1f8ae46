// The started game: its runtime slot, the launch options around it, the wait,
// the play time and the post-exit command.
#include <fmt/format.h>

#include "instances/instances.hpp"
#include "launch/linux_tools.hpp"
#include "launch/start.hpp"
#include "play/play.hpp"

namespace play {
namespace fs = std::filesystem;

// Has no failure of its own: a program that did not start is recorded in the returned game and
// comes out of the wait in `finish`.
Game start(const Context& context, Prepared prepared) {
    // Taken before the slot is filled, so the play time includes the preparation of the start.
    const auto started = std::chrono::steady_clock::now();
    const fs::path launcher_home = context.folders.launcher_home();
    run_context::ChildCommand command = prepared.command;
    // Set last, so a hook variable replaces one of the same name in the command.
    for (const auto& [name, value] : prepared.hooks) command.set(name, value);
    auto final_command = launch::start_game_process(launcher_home, std::move(command), prepared.instance.launch,
                                                    launch::linux_tools_override());
    auto program = runtime_slot::start_in_foreground(launcher_home, std::move(final_command));
    return Game{std::move(prepared), started, std::move(program)};
}

// The outcome is held back until the end: play time and the post-exit command are handled after a
// failed run too, and a play time that cannot be saved is only noted.
base::Result<void> finish(const Context& context, Game game) {
    auto outcome = runtime_slot::wait_in_foreground(game.program);
    // The slot is free again before the post-exit command runs.
    game.program.guard.reset();
    // Whole seconds, rounded down: 59.9 counts as 59. The steady clock never runs backwards, so
    // the unsigned cast below gets no negative number.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - game.started).count();
    const auto& instance = game.prepared.instance;
    const instances::Roots roots{context.folders.game_home(), context.folders.launcher_home()};
    if (auto saved = instances::record_play_time(roots, instance.id, static_cast<std::uint64_t>(seconds)); !saved)
        context.note(fmt::format("Play time not saved: {}", saved.error().message()));
    launch::run_instance_post_exit(instance.launch, instance.folder, game.prepared.hooks);
    return outcome;
}

base::Result<void> run(const Context& context, Prepared prepared) { return finish(context, start(context, std::move(prepared))); }

}  // namespace play
