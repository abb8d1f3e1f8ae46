// The state of one single-line text field: text, cursor and selection, the shown window of
// characters, a length limit and undo history. Every position counts Unicode scalar values,
// never bytes, so a two-byte letter moves the cursor by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace line_edit {

inline constexpr std::size_t UNDO_LIMIT = 100;
inline constexpr std::string_view MASK_CHAR = "\u2022";

enum class EditKind : std::uint8_t { None = 0, Typing = 1, Deleting = 2, Replacing = 3 };

struct UndoEntry {
    std::string text;
    std::size_t cursor = 0;
};

struct Bounds {
    double x = 0, y = 0, width = 0, height = 0;
};

// How the field's text row was painted last; a press is turned back into a position with it.
struct LineLayout {
    std::string font_family;
    std::vector<std::string> font_features;
    std::vector<std::string> font_fallbacks;
    int font_weight = 400;
    bool italic = false;
    Bounds bounds;
    double font_size = 0;  // pixels
    bool masked = false;
};

// Lays a string out as one line: the left edge of each character in pixels from the line's
// start, and the width of the whole line. The window measures with its text engine; tests
// use a fixed advance.
struct LineMetrics {
    std::vector<double> left_edges;  // one per character
    double width = 0;
};
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual LineMetrics measure(std::string_view line, const LineLayout& layout) const = 0;
};

// The layout cell is shared between the state and the painter of its row (one thread).
using LayoutCell = std::shared_ptr<std::optional<LineLayout>>;

struct Modifiers {
    bool shift = false;
    bool command = false;  // Control or the platform key
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void put_text(const std::string& text) = 0;
    virtual std::optional<std::string> text() = 0;
};

// Ignored: not the field's business, the caller lets the key travel on and does not redraw.
// Edited: the text may have changed, also when nothing could be changed.
enum class KeyOutcome : std::uint8_t { Submit = 0, Cancel = 1, Ignored = 2, Moved = 3, Edited = 4 };

std::size_t char_count(std::string_view text);
// Byte offset of a character position; a position past the end maps to the end.
std::size_t byte_offset(std::string_view text, std::size_t chars);

class LineEdit {
public:
    LineEdit(std::string text, std::size_t max_chars, std::size_t visible);

    // Plain operations: none of them records history.
    bool delete_selection();
    void insert(std::string_view typed);
    std::string selected_text() const;
    std::string shown_text() const;

    void cut_selection();
    void undo();
    void redo();

    static std::size_t word_boundary(std::string_view text, std::size_t index, bool forward);

    std::optional<std::size_t> index_for_point(double x, double y, const TextMeasurer& measurer) const;

    // Edits as the key handler makes them, grouped for undo.
    void type_text(std::string_view typed);
    void erase(bool backward, bool word);
    void paste(std::string_view clip);

    // `key` is the lower-case key name ("a", "left", "backspace", "enter", "space"...).
    KeyOutcome handle_key(std::string_view key, std::optional<std::string_view> key_text, Modifiers mods,
                          Clipboard& clipboard);
    // An input method's commit string goes the way of a key's typed text.
    KeyOutcome commit_text(std::string_view committed);

    // Moves `scroll` so that scroll <= cursor <= scroll + visible.
    void keep_cursor_shown();
    // The shared field's width in pixels sets how many characters fit.
    void set_width(double pixels);
    // A count of shown characters the owner chose, in place of the width's.
    void set_visible(std::size_t count);
    // The width's count is an estimate that wide glyphs overrun: once the row has
    // been laid out, the first shown character moves on until the caret lies
    // within `content_width` of it. Without a recorded layout nothing changes.
    void keep_caret_measured(double content_width, const TextMeasurer& measurer);

    // Pointer presses and drags.
    void press(std::size_t position, int click_count, bool shift);
    void drag_to(std::size_t position);

    std::string text;
    std::vector<UndoEntry> undo_list;
    std::vector<UndoEntry> redo_list;
    LayoutCell layout = std::make_shared<std::optional<LineLayout>>();
    std::size_t cursor = 0;
    std::size_t anchor = 0;
    std::size_t scroll = 0;
    std::size_t max_chars = 0;
    std::size_t visible = 0;
    bool selecting = false;
    // A secret field (an access token): copy and cut must not put it on the clipboard.
    bool masked = false;
    EditKind last_edit = EditKind::None;

private:
    template <class Edit>
    void grouped(EditKind kind, bool continues, Edit edit);
    void remove_chars(std::size_t from, std::size_t to);
    void move_to(std::size_t position, bool extend);
};

// The paint step of a text row: records the layout it was painted with.
void record_line_layout(const LayoutCell& cell, LineLayout layout);

}  // namespace line_edit
