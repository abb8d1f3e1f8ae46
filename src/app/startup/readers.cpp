#include "startup/startup.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"

namespace startup {
std::optional<std::string> player_name_from_text(std::string_view text) {
    // The game trims by Unicode white space, so a name of only wide or no-break spaces is none.
    for (const auto raw : base::split_lines(text)) {
        const auto line = base::unicode::trim(raw);
        if (!line.starts_with("name:")) continue;
        if (auto value = base::unicode::trim(line.substr(5)); !value.empty()) return std::string(value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> read_game_player_name(const run_context::Folders& folders) {
    auto text = platform::read_text(folders.game_home() / "torvane-player.txt");
    if (!text) return std::nullopt;
    return player_name_from_text(*text);
}

}  // namespace startup
