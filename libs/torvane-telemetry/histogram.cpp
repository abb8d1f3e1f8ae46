/*
 * Counts samples into fixed slots and condenses them into a summary on request. `add` does
 * constant work for each sample; `summary` walks the slots to fill the coarser buckets and to find
 * the percentiles, and changes nothing, so it can be called in mid-session.
 */
#include "torvane-telemetry/histogram.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telemetry {
namespace {

// The upper bounds of buckets 0 to 12, compared with a slot's lower edge;
// just below the round values so that slot 40 (4.0 ms) starts bucket 1.
constexpr std::array<float, 13> bucket_bounds = {3.99f,  5.99f,  7.99f,  9.99f,  11.99f, 13.99f, 16.69f,
                                                 19.99f, 24.99f, 33.29f, 49.99f, 99.99f, 249.99f};

// Slot 39 has the edge 3.9 and falls in bucket 0; slot 2500, at 250.0, passes every bound and
// lands in the open last bucket, 13.
std::size_t bucket_of(std::size_t slot) {
    const float edge = static_cast<float>(slot) / 10.0f;
    for (std::size_t b = 0; b < bucket_bounds.size(); ++b)
        if (edge < bucket_bounds[b]) return b;
    return bucket_bounds.size();
}

float tenths(float ms) { return std::round(ms * 10.0f) / 10.0f; }

}  // namespace

void TimingHistogram::add(float ms) {
    if (!(ms >= 0)) ms = 0;  // NaN and negative times count as no time at all
    const float slot = std::floor(ms * 10.0f);
    // The comparison is made in float before the cast, since casting infinity or a huge value to
    // an integer is undefined.
    const auto k = slot >= static_cast<float>(last_slot) ? last_slot : static_cast<std::size_t>(slot);
    // A full slot stays at its maximum instead of wrapping to zero.
    if (slots[k] != std::numeric_limits<std::uint32_t>::max()) ++slots[k];
    ++count;
    max_ms = std::max(max_ms, ms);
}

Summary TimingHistogram::summary() const {
    Summary summary;
    summary.count = count;
    summary.buckets.assign(bucket_bounds.size() + 1, 0);
    for (std::size_t k = 0; k <= last_slot; ++k) {
        auto& bucket = summary.buckets[bucket_of(k)];
        const std::uint64_t sum = std::uint64_t{bucket} + slots[k];
        bucket = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
    }
    // Finds the slot holding the sample of rank ceil(q * count): for five samples and q = 0.5 that
    // is the third. It answers with the slot's upper edge, capped at the longest sample, so a lone
    // 4.03 gives 4.03 and not 4.1. The last slot has no upper edge and gives the longest sample.
    // With no samples the rank is still 1, no slot reaches it, and the result is 0.
    auto percentile = [&](double q) {
        const double target = std::max(1.0, std::ceil(q * static_cast<double>(count)));
        std::uint64_t running = 0;
        for (std::size_t k = 0; k <= last_slot; ++k) {
            running += slots[k];
            if (static_cast<double>(running) >= target)
                return k == last_slot ? max_ms : std::min(max_ms, static_cast<float>(k + 1) / 10.0f);
        }
        return max_ms;
    };
    summary.p50_ms = tenths(percentile(0.5));
    summary.p95_ms = tenths(percentile(0.95));
    summary.p99_ms = tenths(percentile(0.99));
    summary.max_ms = tenths(max_ms);
    return summary;
}

}  // namespace telemetry
