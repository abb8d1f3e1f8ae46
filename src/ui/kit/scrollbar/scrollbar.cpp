/*
 * Converts between scroll offset and thumb position, and tracks a drag through the shared grab.
 * Each frame's geometry feeds press, move and release, while the grab outlives the frame; an empty
 * grab means no drag.
 */
#include "scrollbar/scrollbar.hpp"

#include <algorithm>

namespace scrollbar {
namespace {

float offset_for(const ThumbGeometry& g, float thumb_top) {
    const float t = g.travel > 0 ? std::clamp(thumb_top / g.travel, 0.0f, 1.0f) : 0.0f;
    return -t * g.max_offset;
}

}  // namespace

// With a track and viewport of 400 and a maximum of 1600, the thumb is 80 long and travels 320, so
// offset -800 puts it at 160. Content that fits gives an invisible thumb.
ThumbGeometry thumb_geometry(const Track& track, float viewport_height, float max_offset, float offset) {
    ThumbGeometry g;
    g.track = track;
    const float h = track.height;
    if (h <= 0 || viewport_height <= 0 || max_offset <= 0) return g;
    g.visible = true;
    g.max_offset = max_offset;
    // Proportional, but never smaller than a finger's worth, nor than half a short track.
    g.thumb_len = std::max(h * viewport_height / (viewport_height + max_offset), std::min(h * 0.5f, MIN_THUMB));
    g.travel = h - g.thumb_len;
    g.thumb_top = std::clamp(-offset / max_offset, 0.0f, 1.0f) * g.travel;
    return g;
}

Quad thumb_quad(const ThumbGeometry& g) {
    return {g.track.x + 3, g.track.y + g.thumb_top, g.track.width - 6, g.thumb_len};
}

std::optional<float> press(const ThumbGeometry& g, const Grab& grab, float pointer_y) {
    if (!g.visible) return std::nullopt;
    const float y = pointer_y - g.track.y;
    if (y < 0 || y > g.track.height) return std::nullopt;
    if (y >= g.thumb_top && y <= g.thumb_top + g.thumb_len) {
        *grab = y - g.thumb_top;
        return std::nullopt;
    }
    *grab = g.thumb_len / 2;
    // The jump also starts a drag held at the middle; near the ends the clamp keeps the thumb
    // inside the track.
    return offset_for(g, y - g.thumb_len / 2);
}

std::optional<float> move(const ThumbGeometry& g, const Grab& grab, float pointer_y, bool primary_held) {
    if (!grab->has_value()) return std::nullopt;
    // Ends a drag whose release never arrived.
    if (!primary_held) {
        grab->reset();
        return std::nullopt;
    }
    return offset_for(g, pointer_y - g.track.y - **grab);
}

bool release(const Grab& grab) {
    const bool held = grab->has_value();
    grab->reset();
    return held;
}

void hidden(const Grab& grab) { grab->reset(); }

}  // namespace scrollbar
