/*
 * Checks the styles that the shell's builder functions return for buttons, entries and sidebar
 * texts, as plain values with nothing drawn. Each builder takes a resolved palette, and the tests
 * compare box, plate, layer and text fields with palette colours or with exact RGB and alpha
 * bytes. The last test also switches the interface language, which outlives the call that sets it
 * and so has to be put back.
 */
#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "shell/shell.hpp"

using namespace shell;
using colour::hsla_from_rgb;

namespace {

// The setting and the window's own appearance get the same value, so the wanted set comes out
// whichever of the two decides.
appearance::Palette palette_of(bool dark) {
    return appearance::resolve_appearance(dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light, {},
                                          dark ? appearance::WindowAppearance::Dark : appearance::WindowAppearance::Light,
                                          std::nullopt);
}

// Expected colours are written as an RGB number and an alpha byte; comparing in that form keeps
// float differences in the HSLA values out of the checks.
std::pair<colour::Colour, int> rgb_alpha(Hsla c) { return {colour::rgb_from_hsla(c), colour::alpha_byte(c)}; }

}  // namespace

TEST(LargeButton, KindsAndTheirColours) {
    const appearance::Palette dark = palette_of(true);
    const LargeButton primary = large_button("owner-open", LargeButtonKind::Primary, dark);
    EXPECT_EQ(primary.box.height, 56.0F);
    EXPECT_EQ(primary.box.padding, (glass_ui::Insets{0, 28, 0, 28}));
    EXPECT_EQ(primary.text_style.size, 20.0F);
    EXPECT_EQ(primary.text_style.weight, 700);
    EXPECT_EQ(primary.text_style.colour, hsla_from_rgb(dark.colours.on_accent));
    ASSERT_TRUE(primary.plate);
    EXPECT_EQ(primary.plate->fill, hsla_from_rgb(dark.colours.accent));
    EXPECT_EQ(primary.layer.plate_depth, 1);
    EXPECT_EQ(colour::alpha_byte(primary.layer.colour), 31);

    struct Case {
        bool dark;
        std::pair<colour::Colour, int> fill, edge;
    };
    // The secondary button's fill and border follow the palette, so both sets are tried. The
    // border keeps alpha 31 in each while its colour changes.
    for (const Case& c : {Case{true, {0x231c4a, 230}, {0xb9acff, 31}}, Case{false, {0xffffff, 240}, {0x3b2f78, 31}}}) {
        const LargeButton secondary = large_button("owner-copy", LargeButtonKind::Secondary, palette_of(c.dark));
        EXPECT_EQ(secondary.box.height, 34.0F);
        EXPECT_EQ(secondary.box.radius, 0.0F);
        EXPECT_EQ(rgb_alpha(*secondary.box.fill), c.fill);
        EXPECT_EQ(rgb_alpha(secondary.box.border->colour), c.edge);
        EXPECT_EQ(secondary.box.border->width, 1.0F);
    }

    // The number 9 goes through `large_button_kind` and must come out as the quiet style: no fill
    // and no border, just a layer and the secondary text colour.
    const LargeButton quiet = large_button("owner-later", large_button_kind(9), dark);
    EXPECT_FALSE(quiet.box.fill);
    EXPECT_FALSE(quiet.box.border);
    EXPECT_EQ(rgb_alpha(quiet.layer.colour), (std::pair<colour::Colour, int>{0x231c4a, 115}));
    EXPECT_EQ(quiet.text_style.colour, hsla_from_rgb(dark.colours.text_secondary));
    for (const auto& b : {primary, quiet}) {
        EXPECT_EQ(b.box.pressed, glass_ui::pressed_opacity_85);
        EXPECT_EQ(b.box.pressed->sink, 1.0F);
        EXPECT_TRUE(b.box.tab_stop);
        EXPECT_TRUE(b.box.tracks_hover);
    }
}

TEST(Entries, SelectedEntriesStandOnAPlateTheOthersOnlyHover) {
    const appearance::Palette dark = palette_of(true);
    const Entry on = selectable_item("mc-1.21", true, dark);
    ASSERT_TRUE(on.plate);
    EXPECT_FALSE(on.layer);
    EXPECT_EQ(on.plate->depth, 2);
    // The order shows in the result: 0.18 × 255 = 45.9 gives 46, while scaling the rounded byte,
    // 31 × 1.5 = 46.5, would round to 47.
    EXPECT_EQ(colour::alpha_byte(on.plate->edge->colour), 46);  // 0.12 × 1.5 before rounding
    const Entry off = selectable_item("mc-1.20", false, dark);
    EXPECT_FALSE(off.plate);
    EXPECT_EQ(colour::alpha_byte(off.layer->colour), 115);

    const Entry tab = tab_button("nav-Home", "Home", true, dark);
    EXPECT_EQ(tab.box.height, 32.0F);
    EXPECT_EQ(tab.plate->depth, 1);
    EXPECT_EQ(tab.label->family, "Bricolage Grotesque");
    EXPECT_EQ(tab.label->line_height, 20.0F);
    EXPECT_EQ(tab.label->colour, hsla_from_rgb(dark.colours.text));
    EXPECT_EQ(tab_button("nav-Mods", "Mods", false, dark).label->colour, hsla_from_rgb(dark.colours.text_secondary));

    // Unlike a selectable item, a chip carries a plate and a layer at once, and its edge stays at
    // the plain 0.12: 30.6 rounds to 31.
    const Entry chip = chip_button("account", dark);
    EXPECT_TRUE(chip.plate);
    EXPECT_TRUE(chip.layer);
    EXPECT_EQ(colour::alpha_byte(chip.plate->edge->colour), 31);  // not scaled
    EXPECT_EQ(chip.box.padding, (glass_ui::Insets{0, 12, 0, 6}));
}

TEST(SidebarTexts, HeaderAndEntry) {
    const appearance::Palette dark = palette_of(true);
    const SectionHeader header = section_header("INSTANCES", dark);
    EXPECT_EQ(header.label.weight, 600);
    EXPECT_EQ(header.label.line_height, 17.0F);
    EXPECT_EQ(header.box.margin.top, 8.0F);
    const SidebarText entry = sidebar_item_text("Survival", "Ready", std::nullopt, dark);
    EXPECT_TRUE(entry.name.one_line);
    EXPECT_TRUE(entry.status.one_line);
    EXPECT_EQ(entry.name.weight, 600);
    EXPECT_EQ(entry.status.weight, 400);
    EXPECT_FALSE(entry.swatch);
}

// The shared header button: the Secondary large button holding its label,
// translated into the interface language in the button's own text style.
TEST(LargeButton, TheLabelledSecondaryButtonTranslatesItsLabel) {
    const appearance::Palette dark = palette_of(true);
    i18n::set_language(3);  // German, from its shipped catalogue
    const LabelledButton b = labelled_secondary_button("packs-folder", "Open folder", dark);
    // Language 0 is set again before the checks, so German doesn't leak into other tests. The
    // label checked below is still German, which shows that its text is translated when the button
    // is built.
    i18n::set_language(0);
    EXPECT_EQ(b.button.box.id, "packs-folder");
    EXPECT_EQ(b.button.box.height, 34.0F);
    // The id plays no part in the fill, so a button with another id serves as the reference.
    EXPECT_EQ(b.button.box.fill, large_button("x", LargeButtonKind::Secondary, dark).box.fill);
    EXPECT_EQ(b.label.text, "Ordner öffnen");
    EXPECT_EQ(b.label.family, "Bricolage Grotesque");
    EXPECT_EQ(b.label.size, 14.0F);
    EXPECT_EQ(b.label.colour, b.button.text_style.colour);
}
