// The server side of the pinned jars. A vanilla server jar is a bundle: the
// real server and each library stored under META-INF, listed with their
// SHA-256 in versions.list and libraries.list. Every run checks the whole
// artifact folder against the lock and the prepared record, and never
// repairs it: a mismatch asks for another preparation.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/archive.hpp"
#include "torvane-prepare/artifacts.hpp"
#include "torvane-prepare/research_lock.hpp"
#include "torvane-prepare/stamp_table.hpp"

namespace torvane_prepare {

// One line of a bundle list: "{sha256}\t{id}\t{path}".
struct BundleEntry {
    std::string sha256;
    std::string id;
    std::filesystem::path relative_path;  // the path field made safe
    std::string normalized_path;          // its parts joined with "/", empty and "." parts left out
};

// The lines of a list file, in order: "{name}: {error}" when it cannot be
// read as text, "Malformed line in {name}" for a line without three
// tab-separated fields, "Unsafe bundled path: {path}".
base::Result<std::vector<BundleEntry>> read_bundle_list(const Archive& jar, std::string_view name);

// Reads a bundled file whole, checks its SHA-256 ("Bundled artifact checksum
// mismatch: {entry}") and writes it to `destination`.
base::Result<std::filesystem::path> extract_bundle_entry(const Archive& jar, std::string_view entry,
                                                             const std::filesystem::path& destination,
                                                             std::string_view expected);

// The player's server jar, checked and copied to jars/server.jar: from
// `server_jar`, else TORVANE_SERVER_JAR, else an earlier copy with the pin.
// None only for a Prism instance (the client jar then stands in).
base::Result<std::optional<std::filesystem::path>> import_server_jar(
    const ResearchLock& lock, const std::optional<std::filesystem::path>& server_jar, bool from_prism);

struct ServerSide {
    std::filesystem::path jar;  // the game jar taken out of the bundle, or the server jar itself
    std::vector<std::filesystem::path> libraries;
};
// The game jar and the libraries taken out of a bundle, each verified.
base::Result<ServerSide> unpack_server_bundle(const std::filesystem::path& server_jar,
                                                  const std::filesystem::path& artifact_folder, std::string_view id);

// The every-run check of the version file, both jars, the bundle and the
// server libraries against the lock and prepared.json.
// `known`: the folder's digests by their stamps (`remembered_digest`).
base::Result<PreparedFolder> check_prepared_folder(const ResearchLock& lock, StampTable* known = nullptr);

}  // namespace torvane_prepare
