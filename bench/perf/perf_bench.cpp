// The window's per-frame hook against a bare clock read, and one phase's
// frame statistics over a million frames against sorting them with sort -g.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "perf/session.hpp"
#include "platform/process.hpp"
#include "support/scoped.hpp"
#include "torvane-bench/statistics.hpp"

namespace {

namespace fs = std::filesystem;

// Times two pairs in one process: a session's on_frame against a bare steady_clock read, and
// phase_statistics against an external sort. The second pair shares one set of a million values,
// built on first use, held in memory for ours and as text on disk for the peer. The peer's time
// therefore also covers starting a process, parsing the text and piping the sorted result back.
void ours_on_frame(benchmark::State& state) {
    support::TempDir dir;
    std::optional<perf::PerfSession> session;
    perf::PerfSession::Setup setup;
    setup.folder = dir / "benchmarks";
    setup.process_start = std::chrono::steady_clock::now();
    // Drops whatever task it is handed, so no background work competes with the loop.
    setup.in_background = [](std::function<void()>) {};
    setup.binary_bytes = std::nullopt;
    session.emplace(std::move(setup));
    for (auto _ : state) session->on_frame();
    benchmark::DoNotOptimize(session->frame_ms().size());
    // Ends the session after timing, while its temporary folder still exists.
    session.reset();
}

void peer_steady_clock_now(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}

// Frame times of a busy minute: mostly around 16.7 ms, a few slow ones.
struct Times {
    // Must come before file, whose initialiser uses it.
    support::TempDir dir;
    std::vector<float> values;
    fs::path file = dir / "times.txt";
    Times() {
        // A fixed seed gives the same values on every run with the same standard library.
        std::mt19937 random(5);
        std::normal_distribution<float> frame(16.7F, 2.0F);
        std::string text;
        for (int i = 0; i < 1'000'000; ++i) {
            // Every 997th value, starting at i = 0, is slow: 120 to 319 ms, which makes 1,004 slow
            // frames in the million.
            const float v = i % 997 == 0 ? 120.0F + static_cast<float>(random() % 200) : frame(random);
            values.push_back(v);
            text += fmt::format("{}\n", v);
        }
        // The temporary stream closes at the end of this statement, so the text is complete before
        // sort opens it.
        std::ofstream(file, std::ios::binary) << text;
    }
};
// Callers fetch this before their loops, so building the data is not timed.
Times& million() {
    static Times times;
    return times;
}

void ours_phase_statistics_1m(benchmark::State& state) {
    const auto& times = million();
    for (auto _ : state) benchmark::DoNotOptimize(bench::phase_statistics("ui", 0, times.values, {}, {}));
}

void peer_sort_g_1m(benchmark::State& state) {
    const auto& times = million();
    platform::Command command;
    // One thread, to match a single-threaded run; the C locale below fixes the decimal point as a
    // dot.
    command.argv = {"sort", "-g", "--parallel=1", times.file.string()};
    command.environment = {{"LC_ALL", "C"}, {"PATH", "/usr/bin:/bin"}};
    command.out = platform::Stdio::Pipe;
    for (auto _ : state) benchmark::DoNotOptimize(platform::run(command).value().out);
}

BENCHMARK(ours_on_frame);
BENCHMARK(peer_steady_clock_now);
BENCHMARK(ours_phase_statistics_1m)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_sort_g_1m)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
