/*
 * Decides which of two control files leads to a live game: the one in the launcher home or the one
 * for a game the player started. Places carries both paths and the two waits, and the other
 * functions work from it. A probe reads a port and token from a file and tries them over loopback;
 * the finder probes the launcher file first, then the player's.
 */
#include "game_tools/game_tools.hpp"

#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/loopback.hpp"
#include "base/error.hpp"

namespace game_tools {

Places places(const run_context::Folders& folders, const torvane_mcp::Waits& waits) {
    Places out;
    out.launcher_file = folders.launcher_home() / "game-control.json";
    if (auto named = platform::env::path("TORVANE_CONTROL"))
        out.player_file = *named;
    else
        out.player_file = platform::temp_folder() / "torvane-control.json";
    out.connect_wait = waits.probe_connect;
    out.answer_wait = waits.probe_answer;
    return out;
}

std::vector<std::string> agent_control_args(const Places& places) {
    return {"--control-socket", places.launcher_file.string()};
}

// Each check ends the probe with false, so an unreadable file, broken JSON or a silent port all
// look like no game.
bool probe_game_control(const std::filesystem::path& file, const Places& places) {
    if (!platform::is_own_private_file(file)) return false;
    auto text = platform::read_text(file, 1 << 20);
    if (!text) return false;
    auto value = json::parse(*text);
    if (!value) return false;
    const auto* port = value->find("port");
    const auto* token = value->find("token");
    // The range check must come before the cast to 16 bits below: 65536 would wrap to 0.
    if (!port || !port->as_u64() || *port->as_u64() > 65535 || !token || !token->is_string()) return false;
    auto answer = platform::loopback_exchange(static_cast<std::uint16_t>(*port->as_u64()),
                                              "auth " + *token->as_string() + "\n", places.connect_wait,
                                              places.answer_wait);
    return answer && answer->find("\"ok\"") != std::string::npos;
}

bool usable_control_file(const std::filesystem::path& file) {
    // When the lookup yields no info, the ownership check decides.
    auto info = platform::entry_info(file);
    if (info && info->kind == platform::EntryKind::Missing) return true;
    return platform::is_own_private_file(file);
}

bool agent_game_ready(const Places& places) { return probe_game_control(places.launcher_file, places); }

std::filesystem::path find_game_control_file(const Places& places) {
    if (probe_game_control(places.launcher_file, places)) return places.launcher_file;
    if (probe_game_control(places.player_file, places)) return places.player_file;
    // With neither answering, callers still get a path, and a game started later can write there.
    return places.launcher_file;
}

}  // namespace game_tools
