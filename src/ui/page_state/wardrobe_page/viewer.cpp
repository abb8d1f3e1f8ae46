#include "wardrobe_page/viewer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace wardrobe_page {
namespace tc = torvane_cosmetics;

std::shared_ptr<const tc::PoseSource> emote_playback(const Model& item, std::uint8_t model_byte) {
    if (!item || !item->emote) return nullptr;
    return std::make_shared<const tc::EmotePlayback>(item->emote, tc::body_rest_pose(tc::player_model(model_byte != 0)));
}

bool Viewer::set_outfit(Outfit outfit, bool motion_on) {
    if (outfit_ && outfit_->outfit.skin == outfit.skin && outfit_->outfit.model_byte == outfit.model_byte &&
        outfit_->outfit.items == outfit.items)
        return false;
    bool animated = false;
    for (const auto& item : outfit.items) animated = animated || (item && !item->animations.empty());
    clock_.items_animate = motion_on && animated;
    ++clock_.generation;
    tc::Part body = tc::player_model(outfit.model_byte != 0);
    outfit_ = Worn{std::move(outfit), std::move(body)};
    // The old outfit's textures may go with it, and new ones may take their place in memory.
    canvas_.forget();
    return true;
}

bool Viewer::play_emote(std::shared_ptr<const tc::PoseSource> emote, tc::Instant now) {
    if (emote) tc::start_emote(clock_, emote, now);
    emote_ = std::move(emote);
    return true;
}

bool Viewer::reset_view() {
    if (!clock_.camera || *clock_.camera == tc::OrbitCamera{}) return false;
    clock_.camera = tc::OrbitCamera{};
    return true;
}

void Viewer::press(float x, float y) {
    tracking_ = true;
    last_x_ = x, last_y_ = y;
}

bool Viewer::move(float x, float y) {
    const bool was = tracking_;
    const float dx = x - last_x_, dy = y - last_y_;
    tracking_ = true;
    last_x_ = x, last_y_ = y;
    if (!was) return false;
    const tc::OrbitCamera now = view();
    const tc::OrbitCamera turned = tc::orbit_camera(now, dx, dy);
    if (turned.yaw == now.yaw && turned.pitch == now.pitch) return false;
    clock_.camera = turned;
    return true;
}

bool Viewer::wheel(float lines) {
    const tc::OrbitCamera now = view();
    const tc::OrbitCamera zoomed = tc::zoom_camera(now, lines);
    if (zoomed == now) return false;
    clock_.camera = zoomed;
    return true;
}

namespace {

// Small enough that the clear corners around a limb are left out, large
// enough that a frame is a few hundred boxes.
constexpr std::uint32_t cover_tile = 8;

std::uint32_t pixels_of(float layout) {
    if (!(layout > 0)) return 0;
    if (layout >= 4294967295.0f) return 4294967295u;
    return static_cast<std::uint32_t>(layout);
}

// A box of a picture's pixels in its enlargement, with a pixel to spare on
// each side for the enlargement's rounding.
tc::PixelBox enlarged_box(const tc::PixelBox& box, std::uint32_t width, std::uint32_t height, std::uint32_t out_width,
                          std::uint32_t out_height) {
    if (box.empty() || width == 0 || height == 0) return {};
    if (out_width == width && out_height == height) return box;
    auto side = [](std::uint32_t from, std::uint32_t to, std::uint32_t in, std::uint32_t out) {
        const auto lo = std::uint64_t{from} * out / in, hi = (std::uint64_t{to} * out + in - 1) / in + 1;
        return std::pair<std::uint32_t, std::uint32_t>{static_cast<std::uint32_t>(lo > 0 ? lo - 1 : 0),
                                                       static_cast<std::uint32_t>(std::min<std::uint64_t>(hi, out))};
    };
    const auto [x0, x1] = side(box.x0, box.x1, width, out_width);
    const auto [y0, y1] = side(box.y0, box.y1, height, out_height);
    return {x0, y0, x1, y1};
}

// The canvas's pixels in `box` into `out` (same size), premultiplied.
void premultiply_into(const tc::PreviewImage& image, const tc::PixelBox& box, art::RenderImage& out) {
    for (std::uint32_t y = box.y0; y < box.y1; ++y) {
        const std::uint8_t* from = &image.pixels[(std::size_t{y} * image.width + box.x0) * 4];
        std::uint8_t* to = &out.bgra[(std::size_t{y} * out.width + box.x0) * 4];
        for (std::uint32_t x = box.x0; x < box.x1; ++x, from += 4, to += 4) art::premultiply_pixel(from, to);
    }
}

// `box` of `from` into `to` (same size).
void copy_box(const art::RenderImage& from, const tc::PixelBox& box, art::RenderImage& to) {
    for (std::uint32_t y = box.y0; y < box.y1; ++y) {
        const std::size_t at = (std::size_t{y} * from.width + box.x0) * 4;
        std::memcpy(&to.bgra[at], &from.bgra[at], std::size_t{box.x1 - box.x0} * 4);
    }
}

}  // namespace

FrameTiles frame_tiles(const art::RenderImage& frame, const tc::PixelBox& content, std::uint32_t side) {
    FrameTiles tiles;
    if (side == 0) return tiles;
    const std::uint32_t x_end = std::min(content.x1, frame.width), y_end = std::min(content.y1, frame.height);
    enum Kind { clear, opaque, blended };
    for (std::uint32_t y0 = content.y0; y0 < y_end; y0 += side) {
        const std::uint32_t y1 = std::min(y0 + side, y_end);
        Kind run = clear;
        std::uint32_t run_x0 = content.x0;
        auto close = [&](std::uint32_t x) {
            if (run != clear) (run == opaque ? tiles.opaque : tiles.blended).push_back({run_x0, y0, x, y1});
        };
        for (std::uint32_t x0 = content.x0; x0 < x_end; x0 += side) {
            const std::uint32_t x1 = std::min(x0 + side, x_end);
            // The tile's pixels ORed and ANDed whole, without a branch a pixel:
            // the alpha bytes of the two say whether any or all are set.
            std::uint32_t ored = 0, anded = 0xffffffffu;
            for (std::uint32_t y = y0; y < y1; ++y) {
                const std::uint8_t* row = &frame.bgra[(std::size_t{y} * frame.width + x0) * 4];
                for (std::uint32_t x = x0; x < x1; ++x, row += 4) {
                    std::uint32_t pixel;
                    std::memcpy(&pixel, row, sizeof pixel);
                    ored |= pixel, anded &= pixel;
                }
            }
            const auto alpha = [](std::uint32_t pixels) {
                std::uint8_t bytes[4];
                std::memcpy(bytes, &pixels, sizeof bytes);
                return bytes[3];
            };
            const Kind kind = alpha(anded) == 255 ? opaque : alpha(ored) != 0 ? blended : clear;
            if (kind == run) continue;
            close(x0);
            run = kind, run_x0 = x0;
        }
        close(x_end);
    }
    return tiles;
}

float Viewer::frame_scale(float window_scale) {
    // At a whole scale the window's nearest filtering gives every device pixel
    // the texel the enlargement would have put there, without enlarging and
    // uploading four times the bytes each frame; between whole scales the two
    // round differently, so the frame is made at the device size.
    return window_scale >= 1 && std::floor(window_scale) == window_scale ? 1.0f : window_scale;
}

Viewer::Drawn Viewer::draw(tc::Instant now, float scale, bool animate) {
    if (emote_ && !clock_.emote) tc::start_emote(clock_, emote_, now);
    const tc::FrameRequest request = tc::next_frame(clock_, now, scale, animate);
    Drawn drawn{false, request.delay};
    if (!request.frame || !outfit_) return drawn;
    const auto& frame = *request.frame;
    const SkinPicture& skin = *outfit_->outfit.skin;
    std::vector<tc::ScenePiece> pieces;
    tc::ScenePiece person;
    person.part = &outfit_->body;
    person.texture = {skin_side, skin_side, skin};
    person.poses = frame.poses;
    pieces.push_back(std::move(person));
    for (const auto& item : outfit_->outfit.items)
        if (item)
            for (auto& piece : tc::item_pieces(*item, outfit_->body, frame.poses, frame.ticks))
                pieces.push_back(std::move(piece));
    const std::uint32_t width = pixels_of(width_), height = pixels_of(height_);
    // Drawn on the kept canvas: from one animated frame to the next only the moving parts change.
    const tc::PixelBox redrawn = canvas_.draw(pieces, width, height, tc::viewer_camera(frame.camera, width, height));
    const tc::PreviewImage& image = canvas_.image();
    std::shared_ptr<art::RenderImage> picture;
    const auto fits = [&](const std::shared_ptr<art::RenderImage>& p) {
        return p && p->width == image.width && p->height == image.height;
    };
    if (frame_scale(scale) == 1 && fits(frame_)) {
        // Unenlarged, the last frame is this one but for the pixels drawn again.
        // The frame before it, once the window holds it no more, becomes this
        // one through the pixels the last frame changed; otherwise the last
        // frame is copied. Either is cheaper than premultiplying every pixel.
        if (fits(spare_) && spare_.use_count() == 1) {
            picture = std::move(spare_);
            picture->id = art::next_image_id();
            copy_box(*frame_, last_changed_, *picture);
        } else {
            picture = std::make_shared<art::RenderImage>(
                art::RenderImage{art::next_image_id(), image.width, image.height, frame_->bgra});
        }
        premultiply_into(image, redrawn, *picture);
        last_changed_ = redrawn;
    } else {
        picture = std::make_shared<art::RenderImage>(
            art::upscale_pixel_art(image.pixels, image.width, image.height, 1, frame_scale(scale)));
        last_changed_ = {0, 0, picture->width, picture->height};
    }
    frame_content_ = enlarged_box(canvas_.content(), image.width, image.height, picture->width, picture->height);
    cover_ = frame_tiles(*picture, frame_content_, cover_tile);
    if (frame_) retired_.push_back(frame_);
    spare_ = std::exchange(frame_, std::move(picture));
    ++frames_drawn_;
    drawn.new_frame = true;
    return drawn;
}

}  // namespace wardrobe_page
