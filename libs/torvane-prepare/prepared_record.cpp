/*
 * Finds usable vanilla files for a locked version, first in its own artifact folder and then in
 * those of sibling versions, and writes the reports describing them. import_artifacts drives the
 * rest: check_artifacts validates a folder, take_over copies a sibling's files across, and the
 * copies are checked again before write_artifact_reports describes them. A folder that fails its
 * first check is passed over, whereas a failure while copying, rechecking or writing ends the call
 * with an error.
 */
#include "torvane-prepare/prepared_record.hpp"

#include <array>

#include <fmt/format.h>

#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pinned_copy.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/routines.hpp"
#include "torvane-prepare/server_bundle.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// import_artifacts rewrites the reports when one of these is absent. A name added here must also
// be written by write_artifact_reports, or every run would rewrite them all.
constexpr std::array<const char*, 3> record_files = {"prepared.json", "reports/client-inventory.json",
                                                     "reports/server-inventory.json"};

// A missing count is logged as "null" rather than treated as an error.
std::string spaced(const pyjson::Value* value) { return value ? pyjson::dumps(*value, pyjson::SPACED) : "null"; }

// The sibling's files to take over, in order: the record's own, both jars, every library.
std::vector<fs::path> takeover_files(const fs::path& from, const Artifacts& record) {
    // Should record.jars.server be a file already listed, its second copy changes nothing, since
    // copy_pinned leaves a destination with the right digest untouched.
    std::vector<fs::path> files = {from / "manifest.json", from / "prepared.json", from / "jars/client.jar",
                                   from / "jars/server.jar", record.jars.server};
    files.insert(files.end(), record.server_libraries.begin(), record.server_libraries.end());
    files.insert(files.end(), record.client_libraries.begin(), record.client_libraries.end());
    return files;
}

base::Result<void> take_over(const fs::path& from, const Artifacts& record, const fs::path& to) {
    for (const auto& file : takeover_files(from, record)) {
        if (!regular_file(file)) continue;
        // The layout is kept: jars/client.jar below `from` lands at jars/client.jar below `to`. A
        // recorded file outside `from` has no such place and ends the take-over.
        auto relative = relative_display(file, from);
        if (!relative) return base::fail("prefix not found");
        // This digest comes from the sibling's file itself, so it shows only that the copy equals
        // its source. Whether the source fits the lock is settled by check_artifacts, before and
        // after the take-over.
        TORVANE_TRY_ASSIGN(const auto sha256, digest(file, "sha256"));
        TORVANE_TRY(copy_pinned(file, to / *relative, sha256, "sha256", ""));
    }
    return {};
}

}  // namespace

base::Result<void> write_artifact_reports(const fs::path& base, const ResearchLock& lock,
                                              const Artifacts& artifacts, const Log& log) {
    const std::vector<Side> sides = {{"client", artifacts.jars.client}, {"server", artifacts.jars.server}};
    // map keeps item order, so inventories[i] belongs to sides[i] even when both jars are read at
    // once.
    TORVANE_TRY_ASSIGN(const auto inventories, pool::map(sides, side_inventory));
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const auto& inventory = inventories[i];
        TORVANE_TRY(write_json(lock.artifact_folder / fmt::format("reports/{}-inventory.json", sides[i].name), inventory));
        log(fmt::format("{}: {} classes, {} methods", sides[i].name, spaced(inventory.get("class_count")),
                        spaced(inventory.get("method_count"))));
    }
    // Each jar and library must lie under `base`; one elsewhere ends the call here, with the
    // inventories written but prepared.json not.
    TORVANE_TRY_ASSIGN(auto client_jar, relative_display(artifacts.jars.client, base));
    TORVANE_TRY_ASSIGN(auto server_jar, relative_display(artifacts.jars.server, base));
    TORVANE_TRY_ASSIGN(auto client_libraries, relative_display_values(artifacts.client_libraries, base));
    TORVANE_TRY_ASSIGN(auto server_libraries, relative_display_values(artifacts.server_libraries, base));
    pyjson::Object jars;
    jars.insert("client", pyjson::Value(std::move(client_jar)));
    jars.insert("server", pyjson::Value(std::move(server_jar)));
    pyjson::Object libraries;
    libraries.insert("client", pyjson::Value(std::move(client_libraries)));
    libraries.insert("server", pyjson::Value(std::move(server_libraries)));
    pyjson::Object record;
    record.insert("version", pyjson::Value(lock.version));
    record.insert("manifest_source", pyjson::Value(artifacts.manifest_from_prism ? "prism" : "mojang"));
    record.insert("server_source", pyjson::Value(artifacts.server_from_client ? "client" : "jar"));
    record.insert("jars", pyjson::Value(std::move(jars)));
    record.insert("libraries", pyjson::Value(std::move(libraries)));
    TORVANE_TRY(write_json(lock.artifact_folder / "prepared.json", pyjson::Value(std::move(record))));
    log(fmt::format("Artifacts: {}", base::display(lock.artifact_folder)));
    return {};
}

base::Result<Artifacts> check_artifacts(const ResearchLock& lock, const fs::path& folder) {
    // Only the folder is exchanged, so a sibling's files are held to this version's lock and not
    // to the sibling's own.
    ResearchLock copy = lock;
    copy.artifact_folder = folder;
    // Checked on every run: the pinned files are read only when their stamps changed.
    StampTable known = load_digest_stamps(folder);
    // Both checks share `known`, which is stored only after both have passed; a failed check
    // returns before that.
    TORVANE_TRY_ASSIGN(PreparedFolder prepared, check_prepared_folder(copy, &known));
    Artifacts artifacts;
    // Fills just the PreparedFolder part of Artifacts. It must come before the client libraries
    // are resolved, because that step reads the manifest moved in here.
    static_cast<PreparedFolder&>(artifacts) = std::move(prepared);
    TORVANE_TRY_ASSIGN(artifacts.client_libraries, resolve_client_classpath(copy, artifacts.manifest, &known));
    keep_digest_stamps(known, folder);
    return artifacts;
}

base::Result<std::optional<Artifacts>> import_artifacts(const fs::path& root, const Log& log) {
    std::error_code error;
    // parent_folder goes by text alone, so a root such as "." would have no parent; the canonical
    // path gives it the real one.
    const fs::path canonical = fs::canonical(root, error);
    if (error) return base::fail(base::file_error(root, error.value()));
    TORVANE_TRY_ASSIGN(const auto lock, read_research_lock(canonical));

    // The error of a failed check is dropped on purpose: it only means that the siblings are tried
    // next.
    if (auto own = check_artifacts(lock, lock.artifact_folder)) {
        for (const char* file : record_files) {
            if (regular_file(lock.artifact_folder / file)) continue;
            TORVANE_TRY(write_artifact_reports(canonical, lock, *own, log));
            break;
        }
        log(fmt::format("Using imported Minecraft {}", lock.version));
        return std::optional<Artifacts>(std::move(*own));
    }

    const auto parent = parent_folder(canonical);
    if (!parent) return std::optional<Artifacts>();
    TORVANE_TRY_ASSIGN(const auto listing, entry_paths(*parent));
    auto siblings = sibling_version_folders(listing, canonical);
    // Directory listings come in no fixed order; sorting makes the choice repeatable when several
    // siblings would pass.
    sort_paths(siblings);
    for (const auto& sibling : siblings) {
        const fs::path from = sibling / ".local/minecraft" / lock.version;
        auto record = check_artifacts(lock, from);
        if (!record) continue;
        TORVANE_TRY(take_over(from, *record, lock.artifact_folder));
        // `record` describes files in the sibling's folder. The second check yields a record of
        // the copies, which is the one reported and returned.
        TORVANE_TRY_ASSIGN(auto taken, check_artifacts(lock, lock.artifact_folder));
        TORVANE_TRY(write_artifact_reports(canonical, lock, taken, log));
        log(fmt::format("Reused imported Minecraft {} from {}", lock.version, base::display(sibling)));
        return std::optional<Artifacts>(std::move(taken));
    }
    return std::optional<Artifacts>();
}

// More than a query: through import_artifacts it may copy a sibling's files and write reports.
base::Result<bool> artifacts_available(const fs::path& root, const Log& log) {
    TORVANE_TRY_ASSIGN(const auto found, import_artifacts(root, log));
    return found.has_value();
}

}  // namespace torvane_prepare
