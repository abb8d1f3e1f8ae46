// servers.json: the hosted servers' list, read afresh and written whole.
#include <fmt/format.h>

#include "base/utf8.hpp"
#include "json/codec.hpp"
#include "platform/entries.hpp"
#include "platform/file_change.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"
#include "platform/path_steps.hpp"
#include "servers/servers.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view lost_servers = "the hosted servers it named are not listed until they are added again";

struct Read {
    std::vector<Entry> entries;
    bool broken = false;  // something is there that a save would lose
    bool kept = false;    // and a copy of it is kept, so a save may replace it
};

// A list that does not load is kept under a name of its own before a save
// can replace it, so a second breakage never takes the first one's copy.
Read read_list(const fs::path& file) {
    auto bytes = platform::read_bytes(file);
    if (!bytes && bytes.error().not_found()) return {};
    if (bytes)
        if (auto entries = parse_server_entries_json(*bytes)) return {std::move(*entries), false, false};
    // Nothing there to keep, or a folder in its place, no file of the
    // player's: the save fails on it.
    if (!platform::holds_a_file_to_keep(file)) return {};
    const auto copy = platform::keep_unreadable(file, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt,
                                                lost_servers);
    return {{}, true, copy.has_value()};
}

std::vector<std::string> components(const fs::path& path) {
    std::vector<std::string> parts;
    const std::string& text = path.native();
    std::size_t start = 0;
    if (!text.empty() && (text[0] == '/' || text[0] == '\\')) parts.emplace_back("/");
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("/\\", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A leading "." says the path is relative to here and stays; later ones say nothing.
        if (!part.empty() && (part != "." || (start == 0 && parts.empty()))) parts.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

fs::path servers_file(const fs::path& launcher_home) { return launcher_home / "servers.json"; }

bool same_server_path(const fs::path& a, const fs::path& b) { return components(a) == components(b); }

std::vector<Entry> present_server_entries(std::vector<Entry> entries) {
    std::erase_if(entries, [](const Entry& entry) {
        if (entry.host) return false;
        std::error_code ec;
        return !fs::is_directory(entry.dir, ec);
    });
    return entries;
}

void without_server_entry(std::vector<Entry>& entries, const Entry& entry) {
    std::erase_if(entries, [&](const Entry& e) { return e.host == entry.host && same_server_path(e.dir, entry.dir); });
}

void without_local_server(std::vector<Entry>& entries, const fs::path& folder) {
    std::erase_if(entries, [&](const Entry& e) { return !e.host && same_server_path(e.dir, folder); });
}

std::vector<Entry> load_servers(const fs::path& launcher_home) {
    return present_server_entries(read_list(servers_file(launcher_home)).entries);
}

namespace {

// The folder made and servers.json's change lock held.
base::Result<platform::ChangeLock> lock_servers(const fs::path& launcher_home) {
    TORVANE_TRY(platform::create_folders(launcher_home));
    return platform::lock_for_change(servers_file(launcher_home));
}

// The caller holds the lock.
base::Result<void> write_servers(const fs::path& launcher_home, const std::vector<Entry>& entries) {
    for (const auto& entry : entries)
        if (!base::is_utf8(entry.dir.native()))
            return base::fail("path contains invalid UTF-8 characters");
    const fs::path file = servers_file(launcher_home);
    if (const auto read = read_list(file); read.broken && !read.kept)
        return base::fail(fmt::format("{} could not be read and no copy of it could be kept, so it is not written "
                                      "over: move it away and try again.",
                                      base::display(file)));
    return platform::write_atomically(file, json::to_string_pretty(entries), launcher_home / "servers.json.tmp");
}

}  // namespace

base::Result<void> save_servers(const fs::path& launcher_home, const std::vector<Entry>& entries) {
    TORVANE_TRY_ASSIGN(const auto lock, lock_servers(launcher_home));
    return write_servers(launcher_home, entries);
}

base::Result<void> change_servers(const fs::path& launcher_home,
                                  const std::function<void(std::vector<Entry>&)>& change) {
    TORVANE_TRY_ASSIGN(const auto lock, lock_servers(launcher_home));
    auto entries = load_servers(launcher_home);
    change(entries);
    return write_servers(launcher_home, entries);
}

base::Result<void> add_server_entry(const fs::path& launcher_home, const Entry& entry) {
    return change_servers(launcher_home, [&](std::vector<Entry>& entries) {
        without_server_entry(entries, entry);
        entries.push_back(entry);
    });
}

base::Result<void> remove_server_entry(const fs::path& launcher_home, const fs::path& folder) {
    return change_servers(launcher_home, [&](std::vector<Entry>& entries) { without_local_server(entries, folder); });
}

std::optional<Entry> find_server(const std::vector<Entry>& entries, std::string_view text) {
    // One pass: the first entry named so or kept in that folder wins, so a
    // folder argument never jumps over an earlier server it names.
    const fs::path folder{std::string(text)};
    for (const auto& entry : entries)
        if (entry.name == text || same_server_path(entry.dir, folder)) return entry;
    return std::nullopt;
}

}  // namespace servers
