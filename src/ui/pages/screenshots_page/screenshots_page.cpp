/*
 * Turns the screenshots page's state into its privacy button and tiles, and clicks back into
 * state. `tile` and `click` share the "screenshot-" id form, so the two must change together.
 */
#include "screenshots_page/screenshots_page.hpp"

#include <charconv>

#include <fmt/format.h>

namespace screenshots_page {

PrivacyButton ScreenshotsState::privacy_button() const {
    PrivacyButton button;
    button.active = privacy;
    button.icon = privacy ? "view-off-slash" : "view";
    return button;
}

Tile ScreenshotsState::tile(std::size_t n, bool has_picture, bool hovered) const {
    Tile tile;
    tile.id = fmt::format("screenshot-{}", n);
    tile.hovered = hovered;
    tile.has_picture = has_picture;
    return tile;
}

void ScreenshotsState::click(std::string_view id) {
    if (id == "shots-privacy") {
        privacy = !privacy;
        return;
    }
    constexpr std::string_view prefix = "screenshot-";
    if (!id.starts_with(prefix)) return;
    const std::string_view digits = id.substr(prefix.size());
    std::size_t n = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be a number that fits: "screenshot-12" selects 12, while "screenshot-",
    // "screenshot-3x" or an overflowing number keeps the old selection.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) selected = n;
}

}  // namespace screenshots_page
