#include "startup/startup.hpp"

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"

namespace startup {
namespace {

template <class Visit>
void each_line(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (!visit(base::trim_ascii(text.substr(0, end)))) return;
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<std::string> player_name_from_text(std::string_view text) {
    std::optional<std::string> name;
    // The game trims by Unicode white space, so a name of only wide or no-break spaces is none.
    each_line(text, [&](std::string_view line) {
        line = base::unicode::trim(line);
        if (!line.starts_with("name:")) return true;
        if (auto value = base::unicode::trim(line.substr(5)); !value.empty()) name = std::string(value);
        return false;
    });
    return name;
}

std::optional<std::string> read_game_player_name(const run_context::Folders& folders) {
    auto text = platform::read_text(folders.game_home() / "torvane-player.txt");
    if (!text) return std::nullopt;
    return player_name_from_text(*text);
}

}  // namespace startup
