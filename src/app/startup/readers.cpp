#include "startup/startup.hpp"

#include "game_log/game_log.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"

namespace startup {

std::optional<std::string> read_game_player_name(const run_context::Folders& folders) {
    auto text = platform::read_text(folders.game_home() / "torvane-player.txt");
    if (!text) return std::nullopt;
    // The log scrubber's reader, so the name start-up shows and the name a log hides never part.
    return game_log::player_name_in(*text);
}

}  // namespace startup
