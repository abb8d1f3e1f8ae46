// Where the running program lives: its own file, and the AppImage it came from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace platform {

// The running program's file (the link /proc/self/exe), read once per process.
// The failure carries the system text alone.
const base::Result<std::filesystem::path>& executable_path();

// This process's id.
int process_id();

// The words this process was started with after the program's name, as the
// kernel keeps them (/proc/self/cmdline), in order and unchanged.
base::Result<std::vector<std::string>> own_arguments();

// Starts this program again (its own file, `executable_path`) with the same
// arguments, standard streams inherited and this process's environment with
// `name` set to `value`, and leaves it running: the caller is expected to end.
base::Result<void> start_self_again(std::string_view name, std::string_view value);

// The AppImage file `running` was started from. The AppImage runtime sets
// APPDIR to the mounted image and APPIMAGE to the image file, but a child of
// an AppImage inherits both, so they count only when APPDIR and APPIMAGE are
// absolute, `running` lies inside APPDIR (whole components, exactly, after
// lexical normalisation) and APPIMAGE names an existing regular file.
std::optional<std::filesystem::path> appimage_file(const std::filesystem::path& running);

// A regular file (links followed) this user may run.
bool is_executable_file(const std::filesystem::path& path);

}  // namespace platform
