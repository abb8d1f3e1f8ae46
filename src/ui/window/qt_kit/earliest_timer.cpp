#include "qt_kit/earliest_timer.hpp"

#include <utility>

namespace qt_kit {

EarliestTimer::EarliestTimer(std::function<void()> fired) : fired_(std::move(fired)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        pending_ = false;
        fired_();
    });
}

void EarliestTimer::arm(std::chrono::nanoseconds delay) {
    const auto deadline = std::chrono::steady_clock::now() + delay;
    if (pending_ && deadline_ <= deadline) return;
    pending_ = true;
    deadline_ = deadline;
    // Rounded up, so it never fires before the time asked; starting again drops the old time.
    timer_.start(std::chrono::duration_cast<std::chrono::milliseconds>(delay + std::chrono::microseconds(999)));
}

std::optional<std::chrono::milliseconds> EarliestTimer::remaining() const {
    if (!pending_) return std::nullopt;
    return std::chrono::milliseconds(timer_.remainingTime());
}

}  // namespace qt_kit
