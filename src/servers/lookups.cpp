// Lookups that ask no server program: the background task, this computer's
// network address, the player lists and the game's own saves.
#include <algorithm>

#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/sockets.hpp"
#include "platform/text.hpp"
#include "servers/hosting.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace {

// Gives nothing alike for a file that cannot be read, is not JSON, or holds JSON other than an
// array.
std::optional<json::Array> read_list_file(const fs::path& file) {
    auto bytes = platform::read_bytes(file);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value || !value->as_array()) return std::nullopt;
    return std::move(*value->as_array());
}

}  // namespace

// Turns the folder's last name into a unit name of lower-case ASCII letters, digits and dashes:
// "/srv/My Server/" gives "torvane-server-my-server". Different folders can share a name, as only
// the last part counts.
std::string server_task_name(const fs::path& folder) {
    fs::path last = folder;
    // A path ending in a slash has an empty file name, so its parent is the folder that was meant.
    if (!last.has_filename()) last = last.parent_path();
    // A root folder has no name of its own; the empty text ends as "torvane-server-server".
    const std::string text = last == last.root_path() ? std::string() : platform::lossy_text(last.filename().native());
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Skips the continuation bytes, so a character of several bytes becomes one dash, not one
        // per byte: "Aé1" gives "a-1".
        if (c >= 0x80)
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
        if (c < 0x80 && std::isalpha(c)) name += static_cast<char>(std::tolower(c));
        else if (c >= '0' && c <= '9') name += static_cast<char>(c);
        else name += '-';
    }
    const auto first = name.find_first_not_of('-');
    // Dashes are trimmed only at the ends; runs inside stay. A name made of dashes alone becomes
    // empty and falls back to "server" below.
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of('-') - first + 1);
    return "torvane-server-" + (name.empty() ? std::string("server") : name);
}

bool server_task_exists(const fs::path& folder) {
    // The server program's "service install" makes a user unit of this name.
    platform::Command command;
    // The answer is systemctl's exit status, so a systemctl that cannot be run also counts as no
    // task.
    command.argv = {"systemctl", "--user", "is-enabled", "--quiet", server_task_name(folder) + ".service"};
    command.environment = platform::inherited_environment();
    auto finished = platform::run(std::move(command));
    return finished && finished->status.success();
}

std::optional<std::string> local_lan_address() {
    auto address = platform::routed_local_address("192.0.2.1", 9);
    if (!address) return std::nullopt;
    // Loopback and unspecified addresses are no use to another computer on the network, so they
    // count as having none.
    if (*address == "0.0.0.0" || address->starts_with("127.") || *address == "::" || *address == "::1")
        return std::nullopt;
    return address;
}

// Keeps the order and any duplicates of read_player_entries, dropping just the uuids.
std::vector<std::string> read_player_list(const fs::path& folder, std::string_view file) {
    std::vector<std::string> names;
    for (const auto& player : read_player_entries(folder, file)) names.push_back(player.name);
    return names;
}

std::vector<ListedPlayer> read_player_entries(const fs::path& folder, std::string_view file) {
    std::vector<ListedPlayer> players;
    auto list = read_list_file(folder / std::string(file));
    if (!list) return players;
    for (const auto& element : *list) {
        const auto* name = element.find("name");
        // A player without a text name is skipped, but one without a text uuid is kept with an
        // empty uuid.
        if (!name || !name->as_string()) continue;
        const auto* uuid = element.find("uuid");
        players.push_back({*name->as_string(), uuid && uuid->as_string() ? *uuid->as_string() : std::string()});
    }
    return players;
}

// Lists the worlds under "saves", the most recently changed first, judged by the modification time
// of each world's level.dat.
std::vector<GameWorld> list_game_worlds(const fs::path& game_home) {
    struct Found {
        GameWorld world;
        std::int64_t modified;
    };
    std::vector<Found> found;
    std::error_code ec;
    fs::directory_iterator it(game_home / "saves", ec);
    if (ec) return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path level = it->path() / "level.dat";
        auto info = platform::followed_entry_info(level);
        // A folder counts as a world only when its level.dat is a file, which leaves out stray
        // files and unrelated folders.
        if (!info || info->kind != platform::EntryKind::File) continue;
        found.push_back({{platform::lossy_text(it->path().filename().native()), it->path()}, info->modified_ns});
        if (ec) break;
    }
    // Stable, so worlds with equal times keep the directory's order.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.modified > b.modified; });
    std::vector<GameWorld> worlds;
    for (auto& f : found) worlds.push_back(std::move(f.world));
    return worlds;
}

}  // namespace servers
