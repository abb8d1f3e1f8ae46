// The left-out and mixin entry readers, the build cache's order and the
// content entries of a mod package.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "native_mods/cache_order.hpp"
#include "native_mods/content_entries.hpp"
#include "native_mods/small_readers.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"
#include "toml/value.hpp"

namespace {

namespace fs = std::filesystem;
using namespace native_mods;

// Each case pairs a JSON entry with what read_left_out_entry must give, and a refusal is an empty
// optional rather than an error.
TEST(SmallReaders, LeftOutEntries) {
    using Kind = LeftOut::Kind;
    struct Case {
        std::string json;
        std::optional<LeftOut> entry;
    };
    // A clash or needs entry must carry a string in "with", so a missing key, null or 2 gives
    // nothing. Any other text in "why", such as "too old", reads as OtherVersion and drops its
    // "with" even when one is given. An unknown key like "x" is ignored and an empty version is
    // kept, but a number for "why" or "version" refuses the entry.
    const Case cases[] = {
        {R"({"id": "a", "version": "1", "why": "clash", "with": "b"})", LeftOut{"a", "1", Kind::Clash, "b"}},
        {R"({"id": "a", "version": "1", "why": "needs", "with": "b", "x": 1})", LeftOut{"a", "1", Kind::Needs, "b"}},
        {R"({"id": "a", "version": "", "why": "other-version", "with": null})", LeftOut{"a", "", Kind::OtherVersion, std::nullopt}},
        {R"({"id": "a", "version": "1", "why": "clash"})", std::nullopt},
        {R"({"id": "a", "version": "1", "why": "needs", "with": null})", std::nullopt},
        {R"({"id": "a", "version": "1", "why": "needs", "with": 2})", std::nullopt},
        {R"({"id": "a", "version": "1", "why": "too old", "with": "b"})", LeftOut{"a", "1", Kind::OtherVersion, std::nullopt}},
        {R"({"id": "a", "version": "1", "why": 3})", std::nullopt},
        {R"({"id": "a", "version": 1, "why": "other-version"})", std::nullopt},
        {R"(["a"])", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read_left_out_entry(json::parse(c.json).value()), c.entry) << c.json;
    // What the build writes reads back the same.
    const LeftOut written{"m", "2", Kind::Clash, "n"};
    EXPECT_EQ(read_left_out_entry(json::parse(json::to_string(written)).value()), written);
}

// Both readers get the same table and judge it separately: a table with just a name still yields
// that name but no MixinFile, since the file key is missing. A name of the wrong type, here 3,
// makes both give nothing.
TEST(SmallReaders, MixinFilesAndManifestNames) {
    struct Case {
        std::string toml;
        std::optional<MixinFile> file;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"file = \"a.rs\"\nname = \"A\"\n", MixinFile{"a.rs", "A"}, "A"},
        {"file = \"a.rs\"\nname = 3\n", std::nullopt, std::nullopt},
        {"name = \"Shader\"\n", std::nullopt, "Shader"},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto table = torvane_toml::parse(c.toml).value();
        EXPECT_EQ(read_mixin_file_entry(table), c.file) << c.toml;
        EXPECT_EQ(read_manifest_name(table), c.name) << c.toml;
    }
}

TEST(BuildCacheOrder, TheEntryInUseFirstThenTheMostRecentlyUsed) {
    support::TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    struct Entry {
        std::string name;
        std::optional<int> minutes_ago;  // none: no marker
    };
    // The two names that differ in case check that the entry in use is matched exactly: "current"
    // leads although it has no marker, while "Current" takes its place by age, after "new" (1
    // minute) and before the 30-minute pair. The folders need a file system that tells case apart.
    const Entry listing[] = {{"none-1", std::nullopt}, {"old", 60},     {"Current", 5}, {"current", std::nullopt},
                             {"new", 1},               {"none-2", std::nullopt}, {"same-a", 30}, {"same-b", 30}};
    std::vector<fs::path> entries;
    for (const auto& e : listing) {
        fs::create_directories(dir / e.name);
        if (e.minutes_ago) {
            platform::write_atomically(dir / e.name / ".last-used", "").value();
            // The time is set after the write, because writing the marker stamps it with the
            // present.
            fs::last_write_time(dir / e.name / ".last-used", now - std::chrono::minutes(*e.minutes_ago));
        }
        entries.push_back(dir / e.name);
    }
    // Sorting happens in place. Equal times and missing markers leave ties, and these must come
    // out as same-a, same-b and none-1, none-2.
    sort_build_cache_entries("current", entries);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.filename());
    EXPECT_EQ(names, (std::vector<std::string>{"current", "new", "Current", "same-a", "same-b", "old", "none-1",
                                               "none-2"}));
    std::vector<fs::path> empty;
    sort_build_cache_entries("x", empty);
    EXPECT_TRUE(empty.empty());
}

TEST(ContentEntries, WhatAPackageRegisters) {
    support::TempDir dir;
    auto put = [&](const fs::path& path, std::string_view text) {
        fs::create_directories((dir / path).parent_path());
        platform::write_atomically(dir / path, text).value();
    };
    put("torvane-mod.toml",
        "id = \"mymod\"\nname = \"M\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n");
    // With "item" set to false the block brings no item of its own, so "item mymod:a" in the
    // result is owed to the separate item file below.
    put("data/mymod/torvane/block/a.json", R"({"template": "minecraft:stone", "item": false})");
    put("data/mymod/torvane/item/a.json", R"({"template": "minecraft:stick"})");
    put("data/mymod/torvane/menu/box.json", R"({"slots": 9, "results": [8]})");
    auto entries = mod_content_entries(dir.path());
    ASSERT_TRUE(entries) << entries.error().message();
    EXPECT_EQ(*entries, (std::set<std::string>{"block mymod:a", "item mymod:a", "menu mymod:box"}));

    // One bad template refuses the whole package, although the three earlier entries are still
    // valid. The message names the file relative to the package root, not by its temporary path.
    put("data/mymod/torvane/block/b.json", R"({"template": "stone"})");
    auto refused = mod_content_entries(dir.path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "data/mymod/torvane/block/b.json: template \"stone\" is not a vanilla block (minecraft:...)");
}

}  // namespace
