// The game's own multiplayer list (servers.dat of a game folder), read only
// as far as joining a listed server at start needs it.
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "platform/unicode.hpp"
#include "servers/multiplayer_list.hpp"
#include "torvane-world/nbt.hpp"

namespace servers {
namespace {

// Gives nothing both when the tag is absent and when it holds another type than a string.
std::optional<std::string> text_at(const nbt::Tag& entry, std::string_view name) {
    const nbt::Tag* tag = nbt::nbt_compound_get(entry, name);
    const nbt::JavaString* text = tag ? tag->get<nbt::JavaString>() : nullptr;
    if (!text) return std::nullopt;
    return nbt::java_string_to_text(*text);
}

// The whole text must be a number: "3" and "+3" give 3, while "3a", "-1", an empty text or a
// number too large for size_t give nothing. The plus is removed by hand because from_chars does
// not accept one.
std::optional<std::size_t> position(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<ListedServer> load_server_list(const std::filesystem::path& game_folder) {
    std::vector<ListedServer> out;
    auto bytes = platform::read_bytes(game_folder / "servers.dat", 16u << 20);
    if (!bytes) return out;
    auto read = nbt::nbt_read(*bytes);
    if (!read) return out;
    const nbt::Tag* list = nbt::nbt_compound_get(read->root.tag, "servers");
    const nbt::List* entries = list ? list->get<nbt::List>() : nullptr;
    if (!entries) return out;
    for (const auto& entry : *entries) {
        // The address is what joining needs, so an entry without one is dropped; a missing name
        // merely becomes empty.
        auto address = text_at(entry, "ip");
        if (!address) continue;
        const nbt::Tag* hidden = nbt::nbt_compound_get(entry, "hidden");
        const std::int8_t* flag = hidden ? hidden->get<std::int8_t>() : nullptr;
        // An entry is hidden only when the tag is a byte other than 0; without the tag, or with
        // another type, it is shown.
        out.push_back({text_at(entry, "name").value_or(""), *address, flag && *flag != 0});
    }
    return out;
}

platform::Result<ListedServer> find_server_in_list(const std::vector<ListedServer>& list, std::string_view server) {
    auto text = platform::unicode::trim(server);
    // Points into `list`, without copies. Hidden entries take no position: with A, hidden B and C,
    // "2" finds C.
    std::vector<const ListedServer*> shown;
    for (const auto& entry : list)
        if (!entry.hidden) shown.push_back(&entry);
    // A valid position wins over a server whose name is that number. With three shown entries, "0"
    // and "4" are out of range and are tried as a name, then as an address.
    if (auto n = position(text); n && *n >= 1 && *n <= shown.size()) return *shown[*n - 1];
    for (const auto* entry : shown)
        if (entry->name == text) return *entry;
    for (const auto* entry : shown)
        if (entry->address == text) return *entry;
    return platform::fail(fmt::format("No server {} in the list", server));
}

std::string java_server_address(const std::filesystem::path& game_folder, std::string_view server) {
    // Reads servers.dat anew at each call, so changes made by the game are seen.
    auto found = find_server_in_list(load_server_list(game_folder), server);
    return found ? found->address : std::string(server);
}

}  // namespace servers
