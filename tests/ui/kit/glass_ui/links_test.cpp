/*
 * Checks the plain data that describes list row surfaces, navigation pills and text links in the
 * dark look. The builders get the palette where they need it, but the expected ink() colours come
 * from the frame's look, so the fixture sets that look from the same palette before each test and
 * restores the old one after it.
 */
#include <gtest/gtest.h>

#include "glass_ui/links.hpp"

namespace glass_ui {
namespace {

struct Links : ::testing::Test {
    LookState saved = look_state();
    appearance::Palette palette = appearance::resolve_appearance(shared_enums::Appearance::Dark, {},
                                                                 appearance::WindowAppearance::Dark, std::nullopt);
    Links() {
        look_state() = LookState{};
        set_frame_look(palette);
    }
    ~Links() override { look_state() = saved; }
};

TEST_F(Links, RowSurfaceFillsOrFadesAndKeepsTheGivenRightPadding) {
    // The right inset is the caller's; the other three sides stay at 8.
    for (const float right : {40.0F, 8.0F, 12.0F}) {
        const RowSurface row = row_surface("side-instance-a", false, right, palette);
        EXPECT_EQ(row.padding, (Insets{8, right, 8, 8}));
        EXPECT_FALSE(row.fill);
        EXPECT_EQ(row.hover, (HoverFade{12, 0.05F, 0}));
    }
    const RowSurface selected = row_surface("side-server-b", true, 8, palette);
    EXPECT_EQ(selected.fill, ink(0.10F));
    // A selected row has a fixed fill and no hover fade; an unselected one has the fade and no
    // fill.
    EXPECT_FALSE(selected.hover);
    EXPECT_EQ(selected.ring, (FocusRing{palette.accent_text, palette.background}));
}

TEST_F(Links, NavPillsAndTextLinks) {
    const NavPill on = nav_pill("nav-Home", "Home", true, palette);
    EXPECT_EQ(on.fill, ink(0.12F));
    EXPECT_EQ(on.label.weight, 500);
    EXPECT_EQ(on.label.colour, ink(1));
    EXPECT_FALSE(on.hover_text);

    const NavPill off = nav_pill("nav-Mods", "Mods", false, palette);
    EXPECT_FALSE(off.fill);
    // Weight is left unset at rest, whereas the active pill sets 500.
    EXPECT_FALSE(off.label.weight);
    EXPECT_EQ(off.label.colour, ink(0.7F));
    EXPECT_EQ(off.hover_text, ink(1));
    EXPECT_TRUE(off.has_label);
    // An empty label text means the pill carries no label of its own.
    EXPECT_FALSE(nav_pill("count", "", false, palette).has_label);

    const TextLink link = text_link("instance-mods-find", "Find mods");
    EXPECT_EQ(link.label.text, "Find mods");
    EXPECT_EQ(link.label.weight, 500);
    EXPECT_FALSE(link.label.size);  // the family and size come from the surrounding text
}

}  // namespace
}  // namespace glass_ui
