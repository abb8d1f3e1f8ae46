// The launcher measuring itself: the launcher's own app block and size, the
// machine probe, and the clocks every measurement here is taken with.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/error.hpp"
#include "torvane-bench/torvane-bench.hpp"

namespace perf {

using Instant = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// Injected so that sessions, scripts and runs are tested by stepping time.
struct Clocks {
    std::function<Instant()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<WallTime()> wall = [] { return std::chrono::system_clock::now(); };
};

// Readings of this process; none when they cannot be taken.
struct Readings {
    std::function<std::optional<std::uint64_t>()> rss_bytes;
    std::function<std::optional<double>()> cpu_seconds;
    std::function<std::optional<double>()> load_average;
    static Readings of_this_process();
};

// Milliseconds of a span, (whole seconds + nanoseconds / 10^9) x 1000.
double milliseconds(std::chrono::nanoseconds span);
// Milliseconds since 1970, 0 before it.
double epoch_milliseconds(WallTime time);

bench::App launcher_app();
// The size of the running program's file; none when it cannot be read.
std::optional<double> launcher_binary_bytes(const base::Result<std::filesystem::path>& program);
std::optional<double> launcher_binary_bytes();

struct MachineProbe {
    bench::Hardware hardware;
    std::optional<double> load_avg_1m;
    std::optional<std::string> power;
};
// Blocks while it reads the machine: for a background thread only.
MachineProbe probe_machine();

}  // namespace perf
