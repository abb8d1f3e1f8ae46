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

// The run of exactly that name, else null.
inline const Run* find_run(const Runs& runs, std::string_view name) {
    const auto found = runs.find(std::string(name));
    return found == runs.end() ? nullptr : &found->second;
}

// The first run, in name order, whose name starts with `prefix`, else null.
inline const Run* find_run_starting(const Runs& runs, std::string_view prefix) {
    for (const auto& [name, run] : runs)
        if (name.starts_with(prefix)) return &run;
    return nullptr;
}

// "ratio {ours} / {peer} = {CPU time ratio}" for each pair whose two runs ran.
inline void print_cpu_ratios(const Runs& runs, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [ours, peer] : pairs) {
        const Run* a = find_run(runs, ours);
        const Run* b = find_run(runs, peer);
        if (a && b) std::printf("ratio %s / %s = %.2f\n", ours, peer, a->GetAdjustedCPUTime() / b->GetAdjustedCPUTime());
    }
}

// "{ours} vs {peer}: Torvane takes {x}x the peer's time" for each pair, each
// side the first run whose name starts with it.
inline void print_time_ratios(const Runs& runs, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [ours, peer] : pairs) {
        const Run* a = find_run_starting(runs, ours);
        const Run* b = find_run_starting(runs, peer);
        if (!a || !b || b->GetAdjustedRealTime() <= 0) continue;
        std::printf("%s vs %s: Torvane takes %.2fx the peer's time\n", ours, peer,
                    a->GetAdjustedRealTime() / b->GetAdjustedRealTime());
    }
}

// The median real time of the runs whose names start with `prefix` (the
// rounds of one benchmark), 0 when none ran.
inline double median_time(const Runs& runs, std::string_view prefix) {
    std::vector<double> times;
    for (const auto& [name, run] : runs)
        if (name.starts_with(prefix)) times.push_back(run.GetAdjustedRealTime());
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
