/*
 * Works out how long a wake waits, from the two fields ran() keeps about the last update.
 */
#include "launcher_view/shell/pump_clock.hpp"

#include <algorithm>

namespace launcher_view {

std::chrono::nanoseconds PumpClock::wake_wait(Clock::time_point now, bool on_the_clock) const {
    const std::chrono::nanoseconds gap = last_early_ || on_the_clock ? period : wake_gap;
    // With the 16 ms gap, a wake 10 ms after the update waits 6 ms; one 20 ms after it, zero.
    return std::max<std::chrono::nanoseconds>(gap - (now - last_update_), std::chrono::nanoseconds::zero());
}

void PumpClock::ran(Clock::time_point started, Clock::time_point ended, bool applied) {
    if (!applied) return;
    last_early_ = started - last_update_ < period;
    last_update_ = ended;
}

}  // namespace launcher_view
