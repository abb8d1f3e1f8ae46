/*
 * Decides from the program's file name, the environment and the arguments whether a start opens a
 * setup or uninstaller window, does either quietly, or runs normally. The setup-build answer is
 * passed into the mode choice, which otherwise looks only at the arguments. The window-level
 * choice is a narrowing of the full one, so the two can't disagree.
 */
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "install/install.hpp"
#include "platform/environment.hpp"

#include <algorithm>
#include <cstdlib>

namespace install {

bool is_setup_build(const std::filesystem::path& program) {
    // Only the exact value 1 forces a setup build; with anything else the file name decides.
    if (platform::env::text("TORVANE_LAUNCHER_SETUP") == "1") return true;
    const std::string name = program.filename().string();
    constexpr std::string_view prefix = "torvane-launcher-setup";
    // The length check keeps the loop below inside the name. Only the start has to match, so
    // "Torvane-Launcher-Setup (1).exe" passes, while "torvane-launcher.exe" is too short.
    if (!base::is_utf8(name) || name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The arguments come without the program's name: the first one is the command. Uninstalling works
// from any build, quiet setup only from a setup build.
SetupMode setup_mode(const std::vector<std::string>& args, bool setup_build) {
    if (args.empty()) return setup_build ? SetupMode::SetupWindow : SetupMode::Normal;
    const bool quiet = std::find(args.begin(), args.end(), "--quiet") != args.end();
    // A plain "setup" is Normal even in a setup build; the setup window opens only when there are
    // no arguments at all.
    if (args.front() == "setup") return quiet && setup_build ? SetupMode::QuietSetup : SetupMode::Normal;
    if (args.front() == "uninstall") {
        // Asked how to use it, the command line says so instead of opening the uninstaller.
        const bool help = std::find(args.begin(), args.end(), "--help") != args.end() ||
                          std::find(args.begin(), args.end(), "-h") != args.end();
        if (help) return SetupMode::Normal;
        return quiet ? SetupMode::QuietUninstall : SetupMode::UninstallerWindow;
    }
    return SetupMode::Normal;
}

RunMode run_mode(const std::vector<std::string>& args, bool setup_build) {
    switch (setup_mode(args, setup_build)) {
    case SetupMode::SetupWindow: return RunMode::SetupWindow;
    case SetupMode::UninstallerWindow: return RunMode::UninstallerWindow;
    // The quiet modes open no window, so here they count as Normal.
    default: return RunMode::Normal;
    }
}

QuietOptions quiet_options(const std::vector<std::string>& args) {
    QuietOptions options;
    // Starts after the command word and stops before the last argument, so a trailing --dir
    // without a value is ignored. In "setup --quiet --dir games" the match is at 2 and the value
    // at 3. The first --dir with a value wins.
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--dir") {
            options.dir = std::filesystem::path(args[i + 1]);
            break;
        }
    }
    // A flag counts wherever it stands, even as the value of --dir.
    options.desktop_shortcut = std::find(args.begin(), args.end(), "--desktop-shortcut") != args.end();
    options.remove_data = std::find(args.begin(), args.end(), "--remove-data") != args.end();
    return options;
}

}  // namespace install
