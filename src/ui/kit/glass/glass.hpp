// The frosted glass of the glass look. Each panel shows the backdrop behind
// it, taken from a blurred still of the landscape at a quarter of the window's
// resolution and washed with the look's tint; in the light look a panel is
// translucent white. The state is per UI thread and holds the window-sized
// images, the small shape images painted where frosted areas meet, and the
// images retired from the window's image store.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "colour/colour.hpp"

namespace glass {

// Straight-alpha RGBA pixels, row by row, with an id from the process-wide
// image counter so the window's image store can release it.
struct Image {
    std::uint64_t id = 0;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
using ImageRef = std::shared_ptr<const Image>;

// A fresh id from the counter every image producer shares (art's).
std::uint64_t next_image_id();

// What panels read of the backdrop's still: an empty `sample` means no still
// yet. `sample(softer, x, y)` gives RGB in 0..1 at a point in window px, the
// scene's tint already applied. `generation` changes whenever the still or its
// tint does.
struct BackdropStill {
    std::function<std::array<float, 3>(bool softer, double x, double y)> sample;
    std::uint32_t generation = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Corner radii: top-left, top-right, bottom-right, bottom-left.
using Radii = std::array<float, 4>;

enum class Layer : std::uint8_t { Regular = 0, Strong = 1 };

// What a frosted layer paints: `image` drawn onto `target` and shown only
// inside `clip` with `radii`. `opaque`: every pixel of `image` is (dark
// glass), so the layer hides whatever lies beneath the part it covers.
struct Paint {
    ImageRef image;
    Rect target;
    Rect clip;
    Radii radii{};
    bool opaque = false;
};

// A frosted layer under `performance`: an opaque fill, no picture.
struct Fill {
    colour::Colour rgb = 0;
    float radius = 0;
};

// Which corner of a shape image is cut by its circle.
enum Corner : std::uint8_t { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };

struct ShapeRequest {
    Rect bounds;            // window px; the key rounds it
    Layer kind = Layer::Regular;
    float scale = 1;        // the window's
    std::uint8_t corners = 0;  // Corner bits: each cut by a circle centred on it
    float corner_radius = 0;
};

class GlassState {
public:
    // `release` drops an image from the window's image store.
    explicit GlassState(std::function<void(std::uint64_t id)> release = {});
    void set_release(std::function<void(std::uint64_t id)> release) { release_ = std::move(release); }

    // The per-frame inputs of the root render; each raises the generation when it changes.
    void set_light(bool light);
    void set_performance(bool performance);
    void set_glass_look(const colour::GlassLook& look);
    void set_backdrop(BackdropStill still);
    // Counts the frame, drops shape images of an old generation or unused in
    // the previous frame, and releases everything retired.
    void begin_glass_frame();

    // The frosted layer of `kind` over `bounds` in a window of `viewport`
    // (logical px); none when there is nothing to paint.
    std::optional<Paint> paint_glass(const Rect& bounds, Layer kind, const Radii& radii, float viewport_width,
                                     float viewport_height);
    // The layer's fill under `performance`, else none (paint_glass then).
    std::optional<Fill> performance_fill(float radius) const;

    // A glass shape image, cached per rounded bounds, kind, scale and
    // generation while it is painted in consecutive frames.
    ImageRef shape_image(const ShapeRequest& request);

    std::uint64_t frame() const { return frame_; }
    std::uint32_t generation() const { return generation_; }
    bool light() const { return light_; }
    bool performance() const { return performance_; }
    const colour::GlassLook& look() const { return look_; }
    bool has_backdrop() const { return static_cast<bool>(backdrop_.sample); }
    std::size_t shape_count() const { return shapes_.size(); }

private:
    using ShapeKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint8_t,
                                std::uint32_t, std::uint8_t, std::int32_t>;
    struct ShapeEntry {
        ImageRef image;
        std::uint64_t frame = 0;
    };

    void retire(ImageRef& image);
    ImageRef window_image(Layer kind, float w, float h, std::uint32_t cols, std::uint32_t rows);
    ImageRef frosted(const Rect& area, std::uint32_t cols, std::uint32_t rows, Layer kind) const;

    std::function<void(std::uint64_t)> release_;
    BackdropStill backdrop_;
    std::vector<ImageRef> retired_;
    std::map<ShapeKey, ShapeEntry> shapes_;
    colour::GlassLook look_;
    std::uint64_t frame_ = 0;
    ImageRef regular_image_, strong_image_;
    float viewport_w_ = 0, viewport_h_ = 0;
    std::uint32_t generation_ = 0;
    std::uint32_t seen_generation_ = 0;
    bool light_ = false;
    bool performance_ = false;
};

// The UI thread's glass state, made on first use; the window sets its release
// once before the first frame.
GlassState& glass_state();

// The panel elements built on the frosted layer, as plain data the window lays out.
struct Wash {
    colour::Hsla colour;
    float radius = 0;
};
struct Shadow {
    float x = 0, y = 0, blur = 0, spread = 0;
    colour::Hsla colour;
};
struct Panel {
    Layer kind = Layer::Regular;
    float radius = 0;
    std::vector<Wash> washes;      // filled layers over the frosted one, in order
    std::vector<Shadow> shadows;   // box shadows behind the panel
    std::optional<float> width;    // px, when the panel fixes it
    float padding = 0;
};

Panel glass_panel(float radius);
// A glass panel with the scrim's base colour (clear in the light look) and
// ink at 0.06 over it, in the thread's look.
Panel dialog_surface(float radius);
// A 16 px glass panel column, `width` px wide, padded 6 px, with two soft shadows.
Panel glass_card_shadowed(float width);

}  // namespace glass
