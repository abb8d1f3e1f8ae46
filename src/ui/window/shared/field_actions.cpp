/*
 * Passes the fields' Enter and Escape on to the functions that own each dialog or panel. The
 * launcher is held weakly and locked for each call, so once it is gone the calls do nothing.
 */
#include "window/shared/field_actions.hpp"

#include "launcher_view/servers/flat_server_create.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/sharing_panel.hpp"
#include "new_instance/new_instance.hpp"

namespace window {

void WindowFieldActions::confirm_instance_dialog() {
    if (auto live = launcher_.lock()) new_instance::submit_instance_dialog(*live);
}

void WindowFieldActions::close_instance_dialog() {
    if (auto live = launcher_.lock()) new_instance::close_instance_dialog(*live);
}

void WindowFieldActions::close_server_delete_confirm() {
    if (auto live = launcher_.lock()) launcher_view::cancel_server_delete(live->shell);
}

void WindowFieldActions::close_create_server_dialog() {
    // The dialog's own close keeps it while a server is being made.
    if (auto live = launcher_.lock()) launcher_view::close_create_dialog(live->shell);
}

std::optional<std::string> WindowFieldActions::launch_settings_instance() {
    auto live = launcher_.lock();
    return live ? new_instance::memory_instance(*live) : std::nullopt;
}

// The text argument is unused: the commit works from the launcher's own state. True is also the
// answer when there was nothing to save here, because the launcher is gone, the dialog's memory
// row belongs to another instance or to none, or the commit returned no result.
bool WindowFieldActions::save_memory_limit(const std::string& instance, const std::string&) {
    auto live = launcher_.lock();
    if (!live || new_instance::memory_instance(*live) != instance) return true;
    return new_instance::commit_memory_field(*live).value_or(true);
}

void WindowFieldActions::save_tailscale_token(const std::string& token) {
    auto live = launcher_.lock();
    if (!live) return;
    // Typed into the shell first, because the save takes no token of its own.
    launcher_view::type_tailscale_token(live->shell, token);
    launcher_view::save_tailscale_token(live->shell, live->shell_hooks);
}

void WindowFieldActions::let_player_in(const std::string& name) {
    auto live = launcher_.lock();
    if (!live) return;
    // The name reaches let_player_in only through the shell's state, so this must come first.
    launcher_view::type_player_name(live->shell, name);
    launcher_view::let_player_in(live->shell, live->shell_hooks);
}

}  // namespace window
