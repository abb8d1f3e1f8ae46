// What Enter and Escape in the window's shared fields do beyond the fields'
// own checks: one object for the whole window, each page's dialog filling in
// its own actions, so no page replaces another's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "launcher_view/shell/launcher.hpp"

namespace window {

class WindowFieldActions final : public launcher_view::FieldActions {
public:
    explicit WindowFieldActions(std::weak_ptr<launcher_view::Launcher> launcher) : launcher_(std::move(launcher)) {}
    void confirm_instance_dialog() override;
    void close_instance_dialog() override;
    // Escape in a field: the server's delete question goes, and the create
    // dialog too unless a server is being made.
    void close_server_delete_confirm() override;
    void close_create_server_dialog() override;
    // Enter in the memory field: the instance dialog's memory row, while it shows one.
    std::optional<std::string> launch_settings_instance() override;
    bool save_memory_limit(const std::string& instance, const std::string& text) override;
    // Enter in the access token's field: the token is kept, as the panel's Save keeps it.
    void save_tailscale_token(const std::string& token) override;
    // Enter in a server's player field with a name the game takes: it is let in, as "Let in" does.
    void let_player_in(const std::string& name) override;

private:
    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
