/*
 * Checks how Mojang's version list is parsed, how a typed version name is looked up in it, and how
 * the last good download stands in when a fetch fails. The parse and lookup tests share one small
 * manifest whose rows are partly unusable. The fetch test hands in its own functions in place of
 * the network, and its steps build on one folder, so their order matters: no copy, a good copy,
 * failures served from it, then a damaged copy.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "minecraft_versions/minecraft_versions.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

using minecraft_versions::fetch_version_manifest;
using minecraft_versions::parse_version_manifest;
using minecraft_versions::resolve_minecraft_version;

constexpr std::string_view good = R"({"latest":{"release":"1.21.4","snapshot":"25w02a"},"versions":[
  {"id":"25w02a","type":"snapshot","url":"https://piston-meta.mojang.com/s.json","sha1":"aa","releaseTime":"t1"},
  {"id":"1.21.4","type":"release","url":"https://piston-meta.mojang.com/r.json","sha1":"bb","releaseTime":"t2"},
  {"id":"1.21.4","type":"release","url":"second","sha1":"cc"},
  {"id":"x","type":"pending","url":"u","sha1":"s"},
  {"id":"y","type":"release","url":"u"}]})";

TEST(VersionManifest, ParsesUsableEntriesAndLatest) {
    auto manifest = parse_version_manifest(good);
    ASSERT_TRUE(manifest) << manifest.error().message();
    EXPECT_EQ(manifest->latest_release, "1.21.4");
    EXPECT_EQ(manifest->latest_snapshot, "25w02a");
    // Three of the five entries survive. The repeated 1.21.4 is kept, while x has the type pending
    // and y has no sha1.
    ASSERT_EQ(manifest->versions.size(), 3u);
    // Index 2 is the second 1.21.4, which has no releaseTime. That field is optional and reads as
    // empty instead of costing the entry its place.
    EXPECT_EQ(manifest->versions[2].released, "");

    const struct {
        std::string_view bytes;
        std::string_view error_start;
    } bad[] = {
        {"not json", "Mojang's version list: "},
        {R"({"versions":{}})", "Mojang's version list has no versions"},
        {R"([])", "Mojang's version list has no versions"},
    };
    for (const auto& c : bad) {
        auto parsed = parse_version_manifest(c.bytes);
        ASSERT_FALSE(parsed);
        EXPECT_TRUE(parsed.error().message().starts_with(c.error_start)) << parsed.error().message();
    }
}

TEST(VersionManifest, ResolvesIdsAndAliases) {
    auto manifest = *parse_version_manifest(good);
    // A list without a latest object still parses. It is the aliases that then fail to resolve.
    auto no_latest = *parse_version_manifest(R"({"versions":[{"id":"1.0","type":"release","url":"u","sha1":"s"}]})");
    const struct {
        const minecraft_versions::VersionManifest* manifest;
        std::string_view wanted;
        std::string_view url;  // empty: not found
    } cases[] = {
        {&manifest, "latest", "https://piston-meta.mojang.com/r.json"},
        {&manifest, "release", "https://piston-meta.mojang.com/r.json"},
        {&manifest, "snapshot", "https://piston-meta.mojang.com/s.json"},
        {&manifest, "latest-snapshot", "https://piston-meta.mojang.com/s.json"},
        {&manifest, "  1.21.4\t", "https://piston-meta.mojang.com/r.json"},  // first of two
        {&manifest, "Latest", ""},
        {&manifest, " 9.9 ", ""},
        {&no_latest, "latest", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        // The lookup ignores blanks and tabs around the name but not its case, so "Latest" is
        // neither an alias nor an id.
        auto found = resolve_minecraft_version(*c.manifest, c.wanted);
        if (c.url.empty()) {
            ASSERT_FALSE(found);
            // The message repeats the name as it was typed, blanks included, although the lookup
            // itself trims it.
            EXPECT_EQ(found.error().message(),
                      fmt::format("Minecraft has no version {}. `torvane-launcher instance versions` lists them.",
                                  c.wanted));
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->get().url, c.url);
        }
    }
}

TEST(VersionManifest, FallsBackToTheLastGoodCopy) {
    support::TempDir mc;
    auto copy = mc / "version_manifest_v2.json";
    auto offline = [](std::string_view) -> base::Result<std::string> { return base::fail("no route to host"); };
    // The body is captured by value because the returned function outlives this call's parameter.
    auto answer = [](std::string body) {
        return [body](std::string_view url) -> base::Result<std::string> {
            EXPECT_EQ(url, "https://piston-meta.mojang.com/mc/game/version_manifest_v2.json");
            return body;
        };
    };

    // Offline without a copy: the network failure is named.
    auto none = fetch_version_manifest(mc.path(), offline);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "Mojang's version list could not be fetched: no route to host");

    // A good answer is kept byte for byte.
    ASSERT_TRUE(fetch_version_manifest(mc.path(), answer(std::string(good))));
    EXPECT_EQ(*platform::read_bytes(copy), good);

    // Offline, and with an answer that is not JSON: the copy serves and stays.
    for (const minecraft_versions::Fetch& fetch : {minecraft_versions::Fetch(offline), minecraft_versions::Fetch(answer("<html>"))}) {
        // The "<html>" answer arrives without a network error and fails only when parsed, so an
        // answer has to parse before it may replace the copy.
        auto kept = fetch_version_manifest(mc.path(), fetch);
        ASSERT_TRUE(kept) << kept.error().message();
        EXPECT_EQ(kept->latest_release, "1.21.4");
        EXPECT_EQ(*platform::read_bytes(copy), good);
    }
    // The stream is a temporary, closed at the end of this statement, so the broken text is on
    // disk before the next fetch reads it.
    std::ofstream(copy) << "{broken";
    auto broken = fetch_version_manifest(mc.path(), offline);
    ASSERT_FALSE(broken);
    // With a copy present but unreadable, the error is the parser's, not "could not be fetched" as
    // it was without a copy.
    EXPECT_TRUE(broken.error().message().starts_with("Mojang's version list: ")) << broken.error().message();
}

}  // namespace
