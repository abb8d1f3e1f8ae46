/*
 * Looks up jar entries by name, collects JSON resources under a prefix, and puts single entries on
 * disk when the destination differs. Both ways to disk first compare the destination's size and
 * CRC-32 with the entry's, so an unchanged file costs no read of the archive entry. They part at
 * the end: `extract_if_changed` writes the file itself, while `stage_if_changed` hands a staged
 * copy to its caller.
 */
#include "torvane-prepare/jar_reads.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "platform/zip_library.hpp"
#include "torvane-prepare/files.hpp"

namespace torvane_prepare {
namespace {

// Uses the zip library's own wording for a missing entry. If the library is not available, the
// text says that instead.
std::string no_such_entry() {
    auto api = platform::zip::api();
    return api ? (*api)->code_text(ZIP_ER_NOENT) : api.error().message();
}

base::Result<const ArchiveEntry*> entry_named(const Archive& archive, std::string_view name) {
    const ArchiveEntry* entry = archive.find(name);
    if (!entry) return base::fail(fmt::format("{}: {}", name, no_such_entry()));
    return entry;
}

// Whether the file holds `size` bytes whose CRC-32 is `crc`; a failure is the system's text alone.
base::Result<bool> holds(const std::filesystem::path& path, std::uint64_t size, std::uint32_t crc) {
    // Rebuilds a system error from its text and code, dropping the path; errors without a code
    // pass through unchanged.
    auto text_only = [](const base::Error& error) {
        return error.os_code() ? base::Error(base::system_text(error.os_code()), error.os_code()) : error;
    };
    auto info = platform::followed_entry_info(path);
    if (!info) return base::fail(text_only(info.error()));
    // A missing destination is an ordinary "no", not a failure. A different size also answers
    // without opening the file.
    if (info->kind == platform::EntryKind::Missing || info->size != size) return false;
    auto file = platform::open_file(path, platform::Access::Read, {.no_wait = true});
    if (!file) return base::fail(text_only(file.error()));
    std::uint32_t sum = 0;
    // The sum is carried from block to block, so a large file never sits in memory whole. An empty
    // file leaves the loop at once with sum 0, which is the CRC-32 of no bytes.
    char buffer[16384];
    for (;;) {
        auto n = platform::read_some(file->get(), buffer, sizeof buffer, path);
        if (!n) return base::fail(text_only(n.error()));
        if (*n == 0) break;
        sum = crc32(sum, std::string_view(buffer, *n));
    }
    return sum == crc;
}

}  // namespace

base::Result<SharedArchive> open_archive(const std::filesystem::path& path) { return Archive::open(path); }

std::vector<std::string> entry_names(const Archive& archive) {
    std::vector<std::string> names;
    names.reserve(archive.entries().size());
    for (const auto& entry : archive.entries()) names.push_back(entry.name);
    return names;
}

base::Result<std::string> read_entry(const Archive& archive, std::string_view name) {
    TORVANE_TRY_ASSIGN(const ArchiveEntry* entry, entry_named(archive, name));
    return archive.read(*entry);
}

base::Result<std::string> read_entry_text(const Archive& archive, std::string_view name) {
    TORVANE_TRY_ASSIGN(auto bytes, read_entry(archive, name));
    if (auto bad = utf8_error(bytes)) return base::fail(fmt::format("{}: {}", name, *bad));
    return bytes;
}

base::Result<pyjson::Value> read_jar_resources(const Archive& archive, std::string_view prefix) {
    std::vector<const ArchiveEntry*> chosen;
    for (const auto& entry : archive.entries()) {
        const std::string_view name = entry.name;
        // The length test keeps the prefix and the five characters of ".json" from overlapping, so
        // the subtraction that forms the key below cannot wrap around.
        if (name.size() < prefix.size() + 5 || !name.starts_with(prefix) || !name.ends_with(".json")) continue;
        chosen.push_back(&entry);
    }
    // Sorting by name makes the order of insertion independent of the order in the jar, so two
    // jars that store the same resources differently give the same object.
    std::stable_sort(chosen.begin(), chosen.end(), [](const ArchiveEntry* a, const ArchiveEntry* b) {
        return std::string_view(a->name) < std::string_view(b->name);
    });
    pyjson::Object resources;
    for (const ArchiveEntry* entry : chosen) {
        TORVANE_TRY_ASSIGN(auto text, read_entry_text(archive, entry->name));
        const std::string_view name = entry->name;
        // With the 27-character prefix "data/minecraft/damage_type/", the 36-character name ending
        // in "fall.json" keeps 36 - 27 - 5 = 4 characters and becomes "minecraft:fall". Subfolders
        // stay in the key.
        const auto key = fmt::format("minecraft:{}", name.substr(prefix.size(), name.size() - prefix.size() - 5));
        // The value is the file's text, not parsed JSON, so comparing two such objects also
        // notices differences in spacing.
        resources.insert(key, pyjson::Value(std::move(text)));
    }
    return pyjson::Value(std::move(resources));
}

base::Result<void> extract_if_changed(const Archive& archive, std::string_view name,
                                          const std::filesystem::path& destination) {
    const ArchiveEntry* entry = archive.find(name);
    if (!entry) return base::fail(no_such_entry());
    TORVANE_TRY_ASSIGN(const bool unchanged, holds(destination, entry->size, entry->crc));
    if (unchanged) return {};
    // Reached only when something must be written; `write` needs the folder to exist.
    const auto parent = destination.parent_path();
    if (!parent.empty()) TORVANE_TRY(mkdir(parent));
    TORVANE_TRY_ASSIGN(auto bytes, archive.read(*entry));
    return write(destination, bytes);
}

base::Result<std::optional<StagedCopy>> stage_if_changed(const Archive& archive, std::string_view name,
                                                             const std::filesystem::path& destination, Flush flush) {
    const ArchiveEntry* entry = archive.find(name);
    if (!entry) return base::fail(no_such_entry());
    TORVANE_TRY_ASSIGN(const bool unchanged, holds(destination, entry->size, entry->crc));
    // An empty optional means the destination already holds the entry and there is no staged copy
    // to deal with.
    if (unchanged) return std::optional<StagedCopy>();
    TORVANE_TRY_ASSIGN(auto bytes, archive.read(*entry));
    TORVANE_TRY_ASSIGN(auto staged, stage_bytes(destination, bytes, flush));
    return std::optional<StagedCopy>(std::move(staged));
}

}  // namespace torvane_prepare
