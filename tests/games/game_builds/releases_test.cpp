/*
 * Feeds hand-built release JSON to parse_game_releases and checks which entries survive, in what
 * order, under which tags and with which archive for a platform. Small string builders assemble
 * the JSON, so a test spells out just the fields it cares about. The selection test skips JSON and
 * builds Release values directly, to check which release is chosen and when an update is offered.
 * Launcher archive names and launcher tags taken from a git refs listing are checked at the end.
 * The tests share only the builders and one constant platform, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_builds/releases.hpp"
#include <fmt/format.h>

#include "json/reader.hpp"

using namespace game_builds;
using shared_enums::GameArchitecture;

namespace {

// The fixtures must be valid JSON: the result is unwrapped here without a check of its own.
json::Value parse(std::string_view text) { return json::parse(text).value(); }

// Doubled braces are fmt's escape for literal ones. The name is pasted in unescaped, so it must
// hold no quote or backslash.
std::string asset(std::string_view name, std::uint64_t size = 10) {
    return fmt::format(R"({{"name":"{}","browser_download_url":"https://github.com/dl/{}","size":{}}})", name, name, size);
}

// `assets` is a ready-made, comma-joined list of objects. `extra` lands between the assets array
// and the closing brace, so it must bring its own leading comma, as in ,"draft":true. An empty
// `name` becomes the tag plus " title". The \r\n in the body is a JSON escape inside a raw string,
// so it turns into real line-break characters only when the JSON is parsed.
std::string release(std::string_view tag, std::string assets = "", std::string extra = "", std::string name = "") {
    return fmt::format(R"({{"tag_name":"{}","name":"{}","body":"a\r\nb","published_at":"2026-01-10T12:30:00Z",)"
                       R"("assets":[{}]{}}})",
                       tag, name.empty() ? std::string(tag) + " title" : name, assets, extra);
}

std::vector<std::string> tags_of(const std::vector<Release>& releases) {
    std::vector<std::string> tags;
    for (const auto& r : releases) tags.push_back(r.tag);
    return tags;
}

const GamePlatform linux_x64{"linux", "x86_64", GameArchitecture::Auto};

TEST(Releases, TheGameListHasThisPlatformsArchiveAndSkipsDraftsAndOtherTags) {
    // Eight entries go in and four come out. The draft, the launcher tag, v1.0.1 and the entry
    // without a tag_name are dropped; a release that merely lacks a usable archive stays in the
    // list.
    const auto list = parse("[" + release("v2026.1.1", asset("torvane-linux-x86_64.tar.gz", 5) + "," + asset("SHA256SUMS")) +
                            "," + release("v2026.2.1", asset("torvane-windows-x64.zip")) + "," +
                            release("v2026.3.1", asset("torvane-linux-x86_64.tar.gz"), R"(,"draft":true)") + "," +
                            release("launcher@1.5.0", asset("torvane-launcher-linux-x86_64.tar.gz")) + "," +
                            release("v1.0.1") + "," + R"({"name":"no tag"},)" +
                            release("v2026.1.2", R"({"name":"torvane-linux-x86_64.tar.gz","browser_download_url":"u","size":-1})") +
                            "," + R"({"tag_name":"v2025.1.1"}])");
    const auto releases = parse_game_releases(list, linux_x64);
    // Newest first, not input order: v2026.1.2 comes after v2026.1.1 in the JSON but before it
    // here.
    EXPECT_EQ(tags_of(releases), (std::vector<std::string>{"v2026.2.1", "v2026.1.2", "v2026.1.1", "v2025.1.1"}));
    const auto& first = releases[2];
    EXPECT_EQ(first.asset, (ReleaseAsset{"https://github.com/dl/torvane-linux-x86_64.tar.gz", 5}));
    EXPECT_EQ(first.title, "v2026.1.1 title");
    // The body's CRLF arrives as a single LF.
    EXPECT_EQ(first.notes, "a\nb");
    // published_at 2026-01-10T12:30:00Z is split into a day and a time without seconds.
    EXPECT_EQ(first.date, "2026-01-10");
    EXPECT_EQ(first.time, "12:30");
    EXPECT_FALSE(releases[0].asset);  // a Windows archive only
    EXPECT_FALSE(releases[1].asset);  // a size that is not a non-negative integer
    // An entry with nothing but a tag leaves the other fields at their defaults; the title is not
    // filled in from the tag.
    EXPECT_EQ(releases[3], (Release{.tag = "v2025.1.1"}));
    // An ARM64 Linux computer has no archive row: nothing is offered for it.
    for (const auto& r : parse_game_releases(list, {"linux", "aarch64", GameArchitecture::Arm64})) EXPECT_FALSE(r.asset);
    // A JSON object where an array is expected gives an empty list, not an error.
    EXPECT_TRUE(parse_game_releases(parse("{}"), linux_x64).empty());
}

TEST(Releases, WindowsOnArm64FallsBackToTheX64Archive) {
    // The newer release lists the x64 archive first, so picking the arm64 one shows that the
    // choice goes by name and not by position.
    const auto list = parse("[" + release("v2026.1.1", asset("torvane-windows-x64.zip")) + "," +
                            release("v2026.1.2", asset("torvane-windows-x64.zip") + "," + asset("torvane-windows-arm64.zip")) + "]");
    const auto releases = parse_game_releases(list, {"windows", "aarch64", GameArchitecture::Arm64});
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_TRUE(releases[0].asset->url.ends_with("torvane-windows-arm64.zip"));
    EXPECT_TRUE(releases[1].asset->url.ends_with("torvane-windows-x64.zip"));
    // The Arm64 setting does not win on an x86_64 computer: the primary name stays the x64
    // archive.
    EXPECT_EQ(game_asset_names("windows", "x86_64", "x86_64", GameArchitecture::Arm64)->primary, "torvane-windows-x64.zip");
    EXPECT_EQ(game_asset_names("linux", "x86_64", "x86_64", GameArchitecture::Auto)->fallback, std::nullopt);
}

TEST(Releases, NightliesAreRetaggedFromTheirTitles) {
    const std::string v2 = "," + asset("SHA256SUMS.v2.sig");
    // The title supplies the day and the hash, and github_tag keeps the tag the release really
    // has. "Nightly build" has no day, so the day of published_at, 2026-01-10, is used. Text after
    // a second separator is ignored, the hash keeps its case, and "zz" does not reach the tag.
    const auto list = parse(
        "[" + release("nightly", asset("torvane-linux-x86_64.tar.gz") + v2, "", "Nightly 2026-10-14 · a1b2c3d") +
        "," + release("nightly-old", asset("torvane-linux-x86_64.tar.gz"), "", "Nightly build") + "," +
        release("nightly-x", "", "", "Nightly 2026-10-15 · A1B2C3D · extra") + "," +
        release("nightly-2026-10-16", asset("SHA256SUMS.v2.sig"), "", "Nightly 2026-10-16 · zz") + "]");
    const auto releases = parse_game_releases(list, linux_x64);
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& r : releases) seen.emplace_back(r.tag, *r.github_tag);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"nightly-2026-10-16", "nightly-2026-10-16"},
                                                                      {"nightly-2026-10-15-A1B2C3D", "nightly-x"},
                                                                      {"nightly-2026-10-14-a1b2c3d", "nightly"},
                                                                      {"nightly-2026-01-10", "nightly-old"}}));
    // Only the release tagged "nightly" with a per-version signature is not a pre-release.
    for (const auto& r : releases) EXPECT_EQ(r.prerelease, *r.github_tag != "nightly") << r.tag;
    // Three of the four are pre-releases, which leaves one.
    EXPECT_EQ(visible_releases(releases).size(), 1u);
}

TEST(Releases, ChoosingAReleaseAndTheOffers) {
    auto with = [](std::string tag, bool archive = true, bool pre = false) {
        Release r{.tag = std::move(tag), .prerelease = pre};
        if (archive) r.asset = ReleaseAsset{"https://github.com/dl/x", 1};
        return r;
    };
    const std::vector<Release> releases = {with("v2026.3.1", false), with("v2026.2.1"), with("v2026.1.1")};
    // With no tag asked for, the newest release is chosen even though it has no archive.
    EXPECT_EQ(choose_release(releases, std::nullopt)->tag, "v2026.3.1");
    EXPECT_EQ(choose_release(releases, "v2026.1.1")->tag, "v2026.1.1");
    // Tags match by exact case, and the message repeats the tag as it was typed.
    EXPECT_EQ(choose_release(releases, "V2026.1.1").error().message(), "No Torvane release is tagged V2026.1.1.");
    EXPECT_EQ(choose_release({}, std::nullopt).error().message(), "No release is published yet.");

    struct Case {
        std::vector<std::string> installed;
        std::optional<std::string> offer;
    };
    // v2026.3.1 has no archive, so the best possible offer is v2026.2.1. The newest installed
    // version decides: with v2026.4.1 present, the old v2026.1.1 beside it does not bring up an
    // offer.
    const Case cases[] = {
        {{}, "v2026.2.1"},
        {{"v2026.1.1"}, "v2026.2.1"},
        {{"v2026.2.1"}, std::nullopt},                     // the newest with an archive is installed
        {{"nightly-2026-01-01-abcdef0"}, std::nullopt},    // a Nightly is newer than any release
        {{"v2026.4.1", "v2026.1.1"}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto offer = game_update_offer(releases, c.installed);
        EXPECT_EQ(offer ? std::optional(offer->tag) : std::nullopt, c.offer);
    }
    const std::vector<Release> launchers = {with("launcher@1.5.0", false), with("launcher@1.4.5"), with("launcher@1.4.4")};
    // 1.5.0 is skipped for want of an archive, so 1.4.4 is offered 1.4.5, and 1.4.5 is offered
    // nothing.
    EXPECT_EQ(launcher_update_offer(launchers, "1.4.4")->tag, "launcher@1.4.5");
    EXPECT_FALSE(launcher_update_offer(launchers, "1.4.5"));
    EXPECT_FALSE(launcher_update_offer({}, "1.4.4"));
}

// launcher_asset_name takes no architecture, so the expected names hold only in an x86_64 build;
// elsewhere the body is empty and the test passes.
TEST(Releases, TheLauncherArchiveIsThisPlatformsAndAnAppImageUpdatesFromAnAppImage) {
#if defined(__x86_64__)
    EXPECT_EQ(launcher_asset_name(true), "torvane-launcher-linux-x86_64.AppImage");
    EXPECT_EQ(launcher_asset_name(false), "torvane-launcher-linux-x86_64.tar.gz");
#endif
}

}  // namespace

namespace {

TEST(LauncherTags, RefsListingGivesOnlyWholeLauncherTags) {
    // Unusable elements are skipped one by one instead of failing the listing: a branch, a number
    // as ref, an empty tag, a game tag, a bare string and an empty object. Both launcher spellings
    // survive, without the refs/tags/ prefix.
    auto refs = json::parse(R"([
        {"ref": "refs/tags/launcher@1.2.0"},
        {"ref": "refs/heads/launcher@1.3.0"},
        {"ref": 7},
        {"ref": "refs/tags/"},
        {"ref": "refs/tags/v2026.1.1"},
        "refs/tags/launcher@9.9.9",
        {},
        {"ref": "refs/tags/launcher-v1.4.0"}
    ])");
    ASSERT_TRUE(refs);
    EXPECT_EQ(launcher_tags_from_refs(*refs->as_array()),
              (std::vector<std::string>{"launcher@1.2.0", "launcher-v1.4.0"}));
}

}  // namespace
