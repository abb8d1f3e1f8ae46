// The window's shared text fields: one LineEdit per one-byte field id, made on
// first use, which field has the keyboard focus, waits for it, shows an error or
// selects its whole text at the next key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "line_edit/line_edit.hpp"

namespace line_edit {

// The fields' ids; each id's name ends its element id ("field-Port").
enum class TextField : std::uint8_t {
    Name = 0,
    Seed = 1,
    Players = 2,
    Command = 3,
    AddPlayer = 4,
    Motd = 5,
    Port = 6,
    Token = 7,
    Email = 8,
    InstanceName = 9,
    InstanceGroup = 10,
    InstanceVersion = 11,
    InstanceModsFilter = 12,
    ServerName = 13,
    ServerAddress = 14,
    ConsoleSearch = 15,
    PreLaunch = 16,
    Wrapper = 17,
    LaunchEnv = 18,
    PostExit = 19,
    MemoryLimit = 20,
    OfflineName = 21,
    DeleteServer = 22,
    AccentHex = 23,
    ShopGift = 24,
    FriendCode = 25,
};
inline constexpr std::uint8_t FIELD_COUNT = 26;
// Where a field may be absent in a stored byte.
inline constexpr std::uint8_t NO_FIELD = 255;

constexpr std::uint8_t id_of(TextField field) { return static_cast<std::uint8_t>(field); }

// The Tailscale access token: drawn as bullets, never copied.
inline constexpr std::uint8_t ACCESS_TOKEN_FIELD = id_of(TextField::Token);

// "Port" for 6; empty for a byte that is no field.
std::string_view field_name(std::uint8_t id);
// "field-" and the name; empty for a byte that is no field.
std::string field_element_id(std::uint8_t id);
std::optional<std::uint8_t> field_by_name(std::string_view name);

struct TextFields {
    // Shared with the window's field items, which edit them in place.
    std::map<std::uint8_t, std::shared_ptr<LineEdit>> states;
    std::optional<std::uint8_t> focused;
    std::optional<std::uint8_t> select_all_pending;
    // A field to take the keyboard focus at the next frame (a dialog just opened).
    std::optional<std::uint8_t> focus_request;
    // The field drawn in the error look, and the line its page shows under it (may be empty).
    std::optional<std::uint8_t> field_error;
    std::string field_error_message;

    // The field's state; a missing one is made empty with 256 characters, 60 shown.
    std::shared_ptr<LineEdit> field(std::uint8_t id);
    // The field's state without making one.
    std::shared_ptr<const LineEdit> find(std::uint8_t id) const;
    // A new empty state with the old limits (the undo history goes too); the
    // window's items keep editing the same object.
    void empty(std::uint8_t id);
    static bool masked(std::uint8_t id) { return id == ACCESS_TOKEN_FIELD; }
    bool is_focused(std::uint8_t id) const { return focused == id; }
    bool in_error(std::uint8_t id) const { return field_error == id; }
    // The focused field shows all selected until its next key turns that into the selection.
    bool shows_all_selected(std::uint8_t id) const { return focused == id && select_all_pending == id; }
    void focus(std::uint8_t id, bool select_all);
    void blur(std::uint8_t id);
    void set_error(std::uint8_t id, std::string message);
    void clear_error();
    // Takes a waiting focus request for `id`: true once, then it is gone.
    bool take_focus_request(std::uint8_t id);
};

// A key typed into a shared field: any key but Enter clears the field's error
// mark, a pending select-all is used up (selecting the whole text first, so the
// key replaces it), then the field's LineEdit handles the key.
KeyOutcome shared_field_key(TextFields& fields, std::uint8_t id, std::string_view key,
                            std::optional<std::string_view> key_text, Modifiers mods, Clipboard& clipboard);

}  // namespace line_edit
