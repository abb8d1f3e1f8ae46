/*
 * Starts programs through the platform layer and turns each finished one into a Ran. All runs
 * share command_for, which builds the environment and pipes, and ran_of, which folds a signal into
 * the exit code. The file limit and small disk variants wrap the program in a shell and go through
 * run_program. A program that can't be started throws, while one that fails is reported by its
 * exit code.
 */
#include "support/process.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/process.hpp"

namespace support {

std::string launcher_path() {
    const char* dir = std::getenv("TORVANE_TEST_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/bin/torvane-launcher";
}

std::string xvfb_run_path() { return XVFB_FREE_SCRIPT; }

namespace {

// Later assignments win: the fixed PATH and LANG come first, then the kept variables, then the
// caller's env, which can replace any of them.
platform::Command command_for(const std::string& program, const std::vector<std::string>& args,
                              const std::map<std::string, std::string>& env) {
    platform::Command command;
    command.argv = {program};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    // A clean environment: only what the sanitizers and temporary files need.
    command.environment = {{"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}};
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TMPDIR"})
        if (const char* value = std::getenv(keep)) command.environment[keep] = value;
    for (const auto& [name, value] : env) command.environment[name] = value;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    return command;
}

// Follows the shell's convention for a death by signal: signal 9 gives 137. A program that itself
// exits with 137 looks the same.
Ran ran_of(platform::Finished finished) {
    const auto& status = finished.status;
    return {status.signal != 0 ? 128 + status.signal : status.code, std::move(finished.out), std::move(finished.err)};
}

}  // namespace

Ran run_program(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env) {
    auto finished = platform::run(command_for(program, args, env));
    if (!finished) throw std::runtime_error("cannot start " + program + ": " + finished.error().message());
    return ran_of(std::move(*finished));
}

std::vector<Ran> run_together(const std::string& program, const std::vector<std::vector<std::string>>& runs,
                              const std::map<std::string, std::string>& env) {
    std::vector<platform::Process> started;
    for (const auto& args : runs) {
        auto process = platform::start(command_for(program, args, env));
        if (!process) throw std::runtime_error("cannot start " + program + ": " + process.error().message());
        started.push_back(std::move(*process));
    }
    std::vector<Ran> out;
    // Waiting in start order keeps result i with runs[i], whichever process ends first.
    for (auto& process : started) out.push_back(ran_of(*process.wait()));
    return out;
}

Ran run_program_signalled_when(const std::string& program, const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env, const std::function<bool()>& ready,
                               int signal) {
    auto process = platform::start(command_for(program, args, env));
    if (!process) throw std::runtime_error("cannot start " + program + ": " + process.error().message());
    // Each short wait drains its pipes, and an unreaped child keeps its id for the signal.
    for (;;) {
        // Asked before the first wait, so a condition that already holds sends the signal at once.
        // After that it is asked about every 2 ms.
        if (ready()) {
            ::kill(static_cast<pid_t>(process->pid()), signal);
            break;
        }
        if (auto finished = process->wait(std::chrono::milliseconds(2))) return ran_of(std::move(*finished));
    }
    return ran_of(*process->wait());
}

// With kib 4 the limit is 8 blocks, or 4096 bytes. The shell takes it as $1 and shifts it away,
// leaving the program and its arguments in "$@". Because of exec the program replaces the shell,
// so its death by signal is seen directly.
Ran run_program_with_file_limit(const std::string& program, const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env, std::uint64_t kib) {
    // ulimit -f counts 512-byte blocks in a POSIX shell; the arguments pass through untouched.
    std::vector<std::string> words{"-c", "ulimit -c 0 && ulimit -f \"$1\" && shift && exec \"$@\"", "sh",
                                   std::to_string(kib * 2), program};
    words.insert(words.end(), args.begin(), args.end());
    return run_program("/bin/sh", words, env);
}

std::optional<RanOnSmallDisk> run_program_on_small_disk(const std::string& program, const std::vector<std::string>& args,
                                                        const std::map<std::string, std::string>& env,
                                                        const std::string& folder, std::uint64_t kib) {
    // The listing lies beside the folder, not in it, because the tmpfs disappears with the mount
    // namespace.
    const std::string listing = folder + ".left";
    // 97: the tmpfs could not be mounted, so this machine can't fill a disk for a test.
    const std::string script =
        "dir=$1; kib=$2; list=$3; shift 3; /bin/mount -t tmpfs -o size=\"$kib\"k tmpfs \"$dir\" || exit 97; "
        "\"$@\"; rc=$?; (cd \"$dir\" && /usr/bin/find . -mindepth 1 | LC_ALL=C /usr/bin/sort) > \"$list\"; exit $rc";
    // After unshare's own words, "sh" becomes $0 and the next three are $1 to $3. The script
    // shifts those three away, so "$@" is the program with its arguments. Its exit code is saved
    // before the listing is made and returned at the end.
    std::vector<std::string> words{"-m", "/bin/sh", "-c", script, "sh", folder, std::to_string(kib), listing, program};
    words.insert(words.end(), args.begin(), args.end());
    Ran ran = run_program("/usr/bin/unshare", words, env);
    // unshare itself exits with 1 and names itself in its message when the namespace is refused.
    // Exit code 1 alone may be the program's own result and is kept.
    if (ran.exit_code == 97 || (ran.exit_code == 1 && ran.err.find("unshare") != std::string::npos)) return std::nullopt;
    RanOnSmallDisk out{std::move(ran), {}};
    std::ifstream in(listing);
    // find prints "./a/b", and dropping two characters leaves "a/b".
    for (std::string line; std::getline(in, line);) out.left.push_back(line.substr(line.starts_with("./") ? 2 : 0));
    std::filesystem::remove(listing);
    return out;
}

}  // namespace support
