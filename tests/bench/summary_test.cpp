/*
 * Builds benchmark results by hand and checks the summary helpers that look up a time, compare two
 * benchmarks and take medians over rounds. The results share one map keyed by full benchmark name,
 * which `add` fills and the helpers read.
 */
#include "support/summary.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using bench_support::Run;
using bench_support::Runs;

// A run as the library reports it: `aggregate` empty for one repetition's run.
void add(Runs& runs, const std::string& name, double ms, const std::string& aggregate = {}) {
    Run run;
    run.run_name.function_name = name;
    run.iterations = 1;
    run.real_accumulated_time = ms / 1e3;
    // The library keeps seconds: 30 ms is stored as 0.03 and, with one iteration and a millisecond
    // unit, reads back as 30.
    run.cpu_accumulated_time = ms / 1e3;
    run.time_unit = benchmark::kMillisecond;
    if (!aggregate.empty()) {
        run.run_type = Run::RT_Aggregate;
        run.aggregate_name = aggregate;
        if (aggregate == "cv") run.aggregate_unit = benchmark::kPercentage;
    }
    // The full name includes the aggregate's, so a median doesn't replace the plain run of the
    // same benchmark.
    runs.insert_or_assign(run.benchmark_name(), run);
}

// The four aggregates of `name` with repetitions: the median is `median` ms.
void add_repeated(Runs& runs, const std::string& name, double median, bool aggregates_only) {
    if (!aggregates_only) add(runs, name, median * 3);  // the last repetition, kept by name
    add(runs, name, median * 1.1, "mean");
    add(runs, name, median, "median");
    add(runs, name, median * 0.2, "stddev");
    add(runs, name, 0.05, "cv");
}

TEST(BenchSummary, ABenchmarksTimeIsItsMedianWithRepetitionsAndItsRunWithout) {
    for (const bool aggregates_only : {true, false}) {
        SCOPED_TRACE(aggregates_only);
        Runs runs;
        add_repeated(runs, "BM_Ours", 30, aggregates_only);
        add_repeated(runs, "BM_Peer", 10, aggregates_only);
        EXPECT_DOUBLE_EQ(bench_support::time_ratio(runs, "BM_Ours", "BM_Peer"), 3.0);
        // Catches a plain run taken for the median: it would give 90 here, while the ratio above
        // would stay 90 / 30 = 3.
        EXPECT_DOUBLE_EQ(bench_support::find_run(runs, "BM_Ours")->GetAdjustedRealTime(), 30);
    }
    Runs single;
    add(single, "BM_Ours/real_time", 8);
    add(single, "BM_Peer/real_time", 4);
    EXPECT_DOUBLE_EQ(bench_support::time_ratio(single, "BM_Ours", "BM_Peer"), 2.0);
    EXPECT_DOUBLE_EQ(bench_support::time_ratio(single, "BM_Ours", "BM_Missing"), 0);
}

TEST(BenchSummary, RoundsWithRepetitionsCountEachRoundsMedianOnce) {
    Runs runs;
    add_repeated(runs, "Ours/round:0/real_time", 20, false);
    add_repeated(runs, "Ours/round:1/real_time", 40, false);
    add_repeated(runs, "Ours/round:2/real_time", 30, false);
    add_repeated(runs, "Peer/round:0/real_time", 10, true);
    add_repeated(runs, "Peer/round:1/real_time", 10, true);
    add_repeated(runs, "Peer/round:2/real_time", 10, true);
    EXPECT_DOUBLE_EQ(bench_support::median_time(runs, "Ours/"), 30);
    EXPECT_DOUBLE_EQ(bench_support::find_round(runs, "Ours", 1)->GetAdjustedRealTime(), 40);
    // The rounds give 10/20, 10/40 and 10/30, whose median is 10/30. This ratio is the second name
    // over the first, the reverse of `time_ratio`.
    EXPECT_DOUBLE_EQ(bench_support::median_round_ratio(runs, "Ours", "Peer", 3), 10.0 / 30);
}

}  // namespace
