/*
 * Lists the caller's processes from a /proc tree and signals, ends or probes single processes by
 * id. Listing and signalling both compare the owner of a process folder with the caller's real
 * user id. Ending runs in steps: SIGTERM, polling the state in /proc for the grace period, then
 * SIGKILL and a last short poll. Nothing is kept between calls, so each one looks at /proc or asks
 * the kernel afresh.
 */
#include "platform/process.hpp"
#include "platform/files.hpp"
#include "base/text.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Ten digits are enough for INT_MAX (2147483647) and keep the 64-bit sum far from overflow. "417"
// gives 417, "self" gives nothing.
std::optional<std::uint32_t> pid_of(std::string_view name) {
    if (name.empty() || name.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // "4294967295" passes the length check but is refused here, so the later cast to the signed
    // pid_t stays positive.
    if (value == 0 || value > INT_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string read_link(const fs::path& path) {
    char buffer[4096];
    // readlink adds no terminating zero, so the string is built from the returned size.
    const ssize_t size = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (size <= 0) return {};
    std::string target(buffer, static_cast<size_t>(size));
    // A replaced program still runs from its old path.
    constexpr std::string_view deleted = " (deleted)";
    if (target.ends_with(deleted)) target.resize(target.size() - deleted.size());
    return target;
}

std::vector<std::string> command_words(const fs::path& folder) {
    auto bytes = read_bytes(folder / "cmdline");
    if (!bytes) return {};
    // Each argument ends in a zero byte. Dropping the zeros at the end first keeps the last
    // terminator from adding an empty word, while "a\0\0b\0" still gives "a", "" and "b".
    std::string_view rest = *bytes;
    while (!rest.empty() && rest.back() == '\0') rest.remove_suffix(1);
    std::vector<std::string> words;
    while (!rest.empty()) {
        const size_t end = rest.find('\0');
        words.push_back(base::lossy_text(rest.substr(0, end)));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return words;
}

bool owned_by_caller(const fs::path& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

fs::path proc_folder(std::uint32_t pid) { return fs::path("/proc") / std::to_string(pid); }

// Ids that may be signalled at all: 0 and values beyond the signed range
// would reach whole process groups, and the caller never ends itself.
bool signallable(std::uint32_t pid) { return pid != 0 && pid <= INT_MAX && pid != own_pid(); }

// Still running: listed, and neither a zombie nor dead.
bool running(std::uint32_t pid) {
    auto stat = read_bytes(proc_folder(pid) / "stat");
    if (!stat) return false;
    // "{pid} ({name}) {state} ...", where the name may hold ") ".
    const size_t close = stat->rfind(')');
    // A line that can't be parsed counts as running, so no end is reported without proof. In "7
    // (a) b) S 1" the last ')' is at 7 and the state at 9.
    if (close == std::string::npos || close + 2 >= stat->size()) return true;
    const char state = (*stat)[close + 2];
    return state != 'Z' && state != 'X';
}

// The state is read before the clock, so even a grace of zero gets one look.
bool ends_within(std::uint32_t pid, std::chrono::milliseconds grace) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (running(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

std::uint32_t own_pid() { return static_cast<std::uint32_t>(::getpid()); }

base::Result<std::vector<ProcessInfo>> own_processes(const fs::path& proc) {
    DIR* listing = ::opendir(proc.c_str());
    if (listing == nullptr) return base::fail(base::file_error(proc, errno));
    std::vector<ProcessInfo> processes;
    while (const dirent* entry = ::readdir(listing)) {
        auto pid = pid_of(entry->d_name);
        if (!pid) continue;
        const auto folder = proc / entry->d_name;
        // A process that ended since readdir named it has no folder left to stat and is skipped
        // here too.
        if (!owned_by_caller(folder)) continue;
        processes.push_back({*pid, base::lossy_text(read_link(folder / "exe")), command_words(folder)});
    }
    ::closedir(listing);
    // readdir promises no order.
    std::sort(processes.begin(), processes.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return processes;
}

bool signal_process(std::uint32_t pid, bool force) {
    if (!signallable(pid) || !owned_by_caller(proc_folder(pid))) return false;
    return ::kill(static_cast<pid_t>(pid), force ? SIGKILL : SIGTERM) == 0;
}

bool end_process(std::uint32_t pid, std::chrono::milliseconds grace) {
    if (!signallable(pid)) return false;
    if (!running(pid)) return true;
    if (!signal_process(pid, false)) return false;
    if (ends_within(pid, grace)) return true;
    // The result is ignored because the process may have ended since the last poll; the final wait
    // decides.
    signal_process(pid, true);
    return ends_within(pid, std::chrono::seconds(1));
}

bool process_exists(std::uint32_t pid) {
    if (pid == 0 || pid > INT_MAX) return false;
    // Signal 0 only checks. EPERM means the process exists but may not be signalled, and a zombie
    // still counts here, unlike in `running`.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace platform
