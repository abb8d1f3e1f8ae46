// A text field's page handlers: a key, a left-button press and a pointer move, each acting on
// the field's LineEdit and telling the page whether to redraw.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "line_edit/line_edit.hpp"

namespace line_edit {

struct KeyActions {
    std::function<void()> submit;       // the field's own action
    std::function<void()> drop_focus;   // on Escape
    std::function<void()> redraw;
};

// The shared field selects its whole text on the first key after it was focused that way.
// Returns true when the event is the field's (stop it), false when it travels on.
bool text_field_key(LineEdit& edit, std::string_view key, std::optional<std::string_view> key_text, Modifiers mods,
                    Clipboard& clipboard, bool& select_all_pending, const KeyActions& actions);

void text_field_press(LineEdit& edit, double x, double y, int clicks, bool shift, const TextMeasurer& measurer,
                      const std::function<void()>& redraw);
void text_field_move(LineEdit& edit, double x, double y, bool left_held, const TextMeasurer& measurer,
                     const std::function<void()>& redraw);

}  // namespace line_edit
