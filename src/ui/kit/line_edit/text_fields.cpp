/*
 * Keeps one editing state per field id and prepares it before a key reaches it. States are made on
 * first use and shared by pointer, so the window's items and this code change the same object.
 * Focus, the pending select-all, the focus request and the error mark are optional ids beside that
 * map, and shared_field_key settles the error and the select-all before handing the key on.
 */
#include "line_edit/text_fields.hpp"

#include <array>

namespace line_edit {
namespace {

// Indexed by field id, so the order must follow TextField. A list shorter than FIELD_COUNT would
// still compile and leave empty names at its end.
constexpr std::array<std::string_view, FIELD_COUNT> names = {
    "Name",          "Seed",          "Players",         "Command",            "AddPlayer",
    "Motd",          "Port",          "Token",           "Email",              "InstanceName",
    "InstanceGroup", "InstanceVersion", "InstanceModsFilter", "ServerName",     "ServerAddress",
    "ConsoleSearch", "PreLaunch",     "Wrapper",         "LaunchEnv",          "PostExit",
    "MemoryLimit",   "OfflineName",   "DeleteServer",    "AccentHex",          "ShopGift",      "FriendCode",
};

}  // namespace

std::string_view field_name(std::uint8_t id) { return id < FIELD_COUNT ? names[id] : std::string_view{}; }

std::string field_element_id(std::uint8_t id) {
    if (id >= FIELD_COUNT) return {};
    return "field-" + std::string(names[id]);
}

std::optional<std::uint8_t> field_by_name(std::string_view name) {
    for (std::uint8_t id = 0; id < FIELD_COUNT; ++id)
        if (names[id] == name) return id;
    return std::nullopt;
}

std::shared_ptr<LineEdit> TextFields::field(std::uint8_t id) {
    auto& state = states[id];
    if (!state) {
        state = std::make_shared<LineEdit>("", 256, 60);
        state->masked = masked(id);
    }
    return state;
}

std::shared_ptr<const LineEdit> TextFields::find(std::uint8_t id) const {
    const auto it = states.find(id);
    return it == states.end() ? nullptr : it->second;
}

void TextFields::empty(std::uint8_t id) {
    const auto state = field(id);
    LineEdit fresh("", state->max_chars, state->visible);
    // What is not copied here falls back to a new state's defaults. field() sets this flag just
    // once, at creation, so without this line a cleared token field could be copied.
    fresh.masked = state->masked;
    // The painter's row stays the same; only its contents start again.
    fresh.layout = state->layout;
    *state = std::move(fresh);
}

void TextFields::focus(std::uint8_t id, bool select_all) {
    focused = id;
    if (select_all) select_all_pending = id;
    else if (select_all_pending == id) select_all_pending.reset();
}

// Both marks are compared with `id` first, so a late blur of the old field does not undo the focus
// another field has already taken.
void TextFields::blur(std::uint8_t id) {
    if (focused == id) focused.reset();
    if (select_all_pending == id) select_all_pending.reset();
}

void TextFields::set_error(std::uint8_t id, std::string message) {
    field_error = id;
    field_error_message = std::move(message);
}

void TextFields::clear_error() {
    field_error.reset();
    field_error_message.clear();
}

bool TextFields::take_focus_request(std::uint8_t id) {
    if (focus_request != id) return false;
    focus_request.reset();
    return true;
}

KeyOutcome shared_field_key(TextFields& fields, std::uint8_t id, std::string_view key,
                            std::optional<std::string_view> key_text, Modifiers mods, Clipboard& clipboard) {
    if (key != "enter" && fields.field_error == id) fields.clear_error();
    const auto state = fields.field(id);
    // Read before the reset below. With "25565" pending, the anchor becomes 0 and the cursor 5, so
    // the key meets a full selection.
    const bool select_all = fields.select_all_pending == id;
    // Whatever the key does, it uses the mark up; a key in another field drops it too.
    fields.select_all_pending.reset();
    if (select_all) {
        state->anchor = 0;
        state->cursor = char_count(state->text);
    }
    return state->handle_key(key, key_text, mods, clipboard);
}

}  // namespace line_edit
