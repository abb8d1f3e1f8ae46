/*
 * Decides from the arguments and the program's file name whether this run is a setup, an
 * uninstallation or a normal start. setup_mode makes the choice; run_mode and run_setup_command
 * each answer for their share of the modes.
 */
#include "startup/startup.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backend/backend.hpp"
#include "platform/platform.hpp"

namespace startup {

bool is_setup_build() {
    // Once set, the variable decides alone: any value but "1" turns setup off, even if the file
    // name matches.
    if (const char* value = std::getenv("TORVANE_LAUNCHER_SETUP")) return platform::lossy_text(value) == "1";
    const std::string name = backend::current_exe_path().filename().native();
    if (!platform::is_utf8(name) || name.size() < 22) return false;
    // 22 is the length of "torvane-launcher-setup", so a longer name such as
    // "Torvane-Launcher-Setup-x64" matches too.
    std::string lowered = name.substr(0, 22);
    for (auto& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered == "torvane-launcher-setup";
}

SetupMode setup_mode(std::span<const std::string_view> args, bool setup_build) {
    if (args.empty()) return setup_build ? SetupMode::SetupWindow : SetupMode::Normal;
    // --quiet may stand anywhere, but the command must be the first argument.
    const bool quiet = std::ranges::find(args, std::string_view("--quiet")) != args.end();
    if (args[0] == "setup") return quiet && setup_build ? SetupMode::QuietSetup : SetupMode::Normal;
    if (args[0] == "uninstall") return quiet ? SetupMode::QuietUninstall : SetupMode::UninstallerWindow;
    return SetupMode::Normal;
}

RunMode run_mode(std::span<const std::string_view> args) {
    switch (setup_mode(args, is_setup_build())) {
        case SetupMode::SetupWindow: return RunMode::SetupWindow;
        case SetupMode::UninstallerWindow: return RunMode::UninstallerWindow;
        // The quiet modes land here as Normal, because run_setup_command handles them and gives
        // their exit code.
        default: return RunMode::Normal;
    }
}

std::optional<int> run_setup_command(std::span<const std::string_view> args) {
    switch (setup_mode(args, is_setup_build())) {
        case SetupMode::QuietSetup:
            // Per-user installation is not part of this build yet.
            std::fputs("Installation is not available in this build yet.\n", stderr);
            return 1;
        case SetupMode::QuietUninstall:
            // Nothing can be registered before installation exists.
            std::fputs("Torvane Launcher is not installed for this account.\n", stderr);
            return 1;
        default: return std::nullopt;
    }
}

}  // namespace startup
