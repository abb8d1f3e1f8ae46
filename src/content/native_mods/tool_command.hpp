// The one way a native build starts a program of the pinned toolchain: its
// own bin folder first on the PATH, its own Cargo home and temporary folder,
// and none of the variables with which a user's own Rust setup could
// redirect or change a build.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "native_mods/toolchain.hpp"
#include "platform/process.hpp"

namespace native_mods {

// True for a variable of the launcher's environment that must not reach a
// tool: the Rust and Cargo overrides and every CARGO_PROFILE_, CARGO_BUILD_ and
// CARGO_TARGET_ variable (ASCII case ignored), but CARGO_BUILD_JOBS.
bool inherited_toolchain_variable(std::string_view name);
// The root of the build root's path ("/"), or none for a relative build root.
std::optional<std::filesystem::path> tool_working_dir(const std::filesystem::path& build_root);
// `program` with no arguments yet, in the toolchain's environment; it starts
// from the launcher's environment without its secrets.
platform::Command tool_command(const std::filesystem::path& build_root, const InstalledToolchain& toolchain,
                               const std::filesystem::path& program);
// The leading configuration arguments an ARM64 Windows toolchain needs before
// the cargo subcommand; nothing for other rows.
void toolchain_config_args(platform::Command& command, const InstalledToolchain& toolchain);
// What `rustc --version` prints, trimmed, or "Rust 1.99.1 doesn't start: {why}".
base::Result<std::string> rustc_version(const std::filesystem::path& build_root, const InstalledToolchain& toolchain);
// The PATH a tool command gets.
std::string tool_path(const InstalledToolchain& toolchain, std::string_view old_path);

}  // namespace native_mods
