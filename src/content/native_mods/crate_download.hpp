// The crate download step of a native build and the single lines a build
// writes to its log.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "native_mods/toolchain.hpp"
#include "platform/process.hpp"

namespace native_mods {

// Checks the native crates against the game's Cargo.lock, then runs cargo
// fetch --locked for the host triple with its output in the build log.
// `mods_with_crates`: the ids of the
// build's mods that have a crate folder, in build order.
base::Result<void> fetch_crates(const std::filesystem::path& build_root, const InstalledToolchain& toolchain,
                                const std::filesystem::path& game_source, const std::filesystem::path& workspace,
                                std::span<const std::string> mods_with_crates, int log_fd);
// Runs the command as the step "Downloading the crates": "$ " and its quoted
// command line, then its standard output straight into the log at `log_fd`
// (build.log, open for this build) and its standard error through the
// logged runner.
base::Result<void> run_crate_download(platform::Command command, const std::filesystem::path& build_root, int log_fd);
// "\"word\" \"word\"": each word quoted, quotes and backslashes escaped.
std::string quoted_command_line(std::span<const std::string> argv);

// The text and a line feed at the log's end, the log created when missing;
// "{path}: {system text}" when it cannot be opened.
base::Result<void> append_build_log_line(const std::filesystem::path& build_root, std::string_view text);
// "warning: {text}"; a failure is ignored.
void log_build_warning(const std::filesystem::path& build_root, std::string_view text);
// The Smart App Control explanation in front of a text that shows its refusal.
std::string explain_smart_app_control(std::string_view text);

// "torvane-client", or "torvane-engine" for a server export.
std::string built_program_name(bool server);

}  // namespace native_mods
