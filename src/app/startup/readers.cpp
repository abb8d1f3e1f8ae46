#include "startup/startup.hpp"

#include "game_log/game_log.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"

namespace startup {
// The log scrubber's reader, so the name start-up shows and the name a log hides never part.
std::optional<std::string> player_name_from_text(std::string_view text) { return game_log::player_name_in(text); }

std::optional<std::string> read_game_player_name(const run_context::Folders& folders) {
    auto text = platform::read_text(folders.game_home() / "torvane-player.txt");
    if (!text) return std::nullopt;
    return player_name_from_text(*text);
}

}  // namespace startup
