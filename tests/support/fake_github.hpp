// A stand-in for GitHub on 127.0.0.1: a repository's release list and
// single releases on the API side, Git tag references, and release files
// (archives, SHA256SUMS and signatures) on the web side, and files of a
// repository's main branch on the raw side. Releases are signed with a key
// pair the test makes. `overrides_file` points the real hosts here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/fake_http.hpp"

namespace support {

std::string sha256_hex(std::string_view bytes);
// "{sha256}  {name}\n" for each file, in order.
std::string sha256_sums(const std::vector<std::pair<std::string, std::string>>& files);

// An Ed25519 key pair for signing release checksums.
class ReleaseSigner {
public:
    ReleaseSigner();
    // Standard base64 of the public key (44 characters).
    std::string public_key() const;
    // Standard base64 of the signature over "torvane release {tag}\n" and the sums.
    std::string sign(std::string_view tag, std::string_view sums) const;

private:
    std::string public_;
    std::string secret_;
};

struct FakeRelease {
    std::string tag = {};
    std::string name = {};
    std::string body = {};
    std::string published_at = "2026-01-10T12:30:00Z";
    bool draft = false;
    bool prerelease = false;
    // Release files by name: listed as assets and served for download.
    std::vector<std::pair<std::string, std::string>> files = {};
    // Listed as assets but with this size instead of the file's (0: the file's).
    std::map<std::string, std::uint64_t> listed_sizes = {};
    // Off: only found by its tag (`releases/tags/{tag}`), as beyond the list's first page.
    bool listed = true;
};

class FakeGithub {
public:
    static constexpr std::string_view api_host = "https://api.github.com";
    static constexpr std::string_view web_host = "https://github.com";

    explicit FakeGithub(std::string repo = "torvane/torvane");

    FakeHttp& http() { return http_; }
    const std::string& repo() const { return repo_; }
    // TORVANE_ENDPOINT_OVERRIDES for the GitHub hosts, written into `folder`.
    std::filesystem::path overrides_file(const std::filesystem::path& folder) const;

    // Adds or replaces the release of that tag.
    void publish(FakeRelease release);
    // `files` plus SHA256SUMS over them and SHA256SUMS.sig (signature_file) signed for `signed_tag`
    // (default: the release's tag).
    void publish_signed(FakeRelease release, const ReleaseSigner& signer, std::optional<std::string> signed_tag = {},
                        std::string signature_file = "SHA256SUMS.sig");
    // Replaces (or adds) one file of a release, keeping the rest.
    void put_file(const std::string& tag, const std::string& name, std::string bytes);
    void remove_file(const std::string& tag, const std::string& name);
    // The download of that file answers `status`.
    void fail_file(const std::string& tag, const std::string& name, int status);
    // `path` of the main branch of `repository` ("owner/name") answers `status` with `body`.
    void put_main_file(std::string_view repository, std::string_view path, std::string body, int status = 200);
    // The release list answers `status`.
    void fail_list(int status);
    // The tag references `git/matching-refs/tags/{prefix}` answers for each prefix.
    void set_tags(const std::vector<std::string>& tags, const std::vector<std::string>& prefixes);
    // No releases and no failures: a fresh repository on the same port.
    void clear();

    // `repo` (owner/name) answered from a real bare repository as GitHub
    // answers: commits on the API side (`sha` and the committer date), raw
    // files at a revision, and `git archive` tarballs with git's pax header.
    void serve_repository(const std::string& repo, const std::filesystem::path& bare);

    // The real address of a release file, and the fake's path for it.
    std::string file_url(std::string_view tag, std::string_view name) const;
    std::string file_path(std::string_view tag, std::string_view name) const;
    std::string list_path() const;
    std::size_t count(std::string_view path) const { return http_.count(path); }
    std::vector<LoggedRequest> requests() const { return http_.requests(); }

private:
    std::string release_json(const FakeRelease& release) const;
    void route_file(const std::string& tag, const std::string& name);

    std::string repo_;
    FakeHttp http_;
    mutable std::mutex mutex_;
    std::vector<FakeRelease> releases_;
    std::map<std::pair<std::string, std::string>, int> failing_files_;
    int list_status_ = 200;
};

}  // namespace support
