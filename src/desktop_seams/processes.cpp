/*
 * Lists the calling user's processes from a proc folder and builds two checks on that list: which
 * other launchers run, and whether a program blocks moving the data folders. Both leave out the
 * current process, but a failed listing means no launchers to the first and an error to the
 * second. end_process works from a pid alone and tests the owner itself before it signals.
 */
#include "desktop_seams/desktop_seams.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace desktop_seams {
namespace {

// Takes only plain decimal names from 1 to 2147483647, so "self" and "meminfo" are passed over.
// Ten digits are enough for that range and can't overflow the 64-bit sum.
std::optional<std::uint32_t> pid_of(std::string_view name) {
    if (name.empty() || name.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value == 0 || value > 0x7FFFFFFF) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string read_link(const std::filesystem::path& path) {
    char buffer[4096];
    const ssize_t size = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (size <= 0) return {};
    // readlink adds no terminating NUL, so the length has to be given.
    std::string target(buffer, static_cast<size_t>(size));
    // A replaced program still runs from its old path.
    constexpr std::string_view deleted = " (deleted)";
    if (target.ends_with(deleted)) target.resize(target.size() - deleted.size());
    return target;
}

// The command line with its words joined by spaces.
std::string command_line(const std::filesystem::path& folder) {
    auto bytes = platform::read_bytes(folder / "cmdline");
    if (!bytes) return {};
    std::string text = std::move(*bytes);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    // The kernel ends each argument with a NUL. With the trailing ones already gone,
    // "java\0-jar\0" becomes "java -jar" without a space at the end.
    std::replace(text.begin(), text.end(), '\0', ' ');
    return platform::lossy_text(text);
}

std::string file_name(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool owned_by_caller(const std::filesystem::path& folder) {
    struct stat info {};
    // Also false when the folder is gone, as when the process has ended since it was listed.
    return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

}  // namespace

platform::Result<std::vector<Process>> own_processes(const std::filesystem::path& proc) {
    DIR* listing = ::opendir(proc.c_str());
    if (listing == nullptr) return platform::fail(platform::file_error(proc, errno));
    std::vector<Process> processes;
    while (const dirent* entry = ::readdir(listing)) {
        auto pid = pid_of(entry->d_name);
        if (!pid) continue;
        const auto folder = proc / entry->d_name;
        if (!owned_by_caller(folder)) continue;
        const std::string exe = platform::lossy_text(read_link(folder / "exe"));
        const std::string line = command_line(folder);
        std::string name = file_name(exe);
        // Without a readable exe link the name comes from the first word of the command line:
        // "/usr/bin/foo --x" gives "foo".
        if (name.empty()) name = file_name(line.substr(0, line.find(' ')));
        // Holds both the program's path and its command line, so a later search of the row covers
        // either.
        processes.push_back({*pid, {name, fmt::format("{} {}", exe, line)}});
    }
    ::closedir(listing);
    // readdir promises no order; running_launcher_pids relies on this sort.
    std::sort(processes.begin(), processes.end(), [](const Process& a, const Process& b) { return a.pid < b.pid; });
    return processes;
}

std::vector<std::uint32_t> running_launcher_pids() {
    auto processes = own_processes();
    if (!processes) return {};
    const auto own = static_cast<std::uint32_t>(::getpid());
    const auto program = normalised_name(platform::launcher_program);
    std::vector<std::uint32_t> pids;
    for (const auto& process : *processes) {
        // Both names go through normalised_name, so they are compared in the same form.
        if (process.pid != own && normalised_name(process.row.name) == program) pids.push_back(process.pid);
    }
    return pids;  // already ascending and unique
}

void end_process(std::uint32_t pid, bool force) {
    // pid 0 and values beyond the signed range would signal whole process groups.
    if (pid == 0 || pid > 0x7FFFFFFF || pid == static_cast<std::uint32_t>(::getpid())) return;
    // Looked up again here because the process may have ended since the caller got its pid.
    // SIGTERM can be handled by the program, SIGKILL can't.
    if (!owned_by_caller(std::filesystem::path("/proc") / std::to_string(pid))) return;
    ::kill(static_cast<pid_t>(pid), force ? SIGKILL : SIGTERM);
}

platform::Result<void> check_running_for_move(std::span<const std::filesystem::path> roots) {
    auto processes = own_processes();
    // An unknown state must not pass for an idle one, so a failed listing stops the move.
    if (!processes)
        return platform::fail(fmt::format("Could not check running games and builds: {}", processes.error().message()));
    std::vector<ProcessRow> rows;
    rows.reserve(processes->size());
    const auto own = static_cast<std::uint32_t>(::getpid());
    for (auto& process : *processes) {
        // The moving launcher itself names the roots on its command line.
        if (process.pid != own) rows.push_back(std::move(process.row));
    }
    if (auto name = blocking_process(rows, roots)) return platform::fail(blocking_message(*name));
    return {};
}

}  // namespace desktop_seams
