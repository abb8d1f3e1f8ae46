// The square page blocks: cards, bevel strips, badges, tags, section titles,
// content-kind tabs, square icon buttons, rating stars, the progress bar and the
// info box. Each builder is a plain function of its data and the palette that
// returns what the window lays out; nothing is kept between frames.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "glass_ui/glass_ui.hpp"
#include "glass_ui/links.hpp"
#include "plate/plate.hpp"

namespace blocks {

using colour::Hsla;
using glass_ui::TextBlock;

inline constexpr Hsla clear{0, 0, 0, 0};

// A bevel strip along the top or bottom edge of its parent.
struct Strip {
    bool top = true;
    float height = 0;
    Hsla fill;
    bool operator==(const Strip&) const = default;
};
std::array<Strip, 2> card_edge(Hsla top, Hsla bottom, float bottom_width);

using glass_ui::FocusRing;
using glass_ui::focus_ring;

struct Card {
    bool glass = false;      // the frosted glass panel
    float radius = 0;        // 16 in the glass look
    Hsla fill = clear;
    Hsla border = clear;
    float border_width = 0;
    std::vector<Strip> strips;  // the first children, top strip first
};
Card card(const appearance::Palette& palette);

// The display family at `size` and `weight`, line height round(size × 1.2).
TextBlock display_font_style(float size, std::uint16_t weight, std::string text = {});

// "icons/{name}.svg"; the caller sets the size and colour.
std::string icon(std::string_view name);

// The first alphanumeric character of `name`, upper-cased in full (ß gives "SS"),
// or "?" when there is none.
std::string badge_initial(std::string_view name);

struct Badge {
    float size = 0;
    Hsla border;
    float border_width = 2;
    Hsla fill;
    std::optional<float> picture_side;  // size - 4 with a picture
    std::optional<TextBlock> initial;   // without one
};
Badge initial_badge(bool has_picture, std::string_view name, float size, const appearance::Palette& palette);

struct Tag {
    float height = 22;
    float padding = 8;
    float gap = 6;
    Hsla border;
    float border_width = 2;
    Hsla fill;
    float dot = 6;
    Hsla dot_colour;
    TextBlock label;
};
Tag tag(std::string_view label, Hsla colour, const appearance::Palette& palette);

struct SectionTitle {
    // While the settings page builds glass setting rows: the muted line alone.
    bool caption = false;
    glass_ui::Insets padding;
    std::optional<std::string> icon;  // at 20 × 20
    Hsla icon_colour = clear;
    float gap = 0;
    TextBlock title;
};
SectionTitle section_title(std::string_view title, std::string_view icon_name, const appearance::Palette& palette);

// What a click reaches: the launcher view, held weakly so a strip never keeps it alive.
class ModsKindTarget {
public:
    virtual ~ModsKindTarget() = default;
    virtual void set_mods_kind(std::uint8_t kind) = 0;
    virtual void redraw() = 0;
};

struct KindTab {
    std::string_view label;  // untranslated: also part of the id
    std::uint8_t value = 0;
    std::string_view icon;
};
std::span<const KindTab> mods_kind_tabs();

struct KindTabView {
    std::string id;
    bool selected = false;
    float height = 38;
    float padding = 14;
    float gap = 8;
    Hsla border;  // 2 px on the top, left and right sides
    Hsla fill;
    std::optional<Hsla> hover_fill;
    float bottom_margin = 0;
    Strip top_strip;
    std::string icon;  // at 18 × 18
    Hsla icon_colour;
    TextBlock label;
    FocusRing ring;
    std::function<void()> click;
};
struct KindStrip {
    float gap = 4;
    std::vector<KindTabView> tabs;
};
KindStrip kind_tabs(std::string_view prefix, std::span<const KindTab> tabs, std::uint8_t selected,
                    const appearance::Palette& palette, std::weak_ptr<ModsKindTarget> view);

struct IconButton {
    std::string id;
    float size = 0;
    std::optional<plate::Plate> plate;  // active: a backdrop plate
    // Inactive: a plate of this colour fades in under the pointer.
    std::optional<Hsla> hover_plate;
    std::string icon;
    float icon_size = 0;
    Hsla icon_colour;
    FocusRing ring;
};
IconButton square_icon_button(std::string_view id, std::string_view icon_name, float size, bool active,
                              const appearance::Palette& palette);

struct Star {
    std::string icon;
    float size = 12;
    Hsla colour;
};
// A rating rounded to the nearest whole star, negatives as none.
std::uint32_t filled_stars(double rating);
std::vector<Star> rating_stars(std::uint32_t first, std::uint32_t last, std::uint32_t filled,
                               const appearance::Palette& palette);

// A job's progress: unknown, or known from the fraction shown before to the latest.
struct ProgressState {
    bool known = false;
    float from = 0;
    float to = 0;
};
// trunc(to × 1000) in single precision: the grow animation's key.
std::int32_t progress_key(float to);

struct ProgressBar {
    float height = 0;
    float radius = 0;
    Hsla track;
    Hsla fill;
    bool known = false;
    float from = 0;  // clamped to 0.02..1
    float to = 0;
    std::string animation;  // "bar-{key}" or "shuttle"
    static constexpr std::chrono::milliseconds grow{240};
    static constexpr std::chrono::milliseconds cycle{1600};

    // The fill's width as a fraction of the track, `elapsed` into the grow.
    float width_at(std::chrono::nanoseconds elapsed) const;
    // The shuttle's left edge as a fraction of the track (its width is 0.3).
    static float shuttle_left_at(std::chrono::nanoseconds elapsed);
};
ProgressBar progress_bar(const ProgressState& progress, const appearance::Palette& palette);

// An error message on a card with a danger strip and icon.
struct InfoBox {
    Card card;
    float gap = 12;
    float padding = 16;
    float left_border = 6;
    Hsla strip;  // over the left border, 2 px past the top and bottom
    std::string icon;
    Hsla icon_colour;
    TextBlock message;
};
InfoBox info_box(std::string message, const appearance::Palette& palette);

}  // namespace blocks
