#include "line_edit/field_handlers.hpp"

namespace line_edit {

bool text_field_key(LineEdit& edit, std::string_view key, std::optional<std::string_view> key_text, Modifiers mods,
                    Clipboard& clipboard, bool& select_all_pending, const KeyActions& actions) {
    if (select_all_pending) {
        edit.anchor = 0;
        edit.cursor = char_count(edit.text);
        select_all_pending = false;
    }
    const auto outcome = edit.handle_key(key, key_text, mods, clipboard);
    if (outcome == KeyOutcome::Ignored) return false;
    if (outcome == KeyOutcome::Submit && actions.submit) actions.submit();
    if (outcome == KeyOutcome::Cancel && actions.drop_focus) actions.drop_focus();
    if (actions.redraw) actions.redraw();
    return true;
}

void text_field_press(LineEdit& edit, double x, double y, int clicks, bool shift, const TextMeasurer& measurer,
                      const std::function<void()>& redraw) {
    const auto index = edit.index_for_point(x, y, measurer);
    if (!index) return;
    edit.press(*index, clicks, shift);
    if (redraw) redraw();
}

void text_field_move(LineEdit& edit, double x, double y, bool left_held, const TextMeasurer& measurer,
                     const std::function<void()>& redraw) {
    if (!left_held) {
        edit.selecting = false;
        return;
    }
    if (!edit.selecting) return;
    const auto index = edit.index_for_point(x, y, measurer);
    if (!index) return;
    edit.drag_to(*index);
    if (redraw) redraw();
}

}  // namespace line_edit
