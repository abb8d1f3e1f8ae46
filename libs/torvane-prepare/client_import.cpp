/*
 * Brings a locally installed game into the artifact folder and later turns that folder into the
 * client's class path. The import takes the version manifest first, then the client jar and the
 * selected libraries, then the server side, and writes its reports last. The lock supplies the
 * version, the artifact folder and the client jar's expected SHA-1, while the manifest decides
 * which libraries are wanted. Both entry points select libraries with the same function, so what
 * the class path checks is what the import set out to copy.
 */
#include "torvane-prepare/client_import.hpp"

#include <fmt/format.h>

#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/library_selection.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pinned_copy.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/prepared_record.hpp"
#include "torvane-prepare/server_bundle.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// Either mapping entry is enough to refuse. A manifest without a downloads object is accepted.
bool refuses_mappings(const pyjson::Value& manifest) {
    const pyjson::Value* downloads = manifest.get("downloads");
    return downloads && downloads->as_object() && (downloads->get("client_mappings") || downloads->get("server_mappings"));
}

// One copy per selected library, in the version file's order; every path is
// checked before anything is copied.
base::Result<std::vector<LibraryCopy>> library_copies(const std::vector<LibraryEntry>& libraries,
                                                          const VanillaInstall& install, const fs::path& artifact_folder,
                                                          const Log& log) {
    std::vector<LibraryCopy> copies;
    for (const auto& library : libraries) {
        TORVANE_TRY_ASSIGN(const auto artifact, library_artifact(library.artifact));
        // The path comes from the manifest and is joined to the artifact folder below, so an
        // absolute path or one that climbs out must not get through. An empty one would name the
        // folder itself.
        const auto relative = safe_relative_path(artifact.path);
        if (!relative || relative->empty()) return base::fail("Unsafe library path");
        const fs::path source = library_file(install.libraries_dir, library.name, *relative);
        const fs::path destination = artifact_folder / "libraries/client" / *relative;
        std::error_code unknown;
        // If the file system cannot tell whether the file exists, it counts as present. The
        // library then stays in the list and its copy step reports the trouble, instead of the
        // library being dropped quietly.
        const bool copied_before = fs::exists(destination, unknown) || unknown;
        // Skipped only when all three hold: the library is optional, the install lacks it and no
        // earlier copy exists. With an earlier copy in place it stays in the list even though its
        // source is gone.
        if (is_optional_native_library(library.name) && !regular_file(source) && !copied_before) {
            log(fmt::format("No {} in {}: the game runs without it", library.name,
                            base::display(install.libraries_dir)));
            continue;
        }
        copies.push_back({source, destination, artifact.sha1});
    }
    return copies;
}

}  // namespace

base::Result<void> import_pinned_jars(const ImportRequest& request, const ResearchLock& lock, const Log& log) {
    // The install is located first and the caller's own paths are applied over it, so everything
    // below reads from the adjusted install.
    VanillaInstall install = apply_vanilla_paths(locate_vanilla_install(request.minecraft_dir, lock.version),
                                                 request.vanilla_paths, lock.version);
    TORVANE_TRY_ASSIGN(const auto manifest, import_version_manifest(lock, install));
    const fs::path client_jar = lock.artifact_folder / "jars/client.jar";
    TORVANE_TRY_ASSIGN(const auto client_sha1, minecraft_text(lock, "client_sha1"));
    const std::string hint = not_downloaded_hint(install, lock.version);
    // The expected hash is the lock's, not one taken from the manifest that came with the install.
    TORVANE_TRY(copy_pinned(install.client_jar, client_jar, client_sha1, "sha1", hint));
    if (refuses_mappings(manifest))
        return base::fail("This workflow targets unobfuscated releases. Older releases need a remapping stage.");
    // Needed beyond the log line: the server bundle is unpacked for this same id.
    const pyjson::Value* id = manifest.get("id");
    if (!id || !id->as_str()) return base::fail("The version JSON has no id");
    log(fmt::format("Imported client {} from {}", *id->as_str(), base::display(install.client_jar)));

    TORVANE_TRY_ASSIGN(const auto libraries, select_client_libraries(manifest));
    // The full list is built before the first copy starts, so one bad path stops the import with
    // no library copied.
    TORVANE_TRY_ASSIGN(const auto copies, library_copies(libraries, install, lock.artifact_folder, log));
    TORVANE_TRY_ASSIGN(const auto client_libraries,
                       pool::map(copies, [&](const LibraryCopy& copy) { return copy_client_dependency(copy, hint); }));

    const bool from_prism = install.prism.has_value();
    TORVANE_TRY_ASSIGN(const auto server_jar, import_server_jar(lock, request.server_jar, from_prism));
    ServerSide server;
    bool server_from_client = false;
    // No server jar is a valid result here, not a failure. The client jar and its libraries then
    // stand in for the server's, and the flag carries that into the reports.
    if (!server_jar) {
        log("Prism has no server jar: using its client jar for the server side");
        server = {client_jar, client_libraries};
        server_from_client = true;
    } else {
        TORVANE_TRY_ASSIGN(server, unpack_server_bundle(*server_jar, lock.artifact_folder, *id->as_str()));
    }
    Artifacts artifacts;
    artifacts.jars = {client_jar, server.jar};
    artifacts.client_libraries = client_libraries;
    artifacts.server_libraries = std::move(server.libraries);
    artifacts.manifest_from_prism = from_prism;
    artifacts.server_from_client = server_from_client;
    // Reached only when every step above succeeded, so the reports never describe a partial
    // import.
    return write_artifact_reports(request.base, lock, artifacts, log);
}

// Fails if any library's check fails. A check may also succeed without giving a path, and that
// library is left out: three libraries with an empty second result give two paths, the first and
// the third, in the selection's order.
base::Result<std::vector<fs::path>> resolve_client_classpath(const ResearchLock& lock,
                                                                 const pyjson::Value& manifest, StampTable* known) {
    TORVANE_TRY_ASSIGN(const auto libraries, select_client_libraries(manifest));
    TORVANE_TRY_ASSIGN(auto checked, pool::map(libraries, [&](const LibraryEntry& library) {
        return check_client_library(library, lock.artifact_folder, known);
    }));
    std::vector<fs::path> paths;
    for (auto& path : checked)
        if (path) paths.push_back(std::move(*path));
    return paths;
}

}  // namespace torvane_prepare
