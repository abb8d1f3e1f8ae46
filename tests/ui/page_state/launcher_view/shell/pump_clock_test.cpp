/*
 * Feeds PumpClock made-up times of past runs and checks how long it holds back the next wake. Runs
 * are reported through ran() first, in order, and wake_wait() then answers for one moment. The
 * expected waits count from the end of the last run that applied something: 16 ms, or 80 ms after
 * two updates close together.
 */
#include <gtest/gtest.h>

#include "launcher_view/shell/pump_clock.hpp"

using namespace launcher_view;
using namespace std::chrono_literals;

namespace {

struct PumpRun {
    std::chrono::milliseconds at, took;
    bool applied;
};

}  // namespace

// When a wake is answered after the runs before it, all times from a rested start.
TEST(PumpClock, AWakeWaitsOnlyAfterTheUpdatesBeforeIt) {
    struct Case {
        const char* what;
        std::vector<PumpRun> runs;
        std::chrono::milliseconds wake;
        std::chrono::milliseconds wait;
    };
    // One update ending at 1002 holds wakes until 1018, so 1005 waits 13 ms; a second one ending
    // at 1020 holds them until 1100, so 1025 waits 75 ms.
    const Case cases[] = {
        {"rested: at once", {}, 1000ms, 0ms},
        {"a frame after one update", {{1000ms, 2ms, true}}, 1005ms, 13ms},
        {"two updates in a period: the period", {{1000ms, 2ms, true}, {1018ms, 2ms, true}}, 1025ms, 75ms},
        {"two updates a period apart: a frame", {{1000ms, 2ms, true}, {1090ms, 2ms, true}}, 1095ms, 13ms},
        // The press's and the click's own runs found nothing: the click's job answers at once.
        {"after empty runs: at once", {{1000ms, 1ms, false}, {1040ms, 1ms, false}}, 1045ms, 0ms},
        {"an empty run leaves the frame", {{1000ms, 2ms, true}, {1004ms, 1ms, false}}, 1006ms, 12ms},
        {"an empty run leaves the period",
         {{1000ms, 2ms, true}, {1018ms, 2ms, true}, {1030ms, 1ms, false}},
         1040ms,
         60ms},
    };
    for (const auto& c : cases) {
        PumpClock clock;
        const PumpClock::Clock::time_point zero{};
        for (const auto& run : c.runs) clock.ran(zero + run.at, zero + run.at + run.took, run.applied);
        EXPECT_EQ(clock.wake_wait(zero + c.wake), c.wait) << c.what;
    }
}

TEST(PumpClock, OnTheClockEveryWakeWaitsThePeriod) {
    PumpClock clock;
    const PumpClock::Clock::time_point zero{};
    // The flag applies the 80 ms after a single update: 1002 + 80 = 1082, so 1012 waits 70 ms and
    // 1100 is past it.
    clock.ran(zero + 1000ms, zero + 1002ms, true);
    EXPECT_EQ(clock.wake_wait(zero + 1012ms, true), 70ms);
    EXPECT_EQ(clock.wake_wait(zero + 1100ms, true), 0ms);
}
