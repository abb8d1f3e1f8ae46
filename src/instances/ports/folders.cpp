/*
 * Turns pack names into folder names and reads port folders back into `Port` records. `read_port`
 * gathers one folder's JSON files, carried mods and staged packs, and works out the notes and
 * counts from them. The listing functions run over a folder's entries, pass over staging folders
 * and drop what doesn't read, so one bad port can't spoil a list. `read_port_packs_in` takes the
 * short way and opens pack.json alone.
 */
#include "ports/folders.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/files.hpp"
#include "torvane-port-pack/carried.hpp"
#include "torvane-port-pack/inventory.hpp"
#include "platform/staging.hpp"
#include "torvane-port-pack/staging.hpp"

namespace ports {
namespace {

// Plain ranges instead of `std::isalnum`, so the locale has no say and the bytes of a non-ASCII
// letter count as separators.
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

// "Create: Above & Beyond" gives "create", "above", "beyond"; "Don't" gives "don" and "t".
std::vector<std::string> name_words(std::string_view text) {
    std::vector<std::string> words;
    bool in_word = false;
    for (char c : text) {
        if (!ascii_alnum(c)) {
            in_word = false;
            continue;
        }
        // A word is opened only at its first letter or digit, so a run of separators makes no
        // empty word and `back()` always has one to add to.
        if (!in_word) words.emplace_back();
        words.back() += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        in_word = true;
    }
    return words;
}

std::string port_folder_name(std::string_view pack_name) {
    // A file name holds at most 255 bytes on Linux's file systems; a longer
    // name from a pack would fail every folder made of it. The cut leaves room
    // for the "-n" a taken name gets.
    constexpr std::size_t longest = 240;
    auto words = name_words(pack_name);
    // Reached by an empty name and by one wholly in another script, which has no ASCII letters or
    // digits.
    if (words.empty()) return "pack";
    std::string out = words.front();
    // The length is looked at before a word is added, so the last one may overshoot: 238 bytes
    // plus "-abcd" makes 243, cut to 240 below.
    for (std::size_t i = 1; i < words.size() && out.size() < longest; ++i) out += "-" + words[i];
    // The text is ASCII by now, so the cut can't split a character. It can end on a "-", as 239
    // bytes plus "-abc" does, which the next line takes off.
    if (out.size() > longest) out.resize(longest);
    while (out.ends_with('-')) out.pop_back();
    return out;
}

// The set holds views of the keys, so the rows must outlive it and stay unchanged.
std::set<std::string_view> old_layout_keys(const std::vector<torvane_port_pack::Row>& rows) {
    std::set<std::string_view> keys;
    for (const auto& row : rows)
        if (row.old_layout) keys.insert(row.key);
    return keys;
}

void curseforge_key_notes(const std::vector<torvane_port_pack::fetch::Outcome>& fetched,
                          std::vector<std::string>& notes) {
    for (const auto& o : fetched)
        if (o.how == torvane_port_pack::fetch::How::needs_key)
            notes.push_back(fmt::format("{}: CurseForge downloads coming soon", o.key));
}

// Only pack.json is required. Coverage, inventory and the profile's pack report fall back to
// empty, so a port that is imported but not yet ported still reads.
base::Result<Port> read_port(const std::filesystem::path& folder, const torvane_port_pack::ManifestCheck& check) {
    using namespace torvane_port_pack;
    Port port;
    TORVANE_TRY_ASSIGN(port.pack, read_json_file<Pack>(folder / "pack.json"));
    port.name = base::lossy_text(folder.filename().string());
    port.dir = folder;
    port.coverage = read_json_file<std::vector<Row>>(folder / "coverage.json").value_or(std::vector<Row>{});
    const auto inventory =
        read_json_file<std::vector<Record>>(folder / "inventory.json").value_or(std::vector<Record>{});
    auto carried = load_carried_mods(carried_mod_dirs(folder), check);
    port.dev_mods = std::move(carried.accepted);
    port.notes = std::move(carried.messages);
    port.fetched = fetch::load_fetch_outcomes(folder);
    curseforge_key_notes(port.fetched, port.notes);
    const auto listed = read_resource_pack_list(folder);
    const auto profile = read_json_file<Report>(folder / "profile-resourcepacks.json").value_or(Report{});
    for (const auto* files : {&listed, &profile.files})
        for (const auto& [file, outcome] : *files)
            if (outcome.state != StagingState::available)
                port.notes.push_back(fmt::format("{}: {}: {}", file, state_title(outcome.state), outcome.detail));
    // `unique` drops only neighbours that are equal, so the sort has to come first; a pack
    // reported alike in both lists is then noted once.
    std::sort(port.notes.begin(), port.notes.end());
    port.notes.erase(std::unique(port.notes.begin(), port.notes.end()), port.notes.end());
    port.packs_ready = staged_resource_packs(folder).size();
    for (const auto& file : port.pack.files) {
        // The first part of the path: "resourcepacks/faithful.zip" gives "resourcepacks". Without
        // a slash `find` gives `npos` and the whole path is compared.
        std::string_view top = std::string_view(file.path).substr(0, file.path.find('/'));
        if (top == "resourcepacks" && file.client != "unsupported") ++port.packs_in_pack;
    }
    // Views into `port.coverage`, which must not change until the count below is done.
    const auto kept_back = old_layout_keys(port.coverage);
    for (const auto& record : inventory)
        if (record.class_ == "content" && record.tier == "data" && !kept_back.contains(record.key)) ++port.portable;
    return port;
}

// The `error_code` forms keep a missing or unreadable folder from throwing; an error midway ends
// the listing with what was found so far.
std::vector<Port> read_ports(const std::filesystem::path& folder, const torvane_port_pack::ManifestCheck& check) {
    std::vector<Port> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A port still being imported, or what a killed import left.
        if (platform::is_staging_name(it->path().filename().string())) continue;
        if (auto port = read_port(it->path(), check)) found.push_back(std::move(*port));
    }
    return found;
}

namespace {

// Stable, so ports whose names differ only in ASCII case keep their listing order.
void sort_by_display_name(std::vector<Port>& ports) {
    std::stable_sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) {
        return ascii_lower(a.display_name()) < ascii_lower(b.display_name());
    });
}

}  // namespace

std::vector<Port> read_ports_in(const std::filesystem::path& folder, const torvane_port_pack::ManifestCheck& check) {
    auto found = read_ports(folder, check);
    sort_by_display_name(found);
    return found;
}

// Notes, carried mods and counts stay empty or zero here, so a zero `portable` says nothing about
// the port; use `read_port` before deciding on it.
std::vector<Port> read_port_packs_in(const std::filesystem::path& folder) {
    std::vector<Port> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (platform::is_staging_name(it->path().filename().string())) continue;
        auto pack = read_json_file<torvane_port_pack::Pack>(it->path() / "pack.json");
        if (!pack) continue;
        Port port;
        port.pack = std::move(*pack);
        port.name = base::lossy_text(it->path().filename().string());
        port.dir = it->path();
        found.push_back(std::move(port));
    }
    sort_by_display_name(found);
    return found;
}

}  // namespace ports
