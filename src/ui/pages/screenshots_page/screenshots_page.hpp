// The screenshots grid's pieces as plain data: the privacy button and one
// tile. The pictures come from the picture cache; privacy asks for its
// blurred form (mode 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "worlds_page/page_kit.hpp"

namespace screenshots_page {

struct PrivacyButton {
    std::string id = "shots-privacy";
    double box = 32;
    double icon_size = 17;
    double radius = 10;
    bool active = false;
    std::string icon;  // "view-off-slash" while privacy is on, else "view"
};

struct Tile {
    std::string id;  // "screenshot-{n}"
    double width = 196;
    double height = 110.25;
    bool hovered = false;
    bool has_picture = false;
};

// The state the window keeps for its screenshots.
struct ScreenshotsState {
    bool privacy = false;
    std::optional<std::size_t> selected;

    PrivacyButton privacy_button() const;
    // The picture cache mode the tiles ask for.
    std::uint32_t picture_mode() const { return privacy ? 1 : 0; }
    Tile tile(std::size_t n, bool has_picture, bool hovered) const;
    void click(std::string_view id);
};

}  // namespace screenshots_page
