// The screenshot viewer over the window as plain data: the sizes it asks the
// picture cache for, its header (the picture's date, its place in the list,
// newer, older, close), its status line and its actions, and which form a
// copied picture takes on the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace screenshots_page {

// A picture as the program lists it: newest first.
struct ViewerPicture {
    std::string path;
    std::string name;
    std::string taken;  // local "%Y-%m-%d %H:%M:%S"
};

// The large picture's and the small stand-in's size in device pixels: the
// extent (and 360 px) times the scale, which counts as at least 1, each
// rounded up to a multiple of 256 and at most 16384.
struct PictureSizes {
    std::uint32_t large = 256;
    std::uint32_t small = 512;
};
PictureSizes viewer_picture_sizes(double viewport_extent, double scale_factor);

struct ViewerButton {
    std::string id;
    std::string label;
    bool enabled = true;
    bool secondary = false;  // else text only
};

struct ViewerState {
    std::vector<ViewerPicture> pictures;
    std::optional<std::size_t> open;
    bool confirm_delete = false;
    std::optional<std::string> status;
    bool status_failed = false;
};

struct ViewerView {
    std::string path;
    std::string title;     // the picture's local date and time
    std::string subtitle;  // "{name} · {index} of {count}"
    ViewerButton newer, older, close;
    std::optional<std::string> status;
    bool status_failed = false;
    // While the delete waits for its yes: "Move it to the trash?" with Keep and Move to trash.
    std::optional<std::string> confirm_text;
    std::vector<ViewerButton> actions;
};
// None while closed or when the open index is past the list's end.
std::optional<ViewerView> viewer_view(const ViewerState& state);

// Another picture: the delete's question and the status go.
void show_picture(ViewerState& state, std::size_t index);

// What a copy puts on the clipboard: a PNG's or a JPEG's own bytes when the
// file's content is one (whatever its name says), else the decoded picture
// as PNG, never as JPEG.
enum class ClipForm : std::uint8_t { PngBytes, JpegBytes, DecodedAsPng };
ClipForm clip_form(std::span<const std::uint8_t> head);

}  // namespace screenshots_page
