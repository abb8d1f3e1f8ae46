/*
 * Turns a landscape, a time and a pointer offset into runs of coloured cells, keeping no state
 * between calls, so a frame can be drawn without the one before it. The cloud and sun painters
 * walk their cells row by row, left to right, and hand each visible one to push_run. That order is
 * what lets push_run join neighbours by looking at the last run alone.
 */
#include "scene/overlay.hpp"

#include <algorithm>
#include <cmath>

#include "scene/conversions.hpp"

namespace scene {
namespace {

std::uint32_t mix_toward(std::uint32_t colour, double r, double g, double b, double f) {
    const double target[3] = {r, g, b};
    std::uint32_t out = 0;
    int i = 0;
    for (int shift : {16, 8, 0}) {
        const double c = channel(colour, shift);
        out |= trunc_channel(c + (target[i++] - c) * f) << shift;
    }
    return out;
}

// The underside takes on sunlight by column, so it changes as the cloud drifts. glow is at most 1
// and underlight at most 0.5 in generated clouds, so the mix factor peaks at 1, the pure target
// colour.
std::uint32_t cloud_cell_colour(const Landscape& land, const Cloud& cloud, std::uint8_t value, std::int32_t x) {
    if (value == 2) {
        const double glow = land.glow.empty() ? 0 : land.glow[static_cast<std::size_t>(std::clamp(x, 0, land.cols - 1))];
        return mix_toward(cloud.colour, 255, 178, 124, glow * 0.5 + cloud.underlight);
    }
    if (value == 3) return mix_toward(cloud.colour, 243, 166, 189, 0.14);
    return cloud.colour;
}

void draw_clouds(const Landscape& land, double t, double px, std::vector<PixelRun>& runs) {
    for (const auto& cloud : land.clouds) {
        // The span leaves 8 spare columns on either side, so a cloud wraps while out of view. With
        // 320 columns and a width of 40 it is 376: position 0 puts the left edge at -48, position
        // 375 at 327.
        const double span = land.cols + 16.0 + cloud.width;
        double pos = cloud.x + cloud.speed * t - 3 * cloud.parallax * px;
        // fmod keeps the sign, so a second pass lifts negatives: -5 in a span of 376 becomes 371.
        pos = std::fmod(std::fmod(pos, span) + span, span);
        const std::int32_t left = to_i32(std::floor(pos + 0.5)) - cloud.width - 8;
        for (std::int32_t i = 0; i < cloud.height; ++i) {
            const std::int32_t y = cloud.row + i;
            if (y < 0 || y >= land.rows) continue;
            for (std::int32_t j = 0; j < cloud.width; ++j) {
                const std::uint8_t v = cloud.cells[static_cast<std::size_t>(i) * cloud.width + j];
                if (v == 0) continue;
                const std::int64_t x = static_cast<std::int64_t>(left) + j;
                if (x < 0 || x >= land.cols) continue;
                const auto xi = static_cast<std::int32_t>(x);
                push_run(land, runs, xi, y, cloud_cell_colour(land, cloud, v, xi));
            }
        }
    }
}

void draw_sun(const Landscape& land, double t, double px, std::vector<PixelRun>& runs) {
    const double sx = std::floor(0.5 - 1.5 * px) + land.sun_col;
    const double cy = land.sun_row;
    const double r = land.sun_radius;
    const double period = std::max(std::round(r / 5), 4.0);
    const double scroll = 2.2 * t;
    const double first = std::max(std::ceil(cy - r), 0.0);
    const double last = std::min(std::floor(cy + r), static_cast<double>(land.rows) - 1);
    for (double i = first; i <= last; ++i) {
        const double dy = i + 0.5 - cy;
        const double q = r * r - dy * dy;
        // Also drops every row when the radius is 0, which keeps the division by 2 * r below from
        // running on zero.
        if (q <= 0) continue;
        const double f = (dy + r) / (2 * r);
        if (f > 0.38) {
            // Gaps start below 38 % of the disc and widen downward from 1 row to 60 % of the
            // period plus 1. For radius 23 the period is 5, so gaps reach nearly 4 rows; skipped
            // rows leave the clouds behind visible.
            const double gap = (f - 0.38) / 0.62 * period * 0.6 + 1;
            double m = std::fmod(i - cy - scroll, period);
            if (m < 0) m += period;
            if (gap > m) continue;
        }
        const double u = 6 * f;
        const auto k = static_cast<std::size_t>(std::clamp(std::floor(u), 0.0, 6.0));
        const std::uint32_t lo = sun_bands[k], hi = sun_bands[std::min<std::size_t>(k, 5) + 1];
        std::uint32_t colour = 0;
        for (int shift : {16, 8, 0}) {
            const double a = channel(lo, shift), b = channel(hi, shift);
            colour |= trunc_channel(a + (b - a) * (u - static_cast<double>(k))) << shift;
        }
        const double half = std::sqrt(q);
        const std::int32_t from = std::max(to_i32(std::floor(sx - half + 0.5)), 0);
        const std::int32_t to = std::min(to_i32(std::floor(sx + half + 0.5)), land.cols);
        for (std::int32_t x = from; x < to; ++x) push_run(land, runs, x, static_cast<std::int32_t>(i), colour);
    }
}

}  // namespace

void push_run(const Landscape& land, std::vector<PixelRun>& runs, std::int32_t x, std::int32_t y,
              std::uint32_t colour) {
    // h rises from 0 at haze_top to 1 at the skyline and falls back toward haze_bottom. The range
    // test keeps both divisors positive. Colours are compared after hazing, so the haze can split
    // a run.
    if (y >= std::max(land.haze_top, 0) && y < std::min(land.haze_bottom, land.rows) && !land.glow.empty()) {
        const double h = y < land.skyline
                             ? static_cast<double>(y - land.haze_top) / (land.skyline - land.haze_top)
                             : 1 - static_cast<double>(y - land.skyline) / (land.haze_bottom - land.skyline);
        const double g = land.glow[static_cast<std::size_t>(std::clamp(x, 0, land.cols - 1))];
        colour = mix_toward(colour, 224, 105, 124, (0.3 * g + 0.16) * h * h);
    }
    if (!runs.empty()) {
        auto& last = runs.back();
        if (last.y == y && last.colour == colour && static_cast<std::int64_t>(last.x) + last.length == x) {
            ++last.length;
            return;
        }
    }
    runs.push_back({x, y, 1, colour});
}

std::vector<PixelRun> draw_overlay(const Landscape& land, double t, double px) {
    std::vector<PixelRun> runs;
    if (land.cols < 1 || land.rows < 1) return runs;
    draw_clouds(land, t, px, runs);
    draw_sun(land, t, px, runs);
    return runs;
}

}  // namespace scene
