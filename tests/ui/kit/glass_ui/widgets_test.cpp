/*
 * Checks the kit's widget builders, which return plain descriptions of boxes, labels, icons and
 * layers, so fills, sizes and focus data can be compared without drawing. Colours come from two
 * places: the palette passed in and the frame's look behind ink(), which the fixture sets to dark
 * and a test may switch. Most builders keep no state. The sliding knob does: its map remembers
 * each id's last state, so those tests call it in time order per id, with times they pick
 * themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "glass_ui/choices.hpp"
#include "glass_ui/segmented.hpp"
#include "glass_ui/switches.hpp"
#include "glass_ui/widgets.hpp"

using namespace glass_ui;
using colour::hsla_from_rgb;
using appearance::WindowAppearance;

namespace {

appearance::Palette glass_palette(bool dark) {
    return appearance::resolve_appearance(dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light, {},
                                          dark ? WindowAppearance::Dark : WindowAppearance::Light, std::nullopt);
}

// Gives the look without glass, with the same dark or light choice as above; the tray test sets it
// against the glass one.
appearance::Palette flat_palette(bool dark) {
    return appearance::flat_palette(dark ? appearance::dark_set() : appearance::light_set(), {});
}

// Each test draws its own frame's look and leaves the thread as it found it.
struct Frame : ::testing::Test {
    // Taken before the constructor body sets the dark look. The palettes below are ready by then
    // too, since members are initialised before that body runs.
    LookState saved = look_state();
    appearance::Palette dark = glass_palette(true);
    appearance::Palette light = glass_palette(false);
    Frame() { set_frame_look(dark); }
    ~Frame() override { look_state() = saved; }
};

// Lightness 1 with full alpha, the value ink(1) has in the dark look.
const Hsla white{0, 0, 1, 1};

}  // namespace

TEST_F(Frame, FocusRingsShowOnlyWhileTheKeyboardMoves) {
    const FocusRing ring = focus_ring(dark);
    // The ring data stays the same; without the keyboard flag it just yields no shadows.
    EXPECT_TRUE(focus_shadows(ring, false).empty());
    const auto shadows = focus_shadows(ring, true);
    ASSERT_EQ(shadows.size(), 2U);
    EXPECT_EQ(shadows[0], (Shadow{dark.accent_text, 0.5F, 4}));  // outer first, painted under
    // The background colour at the smaller 1.5 goes over the accent at 4, so the accent is seen
    // outside a thin gap.
    EXPECT_EQ(shadows[1], (Shadow{dark.background, 0.5F, 1.5F}));
}

TEST_F(Frame, GlassButtons) {
    const Button copy = button("owner-copy", std::nullopt, "Copy code", 36, dark);
    EXPECT_EQ(copy.box.height, 36.0F);
    EXPECT_EQ(copy.box.padding, (Insets{0, 14, 0, 14}));
    EXPECT_FALSE(copy.icon);
    EXPECT_EQ(copy.box.fill, ink(0.08F));
    EXPECT_EQ(copy.box.hover_fill, ink(0.14F));
    EXPECT_FALSE(copy.box.pressed);
    EXPECT_TRUE(copy.box.tab_stop);
    EXPECT_EQ(copy.box.focus, focus_ring(dark));

    const Button add = button("instance-mods-add", "plus-sign", "Find mods", 36, dark);
    ASSERT_TRUE(add.icon);
    EXPECT_EQ(add.icon->name, "plus-sign");
    EXPECT_EQ(add.icon->size, 16.0F);
    EXPECT_EQ(add.box.gap, 8.0F);

    // The primary button inverts the look's ink.
    const Button dark_primary = primary_button("server-save", "Add", 44, 14, dark);
    EXPECT_EQ(dark_primary.box.fill, white);
    EXPECT_EQ(dark_primary.label.colour, hsla_from_rgb(0x100a1f));
    EXPECT_EQ(dark_primary.box.hover_opacity, 0.9F);
    // The look has to change together with the palette argument, because ink colours are read from
    // the frame and not from the palette.
    set_frame_look(light);
    const Button light_primary = primary_button("server-save", "Add", 44, 14, light);
    EXPECT_EQ(light_primary.box.fill, hsla_from_rgb(0x100a1f));
    EXPECT_EQ(light_primary.label.colour, white);
}

TEST_F(Frame, IconButtonsActiveAndAtRest) {
    const IconButton active = icon_button("nav-Settings", "sliders", 40, 19, 10, true, dark);
    EXPECT_EQ(active.box.fill, ink(0.12F));
    // The active button carries a steady fill and no fade layer. At rest it is the other way
    // round: no fill, and a layer that supplies the hover tint.
    EXPECT_FALSE(active.layer);
    EXPECT_EQ(active.icon.colour, ink(1));

    const IconButton rest = icon_button("bin-1.21", "delete-02", 36, 17, 10, false, dark);
    EXPECT_FALSE(rest.box.fill);
    ASSERT_TRUE(rest.layer);
    EXPECT_EQ(*rest.layer, (FadeLayer{10, ink(0.08F), {}, FadeLayer::Fade::Icon}));
    EXPECT_EQ(rest.icon.colour, ink(0.65F));
    EXPECT_EQ(rest.icon.group_hover_colour, ink(1));
    // The group name is derived from the id, so the icon can go from 0.65 to full ink when the
    // pointer is anywhere on the button.
    EXPECT_EQ(rest.box.hover_group, "bin-1.21-group");
    EXPECT_TRUE(rest.box.tracks_hover);
}

TEST_F(Frame, MenuRowsAndOptions) {
    const MenuItem plain = menu_item("row-menu-edit", "Edit", "pencil-edit-02", false, dark);
    EXPECT_EQ(plain.label.colour, ink(1));
    EXPECT_EQ(plain.icon.colour, ink(0.6F));
    EXPECT_EQ(plain.layer.colour, ink(0.07F));
    const MenuItem danger = menu_item("row-menu-delete", "Delete", "delete-02", true, dark);
    EXPECT_EQ(danger.label.colour, danger_colour());
    EXPECT_EQ(danger.icon.colour, danger_colour());
    // Alpha is compared as a byte, which avoids float noise: 0.12 × 255 = 30.6, rounded to 31. The
    // colour is likewise turned back to RGB before it is compared.
    EXPECT_EQ(colour::alpha_byte(danger.layer.colour), 31);
    EXPECT_EQ(colour::rgb_from_hsla(danger.layer.colour), 0xff6b6bU);

    EXPECT_FALSE(tick_item("language-pick-de", "Deutsch", false, dark).tick);
    const TickItem checked = tick_item("language-pick-system", "System", true, dark);
    ASSERT_TRUE(checked.tick);
    EXPECT_EQ(checked.tick->name, "tick-02");
    EXPECT_EQ(checked.box.height, 36.0F);

    const PopoverOption on = popover_option("play-skip", "Skip", "Start without checks", false, dark);
    EXPECT_TRUE(on.box.tab_stop);
    EXPECT_TRUE(on.layer);
    EXPECT_TRUE(on.description.one_line);
    EXPECT_FALSE(on.title.one_line);
    // The true flag turns the option off: it fades to 0.4 and loses everything that invites use,
    // namely tab stop, focus ring, hand cursor and hover layer.
    const PopoverOption off = popover_option("play-prepare", "Prepare", "Already done", true, dark);
    EXPECT_EQ(off.box.opacity, 0.4F);
    EXPECT_FALSE(off.box.tab_stop);
    EXPECT_FALSE(off.box.focus);
    EXPECT_FALSE(off.box.pointing_hand);
    EXPECT_FALSE(off.layer);

    const IconTile tile = icon_tile("home-mods", "puzzle", dark);
    EXPECT_EQ(tile.box.width, 56.0F);
    EXPECT_EQ(tile.box.hover_fill, ink(0.13F));
    EXPECT_EQ(tile.icon.group_hover_colour, ink(1));
    // Unlike the icon button, the tile does not track hover itself, though its icon still
    // brightens with the group.
    EXPECT_FALSE(tile.box.tracks_hover);
}

TEST_F(Frame, ListRowsKeepTheSelectedFillUntilHovered) {
    struct Case {
        bool selected, hovered, still, layer;
    };
    // Of the four combinations, a selected row without the pointer is the one that has the still
    // fill. In the other three the layer takes over, so a row has one or the other and never both.
    for (const Case& c : {Case{false, false, false, true}, Case{false, true, false, true}, Case{true, false, true, false},
                         Case{true, true, false, true}}) {
        const ListRow row = list_row("mods-row", c.selected, c.hovered, dark);
        EXPECT_EQ(row.still_fill.has_value(), c.still) << c.selected << c.hovered;
        EXPECT_EQ(row.layer.has_value(), c.layer) << c.selected << c.hovered;
        EXPECT_FALSE(row.box.pointing_hand);
    }
    const TitleBlock status = row_title_status("Survival", {5, 0, "Stopped"});
    EXPECT_EQ(status.dot, warning_colour());  // tones other than 0, 3 and 4 warn
    // Tone 3 uses the colour that comes with the status, where tone 5 above ignored its 0.
    EXPECT_EQ(row_title_status("x", {3, 0x123456, ""}).dot, hsla_from_rgb(0x123456));
    EXPECT_TRUE(status.title.one_line);
    EXPECT_EQ(status.box.min_width, 0.0F);
}

TEST_F(Frame, PageHeadingAndNotes) {
    const PageHeading heading = page_heading("Servers", "");
    EXPECT_EQ(heading.title.family, "Bricolage Grotesque Display");
    EXPECT_EQ(heading.title.size, 46.0F);
    EXPECT_EQ(heading.title.line_height, 46.0F);
    // An empty subtitle string yields no subtitle block at all, not an empty one.
    EXPECT_FALSE(heading.subtitle);
    EXPECT_EQ(heading.box.padding.top, 26.0F);
    EXPECT_EQ(heading.box.margin.bottom, 28.0F);
    const PageHeading with = page_heading("Mods", "For Survival");
    ASSERT_TRUE(with.subtitle);
    EXPECT_EQ(with.subtitle->max_width, 615.0F);
    // A note stays on one line, while muted text may wrap.
    EXPECT_TRUE(note_box("x").message.one_line);
    EXPECT_FALSE(muted_text("x").one_line);
}

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
}  // namespace

// Walks the knob between its rests at 4 (off) and 20 (on). The arguments after the state are the
// current time, the time animation numbers count from, and whether motion is off.
TEST_F(Frame, TheKnobSlidesOnlyAfterAChange) {
    KnobFlips flips;
    // Not zero, so the numbers below prove that they are counted from t0 and not from the clock's
    // own epoch.
    const Clock::time_point t0{std::chrono::seconds(100)};
    const auto at = [&](int ms) { return t0 + milliseconds(ms); };
    // First render rests, whatever the state.
    EXPECT_EQ(knob_slide(flips, "a", false, at(0), t0, false).left, 4.0F);
    EXPECT_EQ(knob_slide(flips, "b", true, at(0), t0, false).left, 20.0F);
    // Same state as in the first render, so a plain redraw starts nothing.
    EXPECT_FALSE(knob_slide(flips, "a", false, at(50), t0, false).sliding);

    const Knob start = knob_slide(flips, "a", true, at(100), t0, false);
    EXPECT_TRUE(start.sliding);
    EXPECT_EQ(start.left, 4.0F);
    EXPECT_EQ(*start.animation_name, "a-knob");
    // The number is the time of the change in microseconds after t0: 100 ms gives 100000. A new
    // change therefore gets a new number, and with it a new animation.
    EXPECT_EQ(start.animation_number, 100000U);
    const Knob mid = knob_slide(flips, "a", true, at(200), t0, false);
    // Halfway through in time. Just the bounds are checked, so the test does not tie the slide to
    // one easing curve.
    EXPECT_GT(mid.left, 4.0F);
    EXPECT_LT(mid.left, 20.0F);
    EXPECT_EQ(mid.animation_number, start.animation_number);  // the same slide goes on
    // The change came at 100 ms and a slide lasts 200 ms: 199 ms in it is still moving, and at
    // exactly 200 ms it has come to rest.
    EXPECT_TRUE(knob_slide(flips, "a", true, at(299), t0, false).sliding);
    EXPECT_FALSE(knob_slide(flips, "a", true, at(300), t0, false).sliding);
    EXPECT_FALSE(knob_slide(flips, "b", true, at(150), t0, false).sliding);  // its own entry

    // A second change within 200 ms starts from its own start.
    knob_slide(flips, "c", false, at(0), t0, false);
    knob_slide(flips, "c", true, at(10), t0, false);
    // The switch turned on at 10 ms and goes off again 50 ms later, before the first slide has
    // ended. The knob starts back from 20, the full "on" place, and not from where it was on the
    // way. Its number follows the new change: 60 ms gives 60000.
    const Knob back = knob_slide(flips, "c", false, at(60), t0, false);
    EXPECT_EQ(back.left, 20.0F);
    EXPECT_EQ(back.animation_number, 60000U);

    // With motion off the change still keys a slide, at its end from the first frame.
    knob_slide(flips, "d", false, at(0), t0, true);
    const Knob still = knob_slide(flips, "d", true, at(10), t0, true);
    EXPECT_TRUE(still.sliding);
    EXPECT_EQ(still.left, 20.0F);
}

TEST_F(Frame, KnobEntriesOfOldChangesArePruned) {
    KnobFlips flips;
    const Clock::time_point t0{std::chrono::seconds(5)};
    // Each id needs two renders: the first merely records the state, and the second, 1 ms later,
    // is the change that gets a time.
    for (int i = 0; i < 50; ++i) {
        const std::string id = "s" + std::to_string(i);
        knob_slide(flips, id, false, t0, t0, false);
        knob_slide(flips, id, true, t0 + milliseconds(1), t0, false);
    }
    // All the changes are recent, so nothing may be dropped yet; a slide still running needs its
    // entry.
    EXPECT_EQ(flips.size(), 50U);
    // By now the changes are 499 ms old, well past the 200 ms slide. Rendering one new id clears
    // all 50 and leaves its own entry.
    knob_slide(flips, "late", true, t0 + milliseconds(500), t0, false);
    EXPECT_EQ(flips.size(), 1U);
    // An entry that never changed still remembers its state: no slide on a redraw.
    EXPECT_FALSE(knob_slide(flips, "late", true, t0 + milliseconds(900), t0, false).sliding);
}

TEST_F(Frame, SwitchAndSettingRows) {
    KnobFlips flips;
    const Clock::time_point t0{};
    // The two colours are the track and knob of a switch that is on. An off switch ignores them
    // and uses ink at 0.14 and 0.7.
    const Switch on = toggle_switch(flips, "mods-everything-switch", true, 0x6b4bff, 0xffffff, dark, t0, t0, false);
    EXPECT_EQ(on.track.width, 40.0F);
    EXPECT_EQ(on.track.height, 24.0F);
    EXPECT_EQ(on.track.fill, hsla_from_rgb(0x6b4bff));
    EXPECT_EQ(on.knob_fill, white);
    EXPECT_TRUE(on.track.tab_stop);
    const Switch off = toggle_switch(flips, "x", false, 0x6b4bff, 0xffffff, dark, t0, t0, false);
    EXPECT_EQ(off.track.fill, ink(0.14F));
    EXPECT_EQ(off.knob_fill, ink(0.7F));

    // The flags say whether there is a description and whether there is a control; no box is made
    // for a missing description.
    const SettingRow row = setting_row("Show snapshots", false, true);
    EXPECT_EQ(row.label_column.min_width, 240.0F);
    EXPECT_EQ(row.box.gap, 40.0F);
    EXPECT_EQ(row.box.row_gap, 12.0F);
    EXPECT_FALSE(row.description_box);
    EXPECT_TRUE(row.has_control);
    EXPECT_EQ(row.title.size, 15.0F);
    // 15 × 1.4 = 21, the line height ink_text() gives the same size.
    EXPECT_EQ(row.title.line_height, 21.0F);
    EXPECT_EQ(setting_row_wide("Accent", true).description_box->width, 580.0F);
}

TEST_F(Frame, SegmentedTraysInBothLooks) {
    enum class Filter : std::uint8_t { Ported, Partial, NotYet };
    // The value type is optional, so "All" can be a choice of its own, held as nullopt.
    const std::array<Choice<std::optional<Filter>>, 4> filters{{
        {std::nullopt, "All"}, {Filter::Ported, "Ported"}, {Filter::Partial, "Partial"}, {Filter::NotYet, "Not yet"}}};
    const Tray glass = segmented_choice<std::optional<Filter>>("pack-filter", filters, Filter::NotYet, dark);
    ASSERT_EQ(glass.options.size(), 4U);
    // The id is the tray's id, a dash and the label as written, space included. Changing a label
    // therefore changes the id.
    EXPECT_EQ(glass.options[3].box.id, "pack-filter-Not yet");
    EXPECT_TRUE(glass.options[3].selected);
    EXPECT_FALSE(glass.options[0].selected);  // none never equals a value
    EXPECT_EQ(glass.options[3].box.fill, ink(0.14F));
    EXPECT_EQ(glass.options[0].label.hover_colour, ink(1));
    EXPECT_EQ(glass.options[0].label.colour, ink(0.65F));
    EXPECT_EQ(glass.options[3].position, 3U);
    // Selecting nullopt matches the "All" option, since two empty optionals are equal.
    EXPECT_EQ(segmented_choice<std::optional<Filter>>("pack-filter", filters, std::nullopt, dark).options[0].selected,
              true);

    // The frame's look stays dark glass here; the palette passed in is what makes the tray flat,
    // with its colours taken from that palette.
    const appearance::Palette flat = flat_palette(true);
    const Tray square = segmented_choice<std::optional<Filter>>("pack-filter", filters, Filter::Ported, flat);
    EXPECT_FALSE(square.glass);
    EXPECT_EQ(square.box.border, (Border{2, flat.border}));
    EXPECT_EQ(square.box.fill, flat.field);
    // In the flat look the selected option gets two strips and an unselected one gets none.
    EXPECT_EQ(square.options[1].strips.size(), 2U);
    EXPECT_TRUE(square.options[0].strips.empty());
    EXPECT_EQ(square.options[1].box.fill, flat.control);
    EXPECT_EQ(square.options[0].label.hover_colour, flat.text);
    // Ids never change with the look.
    EXPECT_EQ(square.options[3].box.id, glass.options[3].box.id);

    // An empty tray is its padding (and border) alone: 8 × 8 in both looks.
    const std::span<const Choice<int>> none;
    for (const auto& palette : {dark, flat}) {
        const Tray empty = segmented_choice<int>("empty", none, 0, palette);
        // The flat border is 2 wide, so it takes 4 of the 8 and leaves 4 for both paddings
        // together. A tray without a border has to reach 8 by padding alone.
        const float border = empty.box.border ? empty.box.border->width : 0;
        EXPECT_EQ(empty.box.padding.left + empty.box.padding.right + 2 * border, 8.0F);
        EXPECT_EQ(empty.box.padding.top + empty.box.padding.bottom + 2 * border, 8.0F);
    }
}

TEST_F(Frame, CountPillsShowWhatTheyAreGiven) {
    const CountPill bare = count_pill("home-tab-Packs", std::nullopt, "Packs", std::nullopt, false, dark);
    EXPECT_FALSE(bare.icon);
    EXPECT_FALSE(bare.count);
    EXPECT_FALSE(bare.pill.has_label);  // the pill itself stays empty; the label is the kit's child
    EXPECT_EQ(bare.label.text, "Packs");
    // A count of 0 is still a count and shows as "0"; nullopt is what leaves it out.
    const CountPill mods = count_pill("home-tab-Mods", "puzzle", "Mods", 0, true, dark);
    ASSERT_TRUE(mods.count);
    EXPECT_EQ(mods.count->text, "0");
    EXPECT_EQ(mods.count->colour, ink(0.45F));
    // The icon follows the active flag, with full ink when active and 0.7 otherwise, while the
    // count stays fainter at 0.45.
    EXPECT_EQ(mods.icon->colour, ink(1));
    EXPECT_EQ(count_pill("home-tab-Worlds", "earth", "Worlds", 3, false, dark).icon->colour, ink(0.7F));
}

// The instance dialogs' choices: their corners and fills, a selected one
// unchanged under the pointer, every one a tab stop with the palette's ring;
// the tick slot keeps its 20 px when empty.
TEST_F(Frame, TheDialogChoicesShareCornersTintsAndTheRing) {
    struct Case {
        const char* shape;
        float radius;
        // An unset alpha means that the box is expected to have no fill at all, which differs from
        // a fill with alpha 0.
        std::optional<float> selected_fill, rest_fill, hover_fill;
    };
    const Case cases[] = {
        {"card", 16, 0.12F, 0.04F, 0.07F},
        {"row", 12, 0.11F, std::nullopt, 0.05F},
        {"tile", 15, 0.16F, std::nullopt, 0.07F},
    };
    // The three builders share one signature apart from the id, so one loop can check them all. A
    // shape that is neither card nor row falls through to the tile.
    const auto make = [&](std::string_view shape, bool selected) {
        if (shape == "card") return choice_card("new-kind-vanilla", selected, dark);
        if (shape == "row") return choice_row("mc-1.21.4", selected, dark);
        return choice_tile("icon-auto", selected, dark);
    };
    // Keeps "no fill" as it is and turns a number into the frame's ink at that alpha, ready to
    // compare with the box's optional fill.
    const auto alpha = [](std::optional<float> a) { return a ? std::optional(ink(*a)) : std::nullopt; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const Box on = make(c.shape, true), off = make(c.shape, false);
        for (const Box* box : {&on, &off}) {
            EXPECT_EQ(box->radius, c.radius);
            EXPECT_TRUE(box->tab_stop);
            EXPECT_EQ(box->focus, focus_ring(dark));
            EXPECT_TRUE(box->pointing_hand);
            EXPECT_FALSE(box->border);
        }
        EXPECT_EQ(on.fill, alpha(c.selected_fill));
        EXPECT_FALSE(on.hover_fill) << "a selected choice does not change on hover";
        // At rest the card alone has a fill, a faint 0.04; row and tile stay bare until hovered.
        EXPECT_EQ(off.fill, alpha(c.rest_fill));
        EXPECT_EQ(off.hover_fill, alpha(c.hover_fill));
    }
    const Box row = choice_row("mc-1.21.4", false, dark);
    EXPECT_EQ(row.gap, 16.0F);
    EXPECT_EQ(row.padding.left, 16.0F);
    EXPECT_EQ(row.padding.right, 16.0F);
    const Box tile = choice_tile("icon-auto", false, dark);
    EXPECT_EQ(tile.width, 52.0F);
    EXPECT_EQ(tile.height, 52.0F);

    // The colour is used for the tick alone, so the unticked slot differs by having no icon and
    // keeps its width.
    const CheckSlot ticked = check_slot(true, 0x8b7bff), empty = check_slot(false, 0x8b7bff);
    EXPECT_EQ(ticked.box.width, 20.0F);
    EXPECT_EQ(empty.box.width, 20.0F) << "an unticked row keeps the slot";
    ASSERT_TRUE(ticked.tick);
    EXPECT_EQ(ticked.tick->name, "tick-02");
    EXPECT_EQ(ticked.tick->size, 18.0F);
    EXPECT_EQ(ticked.tick->colour, hsla_from_rgb(0x8b7bff));
    EXPECT_FALSE(empty.tick);
}
