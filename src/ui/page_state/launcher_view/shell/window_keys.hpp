// The window's own keys: Tab's keyboard navigation, Left and Right through
// the open screenshot viewer, Escape closing the topmost overlay, and Ctrl+K
// toggling the command palette in the glass look.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace launcher_view {

enum class Page : std::uint8_t;

// What lies over the page, as far as the window's keys reach it.
struct Overlays {
    bool build_log_open = false;
    std::optional<std::string> build_log_notice;
    // Why a native build could not make its folder; while set the log file cannot be opened.
    std::optional<std::string> native_folder_error;
    bool server_delete_confirm = false;
    bool create_server_open = false;
    bool creating_server = false;  // a creation runs: the dialog stays
    std::optional<std::string> create_server_error;
    bool instance_dialog_open = false;
    bool instance_dialog_busy = false;
    // The screenshot viewer: the picture shown (none: closed) of how many.
    std::optional<std::size_t> screenshot;
    std::size_t screenshot_count = 0;
    bool screenshot_delete_asked = false;
    std::optional<std::string> screenshot_notice;
    // The notice tells a failure, which the Screenshots tab shows once the viewer is closed.
    bool screenshot_notice_failed = false;
    // The instance (by id) whose pictures the viewer lists and whose notice it holds.
    std::optional<std::string> screenshot_instance;
    bool command_palette_open = false;
    // The glass side list's row menu: the instance id it is open for, and
    // whether delete was clicked once (kept on close, cleared on the next open).
    std::optional<std::string> row_menu_target;
    bool row_menu_armed = false;
    // The row menu's delete waiting for the player's yes: the instance id and its name as shown.
    std::optional<std::pair<std::string, std::string>> instance_delete_confirm;
    // The instance the instance dialog opens on (none: a new one), and whether
    // it makes a copy of it rather than editing it.
    std::optional<std::string> instance_dialog_instance;
    bool instance_dialog_copy = false;
};

struct Keystroke {
    std::string_view key;  // lower-case key name: "tab", "escape", "left", "right", "k"
    bool shift = false;
    bool ctrl = false;
};

// The root's key listener. True when the key was handled: it goes no
// further and the window redraws. Tab sets `keyboard_navigation` (the
// caller moves the focus).
bool window_key_down(Overlays& overlays, Page page, bool& keyboard_navigation, const Keystroke& key);
struct Shell;
// `window_key_down` over the shell's own state: the create-a-server dialog's
// record takes part in the Escape chain (closed as its Cancel closes it,
// never while a server is made).
bool shell_key_down(Shell& shell, bool& keyboard_navigation, const Keystroke& key);
// The root's key listener that runs before any text field: Ctrl+K (no Shift)
// in the glass look opens or closes the command palette.
bool palette_shortcut_key(Overlays& overlays, bool glass, const Keystroke& key);
// Whether the open command palette's query field takes the key before the
// root's listeners: Escape (which closes the palette, not what lies under
// it) and the caret's Left and Right.
bool palette_field_key(const Overlays& overlays, bool glass, const Keystroke& key);
// Whether Escape would close anything now, so the window takes the key.
bool escape_closes_something(const Overlays& overlays, Page page);

}  // namespace launcher_view
