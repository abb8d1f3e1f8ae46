#include "line_edit/line_edit.hpp"

#include <gtest/gtest.h>

namespace line_edit {
namespace {

// Every character is 10 px wide, whatever it is.
class FixedAdvance : public TextMeasurer {
public:
    LineMetrics measure(std::string_view line, const LineLayout&) const override {
        LineMetrics m;
        const auto n = char_count(line);
        for (std::size_t i = 0; i < n; ++i) m.left_edges.push_back(10.0 * static_cast<double>(i));
        m.width = 10.0 * static_cast<double>(n);
        return m;
    }
};

LineLayout painted_at(double x, bool masked) {
    LineLayout layout;
    layout.bounds = {x, 0, 40, 14};
    layout.font_size = 14;
    layout.masked = masked;
    return layout;
}

class FakeClipboard : public Clipboard {
public:
    void put_text(const std::string& t) override { held = t; }
    std::optional<std::string> text() override { return held; }
    std::optional<std::string> held;
};

TEST(LineEdit, NewStateCountsCharactersNotBytes) {
    LineEdit e("a\xc3\xa9" "cde", 256, 3);
    EXPECT_EQ(e.cursor, 5u);
    EXPECT_EQ(e.anchor, 5u);
    EXPECT_EQ(e.scroll, 2u);
    EXPECT_EQ(e.shown_text(), "cde");
}

TEST(LineEdit, InsertKeepsTheLimitAndSkipsControlCharacters) {
    struct Case {
        std::string start;
        std::size_t limit;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"abcd", 5, "xyz", "abcdx"},
        {"", 5, "a\tb", "ab"},
        {"", 3, "a\x7f\xc2\x85" "bcd", "abc"},  // DEL and U+0085 are control characters
        {"abcde", 5, "x", "abcde"},
    };
    for (const auto& c : cases) {
        LineEdit e(c.start, c.limit, 60);
        e.insert(c.typed);
        EXPECT_EQ(e.text, c.expected) << c.typed;
        EXPECT_EQ(e.cursor, char_count(c.expected));
    }
}

TEST(LineEdit, InsertAtTheLimitStillReplacesTheSelection) {
    LineEdit e("abcde", 5, 60);
    e.anchor = 1;
    e.cursor = 3;
    e.insert("x");
    EXPECT_EQ(e.text, "axde");
    EXPECT_EQ(e.cursor, 2u);
}

TEST(LineEdit, WordBoundaries) {
    const std::string text = "hello  world";
    struct Case {
        std::size_t from;
        bool forward;
        std::size_t expected;
    };
    const Case cases[] = {{8, false, 7}, {7, false, 0}, {0, false, 0}, {5, true, 12}, {12, true, 12}, {0, true, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(LineEdit::word_boundary(text, c.from, c.forward), c.expected) << c.from << c.forward;
    // No-break space counts as white space.
    EXPECT_EQ(LineEdit::word_boundary("ab\xc2\xa0" "cd", 5, false), 3u);
}

TEST(LineEdit, TypingGroupsByWord) {
    LineEdit e("", 256, 60);
    for (char c : std::string("ab cd")) e.type_text(std::string(1, c));
    e.undo();
    EXPECT_EQ(e.text, "ab ");
    e.undo();
    EXPECT_EQ(e.text, "");
    e.redo();
    EXPECT_EQ(e.text, "ab ");
}

TEST(LineEdit, BackspacesGroupTogetherAfterTyping) {
    LineEdit e("", 256, 60);
    e.type_text("a");
    e.type_text("b");
    e.type_text("c");
    e.type_text("d");
    e.erase(true, false);
    e.erase(false, false);  // at the end: nothing to delete, no history
    e.erase(true, false);
    e.erase(true, false);
    EXPECT_EQ(e.text, "a");
    e.undo();
    EXPECT_EQ(e.text, "abcd");
    e.undo();
    EXPECT_EQ(e.text, "");
    EXPECT_TRUE(e.undo_list.empty());
}

TEST(LineEdit, HistoryKeepsTheLastHundredGroups) {
    LineEdit e("", 256, 60);
    for (int i = 0; i < 101; ++i) e.paste("x");
    EXPECT_EQ(e.undo_list.size(), UNDO_LIMIT);
    for (int i = 0; i < 150; ++i) e.undo();
    EXPECT_EQ(e.text, "x");
}

TEST(LineEdit, PasteUndoRedoAndANewEditEmptiesRedo) {
    LineEdit e("ab", 256, 60);
    e.cursor = e.anchor = 1;
    e.paste("XY");
    EXPECT_EQ(e.text, "aXYb");
    e.undo();
    EXPECT_EQ(e.text, "ab");
    EXPECT_EQ(e.cursor, 1u);
    e.redo();
    EXPECT_EQ(e.text, "aXYb");
    e.undo();
    e.type_text("z");
    EXPECT_TRUE(e.redo_list.empty());
}

TEST(LineEdit, CutWithNothingSelectedRecordsNothing) {
    LineEdit e("abc", 256, 60);
    e.last_edit = EditKind::Typing;
    e.cut_selection();
    EXPECT_EQ(e.text, "abc");
    EXPECT_TRUE(e.undo_list.empty());
    EXPECT_EQ(e.last_edit, EditKind::Typing);
}

TEST(LineEdit, IndexForPoint) {
    FixedAdvance measurer;
    LineEdit e("abcdefghij", 256, 4);  // shows "ghij" from scroll 6
    EXPECT_EQ(e.index_for_point(5, 0, measurer), std::nullopt);  // never painted
    record_line_layout(e.layout, painted_at(100, false));
    struct Case {
        double x;
        std::size_t expected;
    };
    const Case cases[] = {
        {50, 6},    // left of the text
        {100, 6},   // on the first edge
        {104, 6},   // nearer the first edge
        {105, 6},   // midway: the earlier edge
        {106, 7},   // nearer the second edge
        {131, 10},  // past the last left edge gives the end
        {300, 10},  // far right: scroll plus the shown characters
    };
    for (const auto& c : cases) EXPECT_EQ(e.index_for_point(c.x, 0, measurer), c.expected) << c.x;

    // A masked field is measured on its bullets, one per shown character.
    LineEdit secret("\xc3\xa9\xc3\xa9\xc3\xa9", 256, 60);
    record_line_layout(secret.layout, painted_at(0, true));
    EXPECT_EQ(secret.index_for_point(16, 0, measurer), 2u);
    EXPECT_EQ(secret.index_for_point(99, 0, measurer), 3u);

    // One character: its end only past half its width.
    LineEdit one("a", 256, 60);
    record_line_layout(one.layout, LineLayout{});
    EXPECT_EQ(one.index_for_point(5, 0, measurer), 0u);
    EXPECT_EQ(one.index_for_point(5.5, 0, measurer), 1u);
}

TEST(LineEdit, KeysEditMoveAndUseTheClipboard) {
    FakeClipboard clip;
    LineEdit e("hello world", 256, 5);
    EXPECT_EQ(e.handle_key("left", std::nullopt, {.command = true}, clip), KeyOutcome::Moved);
    EXPECT_EQ(e.cursor, 6u);
    EXPECT_EQ(e.handle_key("end", std::nullopt, {.shift = true}, clip), KeyOutcome::Moved);
    EXPECT_EQ(e.handle_key("c", "c", {.command = true}, clip), KeyOutcome::Moved);
    EXPECT_EQ(clip.held, "world");
    EXPECT_EQ(e.handle_key("x", "x", {.command = true}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, "hello ");
    clip.held = "one\r\ntwo";
    EXPECT_EQ(e.handle_key("v", "v", {.command = true}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, "hello one");
    EXPECT_EQ(e.handle_key("home", std::nullopt, {}, clip), KeyOutcome::Moved);
    EXPECT_EQ(e.scroll, 0u);  // the cursor stays in the shown window
    EXPECT_EQ(e.handle_key("tab", "\t", {}, clip), KeyOutcome::Ignored);
    EXPECT_EQ(e.handle_key("up", std::nullopt, {}, clip), KeyOutcome::Ignored);
    EXPECT_EQ(e.handle_key("q", "q", {.command = true}, clip), KeyOutcome::Ignored);
    EXPECT_EQ(e.handle_key("enter", std::nullopt, {}, clip), KeyOutcome::Submit);
    EXPECT_EQ(e.handle_key("delete", std::nullopt, {.command = true}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, " one");
    EXPECT_EQ(e.handle_key("z", "z", {.command = true}, clip), KeyOutcome::Edited);
    EXPECT_EQ(e.text, "hello one");
}

TEST(LineEdit, PressesPlaceSelectWordOrAll) {
    LineEdit e("ab  cd ef", 256, 60);
    e.press(3, 2, false);  // on a space: the word before, the spaces and the word after
    EXPECT_EQ(e.anchor, 0u);
    EXPECT_EQ(e.cursor, 6u);
    e.press(1, 3, false);
    EXPECT_EQ(e.anchor, 0u);
    EXPECT_EQ(e.cursor, 9u);
    e.press(2, 1, false);
    e.drag_to(99);
    EXPECT_EQ(e.anchor, 2u);
    EXPECT_EQ(e.cursor, 9u);
}

}  // namespace
}  // namespace line_edit

namespace line_edit {
namespace {

// Every character `advance` px wide: 15 px glyphs overrun the width's estimate
// (10 characters in 99 px, a 75 px row), 5 px ones never reach it.
class Advance : public TextMeasurer {
public:
    explicit Advance(double px) : px_(px) {}
    LineMetrics measure(std::string_view line, const LineLayout&) const override {
        LineMetrics m;
        const auto n = char_count(line);
        for (std::size_t i = 0; i < n; ++i) m.left_edges.push_back(px_ * static_cast<double>(i));
        m.width = px_ * static_cast<double>(n);
        return m;
    }

private:
    double px_;
};

}  // namespace

TEST(LineEdit, TheMeasuredLineKeepsTheCaretInTheRow) {
    struct Case {
        const char* name;
        bool laid_out;
        double advance;
        std::size_t scroll;  // after typing twelve characters into 99 px
    };
    const Case cases[] = {
        {"estimate before the first layout", false, 15, 2},
        {"wide glyphs scroll on", true, 15, 7},
        {"narrow glyphs keep the estimate", true, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineEdit e("", 256, 60);
        if (c.laid_out) record_line_layout(e.layout, painted_at(12, false));
        FakeClipboard clip;
        for (char ch : std::string("abcdefghijkl")) {
            const std::string typed(1, ch);
            e.handle_key(typed, typed, {}, clip);
            e.set_width(99);
            e.keep_caret_measured(75, Advance(c.advance));
        }
        EXPECT_EQ(e.scroll, c.scroll);
        EXPECT_LE(e.cursor - e.scroll, e.visible);
    }
    // Back to the start of a wide text: the row holds only what fits after the first shown.
    LineEdit e("abcdefghijkl", 256, 10);
    record_line_layout(e.layout, painted_at(12, false));
    e.cursor = e.anchor = 3;
    e.keep_caret_measured(75, Advance(15));
    EXPECT_EQ(e.scroll, 2U);
    EXPECT_EQ(e.visible, 5U);
}

}  // namespace line_edit

namespace line_edit {

// A field laid out at no width first (as a layout pass may) and then at its
// real one shows its text again; a wider field shows what was hidden at the
// start; a caret moved back in a long scrolled text moves nothing.
TEST(LineEdit, AFieldThatGrowsShowsTheTextItHid) {
    struct Case {
        const char* name;
        std::string text;
        double first, then;
        std::size_t scroll;
    };
    const Case cases[] = {
        {"a name set while the row had no width", "Vanilla 1.21.4", -235, 379, 0},
        {"a long text in a row that grows", std::string(60, 'a'), 0, 99, 50},
        {"the same width again", std::string(60, 'a'), 99, 99, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineEdit e("", 256, 60);
        e.set_width(c.first);
        e = LineEdit(c.text, 256, e.visible);
        e.set_width(c.first);
        e.set_width(c.then);
        EXPECT_EQ(e.scroll, c.scroll);
        EXPECT_LE(e.cursor - e.scroll, e.visible);
    }
    LineEdit e(std::string(100, 'a'), 256, 60);
    e.set_width(399);
    ASSERT_EQ(e.scroll, 50U);
    e.cursor = e.anchor = 60;
    e.set_width(399);
    EXPECT_EQ(e.scroll, 50U) << "the view stays where the caret is shown";
}

}  // namespace line_edit
