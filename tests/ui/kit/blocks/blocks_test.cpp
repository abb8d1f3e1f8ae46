/*
 * Checks the descriptions the block builders return (cards, badges, tags, titles, tabs, buttons,
 * stars and bars) without drawing anything. A builder takes its content and a palette and returns
 * plain values such as sizes, colours and texts, which the tests compare for the glass and the
 * flat look. Some results also depend on the shared `glass_ui::look_state()`, so the tests run in
 * a fixture that clears it first and puts it back afterwards. Motion is checked by asking a bar
 * for its position at a given elapsed time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "blocks/blocks.hpp"

namespace blocks {
namespace {

using appearance::Palette;
using std::chrono::milliseconds;

// The window is passed as Dark for both looks; the explicit setting outranks it, so `dark` alone
// decides.
Palette glass_palette(bool dark) {
    return appearance::resolve_appearance(dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light, {},
                                          appearance::WindowAppearance::Dark, std::nullopt);
}
Palette flat_palette(bool dark) {
    return appearance::flat_palette(dark ? appearance::dark_set() : appearance::light_set(), {});
}

// Each test starts from a thread that has drawn no frame.
struct Blocks : ::testing::Test {
    // Member initialisers run before the constructor body, so this copy is taken before the state
    // is cleared. The destructor restores it, which lets a test change the state freely.
    glass_ui::LookState saved = glass_ui::look_state();
    Blocks() { glass_ui::look_state() = {}; }
    ~Blocks() override { glass_ui::look_state() = saved; }
};

// The glass card is rounded and has no strips; the flat one is square, with a border and two
// strips coloured from the palette.
TEST_F(Blocks, CardsInBothLooks) {
    const Card glass = card(glass_palette(true));
    EXPECT_TRUE(glass.glass);
    EXPECT_EQ(glass.radius, 16);
    EXPECT_TRUE(glass.strips.empty());

    const Palette p = flat_palette(true);
    const Card flat = card(p);
    EXPECT_FALSE(flat.glass);
    EXPECT_EQ(flat.radius, 0);
    EXPECT_EQ(flat.border_width, 2);
    EXPECT_EQ(flat.border, p.border);
    ASSERT_EQ(flat.strips.size(), 2U);
    EXPECT_EQ(flat.strips[0], (Strip{true, 2, p.control_hover}));
    EXPECT_EQ(flat.strips[1], (Strip{false, 2, p.control_edge_bottom}));
}

TEST_F(Blocks, BadgeInitialsAndSizes) {
    // The initial is the first letter or digit, in upper case, after skipping spaces and
    // punctuation; with none to be found it is "?". It is a string because one letter can grow:
    // "ß" becomes "SS". The Georgian letter stays as it is.
    struct Case {
        std::string_view name;
        std::string initial;
    } cases[] = {{"ßx", "SS"}, {"---", "?"}, {"", "?"}, {"9lives", "9"}, {"  émile", "É"}, {"-_ω", "Ω"}, {"ბადე", "ბ"}};
    for (const auto& c : cases) EXPECT_EQ(badge_initial(c.name), c.initial) << c.name;

    const Palette p = flat_palette(true);
    const Badge plain = initial_badge(false, "sodium", 40, p);
    ASSERT_TRUE(plain.initial);
    EXPECT_EQ(plain.initial->size, 17);
    EXPECT_EQ(plain.initial->line_height, 20);
    EXPECT_EQ(plain.initial->weight, 700);
    EXPECT_EQ(plain.initial->text, "S");
    EXPECT_EQ(plain.fill, p.hover);
    EXPECT_FALSE(plain.picture_side);

    // With a picture the badge has a picture side and no initial, and its fill changes from
    // `hover` to `field`.
    const Badge pictured = initial_badge(true, "sodium", 40, p);
    EXPECT_EQ(pictured.picture_side, 36);
    EXPECT_EQ(pictured.fill, p.field);
    EXPECT_FALSE(pictured.initial);
}

// The tint multiplies the colour's own alpha instead of replacing it: 0.5 × 0.14 = 0.07 in the
// dark look and 0.5 × 0.12 = 0.06 in the light one. The dot and the label keep the colour
// unchanged.
TEST_F(Blocks, TagFillAlphaFollowsTheAppearance) {
    const colour::Hsla c{0.3F, 0.5F, 0.5F, 0.5F};
    EXPECT_FLOAT_EQ(tag("Works", c, flat_palette(true)).fill.a, 0.5F * 0.14F);
    const Tag light = tag("Works", c, flat_palette(false));
    EXPECT_FLOAT_EQ(light.fill.a, 0.5F * 0.12F);
    EXPECT_EQ(light.dot_colour, c);
    EXPECT_EQ(light.label.colour, c);
    EXPECT_EQ(light.label.line_height, 14);
}

TEST_F(Blocks, SectionTitleTurnsIntoACaptionOnlyWhileGlassRowsAreBuilt) {
    const Palette p = glass_palette(true);
    const SectionTitle normal = section_title("Network", "globe", p);
    EXPECT_FALSE(normal.caption);
    EXPECT_EQ(normal.icon, "icons/globe.svg");
    EXPECT_EQ(normal.title.size, 18);
    EXPECT_EQ(normal.title.weight, 600);

    // The palette and arguments stay the same, so this flag alone turns the title into a caption,
    // which drops the icon and gains padding.
    glass_ui::look_state().settings_cards_on = true;
    const SectionTitle caption = section_title("Network", "globe", p);
    EXPECT_TRUE(caption.caption);
    EXPECT_FALSE(caption.icon);
    EXPECT_EQ(caption.padding, (glass_ui::Insets{12, 16, 0, 16}));
    EXPECT_EQ(caption.title.text, "Network");
}

// Stands in for the view behind the tabs and records what a click asks of it.
struct RecordingView : ModsKindTarget {
    std::vector<std::uint8_t> kinds;
    int redraws = 0;
    void set_mods_kind(std::uint8_t kind) override { kinds.push_back(kind); }
    void redraw() override { ++redraws; }
};

TEST_F(Blocks, KindTabsMarkTheSelectedKindAndClickThroughAWeakHandle) {
    const Palette p = flat_palette(true);
    auto view = std::make_shared<RecordingView>();
    // The argument 0 is a kind, not a position: kind 0 is the third tab, "Resource packs", and the
    // first tab, "Mods", reports kind 2 when clicked.
    KindStrip strip = kind_tabs("mods-kind", mods_kind_tabs(), 0, p, view);
    ASSERT_EQ(strip.tabs.size(), 5U);
    const KindTabView& on = strip.tabs[2];
    EXPECT_EQ(on.id, "mods-kind-Resource packs");
    EXPECT_TRUE(on.selected);
    // The selected tab is 4 taller than the others, and its negative margin lets it reach 2 over
    // what lies below.
    EXPECT_EQ(on.height, 42);
    EXPECT_EQ(on.bottom_margin, -2);
    EXPECT_EQ(on.fill, p.card);
    EXPECT_EQ(on.top_strip.fill, p.control_hover);
    EXPECT_EQ(on.icon_colour, p.accent_text);
    EXPECT_EQ(on.label.colour, p.text);
    EXPECT_FALSE(on.hover_fill);
    const KindTabView& off = strip.tabs[0];
    EXPECT_EQ(off.id, "mods-kind-Mods");
    EXPECT_EQ(off.height, 38);
    EXPECT_EQ(off.bottom_margin, 0);
    EXPECT_EQ(off.fill, p.chrome);
    EXPECT_EQ(off.hover_fill, p.hover);

    strip.tabs[0].click();
    EXPECT_EQ(view->kinds, std::vector<std::uint8_t>{2});
    EXPECT_EQ(view->redraws, 1);
    // The strip holds a weak handle, so this releases the last owner and the next click finds no
    // view.
    view.reset();
    strip.tabs[1].click();  // the view is gone: nothing happens
}

TEST_F(Blocks, SquareIconButtons) {
    const Palette p = flat_palette(true);
    const IconButton active = square_icon_button("nav-Settings", "sliders", 40, true, p);
    EXPECT_EQ(active.icon_size, 20);
    // An active button has a permanent plate and no hover plate; an idle one has the reverse, with
    // half the alpha of the active plate's first rectangle.
    ASSERT_TRUE(active.plate);
    EXPECT_EQ(active.plate->rects.size(), 3U + 12U);
    EXPECT_FALSE(active.hover_plate);
    EXPECT_EQ(active.icon_colour, colour::hsla_from_rgb(p.colours.text));
    // The surface colour's alpha byte is round(amount × 255).
    EXPECT_FLOAT_EQ(active.plate->rects[0].colour.a, std::round(p.colours.card_mix * 255) / 255);

    const IconButton idle = square_icon_button("add-instance", "plus", 24, false, p);
    EXPECT_EQ(idle.icon_size, 12);
    EXPECT_FALSE(idle.plate);
    ASSERT_TRUE(idle.hover_plate);
    EXPECT_FLOAT_EQ(idle.hover_plate->a, active.plate->rects[0].colour.a * 0.5F);
}

TEST_F(Blocks, RatingStars) {
    const Palette p = glass_palette(true);
    struct Case {
        // Ratings round to the nearest whole star with halves going up, so 3.5 lights four and
        // 4.49 also four; a negative rating lights none.
        double rating;
        std::uint32_t warm;
    } cases[] = {{3.5, 4}, {0.4, 0}, {-2, 0}, {5, 5}, {4.49, 4}};
    for (const auto& c : cases) {
        const auto stars = rating_stars(0, 5, filled_stars(c.rating), p);
        ASSERT_EQ(stars.size(), 5U);
        for (std::uint32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(stars[i].colour, i < c.warm ? p.warning : p.text_muted.faded(0.6F)) << c.rating << " " << i;
        }
    }
}

TEST_F(Blocks, ProgressBarKeysLooksAndMotion) {
    // The key counts thousandths, so 0.5 and 0.5004 share 500. It also names the animation, as in
    // "bar-500" below.
    EXPECT_EQ(progress_key(0.5F), 500);
    EXPECT_EQ(progress_key(0.5004F), 500);
    EXPECT_EQ(progress_key(0.6F), 600);

    const ProgressBar glass = progress_bar({true, 0.25F, 0.5F}, glass_palette(true));
    EXPECT_EQ(glass.height, 4);
    EXPECT_EQ(glass.radius, 9999);
    EXPECT_EQ(glass.animation, "bar-500");
    EXPECT_FLOAT_EQ(glass.width_at(milliseconds(0)), 0.25F);
    // 48 of 240 ms is a fifth of the way, and the ease-out gives 1 - 0.8^5 = 0.67232, so the width
    // is 0.25 + 0.25 × 0.67232, about 0.418. Past 240 ms the bar rests at its target.
    EXPECT_NEAR(glass.width_at(milliseconds(48)), 0.25F + 0.25F * (1 - std::pow(0.8F, 5.0F)), 1e-5);
    EXPECT_FLOAT_EQ(glass.width_at(milliseconds(240)), 0.5F);
    EXPECT_FLOAT_EQ(glass.width_at(milliseconds(5000)), 0.5F);

    // Out-of-range fractions are pulled in: 0 becomes 0.02, so a sliver stays visible, and 7
    // becomes 1.
    const ProgressBar flat = progress_bar({true, 0, 7}, flat_palette(false));
    EXPECT_EQ(flat.height, 6);
    EXPECT_EQ(flat.radius, 0);
    EXPECT_FLOAT_EQ(flat.from, 0.02F);
    EXPECT_FLOAT_EQ(flat.to, 1);
    EXPECT_EQ(flat.fill, colour::hsla_from_rgb(appearance::light_set().accent));

    // An empty progress has no known fraction, so the bar gets the shuttle animation in place of a
    // width.
    const ProgressBar unknown = progress_bar({}, glass_palette(false));
    EXPECT_EQ(unknown.animation, "shuttle");
    EXPECT_NEAR(ProgressBar::shuttle_left_at(milliseconds(0)), -0.3F, 1e-6);
    EXPECT_NEAR(ProgressBar::shuttle_left_at(milliseconds(800)), 0.35F, 1e-6);
    EXPECT_NEAR(ProgressBar::shuttle_left_at(milliseconds(1600)), 1.0F, 1e-6);
    EXPECT_NEAR(ProgressBar::shuttle_left_at(milliseconds(2400)), 0.35F, 1e-6);  // it repeats
}

// The box is built on the ordinary card, hence the two flat strips; its danger strip is a separate
// field beside them.
TEST_F(Blocks, InfoBoxIsADangerMarkedCard) {
    const Palette p = flat_palette(true);
    const InfoBox box = info_box("Could not read the file.", p);
    EXPECT_EQ(box.card.strips.size(), 2U);
    EXPECT_EQ(box.strip, p.danger);
    EXPECT_EQ(box.icon, "icons/info-box.svg");
    EXPECT_EQ(box.message.line_height, 21);
}

}  // namespace
}  // namespace blocks
