// The landscape's saturating conversions: out-of-range values clamp, NaN is 0.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace scene {

inline std::int32_t to_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

inline std::size_t to_size(double v) {
    if (std::isnan(v) || v <= 0) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::size_t>::max())) return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(v);
}

inline std::uint32_t to_u32_rounded(double v) {
    if (std::isnan(v) || v <= 0) return 0;
    const double r = std::round(v);
    if (r >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(r);
}

// clamp that maps NaN to the low end, so no NaN leaks into indices.
inline double clamp01(double v, double lo = 0, double hi = 1) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

// A channel 0..255 cut toward zero.
inline std::uint32_t trunc_channel(double v) {
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<std::uint32_t>(v);
}

inline double channel(std::uint32_t colour, int shift) { return static_cast<double>((colour >> shift) & 0xFF); }

}  // namespace scene
