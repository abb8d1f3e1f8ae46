// The preparer's file, path, digest and lock helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "support/fake_github.hpp"
#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/crate_digest.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/research_lock.hpp"
#include "torvane-prepare/text.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;
namespace fs = std::filesystem;

namespace {

TEST(PrepareFiles, JsonIsWrittenWithCrLfAndNoTemporaryStays) {
    support::TempDir dir;
    // Neither "made" nor "below" exists yet, so the write has to create the parent folders too.
    const auto path = dir / "made/below/a.json";
    ASSERT_TRUE(prep::write_json(path, *pyjson::parse_document(R"({"a": 1})")));
    EXPECT_EQ(support::read_file(path), "{\r\n  \"a\": 1\r\n}\r\n");
    ASSERT_TRUE(prep::write_json(path, pyjson::Value(pyjson::Object())));
    EXPECT_EQ(support::read_file(path), "{}\r\n");
    // A carriage return already in a text is kept, as a text-mode write keeps it.
    ASSERT_TRUE(prep::write_text(dir / "t.txt", "a\r\nb\n"));
    EXPECT_EQ(support::read_file(dir / "t.txt"), "a\r\r\nb\r\n");
    // The folder is listed after two writes to the same path, so a temporary left by the first
    // write or by the replacing one would show up here.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "made/below")) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"a.json"});
}

TEST(PrepareFiles, MissingReportsAreTheNamesWithoutARegularFile) {
    support::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is looked for.
    std::ofstream(dir / "registries.json") << "{}";
    fs::create_directory(dir / "commands.json");  // a folder of the name is no report
    const std::string_view names[] = {"registries.json", "commands.json", "items.json"};
    // The missing names come back in the order they were asked for.
    EXPECT_EQ(prep::missing_report_files(dir.path(), names), (std::vector<std::string_view>{"commands.json", "items.json"}));
}

TEST(PrepareFiles, WriteIfChangedLeavesTheSameBytesUntouched) {
    support::TempDir dir;
    const auto path = dir / "x/y.bin";
    ASSERT_TRUE(prep::write_if_changed(path, "same"));
    const auto old_time = fs::last_write_time(path);
    // The time is set back an hour so that a rewrite would show even on a file system with coarse
    // time stamps. Comparing two writes made moments apart could pass by chance.
    fs::last_write_time(path, old_time - std::chrono::hours(1));
    ASSERT_TRUE(prep::write_if_changed(path, "same"));
    EXPECT_EQ(fs::last_write_time(path), old_time - std::chrono::hours(1));
    ASSERT_TRUE(prep::write_if_changed(path, "other"));
    EXPECT_EQ(support::read_file(path), "other");
}

TEST(PrepareFiles, ReadJsonNamesTheFileAndItsFault) {
    support::TempDir dir;
    struct Case {
        std::string bytes, error;
    };
    // The index counts bytes from 0: in {"a": "\xff"} the bad byte follows seven others, so it is
    // at 7. A sequence cut off by the end of the data is "incomplete"; one broken by another byte
    // is "invalid", and its length counts the bytes that still fitted: \xf0\x9f\x98 before "\x28"
    // makes 3, \xe2 before "\x28" makes 1.
    const Case cases[] = {
        {"{\"a\": \"\xff\"}", "invalid utf-8 sequence of 1 bytes from index 7"},
        {"[\"\xe2\x82", "incomplete utf-8 byte sequence from index 2"},
        {"[\"\xe2\x82\"]", "invalid utf-8 sequence of 2 bytes from index 2"},
        {"[\"\xe2\x28\xa1\"]", "invalid utf-8 sequence of 1 bytes from index 2"},
        {"[\"\xf0\x9f\x98\x28\"]", "invalid utf-8 sequence of 3 bytes from index 2"},
        {"[1,]", "Expecting value at byte 3"},
    };
    for (const auto& c : cases) {
        // The same file is overwritten for each case, so the last text, "[1,]", is still there for
        // the validity check that ends the test.
        support::put_file(dir / "bad.json", c.bytes);
        auto read = prep::read_json(dir / "bad.json");
        ASSERT_FALSE(read) << c.error;
        EXPECT_EQ(read.error().message(), fmt::format("{}: {}", (dir / "bad.json").string(), c.error));
    }
    auto missing = prep::read_json(dir / "none.json");
    ASSERT_FALSE(missing);
    // The message is compared by its start, which leaves room for further detail after the
    // system's reason.
    EXPECT_TRUE(missing.error().message().starts_with((dir / "none.json").string() + ": No such file or directory"));
    EXPECT_FALSE(prep::json_file_valid(dir / "bad.json"));
}

TEST(PrepareFiles, AnotherLaunchersHugeFileIsRefusedUnread) {
    support::TempDir dir;
    const auto path = dir / "mmc-pack.json";
    std::ofstream(path).put('{');
    // 1 << 30 bytes is 1024 MiB, well over the limit of 64. The single "{" is not valid JSON, so a
    // parse error in place of the size message would show that the file had been read.
    fs::resize_file(path, std::uintmax_t{1} << 30);  // sparse: nothing to read but its size
    auto read = prep::read_foreign_json(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message(), path.string() + ": larger than 64 MiB");
}

TEST(PreparePaths, RelativeDisplayAndTheRelativePathRules) {
    EXPECT_EQ(*prep::relative_display("/v/mods/a/B.java", "/v"), "mods/a/B.java");
    // Doubled slashes, "." and a trailing slash drop out on both sides before the two paths are
    // compared.
    EXPECT_EQ(*prep::relative_display("/v//mods/./a/", "/v/"), "mods/a");
    EXPECT_EQ(*prep::relative_display("/v", "/v"), "");
    auto outside = prep::relative_display("/v/mods/a/B.java", "/w");
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error().message(), "/v/mods/a/B.java is outside /w");
    // "/v" is a prefix of "/vx/a" as text but not as a folder, so the comparison has to go by
    // whole components.
    EXPECT_FALSE(prep::relative_display("/vx/a", "/v"));

    // An empty optional means that the text must be refused; otherwise it holds the cleaned path
    // expected back.
    struct Case {
        std::string text;
        std::optional<std::string> path;
    };
    // Empty text is accepted and stays empty. A ".." is refused even where it would stay inside,
    // as in "a/../b". A colon is refused in the "C:" at the front but kept in a later name such as
    // "b:c".
    const Case cases[] = {
        {"a/b.json", "a/b.json"}, {"./a//b", "a/b"},  {"a/b:c", "a/b:c"}, {"", ""},
        {"a\\b", std::nullopt},  {"/a", std::nullopt}, {"a/../b", std::nullopt}, {"..", std::nullopt},
        {"C:a/b", std::nullopt},
    };
    for (const auto& c : cases) {
        auto path = prep::safe_relative_path(c.text);
        EXPECT_EQ(path.has_value(), c.path.has_value()) << c.text;
        // Both sides are tested before they are read, so a wrong verdict is reported by the check
        // above without reading an empty optional.
        if (path && c.path) {
            EXPECT_EQ(path->string(), *c.path) << c.text;
        }
    }
    // Splitting drops empty parts and "." but keeps ".." and leaves a backslash inside its part.
    // It judges nothing, so whoever needs a path that stays below a folder must refuse ".."
    // separately.
    EXPECT_EQ(prep::split_path_parts("a//b/./c/"), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_TRUE(prep::split_path_parts("./").empty());
    EXPECT_EQ(prep::split_path_parts("a/../b"), (std::vector<std::string_view>{"a", "..", "b"}));
    EXPECT_EQ(prep::split_path_parts("a\\b"), (std::vector<std::string_view>{"a\\b"}));

    EXPECT_TRUE(prep::require_relative("./a/b.nbt", "Invalid structure path"));
    // The refusal is the caller's own text unchanged, whichever rule was broken, and does not name
    // the path.
    for (const char* bad : {"../x.nbt", "/x.nbt", "a/../../x"}) {
        auto refused = prep::require_relative(bad, "Invalid structure path");
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error().message(), "Invalid structure path");
    }
}

TEST(PreparePaths, PathOrderComparesComponents) {
    std::vector<fs::path> paths = {"a-b", "a/b", "/z", "B", "a", "./a", "../a"};
    prep::sort_paths(paths);
    // Components are compared one after another by their bytes. "a/b" comes before "a-b" because
    // its first component "a" is a prefix of "a-b"; as plain strings the order would be reversed,
    // since "-" sorts before "/". Capitals come before small letters, and "./a" stays distinct
    // from "a".
    EXPECT_EQ(paths, (std::vector<fs::path>{"/z", "./a", "../a", "B", "a", "a/b", "a-b"}));
    // The == of std::filesystem sees an empty last component after a trailing slash and would call
    // these two different.
    EXPECT_TRUE(prep::paths_equal("a//b/", "a/b"));
    EXPECT_FALSE(prep::paths_equal("a/b", "a/c"));
}

TEST(PrepareText, SplitlinesAsPython) {
    struct Case {
        std::string text;
        std::vector<std::string_view> lines;
    };
    // The literals are split after some escapes because a hex escape swallows every hex digit that
    // follows: "\x0b" and "b" written together would be one escape. U+0085, U+2028 and U+2029 end
    // a line, while U+2027, one less in its last byte than U+2028, does not. A line end at the
    // very end adds no empty line.
    const Case cases[] = {
        {"a\r\nb\rc", {"a", "b", "c"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"", {}},
        {"a\x0b" "b\x1c" "c\xc2\x85" "d\xe2\x80\xa8" "e\xe2\x80\xa9", {"a", "b", "c", "d", "e"}},
        {"x\xe2\x80\xa7y", {"x\xe2\x80\xa7y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(prep::splitlines(c.text), c.lines) << c.text;
}

TEST(PrepareDigests, Sha1OnlyForTheExactName) {
    support::TempDir dir;
    support::put_file(dir / "empty", "");
    EXPECT_EQ(*prep::digest(dir / "empty", "sha1"), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // Any other name here, "SHA1" and "md5" included, gives the same digest as "sha256" and no
    // error, so a misspelt algorithm shows up just as a digest that does not match.
    for (const char* other : {"sha256", "SHA1", "md5"})
        EXPECT_EQ(*prep::digest(dir / "empty", other), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855")
            << other;
    auto missing = prep::digest(dir / "none", "sha1");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with((dir / "none").string() + ": "));

    support::put_file(dir / "mods/a.java", "a");
    support::put_file(dir / "mods/b.java", "b");
    // "b.java" is passed twice and comes first: the stamp keeps one entry for it, at the place
    // where it was first seen, and does not sort the names. Its keys are paths relative to the
    // root.
    auto stamp = prep::source_stamp(dir.path(), {dir / "mods/b.java", dir / "mods/a.java", dir / "mods/b.java"});
    ASSERT_TRUE(stamp) << stamp.error().message();
    EXPECT_EQ(pyjson::dumps(*stamp, pyjson::COMPACT),
              fmt::format(R"({{"mods/b.java":"{}","mods/a.java":"{}"}})", support::sha256_hex("b"), support::sha256_hex("a")));
}

TEST(PrepareCrateDigest, IgnoresLineEndsAndEverythingButTheSources) {
    support::TempDir dir;
    // The two crates differ in nothing but the line end passed in.
    auto lay_out = [&](const fs::path& crate, const std::string& eol) {
        support::put_file(crate / "Cargo.toml", "[package]" + eol + "name = \"p\"" + eol);
        support::put_file(crate / "build.rs", "fn main() {}" + eol);
        support::put_file(crate / "src/lib.rs", "pub mod a;" + eol);
        support::put_file(crate / "src/B.rs", "// B" + eol);
    };
    lay_out(dir / "lf", "\n");
    lay_out(dir / "crlf", "\r\n");
    const auto base = prep::read_crate_sources(dir / "lf");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->size(), 64u);
    EXPECT_EQ(prep::read_crate_sources(dir / "crlf"), base);

    support::put_file(dir / "lf/src/notes.txt", "not a source");
    // A Rust file in src/bin does not count either, although files directly in src do.
    support::put_file(dir / "lf/src/bin/tool.rs", "fn main() {}");
    EXPECT_EQ(prep::read_crate_sources(dir / "lf"), base);

    // The hashed items, as the data model lays them out, from an independent reference.
    std::string items;
    // Each item is the name, a zero byte, the length, a zero byte and the text. The length is that
    // of the text with "\n" line ends: 13 for "fn main() {}\n", also when the file on disk has
    // "\r\n" and 14 bytes. Names go in byte order, so "src/B.rs" precedes "src/lib.rs". The zero
    // is built as a string of one character because appending the literal "\0" would add nothing.
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"Cargo.toml", "[package]\nname = \"p\"\n"}, {"build.rs", "fn main() {}\n"}, {"src/B.rs", "// B\n"},
             {"src/lib.rs", "pub mod a;\n"}})
        items += name + std::string(1, '\0') + std::to_string(text.size()) + std::string(1, '\0') + text;
    EXPECT_EQ(*base, support::sha256_hex(items));

    // The new source is empty but still changes the digest, because its name and length are hashed
    // too.
    support::put_file(dir / "lf/src/extra.rs", "");
    EXPECT_NE(prep::read_crate_sources(dir / "lf"), base);
    // A folder with a source's name makes the whole digest fail instead of being skipped.
    fs::create_directories(dir / "lf/src/old.rs");
    EXPECT_EQ(prep::read_crate_sources(dir / "lf"), std::nullopt);
    // A crate without build.rs gets no digest at all, not one over the files that are left.
    fs::remove(dir / "crlf/build.rs");
    EXPECT_EQ(prep::read_crate_sources(dir / "crlf"), std::nullopt);
}

TEST(PrepareLock, ReadsThePinsAndRefusesWhatCannotBeAFolder) {
    support::TempDir dir;
    // The argument is raw JSON put in as the value of "minecraft", so a case can also hand in a
    // value of the wrong type.
    auto lock_with = [&](const std::string& minecraft) {
        support::put_file(dir / "research-lock.json", "{\"minecraft\": " + minecraft + "}");
        return prep::read_research_lock(dir.path());
    };
    auto lock = lock_with(R"({"version": "26.3", "java_major": 25, "client_sha1": "c"})");
    ASSERT_TRUE(lock) << lock.error().message();
    EXPECT_EQ(lock->version, "26.3");
    EXPECT_EQ(lock->java_major, 25);
    // The version becomes a folder name below .local/minecraft, which is why the reader is strict
    // about its characters.
    EXPECT_EQ(lock->artifact_folder, dir / ".local/minecraft/26.3");
    EXPECT_EQ(*prep::minecraft_text(*lock, "client_sha1"), "c");
    EXPECT_EQ(prep::minecraft_text(*lock, "server_sha1").error().message(), "research-lock.json has no minecraft server_sha1");

    struct Case {
        std::string minecraft, error;
    };
    // A Java version that is a float, a string or too large for the integer type gets the same
    // message as one that is absent; 25.0 is not taken as 25. A "minecraft" that is a list reads
    // as one without a version.
    const Case cases[] = {
        {R"({"version": "1.21/../x", "java_major": 17})", "Unsafe version identifier in lock file"},
        {R"({"version": "", "java_major": 17})", "Unsafe version identifier in lock file"},
        {R"({"version": "..", "java_major": 17})", "Unsafe version identifier in lock file"},
        {R"({"version": "1 21", "java_major": 17})", "Unsafe version identifier in lock file"},
        {R"({"version": "26.3", "java_major": 25.0})", "research-lock.json has no java_major"},
        {R"({"version": "26.3", "java_major": "25"})", "research-lock.json has no java_major"},
        {R"({"version": "26.3", "java_major": 99999999999999999999})", "research-lock.json has no java_major"},
        {R"([])", "research-lock.json has no minecraft version"},
        {R"({"java_major": 17})", "research-lock.json has no minecraft version"},
    };
    for (const auto& c : cases) {
        auto refused = lock_with(c.minecraft);
        ASSERT_FALSE(refused) << c.minecraft;
        EXPECT_EQ(refused.error().message(), c.error) << c.minecraft;
    }
    support::put_file(dir / "research-lock.json", "[]");
    EXPECT_EQ(prep::read_research_lock(dir.path()).error().message(), "research-lock.json has no minecraft");
}

TEST(PrepareLock, AcceptedManifestsAndWhatDescribesTheRelease) {
    support::TempDir dir;
    support::put_file(dir / "research-lock.json", R"({"minecraft": {"version": "1.21.4", "java_major": 17,
        "client_sha1": "c", "accepted_manifest_sha1": ["m2"], "accepted_asset_index_sha1": ["a1"]}})");
    const auto lock = *prep::read_research_lock(dir.path());
    EXPECT_TRUE(prep::manifest_accepted(lock, "m2"));
    // Digests are compared exactly, case included, and the two lists are kept apart: "m2" is
    // accepted for a manifest and refused for an asset index.
    EXPECT_FALSE(prep::manifest_accepted(lock, "M2"));
    EXPECT_TRUE(prep::asset_index_accepted(lock, "a1"));
    EXPECT_FALSE(prep::asset_index_accepted(lock, "m2"));

    struct Case {
        std::string manifest;
        bool describes;
    };
    // The lock pins no server jar. A manifest that does name one, with the sha1 "s", therefore
    // does not describe the release. A server sha1 that is no string counts as not named, so the
    // last row matches again. A majorVersion of 17.0 does not equal the integer 17.
    const Case cases[] = {
        {R"({"id": "1.21.4", "downloads": {"client": {"sha1": "c"}}, "javaVersion": {"majorVersion": 17}})", true},
        {R"({"id": "1.21.4", "downloads": {"client": {"sha1": "c"}, "server": {"sha1": "s"}}, "javaVersion": {"majorVersion": 17}})", false},
        {R"({"id": "1.21.5", "downloads": {"client": {"sha1": "c"}}, "javaVersion": {"majorVersion": 17}})", false},
        {R"({"id": "1.21.4", "downloads": {"client": {"sha1": "x"}}, "javaVersion": {"majorVersion": 17}})", false},
        {R"({"id": "1.21.4", "downloads": {"client": {"sha1": "c"}}, "javaVersion": {"majorVersion": 17.0}})", false},
        {R"({"id": "1.21.4", "downloads": {"client": {"sha1": "c"}, "server": {"sha1": 5}}, "javaVersion": {"majorVersion": 17}})", true},
    };
    for (const auto& c : cases) EXPECT_EQ(prep::describes(lock, *pyjson::parse_document(c.manifest)), c.describes) << c.manifest;
}

}  // namespace
