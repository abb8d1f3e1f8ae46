/*
 * Gets the server jar into the artifact folder, takes the game jar and libraries out of it, and
 * checks the result again later. Trust runs in a chain: the lock pins the outer jar's SHA-1, and
 * the lists inside that jar give the SHA-256 of what it bundles. import_server_jar places the
 * outer jar, unpack_server_bundle reads the lists and writes the files, and check_prepared_folder
 * follows the same chain over the files on disk without writing. All of them read lists through
 * read_bundle_list, which refuses a bad line before its path is used.
 */
#include "torvane-prepare/server_bundle.hpp"

#include <fmt/format.h>

#include "platform/environment.hpp"
#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pinned_copy.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/text.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// The official page where the player downloads the server jar, without its scheme.
constexpr std::string_view server_download_page = "www.minecraft.net/en-us/download/server";

// An empty line counts as blank too, since the loop finds nothing against it.
bool blank(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\v' && c != '\f' && c != '\r' && c != '\n') return false;
    return true;
}

// Keeps empty fields, so "a\tb\t" gives three with the last one empty, and a line without tabs
// gives one. The views point into `line` and are good only as long as its text is.
std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// No parts give an empty string, and a single part gets no slash.
std::string joined(const std::vector<std::string_view>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

// Whether the jar at `path` exists with the SHA-1 `pin` that the version file also names.
base::Result<bool> jar_pinned(const fs::path& path, const std::string* expected, const std::string& pin,
                              StampTable* known) {
    // The cheap tests come first, so the file is hashed only when the version file and the lock
    // agree on the digest and the jar exists. A version file without the digest (null `expected`)
    // means false, not an error.
    if (!expected || *expected != pin || !regular_file(path)) return false;
    TORVANE_TRY_ASSIGN(const auto sha1, remembered_digest(path, "sha1", known));
    return sha1 == pin;
}

// An empty path counts as not given and falls through to the environment variable.
std::optional<fs::path> named_server_jar(const std::optional<fs::path>& given) {
    if (given && !given->empty()) return given;
    return platform::env::path("TORVANE_SERVER_JAR");
}

}  // namespace

base::Result<std::vector<BundleEntry>> read_bundle_list(const Archive& jar, std::string_view name) {
    TORVANE_TRY_ASSIGN(const auto text, read_entry_text(jar, name));
    std::vector<BundleEntry> entries;
    for (std::string_view line : splitlines(text)) {
        // Blank lines, such as one at the end of the list, are skipped before the field count
        // could reject them.
        if (blank(line)) continue;
        const auto fields = split_tabs(line);
        if (fields.size() != 3) return base::fail(fmt::format("Malformed line in {}", name));
        const auto relative = safe_relative_path(fields[2]);
        const auto parts = split_path_parts(fields[2]);
        // A path of no parts would name the libraries folder itself.
        if (!relative || parts.empty()) return base::fail(fmt::format("Unsafe bundled path: {}", fields[2]));
        // The fields are views into `text`, which dies with this function, so the entry takes its
        // own strings.
        entries.push_back({std::string(fields[0]), std::string(fields[1]), *relative, joined(parts)});
    }
    return entries;
}

base::Result<fs::path> extract_bundle_entry(const Archive& jar, std::string_view entry, const fs::path& destination,
                                                std::string_view expected) {
    TORVANE_TRY_ASSIGN(const auto bytes, read_entry(jar, entry));
    // The bytes are checked in memory before anything is written, so a mismatch leaves an existing
    // `destination` as it was.
    if (sha256_hex(bytes) != expected) return base::fail(fmt::format("Bundled artifact checksum mismatch: {}", entry));
    if (const auto parent = destination.parent_path(); !parent.empty()) {
        auto made = mkdir(parent);
        if (!made) {
            // With an OS code the error is rebuilt from the system's text alone; without one it is
            // passed on as it came.
            const int code = made.error().os_code();
            return base::fail(code ? base::Error(base::system_text(code), code) : made.error());
        }
    }
    TORVANE_TRY(write(destination, bytes));
    return destination;
}

base::Result<std::optional<fs::path>> import_server_jar(const ResearchLock& lock,
                                                            const std::optional<fs::path>& server_jar,
                                                            bool from_prism) {
    const fs::path destination = lock.artifact_folder / "jars/server.jar";
    TORVANE_TRY_ASSIGN(const auto server_sha1, minecraft_text(lock, "server_sha1"));
    // The doubled braces come out of fmt::format as "{version}", which is left for fill_version to
    // replace with the lock's version.
    const std::string hint = fill_version(
        fmt::format("Torvane does not download the game: download the {{version}} server jar yourself ({} while "
                    "{{version}} is the current release, otherwise the downloads.server.url in your launcher's "
                    "versions/{{version}}/{{version}}.json), then pass --server-jar PATH or set TORVANE_SERVER_JAR.",
                    server_download_page),
        lock.version);
    // A named jar wins even when a good copy is already in place, and a failure with it ends the
    // import without trying that copy.
    if (auto source = named_server_jar(server_jar)) {
        TORVANE_TRY_ASSIGN(auto copied, copy_pinned(expand_home(*source), destination, server_sha1, "sha1", hint));
        return std::optional<fs::path>(std::move(copied));
    }
    if (regular_file(destination)) {
        // An earlier copy with another digest is not an error here: it is passed over as if there
        // were none.
        TORVANE_TRY_ASSIGN(const auto sha1, digest(destination, "sha1"));
        if (sha1 == server_sha1) return std::optional<fs::path>(destination);
    }
    // An empty optional is a success that tells the caller there is no server jar; without a Prism
    // instance the same case is an error carrying the hint.
    if (from_prism) return std::optional<fs::path>();
    return base::fail(fmt::format("No {} server jar. {}", lock.version, hint));
}

base::Result<ServerSide> unpack_server_bundle(const fs::path& server_jar, const fs::path& artifact_folder,
                                                  std::string_view id) {
    TORVANE_TRY_ASSIGN(const auto archive, open_archive(server_jar));
    // A jar without this list is taken as the server itself, with no libraries to report.
    if (!archive->find("META-INF/versions.list")) return ServerSide{server_jar, {}};
    TORVANE_TRY_ASSIGN(const auto versions, read_bundle_list(*archive, "META-INF/versions.list"));
    // Exactly one server may be listed and its id must equal `id`; no entry, two entries or
    // another version all end here, before anything is extracted.
    if (versions.size() != 1 || versions[0].id != id)
        return base::fail("Expected one bundled server matching the pinned version");
    const fs::path game_jar = artifact_folder / "jars/server-game.jar";
    // The entry name is built from the normalized path, so a listed "a//./b.jar" is looked up as
    // "a/b.jar".
    TORVANE_TRY(extract_bundle_entry(*archive, "META-INF/versions/" + versions[0].normalized_path, game_jar,
                                     versions[0].sha256));
    TORVANE_TRY_ASSIGN(const auto libraries, read_bundle_list(*archive, "META-INF/libraries.list"));
    TORVANE_TRY_ASSIGN(auto paths, pool::map(libraries, [&](const BundleEntry& row) {
        return extract_server_library(*archive, row, artifact_folder);
    }));
    return ServerSide{game_jar, std::move(paths)};
}

base::Result<PreparedFolder> check_prepared_folder(const ResearchLock& lock, StampTable* known) {
    const fs::path& folder = lock.artifact_folder;
    const fs::path manifest_path = folder / "manifest.json";
    if (!regular_file(manifest_path))
        return base::fail(fmt::format("{} is missing: prepare with --prepare first", base::display(manifest_path)));
    PreparedFolder prepared;
    // The record only sets the two flags: if it is missing, unreadable or not an object, they keep
    // their defaults and the checks go on.
    if (auto record = read_json(folder / "prepared.json"); record && record->as_object()) {
        const std::string* manifest_source = pyjson::text_at(*record, {"manifest_source"});
        const std::string* server_source = pyjson::text_at(*record, {"server_source"});
        prepared.manifest_from_prism = manifest_source && *manifest_source == "prism";
        prepared.server_from_client = server_source && *server_source == "client";
    }
    // This digest is taken from the file itself, without the `known` table that the jar checks
    // below use.
    TORVANE_TRY_ASSIGN(const auto manifest_sha1, digest(manifest_path, "sha1"));
    TORVANE_TRY_ASSIGN(prepared.manifest, read_json(manifest_path));
    const pyjson::Value& manifest = prepared.manifest;
    // The digest must be one the lock accepts. The one exception is a version file recorded as
    // coming from Prism, which may have another digest if describes() finds that it matches the
    // lock.
    if (!manifest_accepted(lock, manifest_sha1) && !(prepared.manifest_from_prism && describes(lock, manifest)))
        return base::fail("Manifest checksum changed; prepare again with --prepare");
    const std::string* id_text = pyjson::text_at(manifest, {"id"});
    // A missing id is compared as empty text, so it is refused like a wrong version.
    const std::string id = id_text ? *id_text : std::string();
    if (id != lock.version) return base::fail("Manifest version differs from the lock");

    const fs::path client_jar = folder / "jars/client.jar";
    TORVANE_TRY_ASSIGN(const auto client_pin, minecraft_text(lock, "client_sha1"));
    TORVANE_TRY_ASSIGN(const bool client_ok, jar_pinned(client_jar, pyjson::text_at(manifest, {"downloads", "client", "sha1"}), client_pin, known));
    if (!client_ok) return base::fail("client artifact checksum changed; prepare again with --prepare");
    prepared.jars.client = client_jar;

    // The client jar, just checked, also serves as the server here, and the libraries come from
    // the client's class path. The early return means that server.jar and the bundle lists are not
    // looked at in this case.
    if (prepared.server_from_client) {
        prepared.jars.server = client_jar;
        TORVANE_TRY_ASSIGN(prepared.server_libraries, resolve_client_classpath(lock, manifest, known));
        return prepared;
    }
    const fs::path server_jar = folder / "jars/server.jar";
    TORVANE_TRY_ASSIGN(const auto server_pin, minecraft_text(lock, "server_sha1"));
    TORVANE_TRY_ASSIGN(const bool server_ok, jar_pinned(server_jar, pyjson::text_at(manifest, {"downloads", "server", "sha1"}), server_pin, known));
    if (!server_ok) return base::fail("server artifact checksum changed; prepare again with --prepare");

    // The lists are read only after the outer jar has matched its pin, because the digests in them
    // are what the game jar and the libraries are checked against.
    TORVANE_TRY_ASSIGN(const auto archive, open_archive(server_jar));
    TORVANE_TRY_ASSIGN(const auto versions, read_bundle_list(*archive, "META-INF/versions.list"));
    if (versions.size() != 1 || versions[0].id != id) return base::fail("Unexpected server bundle");
    const fs::path game_jar = folder / "jars/server-game.jar";
    // A missing game jar and one with a different digest end in the same error.
    bool game_ok = regular_file(game_jar);
    if (game_ok) {
        TORVANE_TRY_ASSIGN(const auto sha256, remembered_digest(game_jar, "sha256", known));
        game_ok = sha256 == versions[0].sha256;
    }
    if (!game_ok) return base::fail("Inner server artifact checksum changed");
    prepared.jars.server = game_jar;
    TORVANE_TRY_ASSIGN(const auto libraries, read_bundle_list(*archive, "META-INF/libraries.list"));
    // Each row is checked against the file below `folder`; nothing is extracted again, unlike in
    // unpack_server_bundle.
    TORVANE_TRY_ASSIGN(prepared.server_libraries, pool::map(libraries, [&](const BundleEntry& row) {
        return check_server_library(row, folder, known);
    }));
    return prepared;
}

}  // namespace torvane_prepare
