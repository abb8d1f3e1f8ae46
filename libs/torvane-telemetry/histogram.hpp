// Frame or tick times of one session, counted in tenth-of-a-millisecond slots
// so a long session costs no more memory than a short one, and turned into the
// summary the performance report carries.
#pragma once

#include <array>
#include <cstdint>

#include "torvane-telemetry/torvane-telemetry.hpp"

namespace telemetry {

class TimingHistogram {
public:
    static constexpr std::size_t last_slot = 5000;  // 500 ms and longer

    // One sample; a slot counts the samples from k/10 ms up to (k+1)/10 ms.
    void add(float ms);

    // Counters, count and longest sample as they are; `summary` reads them.
    std::array<std::uint32_t, last_slot + 1> slots{};
    std::uint64_t count = 0;
    float max_ms = 0;

    Summary summary() const;
};

}  // namespace telemetry
