// The exporter worker: one long-lived JVM per worker slot that runs exporter
// classes on request, so the JVM's start and the jars' class loading are
// paid once per slot and run. A request is one compact JSON line on its
// standard input, [log path, class name, [arguments]]; the reply is one line
// on its standard output, the empty JSON string for success.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/descriptor.hpp"
#include "platform/process.hpp"
#include "torvane-prepare/channel.hpp"
#include "torvane-prepare/java.hpp"

namespace torvane_prepare {

// The worker's main class, in the version's parity package.
inline constexpr std::string_view parity_package = "dev.torvanelab.parity";

// One line of the worker's standard output without its line end, or the
// text of a read error (reading goes on after one).
struct WorkerLine {
    std::string text;
    bool error = false;
};

struct WorkerStart {
    java::Jdk jdk;
    std::filesystem::path local;       // the working folder, where the worker log goes
    std::string slot;                  // "server", "client" or "server-blocks": names the log
    std::filesystem::path classes;     // the bundle's side folder
    std::string classpath;             // the side's pinned jars
};

class Worker {
public:
    // Empties "{slot}-worker.log" in `local` (its failure "{path}: {error}"),
    // starts the JVM with standard error into it, and a thread reading its
    // output into the worker's channel. A failed start is the system's text.
    static base::Result<Worker> start(const WorkerStart& start);

    Worker(Worker&&) noexcept = default;
    Worker& operator=(Worker&&) noexcept = default;
    // Kills the JVM and reaps it; the reader ends at the end of its output.
    ~Worker();

    // One request and its reply, waited for at most `limit`: "Exporter JVM
    // stopped or timed out: {reason}", a read error's text, the JSON reader's
    // message, or "Exporter {class} failed: {reply}".
    base::Result<void> exchange(std::string_view class_name, const std::vector<std::string>& args,
                                const std::filesystem::path& log, std::chrono::milliseconds limit = java::hour_limit);

private:
    Worker(platform::Process process, platform::FileDescriptor input, Channel<WorkerLine>::Receiver lines)
        : process_(std::move(process)), input_(std::move(input)), lines_(std::move(lines)) {}

    platform::Process process_;
    platform::FileDescriptor input_;
    Channel<WorkerLine>::Receiver lines_;
};

// The request line, without its line feed: pure ASCII, no spaces outside strings.
std::string worker_request(const std::filesystem::path& log, std::string_view class_name,
                           const std::vector<std::string>& args);

}  // namespace torvane_prepare
