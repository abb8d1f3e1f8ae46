// The bulk work of a preparation, one item at a time: each function here is
// what `pool::map` applies to one item of a list. They share only read-only
// context (opened jars, folders) and each writes files of its own, so any
// number may run at once.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/archive.hpp"
#include "torvane-prepare/library_selection.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/server_bundle.hpp"
#include "torvane-prepare/staged_copy.hpp"
#include "torvane-prepare/stamp_table.hpp"
#include "torvane-prepare/unflushed_copy.hpp"

namespace torvane_prepare {

// What a job gives when it only writes files.
using Done = std::monostate;

// ---- Client entry copy ----

struct EntryCopy {
    std::string name;                  // in the client jar
    std::filesystem::path destination;
    std::size_t at = 0;                // its place in the caller's list
};
// Entries whose lower-cased names are equal, in jar order, so that names
// differing only in case are written by one thread, one after the other.
using EntryGroup = std::vector<EntryCopy>;
std::vector<EntryGroup> group_by_lower_name(std::vector<EntryCopy> entries);
// Each entry of the group in order, written unless the file in place has its size and CRC-32.
base::Result<Done> copy_entry_group(const Archive& client_jar, const EntryGroup& group);
// The same entries staged without a flush, in order, for the caller to flush
// the file system once and then commit them in order. With `known`, the
// stamps an earlier copy left, a destination that still shows the stamp
// recorded for its entry's CRC-32 is in place unread; `seen[at]` gets the
// stamp of every destination found in place.
struct StagedEntry {
    std::size_t at = 0;
    StagedCopy copy;
};
// With `straight`, an entry whose destination is missing is written there
// directly, unflushed, once the note allows it, and gets its stamp in `seen`.
base::Result<std::vector<StagedEntry>> stage_entry_group(const Archive& client_jar, const EntryGroup& group,
                                                         const StampTable* known,
                                                         std::vector<std::optional<FileStamp>>& seen,
                                                         StraightWrites* straight = nullptr);
// What a copy's stamp table records of an entry: its CRC-32 in hexadecimal.
std::string crc_text(std::uint32_t crc);

// ---- Output and jar hashing ----

// The file's SHA-256.
base::Result<std::string> hash_file(const std::filesystem::path& path);
// Each file's SHA-256, in the order of the paths, or the first failure in that order.
base::Result<std::vector<std::string>> sha256_of_files(const std::vector<std::filesystem::path>& paths);

// ---- Structure copy ----

inline constexpr std::string_view structure_prefix = "data/minecraft/structure/";
// A server-jar entry "data/minecraft/structure/{rest}" written to
// {bundle}/structure/minecraft/{rest} unless it holds these bytes already;
// "Invalid structure path" for a rest that is not a plain relative path.
// Gives the file's path.
base::Result<std::filesystem::path> copy_structure(const Archive& server_jar, std::string_view entry,
                                      const std::filesystem::path& bundle);

// ---- Client dependency copy ----

struct LibraryCopy {
    std::filesystem::path source;       // in the player's libraries folder
    std::filesystem::path destination;  // under libraries/client
    std::string sha1;
};
base::Result<std::filesystem::path> copy_client_dependency(const LibraryCopy& copy, std::string_view hint);

// ---- Server library extraction and check ----

// "META-INF/libraries/{path}" out of the server jar into
// {artifact folder}/libraries/server/{path}, verified.
base::Result<std::filesystem::path> extract_server_library(const Archive& server_jar, const BundleEntry& row,
                                                               const std::filesystem::path& artifact_folder);
// The row's file under libraries/server with the row's SHA-256, else
// "Dependency checksum changed: {path}".
// `known`: the folder's digests by their stamps (`remembered_digest`).
base::Result<std::filesystem::path> check_server_library(const BundleEntry& row,
                                                             const std::filesystem::path& artifact_folder,
                                                             StampTable* known = nullptr);

// ---- Reference world generator ----

struct ReferenceGroup {
    std::string_view output;  // the bundle's file, without ".json"
    std::string_view folder;  // under data/minecraft/ in the jars
};
extern const std::array<ReferenceGroup, 19> reference_groups;
// The folder's JSON resources, equal in both jars, written compactly to
// {bundle}/{output}.json; "Reference worldgen resources disagree: {folder}"
// when they differ or the server jar has none. Gives the file's path.
base::Result<std::filesystem::path> write_reference_group(const Archive& server_jar, const Archive& client_jar,
                                             const ReferenceGroup& group, const std::filesystem::path& bundle);

// ---- Client library check ----

// The library's copy under {artifact folder}/libraries/client with its
// pinned SHA-1; nothing for a missing optional native. Failures: the
// artifact's, "Unsafe client library path", "Client dependency checksum
// changed: {path}".
base::Result<std::optional<std::filesystem::path>> check_client_library(
    const LibraryEntry& library, const std::filesystem::path& artifact_folder, StampTable* known = nullptr);

// ---- Inventory ----

struct Side {
    std::string name;  // "client" or "server"
    std::filesystem::path jar;
};
// The jar inventory of one side's jar.
base::Result<pyjson::Value> side_inventory(const Side& side);

}  // namespace torvane_prepare
