// Lookups that ask no server program: the background task, this computer's
// network address and the player lists.

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/sockets.hpp"
#include "base/text.hpp"
#include "servers/hosting.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace {

// A file that can't be read, bad JSON and a top value other than an array all give nullopt, so
// callers can't tell which it was.
std::optional<json::Array> read_list_file(const fs::path& file) {
    auto bytes = platform::read_bytes(file);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value || !value->as_array()) return std::nullopt;
    return std::move(*value->as_array());
}

}  // namespace

// Each character that is no ASCII letter or digit becomes one hyphen, inner runs stay and the ends
// are trimmed: "My Server (2)" gives "my-server--2-", then "torvane-server-my-server--2".
std::string server_task_name(const fs::path& folder) {
    fs::path last = folder;
    // "/srv/alpha/" ends in an empty filename; its parent path "/srv/alpha" gives "alpha".
    if (!last.has_filename()) last = last.parent_path();
    // A root folder has no name of its own, so it ends up as "torvane-server-server".
    const std::string text = last == last.root_path() ? std::string() : base::lossy_text(last.filename().native());
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Skips the UTF-8 continuation bytes, so a character of several bytes such as "é" makes
        // one hyphen and not two.
        if (c >= 0x80)
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
        if (c < 0x80 && std::isalpha(c)) name += static_cast<char>(std::tolower(c));
        else if (c >= '0' && c <= '9') name += static_cast<char>(c);
        else name += '-';
    }
    const auto first = name.find_first_not_of('-');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of('-') - first + 1);
    return "torvane-server-" + (name.empty() ? std::string("server") : name);
}

// False also covers a systemctl that couldn't be run or didn't finish in time, so it doesn't prove
// that the task is missing.
bool server_task_exists(const fs::path& folder, std::optional<std::chrono::milliseconds> timeout) {
    // The server program's "service install" makes a user unit of this name.
    platform::Command command;
    command.argv = {"systemctl", "--user", "is-enabled", "--quiet", server_task_name(folder) + ".service"};
    command.environment = platform::inherited_environment();
    auto finished = platform::run(std::move(command), timeout);
    return finished && !finished->timed_out && finished->status.success();
}

std::optional<std::string> local_lan_address() {
    auto address = platform::routed_local_address("192.0.2.1", 9);
    if (!address) return std::nullopt;
    // An unspecified or loopback address means nothing to another computer on the network, so it
    // counts as no address.
    if (*address == "0.0.0.0" || address->starts_with("127.") || *address == "::" || *address == "::1")
        return std::nullopt;
    return address;
}

std::vector<std::string> player_names(const json::Array& elements) {
    std::vector<std::string> names;
    for (const auto& element : elements)
        if (const auto* name = element.find("name"); name && name->as_string()) names.push_back(*name->as_string());
    return names;
}

// The name is required and the uuid optional: {"name": "Ann"} is kept with an empty uuid, while an
// element with only a uuid is skipped.
std::vector<ListedPlayer> whitelist_entries(const json::Array& elements) {
    std::vector<ListedPlayer> players;
    for (const auto& element : elements) {
        const auto* name = element.find("name");
        if (!name || !name->as_string()) continue;
        const auto* uuid = element.find("uuid");
        players.push_back({*name->as_string(), uuid && uuid->as_string() ? *uuid->as_string() : std::string()});
    }
    return players;
}

// An empty result means either no named players or a list that couldn't be read.
std::vector<std::string> read_player_list(const fs::path& folder, std::string_view file) {
    auto list = read_list_file(folder / std::string(file));
    return list ? player_names(*list) : std::vector<std::string>{};
}

std::vector<ListedPlayer> read_player_entries(const fs::path& folder, std::string_view file) {
    auto list = read_list_file(folder / std::string(file));
    return list ? whitelist_entries(*list) : std::vector<ListedPlayer>{};
}

}  // namespace servers
