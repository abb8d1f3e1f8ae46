/*
 * Builds a small Minecraft download world and serves it locally under the real URLs. The
 * constructor works from the leaves up: it makes the files first, then the documents that quote
 * their hashes and sizes, and last the manifests that point to those documents. Each body is also
 * kept in bodies_, from which the methods that spoil, shorten or delay a reply start. Those
 * methods change only what the server answers, so the published hashes go on describing the intact
 * files. The hashing and zip helpers are shared with the other fakes.
 */
#include "support/fake_mojang.hpp"

#include <openssl/evp.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

#include "support/overrides.hpp"

namespace support {
namespace {

const std::pair<std::string_view, std::string_view> hosts[] = {
    {"https://piston-meta.mojang.com", "/meta"},
    {"https://piston-data.mojang.com", "/data"},
    {"https://libraries.minecraft.net", "/libraries"},
    {"https://resources.download.minecraft.net", "/resources"},
    {"https://launchermeta.mojang.com", "/launchermeta"},
};

// The hash in the path comes from the body, so a changed body also moves to a new URL.
std::string data_url(std::string_view body, std::string_view name) {
    return fmt::format("https://piston-data.mojang.com/v1/objects/{}/{}", sha1_hex(body), name);
}

// The extra text is pasted in ahead of "url", so unless empty it must be complete JSON members
// ending in a comma, such as "id":"19", with the comma included.
std::string download_entry(const std::string& url, std::string_view body, std::string_view extra = "") {
    return fmt::format(R"({{{}"url":"{}","sha1":"{}","size":{}}})", extra, url, sha1_hex(body), body.size());
}

}  // namespace

// Builds exactly 900 versions without serving them. The fixed part has 1 + 100 + 100 + 15 = 216
// entries, and old betas b1.0 to b1.683 supply the other 684. Both ids under "latest" occur in the
// list.
std::string big_version_manifest() {
    std::vector<std::pair<std::string, std::string>> versions{{"1.21.4", "release"}};
    for (int k = 99; k >= 0; --k) versions.emplace_back(fmt::format("1.20.{}", k), "release");
    for (int k = 99; k >= 0; --k) versions.emplace_back(fmt::format("1.20-pre{}", k), "snapshot");
    for (int yy = 24; yy >= 10; --yy) versions.emplace_back(fmt::format("{}w14a", yy), "snapshot");
    for (int k = 0; versions.size() < 900; ++k) versions.emplace_back(fmt::format("b1.{}", k), "old_beta");
    std::string entries;
    for (const auto& [id, kind] : versions)
        entries += fmt::format(R"({}{{"id":"{}","type":"{}","url":"https://piston-meta.mojang.com/v1/packages/{}/{}.json",)"
                               R"("sha1":"{}","releaseTime":"2024-12-03T10:12:57+00:00"}})",
                               entries.empty() ? "" : ",", id, kind, std::string(40, 'a'), id, std::string(40, 'a'));
    return fmt::format(R"({{"latest":{{"release":"1.21.4","snapshot":"24w14a"}},"versions":[{}]}})", entries);
}

std::string sha1_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr);
    std::string out;
    // Two digits per byte keep leading zeros: byte 10 becomes "0a", and the 20 bytes always give
    // 40 characters.
    for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

// libzip writes to a path here, so the archive is built in a temporary file, read back and
// removed. Names ending in "/" become folders.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the atomic counter
    // separates threads and repeated calls within one.
    auto path = std::filesystem::temp_directory_path() / fmt::format("fake-mojang-{}-{}.zip", ::getpid(), counter++);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    // One fixed time for every entry, so the same entries make the same bytes.
    constexpr time_t fixed_time = 1'704'110'400;  // 2024-01-01 12:00 UTC
    for (const auto& [name, content] : entries) {
        zip_int64_t index = -1;
        if (name.ends_with('/')) {
            index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
            // the entries must stay unchanged until then; going through them by reference ensures
            // no short-lived copy is used.
            zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
            // With the overwrite flag, a file name given twice keeps the later content.
            if (!source || (index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)) < 0)
                throw std::runtime_error("zip_file_add failed");
        }
        if (index >= 0) zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), fixed_time, 0);
    }
    // The data is written here, so the file must not be read any earlier.
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

FakeMojang::FakeMojang(MojangWorld world) : world_(std::move(world)) {
    // Refers to the member, because the world parameter has already been moved from.
    const auto& v = world_.version;
    // Libraries: a plain jar, a jar with its Linux natives, one for another
    // system only, and as many more plain jars as asked.
    std::vector<std::string> libraries;
    // Serves one jar and adds its entry in the same step, so the hash and size in the version file
    // match what is downloaded. Its URL also goes into library_urls_.
    auto plain = [&](std::string name, std::string path) {
        std::string body = fmt::format("jar of {}", name);
        std::string url = "https://libraries.minecraft.net/" + path;
        serve(url, body);
        library_urls_.push_back(url);
        libraries.push_back(fmt::format(R"({{"name":"{}","downloads":{{"artifact":{}}}}})", name,
                                        download_entry(url, body, fmt::format(R"("path":"{}",)", path))));
    };
    plain("com.mojang:brigadier:1.2.9", "com/mojang/brigadier/1.2.9/brigadier-1.2.9.jar");
    for (std::size_t i = 0; i < world_.extra_libraries; ++i)
        plain(fmt::format("org.example:lib{}:1.0", i), fmt::format("org/example/lib{0}/1.0/lib{0}-1.0.jar", i));
    {
        std::string jar = "lwjgl classes";
        // One entry for each case an extractor meets: a folder excluded by the rule below, a plain
        // directory, a nested library, a name that leads out of the target folder, and a library
        // at the top level.
        std::string natives = make_zip({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                                        {"linux/", ""},
                                        {"linux/x64/liblwjgl.so", "native lwjgl"},
                                        {"../escape.so", "climbs out"},
                                        {"liblwjgl_opengl.so", "native opengl"}});
        std::string jar_path = "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3.jar";
        std::string natives_path = "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar";
        std::string jar_url = "https://libraries.minecraft.net/" + jar_path;
        std::string natives_url = "https://libraries.minecraft.net/" + natives_path;
        serve(jar_url, jar);
        serve(natives_url, natives);
        library_urls_.push_back(jar_url);
        library_urls_.push_back(natives_url);
        libraries.push_back(fmt::format(
            R"({{"name":"org.lwjgl:lwjgl:3.3.3","natives":{{"linux":"natives-linux","windows":"natives-windows"}},)"
            R"("extract":{{"exclude":["META-INF/"]}},"downloads":{{"artifact":{},"classifiers":{{"natives-linux":{}}}}}}})",
            download_entry(jar_url, jar, fmt::format(R"("path":"{}",)", jar_path)),
            download_entry(natives_url, natives, fmt::format(R"("path":"{}",)", natives_path))));
    }
    // Listed but neither served nor added to library_urls_: a client that ignores the "osx" rule
    // asks for a path that has no document.
    libraries.push_back(
        R"({"name":"org.lwjgl:lwjgl-osx:3.3.3","rules":[{"action":"allow","os":{"name":"osx"}}],)"
        R"("downloads":{"artifact":{"url":"https://libraries.minecraft.net/osx.jar","sha1":"00","size":1,"path":"osx.jar"}}})");

    std::string client_url = data_url(world_.client_jar, "client.jar");
    serve(client_url, world_.client_jar);
    std::string log_config = "<Configuration/>";
    std::string log_url = data_url(log_config, "client-1.12.xml");
    serve(log_url, log_config);

    std::string objects;
    // The first two characters of the hash name the folder, as on the real asset host.
    for (std::size_t i = 0; i < world_.objects; ++i) {
        std::string body = fmt::format("sound {}", i);
        auto hash = sha1_hex(body);
        std::string url = fmt::format("https://resources.download.minecraft.net/{}/{}", hash.substr(0, 2), hash);
        serve(url, body);
        object_urls_.push_back(url);
        objects += fmt::format(R"({}"minecraft/sounds/s{}.ogg":{{"hash":"{}","size":{}}})", objects.empty() ? "" : ",",
                               i, hash, body.size());
        // A second name for the first object's content: with 3 objects the index holds 4 names but
        // only 3 different files, so a client that downloads by hash makes 3 requests.
        if (i == 0) objects += fmt::format(R"(,"minecraft/sounds/same.ogg":{{"hash":"{}","size":{}}})", hash, body.size());
    }
    // The two flags are part of the text that is hashed, so switching one also changes the index's
    // URL.
    std::string index = fmt::format(R"({{{}{}"objects":{{{}}}}})", world_.virtual_index ? R"("virtual":true,)" : "",
                                    world_.map_to_resources ? R"("map_to_resources":true,)" : "", objects);
    std::string index_url = fmt::format("https://piston-meta.mojang.com/v1/packages/{}/19.json", sha1_hex(index));
    serve(index_url, index);

    // Without it the version file names no assets at all, although the index and its objects are
    // still served.
    std::string asset_index =
        world_.with_asset_index
            ? fmt::format(R"("assetIndex":{},"assets":"19",)", download_entry(index_url, index, R"("id":"19",)"))
            : "";
    // In this format string "${{path}}" comes out as "${path}", the placeholder a launcher fills
    // in. The optional parts bring their own trailing comma, so leaving one out keeps the JSON
    // valid.
    version_file_ = fmt::format(
        R"({{"id":"{}","type":"release","mainClass":"Main",{})"
        R"("downloads":{{"client":{}}},"libraries":[{}],)"
        R"("logging":{{"client":{{"argument":"-Dlog4j.configurationFile=${{path}}","type":"log4j2-xml","file":{}}}}},{})"
        R"("arguments":{{"game":["--username","${{auth_player_name}}","--version","${{version_name}}",)"
        R"("--gameDir","${{game_directory}}","--assetsDir","${{assets_root}}","--assetIndex","${{assets_index_name}}",)"
        R"("--uuid","${{auth_uuid}}","--accessToken","${{auth_access_token}}","--versionType","${{version_type}}",)"
        R"({{"rules":[{{"action":"allow","features":{{"has_custom_resolution":true}}}}],"value":["--width","${{resolution_width}}","--height","${{resolution_height}}"]}}],)"
        R"("jvm":[{{"rules":[{{"action":"allow","os":{{"name":"osx"}}}}],"value":["-XstartOnFirstThread"]}},)"
        R"("-Djava.library.path=${{natives_directory}}","-cp","${{classpath}}"]}}}})",
        v,
        world_.with_java_version ? R"("javaVersion":{"component":"java-runtime-gamma","majorVersion":17},)" : "",
        download_entry(client_url, world_.client_jar), fmt::join(libraries, ","),
        download_entry(log_url, log_config, R"("id":"client-1.12.xml",)"), asset_index);
    // version_file_ must be assigned before version_file_sha1() is used here and in the manifest.
    serve(fmt::format("https://piston-meta.mojang.com/v1/packages/{}/{}.json", version_file_sha1(), v), version_file_);

    // Inherits from the main version and adds one JVM argument and a library known by name alone.
    // The manifest below does not list it, so it cannot be discovered there.
    child_file_ = fmt::format(
        R"({{"id":"{}","inheritsFrom":"{}","mainClass":"Main","arguments":{{"game":[],"jvm":["-Dloader.child=true"]}},)"
        R"("libraries":[{{"name":"net.fabricmc:fabric-loader:0.16.9"}}]}})",
        world_.child, v);
    serve(fmt::format("https://piston-meta.mojang.com/v1/packages/{}/{}.json", sha1_hex(child_file_), world_.child),
          child_file_);

    // The "old" entry is there to be listed only; its URL and hash are not usable values.
    std::string manifest = fmt::format(
        R"({{"latest":{{"release":"{0}","snapshot":"{0}"}},"versions":[)"
        R"({{"id":"{0}","type":"release","url":"https://piston-meta.mojang.com/v1/packages/{1}/{0}.json","sha1":"{1}",)"
        R"("releaseTime":"2024-12-03T10:12:57+00:00"}},{{"id":"old","type":"old_alpha","url":"u","sha1":"s"}}]}})",
        v, version_file_sha1());
    serve("https://piston-meta.mojang.com/mc/game/version_manifest_v2.json", manifest);

    // A Java runtime: a stand-in `bin/java`, its release file, a library,
    // folders and two links that stay inside the component.
    std::string java = "#!/bin/sh\necho \"openjdk version \\\"17.0.9\\\"\"\n";
    std::string release = "IMPLEMENTOR=\"Microsoft\"\nJAVA_VERSION=\"17.0.9\"\n";
    std::string libjli = "ELF stand-in";
    // The first element spells out the pair type, which lets the others be written with plain
    // braces.
    for (const auto& [name, body] : {std::pair{"java", java}, {"release", release}, {"libjli.so", libjli}})
    {
        java_file_urls_[name] = data_url(body, name);
        serve(data_url(body, name), body);
    }
    // Link targets are relative to the link's own folder: bin/java-link leads to bin/java, and
    // legal/java.base to lib. The legal folder has no entry of its own, so a client has to create
    // it for the link.
    std::string runtime_manifest = fmt::format(
        R"({{"files":{{"bin":{{"type":"directory"}},"bin/java":{{"type":"file","executable":true,"downloads":{{"raw":{}}}}},)"
        R"("release":{{"type":"file","executable":false,"downloads":{{"raw":{}}}}},"lib":{{"type":"directory"}},)"
        R"("lib/libjli.so":{{"type":"file","executable":false,"downloads":{{"raw":{}}}}},)"
        R"("bin/java-link":{{"type":"link","target":"java"}},"legal/java.base":{{"type":"link","target":"../lib"}}}}}})",
        download_entry(data_url(java, "java"), java), download_entry(data_url(release, "release"), release),
        download_entry(data_url(libjli, "libjli.so"), libjli));
    std::string runtime_url =
        fmt::format("https://piston-meta.mojang.com/v1/packages/{}/manifest.json", sha1_hex(runtime_manifest));
    serve(runtime_url, runtime_manifest);
    java_manifest_url_ = runtime_url;
    std::string entry = fmt::format(R"([{{"availability":{{"group":1,"progress":100}},"manifest":{},)"
                                    R"("version":{{"name":"17.0.9","released":"2023-10-17T00:00:00+00:00"}}}}])",
                                    download_entry(runtime_url, runtime_manifest));
    // The component name matches "javaVersion" in the version file. The empty lists stand for
    // components that a platform does not offer.
    serve("https://launchermeta.mojang.com/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json",
          fmt::format(R"({{"linux":{{"java-runtime-gamma":{0},"jre-legacy":[]}},"windows-x64":{{"java-runtime-gamma":[]}}}})",
                      entry));
}

// For example, /osx.jar on the libraries host becomes /libraries/osx.jar. Any other host throws,
// which catches a mistyped URL in a test.
std::string FakeMojang::local_path(const std::string& url) const {
    for (const auto& [real, local] : hosts)
        if (url.starts_with(real)) return std::string(local) + url.substr(real.size());
    throw std::invalid_argument("not a Mojang URL: " + url);
}

// The copy in bodies_ is taken before the body is moved into the reply, and it is what the methods
// below rely on. Serving a URL again replaces that copy.
void FakeMojang::serve(const std::string& url, std::string body) {
    auto path = local_path(url);
    bodies_[path] = body;
    http_.route("GET", path, Reply{.body = std::move(body), .delay = latency_});
}

std::filesystem::path FakeMojang::overrides_file(const std::filesystem::path& folder) const {
    return write_endpoint_overrides(folder, prefixes());
}

std::vector<std::pair<std::string, std::string>> FakeMojang::prefixes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [real, local] : hosts) out.emplace_back(std::string(real), http_.url(local));
    return out;
}

std::vector<std::string> FakeMojang::object_urls() const { return object_urls_; }

// Turns stored paths back into real URLs, the reverse of local_path. The filter looks at the
// path's text: of the constructor's documents it drops the runtime catalogue, while the runtime's
// manifest and files stay listed.
std::vector<std::string> FakeMojang::all_urls() const {
    std::vector<std::string> out;
    for (const auto& [path, body] : bodies_)
        for (const auto& [real, local] : hosts)
            if (path.starts_with(local) && path.find("java-runtime") == std::string::npos) {
                out.push_back(std::string(real) + path.substr(local.size()));
                break;
            }
    return out;
}

// Flips the lowest bit of the first byte, so "<Configuration/>" is sent as "=Configuration/>": the
// size still matches and only a hash check notices. A URL that was never served makes at() throw,
// and the body must not be empty.
void FakeMojang::tamper(const std::string& url) {
    auto path = local_path(url);
    std::string body = bodies_.at(path);
    body[0] = static_cast<char>(body[0] ^ 1);
    http_.route("GET", path, Reply{.body = body, .delay = latency_});
}

// Sends the first half, rounded down: the 7 bytes of "sound 0" become "sou". Unlike a tampered
// body, this one already has the wrong size.
void FakeMojang::cut(const std::string& url) {
    auto path = local_path(url);
    const std::string& body = bodies_.at(path);
    http_.route("GET", path, Reply{.body = body.substr(0, body.size() / 2), .delay = latency_});
}

// Needs no stored body, so it also works for a URL that was never served. The reply carries no
// latency.
void FakeMojang::fail(const std::string& url, int status) {
    http_.route("GET", local_path(url), Reply{.status = status, .body = "failed"});
}

// Sends the intact body, so it also undoes an earlier tamper, cut or fail on this URL.
void FakeMojang::slow(const std::string& url, std::chrono::milliseconds delay) {
    auto path = local_path(url);
    http_.route("GET", path, Reply{.body = bodies_.at(path), .delay = delay});
}

// Applies to documents served later as well, through latency_. It registers every stored body
// again, intact, so call it before tamper, cut, fail or slow; afterwards it would wipe out their
// effect.
void FakeMojang::set_latency(std::chrono::milliseconds delay) {
    latency_ = delay;
    for (const auto& [path, body] : bodies_) http_.route("GET", path, Reply{.body = body, .delay = delay});
}

std::size_t FakeMojang::requests_for(const std::string& url) const { return http_.count(local_path(url)); }

}  // namespace support
