// How a window test answers the window's file and folder pickers in place of
// a player: TORVANE_TEST_FILE_DIALOG, which the window's test hooks read when a
// picker would open (see src/ui/window/test_hooks/test_env.hpp).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

namespace window_test {

inline constexpr const char* file_dialog_variable = "TORVANE_TEST_FILE_DIALOG";
using EnvEntry = std::map<std::string, std::string>::value_type;

// The picker hands back these paths; a picker of several files takes them
// apart at ":", one of a single file or folder takes the whole text as its path.
inline EnvEntry file_dialog_picks(std::initializer_list<std::filesystem::path> files) {
    std::string answer;
    for (const auto& file : files) answer += (answer.empty() ? "" : ":") + file.string();
    return {file_dialog_variable, answer};
}

// The picker is closed without a pick.
inline EnvEntry file_dialog_cancel() { return {file_dialog_variable, "cancel"}; }

}  // namespace window_test
