/*
 * Checks how a research lock is decoded, when a version's resource folder counts as complete, and
 * how long that answer is cached. The decoding tests feed literal JSON to the decoder, while the
 * completeness and cache tests build small folder trees under a temporary directory. One cache
 * test drives its own object with a hand-moved clock. The launcher-home test uses the state shared
 * by the free functions, so it clears that state before and after itself.
 */
#include <gtest/gtest.h>

#include "game_builds/game_builds.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace game_builds;
using namespace run_context;

namespace {

// Called without text it leaves an empty file, which the completeness tests use as the mark of an
// unfinished copy. A second call for the same path replaces the content.
void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

}  // namespace

TEST(ResearchLock, Decoding) {
    struct Case {
        std::string_view json;
        std::optional<ResearchLock> lock;
    };
    // The accepted list starts with the manifest's own hash, then takes the strings of the array
    // in order: "m" with ["a",1,"b"] gives m, a, b, and the number is dropped. A plain string in
    // place of the array adds nothing, but a missing or non-string required field rejects the
    // whole lock.
    const Case cases[] = {
        {R"({"minecraft":{"version":"26.3","client_sha1":"c","manifest_sha1":"m",
             "accepted_manifest_sha1":["a",1,"b"],"java_major":21}})",
         ResearchLock{"26.3", "c", {"m", "a", "b"}}},
        {R"({"minecraft":{"version":"26.3","client_sha1":"c","manifest_sha1":"m","accepted_manifest_sha1":"a"}})",
         ResearchLock{"26.3", "c", {"m"}}},
        {R"({"minecraft":{"version":26.3,"client_sha1":"c","manifest_sha1":"m"}})", std::nullopt},
        {R"({"minecraft":{"version":"26.3","manifest_sha1":"m"}})", std::nullopt},
        {R"({"minecraft":{"version":"26.3","client_sha1":"c"}})", std::nullopt},
        {R"({"version":"26.3","client_sha1":"c","manifest_sha1":"m"})", std::nullopt},
        {R"([])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto lock = research_lock_from_json(json::parse(c.json).value());
        ASSERT_EQ(lock.has_value(), c.lock.has_value());
        if (!lock) continue;
        EXPECT_EQ(lock->version, c.lock->version);
        EXPECT_EQ(lock->client_sha1, c.lock->client_sha1);
        EXPECT_EQ(lock->version_file_sha1s, c.lock->version_file_sha1s);
    }
}

TEST(ResearchLock, MinecraftEntryIsNullWhenEitherLevelIsMissing) {
    struct Case {
        const char* json;
        const char* want;
    };
    const Case cases[] = {
        {R"({"minecraft":{"version":"26.3"}})", R"("26.3")"},
        {R"({"minecraft":{"version":{"a":[1]}}})", R"({"a":[1]})"},
        {R"({"minecraft":{"client_sha1":"c"}})", "null"},
        {R"({"minecraft":"26.3"})", "null"},
        {R"({"version":"26.3"})", "null"},
        {R"(["minecraft"])", "null"},
    };
    // Comparing serialised text lets one column hold a string, an object or null. A root that is
    // an array and a "minecraft" that is a string both end as null, not as an error.
    for (const auto& c : cases)
        EXPECT_EQ(json::to_string(minecraft_entry(json::parse(c.json).value(), "version")), c.want) << c.json;
}

TEST(PreparedState, Completeness) {
    support::TempDir dir;
    const fs::path folder = dir / "resources";
    EXPECT_FALSE(resources_complete(folder));
    // An index file that exists but doesn't parse is no better than a missing one.
    put(folder / "torvane-resources.json", "[");
    EXPECT_FALSE(resources_complete(folder));
    put(folder / "torvane-resources.json", "[]");
    put(folder / "data.JSON");                 // the extension test is exact
    put(folder / "inner" / "empty.json");      // sub-folders are not entered
    put(folder / "blocks.json", "{}");
    fs::create_directories(folder / "models.json");  // a folder is no empty file
    EXPECT_TRUE(resources_complete(folder));
    // The target is the empty data.JSON accepted above. Under a name ending in .json the same zero
    // size makes the folder incomplete.
    fs::create_symlink(folder / "data.JSON", folder / "linked.json");  // metadata through the link
    EXPECT_FALSE(resources_complete(folder));
}

TEST(PreparedState, CachedForUnderFiveSecondsUnlessRefreshedOrForgotten) {
    support::TempDir dir;
    // Starting an hour past the epoch leaves room for the step back at the end, which lands at
    // five seconds. The cache holds a lambda that refers to this variable, so changing it moves
    // the cache's clock.
    auto now = PreparedStateCache::Clock::time_point{} + std::chrono::hours(1);
    PreparedStateCache cache([&] { return now; });
    const fs::path version = dir / "v2026.1.1";
    // The last folder name must equal the pin used when there is no lock file, so a new default
    // pin needs a new path here.
    const fs::path resources = version / ".local/torvane-client/26.3";  // no research lock: the default pin
    put(resources / "torvane-resources.json", "[]");
    put(resources / "blocks.json");
    EXPECT_FALSE(cache.state(version));
    put(resources / "blocks.json", "{}");
    now += std::chrono::milliseconds(4999);
    EXPECT_FALSE(cache.state(version));
    // The age is now exactly 5000 ms and the folder is read again; at 4999 ms the old false was
    // still served.
    now += std::chrono::milliseconds(1);
    EXPECT_TRUE(cache.state(version));

    fs::remove(resources / "torvane-resources.json");
    EXPECT_TRUE(cache.state(version));
    // A refresh reads the folder at any age and stores what it finds, which is why the next state
    // call is still false after the file is back.
    EXPECT_FALSE(cache.refresh(version));
    put(resources / "torvane-resources.json", "[]");
    EXPECT_FALSE(cache.state(version));
    cache.forget();
    EXPECT_TRUE(cache.state(version));

    now -= std::chrono::hours(1);  // a clock that went back counts as no time at all
    fs::remove(resources / "torvane-resources.json");
    EXPECT_TRUE(cache.state(version));
}

TEST(PreparedState, DroppingAFoldersEntriesKeepsTheRestInOrder) {
    const auto at = std::chrono::steady_clock::time_point{};
    // The doubled "/v/a" shows that every entry of the folder goes, not just the first match.
    std::vector<CachedVersionState> entries = {{"/v/a", true, at}, {"/v/b", false, at}, {"/v/a", false, at}, {"/v/c", true, at}};
    drop_cached_version_entries(entries, "/v/a");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].folder, "/v/b");
    EXPECT_EQ(entries[1].folder, "/v/c");
    drop_cached_version_entries(entries, "/v/none");
    EXPECT_EQ(entries.size(), 2u);
}

TEST(PreparedState, VersionsOfTheLauncherHome) {
    support::TempDir dir;
    const Folders folders{nullptr, {dir.path(), dir / "game"}};
    forget_resources_state();
    const fs::path version = folders.versions() / "v2026.1.1";
    // This lock has no hashes, so it would not decode as a full ResearchLock, yet its version is
    // still used as the pin.
    put(version / "research-lock.json", R"({"minecraft":{"version":"27.1"}})");
    EXPECT_EQ(version_minecraft_pin(folders, "v2026.1.1"), "27.1");
    EXPECT_FALSE(version_resources_state(folders, "v2026.1.1"));
    put(version / ".local/torvane-client/27.1/torvane-resources.json", "{}");
    EXPECT_FALSE(version_resources_state(folders, "v2026.1.1"));
    // This call looks past the cached false and leaves the shared answer true, as the next line
    // shows.
    EXPECT_TRUE(version_is_prepared(folders, "v2026.1.1"));
    EXPECT_TRUE(version_resources_state(folders, "v2026.1.1"));
    // Complete resources are not enough here: the pinned folder must also have its assets,
    // represented by sounds.json.
    EXPECT_FALSE(game_resources_prepared(folders, "v2026.1.1"));
    put(version / ".local/torvane-client/27.1/assets/minecraft/sounds.json", "{}");
    EXPECT_TRUE(game_resources_prepared(folders, "v2026.1.1"));
    forget_resources_state();
}

TEST(PreparedState, StageAndDocs) {
    // Only the low byte is kept: 0x103 is 259, and 259 - 256 = 3.
    set_prepare_stage(0x103);
    EXPECT_EQ(current_prepare_stage(), 3);
    set_prepare_stage(0);
    EXPECT_EQ(current_prepare_stage(), 0);
    EXPECT_EQ(install_docs_url("https://torvane.example//"), "https://torvane.example/docs/install");
    EXPECT_EQ(install_docs_url("https://torvane.example"), "https://torvane.example/docs/install");
}
