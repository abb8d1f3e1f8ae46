// What the launch hooks need around an instance's launch options: the words
// of a typed command and the variables naming the instance.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace launch_options {

// Shell-like words: blanks (Unicode White_Space) separate them, single quotes
// keep everything, double quotes keep all but \" and \\, a backslash outside
// quotes takes the next character as it is. Unbalanced quotes are accepted.
std::vector<std::string> split_command_line(std::string_view text);

using HookVariables = std::vector<std::pair<std::string, std::string>>;

// INST_NAME, INST_ID, INST_DIR and INST_MC_DIR (both the data folder), then
// INST_JAVA when a Java program is given.
HookVariables hook_env_pairs(std::string_view name, std::string_view id, const std::filesystem::path& folder,
                             const std::optional<std::filesystem::path>& java);

}  // namespace launch_options
