#include <gtest/gtest.h>

#include "appearance/appearance.hpp"
#include "gallery_support.hpp"

// Keys typed through real key events into the built window: the narrow field
// scrolls so the caret stays shown, Tab moves on to the next field, and its
// runs read like fields that hold the same text from the start.
TEST(TextFieldGallery, TypedKeysScrollTheFieldAndTabMovesOn) {
    const auto shown = gallery::show(
        "textfield", "dark-glass", {{"TORVANE_TEST_KIT_KEYS", "type:abcdefghijklmno,key:Tab,type:xy"}});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;

    // Ten characters shown after the five scrolled away.
    const auto& typed = shown.element("field-typed-before");
    const auto& reference = shown.element("field-ref-shown-before");
    EXPECT_GT(typed.width, 0);
    EXPECT_DOUBLE_EQ(typed.width, reference.width);
    EXPECT_FALSE(shown.element("field-typed-caret-1").visible);  // the focus has left

    const auto& next = shown.element("field-next-before");
    EXPECT_DOUBLE_EQ(next.width, shown.element("field-ref-next-before").width);
    const auto& caret = shown.element("field-next-caret-1");
    EXPECT_TRUE(caret.visible);
    EXPECT_EQ(caret.height, 14);
    EXPECT_DOUBLE_EQ(caret.x, next.x + next.width);
    EXPECT_FALSE(shown.element("field-next-placeholder").visible);

    // An empty field without focus shows its placeholder alone.
    EXPECT_TRUE(shown.element("field-search-placeholder").visible);
    EXPECT_FALSE(shown.element("field-search-before").visible);
    EXPECT_FALSE(shown.element("field-search-caret-1").visible);
}

namespace {

// A flat field is filled with the look's `field` and its text drawn in `text`.
void check_flat_colours(const gallery::Shown& shown) {
    settings::Settings nord;
    nord.theme = "nord";
    nord.appearance = shared_enums::Appearance::Light;
    const auto palette = appearance::compute_palette(nord, appearance::WindowAppearance::Dark, std::nullopt);
    const auto& search = shown.element("field-search");
    EXPECT_EQ(shown.pixel(static_cast<int>(search.x + search.width) - 6, static_cast<int>(search.y + search.height / 2)),
              colour::rgb_from_hsla(palette.field));
    // The darkest pixel of the Ws is the text colour.
    const auto& ws = shown.element("field-plain-w-before");
    std::uint32_t darkest = 0xffffff;
    int least = 3 * 255;
    for (int y = static_cast<int>(ws.y); y < static_cast<int>(ws.y + ws.height); ++y)
        for (int x = static_cast<int>(ws.x); x < static_cast<int>(ws.x + ws.width); ++x) {
            const std::uint32_t p = shown.pixel(x, y);
            const int sum = static_cast<int>((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff));
            if (sum < least) least = sum, darkest = p;
        }
    EXPECT_EQ(darkest, colour::rgb_from_hsla(palette.text)) << std::hex << darkest;
}

}  // namespace

// Secret fields show one bullet per character whatever the characters are.
TEST(TextFieldGallery, MaskedFieldsShowBulletsInTheLooksColours) {
    for (const char* look : {"dark-glass", "nord-light"}) {
        const auto shown = gallery::show("textfield", look);
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        const double narrow = shown.element("field-secret-i-before").width;
        EXPECT_GT(narrow, 0) << look;
        EXPECT_DOUBLE_EQ(narrow, shown.element("field-secret-w-before").width) << look;
        // Plain text of the same length shows its letters.
        EXPECT_NE(shown.element("field-plain-i-before").width, shown.element("field-plain-w-before").width) << look;
        EXPECT_NE(narrow, shown.element("field-plain-i-before").width) << look;
        if (std::string_view(look) == "nord-light") check_flat_colours(shown);
    }
}
