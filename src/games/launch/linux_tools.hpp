// The Linux launch tools (GameMode, MangoHud, a second graphics card) the
// computer is said to have.
#pragma once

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
// From TORVANE_LAUNCHER_LINUX_TOOLS; all off when it is not set.
LinuxTools linux_tools_override();
// "{} isn't on this computer: the switch does nothing until it is."
std::string missing_tool_text(std::string_view tool);

}  // namespace launch
