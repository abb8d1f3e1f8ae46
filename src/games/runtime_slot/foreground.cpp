/*
 * Runs a child from its runtime slot on the launcher's own standard streams and waits for it.
 * Starting stores a failure in the returned object and waiting hands it out, so a caller has to
 * check only the wait. The slot guard travels in that object and keeps the slot locked until it is
 * reset or destroyed.
 */
#include <cstdio>

#include <fmt/format.h>

#include "base/text.hpp"
#include "runtime_slot/runtime_slot.hpp"

namespace runtime_slot {
namespace {

constexpr int standard_error_descriptor = 2;

}  // namespace

Foreground start_in_foreground(const std::filesystem::path& launcher_home, run_context::ChildCommand command,
                               ChildOutput output) {
    auto prepared = prepare_runtime_command(launcher_home, std::move(command));
    if (!prepared) return Foreground{{}, base::fail(prepared.error()), std::nullopt};
    auto process = run_context::process_command(prepared->command);
    process.in = process.out = process.err = platform::Stdio::Inherit;
    // Only the output moves, to the launcher's error descriptor; input and errors stay inherited.
    if (output == ChildOutput::ToStandardError) {
        process.out = platform::Stdio::File;
        process.out_file = standard_error_descriptor;
    }
    // What this process printed comes before what the child prints.
    std::fflush(stdout);
    std::fflush(stderr);
    auto started = platform::start(std::move(process));
    if (!started)
        started = base::fail(
            fmt::format("Could not start {}: {}", base::display(prepared->command.program), started.error().message()));
    // The guard goes along even when the start failed, so the slot stays locked until the caller
    // lets go.
    Foreground out{prepared->command.program, std::move(started), std::move(prepared->guard)};
    return out;
}

base::Result<void> wait_in_foreground(Foreground& program) {
    // A failed start returns its own message here, before there is a process to wait for.
    TORVANE_TRY(program.process);
    auto finished = program.process->wait();
    if (!finished)
        return base::fail(fmt::format("Could not start {}: the wait ended early", base::display(program.program)));
    if (finished->status.success()) return {};
    return base::fail(fmt::format("Exited with {}", platform::status_text(finished->status)));
}

base::Result<void> run_to_exit(const std::filesystem::path& launcher_home, run_context::ChildCommand command,
                               ChildOutput output) {
    auto program = start_in_foreground(launcher_home, std::move(command), output);
    return wait_in_foreground(program);
}

}  // namespace runtime_slot
