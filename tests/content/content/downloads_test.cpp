/*
 * Checks that a file is placed only when its address, name, size and checksum all hold, both for
 * downloads and for local copies. A fake HTTP server stands in for the Modrinth CDN through an
 * endpoint override, so the code under test keeps using the real address. Most cases start from a
 * correct file record and spoil part of it, then compare the error text and what is left in the
 * target folder. The address and name rules are also tested on their own, without any transfer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/downloads.hpp"
#include "http_agent/http_agent.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using platform::digest::Algorithm;
using platform::digest::hex_of;

// Member order matters. The override file needs dir and the address of fake, so env starts out
// unset and gets its value in the constructor body. Destruction runs backwards: session and env go
// before the server and the folder they refer to.
struct Served {
    support::TempDir dir;
    support::FakeHttp fake;
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", std::nullopt}};
    http_agent::Session session;
    Served() {
        env.set("TORVANE_ENDPOINT_OVERRIDES",
                support::write_endpoint_overrides(dir.path(), {{"https://cdn.modrinth.com/", fake.url("/")}}).string());
    }
};

// Size and SHA-512 are computed from the body, so the record is valid as returned. No other
// checksum is set, which lets a test clear sha512 to get a record with none.
content::ModrinthFile file_for(std::string_view body, std::string name = "pack.zip") {
    content::ModrinthFile f;
    f.url = "https://cdn.modrinth.com/data/" + name;
    f.filename = name;
    f.sha512 = hex_of(Algorithm::sha512, body);
    f.size = body.size();
    return f;
}

// A folder that doesn't exist gives an empty list, so callers can't tell it from an empty folder.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(VerifiedDownload, PlacesOnlyMatchingFiles) {
    Served s;
    const std::string body(100000, 'b');
    s.fake.route("GET", "/data/pack.zip", support::Reply{.body = body});
    // One byte below and one byte above the 1000 bytes that the cases below declare.
    s.fake.route("GET", "/data/short.zip", support::Reply{.body = std::string(999, 'b')});
    s.fake.route("GET", "/data/long.zip", support::Reply{.body = std::string(1001, 'b')});
    auto folder = s.dir / "inst" / "resourcepacks";

    std::vector<float> fractions;
    // The fraction is dereferenced unchecked, which relies on each report of this download
    // carrying one; the record gives the total size.
    auto placed = content::download_verified(s.session, file_for(body), folder, [&](const base::ProgressReport& r) { fractions.push_back(*r.fraction); });
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ(*placed, folder / "pack.zip");
    EXPECT_EQ(platform::read_bytes(*placed).value(), body);
    ASSERT_FALSE(fractions.empty());
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);

    // Checksums have to match whatever the case of their hex digits. This call also runs with
    // pack.zip already in place and still has to succeed.
    auto upper = file_for(body);
    // std::toupper is undefined for negative values other than EOF, and plain char may be signed,
    // hence the cast.
    for (auto& c : *upper.sha512) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(content::download_verified(s.session, upper, folder, {}));

    // Starts from a fresh valid record each time, so a case fails only through what its own change
    // spoils.
    auto with = [&](auto change) {
        auto f = file_for(body);
        change(f);
        return f;
    };
    struct Case {
        content::ModrinthFile file;
        std::string message;
    };
    // The messages also fix the order of the checks. The short and long cases keep a SHA-512 that
    // can't match their bodies, yet the size error is the one reported. Clearing sha512 and giving
    // sha1 makes the weaker checksum count, while clearing it alone leaves nothing to check and is
    // refused. The last filename case shows that quotes and line breaks are escaped in the
    // message.
    const Case cases[] = {
        // SHA-512 alone is checked when SHA-256 is listed too.
        {with([](auto& f) { f.sha256 = std::string(64, '0'); f.sha512 = std::string(128, '0'); }),
         "The SHA-512 checksum doesn't match: the file isn't the one its source lists. Nothing was installed."},
        {with([&](auto& f) { f.sha512.reset(); f.sha1 = std::string(40, 'a'); }),
         "The SHA-1 checksum doesn't match: the file isn't the one its source lists. Nothing was installed."},
        {with([](auto& f) { f.url = "https://cdn.modrinth.com/data/short.zip"; f.size = 1000; }), "Got 999 bytes of 1000."},
        {with([](auto& f) { f.url = "https://cdn.modrinth.com/data/long.zip"; f.size = 1000; }),
         "The download is larger than its source says."},
        {with([](auto& f) { f.url = "https://cdn.modrinth.com/data/none.zip"; }),
         "https://cdn.modrinth.com/data/none.zip answered 404."},
        {with([](auto& f) { f.url = "https://example.org/pack.zip"; }),
         "https://example.org/pack.zip isn't on Modrinth's, CurseForge's or Torvane's file servers, or a GitHub release."},
        {with([](auto& f) { f.filename = ".hidden"; }), "\".hidden\" isn't a plain file name."},
        {with([](auto& f) { f.filename = "a\"b\n"; }), "\"a\\\"b\\n\" isn't a plain file name."},
        {with([](auto& f) { f.sha512.reset(); }), "Its source gives no checksum, so it can't be checked."},
        {with([](auto& f) { f.size = content::download_size_cap + 1; }), "It is larger than any pack should be."},
    };
    ASSERT_TRUE(platform::write_atomically(folder / "short.zip", "old"));
    for (const auto& c : cases) {
        auto got = content::download_verified(s.session, c.file, folder, {});
        ASSERT_FALSE(got) << c.message;
        EXPECT_EQ(got.error().message(), c.message);
    }
    // Just the file placed at the start and the one written by hand: none of the ten refusals
    // added or removed anything.
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"pack.zip", "short.zip"}));  // no part file left
    EXPECT_EQ(platform::read_text(folder / "short.zip").value(), "old");
    // A download that outgrows its stated size is not tried again.
    EXPECT_EQ(s.fake.count("/data/long.zip"), 1u);
}

TEST(VerifiedDownload, UrlRule) {
    struct Case {
        std::string url;
        bool ok;
    };
    // A GitHub address needs exactly owner, repo, "releases", "download", tag and asset, six
    // segments in all. An empty or ".." tag, an empty asset or a "?" is refused. The last row
    // begins with an allowed host name, so the host has to be compared whole and not as a prefix.
    const Case cases[] = {
        {"https://cdn.modrinth.com/data/x.zip", true},
        {"https://edge.forgecdn.net/files/1/2/x.zip", true},
        {"https://github.com/torvane/torvane-mods/releases/download/v1/x.tvmod", true},
        {"https://github.com/owner/repo/releases/download/v1.0/asset_1+2.zip", true},
        {"https://github.com/owner/repo/releases/download/v1.0/a/b", false},  // seven segments
        {"https://github.com/owner/repo/releases/download//x.zip", false},
        {"https://github.com/owner/repo/releases/download/../x.zip", false},
        {"https://github.com/owner/repo/releases/download/v1/x?.zip", false},
        {"https://github.com/owner/repo/releases/download/v1/", false},
        {"https://github.com/owner/repo/tags/download/v1/x.zip", false},
        {"http://cdn.modrinth.com/data/x.zip", false},
        {"https://cdn.modrinth.com.evil.org/x.zip", false},
    };
    for (const auto& c : cases) {
        auto f = file_for("x");
        f.url = c.url;
        EXPECT_EQ(content::check_download_url(f).has_value(), c.ok) << c.url;
    }
    // The longest name allowed is 200 characters: 200 passes here and 201 fails below.
    auto f = file_for("x", std::string(200, 'a'));
    EXPECT_TRUE(content::check_download_file(f));
    f.filename = std::string(201, 'a');
    EXPECT_FALSE(content::check_download_file(f));
    // Separators and the colon could turn a name into a path, and Windows drops trailing dots and
    // spaces, so the file would end up under another name than the one checked.
    for (auto name : {"a.", "a ", "a/b", "a\\b", "a:b", ""}) {
        f.filename = name;
        EXPECT_FALSE(content::check_download_file(f)) << name;
    }
}

TEST(VerifiedDownload, CopyOfALocalRegistryFile) {
    support::TempDir dir;
    const std::string body = "registry file";
    ASSERT_TRUE(platform::write_atomically(dir / "local.tvmod", body));
    auto f = file_for(body, "glass.tvmod");
    // Leaves SHA-256 as the only checksum, so that is the one the copy is checked against.
    f.sha512.reset();
    f.sha256 = hex_of(Algorithm::sha256, body);
    f.url = "file:///anywhere";  // no address rule for a local copy
    auto placed = content::copy_verified(f, dir / "local.tvmod", dir / "out", {});
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ(platform::read_text(*placed).value(), body);

    // Size and source file are still right, so only the checksum can cause the refusal.
    f.sha256 = std::string(64, 'f');
    auto bad = content::copy_verified(f, dir / "local.tvmod", dir / "bad", {});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(),
              "The SHA-256 checksum doesn't match: the file isn't the one its source lists. Nothing was installed.");
    // Holds whether the target folder was created and left empty or never created at all.
    EXPECT_TRUE(names_in(dir / "bad").empty());
}
