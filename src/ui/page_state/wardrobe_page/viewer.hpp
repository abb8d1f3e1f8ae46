// The 3-D viewer as plain state: the outfit it shows, the orbit turned by a
// left-button drag and zoomed by the wheel, an emote played on the body, and
// each draw's decision whether a new frame is due. The window feeds it
// events and instants and shows the frames it makes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "wardrobe_page/default_skins.hpp"
#include "wardrobe_page/marks.hpp"
#include "wardrobe_page/thumbs.hpp"
#include "torvane-cosmetics/preview.hpp"

namespace wardrobe_page {

struct Outfit {
    std::vector<Model> items;
    std::shared_ptr<const SkinPicture> skin;
    std::uint8_t model_byte = 0;  // 0 wide arms, 1 slim
};

// Boxes covering a frame's pixels inside `content`, in tiles of `side`
// pixels joined along each band of rows: every pixel that is not clear lies in
// exactly one box, and the opaque boxes hold only pixels of full alpha, so
// the window draws them without blending and skips the clear tiles.
struct FrameTiles {
    std::vector<torvane_cosmetics::PixelBox> opaque, blended;
};
FrameTiles frame_tiles(const art::RenderImage& frame, const torvane_cosmetics::PixelBox& content, std::uint32_t side);

// The emote of an item played on a body of the skin's arms; none without one.
std::shared_ptr<const torvane_cosmetics::PoseSource> emote_playback(const Model& item, std::uint8_t model_byte);

class Viewer {
public:
    Viewer(float width, float height) : width_(width), height_(height) {}

    // Each returns whether the viewer must be drawn again.
    bool set_outfit(Outfit outfit, bool motion_on);
    bool play_emote(std::shared_ptr<const torvane_cosmetics::PoseSource> emote, torvane_cosmetics::Instant now);
    bool reset_view();

    void press(float x, float y);
    // A move while the drag runs; returns whether the view turned.
    bool move(float x, float y);
    void release() { tracking_ = false; }
    // Lines of the wheel; false when nothing changed, so the page scrolls instead.
    bool wheel(float lines);

    struct Drawn {
        bool new_frame = false;
        std::optional<std::chrono::milliseconds> delay;  // draw again after it
    };
    // One draw: a new frame when one is due, made at the logical size and
    // enlarged by `frame_scale` without smoothing; the window shows it over
    // the viewer's whole box with nearest filtering.
    Drawn draw(torvane_cosmetics::Instant now, float scale, bool animate);
    // 1 at a whole window scale (the window enlarges the frame itself), else
    // the window scale.
    static float frame_scale(float window_scale);

    Picture frame() const { return frame_; }
    // The part of the frame, in its pixels, outside which every pixel is clear.
    torvane_cosmetics::PixelBox frame_content() const { return frame_content_; }
    const FrameTiles& frame_cover() const { return cover_; }
    std::vector<Picture> take_retired() { return std::exchange(retired_, {}); }
    bool tracking() const { return tracking_; }
    torvane_cosmetics::OrbitCamera view() const { return clock_.camera.value_or(torvane_cosmetics::OrbitCamera{}); }
    bool has_outfit() const { return outfit_.has_value(); }
    std::size_t items_worn() const { return outfit_ ? outfit_->outfit.items.size() : 0; }
    std::uint64_t frames_drawn() const { return frames_drawn_; }

private:
    struct Worn {
        Outfit outfit;
        torvane_cosmetics::Part body;
    };
    float width_, height_;
    torvane_cosmetics::PreviewClock clock_;
    std::optional<Worn> outfit_;
    std::shared_ptr<const torvane_cosmetics::PoseSource> emote_;
    torvane_cosmetics::SceneCanvas canvas_;
    // The shown frame and the one before it, which is made the next frame
    // once nothing else holds it. `last_changed_` holds every pixel in which
    // the shown frame differs from the one before.
    std::shared_ptr<art::RenderImage> frame_, spare_;
    torvane_cosmetics::PixelBox last_changed_;
    torvane_cosmetics::PixelBox frame_content_;
    FrameTiles cover_;
    std::vector<Picture> retired_;
    bool tracking_ = false;
    float last_x_ = 0, last_y_ = 0;
    std::uint64_t frames_drawn_ = 0;
};

}  // namespace wardrobe_page
