/*
 * Makes a small blurred picture of the resting landscape and keeps it as the still that glass
 * surfaces sample. bake_glass_backdrop paints sky, sun, overlay and hills into one colour per
 * cell, then blurs that grid twice, for soft and softer. The current still lives in a holder per
 * thread, with a generation number that rises whenever the still or its tint changes. The tint is
 * applied on sampling and not in the bake, so a new tint needs no new blur.
 */
#include "scene/glass_still.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "glass_shot_blur/glass_shot_blur.hpp"
#include "scene/conversions.hpp"
#include "scene/overlay.hpp"
#include "scene/tint.hpp"

namespace scene {
namespace {

// sun_glow's alphas times 0.9, which is the breathing value frame_shapes gives at time 0.
constexpr GradientStop glass_sun_glow[3] = {{0, 0xFF8D6A, 0.45}, {0.45, 0xFF8D6A, 0.135}, {1.0, 0xFF8D6A, 0}};

std::array<double, 3> channels(std::uint32_t colour) {
    return {channel(colour, 16) / 255, channel(colour, 8) / 255, channel(colour, 0) / 255};
}

struct StillHolder {
    std::unique_ptr<GlassBackdrop> still;
    std::uint32_t generation = 0;
};

// Each thread has its own holder: a still set on one thread isn't seen from another.
StillHolder& holder() {
    thread_local StillHolder held;
    return held;
}

}  // namespace

// The tint fields aren't set here; set_current_still fills them in.
GlassBackdrop bake_glass_backdrop(const Landscape& land, float blur) {
    GlassBackdrop out;
    // Negative sizes become 0 before the unsigned casts, which would turn them into huge counts.
    out.cols = std::max(land.cols, 0);
    out.rows = std::max(land.rows, 0);
    out.cell_px = land.cell_px;
    const auto cols = static_cast<std::size_t>(out.cols), rows = static_cast<std::size_t>(out.rows);
    std::vector<glass_shot_blur::Cell> grid(cols * rows);
    const double sun_x = land.sun_col * land.cell_px, sun_y = land.sun_row * land.cell_px;
    const double reach = land.sun_radius * 2.4 * land.cell_px;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            const double x = (static_cast<double>(c) + 0.5) * land.cell_px;
            const double y = (static_cast<double>(r) + 0.5) * land.cell_px;
            const Rgb sky = sample_sky(land, x, y);
            const double d = std::min(1.0, std::hypot(x - sun_x, y - sun_y) / reach);
            const Rgba g = eval_gradient(glass_sun_glow, 3, d);
            grid[r * cols + c] = {sky.r * (1 - g.a) + g.r * g.a, sky.g * (1 - g.a) + g.g * g.a,
                                  sky.b * (1 - g.a) + g.b * g.a};
        }
    // Signed 64-bit coordinates let runs and hill cells that start left of the view be tested and
    // dropped instead of wrapping.
    auto put = [&](std::int64_t c, std::int64_t r, const glass_shot_blur::Cell& colour) {
        if (c >= 0 && r >= 0 && c < out.cols && r < out.rows)
            grid[static_cast<std::size_t>(r) * cols + static_cast<std::size_t>(c)] = colour;
    };
    // Painted in order, each over the last: the overlay at time 0 without parallax, then hill
    // layers 0, 1 and 2.
    for (const auto& run : draw_overlay(land, 0, 0))
        for (std::int32_t i = 0; i < run.length; ++i)
            put(static_cast<std::int64_t>(run.x) + i, run.y, channels(run.colour));
    for (int layer = 0; layer < 3; ++layer) {
        // No extra rows, as nothing is shifted here.
        const LayerCells cells = render_layer(land, layer, 0);
        for (std::int32_t y = 0; y < cells.height; ++y)
            for (std::int32_t x = 0; x < cells.width; ++x) {
                const auto* p = &cells.rgba[(static_cast<std::size_t>(y) * cells.width + x) * 4];
                if (p[3] == 0) continue;
                put(static_cast<std::int64_t>(x) - 20, static_cast<std::int64_t>(cells.top) + y,
                    {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0});
            }
    }
    // Without a blur both grids get 0; otherwise softer would still be given the added 24. A NaN
    // blur also counts as none.
    const bool blurred = blur > 0;
    out.soft = glass_shot_blur::blur_cells(grid, cols, rows, blurred ? blur : 0, land.cell_px);
    out.softer = glass_shot_blur::blur_cells(grid, cols, rows, blurred ? blur + 24.0 : 0, land.cell_px);
    return out;
}

// Blends the four nearest cells by distance. x and y are px in the landscape, and points outside
// it take the edge's colour.
std::array<float, 3> sample_glass_backdrop(const GlassBackdrop& backdrop, bool softer, double x, double y) {
    const auto& grid = softer ? backdrop.softer : backdrop.soft;
    // An empty still (a landscape without rows) reads as black.
    if (backdrop.cols < 1 || backdrop.rows < 1 || grid.size() < static_cast<std::size_t>(backdrop.cols) * backdrop.rows)
        return {0, 0, 0};
    // Cell centres lie half a cell in, hence the 0.5. With 4 px cells, x = 10 gives u = 2, the
    // centre of column 2, and x = 12 gives 2.5, an even mix of columns 2 and 3.
    const double u = clamp01(x / backdrop.cell_px - 0.5, 0, backdrop.cols - 1.0);
    const double v = clamp01(y / backdrop.cell_px - 0.5, 0, backdrop.rows - 1.0);
    const auto i = static_cast<std::size_t>(u), j = static_cast<std::size_t>(v);
    // In the last column the neighbour is the cell itself, so the read stays inside the grid.
    const std::size_t i1 = std::min(i + 1, static_cast<std::size_t>(backdrop.cols - 1));
    const std::size_t j1 = std::min(j + 1, static_cast<std::size_t>(backdrop.rows - 1));
    const double fx = u - static_cast<double>(i), fy = v - static_cast<double>(j);
    const auto cols = static_cast<std::size_t>(backdrop.cols);
    auto at = [&](std::size_t c, std::size_t r, int k) { return static_cast<double>(grid[r * cols + c][k]); };
    Rgb colour;
    double* out[3] = {&colour.r, &colour.g, &colour.b};
    for (int k = 0; k < 3; ++k) {
        const double top = at(i, j, k) * (1 - fx) + at(i1, j, k) * fx;
        const double bottom = at(i, j1, k) * (1 - fx) + at(i1, j1, k) * fx;
        *out[k] = top * (1 - fy) + bottom * fy;
    }
    if (backdrop.tint_present) colour = tint_rgb(colour, {backdrop.tint[0], backdrop.tint[1], backdrop.tint[2]});
    // The saturate matrix at 1.4.
    const double r = 1.3148 * colour.r - 0.286 * colour.g - 0.0288 * colour.b;
    // The weights of each row add up to 1, so greys pass unchanged. Strong colours can leave 0..1,
    // so the result is clamped below, before dimming.
    const double g = -0.0852 * colour.r + 1.114 * colour.g - 0.0288 * colour.b;
    const double b = -0.0852 * colour.r - 0.286 * colour.g + 1.3712 * colour.b;
    const double dim = softer ? 0.62 : 1;
    return {static_cast<float>(clamp01(r) * dim), static_cast<float>(clamp01(g) * dim),
            static_cast<float>(clamp01(b) * dim)};
}

// Null until a still is set. The pointer lasts until this thread's still is replaced or cleared,
// so fetch it again when the generation changes.
const GlassBackdrop* current_glass_still() { return holder().still.get(); }

std::uint32_t glass_still_generation() { return holder().generation; }

void refresh_current_still(const BakedScene& baked, std::optional<std::uint32_t> tint, float blur) {
    set_current_still(bake_glass_backdrop(baked.landscape, blur), tint);
}

// Raises the generation even if the new still equals the old one. The old one is freed on
// assignment, which ends pointers from current_glass_still.
void set_current_still(GlassBackdrop made, std::optional<std::uint32_t> tint) {
    auto still = std::make_unique<GlassBackdrop>(std::move(made));
    still->tint_present = tint.has_value();
    if (tint) still->tint = channels(*tint);
    auto& held = holder();
    held.still = std::move(still);
    ++held.generation;
}

void set_current_still_tint(std::optional<std::uint32_t> tint) {
    auto& held = holder();
    if (!held.still) return;
    // Equal means both untinted, or both tinted with the same channels. Returning then leaves the
    // generation alone, so nobody redraws for an unchanged tint.
    const bool same = held.still->tint_present == tint.has_value() && (!tint || held.still->tint == channels(*tint));
    if (same) return;
    held.still->tint_present = tint.has_value();
    // Edits the still in place, so pointers to it remain valid and see the new tint.
    held.still->tint = tint ? channels(*tint) : std::array<double, 3>{};
    ++held.generation;
}

void clear_current_still() {
    auto& held = holder();
    held.still.reset();
    // Counts even when no still was held.
    ++held.generation;
}

}  // namespace scene
