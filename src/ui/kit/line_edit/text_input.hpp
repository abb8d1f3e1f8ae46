// What a field's content row shows, as plain data for the window to lay out: the placeholder,
// or the shown window of the text cut into runs around the selection, with the caret between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "line_edit/line_edit.hpp"

namespace line_edit {

// "•" once per character when masked, else the text as it is.
std::string text_input_span(bool masked, std::string_view text);

enum class CaretAt : std::uint8_t { None = 0, BeforeSelected = 1, AfterSelected = 2 };
// Text colours by their palette role; the window resolves them.
enum class InputInk : std::uint8_t { Text = 0, TextMuted = 1, GlassHint = 2 };

struct TextInputView {
    bool placeholder_only = false;  // the placeholder alone, no caret
    bool caret_then_placeholder = false;
    std::string placeholder;
    InputInk placeholder_ink = InputInk::TextMuted;
    std::string before, selected, after;  // already masked
    CaretAt caret = CaretAt::None;
    double selection_radius = 0;  // px
    double caret_width = 1, caret_height = 14;
};

TextInputView text_input(const LineEdit& edit, bool glass, bool focused, bool show_all_selected, bool masked,
                         std::string placeholder);

}  // namespace line_edit
