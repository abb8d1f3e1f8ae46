// A seeded stand-in for Mojang's services on 127.0.0.1: the version list, a
// version file and a loader child, the client jar, libraries with a native
// jar, the log configuration, asset indexes and objects, and a Java runtime.
// Its documents name the real hosts; `overrides_file` points them here.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_http.hpp"

namespace support {

// A zip archive of (name, content) entries in this order; a name ending in
// "/" is a folder entry.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries);
std::string sha1_hex(std::string_view bytes);
// A version manifest of 900 entries, newest first: 1.21.4, a hundred releases
// and a hundred pre-releases of 1.20, fifteen "yyw14a" snapshots, then old
// betas; each with the url and digest a usable entry has.
std::string big_version_manifest();

struct MojangWorld {
    std::string version = "1.21.4";
    std::string child = "fabric-loader-0.16.9-1.21.4";
    std::string client_jar = "client jar bytes";  // a test puts a real jar here
    std::size_t objects = 10;
    std::size_t extra_libraries = 0;  // plain jars beyond the seeded ones
    bool virtual_index = false;
    bool map_to_resources = false;
    bool with_asset_index = true;
    bool with_java_version = true;  // without it the version asks for Java 8
};

class FakeMojang {
public:
    explicit FakeMojang(MojangWorld world = {});

    const MojangWorld& world() const { return world_; }
    FakeHttp& http() { return http_; }
    // The TORVANE_ENDPOINT_OVERRIDES file, written into `folder`.
    std::filesystem::path overrides_file(const std::filesystem::path& folder) const;
    // The same (real prefix, local URL) pairs, to join with other fakes'.
    std::vector<std::pair<std::string, std::string>> prefixes() const;

    // Real URLs of the served files (as the documents name them).
    std::string version_file_sha1() const { return sha1_hex(version_file_); }
    const std::string& version_file() const { return version_file_; }
    const std::string& child_file() const { return child_file_; }
    std::string library_url(std::size_t index) const { return library_urls_.at(index); }
    std::size_t library_count() const { return library_urls_.size(); }  // natives counted
    std::vector<std::string> object_urls() const;
    std::vector<std::string> all_urls() const;  // every file of the version, for peers
    std::string object_url(std::size_t index) const { return object_urls().at(index); }
    // The Java runtime's manifest, and its files by name ("java", "release", "libjli.so").
    const std::string& java_manifest_url() const { return java_manifest_url_; }
    std::string java_file_url(const std::string& name) const { return java_file_urls_.at(name); }

    // Serves (or replaces) the body of a real URL.
    void serve(const std::string& url, std::string body);
    // Route changes, by real URL.
    void tamper(const std::string& url);             // one byte changed, same length
    void cut(const std::string& url);                 // half the body, connection dropped
    void fail(const std::string& url, int status = 500);
    void slow(const std::string& url, std::chrono::milliseconds delay);
    // Every route waits this long before its answer (loopback latency).
    void set_latency(std::chrono::milliseconds delay);

    // Where the fake serves a real URL.
    std::string local_url(const std::string& url) const { return http_.url(local_path(url)); }

    // Requests the fake answered (all routes).
    std::size_t requests() const { return http_.requests().size(); }
    std::size_t requests_for(const std::string& url) const;

private:
    std::string local_path(const std::string& url) const;

    MojangWorld world_;
    FakeHttp http_;
    std::map<std::string, std::string> bodies_;  // local path -> body
    std::chrono::milliseconds latency_{0};
    std::string version_file_;
    std::string child_file_;
    std::vector<std::string> library_urls_;
    std::vector<std::string> object_urls_;
    std::string java_manifest_url_;
    std::map<std::string, std::string> java_file_urls_;
};

}  // namespace support
