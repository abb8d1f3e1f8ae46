// A run of the launcher's window whose test pointer times its steps into a
// file, a line each: their median is the iteration's time, or the run is
// skipped when it did not time them all.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "support/launcher_home.hpp"
#include "support/summary.hpp"

namespace bench_support {

inline bool timed_window_run(benchmark::State& state, std::map<std::string, std::string> env, const std::string& steps,
                             const std::filesystem::path& results, std::size_t expected) {
    std::error_code ec;
    std::filesystem::remove(results, ec);
    env["TORVANE_TEST_POINTER"] = steps;
    const int code = run_program({launcher_program().string()}, env);
    auto times = read_numbers(results);
    if (code != 0 || times.size() != expected) {
        state.SkipWithError(fmt::format("the run timed {} of {} steps (exit {})", times.size(), expected, code).c_str());
        return false;
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime(times[times.size() / 2] / 1e6);
    return true;
}

using WindowBody = void (*)(benchmark::State&);

// Every body once a round, in turn, so a window run and its peer alternate
// (A, B, A, B) and each round's one timed run is kept.
inline int run_window_rounds(int argc, char** argv, std::span<const std::pair<const char*, WindowBody>> bodies,
                             int rounds, Summary summary) {
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, body] : bodies)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), body)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    return run_benchmarks(argc, argv, std::move(summary));
}

}  // namespace bench_support
