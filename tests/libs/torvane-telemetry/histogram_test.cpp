#include "torvane-telemetry/histogram.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using telemetry::TimingHistogram;

TEST(TimingHistogram, AnEmptyOneSummarisesToZeros) {
    const auto summary = TimingHistogram{}.summary();
    EXPECT_EQ(summary.count, 0u);
    EXPECT_EQ(summary.p50_ms, 0.0f);
    EXPECT_EQ(summary.p99_ms, 0.0f);
    EXPECT_EQ(summary.max_ms, 0.0f);
    EXPECT_EQ(summary.buckets, std::vector<std::uint32_t>(14, 0));
}

TEST(TimingHistogram, SlotsFallIntoTheirBuckets) {
    struct Case {
        std::size_t slot;
        std::size_t bucket;
    };
    // The bucket edges sit just below the round times: 16.6 ms is still
    // bucket 6, 16.7 ms starts bucket 7.
    const Case cases[] = {{0, 0},   {39, 0},   {40, 1},   {49, 1},    {166, 6},   {167, 7},
                          {332, 9}, {333, 10}, {2499, 12}, {2500, 13}, {5000, 13}};
    for (const auto& c : cases) {
        TimingHistogram h;
        h.slots[c.slot] = 1;
        h.count = 1;
        std::vector<std::uint32_t> expected(14, 0);
        expected[c.bucket] = 1;
        EXPECT_EQ(h.summary().buckets, expected) << "slot " << c.slot;
    }
}

TEST(TimingHistogram, PercentilesTakeTheSlotsUpperEdgeCappedAtTheLongestSample) {
    TimingHistogram one;
    one.add(4.93f);  // slot 49; its upper edge 5.0 is capped at 4.93
    auto s = one.summary();
    EXPECT_EQ(s.count, 1u);
    EXPECT_EQ(s.buckets[1], 1u);
    for (float v : {s.p50_ms, s.p95_ms, s.p99_ms, s.max_ms}) EXPECT_FLOAT_EQ(v, 4.9f);

    TimingHistogram spread;
    for (int i = 0; i < 90; ++i) spread.add(10.04f);  // slot 100
    for (int i = 0; i < 10; ++i) spread.add(31.0f);   // slot 310
    s = spread.summary();
    EXPECT_FLOAT_EQ(s.p50_ms, 10.1f);
    EXPECT_FLOAT_EQ(s.p95_ms, 31.0f);  // 31.1 capped at the longest sample
    EXPECT_FLOAT_EQ(s.max_ms, 31.0f);

    TimingHistogram slow;
    slow.add(900.0f);
    slow.add(650.0f);
    s = slow.summary();
    EXPECT_EQ(s.buckets[13], 2u);
    EXPECT_FLOAT_EQ(s.p50_ms, 900.0f);  // the last slot has no upper edge

    // More samples counted than the slots hold: unreached targets give the maximum.
    TimingHistogram short_of_count;
    short_of_count.slots[10] = 1;
    short_of_count.count = 10;
    short_of_count.max_ms = 42.0f;
    s = short_of_count.summary();
    EXPECT_FLOAT_EQ(s.p50_ms, 42.0f);
    EXPECT_FLOAT_EQ(s.p99_ms, 42.0f);
}

TEST(TimingHistogram, BucketSumsStopAtTheLargestCounter) {
    TimingHistogram h;
    h.slots[0] = 0xFFFFFFF0u;
    h.slots[1] = 0xFFu;
    h.count = 1;
    EXPECT_EQ(h.summary().buckets[0], 0xFFFFFFFFu);
}

}  // namespace
