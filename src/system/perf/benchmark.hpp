// The `benchmark` command's run: the launcher's own program started again
// and again in benchmark mode, each start's measurement read back, the
// release list timed, and everything written as one benchmark report.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "base/error.hpp"
#include "json/value.hpp"
#include "perf/perf.hpp"
#include "torvane-telemetry/item.hpp"

namespace perf {

inline constexpr std::string_view quit_without_measuring = "the launcher window quit without measuring";
inline constexpr std::string_view drew_nothing = "the launcher window drew nothing for 90 s: is the screen locked or asleep?";

struct BenchmarkSetup {
    std::uint64_t repeats = 5;  // at least 1
    base::Result<std::filesystem::path> program;  // the launcher's own file
    std::filesystem::path launcher_home;
    std::filesystem::path temp;  // where the private measurement folder is made
    // One fetch of the game's release list; its sentence on failure.
    std::function<base::Result<void>()> fetch_releases;
    // Offers the report to the outbox, which keeps it only when benchmarks are allowed.
    std::function<void(const telemetry::Item&)> queue;
    std::function<void(const std::string& line)> progress;
    std::string version;
    std::chrono::milliseconds deadline = std::chrono::seconds(90);
    std::chrono::milliseconds poll = std::chrono::milliseconds(50);
    Clocks clocks;
    std::function<bench::Hardware()> hardware = [] { return bench::probe_hardware(); };
};

// The written report's path, or one sentence for the player.
base::Result<std::filesystem::path> run_launcher_benchmark(const BenchmarkSetup& setup);

// The frame times of a measurement's array as 32-bit floats, values that are
// not numbers skipped; none when it is missing or no array.
std::vector<float> sample_numbers(const json::Value* samples);

// The progress line's median and p95: plain indexes into the sorted times,
// not the report's nearest ranks.
std::pair<double, double> progress_median_p95(std::vector<float> scroll);

}  // namespace perf
