#include "desktop_seams/desktop_seams.hpp"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/constants.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"

namespace desktop_seams {
namespace {

std::string file_name(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) line += ' ';
        line += words[i];
    }
    return line;
}

#if defined(TORVANE_TEST_HOOKS)
// Tests run side by side and start stand-in games of their own. A test that
// checks a move names its own process in TORVANE_TEST_PROCESS_ANCESTOR, and
// only that process's descendants count, so other tests' stand-ins never block it.
std::optional<std::uint32_t> parent_of(std::uint32_t pid) {
    // A process that ends while read fails the read (ESRCH): no parent then.
    auto read = platform::read_bytes("/proc/" + std::to_string(pid) + "/stat");
    if (!read) return std::nullopt;
    const std::string& text = *read;
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(text.substr(close + 1));
    char state = 0;
    std::uint32_t parent = 0;
    if (!(rest >> state >> parent)) return std::nullopt;
    return parent;
}

std::optional<std::uint32_t> named_ancestor() {
    const auto ancestor = platform::env::text("TORVANE_TEST_PROCESS_ANCESTOR");
    std::uint32_t wanted = 0;
    if (!ancestor || !(std::istringstream(*ancestor) >> wanted)) return std::nullopt;
    return wanted;
}

bool outside(std::uint32_t pid, std::optional<std::uint32_t> wanted) {
    if (!wanted) return false;
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        if (pid == *wanted) return false;
        const auto parent = parent_of(pid);
        if (!parent) return true;
        pid = *parent;
    }
    return pid != *wanted;
}

bool outside_the_test(std::uint32_t pid) { return outside(pid, named_ancestor()); }

// Every test runs the same built program, side by side: an uninstall one test
// runs stops only the launchers of that test (its parent's, when it names no
// process), never another test's.
bool outside_the_stopping_test(std::uint32_t pid) {
    auto wanted = named_ancestor();
    if (!wanted) wanted = parent_of(platform::own_pid());
    return outside(pid, wanted);
}
#else
bool outside_the_test(std::uint32_t) { return false; }
bool outside_the_stopping_test(std::uint32_t) { return false; }
#endif

}  // namespace

base::Result<std::vector<Process>> own_processes(const std::filesystem::path& proc) {
    TORVANE_TRY_ASSIGN(const auto listed, platform::own_processes(proc));
    std::vector<Process> processes;
    processes.reserve(listed.size());
    for (const auto& info : listed) {
        const std::string line = joined(info.argv);
        std::string name = file_name(info.exe);
        if (name.empty()) name = file_name(line.substr(0, line.find(' ')));
        processes.push_back({info.pid, {name, fmt::format("{} {}", info.exe, line)}});
    }
    return processes;
}

std::vector<std::uint32_t> running_launcher_pids() {
    auto processes = own_processes();
    if (!processes) return {};
    const auto own = platform::own_pid();
    const auto program = normalised_name(platform::launcher_program);
    std::vector<std::uint32_t> pids;
    for (const auto& process : *processes) {
        if (process.pid != own && normalised_name(process.row.name) == program && !outside_the_stopping_test(process.pid))
            pids.push_back(process.pid);
    }
    return pids;  // already ascending and unique
}

void end_process(std::uint32_t pid, bool force) {
    // The platform refuses group-wide ids, the caller and other users' processes.
    (void)platform::signal_process(pid, force);
}

base::Result<void> check_running_for_move(std::span<const std::filesystem::path> roots) {
    auto processes = own_processes();
    if (!processes)
        return base::fail(fmt::format("Could not check running games and builds: {}", processes.error().message()));
    std::vector<ProcessRow> rows;
    rows.reserve(processes->size());
    const auto own = platform::own_pid();
    for (auto& process : *processes) {
        // The moving launcher itself names the roots on its command line.
        if (process.pid != own && !outside_the_test(process.pid)) rows.push_back(std::move(process.row));
    }
    if (auto name = blocking_process(rows, roots)) return base::fail(blocking_message(*name));
    return {};
}

}  // namespace desktop_seams
