// Every icon drawn by the window in its element's colour: each 24 px box holds
// ink, and every pixel of it is the background, the colour, or a blend of the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gallery_support.hpp"

namespace {

int channel(std::uint32_t c, int shift) {
    return static_cast<int>(c >> shift & 0xff);
}

// How far `pixel` lies from `from` towards `to`, or -1 when it is off that line.
double blend_share(std::uint32_t pixel, std::uint32_t from, std::uint32_t to) {
    double share = -1;
    for (int shift : {16, 8, 0}) {
        const int span = channel(to, shift) - channel(from, shift);
        const int got = channel(pixel, shift) - channel(from, shift);
        if (std::abs(span) < 24) {  // too short to judge a share: between the two ends will do
            if (got < std::min(0, span) - 3 || got > std::max(0, span) + 3) return -1;
            continue;
        }
        const double s = static_cast<double>(got) / span;
        if (share < 0) share = s;
        else if (std::abs(s - share) > 0.06) return -1;
    }
    return share < -0.02 || share > 1.02 ? -1 : share;
}

struct Ink {
    int drawn = 0;     // pixels away from the background
    int full = 0;      // pixels exactly the colour
    int foreign = 0;   // pixels of any other colour
};

Ink ink_in(const gallery::Shown& shown, const gallery::Element& box, std::uint32_t background, std::uint32_t colour) {
    Ink ink;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            const std::uint32_t p = shown.pixel(x, y);
            if (p == background) continue;
            ++ink.drawn;
            if (p == colour) ++ink.full;
            if (blend_share(p, background, colour) < 0) ++ink.foreign;
        }
    return ink;
}

TEST(IconsGallery, AllSeventyFourInTheElementsColour) {
    const auto shown = gallery::show("icons");
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const std::uint32_t background = shown.pixel(0, 0);
    const std::uint32_t text = *shown.element("icons-text-colour").colour;
    for (int i = 0; i < 74; ++i) {
        const auto& box = shown.element("icon-" + std::to_string(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(box.x, 8 + (i % 12) * 40);
        EXPECT_EQ(box.y, 8 + (i / 12) * 40);
        EXPECT_EQ(box.width, 24);
        const Ink ink = ink_in(shown, box, background, text);
        EXPECT_GT(ink.drawn, 20);
        EXPECT_EQ(ink.foreign, 0);
        // whole-unit pixel outlines cover whole pixels
        if (i < 34) {
            EXPECT_GT(ink.full, 10);
        }
    }
    struct Case {
        const char* id;
        std::uint32_t colour;
        bool drawn;
    };
    const Case others[] = {
        {"icon-plus-accent-48", 0xff0000, true},
        {"icon-plus-accent-16", 0x00ff00, true},
        {"icon-none", 0xff0000, false},  // icons/glass/plus.svg names no icon
    };
    for (const auto& c : others) {
        const Ink ink = ink_in(shown, shown.element(c.id), background, c.colour);
        EXPECT_EQ(ink.drawn > 0, c.drawn) << c.id;
        EXPECT_EQ(ink.foreign, 0) << c.id;
    }
    // the plus at 48 px: its bars are 2 units of 24, 4 px wide, in the colour
    const auto& big = shown.element("icon-plus-accent-48");
    EXPECT_EQ(shown.pixel(static_cast<int>(big.x) + 24, static_cast<int>(big.y) + 12), 0xff0000u);
    EXPECT_EQ(shown.pixel(static_cast<int>(big.x) + 4, static_cast<int>(big.y) + 4), background);
}

}  // namespace
