/*
 * Makes and caches the images behind glass panels, either translucent white or a tinted sample of
 * the backdrop. paint_glass shares one window-sized image per layer, while shape_image keeps one
 * image per shape with its corners cut. Setters raise a generation number when something changes,
 * which makes the cached images out of date. Dropped images wait in a retired list until
 * begin_glass_frame, called once at the start of each frame, hands their ids to the release
 * callback.
 */
#include "glass/glass.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "art/art.hpp"

namespace glass {
namespace {

// Clamps before the cast, because converting an out-of-range double to an integer is undefined.
// NaN becomes 0.
std::int32_t rounded_i32(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

// One image pixel covers about 4 px of length, rounded up: 10 px gives 3 cells. The minimum of 1
// keeps later divisions by the count valid.
std::uint32_t cells(double length) {
    return static_cast<std::uint32_t>(std::max(1.0, std::ceil(length / 4)));
}

ImageRef translucent_white(Layer kind) {
    auto image = std::make_shared<Image>();
    image->id = next_image_id();
    image->width = image->height = 2;
    const std::uint8_t alpha = kind == Layer::Strong ? 0xF0 : 0xD6;
    for (int i = 0; i < 4; ++i) image->rgba.insert(image->rgba.end(), {0xFF, 0xFF, 0xFF, alpha});
    return image;
}

// Sample and tint run from 0 to 1. A sample of 0.5 with a tint of 1 at alpha 0.2 gives 0.6, stored
// as 153.
std::uint8_t mixed(float sample, float tint, float tint_alpha) {
    const float v = std::round((sample * (1 - tint_alpha) + tint * tint_alpha) * 255);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// Clear inside each chosen corner's circle, solid outside, with an
// anti-aliased edge of one device pixel.
void cut_corners(Image& image, const ShapeRequest& request) {
    if (!request.corners || !(request.corner_radius > 0)) return;
    const double w = request.bounds.width, h = request.bounds.height;
    const struct {
        Corner bit;
        double x, y;
    } circles[] = {{TopLeft, 0, 0}, {TopRight, w, 0}, {BottomRight, w, h}, {BottomLeft, 0, h}};
    for (std::uint32_t j = 0; j < image.height; ++j)
        for (std::uint32_t i = 0; i < image.width; ++i) {
            // The pixel's centre in shape px; the image carries one cell of margin on each side.
            const double px = (i - 0.5) * w / (image.width - 2);
            // The image must be more than 2 pixels each way. shape_image ensures this by adding
            // the two margin cells to at least one real cell.
            const double py = (j - 0.5) * h / (image.height - 2);
            float coverage = 1;
            for (const auto& c : circles) {
                if (!(request.corners & c.bit)) continue;
                const double d = std::hypot(px - c.x, py - c.y);
                // At radius 16 and scale 1, a distance of 15.5 gives 0, 16 gives 0.5 and 16.5
                // gives 1. The minimum lets the clearest circle win where several overlap.
                coverage = std::min(coverage, std::clamp(static_cast<float>((d - request.corner_radius) * request.scale + 0.5),
                                                         0.0f, 1.0f));
            }
            auto& alpha = image.rgba[(static_cast<std::size_t>(j) * image.width + i) * 4 + 3];
            alpha = static_cast<std::uint8_t>(std::lround(alpha * coverage));
        }
}

}  // namespace

std::uint64_t next_image_id() {
    return art::next_image_id();
}

GlassState::GlassState(std::function<void(std::uint64_t)> release)
    : release_(std::move(release)), look_(colour::accent_surface()) {}

// An equal value returns early, so this can be called every frame without discarding cached
// images.
void GlassState::set_light(bool light) {
    if (light == light_) return;
    light_ = light;
    ++generation_;
}

void GlassState::set_performance(bool performance) {
    if (performance == performance_) return;
    performance_ = performance;
    ++generation_;
}

void GlassState::set_glass_look(const colour::GlassLook& look) {
    if (look == look_) return;
    look_ = look;
    ++generation_;
}

void GlassState::set_backdrop(BackdropStill still) {
    // Compared before the move below, which empties the argument and overwrites the old backdrop.
    // The new still is stored even when its generation is the same, but cached images then stay.
    const bool changed = static_cast<bool>(still.sample) != has_backdrop() || still.generation != backdrop_.generation;
    backdrop_ = std::move(still);
    if (changed) ++generation_;
}

// Only queues the image and empties the caller's slot; its id is released at the next
// begin_glass_frame.
void GlassState::retire(ImageRef& image) {
    if (image) retired_.push_back(std::move(image));
    image.reset();
}

void GlassState::begin_glass_frame() {
    ++frame_;
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        // Element 4 of the key is the generation, so the order in shape_image's key must match. A
        // shape last used in frame 7 survives the start of frame 8 and is dropped at the start of
        // frame 9.
        const bool stale = std::get<4>(it->first) != generation_ || it->second.frame + 1 < frame_;
        if (!stale) {
            ++it;
            continue;
        }
        retire(it->second.image);
        it = shapes_.erase(it);
    }
    // The list is taken out first, so anything retired during a callback goes to a fresh list and
    // not the one being walked.
    auto released = std::move(retired_);
    retired_.clear();
    for (const auto& image : released)
        if (release_) release_(image->id);
}

std::optional<Fill> GlassState::performance_fill(float radius) const {
    if (!performance_) return std::nullopt;
    return Fill{look_.tint, radius};
}

// Needs a backdrop sampler: both callers get here only with dark glass and has_backdrop() true.
ImageRef GlassState::frosted(const Rect& area, std::uint32_t cols, std::uint32_t rows, Layer kind) const {
    auto image = std::make_shared<Image>();
    image->id = next_image_id();
    image->width = cols + 2;
    image->height = rows + 2;
    image->rgba.resize(static_cast<std::size_t>(image->width) * image->height * 4);
    const float tint[3] = {static_cast<float>(look_.tint >> 16 & 0xff) / 255, static_cast<float>(look_.tint >> 8 & 0xff) / 255,
                           static_cast<float>(look_.tint & 0xff) / 255};
    std::uint8_t* out = image->rgba.data();
    for (std::uint32_t j = 0; j < image->height; ++j)
        for (std::uint32_t i = 0; i < image->width; ++i) {
            // The half-cell shift samples pixel centres and puts the first column in the margin:
            // for 100 px in 25 cells from x 0, column 0 reads at -2 and column 1 at 2.
            const double x = (i - 0.5) * area.width / cols + area.x;
            const double y = (j - 0.5) * area.height / rows + area.y;
            const auto s = backdrop_.sample(kind == Layer::Strong, x, y);
            for (int c = 0; c < 3; ++c) *out++ = mixed(s[c], tint[c], look_.tint_alpha);
            *out++ = 255;
        }
    return image;
}

ImageRef GlassState::window_image(Layer kind, float w, float h, std::uint32_t cols, std::uint32_t rows) {
    ImageRef& slot = kind == Layer::Strong ? strong_image_ : regular_image_;
    // A filled slot is returned whatever size is passed, so paint_glass must retire it first when
    // the size or generation changes.
    if (!slot) slot = light_ ? translucent_white(kind) : frosted(Rect{0, 0, w, h}, cols, rows, kind);
    return slot;
}

std::optional<Paint> GlassState::paint_glass(const Rect& bounds, Layer kind, const Radii& radii, float w, float h) {
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    const std::uint32_t cols = cells(w), rows = cells(h);
    const double cell_w = static_cast<double>(w) / cols, cell_h = static_cast<double>(h) / rows;
    // Dark glass has nothing to show without a backdrop, so no paint is returned; light glass
    // needs none.
    if (!light_ && !has_backdrop()) return std::nullopt;
    if (generation_ != seen_generation_ || w != viewport_w_ || h != viewport_h_) {
        retire(regular_image_);
        retire(strong_image_);
        seen_generation_ = generation_;
        viewport_w_ = w;
        viewport_h_ = h;
    }
    Paint paint;
    paint.image = window_image(kind, w, h, cols, rows);
    // Light glass is one translucent colour; dark glass maps the whole
    // window (plus a cell of margin) so each panel shows what lies behind it.
    paint.target = light_ ? bounds : Rect{-cell_w, -cell_h, w + 2 * cell_w, h + 2 * cell_h};
    paint.clip = bounds;
    paint.radii = radii;
    paint.opaque = !light_;
    return paint;
}

ImageRef GlassState::shape_image(const ShapeRequest& request) {
    const auto& b = request.bounds;
    // Bounds are rounded to whole pixels, and scale and radius to hundredths (1.25 becomes 125),
    // so tiny layout differences reuse one image.
    const ShapeKey key{rounded_i32(b.x),
                       rounded_i32(b.y),
                       rounded_i32(b.width),
                       rounded_i32(b.height),
                       generation_,
                       static_cast<std::uint8_t>(request.kind),
                       static_cast<std::uint32_t>(std::max(0L, std::lround(request.scale * 100))),
                       request.corners,
                       rounded_i32(request.corner_radius * 100)};
    if (auto hit = shapes_.find(key); hit != shapes_.end()) {
        // Marking the use keeps the entry through the next frame's sweep.
        hit->second.frame = frame_;
        return hit->second.image;
    }
    const std::uint32_t cols = cells(b.width), rows = cells(b.height);
    Image image;
    // Dark glass without a backdrop falls back to white here, unlike in paint_glass. The full cell
    // grid is filled because cut_corners needs separate pixels to clear.
    if (light_ || !has_backdrop()) {
        image.width = cols + 2;
        image.height = rows + 2;
        const std::uint8_t alpha = request.kind == Layer::Strong ? 0xF0 : 0xD6;
        image.rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
        for (std::uint32_t n = 0; n < image.width * image.height; ++n)
            image.rgba.insert(image.rgba.end(), {0xFF, 0xFF, 0xFF, alpha});
    } else {
        // Copied because the shared image is const and the corners still have to be cut. The id
        // that came with the copy is replaced below.
        image = *frosted(b, cols, rows, request.kind);
    }
    image.id = next_image_id();
    cut_corners(image, request);
    ImageRef made = std::make_shared<const Image>(std::move(image));
    shapes_.emplace(key, ShapeEntry{made, frame_});
    return made;
}

// Each thread gets its own state at first use, so the caches need no lock, and settings made on
// one thread do not reach another.
GlassState& glass_state() {
    thread_local GlassState state;
    return state;
}

}  // namespace glass
