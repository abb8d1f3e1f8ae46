/*
 * Reads the server list of a folder and adds or removes one entry. Both changes run as a callback
 * inside change_server_list, which passes in the entries to edit; the affected entry comes out
 * through a captured local.
 */
#include "server_list/server_list.hpp"

namespace server_list {

std::vector<ServerListEntry> list_servers(const std::filesystem::path& folder) {
    return copy_server_list(load_server_list(folder));
}

base::Result<ServerListEntry> add_server(const std::filesystem::path& folder, std::string_view name,
                                         std::string_view address, Unreadable unreadable) {
    ServerListEntry added;
    TORVANE_TRY(change_server_list(folder, [&](Entries& entries) -> base::Result<bool> {
        TORVANE_TRY_ASSIGN(added, add_server_to_list(entries, name, address));
        return true;
    }, unreadable));
    return added;
}

base::Result<ServerListEntry> remove_server(const std::filesystem::path& folder, std::string_view query) {
    ServerListEntry removed;
    TORVANE_TRY(change_server_list(folder, [&](Entries& entries) -> base::Result<bool> {
        // Looked up inside the callback, so the position belongs to the same entries the removal
        // works on.
        TORVANE_TRY_ASSIGN(auto found, find_server_in_list(entries, query));
        TORVANE_TRY_ASSIGN(removed, remove_server_from_list(entries, found.position));
        return true;
    }, Unreadable::StartEmpty));
    return removed;
}

}  // namespace server_list
