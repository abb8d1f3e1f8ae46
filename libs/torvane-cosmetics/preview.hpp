// The preview: the player model, scene pieces and the software renderer that
// draws them (flat shade a face, depth buffer, alpha test), the pieces of
// equipped items on the posed body, the viewer's orbit camera, the framing of
// thumbnails, the frame clock, and the fixed mark image.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "torvane-cosmetics/item.hpp"
#include "torvane-cosmetics/model.hpp"

namespace torvane_cosmetics {

// The player's body in the standard 64 × 64 skin layout: "root" with six
// limbs (head, body, right_arm, left_arm, right_leg, left_leg), each with its
// overlay (hat, jacket, sleeves, pants). Slim arms are 3 pixels wide.
Part player_model(bool slim);
// The six limbs' rest transforms, in the body pose's order.
BodyPose body_rest_pose(const Part& model);

// RGBA, rows from the top: width × height × 4 bytes.
struct TextureView {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> pixels;
};
inline TextureView view_of(const ItemTexture& t) { return {t.width, t.height, t.pixels}; }

struct ScenePiece {
    Mat4 matrix;  // places the part in model space (blocks)
    const Part* part = nullptr;
    std::shared_ptr<const Part> owned;  // a part made for this piece alone (a trail's strip)
    TextureView texture;
    std::vector<PoseEntry> poses;
    float opacity = 1;
};

struct PreviewImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, all zero to start
};

// The pose entry of the part's name, else its rest transform.
Transform piece_transform(const ScenePiece& piece, const Part& part);
// Pixels [x0, x1) × [y0, y1); empty when x0 >= x1.
struct PixelBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const PixelBox&) const = default;
};

// A picture kept from one frame to the next, for a view drawn again and
// again: a frame draws again only the pixels, row by row, where its triangles
// differ from the last frame's (where a moving part was and where it is now),
// to the same bytes as `render_scene`. Texture bytes count as unchanged while their
// address and size are: call `forget` when the pieces' textures may have been
// freed since the last frame.
class SceneCanvas {
public:
    SceneCanvas();
    ~SceneCanvas();
    SceneCanvas(SceneCanvas&&) noexcept;
    SceneCanvas& operator=(SceneCanvas&&) noexcept;

    // The box around what was drawn again: the whole picture at a new size or after `forget`.
    PixelBox draw(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height, const Mat4& camera,
                  std::size_t threads = 8);
    const PreviewImage& image() const { return image_; }
    // Holds every pixel the last frame drew: all outside it are clear.
    PixelBox content() const { return content_; }
    PreviewImage take_image() {
        forget();
        return std::exchange(image_, {});
    }
    void forget();

private:
    struct Drawn;
    PreviewImage image_;
    std::vector<float> depth_;
    PixelBox content_;
    std::unique_ptr<Drawn> last_;
};

// Opaque pieces first, then see-through ones, each in list order. A large
// picture is shared out over up to `threads` threads (the caller's among
// them); a caller that is itself one of many drawing at once asks for 1.
PreviewImage render_scene(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height,
                          const Mat4& camera, std::size_t threads = 8);

// The named part's world matrix under `parent`, the poses replacing rest
// transforms on the way; none when no part has that name.
std::optional<Mat4> part_world_matrix(const Part& part, const Mat4& parent, std::string_view name,
                                      std::span<const PoseEntry> poses);
std::vector<ScenePiece> bone_pieces(const Item& item, const Part& model, std::span<const PoseEntry> player_poses,
                                    const std::vector<PoseEntry>& item_poses);
// An item's pieces on the posed player at `time` ticks; the item and the
// model must outlive them.
std::vector<ScenePiece> item_pieces(const Item& item, const Part& model, std::span<const PoseEntry> player_poses,
                                    float time);

// Degrees, degrees, factor.
struct OrbitCamera {
    float yaw = 30;
    float pitch = 10;
    float zoom = 1;
    bool operator==(const OrbitCamera&) const = default;
};
OrbitCamera zoom_camera(const OrbitCamera& camera, float lines);
OrbitCamera orbit_camera(const OrbitCamera& camera, float dx, float dy);
Mat4 viewer_camera(const OrbitCamera& camera, std::uint32_t width, std::uint32_t height);
PreviewImage render_viewer(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height,
                           const OrbitCamera& camera);
// The pieces' box, turned by pitch and yaw, centred with `margin` of the
// shorter side free on each edge; none when nothing is visible.
std::optional<Mat4> frame_thumbnail(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height,
                                    float yaw, float pitch, float margin);

using Instant = std::chrono::steady_clock::time_point;

struct FrameKey {
    const PoseSource* emote = nullptr;
    std::uint64_t generation = 0;
    float yaw = 0, pitch = 0, zoom = 0, scale = 0, ticks = 0;
    bool operator==(const FrameKey&) const = default;
};

// One per viewer: the animation time (running only while something
// animates), the emote playing, and whether a new frame is due.
struct PreviewClock {
    std::optional<FrameKey> last_frame;
    Instant last_frame_time{};
    std::optional<OrbitCamera> camera;
    std::optional<Instant> running_since;
    std::chrono::steady_clock::duration accumulated{};
    std::uint64_t generation = 0;
    std::shared_ptr<const PoseSource> emote;
    float emote_start = 0;
    bool items_animate = false;
};

struct Frame {
    std::vector<PoseEntry> poses;
    OrbitCamera camera;
    float ticks = 0;
};
struct FrameRequest {
    std::optional<Frame> frame;
    std::optional<std::chrono::milliseconds> delay;  // ask again after it
};

float clock_ticks(const PreviewClock& clock, Instant now);
void start_emote(PreviewClock& clock, std::shared_ptr<const PoseSource> emote, Instant now);
FrameRequest next_frame(PreviewClock& clock, Instant now, float scale, bool animations_allowed);

// The 8 × 8 RGBA mark: two white posts on a lilac line, fainter below it.
void mark_icon(std::span<std::uint8_t, 256> out);

}  // namespace torvane_cosmetics
