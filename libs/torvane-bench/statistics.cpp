/*
 * Turns raw frame times and named samples into the rounded figures of a report. phase_statistics
 * drops non-finite frame times and sorts the rest once; the lows, percentiles, maximum and
 * histogram are read off that one ascending list, while CPU and GPU times are filtered apart and
 * yield only a median. add_metric needs no sorting and stores its summary in the report. Rounding
 * comes last in each figure, so no rounded value feeds another.
 */
#include "torvane-bench/statistics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace bench {
namespace {

constexpr std::array<double, 24> bucket_bounds = {0,  1,  2,  3,     4.17, 5,   6,   7,   8.33, 10,  12,  14,
                                                  16.67, 20, 25, 33.33, 40,   50,  66.67, 100, 150,  250, 500, 1000};

// Two-sided 95 % Student's t for n samples (n - 1 degrees of freedom), n from 2 to 31.
constexpr std::array<double, 30> t_values = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                             2.201,  2.179, 2.16,  2.145, 2.131, 2.12,  2.11,  2.101, 2.093, 2.086,
                                             2.08,   2.074, 2.069, 2.064, 2.06,  2.056, 2.052, 2.048, 2.045, 2.042};

// Callers rely on the ascending order. NaN has to go before the sort, as it breaks the ordering
// std::sort requires.
std::vector<double> finite_sorted(std::span<const float> values) {
    std::vector<double> kept;
    kept.reserve(values.size());
    for (const float v : values)
        if (std::isfinite(v)) kept.push_back(static_cast<double>(v));
    std::sort(kept.begin(), kept.end());
    return kept;
}

// Nearest rank, no interpolation.
double percentile(const std::vector<double>& sorted, double p) {
    const auto n = sorted.size();
    // For 10 values, p = 0.95 gives ceil(9.5) = 10, the largest one. The list must not be empty,
    // or the clamp below gets a reversed range.
    auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(n)));
    rank = std::clamp<std::size_t>(rank, 1, n);
    return sorted[rank - 1];
}

std::optional<double> median_of(std::span<const float> values) {
    if (values.empty()) return std::nullopt;
    const auto sorted = finite_sorted(values);
    if (sorted.empty()) return std::nullopt;
    return r3(percentile(sorted, 0.5));
}

double low_fps(const std::vector<double>& sorted, double q) {
    const auto n = sorted.size();
    // At least one frame counts: 250 frames at 0.01 give ceil(2.5) = 3. If the slowest three sum
    // to 90 ms, the result is 3 * 1000 / 90 = 33.333 fps.
    auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(n)));
    k = std::clamp<std::size_t>(k, 1, n);
    double slowest = 0;
    for (auto i = n - k; i < n; ++i) slowest += sorted[i];
    return r3(static_cast<double>(k) * 1000 / slowest);
}

}  // namespace

double r3(double x) { return std::round(x * 1000) / 1000; }

std::size_t histogram_bucket(double ms) {
    // A bound belongs to the bucket it opens: 16 ms stops at 16.67 (index 12) and lands in bucket
    // 11. Times below 0 count in bucket 0, 1000 and more in bucket 23.
    const auto above = std::upper_bound(bucket_bounds.begin(), bucket_bounds.end(), ms);
    return above == bucket_bounds.begin() ? 0 : static_cast<std::size_t>(above - bucket_bounds.begin()) - 1;
}

std::optional<Frames> phase_statistics(std::string phase, std::uint32_t repeat, std::span<const float> frame_ms,
                                       std::span<const float> cpu_ms, std::span<const float> gpu_ms) {
    const auto sorted = finite_sorted(frame_ms);
    if (sorted.empty()) return std::nullopt;
    const auto n = sorted.size();
    double sum = 0;
    for (const double v : sorted) sum += v;

    Frames f;
    f.phase = std::move(phase);
    f.repeat = repeat;
    f.frames = n;
    f.seconds = r3(sum / 1000);
    f.avg_fps = r3(1000 * static_cast<double>(n) / sum);
    f.low_1pct_fps = low_fps(sorted, 0.01);
    f.low_01pct_fps = low_fps(sorted, 0.001);
    f.p50_ms = r3(percentile(sorted, 0.5));
    f.p95_ms = r3(percentile(sorted, 0.95));
    f.p99_ms = r3(percentile(sorted, 0.99));
    f.p999_ms = r3(percentile(sorted, 0.999));
    f.max_ms = r3(sorted.back());
    f.cpu_p50_ms = median_of(cpu_ms);
    f.gpu_p50_ms = median_of(gpu_ms);
    // The values are sorted, so each bucket is one run: walk the bounds alongside.
    std::size_t bucket = 0;
    for (const double v : sorted) {
        while (bucket + 1 < bucket_bounds.size() && bucket_bounds[bucket + 1] <= v) ++bucket;
        ++f.histogram[bucket];
    }
    return f;
}

void add_metric(Report& report, std::string_view name, std::span<const double> samples) {
    if (samples.empty()) return;
    const auto n = samples.size();
    double sum = 0;
    for (const double x : samples) sum += x;
    const double mean = sum / static_cast<double>(n);

    Summary s;
    s.n = n;
    s.mean = r3(mean);
    if (n >= 2) {
        double squares = 0;
        for (const double x : samples) squares += (x - mean) * (x - mean);
        const double sd = std::sqrt(squares / static_cast<double>(n - 1));
        // Two samples use the first entry, 31 the last. For 10 and 12 the deviation is 1.414 and
        // the interval's half-width 12.706 * 1.414 / sqrt(2) = 12.706.
        const double t = n <= 31 ? t_values[n - 2] : 1.96;
        s.stdev = r3(sd);
        s.ci95 = r3(t * sd / std::sqrt(static_cast<double>(n)));
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (const double x : samples) {
        if (std::isnan(x)) continue;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    s.min = r3(low);
    s.max = r3(high);
    report.metrics.insert_or_assign(std::string(name), s);
}

}  // namespace bench
