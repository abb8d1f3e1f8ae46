// The game's multiplayer list: servers.dat of a game folder, edited by load,
// change in memory, save, so the game's Multiplayer screen and the launcher
// see the same servers. Every operation takes the folder and keeps no state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-world/nbt.hpp"

namespace server_list {

// One element of `servers`, a compound kept whole with every tag it had.
using Entries = std::vector<nbt::Tag>;

// The view of one visible entry.
struct ServerListEntry {
    std::string name;
    std::string ip;
    std::optional<std::string> icon;  // the picture's bytes, when its Base64 decodes
    bool operator==(const ServerListEntry&) const = default;
};

struct FoundServer {
    std::size_t position = 0;  // among the visible entries, from 0
    ServerListEntry entry;
};

// The bytes of servers.dat: none when they do not decode; empty bytes are an empty list.
std::optional<Entries> decode_server_list(std::string_view bytes);
// The NBT layer's error text when the list cannot be written.
base::Result<std::string> encode_server_list(const Entries& entries);

// None when servers.dat exists but cannot be read or decoded; a missing or empty file is an empty list.
std::optional<Entries> read_server_list(const std::filesystem::path& folder);
Entries load_server_list(const std::filesystem::path& folder);
// For the official server's merge, which never replaces a list it cannot read.
base::Result<Entries> load_server_list_for_edit(const std::filesystem::path& folder);
// Writes servers.dat_new, copies the old file to servers.dat_old, renames
// into place, holding servers.dat's change lock ("servers.dat.lock" beside
// it). Replaces the whole list: an edit of a list read earlier goes through
// `change_server_list`.
base::Result<void> save_server_list(const Entries& entries, const std::filesystem::path& folder);
// What an edit does with a servers.dat that cannot be read or decoded: the
// player's edits start from an empty list and their save replaces it (the
// save keeps it as servers.dat_old); the official server's merge refuses.
enum class Unreadable { Refuse, StartEmpty };
// One edit of the folder's list: read (an unreadable one as `unreadable`
// says), changed in memory and saved, all under servers.dat's change lock, so
// edits by several launchers at once are all kept. `change` says whether it
// changed anything; only then is the list saved. Waiting in vain for another
// launcher's edit fails with "Could not save the server list: {path of
// servers.dat} is being changed by another launcher; try again".
base::Result<void> change_server_list(const std::filesystem::path& folder,
                                      const std::function<base::Result<bool>(Entries&)>& change,
                                      Unreadable unreadable = Unreadable::Refuse);

// The list steps inside reading, saving and merging; none touches the disk.
// The compound elements of the file's `servers` list, copied in order; others are skipped.
Entries server_list_compounds(const nbt::List& elements);
// One compound tag per entry, copied in order, for the `servers` list to write.
nbt::List server_list_tags(const Entries& entries);
// The visible entries' views, in list order.
std::vector<ServerListEntry> read_server_entries(const Entries& entries);
// Entries on a previous official address move to `official`, as given; of
// the visible ones only the first is kept, and none when `official_shown` is
// set already. `official_shown` is set by the first kept one, `changed` by any match.
void retarget_official_server_entries(Entries& entries, std::string_view official,
                                      const std::vector<std::string>& previous, bool& official_shown, bool& changed);

std::vector<ServerListEntry> copy_server_list(const Entries& entries);
// A position from 1 (text trimmed; "+" allowed), else a name, else an address, both ignoring ASCII case.
base::Result<FoundServer> find_server_in_list(const Entries& entries, std::string_view query);
// Goes after the last visible entry, before the hidden ones at the end; the entry as stored.
base::Result<ServerListEntry> add_server_to_list(Entries& entries, std::string_view name, std::string_view address);
base::Result<ServerListEntry> remove_server_from_list(Entries& entries, std::size_t position);

// ---- the `multiplayer` commands' services, on an instance's folder ----

std::vector<ServerListEntry> list_servers(const std::filesystem::path& folder);
// The entry as it was stored. By default a list that cannot be read is an
// empty one, and the save replaces it (kept as servers.dat_old); with
// `Unreadable::Refuse` it fails with "The server list can't be read." instead.
base::Result<ServerListEntry> add_server(const std::filesystem::path& folder, std::string_view name,
                                         std::string_view address, Unreadable unreadable = Unreadable::StartEmpty);
// The entry `query` names (as `find_server_in_list` reads it), as it was before
// it went; a list that cannot be read is an empty one, so nothing is found.
base::Result<ServerListEntry> remove_server(const std::filesystem::path& folder, std::string_view query);

// Puts the official server on top of a folder's list once, and follows it when its address moves.
base::Result<void> merge_official_server(const std::filesystem::path& folder, std::string_view official,
                                             const std::vector<std::string>& previous);

// Trimmed, ASCII lower case, one trailing ":25565" dropped.
std::string normalize_server_address(std::string_view address);
bool same_server_address(std::string_view a, std::string_view b);
bool is_hidden_server(const nbt::Tag& entry);
std::string entry_text(const nbt::Tag& entry, std::string_view name);
nbt::Tag new_server_compound(std::string_view name, std::string_view address);

// The listed entry's address for a `--server` text, else the text as typed.
std::string java_server_address(const std::filesystem::path& game_folder, std::string_view server);

}  // namespace server_list
