// The Linux launch tools (GameMode, MangoHud, a second graphics card) the
// computer has.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace launch {

struct LinuxTools {
    bool gamemode = false;
    bool mangohud = false;
    bool gpu = false;
    bool nvidia = false;
    bool operator==(const LinuxTools&) const = default;
};
// Comma-separated words, each trimmed, compared exactly.
LinuxTools parse_linux_tools(std::string_view text);

// Where a computer's tools are looked for.
struct ToolPlaces {
    std::string path;                                     // the PATH to search for gamemoderun and mangohud
    std::filesystem::path drm = "/sys/class/drm";          // one "cardN" entry per graphics card
    std::filesystem::path nvidia = "/proc/driver/nvidia";  // there while NVIDIA's own driver runs
};
// What the computer has: GameMode and MangoHud by their programs on the
// PATH, a second graphics card by a second card entry, NVIDIA offload by
// NVIDIA's driver beside it. All off where the system is not Linux.
LinuxTools detect_linux_tools(const ToolPlaces& places);
// TORVANE_LAUNCHER_LINUX_TOOLS when it is set (even empty), which says what
// the computer has in its place; else what detect_linux_tools finds on this
// process's PATH.
LinuxTools linux_tools_override();
// "{} isn't on this computer: the switch does nothing until it is."
std::string missing_tool_text(std::string_view tool);

}  // namespace launch
