// The official community server on top of each folder's list, once: the
// marker file remembers the address last merged, so a player who removed
// the entry keeps it removed, and lists follow the address when it moves.
#include "base/unicode.hpp"
#include "platform/files.hpp"
#include "server_list/server_list.hpp"

namespace server_list {
namespace fs = std::filesystem;
namespace {

// Brings a folder's list in line with the current official address and records that address in a
// marker file. merge_official_server compares the marker first and does nothing when it matches.
// Otherwise it edits the list under the change lock: old entries are retargeted, and a new one is
// inserted only on the first merge. The marker is written after the list, so a failed edit is
// tried again on the next call.
constexpr std::string_view marker_name = "torvane_official_server.txt";
constexpr std::string_view launcher_entry_name = "Lumeric";

bool names_previous(std::string_view ip, const std::vector<std::string>& previous) {
    for (const auto& old : previous)
        if (!base::unicode::trim(old).empty() && same_server_address(ip, old)) return true;
    return false;
}

bool visible_names(const Entries& entries, std::string_view official) {
    for (const auto& shown : read_server_entries(entries))
        if (same_server_address(shown.ip, official)) return true;
    return false;
}

}  // namespace

void retarget_official_server_entries(Entries& entries, std::string_view official,
                                      const std::vector<std::string>& previous, bool& official_shown, bool& changed) {
    Entries kept;
    kept.reserve(entries.size());
    for (auto& entry : entries) {
        const std::string ip = entry_text(entry, "ip");
        // An entry already on the official address stays untouched, even if that address is also
        // among the previous ones.
        if (same_server_address(ip, official) || !names_previous(ip, previous)) {
            kept.push_back(std::move(entry));
            continue;
        }
        changed = true;
        if (!is_hidden_server(entry)) {
            // Drops a further visible entry. With previous address P, the list P, X, P becomes
            // official, X. Hidden entries are all retargeted and do not count as shown.
            if (official_shown) continue;
            official_shown = true;
        }
        (*entry.get<nbt::Compound>())[u"ip"] = nbt::java_string_from_text(official);
        kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
}

base::Result<void> merge_official_server(const fs::path& folder, std::string_view official_text,
                                             const std::vector<std::string>& previous) {
    const std::string_view official = base::unicode::trim(official_text);
    if (official.empty()) return {};
    const fs::path marker = folder / marker_name;
    auto merged = platform::read_text(marker);
    if (merged && same_server_address(*merged, official)) return {};
    // A marker that exists but cannot be read is not a first merge: entries are retargeted, but
    // none is inserted that the player may have removed.
    const bool first_merge = !merged && merged.error().not_found();

    TORVANE_TRY(change_server_list(folder, [&](Entries& entries) -> base::Result<bool> {
        bool official_shown = visible_names(entries, official);
        bool save = false;
        retarget_official_server_entries(entries, official, previous, official_shown, save);
        // Asked again after retargeting, which may have just produced a visible official entry.
        if (first_merge && !visible_names(entries, official)) {
            entries.insert(entries.begin(), new_server_compound(launcher_entry_name, official));
            save = true;
        }
        return save;
    }));
    return platform::write_atomically(marker, std::string(official) + "\n");
}

}  // namespace server_list
