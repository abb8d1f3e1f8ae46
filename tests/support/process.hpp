// Runs a program, such as the built launcher, as a whole process with exactly
// the given environment and collects what it printed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct Ran {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// The launcher built beside the tests.
std::string launcher_path();
// tests/support/xvfb-free: runs a command under an X server of its own
// (`-s "SERVER ARGS" COMMAND...`), on a display no concurrent run takes.
std::string xvfb_run_path();
Ran run_program(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {});
// The same under a file size limit (and no core file): the kernel ends the
// program with SIGXFSZ the moment it writes a file past `kib` KiB, as
// suddenly as kill -9 and always at the same point of its work, so a test
// stops it in the middle of a copy by the sizes of the files it copies.
Ran run_program_with_file_limit(const std::string& program, const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env, std::uint64_t kib);
// A full disk: the program runs in a mount namespace of its own with a
// `kib` KiB tmpfs over `folder` (which must exist), and what it left in the
// folder is listed (one relative path a line, sorted) before the namespace
// goes. Without the right to mount (an unprivileged CI), none.
struct RanOnSmallDisk {
    Ran ran;
    std::vector<std::string> left;
};
std::optional<RanOnSmallDisk> run_program_on_small_disk(const std::string& program, const std::vector<std::string>& args,
                                                        const std::map<std::string, std::string>& env,
                                                        const std::string& folder, std::uint64_t kib);
// The program started and sent `signal` the moment `ready` holds (asked
// again and again while it runs), as a kill or a Ctrl-C lands in the middle
// of its work; then waited for. One that ends before `ready` holds is never
// signalled, which its exit code shows.
Ran run_program_signalled_when(const std::string& program, const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env, const std::function<bool()>& ready,
                               int signal);
// Every run started before any is waited for, so the runs overlap; the
// results in the order of `runs`.
std::vector<Ran> run_together(const std::string& program, const std::vector<std::vector<std::string>>& runs,
                              const std::map<std::string, std::string>& env = {});

}  // namespace support
