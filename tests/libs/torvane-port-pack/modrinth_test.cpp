/*
 * Runs the Modrinth lookup, its cache and the checked download against a scripted server, so no
 * request leaves the process. `Recorded` supplies the `Web` object these functions send through:
 * it stores each request and then hands it to the test's `answer` function. The lookup tests count
 * requests and inspect their batches, and the download tests look at what is left on disk. The
 * last test covers which address a pack file may be fetched from, using a cache filled by hand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "support/scoped.hpp"
#include "torvane-port-pack/download.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "torvane-port-pack/modrinth.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;

// Answers requests from a script and keeps what was asked.
struct Recorded {
    // Kept in the order sent, and stored before the answer is made, so `back()` is the latest
    // request even when its answer was a failure status.
    std::vector<WebRequest> requests;
    // Looked up at each request, so a test can replace it or change variables it captured between
    // two calls. It must be set before the first request, since calling an empty `std::function`
    // throws.
    std::function<WebAnswer(const WebRequest&)> answer;
    Web web() {
        Web web;
        web.repository = "owner/name";
        web.modrinth_api = "https://api.example/v2";
        // Captures `this`, so the `Recorded` object has to outlive the `Web` made from it and stay
        // where it is.
        web.send = [this](const WebRequest& request) -> base::Result<WebAnswer> {
            requests.push_back(request);
            return answer(request);
        };
        return web;
    }
};

// Dereferences the result without checking it, so it is meant only for text known to be valid
// JSON.
json::Value parse(std::string_view text) { return std::move(*json::parse(text)); }

TEST(ModrinthLookup, AsksInBatchesOnlyForWhatIsNotCached) {
    Recorded server;
    server.answer = [](const WebRequest& request) {
        if (request.method == "POST") {
            auto body = parse(*request.body);
            json::Object versions;
            // Maps digest number n to project n % 250, so d251 belongs to p001 and d1000 to p000.
            // The 1001 digests thus share 250 projects.
            for (const json::Value& digest : *body.find("hashes")->as_array())
                versions.emplace_back(digest.as_string()->view(),
                                      json::Object{{"project_id", json::Value(fmt::format("p{:03}", std::stoi(digest.as_string()->substr(1)) % 250))}});
            return WebAnswer{200, json::to_string(json::Value(std::move(versions)))};
        }
        // Project requests get an empty list, so no project ever enters the cache. The second
        // lookup below depends on that.
        return WebAnswer{200, "[]"};
    };
    std::vector<std::string> digests;
    for (int i = 0; i < 1001; ++i) digests.push_back(fmt::format("d{}", i));
    Cache cache;
    ASSERT_TRUE(modrinth_lookup(cache, digests, server.web()));
    // 1001 digests in batches of 500 make three POSTs (500, 500 and 1), and 250 projects in
    // batches of 100 make three GETs.
    ASSERT_EQ(server.requests.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(server.requests[i].url, "https://api.example/v2/version_files");
        EXPECT_EQ(server.requests[i].headers.at(0), (std::pair<std::string, std::string>{"User-Agent", "owner/name torvane-port-pack/0.1 (docs/modpacks.md)"}));
        EXPECT_EQ(server.requests[i].headers.at(1), (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
    }
    EXPECT_EQ(parse(*server.requests[0].body).find("hashes")->as_array()->size(), 500u);
    EXPECT_EQ(parse(*server.requests[2].body).find("hashes")->as_array()->size(), 1u);
    EXPECT_TRUE(server.requests[0].body->ends_with(R"(],"algorithm":"sha1"})"));
    // 250 distinct projects: 100, 100 and 50, sorted across the batches.
    const std::string first = server.requests[3].url;
    // The ids are sent as a JSON array in percent-encoded form: %5B is the opening bracket, %22 a
    // quote and %2C a comma.
    EXPECT_TRUE(first.starts_with("https://api.example/v2/projects?ids=%5B%22p000%22%2C%22p001%22")) << first;
    EXPECT_NE(server.requests[5].url.find("%22p249%22%5D"), std::string::npos);
    // Counts the encoded separators between two ids and adds one, so it would answer 1 for an
    // empty list too.
    auto ids_in = [](std::string_view url) {
        std::size_t n = 1;
        for (auto at = url.find("%22%2C%22"); at != url.npos; at = url.find("%22%2C%22", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(ids_in(server.requests[3].url), 100u);
    EXPECT_EQ(ids_in(server.requests[5].url), 50u);

    // Everything asked before is cached: a second lookup sends only the projects still missing.
    server.requests.clear();
    ASSERT_TRUE(modrinth_lookup(cache, digests, server.web()));
    // The three version batches are gone, and the three project batches are asked again because
    // the first lookup brought none back.
    EXPECT_EQ(server.requests.size(), 3u);
    EXPECT_EQ(percent_encode(R"(["abc","x-y"])"), "%5B%22abc%22%2C%22x-y%22%5D");
}

TEST(ModrinthLookup, AFailureKeepsEarlierAnswersAndNamesTheUrl) {
    Recorded server;
    int calls = 0;
    server.answer = [&](const WebRequest&) {
        if (++calls == 1) return WebAnswer{200, R"({"a": {"project_id": "x"}})"};
        return WebAnswer{500, "down"};
    };
    // Repeated digests still fill the batches: 600 entries make one of 500 and one of 100. The
    // first is answered and the second gets status 500, which is why the error names version_files
    // and not the projects address.
    std::vector<std::string> digests(600, "a");
    digests[0] = "b";
    Cache cache;
    auto looked = modrinth_lookup(cache, digests, server.web());
    ASSERT_FALSE(looked);
    EXPECT_EQ(looked.error().message(), "https://api.example/v2/version_files: HTTP status 500");
    // The first batch's answer stays in the caller's cache, so a retry needn't start from nothing.
    EXPECT_TRUE(cache.versions.contains("a"));

    // One byte over 10 MiB with status 200: an answer of this size must fail the lookup, again
    // naming the address.
    server.answer = [](const WebRequest&) { return WebAnswer{200, std::string(10 * 1024 * 1024 + 1, ' ')}; };
    Cache other;
    auto big = modrinth_lookup(other, {"c"}, server.web());
    ASSERT_FALSE(big);
    EXPECT_TRUE(big.error().message().starts_with("https://api.example/v2/version_files: ")) << big.error().message();
}

TEST(ModrinthCache, ReadsOnlyAWholeCacheAndWritesItInKeyOrder) {
    support::TempDir dir;
    const Cache empty;
    EXPECT_EQ(modrinth_cache_json(empty), "{\n  \"versions\": {},\n  \"projects\": {}\n}");
    // Each text is paired with the number of versions expected from it. An unknown key is ignored,
    // but trailing text or a missing "projects" discards the whole cache instead of keeping half
    // of it. An array is read by position, versions first and projects second.
    const std::pair<std::string_view, std::size_t> files[] = {
        {R"({"versions": {"b": {"z": 1, "a": 2}, "a": 1}, "projects": {}, "other": 3})", 2},
        {R"({"versions": {"a": 1}, "projects": {}} x)", 0},
        {R"({"versions": {"a": 1}})", 0},
        {R"([{"a": 1}, {}])", 1},
    };
    for (const auto& [text, versions] : files) {
        std::ofstream(dir / "modrinth.json") << text;
        EXPECT_EQ(read_modrinth_cache(dir / "modrinth.json").versions.size(), versions) << text;
    }
    std::ofstream(dir / "modrinth.json") << files[0].first;
    const std::string written = modrinth_cache_json(read_modrinth_cache(dir / "modrinth.json"));
    // Only the cache's own keys are sorted, a before b. Inside a stored answer the server's order
    // is kept, so z stays ahead of a.
    EXPECT_LT(written.find("\"a\": 1"), written.find("\"b\""));
    EXPECT_LT(written.find("\"z\": 1"), written.find("\"a\": 2"));

    Cache cache;
    // Of the four dependencies only "r" qualifies: the second is optional, the third has no
    // project id and the last isn't an object.
    cache.versions["s"] = parse(R"({"project_id": "p", "dependencies": [
        {"dependency_type": "required", "project_id": "r"}, {"dependency_type": "optional", "project_id": "o"},
        {"dependency_type": "required"}, 3]})");
    cache.projects["p"] = parse(R"({"id": "p"})");
    EXPECT_EQ(required_dependency_projects(cache, "s"), std::vector<std::string>{"r"});
    // Goes from digest to version to project id to project, and gives null for a digest the cache
    // doesn't know.
    EXPECT_NE(cache.project_for_sha1("s"), nullptr);
    EXPECT_EQ(cache.project_for_sha1("t"), nullptr);
}

TEST(Download, ChecksSizeAndDigestBeforeAnythingIsWritten) {
    support::TempDir dir;
    Recorded server;
    std::string body = "pack bytes";
    server.answer = [&](const WebRequest&) { return WebAnswer{200, body}; };
    const std::string digest = sha1_hex(body);
    std::string upper = digest;
    // The digest must match regardless of letter case. `toupper` needs the cast because a negative
    // `char` is outside its defined range.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(download_checked(server.web(), "https://x/a.zip", upper, dir / "a.zip", false));
    // Asks for one byte more than is allowed, so that a body over the limit can be told from one
    // that exactly reaches it.
    EXPECT_EQ(server.requests.back().body_cap, download_cap + 1);

    // Without its first character the digest is a mere suffix of the right one, which must not
    // count as a match.
    auto wrong = download_checked(server.web(), "https://x/b.zip", digest.substr(1), dir / "b.zip", false);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), fmt::format("https://x/b.zip: SHA-1 {}, the pack says {}", digest, digest.substr(1)));

    // An existing file is never replaced without the flag.
    std::ofstream(dir / "c.zip") << "mine";
    auto kept = download_checked(server.web(), "https://x/c.zip", digest, dir / "c.zip", false);
    ASSERT_FALSE(kept);
    EXPECT_TRUE(kept.error().message().starts_with("https://x/c.zip: ")) << kept.error().message();
    std::ifstream mine(dir / "c.zip");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
    ASSERT_TRUE(download_checked(server.web(), "https://x/c.zip", digest, dir / "c.zip", true));

    server.answer = [](const WebRequest&) { return WebAnswer{404, ""}; };
    auto missing = download_checked(server.web(), "https://x/d.zip", std::nullopt, dir / "d.zip", false);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with("https://x/d.zip: "));
    // Lists the whole folder, so a leftover temporary file from the refused or failed downloads
    // would show up as well as b.zip or d.zip.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.zip", "c.zip"}));
}

TEST(Download, TheCapIsFiveHundredTwelveMebibytes) {
    support::TempDir dir;
    Recorded server;
    // Captured by reference, so raising it later makes the next answer one byte longer. The body
    // is really allocated and written, so the test needs more than 512 MiB of memory and of disk
    // space.
    std::uint64_t size = download_cap;
    server.answer = [&](const WebRequest&) { return WebAnswer{200, std::string(size, 'x')}; };
    ASSERT_TRUE(download_checked(server.web(), "https://x/big", std::nullopt, dir / "big", false));
    EXPECT_EQ(fs::file_size(dir / "big"), download_cap);
    // Replacing is turned off in both calls, so a file left here could make the second one fail
    // for the wrong reason. It would also defeat the check that the folder ends up empty.
    fs::remove(dir / "big");
    ++size;
    auto over = download_checked(server.web(), "https://x/big", std::nullopt, dir / "big", false);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message(), "https://x/big: download exceeds 512 MiB");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PermittedUrl, OnlyAllowedHostsAndTheCachedFileOfTheDigest) {
    const std::vector<std::string> allowed = {"https://cdn.modrinth.com/", "https://github.com/"};
    PackFile file;
    // The first address has a permitted host but uses http, and the second has a foreign host, so
    // the third is chosen although it comes last.
    file.downloads = {"http://cdn.modrinth.com/x", "https://evil/x", "https://github.com/o/r/x.zip"};
    EXPECT_EQ(permitted_download_url(file, {}, allowed), "https://github.com/o/r/x.zip");
    file.downloads = {"https://evil/x"};
    file.sha1 = "s";
    Cache cache;
    // With no permitted download in the pack, the cached version is consulted. Its first file is
    // on a permitted host but has another digest, so the second, whose SHA-1 equals the pack's,
    // must be taken.
    cache.versions["s"] = parse(R"({"files": [{"hashes": {"sha1": "t"}, "url": "https://cdn.modrinth.com/t"},
                                              {"hashes": {"sha1": "s"}, "url": "https://cdn.modrinth.com/s"}]})");
    EXPECT_EQ(permitted_download_url(file, cache, allowed), "https://cdn.modrinth.com/s");
    // The digest matches now but the host isn't on the list: cached addresses go through the same
    // check, and nothing is returned.
    cache.versions["s"] = parse(R"({"files": [{"hashes": {"sha1": "s"}, "url": "https://evil/s"}]})");
    EXPECT_EQ(permitted_download_url(file, cache, allowed), std::nullopt);
}

}  // namespace
