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

Signer::Signer(const std::filesystem::path& folder) : secret_key(folder / "key.sec") {
    auto pub = folder / "key.pub";
    auto ran = support::run_program("/usr/bin/minisign", {"-G", "-W", "-f", "-p", pub.string(), "-s", secret_key.string()},
                                    {{"PATH", "/usr/bin:/bin"}});
    if (ran.exit_code != 0) throw std::runtime_error("minisign -G: " + ran.err);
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
        zip_source_t* source = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t at = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (at < 0) {
            zip_source_free(source);
            throw std::runtime_error("zip_file_add failed: " + e.name);
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(at), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
}

}  // namespace registry_fixture
