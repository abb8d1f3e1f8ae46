/*
 * Checks the numbers behind a report against known results. phase_statistics reduces a list of
 * frame times to percentiles, average and low frame rates and a histogram; add_metric stores a
 * summary of samples under a name in the report. Figures are rounded to three decimals, so
 * expected values are given rounded or passed through r3 first.
 */
#include "torvane-bench/statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using bench::phase_statistics;

TEST(PhaseStatistics, FourFramesGiveTheWholeEntry) {
    // Sorted, these are 10, 20, 30 and 40 ms, 100 ms in all, so 4 frames in 0.1 s average 40 fps.
    // The median is the 2nd of 4, an observed time and not the 25 between the middle two; 95% of 4
    // rounds up to the 4th, 40 ms.
    const std::vector<float> times = {30, 10, 40, 20};
    const auto f = phase_statistics("pages", 2, times, {}, {});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->phase, "pages");
    EXPECT_EQ(f->repeat, 2u);
    EXPECT_EQ(f->frames, 4u);
    EXPECT_DOUBLE_EQ(f->seconds, 0.1);
    EXPECT_DOUBLE_EQ(f->avg_fps, 40.0);
    EXPECT_DOUBLE_EQ(f->low_1pct_fps, 25.0);
    EXPECT_DOUBLE_EQ(f->low_01pct_fps, 25.0);
    EXPECT_DOUBLE_EQ(f->p50_ms, 20.0);
    for (const double v : {f->p95_ms, f->p99_ms, f->p999_ms, f->max_ms}) EXPECT_DOUBLE_EQ(v, 40.0);
    EXPECT_FALSE(f->cpu_p50_ms);
    EXPECT_FALSE(f->gpu_p50_ms);
    // The frames of 10, 20, 30 and 40 ms fall in four different buckets; the other 20 stay in the
    // histogram as zeros.
    std::vector<std::uint64_t> want(24, 0);
    for (const int bucket : {9, 13, 14, 16}) want[bucket] = 1;
    EXPECT_EQ(f->histogram, want);
}

TEST(PhaseStatistics, TheLowsTakeTheSlowestFramesByTheCeilingOfTheirShare) {
    std::vector<float> times(1000, 16.0f);
    // The 11 slowest add up to 10 x 16 + 100 = 260 ms, and 11 x 1000 / 260 is 42.308 fps.
    times.push_back(100);
    const auto f = phase_statistics("ui", 0, times, {}, {});
    ASSERT_TRUE(f);
    // k = ceil(10.01) = 11: ten 16 ms frames and the 100 ms one.
    EXPECT_DOUBLE_EQ(f->low_1pct_fps, 42.308);
    // k = ceil(1.001) = 2.
    EXPECT_DOUBLE_EQ(f->low_01pct_fps, bench::r3(2000.0 / 116));
}

TEST(PhaseStatistics, NonFiniteTimesAreDroppedBeforeAnything) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(phase_statistics("ui", 0, std::vector<float>{nan, nan}, {}, {}));
    EXPECT_FALSE(phase_statistics("ui", 0, std::vector<float>{}, {}, {}));

    const std::vector<float> times = {nan, 10, inf, 30};
    const std::vector<float> cpu_nan = {nan};
    // The GPU list is filtered by itself, not frame by frame: 1, 2 and 3 remain and the median is
    // 2.
    const std::vector<float> gpu = {3, 1, nan, 2};
    const auto f = phase_statistics("ui", 0, times, cpu_nan, gpu);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->frames, 2u);
    EXPECT_DOUBLE_EQ(f->max_ms, 30.0);
    EXPECT_FALSE(f->cpu_p50_ms);
    EXPECT_EQ(f->gpu_p50_ms, 2.0);
}

TEST(PhaseStatistics, BucketsCompareTheWidenedTime) {
    struct Case {
        float ms;
        std::size_t bucket;
    };
    // -1 shares the first bucket with 0, and 1000 and 5000 share the last, so times beyond either
    // end are still counted.
    const Case cases[] = {
        {16.67f, 12},  // the float lies just above the double 16.67
        {8.33f, 7},    // and this one just below 8.33
        {66.67f, 17}, {16.669f, 11}, {5000, 23}, {1000, 23}, {-1, 0}, {0, 0}, {4.17f, 4}, {250, 21},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bench::histogram_bucket(static_cast<double>(c.ms)), c.bucket) << c.ms;
        const auto f = phase_statistics("ui", 0, std::vector<float>{c.ms}, {}, {});
        ASSERT_TRUE(f);
        EXPECT_EQ(f->histogram[c.bucket], 1u) << c.ms;
    }
}

TEST(AddMetric, SummarisesTheSamples) {
    bench::Report report;
    bench::add_metric(report, "one", std::vector<double>{12.3456});
    const auto& one = report.metrics.at("one");
    EXPECT_EQ(one.n, 1u);
    EXPECT_DOUBLE_EQ(one.mean, 12.346);
    EXPECT_DOUBLE_EQ(one.min, 12.346);
    EXPECT_DOUBLE_EQ(one.max, 12.346);
    EXPECT_FALSE(one.stdev);
    EXPECT_FALSE(one.ci95);

    bench::add_metric(report, "three", std::vector<double>{3, 1, 2});
    const auto& three = report.metrics.at("three");
    EXPECT_EQ(three.n, 3u);
    // The squared deviations add up to 2, and dividing by n - 1 = 2 gives a stdev of 1; ci95 is
    // 4.303 x 1 / sqrt(3) = 2.484.
    EXPECT_DOUBLE_EQ(three.mean, 2.0);
    EXPECT_EQ(three.stdev, 1.0);
    EXPECT_EQ(three.ci95, 2.484);
    EXPECT_DOUBLE_EQ(three.min, 1.0);
    EXPECT_DOUBLE_EQ(three.max, 3.0);

    // Adding under a name already there replaces the summary; the samples are not joined.
    bench::add_metric(report, "three", std::vector<double>{7});
    EXPECT_EQ(report.metrics.at("three").n, 1u);
    bench::add_metric(report, "none", std::vector<double>{});
    EXPECT_FALSE(report.metrics.contains("none"));
    EXPECT_EQ(report.metrics.size(), 2u);
}

TEST(AddMetric, StudentsTUpTo31SamplesThenTheNormalOne) {
    struct Case {
        std::size_t n;
        double t;
    };
    // The factor goes by n - 1 degrees of freedom: 12.706 for 1 and 2.042 for 30. At 32 samples it
    // is already 1.96.
    for (const auto& c : {Case{2, 12.706}, Case{31, 2.042}, Case{32, 1.96}, Case{200, 1.96}}) {
        // Alternating 0 and 2 (odd counts end on 0).
        std::vector<double> samples;
        for (std::size_t i = 0; i < c.n; ++i) samples.push_back(i % 2 ? 2 : 0);
        double mean = 0;
        for (const double x : samples) mean += x;
        mean /= static_cast<double>(c.n);
        double squares = 0;
        for (const double x : samples) squares += (x - mean) * (x - mean);
        const double s = std::sqrt(squares / static_cast<double>(c.n - 1));
        bench::Report report;
        bench::add_metric(report, "m", samples);
        EXPECT_EQ(report.metrics.at("m").ci95, bench::r3(c.t * s / std::sqrt(static_cast<double>(c.n)))) << c.n;
    }
}

TEST(AddMetric, NanSamplesLeaveMinAndMaxButMakeTheMeanNan) {
    bench::Report report;
    bench::add_metric(report, "m", std::vector<double>{std::nan(""), 4, 2});
    // NaN spreads through the sum into the mean, but min and max pass over it.
    const auto& m = report.metrics.at("m");
    EXPECT_TRUE(std::isnan(m.mean));
    EXPECT_DOUBLE_EQ(m.min, 2.0);
    EXPECT_DOUBLE_EQ(m.max, 4.0);
}

TEST(Round, HalvesGoAwayFromZero) {
    EXPECT_DOUBLE_EQ(bench::r3(0.0005), 0.001);
    // Rounding halves upwards would give 0 here.
    EXPECT_DOUBLE_EQ(bench::r3(-0.0005), -0.001);
    EXPECT_DOUBLE_EQ(bench::r3(16.6666), 16.667);
}

}  // namespace
