/*
 * Runs the compile through the logged runner with two readers attached. One takes standard output
 * and collects errors and culprits; the other passes each status line to a CompileProgress, which
 * lives for this one run and reports to the sink. The runner's result is returned as it is, except
 * for the message of a process that never started.
 */
#include "native_mods/compile_step.hpp"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "native_mods/compiler_messages.hpp"
#include "native_mods/crate_download.hpp"
#include "platform/streams.hpp"

namespace native_mods {

void CompileProgress::take(std::string_view line, shared_enums::Profile profile, const ProgressSink& sink) {
    for (auto& event : read_cargo_progress(line)) {
        if (auto* started = std::get_if<CargoProgressEvent::CrateStarted>(&event.value)) {
            ++done;
            name = std::move(started->name);
        } else {
            const auto& counts = std::get<CargoProgressEvent::Counts>(event.value);
            // The count never goes back: after 12 started crates a bar showing 10 leaves 12, and
            // one showing 15 raises it to 15.
            done = std::max(done, counts.done);
            total = counts.total;
        }
        // Counts seen before the first crate's name wait for it.
        if (!name.empty() && sink) sink({BuildProgress::Compiling{total, done, name, profile}});
    }
}

base::expected<void, StepFailure> compile_game_step(platform::Command command, const CompileStep& step,
                                                    const ProgressSink& sink) {
    // The step names the failure sentence the runner words in English, as every other step does.
    constexpr std::string_view label = "Compiling the game";
    (void)platform::write_all(step.log_fd, fmt::format("$ {}\n", quoted_command_line(command.argv)));
    CompileProgress progress;
    auto ran = run_logged_process(std::move(command), step.log_fd, label, step.log_path,
                                  compiler_message_reader(step.workspace, step.unpatched, step.mods, step.log_fd),
                                  [&](std::string_view line) { progress.take(line, step.profile, sink); });
    // Once cargo has started, its failure keeps the runner's own message.
    if (!ran && !ran.error().started)
        ran.error().message = explain_smart_app_control(fmt::format("Could not start {}: {}", label, ran.error().message));
    return ran;
}

}  // namespace native_mods
