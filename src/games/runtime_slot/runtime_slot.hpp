// The runtime slot: each game home gets <launcher home>/run/<slot>, and the
// client runs from a copy of its build there. While a game runs its slot is
// locked (run.lock, an flock) and the build's client program is held open, so
// every deletion or replacement of a build asks `runtime_slot_in_use` first.
// Also the running of child programs with their output streamed line by line.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/error.hpp"
#include "game_builds/installed_builds.hpp"
#include "platform/descriptor.hpp"
#include "platform/locks.hpp"
#include "platform/process.hpp"
#include "run_context/child_command.hpp"

namespace runtime_slot {

inline constexpr std::string_view source_variable = "TORVANE_WINDOWS_RUNTIME_SOURCE";
inline constexpr std::string_view slot_variable = "TORVANE_WINDOWS_RUNTIME_SLOT";
inline constexpr std::string_view invalid_input_text = "invalid input parameter";

// `run.lock` held, and the build's own client program held open.
struct SlotGuard {
    platform::LockFile lock;
    platform::FileDescriptor client;
};

// The slot folder of a game home: the SHA-256 of its real path, in hex.
std::filesystem::path slot_folder(const std::filesystem::path& launcher_home, const std::filesystem::path& game_home);

// The command to run in place of `command`: the client in its slot's game/
// folder, marked with the slot. Unchanged when no slot applies.
run_context::ChildCommand runtime_slot_command(const std::filesystem::path& launcher_home,
                                               run_context::ChildCommand command);
// Locks the slot and fills game/ from the build; none when no slot applies.
base::Result<std::optional<SlotGuard>> prepare_runtime_slot(const std::filesystem::path& launcher_home,
                                                                const run_context::ChildCommand& command);
struct PreparedCommand {
    run_context::ChildCommand command;
    std::optional<SlotGuard> guard;
};
// Both of the above; a failure reads "Could not run {program}: {error}".
base::Result<PreparedCommand> prepare_runtime_command(const std::filesystem::path& launcher_home,
                                                          run_context::ChildCommand command);
// Whether a running game uses a slot filled from `build`; true when in doubt.
bool runtime_slot_in_use(const std::filesystem::path& launcher_home, const std::filesystem::path& build);

// The removal of builds from this launcher home, asking the slots whether a
// game runs from the build first.
game_builds::Removal build_removal(const std::filesystem::path& launcher_home);

// ---- Running child programs ----

// A program started from its slot with the launcher's own standard streams;
// the slot stays locked while this lives.
struct Foreground {
    std::filesystem::path program;             // as it was started, for messages
    base::Result<platform::Process> process;   // the start's failure, if it failed
    std::optional<SlotGuard> guard;
};
// Where the child's standard output goes: the launcher's own, or its standard
// error, for a command whose standard output holds only its JSON result.
enum class ChildOutput : std::uint8_t { Shared, ToStandardError };
// Never fails itself: a slot that cannot be made, or a program that does not
// start ("Could not start {program}: {error}"), is the process's failure.
Foreground start_in_foreground(const std::filesystem::path& launcher_home, run_context::ChildCommand command,
                               ChildOutput output = ChildOutput::Shared);
// Its end: success for exit code 0, else "Exited with {code}".
base::Result<void> wait_in_foreground(Foreground& program);
// Both: a child run from its slot to its end.
base::Result<void> run_to_exit(const std::filesystem::path& launcher_home, run_context::ChildCommand command,
                               ChildOutput output = ChildOutput::Shared);

struct ProgramMessage {
    bool tag = false;
    // An output line, without its line end; invalid UTF-8 replaced by U+FFFD.
    std::optional<std::string> line;
    // Set on the one message that ends a run: whether it failed, and why.
    bool finished = false;
    std::optional<std::string> failure;
};
// Called from the program's reader and waiter threads.
using ProgramSender = std::function<void(ProgramMessage)>;

// The child, shared by the caller and the thread that waits for it.
struct SharedProcess {
    explicit SharedProcess(platform::Process started) : process(std::move(started)) {}
    std::mutex lock;
    platform::Process process;
    // SIGKILL under the lock; the waiter then sees the end.
    void stop();
    // SIGTERM under the lock, so the program may end by itself.
    void ask_to_end();
};

struct RunningProgram {
    platform::FileDescriptor input;
    std::shared_ptr<SharedProcess> process;
};

struct RunOptions {
    std::filesystem::path launcher_home;
    platform::Environment base = platform::inherited_environment();
    std::chrono::milliseconds exit_poll{100};
};

// "exit code: {n}" or "signal {n} ({NAME})".
std::string exit_status_text(const platform::ExitStatus& status);

// Prepares the slot, starts the program with its three streams piped and
// sends every line it prints, then one finished message after the last line.
// Fails with the slot's text or "Could not start {program}: {error}", and then
// sends nothing.
base::Result<RunningProgram> run_program_streaming(bool tag, run_context::ChildCommand command, ProgramSender sender,
                                                       const RunOptions& options);

}  // namespace runtime_slot
