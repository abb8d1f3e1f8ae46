// The research lock a build ships, and whether its client resources are
// prepared: a short-lived cache the pages ask at every frame, and the stage a
// running preparation is in.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "mojang/mojang.hpp"
#include "run_context/folders.hpp"

namespace game_builds {

// The Minecraft release a build pins: version, client digest and the accepted
// version-file digests (`manifest_sha1` first, then `accepted_manifest_sha1`).
using ResearchLock = mojang::MinecraftPins;

// From the object `minecraft` of research-lock.json; none when `version`,
// `client_sha1` or `manifest_sha1` is missing or not a string.
std::optional<ResearchLock> research_lock_from_json(const json::Value& lock);
// A copy of `key` of the lock's "minecraft" member; null when either is missing.
json::Value minecraft_entry(const json::Value& lock, std::string_view key);
std::optional<ResearchLock> read_research_lock(const std::filesystem::path& version_folder);

std::string version_minecraft_pin(const run_context::Folders& folders, std::string_view tag);

// `minecraft.version`, `minecraft.client_sha1` and `minecraft.server_sha1` of
// research-lock.json as they are written (a missing one is null); none when
// the file cannot be read or is not JSON.
struct LockPins {
    json::Value version, client_sha1, server_sha1;
    bool operator==(const LockPins&) const = default;
};
std::optional<LockPins> research_lock_pins(const std::filesystem::path& version_folder);
// The version and the server jar's digest, only when both are strings.
struct ServerPins {
    std::string version, server_sha1;
    bool operator==(const ServerPins&) const = default;
};
std::optional<ServerPins> research_lock_server_pins(const std::filesystem::path& version_folder);
// The same of a research lock already read.
std::optional<ServerPins> server_pins_of(const json::Value& lock);

// The datagen reports a prepared build's resources must hold, in repair order.
inline constexpr std::string_view datagen_reports[] = {"registries.json", "commands.json"};
// Copies each report the tag's prepared resources lack from the first folder
// holding it: the build's own .local/datagen/out/reports, then each other
// installed build with the same server pins (newest first), its resources
// and then its reports. Through ".{name}.partial-{pid}" and a rename; nothing
// for a build that is not prepared, and every failure is silent.
void repair_datagen_reports(const std::filesystem::path& versions, std::string_view tag);
// The same with the build's research-lock.json already read (none: unreadable).
void repair_datagen_reports(const std::filesystem::path& versions, std::string_view tag,
                            const std::optional<json::Value>& lock);

// torvane-resources.json is JSON and no top-level ".json" file is empty.
bool resources_complete(const std::filesystem::path& folder);
// sounds.json of the tag's prepared resources is a regular file.
bool game_resources_prepared(const run_context::Folders& folders, std::string_view tag);

// Answers about version folders, trusted for under five seconds.
// One answer of the prepared-state cache: the version folder, whether its
// resources were complete, and when that was found.
struct CachedVersionState {
    std::filesystem::path folder;
    bool prepared = false;
    std::chrono::steady_clock::time_point checked;
};
// Removes every entry of `folder`; the rest keep their order.
void drop_cached_version_entries(std::vector<CachedVersionState>& entries, const std::filesystem::path& folder);

class PreparedStateCache {
public:
    using Clock = std::chrono::steady_clock;
    explicit PreparedStateCache(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}

    // The cached answer while it is fresh, else worked out again.
    bool state(const std::filesystem::path& version_folder);
    // Always worked out again; the answer replaces the cached one.
    bool refresh(const std::filesystem::path& version_folder);
    // The same with the build's resources folder already known.
    bool refresh(const std::filesystem::path& version_folder, const std::filesystem::path& resources);
    void forget();

private:
    void store(const std::filesystem::path& folder, bool prepared, Clock::time_point checked);

    std::function<Clock::time_point()> now_;
    std::mutex lock_;
    std::vector<CachedVersionState> entries_;
};

// The cache of this process, which the functions below use.
PreparedStateCache& prepared_state_cache();
bool version_resources_state(const run_context::Folders& folders, std::string_view tag);
bool version_is_prepared(const run_context::Folders& folders, std::string_view tag);
void forget_resources_state();

// 0 finding the Minecraft files, 1 Java and the server jar, 2 sounds, 3 the
// preparation itself; written by the preparing thread, read by the window.
std::uint8_t current_prepare_stage();
// Keeps the value's low byte.
void set_prepare_stage(unsigned value);

// "{site}/docs/install", the site without its trailing slashes.
std::string install_docs_url(std::string_view site);

}  // namespace game_builds
