/*
 * Holds the built-in themes in one table and hands out views of its records. The first call that
 * needs the table fills it, taking the dark and light colour sets of the one full theme from two
 * small builders. Lookups scan it in order and return a pointer into it, and the listing is a span
 * over the same records, so callers share them and copy nothing.
 */
#include "themes/themes.hpp"

namespace themes {
namespace {

colour::ColourSet nord_dark() {
    colour::ColourSet s;
    // The same six values stand as the sky of the "nord" record in table(); a change to one list
    // needs the same change in the other to keep them alike.
    s.sky = {0x2e3440, 0x2e3440, 0x313845, 0x353d4b, 0x3b4252, 0x434c5e};
    s.background = 0x2e3440;
    s.chrome = 0x292e39;
    s.panel_tint = 0x3b4252;
    s.panel_mix = 0.88F;
    s.card_tint = 0x434c5e;
    s.card_mix = 0.92F;
    s.edge = 0xd8dee9;
    s.hover_mix = 0.1F;
    s.divider_mix = 0.1F;
    s.text = 0xeceff4;
    s.text_secondary = 0xd8dee9;
    s.text_muted = 0xb6bfca;
    s.accent = 0x88c0d0;
    s.accent_strong = 0x9fd3d3;
    // The background's own dark value, because this accent is light; nord_light pairs a darker
    // accent with white instead.
    s.on_accent = 0x2e3440;
    s.success = 0xafc99a;
    s.warning = 0xebcb8b;
    s.danger = 0xeeb3b8;
    s.sun = {0x8fbcbb, 0x88c0d0, 0x5e81ac};
    s.town = 0x3b4252;
    s.hills = 0x272c36;
    s.cloud_tops = {0x3b4252, 0x434c5e, 0x4c566a};
    s.cloud_undersides = {0x4c566a, 0x5e6a7d, 0x81a1c1};
    s.streak = 0x272c36;
    s.stars = 0xeceff4;
    s.dark = true;
    return s;
}

colour::ColourSet nord_light() {
    colour::ColourSet s;
    s.sky = {0xeceff4, 0xeceff4, 0xe5e9f0, 0xe5e9f0, 0xd8dee9, 0xc8d2e0};
    s.background = 0xeceff4;
    s.chrome = 0xe5e9f0;
    s.panel_tint = 0xf8f9fb;
    s.panel_mix = 0.9F;
    s.card_tint = 0xffffff;
    s.card_mix = 0.95F;
    s.edge = 0x4c566a;
    s.hover_mix = 0.14F;
    s.divider_mix = 0.1F;
    s.text = 0x2e3440;
    s.text_secondary = 0x434c5e;
    s.text_muted = 0x536070;
    s.accent = 0x4c6a92;
    // Equal to the accent, so in the light set the two cannot be told apart by colour.
    s.accent_strong = 0x4c6a92;
    s.on_accent = 0xffffff;
    s.success = 0x3f6b2e;
    s.warning = 0x7a5d00;
    s.danger = 0xa8323f;
    s.sun = {0xffffff, 0xeceff4, 0xd8dee9};
    s.town = 0xd8dee9;
    s.hills = 0xc8d2e0;
    s.cloud_tops = {0xf8f9fb, 0xeceff4, 0xe5e9f0};
    s.cloud_undersides = {0xffffff, 0xffffff, 0xffffff};
    s.streak = 0xd8dee9;
    s.stars = 0xffffff;
    s.dark = false;
    return s;
}

const std::array<LauncherTheme, 2>& table() {
    // Must stay static: find_theme returns addresses inside it and all_themes a span over it,
    // which a local array would leave dangling. Records are filled by position, the dark set
    // before the light one; both have the same type, so a swap would still compile.
    static const std::array<LauncherTheme, 2> themes = {{
        {settings::ThemeAccent{246.0F, 0},
         "first_light",
         "First Light",
         {0x0b1030, 0x1d2a63, 0x3d4c94, 0x7f78c0, 0xe2a0b0, 0xffd6a0},
         std::nullopt,
         std::nullopt},
        {settings::ThemeAccent{std::nullopt, 0x88c0d0},
         "nord",
         "Nord",
         {0x2e3440, 0x2e3440, 0x313845, 0x353d4b, 0x3b4252, 0x434c5e},
         nord_dark(),
         nord_light()},
    }};
    return themes;
}

}  // namespace

const LauncherTheme* find_theme(std::optional<std::string_view> id) {
    if (!id) return nullptr;
    // Taken by reference, since the address returned must be the table's record and not a loop
    // copy's.
    for (const auto& theme : table())
        if (theme.id == *id) return &theme;
    // An unknown id ends as null, just like a missing one, so callers check before they read.
    return nullptr;
}

std::span<const LauncherTheme> all_themes() { return table(); }

}  // namespace themes
