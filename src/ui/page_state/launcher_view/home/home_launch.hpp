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
    // The instance Home showed in its place once the panel's own left the
    // list with a failure on its status line: the panel stays there to say why.
    std::optional<std::string> left_under;
};

// Opens the panel afresh for `instance`: the four fields are filled from the
// instance as saved, so unsaved edits of an earlier opening are dropped. A
// failed read leaves any panel closed and says why.
base::Result<void> open_launch_panel(Shell& shell, line_edit::TextFields& fields, const ShellHooks& hooks,
                                     const std::string& instance);
// Saves the four fields together; the status says what the next Play runs,
// or why nothing was saved.
void save_launch_hooks(Shell& shell, const line_edit::TextFields& fields, const ShellHooks& hooks);
// Home shows `shown` (an instance's id): a panel of another instance closes,
// so coming back opens it afresh from what is saved. But one whose own
// instance left the list (`own_listed` false) with its status a failure, as
// a switch on an instance removed from outside leaves it, stays under the
// instance shown in its place until Home shows another, so its status line
// says why.
void keep_launch_panel_for(Shell& shell, const std::string& shown, bool own_listed);
// Whether the open panel is the one Home shows under `shown`.
bool launch_panel_shows_under(const Shell& shell, const std::string& shown);
// Flips one tool (0 GameMode, 1 MangoHud, 2 the dedicated graphics card) and
// saves it alone: the fields keep what was typed.
void switch_launch_tool(Shell& shell, const ShellHooks& hooks, int tool);

}  // namespace launcher_view
