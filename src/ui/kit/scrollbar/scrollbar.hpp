// The thin vertical scroll bar beside long lists: the thumb's size and place, and what a
// press, a drag and a release on it do to the scroll offset. Offsets follow the window's
// convention: 0 at the top, minus the maximum at the bottom.
#pragma once

#include <memory>
#include <optional>

namespace scrollbar {

struct Track {
    float x = 0, y = 0, width = 0, height = 0;
};

struct ThumbGeometry {
    bool visible = false;
    float thumb_len = 0;
    float travel = 0;
    float thumb_top = 0;
    float max_offset = 0;
    Track track;
};

inline constexpr float MIN_THUMB = 32;

ThumbGeometry thumb_geometry(const Track& track, float viewport_height, float max_offset, float offset);

// Where the pointer holds the thumb while a drag runs (pixels from its top); shared
// between frames because each frame's listeners get their own copy of the geometry.
using Grab = std::shared_ptr<std::optional<float>>;

struct Quad {
    float x = 0, y = 0, width = 0, height = 0;
};
// The thumb's quad inside the track, 3 px in from either side.
Quad thumb_quad(const ThumbGeometry& g);

// A primary press at window y over the track: grabs the thumb, or jumps so the thumb's
// middle is under the pointer. Gives the new offset for a jump.
std::optional<float> press(const ThumbGeometry& g, const Grab& grab, float pointer_y);
// A pointer move anywhere in the window while a drag may run: the new offset, if any.
std::optional<float> move(const ThumbGeometry& g, const Grab& grab, float pointer_y, bool primary_held);
// True when a drag ended (the event is taken and the window redrawn).
bool release(const Grab& grab);
// A frame without a thumb ends any drag.
void hidden(const Grab& grab);

// A scrolling element's offsets, kept across frames: the window writes what
// its element shows and reads `offset` back after a press or drag moved it.
struct ScrollHandle {
    float viewport_height = 0;
    float max_offset = 0;
    float offset = 0;  // 0 at the top, -max_offset at the bottom
};

// What a list keeps to show a scroll bar; both members are shared with the frame's listeners.
struct ScrollbarState {
    std::shared_ptr<ScrollHandle> scroll = std::make_shared<ScrollHandle>();
    Grab grab = std::make_shared<std::optional<float>>();
};

}  // namespace scrollbar
