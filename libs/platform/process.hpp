// Child processes, started from argument vectors and never through a shell.
// The child's environment is given whole, so a secret reaches only the
// children it is handed to; piped output is drained from both pipes at once,
// so a child that writes a lot to both never blocks on a full pipe.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

// A child's whole environment, by name.
using Environment = std::map<std::string, std::string, std::less<>>;

// This process's environment without the variables named in `without`.
Environment current_environment(std::initializer_list<std::string_view> without = {});

// Variables holding secrets, which a child gets only when it is meant to.
inline constexpr std::string_view secret_variables[] = {"TORVANE_GITHUB_TOKEN"};
// This process's environment without `secret_variables`: the start for
// programs that are not ours, such as a browser.
Environment inherited_environment();

// A program name without a slash, found on `path` (a colon list; empty
// entries, which would mean the current folder, are never searched) as an
// executable file.
std::optional<std::string> find_on_path(const std::string& name, std::string_view path);

// Where one of the child's standard streams goes. `File` writes into a
// descriptor the caller keeps open (its log, say); the child gets its own
// copy, so both streams may share one file and its position.
enum class Stdio : std::uint8_t { Inherit, Null, Pipe, File };

struct Command {
    // argv[0] is the program; a name without a slash is looked up on the PATH
    // of `environment` ("/usr/bin:/bin" when it has none). The other words
    // reach the program exactly as given.
    std::vector<std::string> argv;
    // Exactly what the child sees: nothing of the caller's is added.
    Environment environment;
    // The child's working folder; empty keeps the caller's.
    std::filesystem::path folder;
    Stdio in = Stdio::Null;
    Stdio out = Stdio::Null;
    Stdio err = Stdio::Null;
    // Written to a piped standard input, which is then closed.
    std::string input;
    // A piped standard input with no `input` stays open for `take_input`.
    bool keep_input_open = false;
    // The descriptors of `Stdio::File` output, borrowed for the start only.
    int out_file = -1;
    int err_file = -1;
    // Ten steps nicer than this process (long builds that must not slow the
    // computer down).
    bool below_normal_priority = false;
};

struct DetachedChild;
struct Polled;

// How a child ended: an exit code, or the signal that ended it.
struct ExitStatus {
    int code = 0;
    int signal = 0;
    // The system's error when the wait could not reap the child (ECHILD: another
    // waiter took it, as with SIGCHLD ignored); then `code` is -1 and the status lost.
    int wait_error = 0;
    bool success() const { return signal == 0 && code == 0; }
    bool operator==(const ExitStatus&) const = default;
};

// "SIGTERM"; "SIGRTMIN+{k}" for a real-time signal; "unknown" otherwise.
std::string signal_name(int signal);
// What stands where an exit code is shown: "{code}", or "signal {n} ({NAME})".
std::string status_text(const ExitStatus& status);

struct Finished {
    ExitStatus status;
    // Piped standard output and error as text, invalid UTF-8 replaced by U+FFFD;
    // empty for a stream that was not piped.
    std::string out;
    std::string err;
    // The runner ended the child because its time-out passed.
    bool timed_out = false;
};

// A started child. Dropping one that still runs kills it (SIGKILL) and reaps it.
class Process {
public:
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    std::uint32_t pid() const { return pid_; }

    // Feeds the input, drains the pipes and reaps the child. None when
    // `timeout` passes first: the child then keeps running, and what it wrote
    // so far is kept for the next call.
    std::optional<Finished> wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // SIGTERM, then SIGKILL when it has not ended within `grace`; reaps it.
    Finished end(std::chrono::milliseconds grace = std::chrono::seconds(2));

    // For callers that stream: the piped ends, taken over whole (blocking
    // reads and writes); `wait` no longer sees a taken stream.
    FileDescriptor take_input();
    FileDescriptor take_output();
    FileDescriptor take_error();
    // Reaps the child when it has ended, without waiting (its status, once
    // and after); none while it runs.
    std::optional<ExitStatus> try_wait();
    // SIGKILL, unless it has been reaped already.
    void kill();
    // SIGTERM, the same way: the child may still save and end by itself.
    void terminate();

private:
    friend base::Result<Process> start(Command command);
    friend base::Result<std::uint32_t> start_detached(Command command);
    friend base::Result<DetachedChild> start_detached_with_input(Command command);
    friend base::Result<Polled> run_polled(Command command, std::chrono::milliseconds limit,
                                           std::chrono::milliseconds every);
    Process() = default;
    void close_all();

    std::uint32_t pid_ = 0;
    bool reaped_ = true;
    ExitStatus status_;
    FileDescriptor in_, out_, err_, pidfd_;
    std::string input_;
    std::size_t written_ = 0;
    std::string out_bytes_, err_bytes_;
};

// Starts `command`. Fails with the system text ("No such file or directory
// (os error 2)") when the program cannot be started.
base::Result<Process> start(Command command);
// Starts `command` and waits for it. When `timeout` passes first the child is
// ended (SIGTERM, then SIGKILL) and the result says `timed_out`.
base::Result<Finished> run(Command command, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
// How a polled child ended: its status, or the limit passed and it was killed.
struct Polled {
    ExitStatus status;
    bool over_limit = false;
};
// Starts `command`, then asks right away and every `every` whether it has
// ended, never blocking on it, so the caller's thread may hold no pipe of it.
// Past `limit` the child is killed (SIGKILL) and reaped. The start's failure
// is the system text.
base::Result<Polled> run_polled(Command command, std::chrono::milliseconds limit,
                                std::chrono::milliseconds every = std::chrono::milliseconds(50));

// Starts `command` and leaves it running: nobody waits for it, and a thread of
// its own reaps it when it ends. Pipes are not offered: such streams go to
// /dev/null. Gives the child's id. A thread that cannot be started is a fault
// ("failed to spawn thread").
base::Result<std::uint32_t> start_detached(Command command);
// The same with a piped standard input whose write end the caller keeps: the
// child sees the end of its input once the caller closes it or exits. The end
// is close-on-exec, so no other child holds it open.
struct DetachedChild {
    std::uint32_t pid = 0;
    FileDescriptor input;
};
base::Result<DetachedChild> start_detached_with_input(Command command);

// Reads this process's standard input to its end and drops what it read
// (an interrupted read is retried; any other error also ends it).
void drain_standard_input();

// ---- Processes of this user, by id ----

// This process's id.
std::uint32_t own_pid();

// One of this user's processes as /proc shows it.
struct ProcessInfo {
    std::uint32_t pid = 0;
    // The program's path ("" when it cannot be read), without a " (deleted)" mark.
    std::string exe;
    // The command line's words, as text.
    std::vector<std::string> argv;
};
// The calling user's processes listed under `proc`, by ascending id; fails
// ("{proc}: {system text}") only when `proc` cannot be listed.
base::Result<std::vector<ProcessInfo>> own_processes(const std::filesystem::path& proc = "/proc");

// Sends SIGTERM, or SIGKILL with `force`, to `pid` when it is one of this
// user's processes other than the caller. Never to 0 or an id beyond the
// signed range, which would reach whole process groups. True when sent.
bool signal_process(std::uint32_t pid, bool force);
// SIGTERM, then SIGKILL when `pid` still runs after `grace`, under the same
// limits. True when the process is gone (or a zombie) afterwards.
bool end_process(std::uint32_t pid, std::chrono::milliseconds grace = std::chrono::seconds(2));
// Whether any process (of any user) has this id: kill(pid, 0), where being
// refused the signal (EPERM) still means it runs.
bool process_exists(std::uint32_t pid);

}  // namespace platform
