// The Multiplayer tab as plain data: the saved servers of the instance's
// servers.dat with each address's status ping, the header that counts them,
// and which addresses still want a ping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/home/home_lists.hpp"

namespace home {

using launcher_view::ServerPing;
using launcher_view::ServerPings;

struct SavedServer {
    std::string name;
    std::string address;
    bool icon = false;
};

struct ServerRow {
    // "server-{position}".
    std::string key;
    std::string title;
    // The address, then " · {online} of {max}" or " · Offline" once pinged.
    std::string detail;
    // Green for a server that answered, else the neutral grey.
    bool online = false;
    // False only for a server that did not answer.
    bool joinable = true;
    bool operator==(const ServerRow&) const = default;
};
std::vector<ServerRow> server_rows(const std::vector<SavedServer>& servers, const ServerPings& pings);

// "1 server in {name}", "{count} servers in {name}"; none with no server and
// the form closed (the tab then says there is none, on one line with its link).
std::optional<std::string> servers_header(std::size_t count, std::string_view instance, bool form_open);

// The addresses without a ping yet, in list order, each once: the list's
// pings start only for these, so an address is asked once per list.
std::vector<std::string> addresses_to_ping(const std::vector<SavedServer>& servers, const ServerPings& pings);

}  // namespace home
