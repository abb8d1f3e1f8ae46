/*
 * Reads the Minecraft pins in a build's research-lock.json and decides whether the resources
 * folder they name is complete. A missing or mistyped member comes back as null or none, so
 * callers test the value instead of handling an error. Answers on completeness are shared through
 * one cache for the process: state() may reuse an answer, refresh() goes back to the disk, and
 * both write what they find through store(). The folder is examined without the cache's lock held.
 */
#include "game_builds/prepared.hpp"

#include <atomic>

#include "platform/entries.hpp"
#include "run_context/folders.hpp"
#include "torvane-prepare/research_lock.hpp"

namespace game_builds {
namespace fs = std::filesystem;
using run_context::Folders;
using run_context::client_resources_dir;
using run_context::read_json_file;
using run_context::read_minecraft_pin;
namespace {

// Atomic because one thread writes the stage while another reads it. The relaxed loads and stores
// order no other memory, so data that has to appear together with a stage change needs its own
// synchronisation.
std::atomic<std::uint8_t> prepare_stage{0};

// The result points into `object` and is valid only as long as that value lives. Null covers both
// a missing member and one that is not a string.
const json::String* string_member(const json::Value& object, std::string_view name) {
    const json::Value* member = object.find(name);
    return member ? member->as_string() : nullptr;
}

// The prepared folder the build's pin names; none for a pin that is no plain
// version text, which could lead out of the build and which no preparation writes.
std::optional<fs::path> pinned_resources(const fs::path& version_folder) {
    const std::string pin = read_minecraft_pin(version_folder);
    if (!torvane_prepare::safe_version_text(pin)) return std::nullopt;
    return client_resources_dir(version_folder, pin);
}

}  // namespace

json::Value minecraft_entry(const json::Value& lock, std::string_view key) {
    const json::Value* minecraft = lock.is_object() ? lock.find("minecraft") : nullptr;
    const json::Value* value = minecraft && minecraft->is_object() ? minecraft->find(key) : nullptr;
    return value ? *value : json::Value();
}

std::optional<ResearchLock> research_lock_from_json(const json::Value& lock) {
    const json::Value* minecraft = lock.find("minecraft");
    if (!minecraft) return std::nullopt;
    const json::String* manifest = string_member(*minecraft, "manifest_sha1");
    const json::String* version = string_member(*minecraft, "version");
    const json::String* client = string_member(*minecraft, "client_sha1");
    if (!manifest || !version || !client) return std::nullopt;
    // The digest list starts with `manifest_sha1`. Entries of `accepted_manifest_sha1` that are
    // not strings are skipped without rejecting the lock, and duplicates stay: "a" with ["b", 7,
    // "a"] gives a, b, a.
    ResearchLock out{*version, *client, {*manifest}};
    if (const json::Value* accepted = minecraft->find("accepted_manifest_sha1"))
        if (const json::Array* items = accepted->as_array())
            for (const auto& item : *items)
                if (const json::String* digest = item.as_string()) out.version_file_sha1s.push_back(*digest);
    return out;
}

std::optional<ResearchLock> read_research_lock(const fs::path& version_folder) {
    auto lock = read_json_file(version_folder / "research-lock.json");
    return lock ? research_lock_from_json(*lock) : std::nullopt;
}

std::string version_minecraft_pin(const Folders& folders, std::string_view tag) {
    return read_minecraft_pin(folders.version(tag));
}

std::optional<LockPins> research_lock_pins(const fs::path& version_folder) {
    auto lock = read_json_file(version_folder / "research-lock.json");
    if (!lock) return std::nullopt;
    // A readable lock without `minecraft` still gives pins, all three null. None is left for the
    // unreadable file, so a caller can tell the two apart.
    return LockPins{minecraft_entry(*lock, "version"), minecraft_entry(*lock, "client_sha1"),
                    minecraft_entry(*lock, "server_sha1")};
}

std::optional<ServerPins> research_lock_server_pins(const fs::path& version_folder) {
    auto lock = read_json_file(version_folder / "research-lock.json");
    return lock ? server_pins_of(*lock) : std::nullopt;
}

std::optional<ServerPins> server_pins_of(const json::Value& lock) {
    // minecraft_entry returns copies, so they are held in locals that outlive the pointers
    // as_string() gives below.
    const json::Value version = minecraft_entry(lock, "version"), server = minecraft_entry(lock, "server_sha1");
    if (!version.as_string() || !server.as_string()) return std::nullopt;
    return ServerPins{version.as_string()->str(), server.as_string()->str()};
}

bool resources_complete(const fs::path& folder) {
    // The marker must parse as JSON before anything else counts. It is itself a ".json" file, so
    // the walk below looks at it again for its size.
    if (!read_json_file(folder / "torvane-resources.json")) return false;
    std::error_code ec;
    // With the error code a folder that can't be opened means "not complete" instead of an
    // exception.
    fs::directory_iterator entries(folder, ec), end;
    if (ec) return false;
    for (; entries != end; entries.increment(ec)) {
        if (ec) return false;
        const fs::path& path = entries->path();
        // The extension is compared exactly: "a.JSON" is passed over, and so is a file named just
        // ".json", whose extension is empty.
        if (path.extension() != ".json") continue;
        // Metadata through links: a link to an empty file is an empty file,
        // and a folder, whatever its name, is none.
        const auto status = fs::status(path, ec);
        // A link whose target is gone makes the folder incomplete, here or at file_size below.
        if (ec) return false;
        if (fs::is_directory(status)) continue;
        const auto size = fs::file_size(path, ec);
        if (ec || size == 0) return false;
    }
    return true;
}

// Looks at one file and uses neither the cache nor the completeness walk, so its answer can differ
// from version_is_prepared for the same tag.
bool game_resources_prepared(const Folders& folders, std::string_view tag) {
    auto info = platform::entry_info(folders.prepared_resources(tag) / "assets/minecraft/sounds.json");
    return info && info->kind == platform::EntryKind::File;
}

bool PreparedStateCache::state(const fs::path& version_folder) {
    // Taken before the disk is read, so the time the walk takes counts towards the age of the
    // answer.
    const auto now = now_();
    {
        // The guard ends with this block, before the walk, so a slow disk doesn't hold up other
        // callers. Two threads may then examine the same folder at once, and the later store()
        // replaces the earlier.
        std::lock_guard guard(lock_);
        for (const auto& entry : entries_) {
            if (entry.folder != version_folder) continue;
            // Another thread can store a later time between now_() above and the lock; such an
            // entry counts as just checked.
            const auto age = now < entry.checked ? Clock::duration::zero() : now - entry.checked;
            // The cast drops fractions: an age of 4.9 s becomes 4 and is still fresh, 5.0 s
            // becomes 5 and the folder is examined again.
            if (std::chrono::duration_cast<std::chrono::seconds>(age).count() < 5) return entry.prepared;
            break;
        }
    }
    const auto resources = pinned_resources(version_folder);
    const bool prepared = resources && resources_complete(*resources);
    store(version_folder, prepared, now);
    return prepared;
}

bool PreparedStateCache::refresh(const fs::path& version_folder) {
    // A pin that names no folder is an answer too: false is stored, so an earlier true does not
    // linger.
    if (auto resources = pinned_resources(version_folder)) return refresh(version_folder, *resources);
    store(version_folder, false, now_());
    return false;
}

// The answer is filed under `version_folder`, and state() will return it for that build, so
// `resources` must be the folder of that same build.
bool PreparedStateCache::refresh(const fs::path& version_folder, const fs::path& resources) {
    const auto now = now_();
    const bool prepared = resources_complete(resources);
    store(version_folder, prepared, now);
    return prepared;
}

void PreparedStateCache::forget() {
    std::lock_guard guard(lock_);
    entries_.clear();
}

void drop_cached_version_entries(std::vector<CachedVersionState>& entries, const fs::path& folder) {
    std::erase_if(entries, [&](const CachedVersionState& entry) { return entry.folder == folder; });
}

// Dropping the old entry first keeps one entry for each folder, which lets state() stop at its
// first match. The mutex is not recursive, so callers must not hold it.
void PreparedStateCache::store(const fs::path& folder, bool prepared, Clock::time_point checked) {
    std::lock_guard guard(lock_);
    drop_cached_version_entries(entries_, folder);
    entries_.push_back({folder, prepared, checked});
}

PreparedStateCache& prepared_state_cache() {
    // Built at the first call, which the language makes safe between threads, and shared by the
    // functions below.
    static PreparedStateCache cache;
    return cache;
}

bool version_resources_state(const Folders& folders, std::string_view tag) {
    return prepared_state_cache().state(folders.version(tag));
}
bool version_is_prepared(const Folders& folders, std::string_view tag) {
    return prepared_state_cache().refresh(folders.version(tag));
}
void forget_resources_state() { prepared_state_cache().forget(); }

std::uint8_t current_prepare_stage() { return prepare_stage.load(std::memory_order_relaxed); }
// The mask makes the narrowing explicit: 0x102 is stored as 2.
void set_prepare_stage(unsigned value) { prepare_stage.store(static_cast<std::uint8_t>(value & 0xFF), std::memory_order_relaxed); }

std::string install_docs_url(std::string_view site) {
    while (site.ends_with('/')) site.remove_suffix(1);
    return std::string(site) + "/docs/install";
}

}  // namespace game_builds
