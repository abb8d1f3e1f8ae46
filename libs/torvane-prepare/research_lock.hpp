// research-lock.json: the exact vanilla release a game version was made
// for (its version, the SHA-1 of its client jar, server jar and version
// file, its Java major), against which the player's own files are checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

struct ResearchLock {
    std::string version;                     // "minecraft"."version", a safe folder name
    std::filesystem::path artifact_folder;   // <root>/.local/minecraft/<version>
    pyjson::Value document;                  // the whole file
    std::int64_t java_major = 0;             // "minecraft"."java_major"
};

// A version text that may become a folder name: ASCII letters, digits, "-",
// "." and "_", neither empty nor "." nor "..".
bool safe_version_text(std::string_view version);

// Reads <root>/research-lock.json. Failures, in this order: the file's own
// "{path}: {error}", "research-lock.json has no minecraft", "... has no
// minecraft version", "Unsafe version identifier in lock file",
// "research-lock.json has no java_major".
base::Result<ResearchLock> read_research_lock(const std::filesystem::path& root);

// The string at "minecraft".key, else "research-lock.json has no minecraft {key}".
base::Result<std::string> minecraft_text(const ResearchLock& lock, std::string_view key);
// Whether a version file with this SHA-1 is accepted: the pin, or one of
// "accepted_manifest_sha1". Exact byte comparisons.
bool manifest_accepted(const ResearchLock& lock, std::string_view sha1);
bool asset_index_accepted(const ResearchLock& lock, std::string_view sha1);
// Whether a parsed version file describes the pinned release: its id, both
// jar pins and its Java major agree with the lock.
bool describes(const ResearchLock& lock, const pyjson::Value& manifest);

}  // namespace torvane_prepare
