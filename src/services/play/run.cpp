// The started game: its runtime slot, the launch options around it, the wait,
// the play time and the post-exit command.
#include <fmt/format.h>

#include "instances/instances.hpp"
#include "launch/linux_tools.hpp"
#include "launch/start.hpp"
#include "play/play.hpp"

namespace play {
namespace fs = std::filesystem;

namespace {

// Works on a copy of the command, so `prepared` stays whole for the records after the game's end.
// The hook variables are set before the launch options are applied, so the command that gets
// wrapped already carries them.
run_context::ChildCommand launched_command(const Context& context, const Prepared& prepared) {
    run_context::ChildCommand command = prepared.command;
    for (const auto& [name, value] : prepared.hooks) command.set(name, value);
    return launch::start_game_process(context.folders.launcher_home(), std::move(command), prepared.instance.launch,
                                      launch::linux_tools_override());
}

}  // namespace

Game start(const Context& context, Prepared prepared) {
    // Taken before the slot and the launch options, so the time they need counts as play time.
    // `prepared` is moved only after the program has started from it.
    const auto started = std::chrono::steady_clock::now();
    auto program = runtime_slot::start_in_foreground(context.folders.launcher_home(), launched_command(context, prepared));
    return Game{std::move(prepared), started, std::move(program)};
}

// Records nothing itself: the caller keeps the start time and calls `record_end` once the program
// has ended.
base::Result<runtime_slot::RunningProgram> start_streaming(const Context& context, const Prepared& prepared,
                                                           runtime_slot::ProgramSender sender) {
    runtime_slot::RunOptions options;
    options.launcher_home = context.folders.launcher_home();
    return runtime_slot::run_program_streaming(true, launched_command(context, prepared), std::move(sender), options);
}

void record_end(const Context& context, const Prepared& prepared, std::chrono::steady_clock::time_point started,
                bool post_exit) {
    // Whole seconds, rounded down: 90.9 seconds are saved as 90. The steady clock keeps a change
    // of the system's time out of the result.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    const auto& instance = prepared.instance;
    const instances::Roots roots{context.folders.game_home(), context.folders.launcher_home()};
    // A failed save is only reported, so the post-exit command below still runs.
    if (auto saved = instances::record_play_time(roots, instance.id, static_cast<std::uint64_t>(seconds)); !saved)
        line_on_stderr(fmt::format("Play time not saved: {}", saved.error().message()));
    if (post_exit) launch::run_instance_post_exit(instance.launch, instance.folder, prepared.hooks);
}

base::Result<void> finish(const Context& context, Game game) {
    // The outcome is held until the records are made, so a game that ended badly is recorded like
    // any other and its error still reaches the caller.
    auto outcome = runtime_slot::wait_in_foreground(game.program);
    // The slot is free again before the post-exit command runs.
    game.program.guard.reset();
    record_end(context, game.prepared, game.started);
    return outcome;
}

base::Result<void> run(const Context& context, Prepared prepared) { return finish(context, start(context, std::move(prepared))); }

}  // namespace play
