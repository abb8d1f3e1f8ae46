// The facts of the running launcher: where its program lives, whether a
// package manager installed it, the computer's architecture, and what a game
// command carries of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace run_context {

// The running program, taken once for the run ("torvane-launcher" when the
// system cannot tell).
const std::filesystem::path& current_exe_path();
// The AppImage file this run comes from (see platform::appimage_file), else the running program.
std::filesystem::path launcher_install_path();
// The ".app" bundle holding a program at Contents/MacOS.
std::optional<std::filesystem::path> app_bundle_of(const std::filesystem::path& exe);
bool is_managed_path(const std::filesystem::path& path);
inline constexpr std::string_view managed_update_text = "Update this launcher with your package manager.";

// "x86_64" or "aarch64".
std::optional<std::string> host_architecture();

// The facts of the running launcher that the client command carries.
struct LauncherFacts {
    std::optional<std::filesystem::path> executable;  // asked afresh, not the cached path
    bool pipewire_props_set = false;
    std::optional<std::string> host = host_architecture();
};
LauncherFacts launcher_facts();

}  // namespace run_context
