/*
 * Computes the colours, widths and picture requests of a few surfaces and returns them as plain
 * data. Measuring text and looking up thumbnails are left to callbacks, which run during the call
 * and have to be set, since calling an empty std::function throws.
 */
#include "glass_ui/surfaces.hpp"

#include <algorithm>
#include <cmath>

#include "glass_ui/glass_ui.hpp"

namespace glass_ui {
namespace {

std::uint8_t alpha_of(float fraction) {
    // NaN passes through clamp unchanged, and casting it to an integer is undefined. For other
    // input, 0.5 gives 127.5 and so 128, and 1.2 is held at 255.
    if (std::isnan(fraction)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(fraction * 255), 0.0f, 255.0f));
}

// The picture cache's modes (pictures::sharp_mode and blurred_mode).
constexpr std::uint32_t sharp_mode = 0;
constexpr std::uint32_t blurred_mode = 1;

}  // namespace

float widest_label_width(std::span<const std::string_view> labels,
                         const std::function<double(std::string_view)>& shaped_width) {
    double widest = 0;
    // Widths are compared unrounded and only the widest is rounded: 70.4 and 80.2 give 81, plus 65
    // makes 146.
    for (const auto label : labels) widest = std::max(widest, shaped_width(label));
    return static_cast<float>(std::ceil(widest)) + 65.0f;
}

SidePanelSurface side_panel_surface(const SidePanelLook& look) {
    return SidePanelSurface{Paint{look.fill, alpha_of(look.fill_alpha)}, Paint{look.edge, alpha_of(look.edge_alpha)}, 1};
}

AccentOutline accent_outline(float radius) {
    return AccentOutline{radius, 2, look_copy().accent_fg};
}

ScreenshotTile screenshot_tile(const std::filesystem::path& path, bool screenshots_private, float window_scale,
                               const std::function<bool(const std::filesystem::path&, std::uint32_t, std::uint32_t)>& thumbnail) {
    ScreenshotTile tile;
    tile.mode = screenshots_private ? blurred_mode : sharp_mode;
    // The blurred form ignores the window scale, so a change of scale doesn't change its request.
    tile.size = screenshots_private ? 0 : screenshot_thumbnail_size(window_scale);
    tile.has_picture = thumbnail(path, tile.mode, tile.size);
    tile.placeholder = ink(0.05f);
    return tile;
}

}  // namespace glass_ui
