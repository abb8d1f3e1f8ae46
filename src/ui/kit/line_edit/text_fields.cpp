#include "line_edit/text_fields.hpp"

namespace line_edit {

std::shared_ptr<LineEdit> TextFields::field(std::uint8_t id) {
    auto& state = states[id];
    if (!state) {
        state = std::make_shared<LineEdit>("", 256, 60);
        state->masked = masked(id);
    }
    return state;
}

void TextFields::focus(std::uint8_t id, bool select_all) {
    focused = id;
    if (select_all) select_all_pending = id;
    else if (select_all_pending == id) select_all_pending.reset();
}

void TextFields::blur(std::uint8_t id) {
    if (focused == id) focused.reset();
    if (select_all_pending == id) select_all_pending.reset();
}

}  // namespace line_edit
