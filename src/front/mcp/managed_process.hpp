// A child program the MCP server keeps for later calls: its console input,
// its latest output lines and whether it still runs, filled in the background.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace mcp {

struct RunState {
    bool running = true;
    // Once ended: none for exit code 0, else "Exited with ..." or the waiter's failure.
    std::optional<std::string> exit_text;
};

class ManagedProcess {
public:
    static constexpr std::size_t log_limit = 2000;

    // What a streaming start hands over: the console's write end and how to
    // kill the child.
    struct Started {
        platform::FileDescriptor input;
        std::function<void()> kill;
    };
    // Called from the start's threads: one call per output line, then one
    // with `finished` set after the last line.
    using Events = std::function<void(std::optional<std::string> line, bool finished, std::optional<std::string> failure)>;
    using Starter = std::function<base::Result<Started>(Events events)>;

    static base::Result<ManagedProcess> start(const Starter& starter);

    RunState run_state() const;
    // The last `count` lines, oldest first.
    std::vector<std::string> recent_lines(std::size_t count) const;
    // Every line ever printed, also those the log let go.
    std::uint64_t lines_seen() const;
    // The lines printed after `seen` lines, as far as the log still holds them.
    std::vector<std::string> lines_since(std::uint64_t seen) const;
    // The text and "\n" on the console; a failed write is ignored. A text
    // holding a line break is refused: it would type more than one command.
    base::Result<void> send_line(std::string_view text);
    // "stop" on the console, then a kill when it still runs after `grace`.
    void stop(std::chrono::milliseconds grace, std::chrono::milliseconds poll = std::chrono::milliseconds(100));
    void kill();
    // Gives the console up and lets the child run on its own.
    void release();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    platform::FileDescriptor input_;
    std::function<void()> kill_;
};

}  // namespace mcp
