// The eleven named text styles and the builders that apply them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "appearance/appearance.hpp"
#include "glass_ui/glass_ui.hpp"

namespace type_scale {

struct TypeStyle {
    std::string_view name;
    std::optional<std::pair<float, float>> clamp;  // kept for the record; never applied
    float size = 0;                                // px
    float line_height = 0;                         // a factor of size
    float letter_spacing = 0;                      // em; the fonts' own spacing is used
    std::uint16_t weight = 400;
    bool mono = false;
};

inline constexpr TypeStyle caption{"caption", std::nullopt, 12, 1.5F, 0, 400, false};
inline constexpr TypeStyle micro{"micro", std::nullopt, 11, 1.5F, 0.04F, 400, true};
inline constexpr TypeStyle label{"label", std::nullopt, 13, 1.5F, 0, 400, false};
inline constexpr TypeStyle ui{"ui", std::nullopt, 14, 1.5F, 0, 400, false};
inline constexpr TypeStyle heading{"heading", std::pair{20.0F, 24.0F}, 20, 1.3F, -0.01F, 500, false};
inline constexpr TypeStyle title{"title", std::pair{32.0F, 48.0F}, 28, 1.05F, -0.02F, 500, false};
inline constexpr TypeStyle display{"display", std::pair{34.0F, 64.0F}, 44, 1.05F, -0.025F, 500, false};
inline constexpr TypeStyle night_ui{"night-ui", std::nullopt, 14, 1.45F, -0.005F, 500, false};
inline constexpr TypeStyle night_caption{"night-caption", std::nullopt, 12, 1.4F, 0, 400, false};
inline constexpr TypeStyle night_title{"night-title", std::nullopt, 20, 1.25F, -0.01F, 700, false};
inline constexpr TypeStyle night_display{"night-display", std::pair{40.0F, 72.0F}, 56, 1.0F, -0.035F, 700, false};

// The flat builder: mono styles in "Geist Mono", 20 px and up in "Bricolage
// Grotesque", else the surrounding family; weight 500 from 500 up, else inherited.
glass_ui::TextBlock apply_type_style(const TypeStyle& style, std::string text = {});
// The glass builder: the display family from 56 px, the stored weight exactly.
glass_ui::TextBlock display_text(const TypeStyle& style, colour::Hsla colour, std::string text = {});
// One line of small text in whichever look the current frame is built in.
glass_ui::TextBlock micro_label(std::string_view text);
glass_ui::TextBlock micro_label_owned(std::string text);

}  // namespace type_scale
