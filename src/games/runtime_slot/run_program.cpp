/*
 * Starts a child in its runtime slot with piped streams and reports its lines and its end through
 * one callback. Two threads read the output and error streams, and a detached waiter joins them,
 * polls for the exit, frees the slot and sends the finished message. Both readers may call the
 * callback at the same time, so whatever it shares needs its own locking. The caller and the
 * waiter share the process, whose lock keeps signals and exit polls apart.
 */
#include "runtime_slot/runtime_slot.hpp"

#include <array>
#include <cerrno>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/walk.hpp"
#include "platform/threads.hpp"

namespace runtime_slot {
namespace {

// Lines from one stream until it ends. A line that is not UTF-8 arrives with
// U+FFFD in place of the bad bytes and reading goes on, so the program never
// meets a closed pipe.
void read_lines(platform::FileDescriptor fd, bool tag, const ProgramSender& send) {
    // Holds the unfinished line between reads: "ab\ncd" sends "ab" and keeps "cd" until its line
    // end arrives.
    std::string pending;
    char buffer[8192];
    auto emit = [&](std::string_view line) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        send(ProgramMessage{tag, base::lossy_text(line), false, std::nullopt});
    };
    while (true) {
        const auto n = platform::read_some(fd.get(), buffer, sizeof buffer, {});
        if (!n || *n == 0) break;
        pending.append(buffer, *n);
        size_t start = 0;
        for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            emit(std::string_view(pending).substr(start, end - start));
        pending.erase(0, start);
    }
    // A last line without a line end is still sent. A read error ends the stream the same way as
    // its real end.
    if (!pending.empty()) emit(pending);
}

}  // namespace

void SharedProcess::stop() {
    std::lock_guard guard(lock);
    process.kill();
}

void SharedProcess::ask_to_end() {
    std::lock_guard guard(lock);
    process.terminate();
}

std::string exit_status_text(const platform::ExitStatus& status) {
    if (status.signal != 0) return platform::status_text(status);
    return fmt::format("exit code: {}", status.code);
}

base::Result<RunningProgram> run_program_streaming(bool tag, run_context::ChildCommand command, ProgramSender sender,
                                                       const RunOptions& options) {
    TORVANE_TRY_ASSIGN(PreparedCommand prepared, prepare_runtime_command(options.launcher_home, std::move(command)));
    platform::Command start = run_context::process_command(prepared.command, options.base);
    start.in = start.out = start.err = platform::Stdio::Pipe;
    start.keep_input_open = true;
    auto started = platform::start(std::move(start));
    if (!started)
        return base::fail(started.error().with_message(fmt::format(
            "Could not start {}: {}", base::display(prepared.command.program), started.error().message())));

    auto shared = std::make_shared<SharedProcess>(std::move(*started));
    // The input end goes to the caller alone, who decides when the child sees its input close.
    RunningProgram running{shared->process.take_input(), shared};
    // std::function wants copies: the move-only parts go behind shared handles.
    auto reader = [tag, sender](std::shared_ptr<platform::FileDescriptor> fd) {
        return [tag, sender, fd] { read_lines(std::move(*fd), tag, sender); };
    };
    // The waiter keeps the slot locked through this handle after the function has returned.
    auto guard = std::make_shared<std::optional<SlotGuard>>(std::move(prepared.guard));
    try {
        auto readers = std::make_shared<std::array<std::thread, 2>>();
        (*readers)[0] = platform::start_thread(
            "program output", reader(std::make_shared<platform::FileDescriptor>(shared->process.take_output())));
        (*readers)[1] = platform::start_thread(
            "program errors", reader(std::make_shared<platform::FileDescriptor>(shared->process.take_error())));
        platform::start_thread("program waiter", [readers, shared, guard, sender, tag, poll = options.exit_poll] {
            // Joining first puts every line ahead of the finished message. The readers end when
            // the pipes close, so a grandchild that still holds them delays the finish.
            for (auto& thread : *readers)
                if (thread.joinable()) thread.join();
            std::optional<platform::ExitStatus> status;
            while (true) {
                {
                    // Held for one poll and not during the sleep, so `stop` and `ask_to_end` can
                    // get in between.
                    std::lock_guard hold(shared->lock);
                    status = shared->process.try_wait();
                }
                if (status) break;
                std::this_thread::sleep_for(poll);
            }
            std::optional<std::string> failure;
            if (status->code == -1 && status->signal == 0) failure = "the program's exit status is lost";
            else if (!status->success()) failure = "Exited with " + exit_status_text(*status);
            // Freed before the message goes out, so a receiver that starts the game again at once
            // does not meet this run's lock.
            guard->reset();
            sender(ProgramMessage{tag, std::nullopt, true, std::move(failure)});
        }).detach();
    } catch (const std::system_error&) {
        platform::fault("failed to spawn thread");
    }
    return running;
}

}  // namespace runtime_slot
