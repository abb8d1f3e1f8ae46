// The gallery harness itself: a section's boxes come back where the page put
// them, in the colours of the look it was shown in.
#include <gtest/gtest.h>

#include "gallery_support.hpp"

namespace {

TEST(Gallery, ASectionShowsItsElementsInEachLook) {
    struct Case {
        const char* look;
        std::uint32_t background;
        std::uint32_t text;
    };
    // Background and text of each look's palette (nord's polar night and snow storm).
    const Case cases[] = {
        {"dark-glass", 0x0e0b26, 0xffffff},
        {"light-glass", 0xe9e6f6, 0x100a1f},
        {"nord-dark", 0x2e3440, 0xeceff4},
        {"nord-light", 0xeceff4, 0x2e3440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        const auto shown = gallery::show("smoke", c.look);
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        EXPECT_EQ(shown.shot.width, 320u);
        EXPECT_EQ(shown.shot.height, 200u);
        const auto& inner = shown.element("smoke-inner");
        EXPECT_EQ(inner.x, 130);
        EXPECT_EQ(inner.y, 30);
        EXPECT_EQ(inner.width, 20);
        EXPECT_EQ(inner.colour, 0xff0000u);
        EXPECT_EQ(shown.pixel(300, 190), c.background);
        EXPECT_EQ(shown.element("smoke-text-box").colour, c.text);
        EXPECT_EQ(shown.element("smoke-accent-box").width, 60);
    }
}

TEST(Gallery, AnUnknownSectionOrLookIsOneErrorLine) {
    for (const auto& [section, look] : {std::pair{"no-such-section", "dark-glass"}, std::pair{"smoke", "sepia"},
                                        std::pair{"../Main", "dark-glass"}}) {
        const auto shown = gallery::show(section, look);
        EXPECT_EQ(shown.exit_code, 1) << section << " " << look;
        EXPECT_TRUE(shown.err.starts_with("error: ")) << shown.err;
        EXPECT_EQ(shown.err.find('\n'), shown.err.size() - 1) << shown.err;
    }
}

}  // namespace
