// A clock the test steps by hand, monotonic and wall time together.
#pragma once

#include <chrono>

#include "perf/perf.hpp"

namespace perf_test {

struct FakeClock {
    perf::Instant now{std::chrono::hours(1)};
    perf::WallTime wall{std::chrono::seconds(1772694249)};  // 2026-03-05T07:04:09Z
    perf::Clocks clocks() {
        return {[this] { return now; }, [this] { return wall; }};
    }
    void step(std::chrono::nanoseconds span) {
        now += span;
        wall += std::chrono::duration_cast<perf::WallTime::duration>(span);
    }
};

}  // namespace perf_test
