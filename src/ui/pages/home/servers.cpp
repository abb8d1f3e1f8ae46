/*
 * Joins the saved servers with the ping results, which are looked up by address, to give the list
 * its rows, its header and the addresses still to ask. A ping entry may exist before its answer
 * does: rows wait until it is done, while the choice of addresses to ping goes by its mere
 * presence.
 */
#include "home/servers.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"

namespace home {

std::vector<ServerRow> server_rows(const std::vector<SavedServer>& servers, const ServerPings& pings) {
    std::vector<ServerRow> rows;
    rows.reserve(servers.size());
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const auto& server = servers[i];
        // The key comes from the position, so two servers saved with the same address still get
        // different keys.
        ServerRow row{"server-" + std::to_string(i), server.name, server.address};
        // Without a finished ping the row keeps its defaults: the bare address, grey, and
        // joinable.
        if (const auto ping = pings.find(server.address); ping != pings.end() && ping->second.done) {
            if (ping->second.answered) {
                row.detail += " \u00b7 " + i18n::translate_with("{online} of {max}",
                                                                 {{"online", std::to_string(ping->second.online)},
                                                                  {"max", std::to_string(ping->second.max)}});
                row.online = true;
            } else {
                row.detail += " \u00b7 " + std::string(i18n::translate("Offline"));
                row.joinable = false;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// With the form open and nothing saved this gives "0 servers in {name}".
std::optional<std::string> servers_header(std::size_t count, std::string_view instance, bool form_open) {
    if (count == 0 && !form_open) return std::nullopt;
    if (count == 1) return i18n::translate_with("1 server in {name}", {{"name", instance}});
    return i18n::translate_with("{count} servers in {name}", {{"count", std::to_string(count)}, {"name", instance}});
}

std::vector<std::string> addresses_to_ping(const std::vector<SavedServer>& servers, const ServerPings& pings) {
    std::vector<std::string> out;
    // An address whose ping is still under way is skipped too, provided its entry is already in
    // the map. The search through the output drops repeats: a, b, a gives a, b.
    for (const auto& server : servers)
        if (!pings.contains(server.address) && std::ranges::find(out, server.address) == out.end())
            out.push_back(server.address);
    return out;
}

}  // namespace home
