/*
 * Turns a field's state into either a placeholder or three runs of text: before, inside and after
 * the selection. The two early returns handle empty text; otherwise the runs are clipped to the
 * shown window, masked, and the caret is put on the selection side where the cursor is.
 */
#include "line_edit/text_input.hpp"

#include <algorithm>

namespace line_edit {
namespace {

std::string chars_between(std::string_view text, std::size_t from, std::size_t to) {
    // Clipping can put the end before the start; without this check `b - a` would wrap around and
    // the run would take the rest of the text.
    if (to <= from) return {};
    const auto a = byte_offset(text, from);
    const auto b = byte_offset(text, to);
    return std::string(text.substr(a, b - a));
}

}  // namespace

std::string text_input_span(bool masked, std::string_view text) {
    if (!masked) return std::string(text);
    std::string out;
    for (std::size_t i = 0, n = char_count(text); i < n; ++i) out += MASK_CHAR;
    return out;
}

TextInputView text_input(const LineEdit& edit, bool glass, bool focused, bool show_all_selected, bool masked,
                         std::string placeholder) {
    TextInputView view;
    view.placeholder_ink = glass ? InputInk::GlassHint : InputInk::TextMuted;
    if (edit.text.empty() && !focused) {
        view.placeholder_only = true;
        view.placeholder = std::move(placeholder);
        return view;
    }
    if (edit.text.empty() && glass) {
        view.caret_then_placeholder = true;
        view.caret = CaretAt::BeforeSelected;
        view.placeholder = std::move(placeholder);
        return view;
    }
    const auto count = char_count(edit.text);
    const auto start = show_all_selected ? 0 : std::min(edit.cursor, edit.anchor);
    const auto end = show_all_selected ? count : std::max(edit.cursor, edit.anchor);
    const auto window_end = edit.scroll + edit.visible;
    // With scroll 10, visible 5 and a selection from 12 to 20, the window ends at 15: before is 10
    // to 12, selected 12 to 15, and after is empty.
    view.before = text_input_span(masked, chars_between(edit.text, edit.scroll, std::min(start, window_end)));
    view.selected = text_input_span(
        masked, chars_between(edit.text, std::max(edit.scroll, start), std::min(end, window_end)));
    view.after = text_input_span(masked, chars_between(edit.text, std::max(edit.scroll, end), window_end));
    if (focused) view.caret = edit.cursor == start ? CaretAt::BeforeSelected : CaretAt::AfterSelected;
    view.selection_radius = glass ? 2 : 0;
    return view;
}

}  // namespace line_edit
