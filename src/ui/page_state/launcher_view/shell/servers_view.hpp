// Where the glass server dialog's clicks go. Below the dialog's module, so the
// Launcher that takes the clicks and the pills that make them both see it.
#pragma once

#include <cstdint>
#include <string_view>

namespace launcher_view {

// What the clicks reach in the launcher view.
class ServersView {
public:
    virtual ~ServersView() = default;
    virtual void set_server_tab(std::uint8_t tab) = 0;
    virtual void clear_armed_key() = 0;
    // Nothing when the create-a-server dialog is closed.
    virtual void set_create_difficulty(std::string_view value) = 0;
    virtual void redraw() = 0;
};

}  // namespace launcher_view
