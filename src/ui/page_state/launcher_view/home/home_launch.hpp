// The home page's launch-hooks panel as the shell keeps it, so that the page's
// own Launch… and the glass look's instance menu open one and the same panel.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/error.hpp"
#include "json/value.hpp"
#include "shell_messages/instance_calls.hpp"

namespace line_edit {
struct TextFields;
}

namespace launcher_view {

struct Shell;
struct ShellHooks;

// While open: its instance (id), the program's answer (the saved hooks,
// switches and the tools this computer has), and the last Save's or switch's
// outcome with its failed mark (none before one).
struct LaunchPanel {
    std::string instance;
    shell_messages::LaunchHooksReply saved;
    std::optional<std::pair<std::string, bool>> status;
};

// Opens the panel afresh for `instance`: the four fields are filled from the
// instance as saved, so unsaved edits of an earlier opening are dropped. A
// failed read leaves any panel closed and says why.
base::Result<void> open_launch_panel(Shell& shell, line_edit::TextFields& fields, const ShellHooks& hooks,
                                     const std::string& instance);
// Saves the four fields together; the status says what the next Play runs,
// or why nothing was saved.
void save_launch_hooks(Shell& shell, const line_edit::TextFields& fields, const ShellHooks& hooks);
// Flips one tool (0 GameMode, 1 MangoHud, 2 the dedicated graphics card) and
// saves it alone: the fields keep what was typed.
void switch_launch_tool(Shell& shell, const ShellHooks& hooks, int tool);

}  // namespace launcher_view
