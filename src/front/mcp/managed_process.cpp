/*
 * Keeps a started child's output and end state where later calls can read them. The starter's
 * threads report through one callback, which writes into a block shared with the handle, while the
 * handle alone holds the console input and the kill function. Readers copy out under a lock, so
 * their results do not change afterwards. Stopping goes through the console first and falls back
 * to the kill.
 */
#include "mcp/managed_process.hpp"

#include <deque>
#include <mutex>
#include <thread>

#include "platform/streams.hpp"

namespace mcp {

// log_lock guards `log` and `seen`, which must change together for lines_since to count right;
// state_lock guards `state`. No code here holds both, so there is no lock order to keep.
struct ManagedProcess::Shared {
    mutable std::mutex log_lock;
    std::deque<std::string> log;
    std::uint64_t seen = 0;
    mutable std::mutex state_lock;
    RunState state;
};

base::Result<ManagedProcess> ManagedProcess::start(const Starter& starter) {
    auto shared = std::make_shared<Shared>();
    // The start's threads hold their own share, so the log outlives a released process.
    Events events = [shared](std::optional<std::string> line, bool finished, std::optional<std::string> failure) {
        if (line) {
            std::lock_guard hold(shared->log_lock);
            shared->log.push_back(std::move(*line));
            ++shared->seen;
            if (shared->log.size() > log_limit) shared->log.pop_front();
        }
        if (finished) {
            std::lock_guard hold(shared->state_lock);
            shared->state = RunState{false, std::move(failure)};
        }
    };
    TORVANE_TRY_ASSIGN(auto started, starter(std::move(events)));
    ManagedProcess process;
    process.shared_ = std::move(shared);
    process.input_ = std::move(started.input);
    process.kill_ = std::move(started.kill);
    return process;
}

RunState ManagedProcess::run_state() const {
    std::lock_guard hold(shared_->state_lock);
    return shared_->state;
}

std::vector<std::string> ManagedProcess::recent_lines(std::size_t count) const {
    std::lock_guard hold(shared_->log_lock);
    const auto& log = shared_->log;
    // With 2000 lines held and a count of 20 this starts at 1980. A count above the size starts at
    // 0, where the plain subtraction would wrap around.
    const std::size_t from = log.size() > count ? log.size() - count : 0;
    return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
}

std::uint64_t ManagedProcess::lines_seen() const {
    std::lock_guard hold(shared_->log_lock);
    return shared_->seen;
}

std::vector<std::string> ManagedProcess::lines_since(std::uint64_t seen) const {
    std::lock_guard hold(shared_->log_lock);
    const auto& log = shared_->log;
    // The number of lines already dropped. With 2500 seen and 2000 held it is 500: a caller who
    // had seen 2100 starts at index 1600 and gets 400 lines, one who had seen 300 gets all 2000.
    const std::uint64_t first_held = shared_->seen - log.size();
    const std::uint64_t from = seen > first_held ? seen - first_held : 0;
    if (from >= log.size()) return {};
    return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
}

base::Result<void> ManagedProcess::send_line(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return base::fail("command holds a line break: send one console command at a time");
    if (!input_.is_open()) return {};
    std::string line(text);
    line.push_back('\n');
    (void)platform::write_all(input_.get(), line);
    return {};
}

void ManagedProcess::stop(std::chrono::milliseconds grace, std::chrono::milliseconds poll) {
    (void)send_line("stop");
    const auto began = std::chrono::steady_clock::now();
    while (run_state().running && std::chrono::steady_clock::now() - began < grace) std::this_thread::sleep_for(poll);
    if (run_state().running) kill();
}

void ManagedProcess::kill() {
    if (kill_) kill_();
}

// Afterwards send_line writes nothing and kill does nothing, so stop can no longer end the child.
// The log and run state stay readable, as they live in the shared block.
void ManagedProcess::release() {
    input_.reset();
    kill_ = nullptr;
}

}  // namespace mcp
