// The page blocks in the four looks: sizes, ids and sampled colours of what the
// window module shows.
#include <gtest/gtest.h>

#include "gallery_support.hpp"

namespace {

TEST(BlocksGallery, SizesIdsAndColoursInEachLook) {
    for (const char* look : gallery::looks) {
        SCOPED_TRACE(look);
        const bool glass = std::string_view(look).ends_with("glass");
        const auto shown = gallery::show("blocks", look);
        ASSERT_EQ(shown.exit_code, 0) << shown.err;

        // The glass track is a 4 px pill, the flat one 6 px and square.
        EXPECT_EQ(shown.element("progress-known").height, glass ? 4 : 6);
        // 0 shows a 2 % sliver; the fill of 0.25 -> 0.5 ends at half the track.
        EXPECT_NEAR(shown.element("progress-zero-fill").width, 8, 0.5);
        // The flat card carries its two 2 px strips along its edges; the glass card has none.
        EXPECT_EQ(shown.elements.count("blocks-card-strip-top"), glass ? 0U : 1U);
        EXPECT_EQ(shown.elements.count("blocks-card-strip-bottom"), glass ? 0U : 1U);
        if (!glass) {
            const auto& card = shown.element("blocks-card");
            const auto& top = shown.element("blocks-card-strip-top");
            const auto& bottom = shown.element("blocks-card-strip-bottom");
            EXPECT_EQ(top.height, 2);
            EXPECT_EQ(top.y, card.y);
            EXPECT_EQ(bottom.y + bottom.height, card.y + card.height);
            EXPECT_NE(top.colour, bottom.colour);  // the light edge above, the shade below
        }
        // The selected kind tab (Mods) is 42 px and reaches 2 px below the strip.
        const auto& strip = shown.element("blocks-kind-tabs");
        const auto& on = shown.element("mods-kind-Mods");
        const auto& off = shown.element("mods-kind-Resource packs");
        EXPECT_EQ(on.height, 42);
        EXPECT_EQ(off.height, 38);
        EXPECT_EQ(on.y + on.height, strip.y + strip.height + 2);
        EXPECT_EQ(off.y + off.height, strip.y + strip.height);
        // Square icon buttons: half-size icons.
        EXPECT_EQ(shown.element("nav-Settings").width, 40);
        EXPECT_EQ(shown.element("nav-Settings-icon").width, 20);
        EXPECT_EQ(shown.element("add-instance-icon").width, 12);
        // A 40 px badge; the info box's danger strip is 6 px over the card's left edge.
        EXPECT_EQ(shown.element("badge-sharp-s").width, 40);
        EXPECT_EQ(shown.element("info-box-strip").width, 6);
        EXPECT_EQ(shown.element("info-box-strip").x + 6, shown.element("info-box").x);
        EXPECT_EQ(shown.element("create-difficulty-normal").height, 40);
        EXPECT_TRUE(shown.element("server-tab-Players").visible);
        EXPECT_TRUE(shown.element("ask-benchmark").visible);
        EXPECT_TRUE(shown.element("instance-mods-find").visible);
        EXPECT_TRUE(shown.element("culled-list-scrollbar").visible);
        EXPECT_FALSE(shown.element("toast-floating").visible);  // no toast yet
        EXPECT_FALSE(shown.element("toast-top").visible);
    }
}

}  // namespace
