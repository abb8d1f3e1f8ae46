/*
 * Starts an upload of the outbox on a detached thread as the program ends, and waits for it no
 * longer than the given time.
 */
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/threads.hpp"
#include "telemetry/telemetry.hpp"

namespace telemetry {

void send_outbox_at_exit(Context context, std::chrono::milliseconds wait) {
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    // Shared with the sender, which may still lock and signal after a timed-out wait has returned.
    auto done = std::make_shared<Done>();
    auto sender = platform::start_thread("telemetry-exit", [context = std::move(context), done] {
        (void)upload_telemetry_now(context);
        const std::lock_guard lock(done->mutex);
        done->done = true;
        done->changed.notify_all();
    });
    sender.detach();
    std::unique_lock lock(done->mutex);
    done->changed.wait_for(lock, wait, [&] { return done->done; });
}

}  // namespace telemetry
