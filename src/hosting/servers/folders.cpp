// Server folders: their names, the settings read from them, free ports.
#include <cerrno>
#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/durable.hpp"
#include "platform/environment.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/sockets.hpp"
#include "platform/staging.hpp"
#include "platform/walk.hpp"
#include "platform/entries.hpp"
#include "servers/servers.hpp"
#include "toml/value.hpp"

namespace servers {
namespace fs = std::filesystem;

// Letters and digits are kept in lower case, and each run of anything else becomes one dash,
// trimmed at both ends. "Été 2!" first gives "-t-2-" and then "t-2"; "!!!" leaves nothing and
// becomes "server".
std::string server_folder_slug(std::string_view name) {
    const auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!name.empty() && is_space(name.front())) name.remove_prefix(1);
    while (!name.empty() && is_space(name.back())) name.remove_suffix(1);
    std::string slug;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80) {
            // One dash for the whole character, whatever its length.
            while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) ++i;
        }
        if (std::isalpha(c) && c < 0x80) slug += static_cast<char>(std::tolower(c));
        else if (c >= '0' && c <= '9') slug += static_cast<char>(c);
        else if (slug.empty() || slug.back() != '-') slug += '-';
    }
    while (!slug.empty() && slug.front() == '-') slug.erase(slug.begin());
    // A file name holds at most 255 bytes on Linux's file systems; the cut
    // leaves room for the "-n" a taken name gets.
    constexpr std::size_t longest = 240;
    // The slug is plain ASCII by now, so the cut can't split a character. It can end on a dash,
    // which is why the trailing dashes are trimmed after it.
    if (slug.size() > longest) slug.resize(longest);
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug.empty() ? "server" : slug;
}

base::Result<fs::path> new_server_folder(const fs::path& launcher_home, std::string_view name) {
    const fs::path parent = launcher_home / "servers";
    TORVANE_TRY(platform::create_folders(parent));
    const std::string slug = server_folder_slug(name);
    for (unsigned n = 1;; ++n) {
        const fs::path candidate = parent / (n == 1 ? slug : fmt::format("{}-{}", slug, n));
        // Making the folder is itself the test for a taken name, with no gap between check and
        // creation. "My server" tries my-server, then my-server-2 and so on; an error other than
        // EEXIST ends the loop.
        auto made = platform::make_folder(candidate);
        if (made) return candidate;
        if (made.error().os_code() != EEXIST) return base::fail(made.error());
    }
}

// Clears what interrupted creations left behind. Nothing is reported: a folder that can't be read
// or a mark that can't be locked is passed over.
void sweep_unfinished_server_folders(const fs::path& launcher_home) {
    const fs::path parent = launcher_home / "servers";
    auto folder = platform::Folder::open(parent);
    if (!folder) return;
    auto names = folder->names();
    if (!names) return;
    std::optional<std::vector<Entry>> listed;
    for (const auto& name : *names) {
        // Staging folders have their own sweep at the end of this function.
        if (platform::is_staging_name(name)) continue;
        const fs::path mark = parent / name / std::string(unfinished_mark);
        auto info = platform::entry_info(mark);
        // No mark means the folder is not a creation in progress, so it is left alone.
        if (!info || info->kind != platform::EntryKind::File) continue;
        // Held: a creation still under way.
        auto held = platform::open_locked(mark, platform::LockMode::Exclusive);
        if (!held) continue;
        // Loaded at the first abandoned mark and then reused, so a sweep that finds none doesn't
        // read the list.
        if (!listed) listed = load_servers(launcher_home);
        const bool on_list = std::ranges::any_of(*listed, [&](const Entry& e) { return same_server_path(e.dir, parent / name); });
        // On the list means the creation got far enough to be kept, so only its mark goes.
        // Otherwise the whole folder is removed.
        if (on_list) (void)platform::remove_file(mark);
        else (void)folder->remove_tree(name);
    }
    platform::sweep_staging_folders(parent);
}

base::Result<NewServerFolder> begin_server_folder(const fs::path& launcher_home, std::string_view name) {
    const fs::path parent = launcher_home / "servers";
    TORVANE_TRY(platform::create_folders(parent));
    sweep_unfinished_server_folders(launcher_home);
    // The folder appears with its mark in it, so no kill leaves one without.
    TORVANE_TRY_ASSIGN(auto staged, platform::StagingFolder::make(parent));
    // Locked while the folder still has its staging name. Once it appears under its final name,
    // another sweep finds the mark held and leaves it.
    TORVANE_TRY_ASSIGN(auto mark, platform::open_locked(staged.path() / std::string(unfinished_mark),
                                                        platform::LockMode::Exclusive));
    const std::string slug = server_folder_slug(name);
    for (unsigned n = 1;; ++n) {
        const std::string candidate = n == 1 ? slug : fmt::format("{}-{}", slug, n);
        auto placed = staged.place(candidate);
        // The lock moves into the result, so the caller keeps the folder from being swept for as
        // long as it holds that object.
        if (placed) return NewServerFolder{parent / candidate, std::move(mark)};
        if (placed.error().os_code() != EEXIST) return base::fail(placed.error());
    }
}

void finish_server_folder(NewServerFolder& made) {
    (void)platform::remove_file(made.folder / std::string(unfinished_mark));
    // Lets go of the lock, after the mark file has been removed.
    made.mark = {};
}

// Gives nothing if the file can't be read or parsed, has no world table, or holds a game_mode that
// is no string.
std::optional<std::string> read_server_game_mode(const fs::path& folder) {
    auto text = platform::read_text(folder / "server.toml");
    if (!text) return std::nullopt;
    auto document = torvane_toml::parse(*text);
    if (!document) return std::nullopt;
    const auto* world = document->find("world");
    if (!world || world->kind != torvane_toml::Value::Kind::Table) return std::nullopt;
    const auto* mode = world->find("game_mode");
    if (!mode || mode->kind != torvane_toml::Value::Kind::String) return std::nullopt;
    return mode->text;
}

// Tries start up to 65534, skipping the used ports before probing: with 8130 and 8131 used, a
// start of 8130 gives 8132 if that is free. When no port fits, start itself comes back, so the
// result is not proof of a free port.
std::uint16_t pick_free_port(std::uint16_t start, const std::vector<std::uint16_t>& used) {
    const char* address = platform::env::text("TORVANE_TEST_LOOPBACK") == "1" ? "127.0.0.1" : "0.0.0.0";
    if (start == 65535) return start;
    for (std::uint32_t port = start; port <= 65534; ++port) {
        if (std::find(used.begin(), used.end(), port) != used.end()) continue;
        if (platform::tcp_port_free(address, static_cast<std::uint16_t>(port))) return static_cast<std::uint16_t>(port);
    }
    return start;
}

// The first folder given wins and is returned as it stands, without a check that it exists.
fs::path server_root_dir(const fs::path& launcher_home, const std::optional<fs::path>& explicit_folder,
                         const std::optional<fs::path>& setting) {
    if (explicit_folder) return *explicit_folder;
    if (setting) return *setting;
    return launcher_home / "server";
}

}  // namespace servers
