/*
 * Builds a landscape from width and height alone, with no clock, so equal sizes give equal scenes.
 * make_landscape first sets the grid, skyline, sun and haze rows, which the builders then read
 * from the shared Landscape. One generator seeded with 7 runs through stars, clouds, trees and
 * lights in that order, so an extra draw in one changes whatever follows. The hill ranges use
 * generators of their own and stay outside that chain.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "scene/conversions.hpp"
#include "scene/masks.hpp"
#include "scene/scene.hpp"

namespace scene {

// Steps the state and scrambles a copy, relying on unsigned 32-bit wrap-around. The result is at
// least 0 and below 1, so floor(3 * next()) is 0, 1 or 2.
double Mulberry32::next() {
    state_ += 0x6D2B79F5u;
    std::uint32_t t = state_;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return static_cast<double>(t ^ (t >> 14)) / 4294967296.0;
}

namespace {

constexpr double two_pi = 2 * std::numbers::pi;

// Places about one star per 5200 square pixels of sky. A star of size 1.8 takes one draw fewer
// than a smaller one, so the draws per star vary and their order is part of the picture.
void make_stars(Landscape& land, Mulberry32& r) {
    const double sky_px = land.cell_px * land.skyline;
    const std::size_t count = to_size(std::floor(land.width * sky_px / 5200 + 0.5));
    for (std::size_t n = 0; n < count; ++n) {
        Star star;
        star.x = r.next() * land.width;
        star.y = std::pow(r.next(), 1.8) * sky_px * 0.75 + 2;
        star.size = r.next() < 0.15 ? 1.8 : 1 + 0.4 * r.next();
        const bool bright = r.next() < 0.1;
        star.brightness = bright ? 0.8 + 0.2 * r.next() : 0.25 + 0.4 * r.next();
        star.phase = two_pi * r.next();
        star.rate = 0.5 + 2 * r.next();
        star.sparkles = r.next() < 0.06;
        star.cool = r.next() < 0.35;
        land.stars.push_back(star);
    }
}

// One stepped mound from the bottom row up over columns start..end-1.
void fill_cloud_steps(Cloud& cloud, Mulberry32& r, double start, double end) {
    std::int32_t free_rows = cloud.height;
    std::int32_t level = cloud.height - 1;
    // Each pass lays one or two rows, then pulls both ends in by at least one column, so the loop
    // ends. From a span of 40, each side loses 2 to 10 columns.
    while (end - start > 3) {
        const auto d = static_cast<std::int32_t>(std::floor(2 * r.next()));
        const std::int32_t rows = std::min(free_rows, d + 1);
        for (std::int32_t k = 0; k < rows; ++k, --level)
            for (auto c = to_i32(start); c < to_i32(end); ++c)
                if (c >= 0 && c < cloud.width && level >= 0) cloud.cells[level * cloud.width + c] = 1;
        free_rows -= rows;
        const double span = end - start;
        const double a = std::max(1.0, std::floor((0.06 + 0.2 * r.next()) * span + 0.5));
        const double b = std::max(1.0, std::floor((0.06 + 0.2 * r.next()) * span + 0.5));
        start += a;
        end -= b;
        if (free_rows <= 0) break;
    }
}

// Works in place from the top: the cell above may already hold its class, but filled cells stay
// non-zero, so the emptiness test still holds. The bottom row is tested first, so a cloud one row
// high is all 2.
void classify(Cloud& cloud) {
    for (std::int32_t y = 0; y < cloud.height; ++y)
        for (std::int32_t x = 0; x < cloud.width; ++x) {
            auto& cell = cloud.cells[y * cloud.width + x];
            if (!cell) continue;
            if (y == cloud.height - 1) cell = 2;
            else if (y == 0 || !cloud.cells[(y - 1) * cloud.width + x]) cell = 3;
            else cell = 1;
        }
}

// Moves a palette colour 55 % toward a cloud tone. k is 0 down to 45 % of the skyline and 1 at it,
// taking the tone from (95, 44, 124) to (201, 89, 133); at the skyline m is 11, so the base is
// sky_colours[11].
std::uint32_t cloud_colour(double row, double skyline) {
    const double m = std::pow(clamp01(row / skyline), 2.3) * 11;
    const auto i = std::clamp(to_i32(std::floor(m)), 0, 13);
    const double k = clamp01((row - 0.45 * skyline) / (0.55 * skyline));
    const double target[3] = {std::trunc(95 + 106 * k * k), std::trunc(44 + 45 * k * k), std::trunc(124 + 9 * k * k)};
    std::uint32_t colour = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const int shift = 16 - 8 * ch;
        const double lo = channel(sky_colours[i], shift);
        const double hi = channel(sky_colours[std::min(i, 13) + 1], shift);
        const double base = trunc_channel(lo + (hi - lo) * (m - i));
        colour |= trunc_channel(base + (target[ch] - base) * 0.55) << shift;
    }
    return colour;
}

void make_cloud(Landscape& land, Mulberry32& r, double row, double w, double h, double speed, double parallax) {
    const double rx = r.next();
    Cloud cloud;
    cloud.width = to_i32(std::floor(w + 0.5));
    cloud.height = to_i32(std::floor(h + 0.5));
    if (cloud.width < 1 || cloud.height < 1 ||
        static_cast<double>(cloud.width) * cloud.height > 1e8) {
        cloud.width = std::max(cloud.width, 0);
        cloud.height = std::max(cloud.height, 0);
    } else {
        cloud.cells.assign(static_cast<std::size_t>(cloud.width) * cloud.height, 0);
    }
    if (!cloud.cells.empty()) fill_cloud_steps(cloud, r, 0, cloud.width);
    // Wide clouds get a second mound three times in four. Filling only sets cells, so the mounds
    // merge; classify has to wait for both, since the second may cover a top edge of the first.
    if (cloud.width > 24 && r.next() < 0.75) {
        const double start = std::floor((0.1 + 0.4 * r.next()) * cloud.width + 0.5);
        const double len = std::floor((0.35 + 0.2 * r.next()) * cloud.width + 0.5);
        if (!cloud.cells.empty()) fill_cloud_steps(cloud, r, start, std::min<double>(cloud.width, start + len));
    }
    if (!cloud.cells.empty()) classify(cloud);
    cloud.colour = cloud_colour(row, land.skyline);
    const double k = clamp01((row - 0.45 * land.skyline) / (0.55 * land.skyline));
    cloud.x = rx * (w + land.cols);
    cloud.speed = speed;
    cloud.parallax = parallax;
    cloud.underlight = 0.15 + 0.35 * k;
    cloud.row = to_i32(std::floor(row + 0.5));
    land.clouds.push_back(std::move(cloud));
}

struct RangeParams {
    std::uint32_t seed;
    double base, amplitude;
    std::int32_t step;
    double wavelength, valley, depth;
    std::uint32_t body, rim;
    double rim_light;
};

// Sums four octaves of noise into stepped hill tops. heights holds row numbers, so a smaller value
// is a higher hill.
RidgeLayer ridge_layer(const Landscape& land, const RangeParams& p) {
    Mulberry32 own(p.seed);
    std::array<float, 256> lattice{};
    for (auto& value : lattice) value = static_cast<float>(own.next());
    // Eases between neighbouring lattice values. The 8-bit index wraps 255 to 0 and also takes the
    // negative t of columns left of the viewport.
    auto smooth = [&](double t) {
        const double fl = std::floor(t);
        const auto i = static_cast<std::uint8_t>(static_cast<std::int64_t>(fl) & 0xFF);
        const double s = t - fl;
        const double lo = lattice[i], hi = lattice[static_cast<std::uint8_t>(i + 1)];
        return lo + (hi - lo) * s * s * (3 - 2 * s);
    };
    RidgeLayer layer;
    layer.depth = p.depth;
    layer.rim_light = p.rim_light;
    layer.body = p.body;
    layer.rim = p.rim;
    const std::int32_t width = std::max(land.cols, 0) + 40;
    layer.heights.assign(static_cast<std::size_t>(width), 0);
    constexpr double freq[4] = {1, 2.1, 4.41, 9.261};
    constexpr double amp[4] = {0.5, 0.25, 0.125, 0.0625};
    for (std::int32_t u = 0; u < width; u += p.step) {
        const double v = u - 20 + p.step / 2.0;
        const double w = land.cell_px * v / p.wavelength;
        double noise = 0;
        for (int j = 0; j < 4; ++j) noise += amp[j] * smooth(freq[j] * w);
        // The amplitudes add up to 0.9375, so the division brings the noise to 0..1; 0.2..0.8 is
        // then stretched over the full range and the rest cut off.
        const double n = clamp01((noise / 0.9375 - 0.2) / 0.6);
        // Hills sink around the sun: shape equals valley at sun_col and reaches 1 about three
        // quarters of the way to half the grid's width from it.
        const double off = std::abs(v - land.sun_col) / (0.5 * land.cols);
        const double d = std::min(1.8 * off * off, 1.0);
        const double shape = d * (1 - p.valley) + p.valley;
        // Snaps the top to a multiple of step: with step 3, row 100.4 becomes 99.
        const std::int32_t top = p.step * to_i32(std::floor((p.base - n * shape * p.amplitude) / p.step + 0.5));
        for (std::int32_t c = u; c < u + p.step && c < width; ++c) layer.heights[static_cast<std::size_t>(c)] = top;
    }
    return layer;
}

// Gaps run from 14 to 43 columns, and a column stays below cols + 32, within the cols + 40 entries
// of heights.
void make_trees(Landscape& land, Mulberry32& r) {
    double t = std::floor(12 * r.next()) + 20;
    while (t < land.cols + 32.0) {
        const auto kind = static_cast<std::uint8_t>(std::min<std::size_t>(to_size(std::floor(3 * r.next())), 2));
        land.layers[2].trees.push_back({to_i32(t), kind});
        t += std::floor(30 * r.next()) + 14;
    }
}

void make_lights(Landscape& land, Mulberry32& r, double bandc) {
    const std::size_t count = to_size(std::floor(land.cols / 36.0 + 0.5));
    for (std::size_t n = 0; n < count; ++n) {
        GroundLight light;
        light.x = land.cols * r.next();
        light.y = land.skyline + (0.3 + 0.6 * r.next()) * bandc;
        light.phase = two_pi * r.next();
        light.rate = 0.6 + 0.9 * r.next();
        land.lights.push_back(light);
    }
}

}  // namespace

// For 1920 x 1080 px the band is capped at 320 px and a cell is 6 px, giving 320 x 180 cells,
// skyline 151, sun radius 23 at column 230, row 138, and haze from row 141 to 165.
Landscape make_landscape(double width, double height) {
    Landscape land;
    const double band = std::clamp(0.3 * height, 180.0, 320.0);
    land.width = width;
    land.cell_px = std::clamp(std::floor(width / 340 + 0.5), 3.0, 6.0);
    land.cols = to_i32(std::ceil(width / land.cell_px));
    land.rows = to_i32(std::ceil(height / land.cell_px));
    const double bandc = band / land.cell_px;
    const bool wide = width >= 1024;
    land.skyline = to_i32(std::floor(land.rows - 0.55 * bandc + 0.5));
    land.sun_radius = to_i32(std::floor(0.4 * bandc * (wide ? 1.1 : 1.0) + 0.5));
    land.sun_col = to_i32(std::floor((wide ? 0.72 : 0.5) * land.cols + 0.5));
    land.sun_row = to_i32(std::floor(land.skyline - land.sun_radius * (wide ? 0.55 : 0.45) + 0.5));
    land.haze_top = to_i32(std::floor(land.skyline - 0.18 * bandc + 0.5));
    land.haze_bottom = to_i32(std::floor(land.skyline + 0.26 * bandc + 0.5));

    for (std::int32_t i = 0; i < land.cols; ++i) {
        const double x = (i - land.sun_col) / (0.3 * land.cols);
        land.glow.push_back(std::exp(-x * x));
    }

    Mulberry32 r(7);
    make_stars(land, r);
    for (int n = 0; n < 3; ++n) {
        // Each draw has its own statement to fix the order; C++ leaves the evaluation order of
        // call arguments open.
        const double w = (120 + 140 * r.next()) / land.cell_px;
        const double row = land.skyline - (0.45 + 0.25 * r.next()) * bandc;
        const double h = (0.2 + 0.06 * r.next()) * w;
        const double speed = 0.5 + 0.8 * r.next();
        make_cloud(land, r, row, w, h, speed, 0.4);
    }
    for (int n = 0; n < 5; ++n) {
        const double row = land.skyline - 5 - 0.4 * bandc * r.next();
        const double w = (0.08 + 0.12 * r.next()) * land.cols;
        const double h = 3 + 3 * r.next();
        const double speed = 1 + 1.6 * r.next();
        make_cloud(land, r, row, w, h, speed, 0.8);
    }
    const double sky = land.skyline;
    const RangeParams ranges[3] = {
        {11, sky, 0.3 * bandc, 2, 170, 0.2, 0.25, 0x3F1F5C, 0xC45A7F, 1.0},
        {23, sky + 0.22 * bandc, 0.36 * bandc, 3, 130, 0.35, 0.55, 0x25123E, 0x7A3068, 0.8},
        {37, sky + 0.5 * bandc, 0.38 * bandc, 4, 100, 0.5, 1.0, 0x100A1F, 0x2C1640, 0.6},
    };
    // Must come before make_trees, because assigning a layer replaces it whole, trees included.
    for (int i = 0; i < 3; ++i) land.layers[static_cast<std::size_t>(i)] = ridge_layer(land, ranges[i]);
    make_trees(land, r);
    make_lights(land, r, bandc);
    return land;
}

}  // namespace scene
