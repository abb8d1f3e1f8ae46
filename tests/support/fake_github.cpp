/*
 * Answers GitHub requests in tests from releases held in memory and from bare Git repositories.
 * Publishing stores a release and registers routes on the fake HTTP server; the handlers for the
 * release list, a tag and a file look the data up when a request arrives, so later changes show
 * without new routes. Those handlers run on server threads, so releases, file failures and the
 * list status are read and written under mutex_. Tag references and main-branch files are fixed
 * replies instead, and repository routes run git when asked.
 */
#include "support/fake_github.hpp"

#include <algorithm>
#include <stdexcept>

#include <sodium.h>

#include "json/codec.hpp"
#include "json/value.hpp"
#include "platform/digest.hpp"
#include "support/git_repository.hpp"
#include "support/overrides.hpp"

namespace support {
namespace {

std::string base64(std::string_view bytes) {
    // The library's length counts a terminating zero: 32 key bytes need 45 here, and the resize
    // below leaves 44 characters.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    return platform::digest::hex_of(platform::digest::Algorithm::sha256, bytes);
}

std::string sha256_sums(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string sums;
    // Two spaces stand between digest and name, the layout sha256sum reads.
    for (const auto& [name, bytes] : files) sums += sha256_hex(bytes) + "  " + name + "\n";
    return sums;
}

ReleaseSigner::ReleaseSigner() {
    // sodium_init returns 1 when the library is already running, so a second signer in one process
    // is fine; only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    public_.resize(crypto_sign_PUBLICKEYBYTES);
    secret_.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(public_.data()), reinterpret_cast<unsigned char*>(secret_.data()));
}

std::string ReleaseSigner::public_key() const { return base64(public_); }

// The tag is part of the signed message, so a signature made for v1 does not verify for v2 even
// with equal sums. The 64 signature bytes become 88 characters of base64.
std::string ReleaseSigner::sign(std::string_view tag, std::string_view sums) const {
    std::string message = "torvane release " + std::string(tag) + "\n" + std::string(sums);
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(secret_.data()));
    return base64(signature);
}

FakeGithub::FakeGithub(std::string repo) : repo_(std::move(repo)) {
    // The handler captures this, so the object has to stay where it is; its mutex member already
    // rules out copying and moving.
    http_.route("GET", list_path(), [this](const LoggedRequest&) {
        std::lock_guard lock(mutex_);
        if (list_status_ != 200) return Reply{.status = list_status_, .body = "failing"};
        // The comma depends on what is already written, not on the index, so a skipped release
        // leaves no stray comma: with the middle one of three unlisted the body is "[a,c]".
        std::string body = "[";
        for (const auto& release : releases_)
            if (release.listed) body += (body.size() > 1 ? "," : "") + release_json(release);
        return Reply{.headers = {{"Content-Type", "application/json"}}, .body = body + "]"};
    });
}

std::filesystem::path FakeGithub::overrides_file(const std::filesystem::path& folder) const {
    // Four hosts share one server, so only the paths keep them apart: API paths begin with
    // /repos/, the others with the owner.
    return write_endpoint_overrides(folder, {{std::string(api_host) + "/", http_.url("/")},
                                             {std::string(web_host) + "/", http_.url("/")},
                                             {"https://raw.githubusercontent.com/", http_.url("/")},
                                             {"https://codeload.github.com/", http_.url("/")}});
}

std::string FakeGithub::list_path() const { return "/repos/" + repo_ + "/releases"; }

std::string FakeGithub::file_path(std::string_view tag, std::string_view name) const {
    return "/" + repo_ + "/releases/download/" + std::string(tag) + "/" + std::string(name);
}

std::string FakeGithub::file_url(std::string_view tag, std::string_view name) const {
    return std::string(web_host) + file_path(tag, name);
}

// Takes no lock itself: the list and tag handlers call it while holding mutex_, which one thread
// must not lock twice.
std::string FakeGithub::release_json(const FakeRelease& release) const {
    json::Array assets;
    for (const auto& [name, bytes] : release.files) {
        // Only the listed size changes. A 10-byte file with an entry of 99 is listed as 99, while
        // its download still sends 10 bytes.
        auto listed = release.listed_sizes.find(name);
        json::Object asset{{"name", json::Value(name)},
                           {"browser_download_url", json::Value(file_url(release.tag, name))},
                           {"size", json::Value(static_cast<std::uint64_t>(
                                        listed != release.listed_sizes.end() ? listed->second : bytes.size()))}};
        assets.emplace_back(std::move(asset));
    }
    json::Object object{{"tag_name", json::Value(release.tag)},
                        {"name", json::Value(release.name)},
                        {"body", json::Value(release.body)},
                        {"draft", json::Value(release.draft)},
                        {"prerelease", json::Value(release.prerelease)},
                        {"published_at", json::Value(release.published_at)},
                        {"assets", json::Value(std::move(assets))}};
    return json::to_string(json::Value(std::move(object)));
}

// Registering the same file again just replaces the handler with an equal one, so callers need not
// check. The handler keeps its own copies of tag and name because it outlives this call.
void FakeGithub::route_file(const std::string& tag, const std::string& name) {
    http_.route("GET", file_path(tag, name), [this, tag, name](const LoggedRequest&) {
        std::lock_guard lock(mutex_);
        // Failures are looked up before releases, so a file that no release holds can fail too,
        // and publishing the release again does not lift the failure.
        if (auto failing = failing_files_.find({tag, name}); failing != failing_files_.end())
            return Reply{.status = failing->second, .body = "failing"};
        for (const auto& release : releases_) {
            if (release.tag != tag) continue;
            for (const auto& [file, bytes] : release.files)
                if (file == name) return Reply{.body = bytes};
        }
        return Reply{.status = 404, .body = "Not Found"};
    });
}

void FakeGithub::publish(FakeRelease release) {
    // Done before the release is moved from below. Until it is stored, these routes answer 404.
    for (const auto& [name, bytes] : release.files) route_file(release.tag, name);
    // Does not look at the listed flag, which is how an unlisted release can still be found by its
    // tag.
    http_.route("GET", "/repos/" + repo_ + "/releases/tags/" + release.tag, [this, tag = release.tag](const LoggedRequest&) {
        std::lock_guard lock(mutex_);
        for (const auto& r : releases_)
            if (r.tag == tag) return Reply{.headers = {{"Content-Type", "application/json"}}, .body = release_json(r)};
        return Reply{.status = 404, .body = "{}"};
    });
    std::lock_guard lock(mutex_);
    // A release with a known tag is replaced in place and keeps its position in the list; tags
    // therefore stay unique in releases_.
    auto same = std::ranges::find_if(releases_, [&](const FakeRelease& r) { return r.tag == release.tag; });
    if (same != releases_.end())
        *same = std::move(release);
    else
        releases_.push_back(std::move(release));
}

void FakeGithub::publish_signed(FakeRelease release, const ReleaseSigner& signer, std::optional<std::string> signed_tag,
                                std::string signature_file) {
    // The sums are taken before the two extra files are added, so neither SHA256SUMS nor its
    // signature is listed in them. A differing signed_tag gives a sound signature over the wrong
    // tag.
    const auto sums = sha256_sums(release.files);
    const auto signature = signer.sign(signed_tag.value_or(release.tag), sums);
    release.files.emplace_back("SHA256SUMS", sums);
    release.files.emplace_back(std::move(signature_file), signature + "\n");
    publish(std::move(release));
}

// SHA256SUMS is not computed again, so after publish_signed a file changed here no longer matches
// its signed digest. An unknown tag throws, though the route is registered by then.
void FakeGithub::put_file(const std::string& tag, const std::string& name, std::string bytes) {
    route_file(tag, name);
    std::lock_guard lock(mutex_);
    for (auto& release : releases_) {
        if (release.tag != tag) continue;
        auto file = std::ranges::find_if(release.files, [&](const auto& f) { return f.first == name; });
        if (file != release.files.end())
            file->second = std::move(bytes);
        else
            release.files.emplace_back(name, std::move(bytes));
        return;
    }
    throw std::logic_error("no release " + tag);
}

// The route stays and answers 404 from now on, unless a failure is set for the file. An unknown
// tag or name changes nothing.
void FakeGithub::remove_file(const std::string& tag, const std::string& name) {
    std::lock_guard lock(mutex_);
    for (auto& release : releases_)
        if (release.tag == tag) std::erase_if(release.files, [&](const auto& f) { return f.first == name; });
}

void FakeGithub::fail_file(const std::string& tag, const std::string& name, int status) {
    route_file(tag, name);
    std::lock_guard lock(mutex_);
    failing_files_[{tag, name}] = status;
}

// With tags v1.0, v1.1 and v2.0, the prefix "v1." gets the first two. A prefix without matches
// still gets status 200 with an empty array. The replies are built now, so later tags need another
// call.
void FakeGithub::set_tags(const std::vector<std::string>& tags, const std::vector<std::string>& prefixes) {
    for (const auto& prefix : prefixes) {
        json::Array refs;
        for (const auto& tag : tags)
            if (tag.starts_with(prefix)) refs.emplace_back(json::Object{{"ref", json::Value("refs/tags/" + tag)}});
        http_.route("GET", "/repos/" + repo_ + "/git/matching-refs/tags/" + prefix,
                    Reply{.headers = {{"Content-Type", "application/json"}},
                          .body = json::to_string(json::Value(std::move(refs)))});
    }
}

// Routes stay registered: file and tag routes find no release and answer 404. Replies from
// set_tags and put_main_file, repository routes and the request log are untouched.
void FakeGithub::clear() {
    std::lock_guard lock(mutex_);
    releases_.clear();
    failing_files_.clear();
    list_status_ = 200;
}

void FakeGithub::serve_repository(const std::string& repo, const std::filesystem::path& bare) {
    // Resolves a revision when a request comes, so commits made after this call are seen. It is
    // captured by value below because the handlers outlive this function.
    auto commit_of = [bare](const std::string& ref) -> std::optional<std::string> {
        // The ^{commit} suffix follows an annotated tag to its commit; without it the tag object's
        // own id would come back.
        auto id = git_output(bare, {"rev-parse", "--verify", "-q", ref + "^{commit}"});
        if (!id || id->size() < 40) return std::nullopt;
        return id->substr(0, 40);
    };
    const std::string commits = "/repos/" + repo + "/commits/";
    http_.route_prefix("GET", commits, [commit_of, bare, commits](const LoggedRequest& request) {
        // The whole rest of the path is the revision, so a branch such as feature/x works here.
        const auto id = commit_of(request.path.substr(commits.size()));
        if (!id) return Reply{.status = 422, .body = R"({"message":"No commit found"})"};
        auto date = git_output(bare, {"log", "-1", "--date=format-local:%Y-%m-%dT%H:%M:%SZ", "--format=%cd", *id});
        const std::string when = date ? date->substr(0, date->find('\n')) : "";
        return Reply{.headers = {{"Content-Type", "application/json"}},
                     .body = R"({"sha":")" + *id + R"(","commit":{"committer":{"date":")" + when + R"("}}})"};
    });
    // Without a slash, find gives npos and adding 1 wraps to 0, so the whole string is the name.
    const std::string name = repo.substr(repo.find('/') + 1);
    const std::string archives = "/" + repo + "/tar.gz/";
    http_.route_prefix("GET", archives, [commit_of, bare, archives, name](const LoggedRequest& request) {
        const auto id = commit_of(request.path.substr(archives.size()));
        if (!id) return Reply{.status = 404, .body = "404: Not Found"};
        auto tarball = git_archive(bare, *id, name + "-" + *id + "/");
        if (!tarball) return Reply{.status = 500, .body = "git archive failed"};
        return Reply{.headers = {{"Content-Type", "application/x-gzip"}}, .body = std::move(*tarball)};
    });
    // This prefix also covers the tar.gz paths, but the server prefers the longest matching
    // prefix, so archives still reach their own handler.
    const std::string raw = "/" + repo + "/";
    http_.route_prefix("GET", raw, [commit_of, bare, raw](const LoggedRequest& request) {
        const std::string rest = request.path.substr(raw.size());
        const auto slash = rest.find('/');
        // The revision ends at the first slash: "main/docs/a.txt" is docs/a.txt at main. Without a
        // slash id stays empty, which also keeps the substr below from running with npos.
        const auto id = slash == std::string::npos ? std::nullopt : commit_of(rest.substr(0, slash));
        auto file = id ? git_output(bare, {"show", *id + ":" + rest.substr(slash + 1)}) : std::nullopt;
        if (!file) return Reply{.status = 404, .body = "404: Not Found"};
        return Reply{.headers = {{"Content-Type", "text/plain; charset=utf-8"}}, .body = std::move(*file)};
    });
}

void FakeGithub::put_main_file(std::string_view repository, std::string_view path, std::string body, int status) {
    // An exact route, so it wins over the raw prefix of serve_repository for the same path.
    http_.route("GET", "/" + std::string(repository) + "/main/" + std::string(path),
                Reply{.status = status, .body = std::move(body)});
}

// Only the list is affected; lookups by tag and downloads go on. Passing 200 brings the list back.
void FakeGithub::fail_list(int status) {
    std::lock_guard lock(mutex_);
    list_status_ = status;
}

}  // namespace support
