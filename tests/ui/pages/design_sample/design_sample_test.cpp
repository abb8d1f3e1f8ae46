/*
 * Checks the specimen page as data: specimen_page takes a colour set and a flag for the glass look
 * and returns captions, swatches, cards and control rows. Expected colours are worked out from the
 * same set that goes in, so most checks hold the rule that picks a colour and not the colour
 * itself.
 */
#include <gtest/gtest.h>

#include "appearance/appearance.hpp"
#include "design_sample/design_sample.hpp"

using namespace design_sample;

TEST(Specimen, StartsOnlyForTheExactPageName) {
    EXPECT_TRUE(is_specimen_start("specimen"));
    for (const char* other : {"Specimen", "specimen ", "", "home"}) EXPECT_FALSE(is_specimen_start(other)) << other;
    EXPECT_FALSE(is_specimen_start(std::nullopt));
}

TEST(Specimen, DarkSetCaptionsPlateAndRatios) {
    const colour::ColourSet& dark = appearance::dark_set();
    const Page page = specimen_page(dark, true);
    EXPECT_EQ(page.sky_captions[0].text, "sky 0 #07061a");
    EXPECT_EQ(page.sky_captions[5].text, "sky 5 #f08a5d");
    // The caption colour changes between sky 2 and sky 3, from the muted text colour to the full
    // one.
    EXPECT_EQ(page.sky_captions[2].colour.rgb, dark.text_muted);
    EXPECT_EQ(page.sky_captions[3].colour.rgb, dark.text);
    // The plate is the panel tint mixed over the last sky colour, so a change to either one moves
    // the contrast figures.
    EXPECT_EQ(page.plate_colour, colour::mix_rgb(dark.panel_tint, dark.panel_mix, dark.sky[5]));
    ASSERT_EQ(page.swatches.size(), 7U);
    for (const Swatch& s : page.swatches) {
        EXPECT_EQ(s.ratio.text, fmt::format("{:.1f}:1", s.contrast));
        // The colour follows the unrounded contrast: 4.46 would print as "4.5:1" and still take
        // the danger colour.
        EXPECT_EQ(s.ratio.colour.rgb, s.contrast >= 4.5F ? dark.text_secondary : dark.danger) << s.name;
    }
    EXPECT_EQ(page.swatches[0].hex.text, fmt::format("#{:06x}", dark.text));
}

TEST(Specimen, RatioColourTurnsAtFourPointFive) {
    // A plate of pure black: grey levels around the 4.5 line.
    colour::ColourSet set = appearance::dark_set();
    set.panel_tint = 0x000000;
    set.panel_mix = 1;
    // Pure red and pure green cannot be mistaken for each other, so the check shows which branch
    // was taken.
    set.danger = 0xff0000;
    set.text_secondary = 0x00ff00;
    // Against black, the WCAG formula gives about 4.6 for 0x767676 and 4.4 for 0x737373, one just
    // on each side of the line.
    for (auto [grey, expect_ok] : {std::pair{0x767676U, true}, std::pair{0x737373U, false}, std::pair{0x606060U, false}}) {
        set.text = grey;
        const Swatch ink = specimen_page(set, false).swatches[0];
        EXPECT_EQ(ink.ratio.colour.rgb, ink.contrast >= 4.5F ? set.text_secondary : set.danger);
        EXPECT_EQ(ink.contrast >= 4.5F, expect_ok) << std::hex << grey << " " << ink.contrast;
    }
}

TEST(Specimen, LooksChangeOnlyTheCardsAndColours) {
    const colour::ColourSet& dark = appearance::dark_set();
    const Page glass = specimen_page(dark, true);
    const Page flat = specimen_page(dark, false);
    EXPECT_TRUE(glass.card.glass_panel);
    EXPECT_EQ(glass.card.radius, 16);
    EXPECT_FALSE(flat.card.glass_panel);
    // The flat card uses panel_mix as the alpha of its fill, where the plate mixes the tint into a
    // solid colour.
    EXPECT_EQ(flat.card.fill, at_alpha(dark.panel_tint, dark.panel_mix));
    EXPECT_EQ(glass.texts.size(), flat.texts.size());
    for (std::size_t i = 0; i < glass.texts.size(); ++i) EXPECT_EQ(glass.texts[i].text, flat.texts[i].text);

    // The uncut row's boxes have the 8 px corners its label names.
    EXPECT_EQ(glass.control_rows[0].caption.text, "radius 8");
    EXPECT_EQ(glass.control_rows[0].surfaces[1].radius, 8);
    EXPECT_TRUE(glass.control_rows[1].surfaces[1].cut);
    EXPECT_EQ(glass.control_rows[0].surfaces[2].fill->alpha, 153);
    EXPECT_EQ(glass.texts[1].style.family, "Bricolage Grotesque Display");
    EXPECT_EQ(glass.control_rows[0].surfaces[0].label.style.family, "Bricolage Grotesque");
}
