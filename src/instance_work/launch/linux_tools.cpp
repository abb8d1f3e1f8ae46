/*
 * Works out which Linux launch tools the switches can use, either by looking at the computer or
 * from an override variable that replaces the search entirely. Both ways fill the same LinuxTools,
 * which start_game_process checks before it applies an option.
 */
#include "launch/linux_tools.hpp"

#include "base/text.hpp"
#include "platform/environment.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <system_error>

#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

namespace launch {
namespace fs = std::filesystem;

// "gamemode, gpu" is cut into "gamemode" and " gpu", and trimming makes the second one match.
// Unknown words and empty pieces are ignored, so an empty text turns everything off.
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
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return tools;
}

namespace {

// "card0", "card1": a card; "card0-HDMI-A-1" is one of its outputs.
bool is_card(std::string_view name) {
    // A bare "card" is refused by its length, because all_of is true for an empty range.
    if (!name.starts_with("card") || name.size() == 4) return false;
    return std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LinuxTools detect_linux_tools([[maybe_unused]] const ToolPlaces& places) {
    LinuxTools tools;
#if defined(__linux__)
    tools.gamemode = platform::find_on_path("gamemoderun", places.path).has_value();
    tools.mangohud = platform::find_on_path("mangohud", places.path).has_value();
    std::error_code ec;
    int cards = 0;
    for (fs::directory_iterator it(places.drm, ec), end; !ec && it != end; it.increment(ec))
        if (is_card(it->path().filename().native())) ++cards;
    // Two cards are needed for there to be another one to switch to. NVIDIA counts only on top of
    // that, so nvidia is never true while gpu is false.
    tools.gpu = cards >= 2;
    tools.nvidia = tools.gpu && fs::is_directory(places.nvidia, ec);
#endif
    return tools;
}

LinuxTools linux_tools_override() {
    constexpr const char* variable = "TORVANE_LAUNCHER_LINUX_TOOLS";
    auto value = platform::env::bytes(variable);
    // Set but empty has to stay apart from unset: the first means no tools at all, the second
    // starts the detection.
    if (!value && platform::env::text_if_set(variable)) value = std::string();  // set, to nothing
    if (value) return parse_linux_tools(base::lossy_text(*value));
    return detect_linux_tools({.path = platform::env::bytes("PATH").value_or("/usr/bin:/bin")});
}

std::string missing_tool_text(std::string_view tool) {
    return fmt::format("{} isn't on this computer: the switch does nothing until it is.", tool);
}

}  // namespace launch
