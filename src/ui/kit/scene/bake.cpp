/*
 * Bakes the still parts of the backdrop into pixel buffers: the sky and the sun's glow as BGRA
 * images, and three hill layers as RGBA grids with one pixel per cell. bake_scene lays out the
 * landscape first, because the later stages read their geometry from it, then samples the sky and
 * sun at fixed pixel steps and rasterises the hills. The gradient, sky, tint and layer functions
 * change no shared state, so they can also be called on their own for single colours or layers.
 */
#include <algorithm>
#include <cmath>
#include <mutex>

#include "scene/conversions.hpp"
#include "scene/masks.hpp"
#include "scene/scene.hpp"
#include "scene/tint.hpp"

namespace scene {
namespace {

// Position, colour, alpha. Positions must rise strictly, since eval_gradient divides by the gap
// between neighbours. The last alpha is 0, so the glow meets the plain sky without an edge.
constexpr GradientStop skyline_glow[4] = {
    {0, 0xF89D62, 0.9}, {0.3, 0xEF7C63, 0.55}, {0.65, 0xDE5F6A, 0.18}, {1.0, 0xDE5F6A, 0}};
constexpr GradientStop sun_glow[3] = {{0, 0xFF8D6A, 0.5}, {0.45, 0xFF8D6A, 0.15}, {1.0, 0xFF8D6A, 0}};
// In 0..255, unlike Rgb's 0..1, so sample_sky divides by 255 where it blends.
constexpr double haze[3] = {224, 105, 124};

// The exponent is below 1, so the stops crowd toward the skyline: the first band covers about 35%
// of the height (stop 1 is near 0.353) and the last only about 4% (stop 10 is near 0.959).
const std::array<double, 12>& sky_stops() {
    static const std::array<double, 12> stops = [] {
        std::array<double, 12> s{};
        for (int i = 0; i < 12; ++i) s[static_cast<std::size_t>(i)] = std::pow(i / 11.0, 1 / 2.3);
        return s;
    }();
    return stops;
}

// clamp01 turns NaN into 0 before the cast, which would otherwise be undefined. Halves round up:
// 0.5 gives 127.5 and so 128.
std::uint8_t byte_of(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::round(clamp01(v) * 255), 0.0, 255.0));
}

// Sample index with the one-sample apron: the edges repeat.
std::uint32_t apron(std::uint32_t i, std::uint32_t n) { return i == 0 ? 0 : std::min(i, n) - 1; }

// Returns the image with its apron, while cols and rows count only the real samples. With 100
// columns the image is 102 wide: indices 0 and 1 both take sample 0, and 100 and 101 both take
// sample 99.
Image sky_image(const Landscape& land, double width, double height, double step, bool tinted, const Rgb& tint,
                std::uint32_t& cols, std::uint32_t& rows) {
    // At least one sample even for a zero or NaN width, and a cap that keeps cols + 2 within 32
    // bits. A width of 1001 at step 4 gives 251.
    cols = static_cast<std::uint32_t>(std::clamp<std::size_t>(to_size(std::ceil(width / step)), 1, 1u << 20));
    rows = static_cast<std::uint32_t>(std::clamp<std::size_t>(to_size(std::ceil(height / step)), 1, 1u << 20));
    Image image{cols + 2, rows + 2, {}};
    // Widened before multiplying, so the product isn't computed in 32 bits.
    image.bytes.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    std::uint8_t* out = image.bytes.data();
    for (std::uint32_t rr = 0; rr < image.height; ++rr)
        for (std::uint32_t c = 0; c < image.width; ++c) {
            // Taken at the sample's centre: at step 4 the first real column reads x = 2.
            Rgb colour = sample_sky(land, (apron(c, cols) + 0.5) * step, (apron(rr, rows) + 0.5) * step);
            if (tinted) colour = tint_rgb(colour, tint);
            *out++ = byte_of(colour.b);
            *out++ = byte_of(colour.g);
            *out++ = byte_of(colour.r);
            *out++ = 255;
        }
    return image;
}

// Covers the glow's bounding square with samples 2 px apart. origin is the square's top left
// corner without the apron.
Image sun_image(const Landscape& land, bool tinted, const Rgb& tint, std::uint32_t& cells,
                std::array<float, 2>& origin) {
    const double radius = land.sun_radius * 2.4 * land.cell_px;
    // One cell per pixel of radius, as the diameter is twice that and cells are 2 px: a radius of
    // 100.5 gives 101 cells, or 202 px for a glow 201 px wide.
    cells = static_cast<std::uint32_t>(std::clamp<std::size_t>(to_size(std::ceil(radius)), 1, 1u << 16));
    const double cx = land.sun_col * land.cell_px, cy = land.sun_row * land.cell_px;
    origin = {static_cast<float>(cx - radius), static_cast<float>(cy - radius)};
    Image image{cells + 2, cells + 2, {}};
    image.bytes.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    std::uint8_t* out = image.bytes.data();
    for (std::uint32_t rr = 0; rr < image.height; ++rr)
        for (std::uint32_t c = 0; c < image.width; ++c) {
            const double x = cx - radius + (apron(c, cells) + 0.5) * 2;
            const double y = cy - radius + (apron(rr, cells) + 0.5) * 2;
            // Capped at 1, where the gradient's alpha is 0, so the square's corners come out
            // transparent.
            const double d = std::min(1.0, std::hypot(x - cx, y - cy) / radius);
            const Rgba glow = eval_gradient(sun_glow, 3, d);
            // The colour isn't multiplied by alpha here or below; whoever draws the image has to
            // blend it as straight alpha.
            Rgb colour{glow.r, glow.g, glow.b};
            if (tinted) colour = tint_rgb(colour, tint);
            *out++ = byte_of(colour.b);
            *out++ = byte_of(colour.g);
            *out++ = byte_of(colour.r);
            *out++ = byte_of(glow.a);
        }
    return image;
}

// Takes y as a landscape row and subtracts the layer's top itself. Cells outside the layer are
// dropped, which lets trees overhang its sides. Alpha 255 marks a cell as drawn, and later passes
// skip those still at 0.
void put_cell(LayerCells& cells, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    if (x < 0 || x >= cells.width || y < cells.top || y >= cells.top + cells.height) return;
    auto* p = &cells.rgba[(static_cast<std::size_t>(y - cells.top) * cells.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
    p[3] = 255;
}

// Fractions are cut, not rounded: halfway from 100 to 201 is 150.5 and gives 150. An amount of 0
// returns the first colour exactly.
std::uint32_t mix_channels(std::uint32_t from, std::uint32_t to, double amount) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double a = channel(from, shift), b = channel(to, shift);
        out |= trunc_channel(a + (b - a) * amount) << shift;
    }
    return out;
}

}  // namespace

// Handles two to four stops only. Outside the stops the end values hold. For sun_glow at 0.2, k is
// 1 and t is 0.2 / 0.45, about 0.44, so alpha is about 0.34.
Rgba eval_gradient(const GradientStop* stops, int count, double x) {
    int k = count - 1;
    if (count == 2 || x <= stops[1].position) k = 1;
    else if (count == 4 && x <= stops[2].position) k = 2;
    const auto& lo = stops[k - 1];
    const auto& hi = stops[k];
    const double t = clamp01((x - lo.position) / (hi.position - lo.position));
    const Rgb a = unpack(lo.colour), b = unpack(hi.colour);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, lo.alpha + (hi.alpha - lo.alpha) * t};
}

// Builds the colour in order: the vertical ramp, the glow around the sun's foot on the skyline,
// then the haze over both. x and y are in px.
Rgb sample_sky(const Landscape& land, double x, double y) {
    const auto& stops = sky_stops();
    const double hp = land.skyline * land.cell_px;
    const double f = clamp01(y / hp);
    // Keeps 11 when f lies past stop 10. For f = 0.5 the loop stops at 3, between about 0.477 and
    // 0.568, so t is near a quarter.
    std::size_t hi = 11;
    for (std::size_t i = 1; i <= 10; ++i)
        if (f <= stops[i]) {
            hi = i;
            break;
        }
    const double t = clamp01((f - stops[hi - 1]) / (stops[hi] - stops[hi - 1]));
    const Rgb a = unpack(sky_colours[hi - 1]), b = unpack(sky_colours[hi]);
    Rgb colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};

    // The glow is an ellipse centred on the skyline at the sun's column, reaching 0.32 of the
    // sky's height up and 0.6 of the width sideways.
    const double glow_span = 0.32 * hp;
    const double dy = (y - hp) / glow_span, dx = (x - land.sun_col * land.cell_px) / (0.6 * land.width);
    const double d = std::sqrt(dy * dy + dx * dx);
    if (d < 1) {
        const Rgba g = eval_gradient(skyline_glow, 4, d);
        colour = {colour.r * (1 - g.a) + g.r * g.a, colour.g * (1 - g.a) + g.g * g.a, colour.b * (1 - g.a) + g.b * g.a};
    }
    const double hy = land.haze_top * land.cell_px;
    if (y >= hy) {
        // Rises from 0 at the haze's top to 0.3 at the skyline, and stays 0.3 below it.
        const double h = 0.3 * clamp01((y - hy) / (hp - hy));
        colour = {colour.r * (1 - h) + haze[0] / 255 * h, colour.g * (1 - h) + haze[1] / 255 * h,
                  colour.b * (1 - h) + haze[2] / 255 * h};
    }
    return colour;
}

std::uint32_t tint_colour(std::uint32_t colour, bool tint_present, std::uint32_t tint) {
    if (!tint_present) return colour;
    const Rgb c = tint_rgb(unpack(colour), unpack(tint));
    return static_cast<std::uint32_t>(byte_of(c.r)) << 16 | static_cast<std::uint32_t>(byte_of(c.g)) << 8 | byte_of(c.b);
}

// Column c of a layer is landscape column c - 20, so the grid starts 20 cells left of the view.
// extra_rows continues the hill below the last landscape row, leaving cells to show when a layer
// is shifted up.
LayerCells render_layer(const Landscape& land, int index, std::int32_t extra_rows) {
    const auto& layer = land.layers[static_cast<std::size_t>(index)];
    LayerCells cells;
    // Without heights there is no minimum to take, and without columns the glow index has no valid
    // range.
    if (layer.heights.empty() || land.cols < 1) return cells;
    int maxtree = 0;
    for (const auto& tree : layer.trees) maxtree = std::max(maxtree, tree_mask_rows[tree.kind]);
    // Rows grow downward, so the smallest height is the highest ground. With ground at row 30 and
    // a tallest mask of 7 rows, top is 23 and that tree fills rows 23 to 29.
    cells.top = *std::min_element(layer.heights.begin(), layer.heights.end()) - maxtree;
    const std::int32_t bottom = land.rows + extra_rows;
    cells.width = static_cast<std::int32_t>(layer.heights.size());
    cells.height = std::max(bottom - cells.top, 0);
    cells.rgba.assign(static_cast<std::size_t>(cells.width) * cells.height * 4, 0);

    for (std::int32_t c = 0; c < cells.width; ++c) {
        const std::int32_t own = layer.heights[c];
        const std::int32_t prev = layer.heights[std::max(c - 1, 0)];
        const std::int32_t next = layer.heights[std::min(c + 1, cells.width - 1)];
        const double g = land.glow[std::clamp(c - 20, 0, land.cols - 1)];
        const std::uint32_t rim = mix_channels(layer.body, layer.rim, g * layer.rim_light);
        for (std::int32_t y = std::max(cells.top, own); y < bottom; ++y) {
            // Rim light falls on the surface and on any side left bare by a lower neighbour: with
            // own 10 and next 13, rows 10 to 12 are lit.
            std::uint32_t colour = (y < next || y == own || y < prev) ? rim : layer.body;
            if (index == 0 && y >= std::max(land.haze_top, 0) && y < std::min(land.haze_bottom, land.rows)) {
                // x climbs from 0 at haze_top to 1 at the skyline and falls back to 0 at
                // haze_bottom. The range test above keeps the divisor of the chosen branch
                // positive.
                const double x = y < land.skyline
                                     ? static_cast<double>(y - land.haze_top) / (land.skyline - land.haze_top)
                                     : 1 - static_cast<double>(y - land.skyline) / (land.haze_bottom - land.skyline);
                colour = mix_channels(colour, 0xE0697C, (0.3 * g + 0.16) * x * x);
            }
            put_cell(cells, c, y, colour);
        }
    }
    // Drawn after the ground, so a tree covers any hill cells it overlaps.
    for (const auto& tree : layer.trees) {
        const auto& mask = tree_masks[tree.kind];
        const int mask_rows = tree_mask_rows[tree.kind];
        // The first filled cell of the mask's bottom row is the foot, and it lands on the tree's
        // column.
        const auto anchor = mask[static_cast<std::size_t>(mask_rows - 1)].find('#');
        const std::int32_t u = anchor == std::string_view::npos ? 0 : static_cast<std::int32_t>(anchor);
        if (tree.column < 0 || tree.column >= cells.width) continue;
        const std::int32_t first_row = layer.heights[tree.column] - mask_rows;
        for (int row = 0; row < mask_rows; ++row) {
            const auto line = mask[static_cast<std::size_t>(row)];
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line[i] == '#')
                    put_cell(cells, tree.column - u + static_cast<std::int32_t>(i), first_row + row, layer.body);
        }
    }
    return cells;
}

BakedScene bake_scene(double width, double height, float scale, bool tint_present, std::uint32_t tint, bool coarse) {
    BakedScene baked;
    baked.landscape = make_landscape(width, height);
    const Rgb tint_rgb_value = unpack(tint);
    baked.tint_present = tint_present;
    baked.tint = tint;
    baked.coarse = coarse;
    baked.sky_step = coarse ? 4 : 2;
    baked.sky = sky_image(baked.landscape, width, height, baked.sky_step, tint_present, tint_rgb_value,
                          baked.sky_cols, baked.sky_rows);
    baked.sun = sun_image(baked.landscape, tint_present, tint_rgb_value, baked.sun_cells, baked.sun_origin);
    const float extent = 2.0f * static_cast<float>(baked.sun_cells);
    baked.sun_extent = {extent, extent};
    for (int i = 0; i < 3; ++i) {
        auto cells = render_layer(baked.landscape, i, 4);
        // Tinting comes after rendering, so the rim and haze are mixed from untinted colours.
        if (tint_present)
            for (std::size_t p = 0; p + 3 < cells.rgba.size(); p += 4) {
                if (!cells.rgba[p + 3]) continue;
                const std::uint32_t was = static_cast<std::uint32_t>(cells.rgba[p]) << 16 |
                                          static_cast<std::uint32_t>(cells.rgba[p + 1]) << 8 | cells.rgba[p + 2];
                const std::uint32_t now = tint_colour(was, true, tint);
                cells.rgba[p] = static_cast<std::uint8_t>(now >> 16);
                cells.rgba[p + 1] = static_cast<std::uint8_t>(now >> 8);
                cells.rgba[p + 2] = static_cast<std::uint8_t>(now);
            }
        baked.layers[static_cast<std::size_t>(i)] = std::move(cells);
    }
    baked.baked_width = to_u32_rounded(width);
    baked.baked_height = to_u32_rounded(height);
    // Kept in whole hundredths: a scale of 1.25 is stored as 125.
    baked.baked_scale = to_u32_rounded(static_cast<double>(std::round(scale * 100.0f)));
    return baked;
}

}  // namespace scene
