// The viewer's orbit camera, the framing of thumbnails and the frame clock:
// at most a frame every 16 ms while only the camera moves, one every 50 ms
// while animating, none for an unchanged key.
#include <algorithm>
#include <cmath>
#include <limits>

#include "torvane-cosmetics/preview.hpp"

namespace torvane_cosmetics {

// Places the model in the interactive viewer and in thumbnails, and decides when the next frame is
// due. The camera functions return changed copies or a matrix from blocks to picture pixels, while
// start_emote and next_frame change the PreviewClock they are given. next_frame is meant to be
// asked repeatedly: it reads the time through clock_ticks, drops a finished emote, starts or stops
// the running time, and then answers with a frame, a delay, both or neither.
OrbitCamera zoom_camera(const OrbitCamera& camera, float lines) {
    OrbitCamera out = camera;
    // Each line multiplies the zoom by 1.15, so opposite scrolls cancel unless a limit cuts in.
    // From 1, two lines give 1.3225; ten would give about 4.05 and are held at 3.
    out.zoom = std::min(3.0f, std::max(1.0f, camera.zoom * std::pow(1.15f, lines)));
    return out;
}

OrbitCamera orbit_camera(const OrbitCamera& camera, float dx, float dy) {
    OrbitCamera out = camera;
    float yaw = std::fmod(camera.yaw - dx * 0.6f, 360.0f);
    // fmod keeps the sign of its first argument, so negative remainders are lifted by a full turn:
    // yaw 30 with dx 100 gives -30, then 330.
    if (yaw < 0) yaw += 360;
    out.yaw = yaw;
    out.pitch = std::min(60.0f, std::max(-30.0f, camera.pitch + dy * 0.6f));
    return out;
}

Mat4 viewer_camera(const OrbitCamera& camera, std::uint32_t width, std::uint32_t height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Pixels per block: at zoom 1 three blocks fill the height, so 300 pixels give 100 a block.
    const float s = (h / 3) * camera.zoom;
    // The height, in blocks, that sits at the picture's centre. It slides from 0.4 at zoom 1 to
    // -0.25 at zoom 3; as y points down, zooming in moves the view up past the neck.
    const float k = 0.4f - 0.65f * std::min(1.0f, std::max(0.0f, (camera.zoom - 1) * 0.5f));
    // Acts from right to left: the focus height goes to the origin first, so the turns pivot about
    // it and it stays centred at any yaw or pitch.
    return translation(w / 2, h / 2, 0) * uniform_scale(s) * rotation_x(camera.pitch * degrees) *
           rotation_y(camera.yaw * degrees) * translation(0, -k, 0);
}

PreviewImage render_viewer(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height,
                           const OrbitCamera& camera) {
    return render_scene(pieces, width, height, viewer_camera(camera, width, height));
}

namespace {

// Starts inside out, so the first ordinary point replaces both limits.
struct Extent {
    Vec3 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::infinity()};
    Vec3 high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
              -std::numeric_limits<float>::infinity()};
    bool any = false;
};

// Walks the part tree with an explicit stack, pairing each part with its parent's world matrix.
// Children are given world without turn, or the view rotation would be applied again at every
// level.
void extend(Extent& e, const ScenePiece& piece, const Mat4& turn) {
    const Part* root = piece.part ? piece.part : piece.owned.get();
    if (!root) return;
    std::vector<std::pair<const Part*, Mat4>> stack{{root, piece.matrix}};
    while (!stack.empty()) {
        // Copied out by value, because pop_back destroys the entry.
        const auto [part, parent] = stack.back();
        stack.pop_back();
        const Mat4 world = parent * local_matrix(piece_transform(piece, *part));
        const Mat4 m = turn * world;
        for (const auto& face : part->faces)
            for (const auto& v : face.vertices) {
                const Vec3 q = apply(m, v.x / 16, v.y / 16, v.z / 16);
                e.any = true;
                for (std::size_t k = 0; k < 3; ++k) {
                    if (q[k] < e.low[k]) e.low[k] = q[k];
                    if (q[k] > e.high[k]) e.high[k] = q[k];
                }
            }
        for (const auto& child : part->children) stack.emplace_back(&child, world);
    }
}

}  // namespace

std::optional<Mat4> frame_thumbnail(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height,
                                    float yaw, float pitch, float margin) {
    const Mat4 turn = rotation_x(pitch * degrees) * rotation_y(yaw * degrees);
    Extent e;
    for (const auto& piece : pieces) extend(e, piece, turn);
    if (!e.any) return std::nullopt;
    const float ex = e.high[0] - e.low[0], ey = e.high[1] - e.low[1], ez = e.high[2] - e.low[2];
    // A piece that is flat in one direction still passes; one without width and height does not.
    // NaN coordinates fail the comparisons in extend, so limits they leave infinite are rejected
    // here.
    if (!std::isfinite(ex) || !std::isfinite(ey) || !std::isfinite(ez) || !(ex > 0 || ey > 0)) return std::nullopt;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The margin counts twice, once for each edge. At 200 by 100 with margin 0.1, free is 20; a
    // box 1 wide and 2 high allows scales 180 and 40, and the smaller one fits both ways.
    const float free = 2 * margin * std::min(w, h);
    const float by_width = (w - free) / std::max(ex, 0.001f);
    const float by_height = (h - free) / std::max(ey, 0.001f);
    const float s = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
    const float cx = (e.low[0] + e.high[0]) / 2, cy = (e.low[1] + e.high[1]) / 2, cz = (e.low[2] + e.high[2]) / 2;
    // The box was measured after turning, so its centre is scaled and then subtracted: it lands at
    // the middle of the picture and at depth 0.
    return translation(w / 2 - s * cx, h / 2 - s * cy, -s * cz) * uniform_scale(s) * turn;
}

// Adds the stretch still running to the time kept from earlier ones, so a stopped clock returns
// the same value whatever now is. A total of 2.5 seconds gives 50 ticks.
float clock_ticks(const PreviewClock& clock, Instant now) {
    auto run = clock.accumulated;
    if (clock.running_since) run += now - *clock.running_since;
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(run);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(run - whole);
    return (static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1'000'000'000.0f) * 20;
}

void start_emote(PreviewClock& clock, std::shared_ptr<const PoseSource> emote, Instant now) {
    // Emote time is counted from this tick. The clock may be standing still here; next_frame sets
    // it running once it sees the emote.
    const float t = clock_ticks(clock, now);
    clock.emote = std::move(emote);
    clock.emote_start = t;
}

FrameRequest next_frame(PreviewClock& clock, Instant now, float scale, bool animations_allowed) {
    using std::chrono::milliseconds;
    // Stays valid through the changes below: starting at now adds no time, and stopping moves the
    // running stretch into accumulated.
    const float t = clock_ticks(clock, now);
    // Must precede the animating test, or a finished emote would keep the clock running. With
    // start 100 and length 40 it is dropped at tick 140.
    if (clock.emote && t - clock.emote_start >= clock.emote->length()) clock.emote.reset();
    const bool animating = animations_allowed && (clock.items_animate || clock.emote);
    if (animating && !clock.running_since) clock.running_since = now;
    if (!animating && clock.running_since) {
        clock.accumulated += now - *clock.running_since;
        clock.running_since.reset();
    }
    const OrbitCamera camera = clock.camera.value_or(OrbitCamera{});
    const milliseconds least = animating ? milliseconds(50) : milliseconds(16);
    // Empty while nothing animates: time stands still, so another frame becomes due only through a
    // change in the key.
    const std::optional<milliseconds> after = animating ? std::optional(milliseconds(50)) : std::nullopt;
    const FrameKey key{clock.emote.get(), clock.generation, camera.yaw, camera.pitch, camera.zoom, scale, t};
    if (clock.last_frame) {
        if (*clock.last_frame == key) return {std::nullopt, after};
        const auto passed = now - clock.last_frame_time;
        // last_frame is left alone, so the change is still pending at the next call. The wait is
        // rounded up to avoid returning too early: 10.4 ms into 16 leaves 5.6, reported as 6.
        if (passed < least)
            return {std::nullopt, std::chrono::ceil<milliseconds>(least - passed)};
    }
    clock.last_frame = key;
    clock.last_frame_time = now;
    Frame frame{{}, camera, t};
    if (clock.emote) {
        const float length = clock.emote->length();
        // Also runs while animations are disallowed, which holds the emote at the pose where time
        // stopped.
        clock.emote->evaluate(std::min(length, std::max(0.0f, t - clock.emote_start)),
                              [&](std::string_view name, const Transform& transform) {
                                  frame.poses.push_back({std::string(name), transform});
                              });
    }
    return {std::move(frame), after};
}

void mark_icon(std::span<std::uint8_t, 256> out) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    auto put = [&](int row, int column, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        // Four bytes a pixel, eight pixels a row: row 4, column 2 starts at byte 136.
        std::uint8_t* p = out.data() + (row * 8 + column) * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    for (int row : {1, 2, 3})
        for (int column : {2, 5}) put(row, column, 255, 255, 255, 255);
    for (int column = 0; column < 8; ++column) put(4, column, 169, 143, 255, 255);
    // The posts go on below the line at alpha 102, which is 40 percent; pixels not put keep the
    // zero fill and stay transparent.
    for (int row : {5, 6})
        for (int column : {2, 5}) put(row, column, 255, 255, 255, 102);
}

}  // namespace torvane_cosmetics
