/*
 * Runs the release lookup and download code against a fake GitHub, with releases signed by a key
 * made for the test. The fixture publishes a release, asks for an archive's digest and compares
 * either the digest or the error text. Several tests also inspect the fake's request log, because
 * which files are asked for, and in what order, is part of the behaviour being kept. The later
 * tests cover the search for updates, its cache and the lookup of launcher tags.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_builds/release_fetch.hpp"
#include "http_agent/http_agent.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"
#include "support/fake_github.hpp"
#include "support/scoped.hpp"

using namespace game_builds;
using namespace run_context;

namespace {

constexpr std::string_view archive = "torvane-linux-x86_64.tar.gz";

// Member order matters, since members are initialised from top to bottom: env needs dir and
// github, web needs dir, source needs session and web, and trust needs signer. Moving one above
// what it uses would read an object that is not yet built.
class ReleaseFiles : public ::testing::Test {
protected:
    support::TempDir dir;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    // Sends requests to the fake through its overrides file and keeps a token from the surrounding
    // environment out of the tests.
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(dir.path()).string()},
                           {"TORVANE_GITHUB_TOKEN", std::nullopt}};
    http_agent::Session session;
    http_agent::WebSettings web = [this] {
        http_agent::WebSettings settings;
        settings.launcher_home = dir / "launcher";
        return settings;
    }();
    ReleaseSource source{session, web, std::string(support::FakeGithub::web_host)};
    // The second field is the list of presigned digests, empty unless a test fills it.
    ReleaseTrust trust{signer.public_key(), ""};

    void publish(std::string tag, std::string bytes = "archive bytes") {
        github.publish_signed({.tag = std::move(tag), .files = {{std::string(archive), std::move(bytes)}}}, signer);
    }
    // Folds success and failure into one string, so a single comparison covers both, and an
    // unexpected error shows its message in the test output.
    std::string digest(std::string_view tag) {
        auto result = signed_release_digest(source, tag, archive, trust);
        return result ? *result : result.error().message();
    }
};

TEST_F(ReleaseFiles, ASignedReleaseGivesItsListedDigest) {
    publish("v2026.1.1");
    EXPECT_EQ(digest("v2026.1.1"), support::sha256_hex("archive bytes"));
    EXPECT_EQ(release_file_url(source, "v2026.1.1", "SHA256SUMS"),
              "https://github.com/torvane/torvane/releases/download/v2026.1.1/SHA256SUMS");
}

TEST_F(ReleaseFiles, AbsentFilesAreUnsignedAndOtherFailuresStopBeforeTheSignature) {
    publish("v2026.1.1");
    // With the checksum file gone the release is reported as unsigned, not as a failed download.
    github.remove_file("v2026.1.1", "SHA256SUMS");
    EXPECT_EQ(digest("v2026.1.1"),
              "v2026.1.1 is not signed, and Torvane installs only signed releases: pick a newer version.");

    publish("v2026.1.2");
    // A server error says nothing about whether the release is signed, so it must be reported as
    // itself. The message carries the github.com address even though the fake gave the answer.
    github.fail_file("v2026.1.2", "SHA256SUMS", 500);
    EXPECT_EQ(digest("v2026.1.2"),
              "https://github.com/torvane/torvane/releases/download/v2026.1.2/SHA256SUMS answered 500");
    // The checksums are fetched first, and their failure ends the work before the signature is
    // requested.
    EXPECT_EQ(github.count(github.file_path("v2026.1.2", "SHA256SUMS.sig")), 0u);
}

TEST_F(ReleaseFiles, APresignedReleaseNeedsNoRequest) {
    // An entry is tag, archive and digest separated by spaces. Nothing is published in this test,
    // so the digest can come only from this line.
    trust.presigned = "v2025.1.1 " + std::string(archive) + " " + std::string(64, 'c') + "\n";
    EXPECT_EQ(digest("v2025.1.1"), std::string(64, 'c'));
    EXPECT_TRUE(github.requests().empty());
}

TEST_F(ReleaseFiles, ANightlyIsFetchedByItsPublishedTagAndCheckedUnderItsSignedOne) {
    const std::string signed_tag = "nightly-2026-10-14-a1b2c3d";
    // The files sit under the moving tag "nightly", but the signature is made for the dated tag.
    // The check therefore needs both names: one to build the address, the other to verify.
    github.publish_signed({.tag = "nightly", .files = {{std::string(archive), "nightly bytes"}}}, signer, signed_tag,
                          "SHA256SUMS.v2.sig");
    auto keys = parse_release_keys(trust.keys);
    EXPECT_EQ(nightly_asset_digest(source, "nightly", signed_tag, archive, keys).value(),
              support::sha256_hex("nightly bytes"));
    // Only the release-wide signature: not checked for this exact build.
    github.remove_file("nightly", "SHA256SUMS.v2.sig");
    auto old = nightly_asset_digest(source, "nightly", signed_tag, archive, keys);
    EXPECT_TRUE(old.error().message().starts_with(signed_tag + " has no SHA256SUMS.v2.sig")) << old.error().message();
}

TEST_F(ReleaseFiles, SmallFilesAreCutAtOneMebibyte) {
    // A body over the limit is shortened, not refused: with 100 bytes too many, exactly
    // small_file_limit bytes come back. A caller can't tell from the result that something was cut
    // off.
    github.publish({.tag = "v2026.1.1", .files = {{"big", std::string(small_file_limit + 100, 'x')}}});
    auto body = fetch_optional(source, github.file_url("v2026.1.1", "big")).value();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->size(), small_file_limit);
    // An absent file is a successful result holding nothing, which keeps it apart from a failed
    // request.
    EXPECT_EQ(fetch_optional(source, github.file_url("v2026.1.1", "missing")).value(), std::nullopt);
}

}  // namespace

namespace {

TEST_F(ReleaseFiles, OneListReadGivesBothOffersAndLauncherTagsAreLookedUpWhenTheListHasNone) {
    publish("v2026.1.1");
    const std::string launcher_archive = "torvane-launcher-linux-x86_64.tar.gz";
    // Unlisted releases can be reached by tag but don't appear in the release list, which forces
    // the lookup through tags.
    github.publish({.tag = "launcher@1.5.0", .files = {{launcher_archive, "new launcher"}}, .listed = false});
    github.publish({.tag = "launcher@1.4.9", .files = {{launcher_archive, "older"}}, .listed = false});
    // The older tag comes first, so taking the first one returned would offer 1.4.9 instead of
    // 1.5.0.
    github.set_tags({"launcher@1.4.9", "launcher@1.5.0"}, {"launcher@"});
    const Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    const GamePlatform linux_x64{"linux", "x86_64", shared_enums::GameArchitecture::Auto};

    std::vector<std::string> sent;
    // Starts as true so that the later check for false also proves the callback ran.
    bool offline = true;
    auto offers = find_available_updates(folders, source, linux_x64, false, [&](const auto& list, bool saved) {
        for (const auto& release : list.value()) sent.push_back(release.tag);
        offline = saved;
    });
    ASSERT_TRUE(offers) << offers.error().message();
    EXPECT_EQ(sent, std::vector<std::string>{"v2026.1.1"});
    EXPECT_FALSE(offline) << "read from GitHub";
    ASSERT_TRUE(offers->game);
    EXPECT_EQ(offers->game->tag, "v2026.1.1");
#if defined(__x86_64__)
    // The launcher archive published above is the x86_64 one, so an offer is expected only when
    // the tests themselves are built for x86_64.
    ASSERT_TRUE(offers->launcher);
    EXPECT_EQ(offers->launcher->tag, "launcher@1.5.0");
    EXPECT_EQ(github.count("/repos/torvane/torvane/releases/tags/launcher@1.4.9"), 0u);  // the newest had a build
#endif
    // Within five minutes the list comes from the cache: no request at all.
    const auto requests = github.requests().size();
    std::filesystem::create_directories(folders.version("v2026.1.1"));
    // The marker file is what makes the version count as installed; its content is empty. The
    // cached list still names v2026.1.1, so the offer disappears because of the local folder
    // alone.
    platform::write_atomically(folders.version("v2026.1.1") / ".installed", "").value();
    auto again = find_available_updates(folders, source, linux_x64, false);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->game);  // installed already
    EXPECT_EQ(github.requests().size(), requests);
}

}  // namespace

namespace {

TEST_F(ReleaseFiles, TheTagFallbackAsksTheAtSignReferencesAndOnlyTheThreeNewestTags) {
    // Five launcher tags, none of their releases with this platform's launcher archive.
    for (std::string tag : {"launcher@1.5.0", "launcher@1.6.0", "launcher@1.7.0", "launcher@1.8.0", "launcher@1.9.0"})
        github.publish({.tag = tag, .files = {{"other.zip", "x"}}, .listed = false});
    // The fake would answer for both prefixes, so the missing "launcher-v" request below is the
    // code's own choice.
    github.set_tags({"launcher@1.5.0", "launcher@1.6.0", "launcher@1.7.0", "launcher@1.8.0", "launcher@1.9.0"},
                    {"launcher@", "launcher-v"});
    const auto list = json::Value(json::Array{});
    // An empty list leaves the tags as the only source. Since no release has the wanted archive,
    // the search runs to its limit: one request for the references and three for releases, with
    // 1.6.0 and 1.5.0 never asked for.
    const auto found = find_launcher_releases(list, source, std::string("torvane-launcher-linux-x86_64.tar.gz"));
    EXPECT_TRUE(found.empty());
    std::vector<std::string> asked;
    for (const auto& request : github.requests()) asked.push_back(request.path);
    const std::string repo = "/repos/torvane/torvane";
    EXPECT_EQ(asked, (std::vector<std::string>{repo + "/git/matching-refs/tags/launcher@",
                                               repo + "/releases/tags/launcher@1.9.0",
                                               repo + "/releases/tags/launcher@1.8.0",
                                               repo + "/releases/tags/launcher@1.7.0"}));
}

}  // namespace
