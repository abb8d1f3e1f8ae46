/*
 * Builds the shared widgets as plain data from a palette and compares their fields, so no window
 * is needed. Each test picks the flat "nord" palette or the glass one, calls a widget function and
 * reads sizes, colours and optional parts from the result. Widgets that move also take an
 * animation store or hover tracker, which run here on a clock the test advances by hand. The
 * settings row tests also depend on a flag in the kit's shared look state, which they set and put
 * back so that later tests see it unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glass_ui/glass_ui.hpp"
#include "launcher_view/shared/flat_widgets.hpp"

using namespace launcher_view;
using namespace std::chrono_literals;
using appearance::Palette;

namespace {

// No theme name gives the glass palette and "nord" a flat one, as the tests assert through
// `p.glass`. The window appearance is fixed to Dark and the last argument left empty, so the
// result does not vary with the machine running the tests.
Palette palette_of(std::optional<std::string> theme) {
    settings::Settings s;
    s.theme = std::move(theme);
    return appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
}
Palette nord() { return palette_of("nord"); }
Palette glass() { return palette_of(std::nullopt); }

// One clock for both members: adding to `now` moves hovers and animations together. Both lambdas
// capture `this`, so an instance must stay where it was built; a copy would still read the first
// one's clock.
struct Clocked {
    Instant now{};
    AnimationStore store{[this] { return now; }};
    HoverTracker tracker{[this] { return now; }};
};

}  // namespace

TEST(ThemedButton, FlatKindsAndTheirColours) {
    const Palette p = nord();
    // Stops the test here if the theme turned out to be glass, since none of the flat sizes and
    // colours below would then apply.
    ASSERT_FALSE(p.glass);
    const ThemedButton quiet = themed_button("q", "Cancel", ButtonKind::Quiet, p);
    EXPECT_EQ(quiet.height, 34);
    EXPECT_EQ(quiet.border_width, 0);
    EXPECT_TRUE(quiet.strips.empty());
    EXPECT_EQ(quiet.fill, blocks::clear);
    EXPECT_EQ(quiet.text, p.text_muted);
    EXPECT_EQ(quiet.hover_text, p.text);
    // The wash is optional and set for the flat kinds; a glass button has none, so check for it
    // before reading it.
    EXPECT_EQ(*quiet.wash, p.hover);
    EXPECT_EQ(quiet.label_bottom_padding, 0);

    const ThemedButton primary = themed_button("p", "Play", ButtonKind::Primary, p);
    // The wash is the label's own colour at a tenth of its alpha, so it tints the accent fill
    // without hiding it. The comparison is exact, not approximate.
    EXPECT_EQ(primary.wash->a, p.on_accent.a * 0.1F);
    EXPECT_EQ(primary.wash->h, p.on_accent.h);
    EXPECT_EQ(primary.fill, p.accent_fill);
    EXPECT_EQ(primary.text, p.on_accent);
    ASSERT_EQ(primary.strips.size(), 2U);
    EXPECT_EQ(primary.strips[0].height, 2);
    EXPECT_EQ(primary.strips[0].fill, p.accent_edge_top);
    EXPECT_EQ(primary.strips[1].height, 4);
    EXPECT_EQ(primary.strips[1].fill, p.accent_edge_bottom);
    EXPECT_EQ(primary.border_width, 2);
    EXPECT_EQ(primary.pressed_opacity, 0.85F);

    const ThemedButton secondary = themed_button("s", "Edit", ButtonKind::Secondary, p);
    // Secondary takes its wash from the control's hover colour at 35% of its alpha, not from the
    // label colour as Primary does.
    EXPECT_FLOAT_EQ(secondary.wash->a, p.control_hover.a * 0.35F);
    EXPECT_EQ(secondary.fill, p.control);
    EXPECT_EQ(secondary.strips[1].fill, p.control_edge_bottom);
}

TEST(ThemedButton, QuietWashFadesInUnderThePointer) {
    Clocked c;
    const Palette p = nord();
    HoverContext h{c.tracker, c.store, motion_animation(motion::quick, MotionMode::Full)};
    // Before any pointer event the tracker knows nothing of "q", so the layer is empty rather than
    // a transparent box.
    EXPECT_EQ(themed_button("q", "x", ButtonKind::Quiet, p, &h).wash_layer.kind, HoverLayer::Kind::Empty);
    c.tracker.record_hover("q", true);
    // The first read after entry starts the fade, so this call is needed before the clock moves;
    // without it the read after 200 ms would be the one that starts at 0.
    EXPECT_EQ(themed_button("q", "x", ButtonKind::Quiet, p, &h).wash_layer.background.a, 0);
    // 200 ms is past the 150 ms of the quick token, so the next read gives the finished fade at
    // the hover colour's own alpha.
    c.now += 200ms;
    const HoverLayer end = themed_button("q", "x", ButtonKind::Quiet, p, &h).wash_layer;
    EXPECT_EQ(end.kind, HoverLayer::Kind::Box);
    EXPECT_FLOAT_EQ(end.background.a, p.hover.a);
}

TEST(ThemedButton, GlassGivesTheGlassButtonForEveryKind) {
    const Palette p = glass();
    ASSERT_TRUE(p.glass);
    // The kind must not change the shape on glass: these fields are the same for all three, and
    // the flat look's wash, border and strips are left out.
    for (ButtonKind kind : {ButtonKind::Primary, ButtonKind::Secondary, ButtonKind::Quiet}) {
        const ThemedButton b = themed_button("g", "Play", kind, p);
        EXPECT_TRUE(b.glass);
        EXPECT_EQ(b.height, 36);
        EXPECT_EQ(b.radius, 10);
        EXPECT_EQ(b.family, "Geist");
        EXPECT_FALSE(b.wash);
        EXPECT_EQ(b.border_width, 0);
        EXPECT_TRUE(b.strips.empty());
    }
    EXPECT_EQ(themed_button("g", "Play", ButtonKind::Primary, p).hover_opacity, 0.92F);
    EXPECT_EQ(themed_button("g", "Play", ButtonKind::Primary, p).weight, 600);
}

TEST(ThemedSwitch, SlidesThroughTheAnimationStoreWhateverTheMotionSetting) {
    Clocked c;
    const Palette p = nord();
    // The switch is rebuilt on each call and keeps no position itself; the store remembers the
    // slide under the id "s". No motion setting is passed in, so reduced motion cannot shorten it.
    ThemedSwitch on = themed_switch("s", true, p, c.store);
    EXPECT_EQ(on.width, 44);
    EXPECT_EQ(on.height, 24);
    EXPECT_EQ(on.thumb_left, 2);  // the first showing slides too
    EXPECT_EQ(on.track, p.accent_fill);
    EXPECT_EQ(on.thumb, p.on_accent);
    c.now += 120ms;
    const float mid = themed_switch("s", true, p, c.store).thumb_left;
    // Halfway through the 240 ms slide the ease-out has covered 1 - 0.5^5 = 0.96875 of the 20
    // units of travel, so the thumb is at 2 + 19.375 = 21.375.
    EXPECT_FLOAT_EQ(mid, 2 + 20 * (1 - std::pow(0.5F, 5.0F)));
    // A slide under way has to ask for another frame, or the thumb would stop until something else
    // caused a repaint.
    EXPECT_TRUE(c.store.wants_frame());
    c.now += 120ms;
    EXPECT_EQ(themed_switch("s", true, p, c.store).thumb_left, 22);

    // Turned off: a fresh slide from the far end of the off travel.
    ThemedSwitch off = themed_switch("s", false, p, c.store);
    // The colours change at once while the thumb still stands at 22, so the first frame after
    // turning off shows the off colours at the on position.
    EXPECT_EQ(off.thumb_left, 22);
    EXPECT_EQ(off.track, p.field);
    EXPECT_EQ(off.thumb, p.text_muted);
    EXPECT_EQ(off.thumb_strip, p.control_edge_bottom);
    c.now += 240ms;
    EXPECT_EQ(themed_switch("s", false, p, c.store).thumb_left, 2);
}

TEST(ThemedSwitch, GlassTakesTheLookCopy) {
    Clocked c;
    // The look state is shared by the whole process, so a look left by another test could change
    // the accent. Clearing it first gives the widget and the expected value below the same
    // starting point.
    glass_ui::look_state().look.reset();
    const ThemedSwitch s = themed_switch("s", true, glass(), c.store);
    EXPECT_TRUE(s.glass);
    EXPECT_EQ(s.accent, colour::hsla_from_rgb(colour::accent_surface().accent));
    // The glass switch leaves the caller's store untouched: no slide is registered there.
    EXPECT_EQ(c.store.size(), 0U);
}

TEST(OptionStrip, TheKitsTraySelectedByteForByteAndEmptyIsEightSquare) {
    const Palette p = nord();
    // Each option pairs a value with a label. The value decides the selection, while the label is
    // shown and also ends the element id, as in "mode-Survival".
    const OptionLabel options[] = {{"survival", "Survival"}, {"creative", "Creative"}};
    const glass_ui::Tray strip = themed_segmented_text("mode", options, "creative", p);
    EXPECT_FALSE(strip.glass);
    EXPECT_EQ(strip.box.id, "mode");
    EXPECT_EQ(strip.box.gap, 2);
    EXPECT_EQ(strip.box.fill, p.field);
    ASSERT_EQ(strip.options.size(), 2U);
    EXPECT_EQ(strip.options[0].box.id, "mode-Survival");
    EXPECT_FALSE(strip.options[0].selected);
    EXPECT_EQ(strip.options[0].label.colour, p.text_muted);
    EXPECT_EQ(strip.options[0].box.height, 28);
    EXPECT_EQ(strip.options[0].label.size, 14);
    EXPECT_TRUE(strip.options[1].selected);
    // Positions count from 0 in the order given, so the second option has position 1.
    EXPECT_EQ(strip.options[1].position, 1U);
    EXPECT_EQ(strip.options[1].box.fill, p.control);
    ASSERT_EQ(strip.options[1].strips.size(), 2U);
    EXPECT_EQ(strip.options[1].strips[1], (glass_ui::Strip{3, p.control_edge_bottom, true}));
    // "Creative" is the label, not the value "creative". The match is case-sensitive and falls
    // back to nothing, so no option is selected.
    for (const auto& o : themed_segmented_text("mode", options, "Creative", p).options) EXPECT_FALSE(o.selected);
    EXPECT_TRUE(themed_segmented_text("mode", options, "creative", glass()).glass);

    const glass_ui::Tray empty = themed_segmented_text("none", {}, "", p);
    EXPECT_TRUE(empty.options.empty());
    // With no options the tray is only its padding and border, which add up to 8 each way. The sum
    // is what is fixed here, so a wider border needs less padding.
    EXPECT_EQ(empty.box.padding.left + empty.box.padding.right + 2 * empty.box.border->width, 8);
    EXPECT_EQ(empty.box.padding.top + empty.box.padding.bottom + 2 * empty.box.border->width, 8);
}

TEST(SettingRow, CardRowOutsideTheSettingsSectionsAndTheFlagRestored) {
    const Palette p = glass();
    const SettingRow plain = themed_setting_row("Motion", std::nullopt, p);
    // A glass palette alone does not give the glass settings row; the shared flag has to be on as
    // well. This expects the flag to be off when the test begins.
    EXPECT_FALSE(plain.glass_settings_row);
    EXPECT_EQ(plain.min_height, 64);
    // A missing description stays absent instead of becoming an empty line of text.
    EXPECT_FALSE(plain.description);
    EXPECT_EQ(plain.title.size, 16);

    // A reference into the shared state, so assigning to it changes what the next row built will
    // read. Rows already built keep their form.
    bool& flag = glass_ui::look_state().settings_cards_on;
    const bool saved = flag;
    flag = true;
    EXPECT_TRUE(themed_setting_row("Motion", "Less movement", p).glass_settings_row);
    flag = saved;
    const SettingRow after = themed_setting_row("Motion", "Less movement", p);
    EXPECT_FALSE(after.glass_settings_row);
    EXPECT_EQ(after.description->size, 12);
    EXPECT_EQ(after.description->line_height, 18);
    EXPECT_EQ(after.description->colour, p.text_muted);
}

// The palette is flat throughout, yet the glass row appears whenever the flag is on: the flag
// chooses the form here, not the palette.
TEST(SettingRow, CardAndTitleElementFormsInAndOutOfTheSettingsSections) {
    const Palette p = nord();
    bool& flag = glass_ui::look_state().settings_cards_on;
    const bool saved = flag;
    // `leading` is the slot expected in the result. It is empty when no leading element is passed;
    // otherwise the cards form rounds it by 8 and clips it, and the card row does neither.
    struct Case {
        bool cards_on, has_leading;
        std::optional<LeadingSlot> leading;
    };
    const Case cases[] = {
        {false, false, std::nullopt},
        {false, true, LeadingSlot{0, false}},  // the card row takes the element as it is
        {true, false, std::nullopt},
        {true, true, LeadingSlot{8, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cards " << c.cards_on << " leading " << c.has_leading);
        flag = c.cards_on;
        const SettingRow card = themed_setting_card("Theme", "Colours", c.has_leading, p);
        EXPECT_EQ(card.glass_settings_row, c.cards_on);
        EXPECT_EQ(card.title.text, "Theme");
        EXPECT_EQ(card.description->text, "Colours");
        EXPECT_FALSE(card.title_element);
        // Both sides must agree on presence before the slot is read below, so a mismatch ends the
        // test instead of reading an empty optional.
        ASSERT_EQ(card.leading.has_value(), c.leading.has_value());
        if (c.leading) {
            EXPECT_EQ(card.leading->radius, c.leading->radius);
            EXPECT_EQ(card.leading->clip, c.leading->clip);
        }
        // The cards row exists only with the flag on. Without it the card carries its own gap of
        // 16 and minimum height of 64.
        ASSERT_EQ(card.cards_row.has_value(), c.cards_on);
        if (c.cards_on) {
            EXPECT_EQ(card.cards_row->gap, 14);
            EXPECT_EQ(card.cards_row->padding_x, 16);
            EXPECT_EQ(card.cards_row->padding_y, 12);
            // The inner row adds no padding of its own, so the 16 by 12 around it is not counted
            // twice.
            EXPECT_EQ(card.cards_row->glass_row_padding, 0);
            EXPECT_EQ(card.cards_row->glass_row_grow, 1);
            EXPECT_EQ(card.cards_row->glass_row_basis, 0);
        } else {
            EXPECT_EQ(card.gap, 16);
            EXPECT_EQ(card.min_height, 64);
        }

        // The title element form: the style for the caller's element, no text,
        // and no leading element or cards row of its own.
        const SettingRow element = themed_setting_row_element(std::nullopt, p);
        EXPECT_EQ(element.glass_settings_row, c.cards_on);
        EXPECT_TRUE(element.title_element);
        EXPECT_TRUE(element.title.text.empty());
        EXPECT_EQ(element.title.size, 16);
        EXPECT_EQ(element.title.colour, p.text);
        EXPECT_FALSE(element.description);
        EXPECT_FALSE(element.leading);
        EXPECT_FALSE(element.cards_row);
    }
    flag = saved;
}

// The mark is laid out on a 16-unit grid and multiplied by size / 16. At 32 each number doubles,
// so {8, 6, 4, 8} comes from {4, 3, 2, 4}. The first two rectangles mirror each other: 8 units to
// the left of one, and 32 - 20 - 4 = 8 to the right of the other.
TEST(LogoMark, RectanglesScaleWithTheSize) {
    const Palette p = nord();
    const LogoMark small = logo_mark(16, p);
    EXPECT_EQ(small.rects[4], (LogoRect{1, 7, 14, 1, p.accent_text}));
    const LogoMark big = logo_mark(32, p);
    EXPECT_EQ(big.rects[0], (LogoRect{8, 6, 4, 8, p.text}));
    EXPECT_EQ(big.rects[1], (LogoRect{20, 6, 4, 8, p.text}));
    // The third rectangle uses the text colour at 36% of its alpha, so only the alpha differs and
    // the hue stays.
    EXPECT_FLOAT_EQ(big.rects[2].fill.a, p.text.a * 0.36F);
    EXPECT_EQ(big.rects[2].fill.h, p.text.h);
}

TEST(PageHeading, GlassBuildsOnlyTheGlassHeading) {
    const PageHeading g = page_heading_themed("Settings", "Everything in one place.", glass());
    EXPECT_TRUE(g.glass);
    EXPECT_EQ(g.title, "Settings");
    // The flat parts are left unset on glass, so a caller must look at `glass` or at the optionals
    // before reading them.
    EXPECT_FALSE(g.flat_title);
    EXPECT_FALSE(g.flat_subtitle);

    const Palette p = nord();
    const PageHeading f = page_heading_themed("Settings", "Everything in one place.", p);
    // The title is read through the optional right after this, hence the assertion rather than an
    // expectation.
    ASSERT_TRUE(f.flat_title);
    EXPECT_EQ(f.flat_title->size, 36);
    EXPECT_EQ(f.flat_title->weight, 600);
    EXPECT_EQ(f.flat_title->colour, p.text);
    EXPECT_EQ(f.flat_subtitle->size, 14);
    EXPECT_EQ(f.flat_subtitle->colour, p.text_muted);
    EXPECT_EQ(f.subtitle_max_width, 520);

    const CaptionChip chip = caption_chip("26.3", p);
    EXPECT_EQ(chip.caption.size, 12);
    EXPECT_EQ(chip.caption.line_height, 18);
    EXPECT_EQ(chip.caption.colour, p.text_muted);
}

// The same expectations run for both palettes, because the row takes its fill, icon and label from
// the kit's ink and not from the palette. The focus ring is the exception and follows the palette
// passed in.
TEST(GlassActionRow, TheServerRowWithAnInkIconAndLabelInEitherLook) {
    for (const Palette& p : {glass(), nord()}) {
        const GlassActionRow row = glass_action_row(p, "server-add", "folder-01", "Add a server folder…");
        EXPECT_EQ(row.base.id, "server-add");
        EXPECT_FALSE(row.base.selected);
        // The row has no fill at rest; the faint ink shows only on hover.
        EXPECT_FALSE(row.base.background);
        EXPECT_EQ(row.base.hover_fill, glass_ui::ink(0.06F));
        EXPECT_EQ(row.base.radius, 12);
        EXPECT_EQ(row.icon.name, "folder-01");
        EXPECT_EQ(row.icon.size, 16);
        EXPECT_EQ(row.icon.colour, glass_ui::ink(0.7F));
        EXPECT_EQ(row.label.size, 14);
        EXPECT_EQ(row.label.weight, 400);
        EXPECT_EQ(row.label.colour, glass_ui::ink(0.7F));
        EXPECT_EQ(row.focus.outer, p.accent_text);
        EXPECT_EQ(row.focus.inner, p.background);
    }
}
