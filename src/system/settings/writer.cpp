/*
 * Passes settings states to one background thread through a single slot. A state moves from
 * queued_ to writing_ and, when its write fails, to failed_, with mutex_ guarding each move. The
 * thread writes and reports with the mutex released; after finish, submit writes on its caller's
 * thread.
 */
#include "settings/writer.hpp"

#include <utility>

#include "platform/threads.hpp"

namespace settings {

Writer::Writer(Write write, Written written) : write_(std::move(write)), written_(std::move(written)) {
    thread_ = platform::start_thread("settings writer", [this] { run(); });
}

Writer::~Writer() { finish(); }

void Writer::submit(Settings state) {
    std::unique_lock lock(mutex_);
    if (!finished_) {
        queued_ = std::move(state);
        changed_.notify_all();
        return;
    }
    // No thread any more: the caller writes, still one write at a time.
    const auto written = write_(state);
    failed_ = written ? std::nullopt : std::optional(std::move(state));
    last_ = written;
    // Held through the write so late callers take turns, released so the callback may use the
    // Writer.
    lock.unlock();
    if (written_) written_(written);
}

std::optional<Settings> Writer::unwritten() const {
    std::lock_guard lock(mutex_);
    // Newest first: a queued state is later than the one being written, which is later than a
    // failed one.
    return queued_ ? queued_ : writing_ ? writing_ : failed_;
}

base::Result<void> Writer::wait_until_written() {
    std::unique_lock lock(mutex_);
    // Never wait here from the thread's own callback: writing_ is still set then.
    changed_.wait(lock, [this] { return !queued_ && !writing_; });
    return last_;
}

void Writer::finish() {
    {
        std::lock_guard lock(mutex_);
        if (finishing_) return;
        finishing_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    std::unique_lock lock(mutex_);
    finished_ = true;
    // A state submitted as the thread was ending.
    auto left = std::exchange(queued_, std::nullopt);
    // submit locks the same mutex, which is not recursive.
    lock.unlock();
    if (left) submit(std::move(*left));
}

void Writer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return queued_ || finishing_; });
        // Testing the queue, not finishing_, gets a last queued state written before the thread
        // ends.
        if (!queued_) return;
        writing_ = std::exchange(queued_, std::nullopt);
        const Settings state = *writing_;
        lock.unlock();
        const auto written = write_(state);
        if (written_) written_(written);
        lock.lock();
        failed_ = written ? std::nullopt : std::move(writing_);
        last_ = written;
        // A moved-from optional still holds a value, so waiters need this reset.
        writing_.reset();
        changed_.notify_all();
    }
}

}  // namespace settings
