// The game process as it is really started: the instance's launch options
// applied around the game's own command, and the command run after it ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/linux_tools.hpp"
#include "launch_options/hooks.hpp"
#include "launch_options/options.hpp"
#include "run_context/child_command.hpp"

namespace launch {

// The pre-launch script: the typed command in a subshell, then the game's
// words as "$@" so they never become part of the script.
std::string pre_launch_script(std::string_view pre_launch);

// The runtime slot, then the tools, the wrapper and the pre-launch script in
// front of the game, then the graphics-card and the options' variables.
// Building it starts nothing.
run_context::ChildCommand start_game_process(const std::filesystem::path& launcher_home,
                                             run_context::ChildCommand command, const launch_options::Options& options,
                                             const LinuxTools& tools);

// One word for the other system's command line, quoted as its C runtime reads it.
std::string quote_windows_word(std::string_view word);
// The other system's pre-launch line: "/D /S /C \"{pre} && {words}\"".
std::string windows_pre_launch_argument(std::string_view pre_launch, const std::vector<std::string>& words);

// The post-exit command through /bin/sh with the hook variables, then the
// options' variables; none when no post-exit command is set.
std::optional<run_context::ChildCommand> post_exit_command(const launch_options::Options& options,
                                                           const std::filesystem::path& folder,
                                                           const launch_options::HookVariables& variables);

// The post-exit command with the launcher's standard streams, waited for;
// a failure to start or a failing exit gives one line on standard error.
void run_instance_post_exit(const launch_options::Options& options, const std::filesystem::path& folder,
                            const launch_options::HookVariables& variables);

}  // namespace launch
