// The console table of a benchmark program, then a summary of its own: every
// run is kept by name, so the program can print how its code compares with the
// peer measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench_support {

using Run = benchmark::BenchmarkReporter::Run;
// The last run of each name.
using Runs = std::map<std::string, Run>;
using Summary = std::function<void(const Runs&)>;

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(Summary summary) : summary_(std::move(summary)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) runs_.insert_or_assign(run.benchmark_name(), run);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(runs_);
    }

private:
    Summary summary_;
    Runs runs_;
};

// The run of exactly that name, else null; with repetitions, their median.
inline const Run* find_run(const Runs& runs, std::string_view name) {
    auto found = runs.find(std::string(name) + "_median");
    if (found == runs.end()) found = runs.find(std::string(name));
    return found == runs.end() ? nullptr : &found->second;
}

// Whether a run stands for its benchmark's time: with repetitions that is the
// median of the repetitions (the mean, deviation and variation are no times
// to compare, and only the last repetition is kept by name); without, the run.
inline bool is_time_run(const Runs& runs, const std::string& name, const Run& run) {
    if (run.run_type == Run::RT_Aggregate) return run.aggregate_name == "median";
    return !runs.contains(name + "_median");
}

// "ratio {ours} / {peer} = {CPU time ratio}" for each pair whose two runs ran.
inline void print_cpu_ratios(const Runs& runs, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [ours, peer] : pairs) {
        const Run* a = find_run(runs, ours);
        const Run* b = find_run(runs, peer);
        if (a && b) std::printf("ratio %s / %s = %.2f\n", ours, peer, a->GetAdjustedCPUTime() / b->GetAdjustedCPUTime());
    }
}

// The first run, in name order, whose name starts with `prefix` and that
// stands for its benchmark's time, else null.
inline const Run* find_run_starting(const Runs& runs, std::string_view prefix) {
    for (const auto& [name, run] : runs)
        if (name.starts_with(prefix) && is_time_run(runs, name, run)) return &run;
    return nullptr;
}

// Our time over the peer's, each side the first time run whose name starts
// with it; 0 when either did not run.
inline double time_ratio(const Runs& runs, std::string_view ours, std::string_view peer) {
    const Run* a = find_run_starting(runs, ours);
    const Run* b = find_run_starting(runs, peer);
    if (!a || !b || b->GetAdjustedRealTime() <= 0) return 0;
    return a->GetAdjustedRealTime() / b->GetAdjustedRealTime();
}

// "{ours} vs {peer}: Torvane takes {x}x the peer's time" for each pair whose
// two sides ran.
inline void print_time_ratios(const Runs& runs, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [ours, peer] : pairs)
        if (const double ratio = time_ratio(runs, ours, peer); ratio > 0)
            std::printf("%s vs %s: Torvane takes %.2fx the peer's time\n", ours, peer, ratio);
}

// The median of `values` (the upper one of an even count), 0 of none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median real time of the time runs whose names start with `prefix` (the
// rounds of one benchmark), 0 when none ran.
inline double median_time(const Runs& runs, std::string_view prefix) {
    std::vector<double> times;
    for (const auto& [name, run] : runs)
        if (name.starts_with(prefix) && is_time_run(runs, name, run)) times.push_back(run.GetAdjustedRealTime());
    return median(std::move(times));
}

// The run of round `round` of a benchmark registered as "{name}/round:{round}",
// whatever options the library added to the name after it; else null.
inline const Run* find_round(const Runs& runs, std::string_view name, int round) {
    const std::string exact = std::string(name) + "/round:" + std::to_string(round);
    if (const Run* run = find_run(runs, exact)) return run;
    for (const auto& [key, run] : runs)
        if (key.starts_with(exact + "/") && is_time_run(runs, key, run)) return &run;
    return nullptr;
}

// The median over the rounds of each round's own ratio, the peer's time over
// ours (above 1: ours is faster), real time or CPU time; 0 when no round ran
// both sides. A pair run one after the other shares its moment's load.
inline double median_round_ratio(const Runs& runs, std::string_view ours, std::string_view peer, int rounds,
                                 bool cpu_time = false) {
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const Run* a = find_round(runs, ours, round);
        const Run* b = find_round(runs, peer, round);
        if (!a || !b || a->error_occurred || b->error_occurred) continue;
        const double x = cpu_time ? a->GetAdjustedCPUTime() : a->GetAdjustedRealTime();
        const double y = cpu_time ? b->GetAdjustedCPUTime() : b->GetAdjustedRealTime();
        if (x > 0) ratios.push_back(y / x);
    }
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

// Runs the benchmarks the command line selects, then `summary`.
inline int run_benchmarks(int argc, char** argv, Summary summary) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
