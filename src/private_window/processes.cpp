/*
 * Starts child processes through `posix_spawn`, either detached from the standard streams or with
 * their output captured, and uses the first way to open an https link in a private browser window.
 * Both ways fill an `Actions` with redirections and pass it to `start`. Each started child has to
 * be waited for once: `run_capture` does so itself, while `spawn_quiet` leaves it to its caller,
 * here a detached thread.
 */
#include "private_window/private_window.hpp"
#include "platform/threads.hpp"

#include <cerrno>
#include <system_error>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

// POSIX leaves this declaration to the program; passing it on gives children the current
// environment.
extern char** environ;

namespace private_window {
namespace {

// Ties init and destroy to scope, so early returns release the actions too. Pass it by reference:
// a copy would destroy the same value twice.
struct Actions {
    posix_spawn_file_actions_t value;
    Actions() { posix_spawn_file_actions_init(&value); }
    ~Actions() { posix_spawn_file_actions_destroy(&value); }
};

// The pointers refer into `argv`, which must outlive them unchanged. The closing null marks the
// end of the list for the spawn call.
std::vector<char*> argument_pointers(std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (auto& arg : argv) out.push_back(arg.data());
    out.push_back(nullptr);
    return out;
}

// Returns 0 or an error number; the spawn calls do not report through `errno`. A bare "tool" is
// looked up on PATH, while "./tool" is used as a path. `argv` is taken by value because the calls
// want non-const pointers.
int start(std::vector<std::string> argv, Actions& actions, pid_t& pid) {
    auto pointers = argument_pointers(argv);
    return argv.front().find('/') == std::string::npos
               ? ::posix_spawnp(&pid, argv.front().c_str(), &actions.value, nullptr, pointers.data(), environ)
               : ::posix_spawn(&pid, argv.front().c_str(), &actions.value, nullptr, pointers.data(), environ);
}

}  // namespace

platform::Result<int> spawn_quiet(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) return platform::fail(platform::Error(platform::system_text(ENOENT), ENOENT));
    Actions actions;
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions.value, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    if (int code = start(argv, actions, pid); code != 0)
        return platform::fail(platform::Error(platform::system_text(code), code));
    return static_cast<int>(pid);
}

std::optional<std::string> run_capture(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    int pipe_fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that `dup2` puts on descriptor
    // 1 does not inherit the flag. The parent must also close its write end before reading, or end
    // of file would never come.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    Actions actions;
    posix_spawn_file_actions_addopen(&actions.value, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions.value, pipe_fds[1], 1);
    posix_spawn_file_actions_addopen(&actions.value, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int code = start(argv, actions, pid);
    ::close(pipe_fds[1]);
    if (code != 0) {
        ::close(pipe_fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past 1 MiB the output is still read but dropped, so the child never blocks on a full
        // pipe. The size is tested before appending: at 1,048,575 bytes a full 4,096 still go in,
        // giving 1,052,671.
        if (out.size() < (1u << 20)) out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // The exit status means something only after a normal exit, so a child ended by a signal gives
    // no output either.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// The prefix test is case-sensitive and also means the last argument cannot begin with a dash and
// be taken for a switch.
platform::Result<void> open_private_window_with(const std::optional<PrivateBrowser>& browser, std::string_view url) {
    if (!url.starts_with("https://")) return platform::fail("not an https link");
    if (!browser) return platform::fail("no browser");
    auto pid = spawn_quiet({browser->program.string(), std::string(private_switch(browser->kind)), std::string(url)});
    TORVANE_TRY(pid);
    // The browser is never waited for here; a thread of its own reaps it.
    try {
        // Without the wait, an exited browser would stay a zombie while this process runs. The pid
        // is captured by value because the detached thread can outlive this call.
        platform::start_thread("private-window", [child = *pid] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
        platform::fault("failed to spawn thread");
    }
    return {};
}

platform::Result<void> open_private_window(std::string_view url) {
    // Tested here as well, so a refused link returns before any browser is looked up.
    if (!url.starts_with("https://")) return platform::fail("not an https link");
    return open_private_window_with(private_window_browser(), url);
}

}  // namespace private_window
