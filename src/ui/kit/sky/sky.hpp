// The light backdrop: a banded pixel-art sky with a twinkling star field,
// drifting cloud strips, a striped half-sun and two tiled silhouettes, in the
// palette's colours. It moves in whole art pixels, so each frame also says how
// long the picture stays as it is.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "art/art.hpp"
#include "colour/colour.hpp"

namespace sky {

using Instant = std::chrono::steady_clock::time_point;

enum class Motion : std::uint8_t { Reduced, Full, Always };

// Which of the state's images a piece shows.
enum class Picture : std::uint8_t { Strip1, Strip2, Strip3, FarSilhouette, NearSilhouette, Sun };

struct CacheKey {
    std::array<colour::Colour, 3> sun{};
    colour::Colour town = 0, hills = 0;
    std::array<colour::Colour, 3> cloud_tops{}, cloud_undersides{};
    colour::Colour streak = 0, stars = 0;
    std::uint32_t scale = 0;
    bool operator==(const CacheKey&) const = default;
};

struct SkyLayerState {
    std::optional<Instant> clock_start, inactive_since;
    std::chrono::nanoseconds clock_accumulated{};
    std::optional<CacheKey> cache_key;
    // Strips 1-3, far and near silhouettes, sun; empty until the first frame.
    std::array<art::RenderImage, 6> images;
    // Images replaced by a colour or scale change, for the window to release.
    std::vector<std::uint64_t> retired;
};

// One piece of the frame, back to front: a filled rectangle or a placed image,
// inside a group with `opacity` (the star groups).
struct Piece {
    bool image = false;
    Picture picture = Picture::Strip1;
    float x = 0, y = 0, width = 0, height = 0;
    colour::Colour colour = 0;
    float opacity = 1;
};

struct SkyFrame {
    std::vector<Piece> pieces;
    // While the clock runs: when the picture next changes.
    std::optional<std::chrono::duration<double>> delay;
};

SkyFrame sky_layer(SkyLayerState& state, const colour::ColourSet& colours, float width, float height, float scale,
                   bool window_active, Instant now, Motion motion);

// A silhouette table drawn in cells (opaque `colour`, transparent elsewhere),
// enlarged by 6 and the window scale.
struct Silhouette {
    std::int32_t base_height = 0;
    std::vector<std::array<std::int32_t, 2>> segments;  // width, height in cells
    struct Prop {
        std::int32_t column = 0;
        std::vector<const char*> rows;
    };
    std::vector<Prop> props;
};
const Silhouette& town_outline();
const Silhouette& hills_outline();
// The cells, R, G, B, A row by row; width is the sum of the segments' widths.
std::vector<std::uint8_t> silhouette_cells(const Silhouette& table, colour::Colour colour, std::int32_t& width);
art::RenderImage render_silhouette(const Silhouette& table, colour::Colour colour, float scale);

struct SkyStar {
    std::uint32_t group = 0, column = 0;
    float height_fraction = 0;
    bool big = false;
};
// The process's star field, built once.
const std::vector<SkyStar>& star_field();

// A rounded square picture element, as the instance pages show instance icons.
struct IconImage {
    std::shared_ptr<const art::RenderImage> image;
    float size = 0;
    float corner_radius = 0;  // the same on all four corners
};
// `size` × `size` px with corners of 0.26 × size, rounded half away from zero.
IconImage icon_image(std::shared_ptr<const art::RenderImage> image, float size);

}  // namespace sky
