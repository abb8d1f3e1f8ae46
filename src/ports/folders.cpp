/*
 * Turns folders on disk into `Port` values and pack names into folder names. `read_ports_in` hands
 * each directory entry to `read_port`, which needs a readable pack.json and then gathers carried
 * mods, fetch outcomes and staging reports. Problems found after pack.json do not fail the port:
 * they end up in `notes`, which is sorted and stripped of repeats last, once every source has
 * added its lines.
 */
#include "ports/folders.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "platform/text.hpp"
#include "torvane-port-pack/carried.hpp"
#include "torvane-port-pack/staging.hpp"

namespace ports {
namespace {

// Unlike `std::isalnum`, this ignores the locale and takes negative `char` values, so each byte of
// a non-ASCII UTF-8 letter counts as a separator.
bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::filesystem::path ports_dir(const std::filesystem::path& game_home) { return game_home / "ports"; }
std::filesystem::path port_home_dir(const std::filesystem::path& port_folder) { return port_folder / "home"; }

// "My Pack 2.0!" gives "my-pack-2-0". Different names can share a result: "A b" and "a-B" both
// give "a-b".
std::string port_folder_name(std::string_view pack_name) {
    std::string out;
    bool in_run = false;
    for (char c : pack_name) {
        if (ascii_alnum(c)) {
            // The dash is written when a new run starts, not when one ends, so leading and
            // trailing separators leave no dash behind.
            if (!in_run && !out.empty()) out += '-';
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            in_run = true;
        } else {
            in_run = false;
        }
    }
    return out.empty() ? std::string("pack") : out;
}

platform::Result<Port> read_port(const std::filesystem::path& folder, const torvane_port_pack::ManifestCheck& check) {
    TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(folder / "pack.json"));
    auto pack = torvane_port_pack::parse_pack_json(bytes);
    if (!pack) return platform::fail(fmt::format("{}: {}", platform::display(folder / "pack.json"), pack.error().text()));
    Port port;
    // `filename()` is empty for a path ending in a slash, so pass the folder without one. The
    // lossy text is for showing; `dir` keeps the real path.
    port.name = platform::lossy_text(folder.filename().string());
    port.dir = folder;
    port.pack = std::move(*pack);
    auto carried = torvane_port_pack::load_carried_mods(carried_mod_dirs(folder), check);
    port.dev_mods = std::move(carried.accepted);
    port.notes = std::move(carried.messages);
    port.fetched = torvane_port_pack::fetch::load_fetch_outcomes(folder);
    for (const auto& o : port.fetched)
        if (o.how == torvane_port_pack::fetch::How::needs_key)
            port.notes.push_back(fmt::format("{}: CurseForge downloads coming soon", o.key));
    // Indexed by the numeric value of `StagingState`, so the order here has to follow that enum.
    static constexpr std::string_view states[] = {"Available", "Missing", "Failed", "Conflict", "Unsupported"};
    // Both reports are optional: one that cannot be read or parsed is skipped and adds no note.
    for (auto name : {"resourcepacks.json", "profile-resourcepacks.json"}) {
        auto bytes = platform::read_bytes(folder / name);
        if (!bytes) continue;
        auto report = torvane_port_pack::parse_report_json(*bytes);
        if (!report) continue;
        for (const auto& [file, outcome] : report->files)
            if (outcome.state != torvane_port_pack::StagingState::available)
                port.notes.push_back(fmt::format("{}: {}: {}", file, states[static_cast<std::size_t>(outcome.state)],
                                                 outcome.detail));
    }
    // `std::unique` drops only neighbouring repeats, hence the sort first. A file with the same
    // outcome in both reports then gives one note.
    std::sort(port.notes.begin(), port.notes.end());
    port.notes.erase(std::unique(port.notes.begin(), port.notes.end()), port.notes.end());
    return port;
}

std::vector<Port> read_ports_in(const std::filesystem::path& folder, const torvane_port_pack::ManifestCheck& check) {
    std::vector<Port> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // Entries that do not read as a port are passed over without a message. A listing error midway
    // ends the loop but keeps the ports found so far.
    for (; !ec && it != end; it.increment(ec))
        if (auto port = read_port(it->path(), check)) found.push_back(std::move(*port));
    // Lower-casing puts "alpha" before "Zeta", which plain byte order would reverse. Equal names
    // stay in directory order, which the file system decides.
    std::stable_sort(found.begin(), found.end(), [](const Port& a, const Port& b) {
        return ascii_lower(a.display_name()) < ascii_lower(b.display_name());
    });
    return found;
}

}  // namespace ports
