// A window's settings saves, made on a thread of their own so the window never
// waits for the disk: one write at a time, in the order the states came.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "base/error.hpp"
#include "settings/record.hpp"

namespace settings {

class Writer {
public:
    // Saves one whole state; runs on the writer's thread, or on the caller's
    // once the writer has finished.
    using Write = std::function<base::Result<void>(const Settings&)>;
    // Told each write's outcome, on the thread that wrote it.
    using Written = std::function<void(const base::Result<void>&)>;

    Writer(Write write, Written written);
    // Writes what is still queued first.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Queues `state` for writing. A state still waiting is replaced: only the
    // newest is worth the disk, and each write is a whole state. Once the
    // writer has finished, the state is written at once, here.
    void submit(Settings state);
    // The newest state submitted that the disk does not hold: waiting, being
    // written, or its write failed (until a later one succeeds); none once the
    // disk holds the last one.
    std::optional<Settings> unwritten() const;
    // Returns once every state submitted before the call has been tried:
    // the last write's outcome (success when none failed).
    base::Result<void> wait_until_written();
    // Writes what is queued and ends the thread; later submits write at once.
    void finish();

private:
    void run();

    Write write_;
    Written written_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Settings> queued_;
    std::optional<Settings> writing_;
    std::optional<Settings> failed_;
    base::Result<void> last_ = {};
    bool finishing_ = false;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace settings
