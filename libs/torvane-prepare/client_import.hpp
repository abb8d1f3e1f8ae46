// The client side of importing the player's pinned files: the vanilla
// install located, its version file imported, the client jar and the
// client's libraries copied into the artifact folder against their pins,
// the server side obtained and the prepared record written. And the check
// every run makes of the copied client libraries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/artifacts.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/research_lock.hpp"
#include "torvane-prepare/vanilla_install.hpp"
#include "torvane-prepare/stamp_table.hpp"

namespace torvane_prepare {

struct ImportRequest {
    std::filesystem::path base;                       // the version folder, for the record's relative paths
    std::optional<std::filesystem::path> minecraft_dir;
    std::optional<std::filesystem::path> server_jar;
    VanillaPaths vanilla_paths;
};

// Writes only into the lock's artifact folder; the first error ends it.
// Files already in place with their pins are not copied again.
base::Result<void> import_pinned_jars(const ImportRequest& request, const ResearchLock& lock, const Log& log);

// The copied client libraries, each checked against its pinned SHA-1, in
// the version file's order; a missing optional native is left out.
// `known`: the artifact folder's digests by their stamps (`remembered_digest`).
base::Result<std::vector<std::filesystem::path>> resolve_client_classpath(const ResearchLock& lock,
                                                                              const pyjson::Value& manifest,
                                                                              StampTable* known = nullptr);

// The version file imported as manifest.json, read back from disk.
base::Result<pyjson::Value> import_version_manifest(const ResearchLock& lock, const VanillaInstall& install);
// The "sha1" text of a "downloads" object's "server" object.
std::optional<std::string> server_download_sha1(const pyjson::Value* downloads);

}  // namespace torvane_prepare
