// The window's shared text fields: one LineEdit per one-byte field id, made on
// first use, and which field has the keyboard focus or waits to select its
// whole text at the next key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "line_edit/line_edit.hpp"

namespace line_edit {

// The Tailscale access token: drawn as bullets, never copied.
inline constexpr std::uint8_t ACCESS_TOKEN_FIELD = 7;

struct TextFields {
    // Shared with the window's field items, which edit them in place.
    std::map<std::uint8_t, std::shared_ptr<LineEdit>> states;
    std::optional<std::uint8_t> focused;
    std::optional<std::uint8_t> select_all_pending;

    // The field's state; a missing one is made empty with 256 characters, 60 shown.
    std::shared_ptr<LineEdit> field(std::uint8_t id);
    static bool masked(std::uint8_t id) { return id == ACCESS_TOKEN_FIELD; }
    bool is_focused(std::uint8_t id) const { return focused == id; }
    // The focused field shows all selected until its next key turns that into the selection.
    bool shows_all_selected(std::uint8_t id) const { return focused == id && select_all_pending == id; }
    void focus(std::uint8_t id, bool select_all);
    void blur(std::uint8_t id);
};

}  // namespace line_edit
