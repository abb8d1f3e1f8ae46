// The look's surface helpers that the window lays out: the side list's panel,
// the focus outline, the screenshot tile, and the side list's width from its
// labels. Plain data; the window draws it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "colour/colour.hpp"

namespace glass_ui {

// The widest label shaped in "Geist" 14 px at weight 400, rounded up to a
// whole pixel, plus 65 px (17 + 12 + 36); 65 with no labels. `shaped_width`
// is the window's text system.
float widest_label_width(std::span<const std::string_view> labels,
                         const std::function<double(std::string_view)>& shaped_width);

struct Paint {
    colour::Colour rgb = 0;
    std::uint8_t alpha = 0;
    bool operator==(const Paint&) const = default;
};

// A fill and its 1 px right edge, each alpha a fraction rounded into 0..255.
struct SidePanelLook {
    colour::Colour fill = 0;
    float fill_alpha = 0;
    colour::Colour edge = 0;
    float edge_alpha = 0;
};
struct SidePanelSurface {
    Paint fill;
    Paint right_edge;
    float right_edge_width = 1;
    bool operator==(const SidePanelSurface&) const = default;
};
SidePanelSurface side_panel_surface(const SidePanelLook& look);

// A 2 px ring over its parent in the look copy's `accent_fg`; marks the focused input.
struct AccentOutline {
    float radius = 0;
    float border = 2;
    colour::Colour colour = 0;
    bool operator==(const AccentOutline&) const = default;
};
AccentOutline accent_outline(float radius);

// One tile of the screenshots grid: which thumbnail it asks the picture cache
// for (the blurred form under the privacy switch, else a sharp one sized by
// the window scale) and what it shows: the picture, or a faint block until it
// is decoded. Both fill the tile with 12 px corners.
struct ScreenshotTile {
    std::uint32_t mode = 0;  // pictures::sharp_mode or blurred_mode
    std::uint32_t size = 0;  // the sharp edge asked for; 0 for the blurred form
    bool has_picture = false;
    float radius = 12;
    colour::Hsla placeholder;  // ink at 0.05 while there is no picture
};
// `thumbnail(path, mode, size)` is the picture cache's lookup; it says whether
// the picture is ready.
ScreenshotTile screenshot_tile(const std::filesystem::path& path, bool screenshots_private, float window_scale,
                               const std::function<bool(const std::filesystem::path&, std::uint32_t mode,
                                                        std::uint32_t size)>& thumbnail);

}  // namespace glass_ui
