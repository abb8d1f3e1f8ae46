#include "base/text.hpp"
#include "platform/process.hpp"
#include "platform/streams.hpp"
#include "platform/threads.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

extern char** environ;

namespace platform {

std::optional<std::string> find_on_path(const std::string& name, std::string_view path) {
    while (true) {
        const size_t cut = path.find(':');
        const std::string_view folder = path.substr(0, cut);
        // An empty entry would mean the current folder: never searched.
        if (!folder.empty()) {
            std::string candidate = fmt::format("{}/{}", folder, name);
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (cut == std::string_view::npos) return std::nullopt;
        path.remove_prefix(cut + 1);
    }
}

namespace {

using Clock = std::chrono::steady_clock;

base::Result<std::string> program_path(const Command& command) {
    const std::string& name = command.argv.front();
    if (name.find('/') != std::string::npos) {
        // Relative to the caller's folder, not the child's.
        std::error_code error;
        auto absolute = std::filesystem::absolute(name, error);
        return error ? name : absolute.string();
    }
    auto path = command.environment.find("PATH");
    auto found = find_on_path(name, path == command.environment.end() ? "/usr/bin:/bin" : path->second);
    if (!found) return base::fail(base::system_text(ENOENT), ENOENT);
    return *found;
}

struct Actions {
    posix_spawn_file_actions_t value;
    Actions() { posix_spawn_file_actions_init(&value); }
    ~Actions() { posix_spawn_file_actions_destroy(&value); }
};

struct Attributes {
    posix_spawnattr_t value;
    Attributes() { posix_spawnattr_init(&value); }
    ~Attributes() { posix_spawnattr_destroy(&value); }
};

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Reads what is there now; false once the stream has ended.
bool drain(int fd, std::string& sink) {
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            sink.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

ExitStatus status_of(int raw) {
    if (WIFSIGNALED(raw)) return {0, WTERMSIG(raw)};
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 0, 0};
}

}  // namespace

Environment current_environment(std::initializer_list<std::string_view> without) {
    Environment out;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        const std::string_view name = text.substr(0, equals);
        if (std::find(without.begin(), without.end(), name) != without.end()) continue;
        out.emplace(name, text.substr(equals + 1));
    }
    return out;
}

Environment inherited_environment() {
    Environment out = current_environment();
    for (std::string_view name : secret_variables) {
        if (auto found = out.find(name); found != out.end()) out.erase(found);
    }
    return out;
}

std::string signal_name(int signal) {
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) return fmt::format("SIGRTMIN+{}", signal - SIGRTMIN);
    const char* abbreviation = sigabbrev_np(signal);
    return abbreviation ? fmt::format("SIG{}", abbreviation) : "unknown";
}

std::string status_text(const ExitStatus& status) {
    if (status.signal != 0) return fmt::format("signal {} ({})", status.signal, signal_name(status.signal));
    return std::to_string(status.code);
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)),
      reaped_(std::exchange(other.reaped_, true)),
      status_(other.status_),
      in_(std::move(other.in_)),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)),
      pidfd_(std::move(other.pidfd_)),
      input_(std::move(other.input_)),
      written_(other.written_),
      out_bytes_(std::move(other.out_bytes_)),
      err_bytes_(std::move(other.err_bytes_)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far is dropped (killed and reaped) with `old`.
        Process old(std::move(*this));
        pid_ = std::exchange(other.pid_, 0);
        reaped_ = std::exchange(other.reaped_, true);
        status_ = other.status_;
        in_ = std::move(other.in_);
        out_ = std::move(other.out_);
        err_ = std::move(other.err_);
        pidfd_ = std::move(other.pidfd_);
        input_ = std::move(other.input_);
        written_ = other.written_;
        out_bytes_ = std::move(other.out_bytes_);
        err_bytes_ = std::move(other.err_bytes_);
    }
    return *this;
}

Process::~Process() {
    if (!reaped_) {
        ::kill(static_cast<pid_t>(pid_), SIGKILL);
        int raw = 0;
        while (::waitpid(static_cast<pid_t>(pid_), &raw, 0) < 0 && errno == EINTR) {}
    }
}

void Process::close_all() {
    in_.reset();
    out_.reset();
    err_.reset();
    pidfd_.reset();
}

std::optional<Finished> Process::wait(std::optional<std::chrono::milliseconds> timeout) {
    // A plain time and a flag rather than an optional: g++ at -O3 takes the
    // optional's value for possibly unset and warns.
    const bool timed = timeout.has_value();
    const Clock::time_point deadline = timed ? Clock::now() + *timeout : Clock::time_point::max();
    auto reap = [this](int flags) {
        int raw = 0;
        pid_t got;
        while ((got = ::waitpid(static_cast<pid_t>(pid_), &raw, flags)) < 0 && errno == EINTR) {}
        if (got == 0) return;
        // ECHILD: someone else reaped it (SIGCHLD ignored); its status is lost.
        status_ = got > 0 ? status_of(raw) : ExitStatus{-1, 0, errno};
        reaped_ = true;
        pidfd_.reset();
    };
    auto done = [this] { return reaped_ && !in_.is_open() && !out_.is_open() && !err_.is_open(); };
    while (true) {
        if (!reaped_) reap(WNOHANG);
        if (done()) break;

        int wait_ms = -1;
        if (timed) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait_ms = static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
        }
        // Without a process descriptor the child's end is noticed by looking again.
        if (!reaped_ && !pidfd_.is_open()) wait_ms = wait_ms < 0 ? 10 : std::min(wait_ms, 10);

        pollfd fds[4];
        nfds_t count = 0;
        if (in_.is_open()) fds[count++] = {in_.get(), POLLOUT, 0};
        if (out_.is_open()) fds[count++] = {out_.get(), POLLIN, 0};
        if (err_.is_open()) fds[count++] = {err_.get(), POLLIN, 0};
        if (!reaped_ && pidfd_.is_open()) fds[count++] = {pidfd_.get(), POLLIN, 0};
        if (::poll(fds, count, wait_ms) < 0 && errno != EINTR) fault(fmt::format("poll: {}", base::system_text(errno)));

        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == in_.get()) {
                while (written_ < input_.size()) {
                    const ssize_t n = write_without_sigpipe(in_.get(), input_.data() + written_, input_.size() - written_);
                    if (n > 0) written_ += static_cast<size_t>(n);
                    else if (n < 0 && errno == EINTR) continue;
                    else break;
                }
                // Done, or the child stopped reading: either way the input ends.
                if (written_ == input_.size() || (errno != EAGAIN && errno != EWOULDBLOCK)) in_.reset();
            } else if (fds[i].fd == out_.get()) {
                if (!drain(out_.get(), out_bytes_)) out_.reset();
            } else if (fds[i].fd == err_.get()) {
                if (!drain(err_.get(), err_bytes_)) err_.reset();
            }
        }
        if (timed && Clock::now() >= deadline) {
            if (!reaped_) reap(WNOHANG);
            if (!done()) return std::nullopt;
        }
    }
    Finished finished;
    finished.status = status_;
    finished.out = base::lossy_text(out_bytes_);
    finished.err = base::lossy_text(err_bytes_);
    out_bytes_.clear();
    err_bytes_.clear();
    return finished;
}

Finished Process::end(std::chrono::milliseconds grace) {
    if (!reaped_) {
        ::kill(static_cast<pid_t>(pid_), SIGTERM);
        if (auto finished = wait(grace)) return *finished;
        ::kill(static_cast<pid_t>(pid_), SIGKILL);
        if (auto finished = wait(grace)) return *finished;
        // Something the child started still holds the pipes open.
        close_all();
    }
    return *wait();
}

namespace {

FileDescriptor blocking(FileDescriptor fd) {
    if (fd.is_open()) ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

FileDescriptor Process::take_input() { return blocking(std::move(in_)); }
FileDescriptor Process::take_output() { return blocking(std::move(out_)); }
FileDescriptor Process::take_error() { return blocking(std::move(err_)); }

std::optional<ExitStatus> Process::try_wait() {
    if (!reaped_) {
        int raw = 0;
        pid_t got;
        while ((got = ::waitpid(static_cast<pid_t>(pid_), &raw, WNOHANG)) < 0 && errno == EINTR) {}
        if (got == 0) return std::nullopt;
        status_ = got > 0 ? status_of(raw) : ExitStatus{-1, 0, errno};
        reaped_ = true;
        pidfd_.reset();
    }
    return status_;
}

void Process::kill() {
    if (!reaped_) ::kill(static_cast<pid_t>(pid_), SIGKILL);
}

void Process::terminate() {
    if (!reaped_) ::kill(static_cast<pid_t>(pid_), SIGTERM);
}

base::Result<Process> start(Command command) {
    if (command.argv.empty() || command.argv.front().empty()) return base::fail(base::system_text(ENOENT), ENOENT);
    TORVANE_TRY_ASSIGN(const std::string program, program_path(command));

    Process process;
    Actions actions;
    FileDescriptor child_ends[3];
    FileDescriptor* parent_ends[3] = {&process.in_, &process.out_, &process.err_};
    const Stdio streams[3] = {command.in, command.out, command.err};
    for (int stream = 0; stream < 3; ++stream) {
        switch (streams[stream]) {
        case Stdio::Inherit: break;
        case Stdio::Null:
            posix_spawn_file_actions_addopen(&actions.value, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
            break;
        case Stdio::Pipe: {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) {
                const int code = errno;
                return base::fail(base::system_text(code), code);
            }
            const int parent = stream == 0 ? ends[1] : ends[0];
            child_ends[stream].reset(stream == 0 ? ends[0] : ends[1]);
            parent_ends[stream]->reset(parent);
            ::fcntl(parent, F_SETFL, ::fcntl(parent, F_GETFL) | O_NONBLOCK);
            posix_spawn_file_actions_adddup2(&actions.value, child_ends[stream].get(), stream);
            break;
        }
        case Stdio::File: {
            const int file = stream == 1 ? command.out_file : stream == 2 ? command.err_file : -1;
            if (file < 0) return base::fail(base::system_text(EBADF), EBADF);
            posix_spawn_file_actions_adddup2(&actions.value, file, stream);
            break;
        }
        }
    }
    // Nothing else this process has open reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&actions.value, 3);
    if (!command.folder.empty()) {
        // Said here, with its path: the start itself would only say "not found".
        std::error_code error;
        if (!std::filesystem::is_directory(command.folder, error))
            return base::fail(base::file_error(command.folder, error ? error.value() : ENOTDIR));
        posix_spawn_file_actions_addchdir_np(&actions.value, command.folder.c_str());
    }

    // The child starts with default signal handling and nothing blocked,
    // whatever this process ignores or blocks.
    Attributes attributes;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes.value, &none);
    posix_spawnattr_setsigdefault(&attributes.value, &all);
    posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.reserve(command.argv.size() + 1);
    for (auto& word : command.argv) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    entries.reserve(command.environment.size());
    for (const auto& [name, value] : command.environment) {
        // A name holding "=" would smuggle in a different variable.
        if (name.empty() || name.find('=') != std::string::npos) continue;
        entries.push_back(fmt::format("{}={}", name, value));
    }
    std::vector<char*> envp;
    envp.reserve(entries.size() + 1);
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int code = 0;
    const auto spawn = [&] {
        code = ::posix_spawn(&pid, program.c_str(), &actions.value, &attributes.value, argv.data(), envp.data());
    };
    if (command.below_normal_priority) {
        // posix_spawn has no step for it in the child, and set after the start
        // it would miss whatever the child started first. The nice value is
        // the thread's own here, and a child starts with its spawning
        // thread's: one thread made nicer for the spawn alone.
        start_thread("nicer start", [&] {
            errno = 0;
            const int own = ::getpriority(PRIO_PROCESS, 0);
            if (errno == 0) (void)::setpriority(PRIO_PROCESS, 0, std::min(own + 10, 19));
            spawn();
        }).join();
    } else {
        spawn();
    }
    for (auto& end : child_ends) end.reset();
    if (code != 0) return base::fail(base::system_text(code), code);
    process.pid_ = static_cast<std::uint32_t>(pid);
    process.reaped_ = false;
    process.pidfd_.reset(open_pidfd(pid));
    process.input_ = std::move(command.input);
    if (process.input_.empty() && !command.keep_input_open) process.in_.reset();
    return process;
}

base::Result<Finished> run(Command command, std::optional<std::chrono::milliseconds> timeout) {
    TORVANE_TRY_ASSIGN(Process process, start(std::move(command)));
    if (auto finished = process.wait(timeout)) return *finished;
    Finished ended = process.end();
    ended.timed_out = true;
    return ended;
}

base::Result<Polled> run_polled(Command command, std::chrono::milliseconds limit, std::chrono::milliseconds every) {
    for (Stdio* stream : {&command.in, &command.out, &command.err})
        if (*stream == Stdio::Pipe) *stream = Stdio::Null;
    TORVANE_TRY_ASSIGN(Process process, start(std::move(command)));
    const auto started = Clock::now();
    while (true) {
        if (auto status = process.try_wait()) return Polled{*status, false};
        if (Clock::now() - started > limit) {
            process.kill();
            int raw = 0;
            while (::waitpid(static_cast<pid_t>(process.pid_), &raw, 0) < 0 && errno == EINTR) {}
            process.reaped_ = true;
            process.status_ = status_of(raw);
            return Polled{process.status_, true};
        }
        std::this_thread::sleep_for(every);
    }
}

namespace {

void reap_in_background(std::uint32_t pid) {
    try {
        start_thread("reaper", [pid] {
            int raw = 0;
            while (::waitpid(static_cast<pid_t>(pid), &raw, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
        fault("failed to spawn thread");
    }
}

}  // namespace

base::Result<DetachedChild> start_detached_with_input(Command command) {
    for (Stdio* stream : {&command.out, &command.err})
        if (*stream == Stdio::Pipe) *stream = Stdio::Null;
    command.in = Stdio::Pipe;
    command.input.clear();
    command.keep_input_open = true;
    TORVANE_TRY_ASSIGN(Process process, start(std::move(command)));
    DetachedChild child{process.pid_, process.take_input()};
    process.reaped_ = true;
    process.close_all();
    reap_in_background(child.pid);
    return child;
}

void drain_standard_input() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

base::Result<std::uint32_t> start_detached(Command command) {
    for (Stdio* stream : {&command.in, &command.out, &command.err})
        if (*stream == Stdio::Pipe) *stream = Stdio::Null;
    TORVANE_TRY_ASSIGN(Process process, start(std::move(command)));
    const std::uint32_t pid = process.pid_;
    // From here the reaper owns the child; the handle must not kill it.
    process.reaped_ = true;
    process.close_all();
    reap_in_background(pid);
    return pid;
}

}  // namespace platform
