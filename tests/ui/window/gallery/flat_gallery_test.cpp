#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "appearance/appearance.hpp"
#include "gallery_support.hpp"

// The "flat" section holds the themed widgets' clock and advances it: the
// switches and the hovered button are caught at fixed moments (see flat.qml).
namespace {

appearance::Palette palette_of(const char* look) {
    settings::Settings s;
    const std::string name = look;
    if (name.starts_with("nord")) s.theme = "nord";
    s.appearance = name.ends_with("light") ? shared_enums::Appearance::Light : shared_enums::Appearance::Dark;
    return appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
}

// The thumb's left from the inner edge of the track's 2 px border.
double thumb_left(const gallery::Shown& shown, const std::string& id) {
    return shown.element(id + "-thumb").x - shown.element(id).x - 2;
}

// 2 → 22 px eased 1 − (1 − t)^5 over 240 ms.
double slid_at(double ms) { return 2 + 20 * (1 - std::pow(1 - std::min(ms / 240, 1.0), 5)); }

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); }

// `over` at `alpha` over `under`, as the window blends it.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, double alpha) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = channel(under, shift) + (channel(over, shift) - channel(under, shift)) * alpha;
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

void expect_near(std::uint32_t actual, std::uint32_t expected, int tolerance, const std::string& what) {
    for (int shift : {16, 8, 0})
        EXPECT_LE(std::abs(channel(actual, shift) - channel(expected, shift)), tolerance)
            << what << ": #" << std::hex << actual << " against #" << expected;
}

// The pixel of the label's box farthest from the background: the glyphs' own colour.
std::uint32_t ink_of(const gallery::Shown& shown, const gallery::Element& label, std::uint32_t background) {
    std::uint32_t best = background;
    int distance = -1;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.height); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.width); ++x) {
            const std::uint32_t p = shown.pixel(x, y);
            int d = 0;
            for (int shift : {16, 8, 0}) d += std::abs(channel(p, shift) - channel(background, shift));
            if (d > distance) distance = d, best = p;
        }
    return best;
}

void expect_rounded_leading(const gallery::Shown& shown) {
    const auto& card = shown.element("flat-row-cards");
    const auto& leading = shown.element("flat-row-cards-leading");
    EXPECT_EQ(leading.x - card.x, 16);
    EXPECT_EQ(leading.width, 40);
    const int x = static_cast<int>(leading.x), y = static_cast<int>(leading.y);
    constexpr std::uint32_t swatch = 0x88c0d0;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}, {1, 1}})
        EXPECT_NE(shown.pixel(x + dx, y + dy), swatch) << "corner " << dx << "," << dy;
    for (const auto& [dx, dy] : {std::pair{20, 0}, {0, 20}, {20, 20}, {39, 20}, {20, 39}})
        EXPECT_EQ(shown.pixel(x + dx, y + dy), swatch) << "inside " << dx << "," << dy;
}

}  // namespace

TEST(FlatGallery, FlatThemeSizesSlidesAndTheFadingWash) {
    // The slide ignores the motion setting; the hover wash follows it.
    for (const char* look : {"nord-dark", "nord-light"}) {
        const bool motion_off = std::string(look) == "nord-light";
        const auto shown = gallery::show("flat", look, {{"TORVANE_LAUNCHER_MOTION", motion_off ? "off" : ""}});
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        const appearance::Palette p = palette_of(look);
        const std::uint32_t background = colour::rgb_from_hsla(p.background);

        // Quiet: 34 px, nothing at its edge; Primary and Secondary: 34 px in a 2 px border.
        const auto& quiet = shown.element("flat-quiet");
        EXPECT_EQ(quiet.height, 34) << look;
        // Rows place buttons at fractional x: the first whole pixel inside.
        EXPECT_EQ(shown.pixel(static_cast<int>(std::ceil(quiet.x)), static_cast<int>(quiet.y + 17)), background) << look;
        for (const char* id : {"flat-primary", "flat-secondary"}) {
            const auto& b = shown.element(id);
            EXPECT_EQ(b.height, 34) << id;
            EXPECT_EQ(shown.pixel(static_cast<int>(std::ceil(b.x)), static_cast<int>(b.y + 17)),
                      colour::rgb_from_hsla(p.border))
                << id;
        }
        // The hovered Quiet button, 80 ms into its 150 ms fade; its text already `text`.
        const auto& hovered = shown.element("flat-quiet-half");
        const std::uint32_t hover_rgb = colour::rgb_from_hsla(p.hover);
        const double eased = motion_off ? 1.0 : colour::cubic_bezier_ease({0.4F, 0.0F, 0.2F, 1.0F}, 80.0F / 150.0F);
        const int wx = static_cast<int>(std::ceil(hovered.x)) + 3, wy = static_cast<int>(hovered.y) + 3;
        expect_near(shown.pixel(wx, wy), blend(background, hover_rgb, p.hover.a * eased), 2, look);
        if (!motion_off) {
            EXPECT_NE(shown.pixel(wx, wy), blend(background, hover_rgb, p.hover.a)) << "still fading";
        }
        expect_near(ink_of(shown, shown.element("flat-quiet-label"), background), colour::rgb_from_hsla(p.text_muted), 12,
                    "resting text");
        // A bordered button's wash (shown under the pointer) covers all of it, border included.
        for (const char* id : {"flat-primary", "flat-secondary"}) {
            const auto& button = shown.element(id);
            const auto& wash = shown.element(std::string(id) + "-wash");
            EXPECT_EQ(std::pair(wash.x, wash.y), std::pair(button.x, button.y)) << id << " " << look;
            EXPECT_EQ(std::pair(wash.width, wash.height), std::pair(button.width, button.height)) << id << " " << look;
        }
        const std::uint32_t under_hover = shown.pixel(wx, wy);
        expect_near(ink_of(shown, shown.element("flat-quiet-half-label"), under_hover), colour::rgb_from_hsla(p.text), 12,
                    "hovered text");

        // Switches: 44 × 24, each caught at its moment of the 240 ms slide.
        const auto& track = shown.element("flat-switch-end");
        EXPECT_EQ(track.width, 44);
        EXPECT_EQ(track.height, 24);
        const struct {
            const char* id;
            double left;
        } switches[] = {
            {"flat-switch-end", 22},           // shown on 320 ms ago
            {"flat-switch-off", 2},            // shown off: 22 → 2, ended
            {"flat-switch-mid", slid_at(80)},  // shown 80 ms ago
            {"flat-switch-twice", slid_at(40)},  // off, then on again 40 ms ago: afresh from 2
            {"flat-switch-start", 2},          // shown just now
        };
        for (const auto& s : switches) EXPECT_NEAR(thumb_left(shown, s.id), s.left, 0.01) << s.id << " " << look;

        // An empty strip is its border and padding: 8 × 8.
        EXPECT_EQ(shown.element("flat-empty").width, 8);
        EXPECT_EQ(shown.element("flat-empty").height, 8);
        EXPECT_EQ(shown.element("flat-mode-Creative").height, 28);

        // A row without description keeps 64 px; the heading is the flat 36 px title.
        EXPECT_GE(shown.element("flat-row-bare").height, 64);
        EXPECT_EQ(shown.elements.count("flat-row-bare-description"), 0U);
        EXPECT_TRUE(shown.elements.count("flat-row-description"));
        // A leading item comes first and pushes the texts along by its width and the gap;
        // a title element stands in for the title's text.
        const auto& card = shown.element("flat-row-card");
        EXPECT_EQ(shown.element("flat-row-card-swatch").x - card.x, 16);
        EXPECT_EQ(shown.element("flat-row-card-title").x - card.x, 16 + 40 + 16);
        EXPECT_GE(card.height, 64);
        const auto& element_row = shown.element("flat-row-element");
        EXPECT_EQ(shown.element("flat-row-element-title").x - element_row.x, 16);
        EXPECT_TRUE(shown.element("flat-row-element-title").visible);
        EXPECT_TRUE(shown.elements.count("flat-row-element-description"));
        expect_rounded_leading(shown);
        EXPECT_EQ(shown.element("flat-heading-flat-title").height, 43);
        EXPECT_EQ(shown.elements.count("flat-heading-title"), 0U);
    }
}

TEST(FlatGallery, GlassLookHandsOverToTheGlassWidgets) {
    const auto shown = gallery::show("flat", "dark-glass");
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    for (const char* id : {"flat-primary", "flat-secondary", "flat-quiet"}) EXPECT_EQ(shown.element(id).height, 36) << id;
    EXPECT_EQ(shown.elements.count("flat-quiet-half-wash"), 1U);
    EXPECT_FALSE(shown.element("flat-quiet-half-wash").visible);
    // The kit's glass switch (40 px wide, its knob) and the glass tray (32 px options).
    EXPECT_EQ(shown.element("flat-switch-end").width, 40);
    EXPECT_EQ(shown.elements.count("flat-switch-end-thumb"), 0U);
    EXPECT_EQ(shown.element("flat-mode-Creative").height, 32);
    EXPECT_EQ(shown.element("flat-empty").width, 8);
    EXPECT_EQ(shown.element("flat-empty").height, 8);
    // Only the glass heading is built.
    EXPECT_TRUE(shown.elements.count("flat-heading-title"));
    EXPECT_EQ(shown.elements.count("flat-heading-flat-title"), 0U);
    // Outside the settings page's sections the row is the card row, in glass too.
    EXPECT_GE(shown.element("flat-row-bare").height, 64);
    // As the settings page's sections build it, the leading item comes 16 px in and its
    // corners are rounded to 8 px: the corner pixel is the card's, the edge's middle the item's.
    expect_rounded_leading(shown);

    // The count pills and the action row look the same in every look.
    EXPECT_EQ(shown.element("home-tab-Mods").height, 36);
    EXPECT_EQ(shown.element("home-tab-Mods-icon").width, 16);
    EXPECT_TRUE(shown.elements.count("home-tab-Mods-count"));
    EXPECT_EQ(shown.elements.count("home-tab-Packs-icon"), 0U);
    EXPECT_EQ(shown.elements.count("home-tab-Packs-count"), 0U);
    const auto& row = shown.element("server-create");
    EXPECT_EQ(row.width, 400);
    EXPECT_EQ(shown.element("server-create-icon").x - row.x, 12);
    EXPECT_EQ(shown.element("server-create-icon").width, 16);
}

TEST(FlatGallery, TheSettingsCardsLeadingItemIsRoundedUnderOpenGlToo) {
    const auto shown = gallery::show_under_xvfb("flat", "dark-glass");
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    expect_rounded_leading(shown);
}
