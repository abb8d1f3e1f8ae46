/*
 * Groups jar entries by lower-cased name and brings each group to disk, either at once or as
 * staged copies for the caller to commit. Staging tries the cheapest way first: a direct write
 * where nothing exists, then a match against remembered stamps, and last a comparison with the
 * file itself.
 */
#include <unordered_map>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/path_steps.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"

namespace torvane_prepare {

// Names differing only in case can mean the same file on a case-insensitive disk, so they share a
// group and are handled in order. "A/x", "b", "a/X" become two groups: the first and third
// together, then "b".
std::vector<EntryGroup> group_by_lower_name(std::vector<EntryCopy> entries) {
    std::vector<EntryGroup> groups;
    std::unordered_map<std::string, std::size_t> by_key;
    for (auto& entry : entries) {
        // groups.size() is the index a new group will receive, so it has to be read before the
        // group is added.
        auto [at, added] = by_key.try_emplace(base::lower_text(entry.name), groups.size());
        if (added) groups.emplace_back();
        groups[at->second].push_back(std::move(entry));
    }
    return groups;
}

base::Result<Done> copy_entry_group(const Archive& client_jar, const EntryGroup& group) {
    for (const auto& entry : group) TORVANE_TRY(extract_if_changed(client_jar, entry.name, entry.destination));
    return Done{};
}

namespace {

// Nothing to lose under a name nobody has taken yet: the file is written
// there directly, and the note tells a later boot to check it.
base::Result<bool> write_straight(const Archive& jar, const ArchiveEntry& from, const std::filesystem::path& destination,
                                  StraightWrites& straight) {
    TORVANE_TRY_ASSIGN(const auto there, platform::followed_entry_info(destination));
    // False means nothing was written, and the caller goes on to the staged route.
    if (there.kind != platform::EntryKind::Missing) return false;
    if (!straight.allow()) return false;
    if (const auto parent = destination.parent_path(); !parent.empty()) {
        auto made = mkdir(parent);
        if (!made) return base::fail(made.error().os_code() ? base::file_error(destination, made.error().os_code())
                                                            : made.error());
    }
    TORVANE_TRY_ASSIGN(const auto bytes, jar.read(from));
    return write_unflushed_file(destination, bytes);
}

}  // namespace

// Padded to eight digits, so 0x1a2b is "00001a2b"; the stamp table's values must have this same
// form to match.
std::string crc_text(std::uint32_t crc) { return fmt::format("{:08x}", crc); }

// seen is indexed by each entry's at, so it must already be large enough for them all.
base::Result<std::vector<StagedEntry>> stage_entry_group(const Archive& client_jar, const EntryGroup& group,
                                                         const StampTable* known,
                                                         std::vector<std::optional<FileStamp>>& seen,
                                                         StraightWrites* straight) {
    std::vector<StagedEntry> staged;
    for (const auto& entry : group) {
        if (const ArchiveEntry* from = client_jar.find(entry.name); straight && from) {
            TORVANE_TRY_ASSIGN(const bool written, write_straight(client_jar, *from, entry.destination, *straight));
            if (written) {
                seen[entry.at] = file_stamp(entry.destination);
                continue;
            }
        }
        if (const ArchiveEntry* from = client_jar.find(entry.name); known && from) {
            const auto now = file_stamp(entry.destination);
            // The file's content goes unread only if its size matches the jar and the CRC noted
            // under its present stamp is the entry's.
            if (now && now->size == from->size && known->value(entry.name, *now) == crc_text(from->crc)) {
                seen[entry.at] = now;
                continue;
            }
        }
        TORVANE_TRY_ASSIGN(auto copy, stage_if_changed(client_jar, entry.name, entry.destination, Flush::by_caller));
        // A staged entry gets no stamp in seen, because the file in place has yet to be replaced.
        if (copy) staged.push_back({entry.at, std::move(*copy)});
        else if (known) seen[entry.at] = file_stamp(entry.destination);
    }
    return staged;
}

}  // namespace torvane_prepare
