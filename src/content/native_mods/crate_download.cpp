/*
 * Prepares and runs the crate download, and holds the small helpers that word its log lines and
 * failures. The fetch first compares the lock files of the game and the workspace, and starts
 * cargo only when that check passes. Cargo's output goes to a log descriptor the caller has
 * opened, whereas the single-line writers open the log by path for each line.
 */
#include "native_mods/crate_download.hpp"

#include <fstream>

#include <fmt/format.h>

#include "base/quoting.hpp"
#include "native_mods/cargo_commands.hpp"
#include "native_mods/native_crates.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/files.hpp"
#include "platform/log_file.hpp"
#include "platform/streams.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view download_step = "Downloading the crates";

base::Result<std::vector<LockPackage>> lock_of(const fs::path& folder) {
    const auto path = folder / "Cargo.lock";
    auto text = platform::read_text(path);
    if (!text) {
        const auto& error = text.error();
        // With a system error code the message names the path; otherwise the reader's own message
        // is used as it stands.
        return base::fail(error.os_code() ? base::path_error_text(path, error.os_code()) : error.message());
    }
    return read_lock_packages(*text);
}

}  // namespace

std::string quoted_command_line(std::span<const std::string> argv) {
    std::string line;
    for (const auto& word : argv) {
        // A quoted word is never empty, so an empty first argument is still followed by a space.
        if (!line.empty()) line += ' ';
        line += base::backslash_quoted(word);
    }
    return line;
}

std::string explain_smart_app_control(std::string_view text) {
    return mentions_smart_app_control(text) ? smart_app_control_message(text) : std::string(text);
}

base::Result<void> run_crate_download(platform::Command command, const fs::path& build_root, int log_fd) {
    (void)platform::write_all(log_fd, fmt::format("$ {}\n", quoted_command_line(command.argv)));
    command.out = platform::Stdio::File;
    command.out_file = log_fd;
    auto ran = run_logged_process(std::move(command), log_fd, download_step, build_log_path(build_root));
    if (ran) return {};
    // Only a failure to start is worded here and checked for Smart App Control; a command that ran
    // and failed keeps the runner's message.
    if (!ran.error().started)
        return base::fail(explain_smart_app_control(fmt::format("Could not start {}: {}", download_step, ran.error().message)));
    return base::fail(std::move(ran.error().message));
}

base::Result<void> fetch_crates(const fs::path& build_root, const InstalledToolchain& toolchain,
                                const fs::path& game_source, const fs::path& workspace,
                                std::span<const std::string> mods_with_crates, int log_fd) {
    TORVANE_TRY_ASSIGN(auto game, lock_of(game_source));
    TORVANE_TRY_ASSIGN(auto build, lock_of(workspace));
    std::vector<NativeCrateDependency> dependencies;
    // A workspace without native crates leaves the list empty, and the check below still compares
    // the two locks.
    if (has_native_crates(workspace)) {
        TORVANE_TRY_ASSIGN(auto found, native_crate_dependencies(workspace));
        dependencies = std::move(found);
    }
    // This comes before the fetch, so a conflict is reported before anything is downloaded.
    TORVANE_TRY(check_crates_against_lock(game, build, dependencies, mods_with_crates));
    auto command = cargo_with_injections_command(build_root, toolchain, workspace, "fetch");
    // --locked makes cargo fail instead of updating the lock, and --target limits the download to
    // what the host's triple needs.
    for (const char* word : {"--locked", "--target"}) command.argv.emplace_back(word);
    command.argv.emplace_back(host_triple());
    auto fetched = run_crate_download(std::move(command), build_root, log_fd);
    if (!fetched) return base::fail(locked_failure_hint(fetched.error().message()));
    return {};
}

base::Result<void> append_build_log_line(const fs::path& build_root, std::string_view text) {
    TORVANE_TRY_ASSIGN(auto log, platform::open_log_for_appending(build_log_path(build_root)));
    return platform::write_all(log.get(), fmt::format("{}\n", text));
}

void log_build_warning(const fs::path& build_root, std::string_view text) {
    // Append mode puts each write at the file's current end, so earlier lines are kept.
    std::ofstream log(build_log_path(build_root), std::ios::binary | std::ios::app);
    if (log) log << "warning: " << text << '\n';
}

std::string built_program_name(bool server) {
    return fmt::format("{}{}", server ? "torvane-engine" : "torvane-client", exe_suffix);
}

}  // namespace native_mods
