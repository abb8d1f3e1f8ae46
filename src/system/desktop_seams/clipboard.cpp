#include <cstdio>

#include <fmt/format.h>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"

namespace desktop_seams {

std::optional<std::string> clipboard_override_path() { return platform::env::text("TORVANE_LAUNCHER_CLIPBOARD"); }

void copy_to_clipboard_file(const std::filesystem::path& path, std::string_view bytes) {
    // A copy that fails costs only the copy: the player sees the line.
    if (auto written = platform::write_atomically(path, bytes); !written)
        std::fputs(fmt::format("{}\n", written.error().message()).c_str(), stderr);
}

bool copy_to_clipboard_override(std::string_view text) {
    auto path = clipboard_override_path();
    if (!path) return false;
    copy_to_clipboard_file(*path, text);
    return true;
}

}  // namespace desktop_seams
