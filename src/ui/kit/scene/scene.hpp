// The window's dusk landscape behind its pages: generated from fixed seeds
// and baked into plain pixel buffers (no toolkit types), so the bake runs on
// any thread and is checked without a window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace scene {

struct Star {
    double x = 0, y = 0, size = 0, brightness = 0, phase = 0, rate = 0;
    bool sparkles = false, cool = false;
};

// Cells row by row: 0 empty, 1 body, 2 bottom row, 3 top edge.
struct Cloud {
    std::vector<std::uint8_t> cells;
    double x = 0, speed = 0, parallax = 0, underlight = 0;
    std::int32_t row = 0, width = 0, height = 0;
    std::uint32_t colour = 0;
};

struct Tree {
    std::int32_t column = 0;
    std::uint8_t kind = 0;
};

// One hill range; column c lies over viewport column c - 20.
struct RidgeLayer {
    std::vector<std::int32_t> heights;
    std::vector<Tree> trees;
    double depth = 0, rim_light = 0;
    std::uint32_t body = 0, rim = 0;
};

struct GroundLight {
    double x = 0, y = 0, phase = 0, rate = 0;
};

struct Landscape {
    std::vector<double> glow;
    std::vector<Star> stars;
    std::vector<Cloud> clouds;
    std::array<RidgeLayer, 3> layers;  // far to near
    std::vector<GroundLight> lights;
    double width = 0, cell_px = 0;
    std::int32_t cols = 0, rows = 0, skyline = 0, haze_top = 0, haze_bottom = 0;
    std::int32_t sun_col = 0, sun_row = 0, sun_radius = 0;
};

// A baked image; `bytes` are B, G, R, A rows top to bottom (a toolkit's ARGB32
// in memory), with a one-sample apron repeating the edges.
struct Image {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Image&) const = default;
};

// One hill range's silhouette at cell resolution, R, G, B, A per cell; the
// window scales it up by whole cells (nearest neighbour).
struct LayerCells {
    std::vector<std::uint8_t> rgba;
    std::int32_t width = 0, height = 0, top = 0;
    bool operator==(const LayerCells&) const = default;
};

struct BakedScene {
    Landscape landscape;
    std::array<LayerCells, 3> layers;
    bool tint_present = false;
    std::uint32_t tint = 0;
    Image sky;  // sky_cols x sky_rows samples plus the apron
    std::uint32_t sky_cols = 0, sky_rows = 0;
    double sky_step = 2;  // px per sample
    Image sun;
    std::uint32_t sun_cells = 0;
    std::array<float, 2> sun_origin{}, sun_extent{};
    std::uint32_t baked_width = 0, baked_height = 0, baked_scale = 0;
    bool coarse = false;
};

struct Rgb {
    double r = 0, g = 0, b = 0;
};
struct GradientStop {
    double position = 0;
    std::uint32_t colour = 0;
    double alpha = 0;
};
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// The seeded generator every random choice of the landscape comes from.
class Mulberry32 {
public:
    explicit Mulberry32(std::uint32_t seed) : state_(seed) {}
    double next();

private:
    std::uint32_t state_;
};

inline constexpr std::array<std::uint32_t, 15> sky_colours = {
    0x0A0919, 0x0F0C28, 0x151136, 0x1D1444, 0x281850, 0x361B5B, 0x481E66, 0x5D236E,
    0x752873, 0x902F76, 0xAB3A75, 0xC64A71, 0xDE5F6A, 0xEF7C63, 0xF89D62};

Landscape make_landscape(double width, double height);
// The sky's colour at a point in px (glow and haze included), channels 0..1.
Rgb sample_sky(const Landscape& landscape, double x, double y);
Rgba eval_gradient(const GradientStop* stops, int count, double x);
// The tint's hue and saturation with the colour's luminance; the colour as it
// is without a tint.
std::uint32_t tint_colour(std::uint32_t colour, bool tint_present, std::uint32_t tint);
// One range's silhouette, `extra_rows` below the viewport's last row.
LayerCells render_layer(const Landscape& landscape, int index, std::int32_t extra_rows);

BakedScene bake_scene(double width, double height, float scale, bool tint_present, std::uint32_t tint, bool coarse);

}  // namespace scene
