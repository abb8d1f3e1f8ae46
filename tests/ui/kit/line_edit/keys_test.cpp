/*
 * Feeds key presses to a one-line field and checks its text, caret, undo history and the outcome
 * each press reports. Most tests go through `handle_key`, which takes a key name, the text the key
 * carries and the modifiers, with a clipboard held in memory. The field's public members are set
 * directly where a test needs a certain selection or scroll position. Later tests check how
 * `text_input` cuts the shown window into runs, and how the free key and mouse handlers combine a
 * field with callbacks, a pending select-all and a recorded layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_edit/line_edit.hpp"
#include "line_edit/text_input.hpp"

namespace line_edit {
namespace {

// Keeps the clipboard in a member the tests can read and preset. `writes` counts the calls, so a
// test can tell an untouched clipboard from one that was given the same text again.
class HeldClipboard : public Clipboard {
public:
    void put_text(const std::string& t) override {
        held = t;
        ++writes;
    }
    std::optional<std::string> text() override { return held; }
    std::optional<std::string> held;
    int writes = 0;
};

struct Key {
    std::string name;
    // Empty for keys sent by name alone. `named("space")` has no text, yet the field still types a
    // space, so the name decides there.
    std::optional<std::string> text;
    Modifiers mods{};
};

Key typed(char c) { return {std::string(1, c), std::string(1, c)}; }
Key named(std::string name, Modifiers mods = {}) { return {std::move(name), std::nullopt, mods}; }
Key command(char c, bool shift = false) {
    return {std::string(1, c), std::string(1, c), {.shift = shift, .command = true}};
}

// Keys act on the caller's field, so its history builds up across calls. The outcome is that of
// the last key alone, and Ignored for an empty list.
KeyOutcome press_all(LineEdit& e, const std::vector<Key>& keys, Clipboard& clip) {
    KeyOutcome last = KeyOutcome::Ignored;
    for (const auto& k : keys) last = e.handle_key(k.name, k.text, k.mods, clip);
    return last;
}

// Undo steps are counted by pressing Command+Z until the text stops changing.
std::size_t undo_steps(LineEdit e) {
    HeldClipboard clip;
    std::size_t steps = 0;
    // The field was passed by value, so emptying this history leaves the caller's intact. The loop
    // ends only because every press takes an entry off `undo_list`.
    while (!e.undo_list.empty()) {
        e.handle_key("z", "z", {.command = true}, clip);
        ++steps;
    }
    return steps;
}

TEST(LineEditKeys, UndoStepsFollowWordsMovesAndSelections) {
    struct Case {
        const char* what;
        std::string start;
        std::vector<Key> keys;
        std::size_t steps;
        std::string text;
    };
    const Key backspace = named("backspace");
    // A space closes the word it follows: a, b, space is one step and c, d the next. Left then
    // right brings the caret back to the same place but still splits the backspaces into two
    // steps.
    const std::vector<Case> cases = {
        {"two words", "", {typed('a'), typed('b'), named("space"), typed('c'), typed('d')}, 2, "ab cd"},
        {"five backspaces", "abcdefg", {backspace, backspace, backspace, backspace, backspace}, 1, "ab"},
        {"a move between backspaces", "abcd", {backspace, named("left"), named("right"), backspace}, 2, "ab"},
        // Typing over a selection is its own step even right after typing.
        {"over a selection", "", {typed('a'), typed('b'), named("left", {.shift = true}), typed('c')}, 2, "ac"},
    };
    HeldClipboard clip;
    for (const auto& c : cases) {
        LineEdit e(c.start, 256, 60);
        press_all(e, c.keys, clip);
        EXPECT_EQ(e.text, c.text) << c.what;
        EXPECT_EQ(undo_steps(e), c.steps) << c.what;
    }

    // Shows where the two steps divide: one undo removes "cd" and keeps the space.
    LineEdit e("", 256, 60);
    press_all(e, {typed('a'), typed('b'), named("space"), typed('c'), typed('d'), command('z')}, clip);
    EXPECT_EQ(e.text, "ab ");
}

TEST(LineEditKeys, AFullFieldReportsEditedWithoutAStep) {
    HeldClipboard clip;
    LineEdit e("abc", 3, 60);
    EXPECT_EQ(e.handle_key("d", "d", {}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, "abc");
    EXPECT_TRUE(e.undo_list.empty());
    // Selecting "b" makes room for one character in a field limited to three, so of "xy" only the
    // x goes in.
    e.anchor = 1;
    e.cursor = 2;
    EXPECT_EQ(e.handle_key("x", "xy", {}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, "axc");
}

TEST(LineEditKeys, ClipboardKeys) {
    HeldClipboard clip;
    LineEdit e("", 256, 60);
    // Only the first line of a paste is used: the "y" after the line end never reaches the field.
    clip.held = "x\r\ny";
    EXPECT_EQ(e.handle_key("v", "v", {.command = true}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, "x");
    clip.held = "a\tb";  // a pasted control character is dropped like a typed one
    e.handle_key("v", "v", {.command = true}, clip);
    EXPECT_EQ(e.text, "xab");
    // An empty clipboard still reports Edited although the text stays the same, so Edited does not
    // prove a change.
    clip.held = std::nullopt;
    EXPECT_EQ(e.handle_key("v", "v", {.command = true}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, "xab");

    clip.held = "before";
    EXPECT_EQ(e.handle_key("c", "c", {.command = true}, clip), KeyOutcome::Moved);
    EXPECT_EQ(clip.held, "");  // nothing selected writes an empty text

    // A masked field keeps its secret off the clipboard; cut removes nothing.
    LineEdit secret("token", 256, 60);
    secret.masked = true;
    // A separate clipboard starts with `writes` at zero, since the copy above has already written
    // to the first one.
    HeldClipboard kept;
    kept.held = "other";
    EXPECT_EQ(secret.handle_key("a", "a", {.command = true}, kept), KeyOutcome::Moved);
    EXPECT_EQ(secret.handle_key("c", "c", {.command = true}, kept), KeyOutcome::Moved);
    EXPECT_EQ(secret.handle_key("x", "x", {.command = true}, kept), KeyOutcome::Edited);
    EXPECT_EQ(kept.writes, 0);
    EXPECT_EQ(kept.held, "other");
    EXPECT_EQ(secret.text, "token");
    EXPECT_TRUE(secret.undo_list.empty());
}

TEST(LineEditKeys, TheHundredAndFirstStepDropsTheFirst) {
    HeldClipboard clip;
    LineEdit e("", 256, 60);
    // Each pass adds "w ", one undo step. The 202 characters stay below the limit of 256, so no
    // key is refused for lack of room.
    for (int i = 0; i < 101; ++i) press_all(e, {typed('w'), named("space")}, clip);
    for (int i = 0; i < 100; ++i) e.handle_key("z", "z", {.command = true}, clip);
    EXPECT_EQ(e.text, "w ");
}

TEST(LineEditKeys, MovesSelectionsAndScroll) {
    HeldClipboard clip;
    LineEdit e("abc", 256, 60);
    press_all(e, {named("left", {.shift = true}), named("left", {.shift = true})}, clip);
    EXPECT_EQ(e.selected_text(), "bc");
    // The selection runs from anchor 3 to cursor 1. A plain left collapses it to its left end, 1,
    // and does not step on to 0.
    EXPECT_EQ(e.handle_key("left", std::nullopt, {}, clip), KeyOutcome::Moved);
    EXPECT_EQ(e.cursor, 1u);
    EXPECT_EQ(e.anchor, 1u);

    // Tab is ignored even though it carries text, and so is Command with space, though a plain
    // space types.
    EXPECT_EQ(e.handle_key("tab", "\t", {}, clip), KeyOutcome::Ignored);
    EXPECT_EQ(e.handle_key("f5", std::nullopt, {}, clip), KeyOutcome::Ignored);
    EXPECT_EQ(e.handle_key("space", " ", {.command = true}, clip), KeyOutcome::Ignored);
    EXPECT_EQ(e.text, "abc");
    EXPECT_EQ(e.handle_key("enter", std::nullopt, {}, clip), KeyOutcome::Submit);
    EXPECT_EQ(e.handle_key("escape", std::nullopt, {}, clip), KeyOutcome::Cancel);

    LineEdit long_field(std::string(100, 'q'), 256, 60);
    // Puts the caret inside the shown window, characters 10 to 69. End then moves it to 100, and
    // with 60 characters visible the scroll becomes 100 - 60 = 40.
    long_field.cursor = long_field.anchor = 50;
    long_field.scroll = 10;
    long_field.handle_key("home", std::nullopt, {}, clip);
    EXPECT_EQ(long_field.scroll, 0u);
    long_field.handle_key("end", std::nullopt, {}, clip);
    EXPECT_EQ(long_field.scroll, 40u);
}

TEST(LineEditKeys, AnInputMethodCommitInsertsLikeAKey) {
    HeldClipboard clip;
    LineEdit by_key("", 256, 60), by_commit("", 256, 60);
    // The text is three characters in five bytes, and the cursor counts characters. The key's name
    // "a" is not what gets inserted.
    by_key.handle_key("a", "\xc3\xa9t\xc3\xa9", {}, clip);
    EXPECT_EQ(by_commit.commit_text("\xc3\xa9t\xc3\xa9"), KeyOutcome::Edited);
    EXPECT_EQ(by_commit.text, by_key.text);
    EXPECT_EQ(by_commit.cursor, 3u);
    EXPECT_EQ(by_commit.undo_list.size(), by_key.undo_list.size());
    EXPECT_EQ(by_commit.commit_text("\n"), KeyOutcome::Ignored);
}

TEST(TextInput, RunsCaretAndPlaceholder) {
    LineEdit e("hello world", 256, 8);
    // With eight characters visible from 2, the window is "llo worl". The selection 4 to 7 cuts it
    // into "ll", "o w" and "orl", and the caret follows the selected run because the cursor lies
    // after the anchor.
    e.scroll = 2;
    e.anchor = 4;
    e.cursor = 7;
    auto v = text_input(e, false, true, false, false, "Search");
    EXPECT_EQ(v.before, "ll");
    EXPECT_EQ(v.selected, "o w");
    EXPECT_EQ(v.after, "orl");
    EXPECT_EQ(v.caret, CaretAt::AfterSelected);
    EXPECT_EQ(v.selection_radius, 0);

    // Masked: one bullet per character, the caret between the same positions.
    auto m = text_input(e, true, true, false, true, "Search");
    EXPECT_EQ(m.before, "\u2022\u2022");
    EXPECT_EQ(m.selected, "\u2022\u2022\u2022");
    EXPECT_EQ(m.selection_radius, 2);

    // Showing everything as selected overrides the field's own selection, but still covers only
    // the visible window.
    auto all = text_input(e, false, false, true, false, "");
    EXPECT_EQ(all.before, "");
    EXPECT_EQ(all.selected, "llo worl");
    EXPECT_EQ(all.caret, CaretAt::None);

    LineEdit empty("", 256, 8);
    auto idle = text_input(empty, true, false, false, false, "Search");
    EXPECT_TRUE(idle.placeholder_only);
    EXPECT_EQ(idle.placeholder_ink, InputInk::GlassHint);
    EXPECT_TRUE(text_input(empty, true, true, false, false, "Search").caret_then_placeholder);
    // An empty focused field in the flat look shows the caret alone, whereas the glass look puts
    // the placeholder after it.
    auto flat_focused = text_input(empty, false, true, false, false, "Search");
    EXPECT_FALSE(flat_focused.placeholder_only);
    EXPECT_FALSE(flat_focused.caret_then_placeholder);
    EXPECT_EQ(flat_focused.caret, CaretAt::BeforeSelected);
}

}  // namespace
}  // namespace line_edit

#include "line_edit/field_handlers.hpp"

namespace line_edit {
namespace {

// Character i starts at 10 * i pixels, so in an unscrolled field starting at x = 0, a press at x =
// 20 lands on index 2.
class TenPixels : public TextMeasurer {
public:
    LineMetrics measure(std::string_view line, const LineLayout&) const override {
        LineMetrics m;
        for (std::size_t i = 0, n = char_count(line); i < n; ++i) m.left_edges.push_back(10.0 * double(i));
        m.width = 10.0 * double(char_count(line));
        return m;
    }
};

TEST(TextFieldHandlers, KeysRunTheFieldsActionsAndLetOthersTravel) {
    HeldClipboard clip;
    LineEdit e("abc", 256, 60);
    e.cursor = e.anchor = 1;
    std::vector<std::string> done;
    // The callbacks are matched by position: submit, blur, redraw. Swapping two would still
    // compile.
    const KeyActions actions{[&] { done.push_back("submit"); }, [&] { done.push_back("blur"); },
                             [&] { done.push_back("redraw"); }};
    bool pending = true;
    EXPECT_TRUE(text_field_key(e, "x", "x", {}, clip, pending, actions));
    EXPECT_EQ(e.text, "x");  // the pending select-all came first
    EXPECT_FALSE(pending);
    // False lets the key travel on to others. Tab also runs no callback, which is why `done` has
    // no entry for it.
    EXPECT_FALSE(text_field_key(e, "tab", "\t", {}, clip, pending, actions));
    EXPECT_TRUE(text_field_key(e, "enter", std::nullopt, {}, clip, pending, actions));
    EXPECT_TRUE(text_field_key(e, "escape", std::nullopt, {}, clip, pending, actions));
    EXPECT_EQ(done, (std::vector<std::string>{"redraw", "submit", "redraw", "blur", "redraw"}));
}

TEST(TextFieldHandlers, PressAndDragNeedALayoutAndTheButton) {
    TenPixels measurer;
    LineEdit e("hello world", 256, 60);
    int redraws = 0;
    const auto redraw = [&] { ++redraws; };
    text_field_press(e, 20, 0, 1, false, measurer, redraw);  // before the first layout: nothing
    EXPECT_EQ(redraws, 0);
    LineLayout layout;
    layout.bounds = {0, 0, 200, 14};
    // The handlers turn x into a character index through this layout, so it has to be recorded
    // before a press can have any effect.
    record_line_layout(e.layout, layout);
    text_field_press(e, 20, 0, 1, false, measurer, redraw);
    EXPECT_EQ(e.cursor, 2u);
    text_field_move(e, 50, 0, true, measurer, redraw);
    EXPECT_EQ(e.anchor, 2u);
    EXPECT_EQ(e.cursor, 5u);
    text_field_move(e, 50, 0, false, measurer, redraw);  // button up ends the drag
    // The button counts as down again, but without a new press the ended drag does not resume, so
    // the cursor stays at 5 and `redraws` at 2.
    text_field_move(e, 90, 0, true, measurer, redraw);
    EXPECT_EQ(e.cursor, 5u);
    EXPECT_EQ(redraws, 2);
    // A click count of 2 at x = 70 hits index 7, inside "world", and selects that word.
    text_field_press(e, 70, 0, 2, false, measurer, redraw);
    EXPECT_EQ(e.selected_text(), "world");
}

}  // namespace
}  // namespace line_edit
