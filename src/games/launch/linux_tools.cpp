/*
 * Turns a comma-separated list of tool words into a set of flags, and words the message for a tool
 * that is absent. The override reads an environment variable and hands its text to the same parser
 * that callers can use directly, so both routes follow the same matching rules.
 */
#include "launch/linux_tools.hpp"

#include "base/text.hpp"
#include "platform/environment.hpp"

#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

namespace launch {

LinuxTools parse_linux_tools(std::string_view text) {
    LinuxTools tools;
    while (true) {
        auto cut = text.find(',');
        std::string_view piece = text.substr(0, cut);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        if (piece == "gamemode") tools.gamemode = true;
        else if (piece == "mangohud") tools.mangohud = true;
        else if (piece == "gpu") tools.gpu = true;
        else if (piece == "nvidia") tools.nvidia = true;
        // Tested after the match, so the last piece, which no comma follows, still counts: "gpu,
        // nvidia" sets both flags. Empty and unknown pieces set nothing.
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return tools;
}

LinuxTools linux_tools_override() {
    auto value = platform::env::bytes("TORVANE_LAUNCHER_LINUX_TOOLS");
    if (!value) return {};
    return parse_linux_tools(base::lossy_text(*value));
}

std::string missing_tool_text(std::string_view tool) {
    return fmt::format("{} isn't on this computer: the switch does nothing until it is.", tool);
}

}  // namespace launch
