/*
 * Builds a mod registry on disk for tests: index entries, archives, signatures and component
 * binaries. The publish functions join these pieces: they describe a file with project, put the
 * new version first in the index and rewrite index.json. Signer runs the minisign tool, so
 * signatures are real. Since publishing changes index.json, a signature over it has to be made
 * after the last publish.
 */
#include "support/registry_fixture/registry_fixture.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <zip.h>

#include "json/codec.hpp"
#include "platform/digest.hpp"
#include "support/process.hpp"

namespace registry_fixture {

using namespace torvane_mods;

// Size and hash are taken from the given bytes, so the entry matches a file only if exactly these
// bytes are served. A kind that isn't named gets the ending .bin: id "a" gives a-1.0.bin.
Project project(const std::string& id, const std::string& kind, const std::string& bytes) {
    Project p;
    p.id = id;
    p.kind = ContentKind::from_text(kind);
    p.name = id;
    p.summary = "a project";
    p.license = "MIT";
    p.source = "https://example.org/" + id;
    Version v;
    v.version = "1.0";
    v.api = "0.2";
    v.game = "26.3";
    v.file.name = id + "-1.0" + std::string(p.kind.is_named() ? p.kind.extension() : ".bin");
    v.file.url = "https://example.org/" + v.file.name;
    v.file.size = bytes.size();
    v.file.sha256 = platform::digest::hex_of(platform::digest::Algorithm::sha256, bytes);
    p.versions.push_back(v);
    return p;
}

Index index(std::vector<Project> projects) {
    Index i;
    i.schema = 1;
    i.projects = std::move(projects);
    return i;
}

std::string index_text(const Index& index) { return json::to_string(index); }

// A file that can't be opened reads as an empty string, not as an error.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Makes a key pair without a password (-W), so signing never prompts, and replaces keys already in
// the folder (-f).
Signer::Signer(const std::filesystem::path& folder) : secret_key(folder / "key.sec") {
    auto pub = folder / "key.pub";
    auto ran = support::run_program("/usr/bin/minisign", {"-G", "-W", "-f", "-p", pub.string(), "-s", secret_key.string()},
                                    {{"PATH", "/usr/bin:/bin"}});
    if (ran.exit_code != 0) throw std::runtime_error("minisign -G: " + ran.err);
    // The public key file has a comment line first and the key on the second line, and only the
    // key is kept.
    auto text = read_file(pub);
    auto line = text.find('\n');
    public_key = text.substr(line + 1, text.find('\n', line + 1) - line - 1);
}

std::string Signer::sign(const std::filesystem::path& file, bool legacy) const {
    auto sig = file.string() + ".minisig";
    std::vector<std::string> args = {"-S", "-s", secret_key.string(), "-m", file.string(), "-x", sig};
    if (legacy) args.insert(args.begin() + 1, "-l");
    auto ran = support::run_program("/usr/bin/minisign", args, {{"PATH", "/usr/bin:/bin"}});
    if (ran.exit_code != 0) throw std::runtime_error("minisign -S: " + ran.err);
    return read_file(sig);
}

void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("zip_open failed");
    for (const auto& e : entries) {
        if (e.name.ends_with('/')) {
            zip_dir_add(zip, e.name.c_str(), ZIP_FL_ENC_RAW);
            continue;
        }
        // The buffer isn't copied: libzip reads it at zip_close, so the entries must stay alive
        // and unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        // With the overwrite flag a repeated name replaces the earlier entry instead of failing.
        zip_int64_t at = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        // The archive owns the source only once the add succeeded, so on failure it is freed here.
        if (at < 0) {
            zip_source_free(source);
            throw std::runtime_error("zip_file_add failed: " + e.name);
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(at), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The archive is written at this point, so a full disk or a bad path shows up here and not at
    // the adds.
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
}

}  // namespace registry_fixture

namespace registry_fixture {

namespace {
// Writes four bytes in place, lowest first as zip headers store them: 0x01020304 becomes 04 03 02
// 01.
void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}
// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended into the result.
std::uint16_t get16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
// Unsigned LEB128: seven bits a byte, lowest first, with the top bit set while more follow. 300
// becomes AC 02, and 0 still gives one byte because the test comes after the push.
void leb(std::string& out, std::uint32_t v) {
    do {
        std::uint8_t b = v & 0x7f;
        v >>= 7;
        out.push_back(static_cast<char>(b | (v ? 0x80 : 0)));
    } while (v);
}
void name(std::string& out, const std::string& text) {
    leb(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}
// The size stands before the content, so callers build the whole content first and pass it in.
void section(std::string& out, std::uint8_t id, const std::string& content) {
    out.push_back(static_cast<char>(id));
    leb(out, static_cast<std::uint32_t>(content.size()));
    out += content;
}
}  // namespace

// Changes only the uncompressed size an entry declares, in both its local header and its central
// directory record; the data and the compressed size stay as they are. Comparing the name length
// too keeps "a" from matching an entry "ab". An entry that isn't found leaves the bytes unchanged.
void patch_declared_size(const std::filesystem::path& zip, const std::string& entry, std::uint32_t size) {
    auto bytes = read_file(zip);
    for (std::size_t at = 0; at + 46 <= bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\3\4") == 0 && bytes.compare(at + 30, entry.size(), entry) == 0 &&
            get16(bytes, at + 26) == entry.size())
            put32(bytes, at + 22, size);
        if (bytes.compare(at, 4, "PK\1\2") == 0 && bytes.compare(at + 46, entry.size(), entry) == 0 &&
            get16(bytes, at + 28) == entry.size())
            put32(bytes, at + 24, size);
    }
    write_file(zip, bytes);
}

// The revision fills both "torvane" and "mixins". A negative hooks leaves the field out, while 0
// writes it as 0.
std::string native_manifest(const std::string& id, const std::string& revision, long hooks) {
    std::string text = "{\"schema\": 1, \"id\": \"" + id + "\", \"version\": \"1.0\", \"game\": \"26.3\", \"torvane\": \"" +
                       revision + "\", \"mixins\": \"" + revision + "\"";
    if (hooks >= 0) text += ", \"hooks\": " + std::to_string(hooks);
    return text + "}";
}

void write_native_bundle(const std::filesystem::path& path, const std::string& id, const std::string& revision,
                         std::vector<ZipEntry> extra, long hooks) {
    std::vector<ZipEntry> entries = {
        {"torvane-native.json", native_manifest(id, revision, hooks)},
        {"mixins/" + id + "/torvane-mixin.toml",
         "[mod]\nid = \"" + id + "\"\nversion = \"1.0\"\n[compatibility]\ntorvane_revision = \"" + revision + "\"\n"},
    };
    // The extras come last, so one named like a fixed entry replaces it in write_zip, which lets a
    // test supply its own manifest.
    entries.insert(entries.end(), extra.begin(), extra.end());
    write_zip(path, entries);
}

// Builds a component binary made of a type section and an import section only. Import i refers to
// instance type i, so both are filled in the same loop and must keep the same order. No imports
// gives two sections with a count of 0.
std::string component(const std::vector<ComponentImport>& imports) {
    // The length is given because the bytes contain zeros, at which a plain literal would be cut
    // off. The two-byte strings below need it for the same reason.
    std::string out("\0asm\x0d\x00\x01\x00", 8);
    std::string types, imported;
    leb(types, static_cast<std::uint32_t>(imports.size()));
    leb(imported, static_cast<std::uint32_t>(imports.size()));
    for (std::size_t i = 0; i < imports.size(); ++i) {
        types.push_back('\x42');  // instance type
        // Counts the declarations in the instance: the one shared function type and an export for
        // each function, so 3 functions give 4.
        leb(types, static_cast<std::uint32_t>(1 + imports[i].functions.size()));
        types += "\x01\x40";  // a function type: one string parameter, no result
        leb(types, 1);
        name(types, "text");
        types.push_back('\x73');
        types += std::string("\x01\x00", 2);
        for (const auto& f : imports[i].functions) {
            types += std::string("\x04\x00", 2);
            name(types, f);
            types.push_back('\x01');
            // Index 0 is the function type declared first in this instance, which all its exports
            // share.
            leb(types, 0);
        }
        imported.push_back('\x00');
        name(imported, imports[i].name);
        imported.push_back('\x05');
        leb(imported, static_cast<std::uint32_t>(i));
    }
    section(out, 7, types);
    section(out, 10, imported);
    return out;
}

void publish_client_mod(torvane_mods::Index& index, const std::filesystem::path& folder, const std::string& id,
                        const std::string& version, const std::filesystem::path& file) {
    torvane_mods::Project* project = nullptr;
    for (auto& p : index.projects)
        if (p.id == id) project = &p;
    auto made = registry_fixture::project(id, "mod", read_file(file));
    auto v = made.versions[0];
    v.version = version;
    v.side = torvane_mods::Side::Client;
    v.capabilities = {torvane_mods::Capability::Registries};
    v.file.name = file.filename().string();
    v.file.url = "file://" + file.string();
    // A first publish adds the project. Its generated version is cleared because v, the adjusted
    // copy, is inserted below and would otherwise stand beside it.
    if (!project) {
        made.name = "Name " + id;
        made.versions.clear();
        index.projects.push_back(made);
        project = &index.projects.back();
    }
    // The newest goes first: publishing 1.0 and then 1.1 lists 1.1, 1.0.
    project->versions.insert(project->versions.begin(), v);
    write_file(folder / "index.json", index_text(index));
}

// The archive is written before the project entry is made, because the entry's size and hash are
// read from the finished file.
void publish_native_mod(torvane_mods::Index& index, const std::filesystem::path& folder, const std::string& id,
                        const std::string& version, const std::string& revision) {
    const auto file = folder / (id + "-" + version + ".tvnmod");
    auto manifest = native_manifest(id, revision);
    // native_manifest fixes the version at 1.0, so the quoted text, five characters with its
    // quotes, is replaced by the wanted version.
    manifest.replace(manifest.find("\"1.0\""), 5, "\"" + version + "\"");
    write_zip(file, {{"torvane-native.json", manifest},
                     {"mixins/" + id + "/torvane-mixin.toml", "[mod]\nid = \"" + id + "\"\nversion = \"" + version +
                                                                "\"\n[compatibility]\ntorvane_revision = \"" + revision +
                                                                "\"\n"}});
    auto made = registry_fixture::project(id, "native-mod", read_file(file));
    auto v = made.versions[0];
    v.version = version;
    // The revision appears twice, as it does in the manifest: revision "abc" gives
    // native-1/abc/abc.
    v.api = "native-1/" + revision + "/" + revision;
    v.file.name = file.filename().string();
    v.file.url = "file://" + file.string();
    torvane_mods::Project* project = nullptr;
    for (auto& p : index.projects)
        if (p.id == id) project = &p;
    if (!project) {
        made.name = "Name " + id;
        made.versions.clear();
        index.projects.push_back(made);
        project = &index.projects.back();
    }
    project->versions.insert(project->versions.begin(), v);
    write_file(folder / "index.json", index_text(index));
}

}  // namespace registry_fixture
