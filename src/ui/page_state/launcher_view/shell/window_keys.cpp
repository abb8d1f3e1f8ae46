/*
 * Turns key strokes into changes of the overlay record and reports whether each stroke was used.
 * The shell's entry point first copies the create dialog, the running creation and the armed
 * server delete into that record, lets the plain key function work on it, then carries closings
 * back through the shell's own functions. Escape closes at most one overlay per press, in a fixed
 * order. The same chain run on a copy tells whether Escape has anything to close.
 */
#include "launcher_view/shell/window_keys.hpp"

#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view {
namespace {

// The delete question and the notice belong to the picture being left, so they must not carry over
// to the next one. The caller has checked that the target lies within the count.
void step_screenshot(Overlays& overlays, std::size_t to) {
    overlays.screenshot = to;
    overlays.screenshot_delete_asked = false;
    overlays.screenshot_notice.reset();
}

// The Escape chain, first match wins; false when nothing was open.
bool escape(Overlays& overlays, Page page) {
    overlays.build_log_notice.reset();
    if (overlays.build_log_open) {
        overlays.build_log_open = false;
        return true;
    }
    if (page == Page::Servers && overlays.server_delete_confirm) {
        overlays.server_delete_confirm = false;
        return true;
    }
    // While a creation runs this branch is passed over, and Escape goes on to the overlays below
    // it.
    if (page == Page::Servers && overlays.create_server_open && !overlays.creating_server) {
        overlays.create_server_open = false;
        overlays.create_server_error.reset();
        return true;
    }
    if (overlays.instance_dialog_open && !overlays.instance_dialog_busy) {
        overlays.instance_dialog_open = false;
        return true;
    }
    overlays.screenshot_delete_asked = false;
    if (overlays.screenshot) {
        overlays.screenshot.reset();
        return true;
    }
    // A row's delete question lies below every overlay above: it closes last.
    if (overlays.instance_delete_confirm) {
        overlays.instance_delete_confirm.reset();
        return true;
    }
    return false;
}

}  // namespace

bool window_key_down(Overlays& overlays, Page page, bool& keyboard_navigation, const Keystroke& key) {
    if (key.key == "tab") {
        keyboard_navigation = true;
        return true;
    }
    if (key.key == "left" || key.key == "right") {
        if (!overlays.screenshot) return false;
        const auto at = *overlays.screenshot;
        // The test against 0 keeps the unsigned index from wrapping. With 3 pictures, Right at
        // index 2 finds 2 + 1 < 3 false and stays, yet the key still counts as handled.
        if (key.key == "left" && at > 0) step_screenshot(overlays, at - 1);
        if (key.key == "right" && at + 1 < overlays.screenshot_count) step_screenshot(overlays, at + 1);
        return true;
    }
    if (key.key == "escape") return escape(overlays, page);
    return false;
}

bool shell_key_down(Shell& shell, bool& keyboard_navigation, const Keystroke& key) {
    auto& overlays = shell.overlays;
    overlays.create_server_open = shell.create_dialog.has_value();
    overlays.creating_server = shell.servers.creating;
    overlays.server_delete_confirm = shell.server_page.delete_armed;
    const bool taken = window_key_down(overlays, shell.page, keyboard_navigation, key);
    // A dialog that the shell still has but the record no longer shows was closed by this key.
    if (shell.create_dialog && !overlays.create_server_open) close_create_dialog(shell);
    if (shell.server_page.delete_armed && !overlays.server_delete_confirm) cancel_server_delete(shell);
    return taken;
}

bool palette_shortcut_key(Overlays& overlays, bool glass, const Keystroke& key) {
    if (!glass || !key.ctrl || key.shift || key.key != "k") return false;
    overlays.command_palette_open = !overlays.command_palette_open;
    return true;
}

bool palette_field_key(const Overlays& overlays, bool glass, const Keystroke& key) {
    return glass && overlays.command_palette_open &&
           (key.key == "escape" || key.key == "left" || key.key == "right");
}

bool escape_closes_something(const Overlays& overlays, Page page) {
    auto copy = overlays;
    return escape(copy, page);
}

}  // namespace launcher_view
