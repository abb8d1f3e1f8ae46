// When the window's message pump runs next. Runs never overlap (they all run
// on the window's thread). A run that applied something (a job's answer, a
// clocked duty, a toast) is an update of the window: a wake after one is
// answered within a frame of it, and after two updates within one period the
// next waits out the period, so a job that posts often gets at most two a
// period. A run that found nothing to apply (the look a change of the window
// takes at the clock, a click's own) is no update and leaves that count alone:
// the answer to the click's job is applied as soon as it comes.
#pragma once

#include <chrono>

namespace launcher_view {

class PumpClock {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds period{80};
    static constexpr std::chrono::milliseconds wake_gap{16};

    // A wake at `now` (a job answered, a toast showed, the window changed):
    // how long until the run it asks for. `on_the_clock`: every run waits the
    // period (a benchmark's script steps on the pump's rounds).
    std::chrono::nanoseconds wake_wait(Clock::time_point now, bool on_the_clock = false) const;
    // A run that started and ended at these times; `applied`: it changed something.
    void ran(Clock::time_point started, Clock::time_point ended, bool applied);

private:
    // The end of the last update, and whether it came within a period of the one before.
    Clock::time_point last_update_{};
    bool last_early_ = false;
};

}  // namespace launcher_view
