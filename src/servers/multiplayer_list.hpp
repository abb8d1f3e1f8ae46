// The game's own multiplayer list of a game folder (servers.dat).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace servers {

struct ListedServer {
    std::string name;
    std::string address;
    bool hidden = false;
    bool operator==(const ListedServer&) const = default;
};

// The entries with an address; a missing or unreadable file is an empty list.
std::vector<ListedServer> load_server_list(const std::filesystem::path& game_folder);
// A position from 1 among the shown entries (the text trimmed), else the
// first shown entry of that name, else of that address.
platform::Result<ListedServer> find_server_in_list(const std::vector<ListedServer>& list, std::string_view server);
// The listed entry's address, or the text as typed when the list names none.
std::string java_server_address(const std::filesystem::path& game_folder, std::string_view server);

}  // namespace servers
