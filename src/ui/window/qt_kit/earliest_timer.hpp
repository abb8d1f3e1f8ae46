// A single-shot timer that keeps only the earliest of the times asked of it:
// a later time waits behind the pending one, an earlier one replaces it.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace qt_kit {

class EarliestTimer {
public:
    explicit EarliestTimer(std::function<void()> fired);
    EarliestTimer(const EarliestTimer&) = delete;
    EarliestTimer& operator=(const EarliestTimer&) = delete;

    // Fires `delay` from now unless a pending time comes no later.
    void arm(std::chrono::nanoseconds delay);
    bool pending() const { return pending_; }
    // Until it fires; none while nothing is pending.
    std::optional<std::chrono::milliseconds> remaining() const;

private:
    QTimer timer_;
    std::function<void()> fired_;
    std::chrono::steady_clock::time_point deadline_;
    bool pending_ = false;
};

}  // namespace qt_kit
