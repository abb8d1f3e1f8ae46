#include <cstdio>

#include <fmt/format.h>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"

namespace desktop_seams {

std::optional<std::string> clipboard_override_path() { return platform::env::text("TORVANE_LAUNCHER_CLIPBOARD"); }

bool copy_to_clipboard_override(std::string_view text) {
    auto path = clipboard_override_path();
    if (!path) return false;
    // A copy that fails costs only the copy: the player sees the line.
    if (auto written = platform::write_atomically(*path, text); !written)
        std::fputs(fmt::format("{}\n", written.error().message()).c_str(), stderr);
    return true;
}

}  // namespace desktop_seams
