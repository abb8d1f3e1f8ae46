/*
 * Builds one frame of the sky as a back-to-front list of rectangles and placed images, and tells
 * the caller how long it stays valid. sky_layer advances the clock in the caller's SkyLayerState,
 * rebuilds the six cached images when their key changes, then adds bands, stars, clouds, sun, town
 * and hills in that order. The images start as masks, formulas or tables, become RGBA cells
 * through put and are enlarged once. Motion only shifts strips and changes star opacity, so
 * animating redraws no image.
 */
#include "sky/sky.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace sky {
namespace {

using colour::Colour;

// In the cloud masks '#' takes the top colour, '=' the underside, '.' leaves the cell as it was,
// and any other character takes the streak colour.
constexpr std::array<std::string_view, 2> cloud_a = {"......##################......", "=============================="};
constexpr std::array<std::string_view, 5> cloud_b = {
    "..............############..................", "......##########################............",
    "..##########################################", "============================================",
    ".....----------------------------------....."};
constexpr std::array<std::string_view, 5> cloud_c = {
    "............##########........................................",
    "......##########################........##############........",
    "..##################################..########################",
    "====================================..========================",
    "......-------------------------.........---------------......."};
constexpr std::array<std::string_view, 7> cloud_d = {
    "......................##############............................",
    "..............##################################................",
    "....############################################################",
    "==============================================================..",
    "..........------------------------------------------............",
    "..............................#################.................",
    "..............................=================................."};

struct Stamp {
    const std::string_view* rows;
    std::size_t count;
    std::int32_t row, column;
};

template <std::size_t N>
Stamp stamp(const std::array<std::string_view, N>& mask, std::int32_t row, std::int32_t column) {
    return {mask.data(), N, row, column};
}

// period has to equal width × 4, the enlargement in strip_image, or copies laid side by side would
// gap or overlap: 300 cells make 1200 px.
struct Strip {
    std::int32_t width;
    std::vector<Stamp> stamps;
    float share;    // of the height
    double rate;    // 4 px steps per second
    float period;   // px
};

const std::array<Strip, 3>& strips() {
    // put clips at the strip's edge and doesn't wrap, so a cloud has to end inside its strip: the
    // last one here starts at cell 230 and ends at 260 of 300.
    static const std::array<Strip, 3> table = {
        Strip{300, {stamp(cloud_a, 0, 20), stamp(cloud_b, 3, 140), stamp(cloud_a, 1, 230)}, 0.36F, 0.5, 1200},
        Strip{380, {stamp(cloud_c, 1, 30), stamp(cloud_b, 0, 200), stamp(cloud_a, 4, 300)}, 0.52F, 1, 1520},
        Strip{460, {stamp(cloud_d, 0, 60), stamp(cloud_b, 2, 290)}, 0.64F, 2, 1840},
    };
    return table;
}

// Enlarged by 4, these rows give the 40 px height written into the strip pieces in sky_layer.
constexpr std::int32_t strip_rows = 10;
constexpr std::array<float, 6> band_shares = {0.2F, 0.18F, 0.17F, 0.15F, 0.15F, 0.15F};
constexpr std::array<float, 4> star_periods = {4, 6, 8, 10};
constexpr std::array<float, 4> star_steps = {0.95F, 0.6F, 0.3F, 0.6F};

void put(std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
         Colour colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
    p[3] = 255;
}

art::RenderImage strip_image(const Strip& strip, Colour top, Colour underside, Colour streak, float scale) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(strip.width) * strip_rows * 4, 0);
    for (const auto& s : strip.stamps)
        for (std::size_t r = 0; r < s.count; ++r)
            for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
                const char cell = s.rows[r][c];
                const Colour colour = cell == '#' ? top : cell == '=' ? underside : streak;
                if (cell == '.') continue;
                put(rgba, strip.width, strip_rows, s.column + static_cast<std::int32_t>(c),
                    s.row + static_cast<std::int32_t>(r), colour);
            }
    return art::upscale_pixel_art(rgba, static_cast<std::uint32_t>(strip.width), strip_rows, 4, scale);
}

art::RenderImage sun_sprite(const std::array<Colour, 3>& sun, float scale) {
    constexpr std::int32_t w = 30, h = 15;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    for (std::int32_t r = 0; r < h; ++r) {
        // Distance from the row's centre to the flat bottom edge, for a radius of 15 cells. Row 0
        // has d = 14.5 and a half width of √14.75 ≈ 3.84, rounded to 4; row 14 reaches 15 and
        // fills all 30 cells.
        const double d = 14.5 - r;
        const auto half = static_cast<std::int32_t>(std::round(std::sqrt(225 - d * d)));
        const double s = r / 15.0;
        // For these rows r ^ 15 equals 15 − r. Past the middle that is a multiple of 3 at rows 9
        // and 12, which stay transparent as stripes.
        if (s > 0.5 && (r ^ 15) % 3 == 0) continue;
        const Colour colour = s < 0.4 ? sun[0] : s < 0.7 ? sun[1] : sun[2];
        for (std::int32_t c = 15 - half; c < 15 + half; ++c) put(rgba, w, h, c, r, colour);
    }
    return art::upscale_pixel_art(rgba, w, h, 6, scale);
}

// A colour baked into an image has to be part of the key, or a change leaves the old image on
// screen. The sky colours are absent because add_bands reads them afresh each frame.
CacheKey key_of(const colour::ColourSet& colours, std::uint32_t scale) {
    return {colours.sun, colours.town, colours.hills, colours.cloud_tops, colours.cloud_undersides,
            colours.streak, colours.stars, scale};
}

std::uint32_t scale_key(float scale) {
    const float r = std::round(scale * 100.0F);
    // The negated test sends NaN to 0 too. The bound below matters because converting a float too
    // large for 32 bits is undefined.
    if (!(r > 0)) return 0;
    return r >= 4294967295.0F ? 0xFFFFFFFFu : static_cast<std::uint32_t>(r);
}

double frac(double v) { return v - std::floor(v); }

// Snapped to the device pixel grid.
float snap(double v, float scale) { return static_cast<float>(std::round(v * scale) / scale); }

// Returns animation time, which grows only while the clock runs. Full keeps it running for 10
// seconds after the first inactive frame, Always ignores activity, and Reduced holds it still.
double clock_seconds(SkyLayerState& state, bool active, Instant now, Motion motion) {
    if (active) state.inactive_since.reset();
    else if (!state.inactive_since) state.inactive_since = now;
    const bool runs = motion == Motion::Always ||
                      (motion == Motion::Full &&
                       (!state.inactive_since || now - *state.inactive_since < std::chrono::seconds(10)));
    if (runs) {
        if (!state.clock_start) state.clock_start = now;
        return std::chrono::duration<double>(state.clock_accumulated + (now - *state.clock_start)).count();
    }
    // Stopping banks the current run, so a restart carries on without a jump: after 30 seconds of
    // running and a minute's pause, time resumes at 30.
    if (state.clock_start) {
        state.clock_accumulated += now - *state.clock_start;
        state.clock_start.reset();
    }
    return std::chrono::duration<double>(state.clock_accumulated).count();
}

void add_bands(SkyFrame& frame, const colour::ColourSet& colours, float width, float height) {
    const double u = std::ceil(height / 4.0);
    double y = 0;
    auto lighten = [&](Colour c) { return colours.dark ? c : colour::mix_rgb(0xFFFFFF, 0.55F, c); };
    for (std::size_t j = 0; j < 5; ++j) {
        // Counted in 4 px cells. The minimum of 4 keeps each of the four slices at least one cell
        // high in a low window.
        const double f = std::max(std::round(band_shares[j] * u), 4.0);
        double from = y;
        for (int i = 0; i < 4; ++i) {
            // Only the ends are rounded and each slice starts at the previous end, so no gaps
            // appear: a band of 18 cells from cell 20 ends its slices at 25, 29, 34 and 38.
            const double to = std::round((i + 1) * f / 4 + y);
            const Colour c = lighten(colour::mix_rgb(colours.sky[j + 1], static_cast<float>(i) / 4, colours.sky[j]));
            frame.pieces.push_back({false, {}, 0, static_cast<float>(from * 4), width, static_cast<float>((to - from) * 4), c, 1});
            from = to;
        }
        y += f;
    }
    const double f5 = std::max(std::round(band_shares[5] * u), 4.0);
    // The unrounded height lets the last band reach the exact bottom: at 402 px the first five end
    // at cell 85, and the remaining 15.5 cells make 62 px.
    const double last = std::max(height / 4.0 - y, f5);
    frame.pieces.push_back(
        {false, {}, 0, static_cast<float>(y * 4), width, static_cast<float>(last * 4), lighten(colours.sky[5]), 1});
}

}  // namespace

const std::vector<SkyStar>& star_field() {
    static const std::vector<SkyStar> stars = [] {
        std::vector<SkyStar> out;
        // A fixed seed gives the same stars in each run. It must not be zero, because the shifts
        // below would then yield zero for ever.
        std::uint32_t x = 0x2545F491u;
        auto draw = [&x] {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return static_cast<float>(x >> 8) / 16777216.0F;
        };
        for (std::uint32_t i = 0; i < 240; ++i) {
            // All four numbers are drawn before the test, so a rejected star doesn't shift the
            // later ones. A star is kept with chance 1 − b², about 75% at b = 0.5 and 19% at 0.9,
            // which thins them out downwards.
            const float a = draw(), b = draw(), c = draw(), d = draw();
            if (c > b * b) out.push_back({i % 4, static_cast<std::uint32_t>(std::floor(960 * a)), b, d < 0.08F});
        }
        return out;
    }();
    return stars;
}

const Silhouette& town_outline() {
    static const Silhouette table = [] {
        Silhouette s;
        s.base_height = 20;
        s.segments = {{18, 8},  {10, 10}, {6, 13}, {14, 11}, {22, 9},  {8, 12}, {12, 14},
                      {16, 11}, {20, 8},  {10, 10}, {14, 12}, {24, 9}, {12, 11}, {18, 8}};
        const std::vector<const char*> tower = {"#.#", "###", "###", "###", "###", "###", "###"};
        const std::vector<const char*> fir = {"..#..", ".###.", "..#..", ".###.", "#####", "..#.."};
        s.props = {{32, tower}, {176, tower}, {118, fir}};
        return s;
    }();
    return table;
}

const Silhouette& hills_outline() {
    static const Silhouette table = [] {
        Silhouette s;
        s.base_height = 18;
        s.segments = {{12, 7}, {6, 9},  {10, 8}, {4, 11}, {14, 10}, {8, 8},  {6, 6},  {16, 7}, {5, 10},
                      {9, 12}, {7, 9},  {12, 7}, {10, 8}, {6, 11},  {11, 9}, {9, 7},  {15, 7}};
        const std::vector<const char*> tree = {".###.", "#####", "#####", ".###.", "..#..", "..#.."};
        const std::vector<const char*> post = {".#.", "###", ".#.", ".#.", ".#."};
        const std::vector<const char*> fir = {"..#..", ".###.", "..#..", ".###.", "#####", "..#.."};
        s.props = {{5, tree}, {95, tree}, {139, tree}, {36, post}, {124, post}, {60, fir}};
        return s;
    }();
    return table;
}

std::vector<std::uint8_t> silhouette_cells(const Silhouette& table, Colour colour, std::int32_t& width) {
    width = 0;
    for (const auto& segment : table.segments) width += segment[0];
    const std::int32_t height = table.base_height;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(std::max(width, 0)) * height * 4, 0);
    // Row of the ground in each column; a smaller number is higher.
    std::vector<std::int32_t> tops(static_cast<std::size_t>(std::max(width, 0)), height);
    std::int32_t x = 0;
    for (const auto& [w, h] : table.segments) {
        for (std::int32_t c = x; c < x + w; ++c) {
            tops[static_cast<std::size_t>(c)] = height - h;
            for (std::int32_t y = height - h; y < height; ++y) put(rgba, width, height, c, y, colour);
        }
        x += w;
    }
    // Keeps the % width below from dividing by zero.
    if (width == 0) return rgba;
    for (const auto& prop : table.props) {
        // The first row sets the span, so a prop needs at least one. Its column must not be
        // negative, since it indexes tops; past the right edge it wraps, which keeps the tile
        // seamless.
        const auto span = static_cast<std::int32_t>(std::string_view(prop.rows.front()).size());
        const auto count = static_cast<std::int32_t>(prop.rows.size());
        std::int32_t highest = height;
        for (std::int32_t c = prop.column; c < prop.column + span; ++c)
            highest = std::min(highest, tops[static_cast<std::size_t>(c % width)]);
        // A prop stands on the highest ground under its span. The town's tower at column 32 finds
        // ground 13 cells high, so its 7 rows just reach row 0 of 20; a taller one would be held
        // at row 0 and cover some ground.
        const std::int32_t top = std::max(highest - count, 0);
        for (std::int32_t r = 0; r < count; ++r) {
            const std::string_view row(prop.rows[static_cast<std::size_t>(r)]);
            for (std::size_t i = 0; i < row.size(); ++i)
                if (row[i] == '#')
                    put(rgba, width, height, (prop.column + static_cast<std::int32_t>(i)) % width, top + r, colour);
        }
    }
    return rgba;
}

art::RenderImage render_silhouette(const Silhouette& table, Colour colour, float scale) {
    std::int32_t width = 0;
    const auto rgba = silhouette_cells(table, colour, width);
    return art::upscale_pixel_art(rgba, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(table.base_height),
                                  6, scale);
}

SkyFrame sky_layer(SkyLayerState& state, const colour::ColourSet& colours, float width, float height, float scale,
                   bool window_active, Instant now, Motion motion) {
    const double t = static_cast<float>(clock_seconds(state, window_active, now, motion));
    // Read after clock_seconds, which sets or clears clock_start for this frame.
    const bool running = state.clock_start.has_value();
    // Comes before the key and before snap, which divides by the scale.
    if (!(scale > 0)) scale = 1;

    const CacheKey key = key_of(colours, scale_key(scale));
    if (!state.cache_key || *state.cache_key != key) {
        // The old ids have to be saved before the slots are overwritten, or the window couldn't
        // release them.
        for (const auto& image : state.images)
            if (image.id) state.retired.push_back(image.id);
        // The slots follow the order of Picture, through which a piece names its image.
        for (std::size_t k = 0; k < 3; ++k)
            state.images[k] = strip_image(strips()[k], colours.cloud_tops[k], colours.cloud_undersides[k],
                                          colours.streak, scale);
        state.images[3] = render_silhouette(town_outline(), colours.town, scale);
        state.images[4] = render_silhouette(hills_outline(), colours.hills, scale);
        state.images[5] = sun_sprite(colours.sun, scale);
        state.cache_key = key;
    }

    SkyFrame frame;
    add_bands(frame, colours, width, height);

    for (std::uint32_t g = 0; g < 4; ++g) {
        // g / 4 sets the groups a quarter cycle apart: at t = 0 they show 0.95, 0.6, 0.3 and 0.6.
        const double step = std::floor(4 * frac(g / 4.0 + t / star_periods[g]));
        const float opacity = star_steps[static_cast<std::size_t>(std::clamp(step, 0.0, 3.0))];
        for (const auto& star : star_field()) {
            if (star.group != g) continue;
            const float x = snap(4.0 * star.column, scale);
            if (x >= width) continue;
            const float y = snap(0.5 * star.height_fraction * height, scale);
            // At least one device pixel: at scale 0.5 a small star is 2 px wide here.
            const float side = std::max(star.big ? 2.0F : 1.0F, 1.0F / scale);
            frame.pieces.push_back({false, {}, x, y, side, side, colours.stars, opacity});
        }
    }

    for (std::size_t k = 0; k < 3; ++k) {
        const auto& strip = strips()[k];
        // Stays above −period and at most 0, so the first copy covers the left edge. At 7 seconds
        // the first strip has made floor(3.5) = 3 steps and sits at −12.
        const double x0 = -std::fmod(std::floor(strip.rate * t) * 4, strip.period);
        const float y = snap(strip.share * height, scale);
        for (double x = x0; x < width; x += strip.period)
            frame.pieces.push_back({true, static_cast<Picture>(k), static_cast<float>(x), y, strip.period, 40, 0, 1});
    }

    // The sprite ends 48 px above the bottom, while the lowest town segment reaches 60, so the
    // town added later hides its flat edge.
    frame.pieces.push_back({true, Picture::Sun, snap(0.72 * width - 90, scale), height - 138, 180, 90, 0, 1});

    const auto cells_width = [](const Silhouette& s) {
        std::int32_t w = 0;
        for (const auto& segment : s.segments) w += segment[0];
        return w;
    };
    const float far_w = 6.0F * static_cast<float>(cells_width(town_outline()));
    const float far_h = 6.0F * static_cast<float>(town_outline().base_height);
    // The half-tile start keeps the town's joins away from the hills'. Both tables need a width
    // above zero, or these loops would never end; the 20 and 18 in the y positions repeat their
    // base heights.
    for (float x = -far_w / 2; x < width; x += far_w)
        frame.pieces.push_back({true, Picture::FarSilhouette, x, height - (20 + 2) * 6, far_w, far_h, 0, 1});
    frame.pieces.push_back({false, {}, 0, height - 12, width, 12, colours.town, 1});
    const float near_w = 6.0F * static_cast<float>(cells_width(hills_outline()));
    const float near_h = 6.0F * static_cast<float>(hills_outline().base_height);
    for (float x = 0; x < width; x += near_w)
        frame.pieces.push_back({true, Picture::NearSilhouette, x, height - 18 * 6, near_w, near_h, 0, 1});

    if (running) {
        // These terms repeat the rates in strips() by hand and have to change with them. At t =
        // 7.3 the third strip moves next, in 0.2 seconds.
        double next = std::min({2 * (1 - frac(t / 2)), 1 - frac(t), 0.5 * (1 - frac(2 * t))});
        for (std::uint32_t g = 0; g < 4; ++g) {
            const double step = star_periods[g] / 4.0;
            next = std::min(next, step * (1 - frac(t / step + g)));
        }
        // Asks for a frame when the 10 seconds run out; that frame stops the clock and leaves
        // delay empty.
        if (motion == Motion::Full && state.inactive_since) {
            const auto left = std::chrono::duration<double>(std::chrono::seconds(10) - (now - *state.inactive_since));
            next = std::min(next, left.count());
        }
        // The extra 5 ms land the next frame just past the change, where floor already gives the
        // new step.
        frame.delay = std::chrono::duration<double>(std::max(next, 0.0) + 0.005);
    }
    return frame;
}

IconImage icon_image(std::shared_ptr<const art::RenderImage> image, float size) {
    // In double: 0.26f × 25 falls just short of 6.5 and would round down.
    return {std::move(image), size, static_cast<float>(std::round(0.26 * static_cast<double>(size)))};
}

}  // namespace sky
