// The settings page's "Data folder" part as plain data: where the data is, the
// rule that refuses a move while anything could be writing into the data,
// and the steps from "Move…" through the folder picker to the move's start.
// The move itself is the launcher's own relocation run, which this window
// starts and then quits for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "launcher_view/shell/shell_state.hpp"

namespace location_page {

// The chosen empty folder (while set, the confirmation shows) and the line
// under the folder texts: a refusal, or the last action's error.
struct State {
    std::optional<std::string> target;
    std::optional<std::string> message;
};

// Why a move may not start now, or none: the environment's folders
// (TORVANE_LAUNCHER_HOME or TORVANE_HOME set to a non-empty value), else
// anything of this window still running that writes into the data.
std::optional<std::string> data_move_blocker(bool environment_sets_folders, const launcher_view::Shell& shell);

// Each step that could start a move first stores the refusal as the message
// (or clears it); false when there is one.
bool may_go_on(State& state, const std::optional<std::string>& blocker);

// What the folder picker gave: nothing (closed), a failure, or a folder with
// whether it is empty (or why it could not be listed).
struct Chosen {
    std::string folder;
    std::optional<std::string> error;  // the picker's or the listing's
    bool empty = false;
};
void folder_chosen(State& state, const std::optional<std::string>& blocker, const std::optional<Chosen>& chosen);

// "Could not start data move: {error}".
void move_failed(State& state, std::string_view error);

// What the part shows.
struct Part {
    std::string title;
    std::string folder;  // the launcher's data folder as the player reads it
    std::string move_label;
    bool move_enabled = false;
    std::string about;
    std::string about_restart;
    std::optional<std::string> moved_notice;
    std::optional<std::string> message;  // the state's line, else the refusal
    // The confirmation while a folder is chosen.
    std::optional<std::string> confirm;
    std::string confirm_label;
    std::string cancel_label;
    // While the data location has a problem: "Retry" and "Use the default folder".
    bool location_problem = false;
    std::string retry_label;
    std::string default_label;
};
Part data_folder_part(const State& state, const std::optional<std::string>& blocker, std::string folder,
                      const std::optional<std::string>& moved_notice, bool location_problem = false);

}  // namespace location_page
