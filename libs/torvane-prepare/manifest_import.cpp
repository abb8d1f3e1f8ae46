// The version file of the pinned release, kept as manifest.json in the
// artifact folder. A vanilla file must match the pins and have a SHA-1 the
// lock accepts, and is copied byte for byte; Prism's and MultiMC's component
// files are turned into a vanilla-shaped file whose pins are the lock's.
#include <cerrno>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pinned_copy.hpp"
#include "torvane-prepare/routines.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// Mojang's version-metadata server, named in the advice for a rewritten file.
constexpr std::string_view mojang_meta = "https://piston-meta.mojang.com";

// An absent member becomes an empty object, so callers can insert into the result and then put it
// back into the document.
pyjson::Value copy_or_empty_object(const pyjson::Value* value) {
    return value ? *value : pyjson::Value(pyjson::Object());
}

// Rebuilds an error that carries a system code so that its message is the system's text alone; an
// error without a code passes through unchanged.
base::Error system_text_only(const base::Error& error) {
    const int code = error.os_code();
    return code ? base::Error(base::system_text(code), code) : error;
}

// Last step of the vanilla routes: the manifest in the artifact folder is parsed afresh, and an
// absent or non-integer major version fails just like a different one.
base::Result<pyjson::Value> read_back(const ResearchLock& lock, const fs::path& manifest_path) {
    TORVANE_TRY_ASSIGN(auto manifest, read_json(manifest_path));
    const pyjson::Value* java = manifest.get("javaVersion");
    const pyjson::Value* major = java && java->as_object() ? java->get("majorVersion") : nullptr;
    const auto number = major ? major->as_i64() : std::nullopt;
    if (!number || *number != lock.java_major) return base::fail("Manifest Java version does not match lock file");
    return manifest;
}

// The (uid, version) pairs of an instance's components and the file's "requires", "net.minecraft" left out.
std::vector<std::pair<std::string, std::string>> component_list(const pyjson::Value& working,
                                                                const std::optional<fs::path>& instance) {
    // The instance's components are collected before "requires", and `listed` is consulted only
    // for the latter, so the version an instance really uses wins. If the pack says org.lwjgl3
    // 3.3.3 and "requires" suggests 3.3.1, only 3.3.3 is listed.
    std::vector<std::pair<std::string, std::string>> list;
    auto listed = [&](const std::string& uid) {
        for (const auto& [known, version] : list)
            if (known == uid) return true;
        return false;
    };
    if (instance) {
        // A pack that is missing or cannot be parsed is no error here; the list then comes from
        // "requires" alone.
        if (auto pack = read_foreign_json(*instance / "mmc-pack.json"); pack && pack->as_object()) {
            const pyjson::Value* components = pack->get("components");
            if (const pyjson::Array* items = components ? components->as_array() : nullptr) {
                for (const auto& item : *items) {
                    const std::string* uid = item.as_object() ? pyjson::text_at(item, {"uid"}) : nullptr;
                    const std::string* version = item.as_object() ? pyjson::text_at(item, {"version"}) : nullptr;
                    if (!uid || !version || *uid == "net.minecraft") continue;
                    list.emplace_back(*uid, *version);
                }
            }
        }
    }
    const pyjson::Value* requires_ = working.get("requires");
    if (const pyjson::Array* items = requires_ ? requires_->as_array() : nullptr) {
        for (const auto& item : *items) {
            const std::string* uid = item.as_object() ? pyjson::text_at(item, {"uid"}) : nullptr;
            if (!uid) continue;
            // The first member present decides. A "suggests" that is not text drops the item
            // rather than falling back to "equals".
            const pyjson::Value* version = item.get("suggests");
            if (!version) version = item.get("equals");
            if (!version) version = item.get("version");
            if (!version || !version->as_str() || *uid == "net.minecraft" || listed(*uid)) continue;
            list.emplace_back(*uid, *version->as_str());
        }
    }
    return list;
}

// Steps 6 to 9 of the rewrite: the lock's pins, LWJGL's libraries, one library per name, Maven paths.
pyjson::Value rewritten(pyjson::Value working, const ResearchLock& lock, const PrismRoot& prism) {
    // `working` is the function's own copy, so the parsed source stays as it was read.
    working.insert("id", pyjson::Value(lock.version));
    pyjson::Value downloads = copy_or_empty_object(working.get("downloads"));
    pyjson::Value client(pyjson::Object{});
    // The main jar's artifact becomes the client download with its other members kept, and
    // replaces any "client" already there. The server download is treated differently: an existing
    // one is kept and only its sha1 is set.
    if (const pyjson::Value* main_jar = working.get("mainJar"); main_jar && main_jar->as_object()) {
        const pyjson::Value* main_downloads = main_jar->get("downloads");
        if (main_downloads && main_downloads->as_object() && !main_downloads->as_object()->empty()) {
            if (const pyjson::Value* artifact = main_downloads->get("artifact")) client = *artifact;
        }
    }
    // A pin the lock cannot supply is skipped here without an error; the caller still puts the
    // finished document through `describes` before using it.
    if (auto pin = minecraft_text(lock, "client_sha1")) client.insert("sha1", pyjson::Value(*pin));
    downloads.insert("client", std::move(client));
    pyjson::Value server = copy_or_empty_object(downloads.get("server"));
    if (auto pin = minecraft_text(lock, "server_sha1")) server.insert("sha1", pyjson::Value(*pin));
    downloads.insert("server", std::move(server));
    working.insert("downloads", std::move(downloads));
    pyjson::Value java = copy_or_empty_object(working.get("javaVersion"));
    java.insert("majorVersion", pyjson::Value::integer(lock.java_major));
    working.insert("javaVersion", std::move(java));

    pyjson::Array libraries;
    // The file's own libraries go in first and the LWJGL components' after them. That order
    // matters because the later pass keeps the first library of each name, so the file's own entry
    // wins over a component's.
    if (const pyjson::Value* listed = working.get("libraries"); listed && listed->as_array()) libraries = *listed->as_array();
    for (const auto& [uid, version] : component_list(working, prism.instance)) {
        if (uid != "org.lwjgl" && uid != "org.lwjgl3") continue;
        // The uid and version come from the launcher's files and turn into a path, so they are
        // checked before use. Version 3.3.3 gives "org.lwjgl3/3.3.3.json", while a version of
        // "../x" brings in a ".." part and the component is skipped.
        const auto relative = safe_relative_path(fmt::format("{}/{}.json", uid, version));
        if (!relative) continue;
        auto component = read_foreign_json(prism.root / "meta" / *relative);
        // An unreadable component is passed over, leaving the libraries gathered so far.
        if (!component || !component->as_object()) continue;
        const pyjson::Value* more = component->get("libraries");
        if (const pyjson::Array* items = more ? more->as_array() : nullptr)
            libraries.insert(libraries.end(), items->begin(), items->end());
    }
    keep_first_library_per_name(libraries);
    for (auto& library : libraries) {
        if (!library.as_object()) continue;
        const std::string* name = pyjson::text_at(library, {"name"});
        pyjson::Value* downloads_of = library.get("downloads");
        pyjson::Value* artifact = downloads_of && downloads_of->as_object() ? downloads_of->get("artifact") : nullptr;
        // Only an artifact without a "path" gets one derived from the library's name. If no Maven
        // path can be made from the name, the artifact stays as it is.
        if (!artifact || !artifact->as_object() || artifact->get("path")) continue;
        if (auto path = maven_path(name ? *name : std::string())) artifact->insert("path", pyjson::Value(*path));
    }
    working.insert("libraries", pyjson::Value(std::move(libraries)));
    return working;
}

}  // namespace

// Any missing or wrongly typed step on the way gives nothing, so the importer treats a file
// without a server digest like one whose digest differs from the pin.
std::optional<std::string> server_download_sha1(const pyjson::Value* downloads) {
    if (!downloads || !downloads->as_object()) return std::nullopt;
    const pyjson::Value* server = downloads->get("server");
    if (!server || !server->as_object()) return std::nullopt;
    const pyjson::Value* sha1 = server->get("sha1");
    if (!sha1 || !sha1->as_str()) return std::nullopt;
    return *sha1->as_str();
}

// There are three routes. Without a source file, an accepted manifest from an earlier run is used;
// a component file is rewritten, checked and stored as new JSON; anything else must match the pins
// as it stands and is stored unchanged. The result is parsed from the manifest in the artifact
// folder, not handed over from the source.
base::Result<pyjson::Value> import_version_manifest(const ResearchLock& lock, const VanillaInstall& install) {
    const fs::path manifest_path = lock.artifact_folder / "manifest.json";
    const fs::path& source = install.version_json;
    if (!regular_file(source)) {
        if (regular_file(manifest_path)) {
            TORVANE_TRY_ASSIGN(const auto sha1, digest(manifest_path, "sha1"));
            if (manifest_accepted(lock, sha1)) return read_back(lock, manifest_path);
        }
        return base::fail(
            fmt::format("Missing {}. {}", base::display(source), not_downloaded_hint(install, lock.version)));
    }
    // The bytes are read once: the digest and the parse are of the same content, which is what gets copied.
    auto bytes = platform::read_bytes(source, foreign_json_limit);
    if (!bytes) {
        // The read reports a file over the limit as EFBIG, which gets a message of its own.
        // Shifting by 20 turns bytes into MiB, so 16777216 would print as 16.
        if (bytes.error().os_code() == EFBIG)
            return base::fail(fmt::format("{}: larger than {} MiB", base::display(source), foreign_json_limit >> 20));
        return base::unexpected(std::move(bytes).error());
    }
    // The encoding is checked ahead of the parse so that bad bytes are reported as such and not as
    // a JSON error.
    if (auto bad = utf8_error(*bytes)) return base::fail(fmt::format("{}: {}", base::display(source), *bad));
    auto parsed = pyjson::parse_document(*bytes);
    if (!parsed) return base::fail(fmt::format("{}: {}", base::display(source), parsed.error().message()));
    const pyjson::Value& file = *parsed;
    const auto not_pinned = [&] {
        return base::fail(
            fmt::format("{} does not describe the pinned {} release", base::display(source), lock.version));
    };

    // A Prism install alone is not enough: its version file may already be vanilla-shaped. One of
    // these three members has to be present, otherwise the file takes the stricter vanilla route
    // below.
    const bool prism_shaped = install.prism && file.as_object() &&
                              (file.get("mainJar") || file.get("uid") || file.get("formatVersion"));
    if (prism_shaped) {
        pyjson::Value working = rewritten(*parsed, lock, *install.prism);
        if (!describes(lock, working)) return not_pinned();
        if (regular_file(manifest_path)) {
            // The comparison is by JSON value, so an equal manifest is left untouched on disk. One
            // that cannot be read counts as absent and is written again.
            if (auto present = read_json(manifest_path); present && present->eq(working)) return present;
        }
        if (auto made = mkdir(lock.artifact_folder); !made) return base::fail(system_text_only(made.error()));
        TORVANE_TRY(write_json(manifest_path, working));
        // Reading the file again gives the caller what is really on disk, as the vanilla route
        // does through `read_back`.
        return read_json(manifest_path);
    }

    const std::string* id = file.as_object() && !file.as_object()->empty() ? pyjson::text_at(file, {"id"}) : nullptr;
    if (!id || *id != lock.version) return not_pinned();
    // Here a pin missing from the lock fails the import, unlike in `rewritten`, because there
    // would be nothing to compare the file with.
    TORVANE_TRY_ASSIGN(const auto client_pin, minecraft_text(lock, "client_sha1"));
    if (const std::string* client = pyjson::text_at(file, {"downloads", "client", "sha1"}); !client || *client != client_pin)
        return not_pinned();
    TORVANE_TRY_ASSIGN(const auto server_pin, minecraft_text(lock, "server_sha1"));
    if (auto server = server_download_sha1(file.get("downloads")); !server || *server != server_pin) return not_pinned();
    // Matching id and pins do not prove the file is unaltered, so the digest of its raw bytes has
    // to be accepted too.
    const std::string sha1 = sha1_hex(*bytes);
    if (manifest_accepted(lock, sha1)) {
        bool in_place = false;
        if (regular_file(manifest_path)) {
            TORVANE_TRY_ASSIGN(const auto present, digest(manifest_path, "sha1"));
            // An identical manifest is not written again; a different one is replaced even if the
            // lock would accept it as well.
            in_place = present == sha1;
        }
        if (!in_place) {
            if (auto made = mkdir(lock.artifact_folder); !made) return base::fail(system_text_only(made.error()));
            // The raw bytes are written, not the parsed value: serializing could change the
            // spacing and with it the SHA-1, and a later run without a source file accepts the
            // manifest by that digest.
            if (auto written = write(manifest_path, *bytes); !written)
                return base::fail(system_text_only(written.error()));
        }
        return read_back(lock, manifest_path);
    }
    // The closing message needs this pin, so a lock without it fails at this point, before the
    // manifest in place is considered.
    TORVANE_TRY_ASSIGN(const auto manifest_pin, minecraft_text(lock, "manifest_sha1"));
    // The source describes the right release but its bytes are unknown. An accepted manifest
    // already in place still serves, and only without one does the import fail.
    if (regular_file(manifest_path)) {
        TORVANE_TRY_ASSIGN(const auto present, digest(manifest_path, "sha1"));
        if (manifest_accepted(lock, present)) return read_back(lock, manifest_path);
    }
    return base::fail(fmt::format(
        "{} is not a {} version file Torvane knows (sha1 {}): your launcher may have rewritten it, or Mojang "
        "republished it. Prepare from the Torvane launcher, which downloads Mojang's own, or save "
        "{}/v1/packages/{}/{}.json as {} and prepare again.",
        base::display(source), lock.version, sha1, mojang_meta, manifest_pin, lock.version,
        base::display(manifest_path)));
}

}  // namespace torvane_prepare
