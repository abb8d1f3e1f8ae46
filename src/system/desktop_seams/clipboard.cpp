#include <cstdio>

#include <fmt/format.h>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"

namespace desktop_seams {

std::optional<std::string> clipboard_override_path() { return platform::env::text("TORVANE_LAUNCHER_CLIPBOARD"); }

base::Result<bool> write_clipboard_override(std::string_view bytes) {
    auto path = clipboard_override_path();
    if (!path) return false;
    if (auto written = platform::write_atomically(*path, bytes); !written) return std::unexpected(written.error());
    return true;
}

bool copy_to_clipboard_override(std::string_view text) {
    auto written = write_clipboard_override(text);
    // A copy that fails costs only the copy: the player sees the line.
    if (!written) std::fputs(fmt::format("{}\n", written.error().message()).c_str(), stderr);
    return !written || *written;
}

}  // namespace desktop_seams
