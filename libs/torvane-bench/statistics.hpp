// The numbers of a benchmark report: one phase's frame-time statistics and
// the summary of a named set of samples, every result rounded to three decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "torvane-bench/torvane-bench.hpp"

namespace bench {

// Rounded to three decimals, halves away from zero.
double r3(double x);
// Which of the 24 frame-time buckets a time falls in.
std::size_t histogram_bucket(double ms);

// None when no frame time is finite.
std::optional<Frames> phase_statistics(std::string phase, std::uint32_t repeat, std::span<const float> frame_ms,
                                       std::span<const float> cpu_ms, std::span<const float> gpu_ms);
// No samples: nothing changes. Replaces a summary of the same name.
void add_metric(Report& report, std::string_view name, std::span<const double> samples);

}  // namespace bench
