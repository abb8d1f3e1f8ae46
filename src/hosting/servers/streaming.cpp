// Long server commands (start, update, restore...): each output line becomes
// a progress text while the program runs.
#include <thread>

#include <fmt/format.h>

#include "base/error.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "platform/threads.hpp"
#include "platform/walk.hpp"
#include "servers/servers.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace detail {
// Defined in runner.cpp and not declared in servers.hpp, so this declaration must match that
// definition or linking fails.
std::uint64_t log_size(const fs::path& folder);
}

// The order matters: "... Starting...world" loses its dots and blank, then the 8 letters of
// "Starting", then the dots behind it, leaving "world". A bare "Starting..." ends up empty, which
// the caller does not report.
std::string progress_text(std::string_view line) {
    while (!line.empty() && (line.front() == '.' || line.front() == ' ')) line.remove_prefix(1);
    while (line.starts_with("Starting")) line.remove_prefix(8);
    while (!line.empty() && line.front() == '.') line.remove_prefix(1);
    return std::string(base::unicode::trim(line));
}

namespace {

// A read error ends the loop just as end of file does, and what was read so far is kept.
std::string read_to_end(int fd) {
    std::string all;
    char buffer[8192];
    while (true) {
        auto got = platform::read_some(fd, buffer, sizeof buffer, "standard error");
        if (!got || *got == 0) break;
        all.append(buffer, *got);
    }
    return all;
}

}  // namespace

ServerResult<void> run_server_command_with_progress(const fs::path& launcher_home, const fs::path& folder,
                                                    const std::vector<std::string>& args, const base::Progress& progress) {
    // Taken before the start, so only log lines of this run explain a failure.
    const std::uint64_t offset = detail::log_size(folder);
    auto command = server_command(launcher_home, folder, args);
    if (!command) return base::unexpected(command.error());
    command->in = platform::Stdio::Null;
    command->out = command->err = platform::Stdio::Pipe;
    auto process = platform::start(std::move(*command));
    if (!process)
        return base::unexpected(ServerProblem{
            fmt::format("Couldn't run torvane-server: {}", process.error().message()),
            std::nullopt, 0});
    auto out = process->take_output();
    auto err = process->take_error();
    std::string error_text;
    // Standard error is drained on its own thread. Read only after standard output, it could fill
    // its pipe and block the program, which would then never close standard output. The thread
    // alone writes error_text until the join.
    std::thread reader = platform::start_thread("server stderr", [&] { error_text = read_to_end(err.get()); });

    std::string collected, pending;
    const auto deliver = [&](std::string_view raw) {
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        // A line that is not UTF-8 is shown with replacements; reading goes on,
        // so the program never blocks on a full pipe while we wait for it.
        const std::string line = base::lossy_text(raw);
        if (auto text = progress_text(line); !text.empty() && progress) progress(text);
        // Lines without a progress text are collected too, since explaining a failure takes the
        // whole output.
        collected += line;
        collected += '\n';
    };
    char buffer[8192];
    while (true) {
        auto got = platform::read_some(out.get(), buffer, sizeof buffer, "standard output");
        if (!got || *got == 0) break;
        pending.append(buffer, *got);
        // A read can end in the middle of a line: "ab\ncd" delivers "ab" and keeps "cd" for the
        // next read. Converting only whole lines also keeps a UTF-8 character split between two
        // reads intact.
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            deliver(std::string_view(pending).substr(start, end - start));
        pending.erase(0, start);
    }
    // The last line may come without a line feed.
    if (!pending.empty()) deliver(pending);
    auto finished = process->wait();
    // Joined before any return below: error_text is complete only then, and destroying a thread
    // that is still joinable ends the launcher.
    reader.join();
    if (!finished) return base::unexpected(ServerProblem{"the wait for torvane-server ended early", std::nullopt, 0});
    // A program the wait could not reap: the failure is the system's own words.
    if (finished->status.wait_error != 0)
        return base::unexpected(ServerProblem{base::system_text(finished->status.wait_error), std::nullopt, 0});
    if (finished->status.success()) return {};
    return base::unexpected(
        explain_server_failure(launcher_home, fmt::format("{}\n{}", collected, error_text), folder, offset));
}

}  // namespace servers
