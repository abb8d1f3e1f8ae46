// Registry fixtures for tests: index records that pass validation, minisign
// keys and signatures made by the real minisign program, and zip archives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "torvane-mods/index.hpp"

namespace registry_fixture {

// A project of the kind with one version "1.0" for game "26.3", whose file
// `{id}-1.0{extension}` has the given bytes' size and digest.
torvane_mods::Project project(const std::string& id, const std::string& kind, const std::string& bytes = "x");
torvane_mods::Index index(std::vector<torvane_mods::Project> projects);
std::string index_text(const torvane_mods::Index& index);
// Lists the client mod `file` as the newest `version` of `id` in `index` (the
// project made when new, named "Name {id}") and writes the index to
// `folder`/index.json.
void publish_client_mod(torvane_mods::Index& index, const std::filesystem::path& folder, const std::string& id,
                        const std::string& version, const std::filesystem::path& file);

// Lists a native bundle of `id` at `version` (built on `revision`, written to
// `folder`/`{id}-{version}.tvnmod`) as the newest version of the native-mod
// project `id` (made when new, named "Name {id}"), and writes the index to
// `folder`/index.json.
void publish_native_mod(torvane_mods::Index& index, const std::filesystem::path& folder, const std::string& id,
                        const std::string& version, const std::string& revision = std::string(40, 'a'));

// A key pair made by `minisign -G -W` in the folder.
struct Signer {
    explicit Signer(const std::filesystem::path& folder);
    std::filesystem::path secret_key;
    std::string public_key;  // the base64 line, as the index carries it
    // `minisign -S` (with -l for the legacy form); the signature file's text.
    std::string sign(const std::filesystem::path& file, bool legacy = false) const;
};

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;  // kept as is, else deflated
};
// Writes the entries in this order; a name ending in "/" is a folder entry.
void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace registry_fixture

namespace registry_fixture {

// Rewrites the uncompressed size that the local header and the central
// directory record for an entry: an archive that lies about its contents.
void patch_declared_size(const std::filesystem::path& zip, const std::string& name, std::uint32_t size);

// torvane-native.json text; `hooks` left out when negative.
std::string native_manifest(const std::string& id, const std::string& revision, long hooks = -1);
// A native bundle holding the manifest, its mixin manifest and the extra entries.
void write_native_bundle(const std::filesystem::path& path, const std::string& id, const std::string& revision,
                         std::vector<ZipEntry> extra = {}, long hooks = -1);

// WebAssembly component bytes: an instance type per import with its function
// exports, imported under `name` (such as "torvane:mods/log@0.2.0").
struct ComponentImport {
    std::string name;
    std::vector<std::string> functions;
};
std::string component(const std::vector<ComponentImport>& imports);

}  // namespace registry_fixture
