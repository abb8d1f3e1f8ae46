// The jar reader over hostile archives, and the verified copy.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <fmt/format.h>

#include "support/fake_github.hpp"
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/staged_copy.hpp"

namespace prep = torvane_prepare;
namespace fs = std::filesystem;

namespace {

// A staged copy committed at once, as the pinned copies use it.
base::Result<fs::path> copy_verified(const fs::path& source, const fs::path& destination, const std::string& expected,
                                         const std::string& algorithm) {
    // A refused copy returns its error from here, so commit is reached only with a copy that
    // passed the digest check.
    TORVANE_TRY_ASSIGN(auto staged, prep::stage_copy(source, destination, expected, algorithm));
    return std::move(staged).commit();
}

// The names are sorted because a directory iterator promises no order. Dot files are listed too,
// which is what lets the copy test notice a leftover partial file.
std::vector<std::string> folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrepareArchive, NamesAreUtf8OrCodePage437AsPythonDecodesThem) {
    support::TempDir dir;
    std::string every_high_byte;
    // The counter is an int because an unsigned char could not get past 0xFF and the loop would
    // not end.
    for (int b = 0x80; b <= 0xFF; ++b) every_high_byte += static_cast<char>(b);
    // The first two names are different bytes for the same text: C3 A9 is é in UTF-8, and 82 is é
    // in code page 437 but not valid UTF-8. The run of all high bytes isn't valid UTF-8 either, so
    // it takes every one of them through the code page.
    const std::vector<std::string> raw = {"caf\xc3\xa9.txt", "caf\x82.txt", every_high_byte, "plain/name.json"};
    std::vector<support::ZipEntry> entries;
    for (const auto& name : raw) entries.push_back({name, "x", true, false});
    support::put_file(dir / "names.zip", support::write_zip(entries));
    auto archive = prep::open_archive(dir / "names.zip");
    ASSERT_TRUE(archive) << archive.error().message();
    const auto names = prep::entry_names(**archive);

    // Python's own code page 437 codec, on the same raw bytes.
    std::string hex_lines;
    // Hex keeps the raw bytes intact in a text file with one name per line, whatever encoding the
    // script opens it with.
    for (const auto& name : raw) {
        for (unsigned char c : name) hex_lines += fmt::format("{:02x}", c);
        hex_lines += '\n';
    }
    support::put_file(dir / "raw.txt", hex_lines);
    // The script tries UTF-8 first and falls back to the code page for the whole name, not byte by
    // byte. It writes through the byte buffer so that the locale can't alter the output.
    auto ran = support::run_program("python3", {"-c", R"(
import sys
for line in open(sys.argv[1]):
    raw = bytes.fromhex(line.strip())
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp437")
    sys.stdout.buffer.write(text.encode("utf-8") + b"\n")
)", (dir / "raw.txt").native()});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    std::string ours;
    // The names are joined in archive order and have to match the script's order as well as its
    // text.
    for (const auto& name : names) ours += name + "\n";
    EXPECT_EQ(ours, ran.out);
}

TEST(PrepareArchive, EveryReadIsCheckedAgainstTheDirectory) {
    support::TempDir dir;
    support::put_file(dir / "good.zip", support::write_zip({{"a.txt", "hello"}, {"b/c.txt", "stored", false}}));
    // Each entry carries one false claim in the archive's own records, along with the exact
    // message that reading it must give.
    struct Case {
        std::string name;
        support::ZipEntry entry;
        std::string error;
    };
    // The first entry inflates to 1000 bytes but is recorded as 10, and the second holds 5 bytes
    // but claims 50. The third is stored uncompressed, so only the checksum can give it away. The
    // last has an offset far beyond the end of the small file.
    const Case cases[] = {
        {"longer", {"e.txt", std::string(1000, 'x'), true, true, 10}, "e.txt: the data inflates past the entry's recorded size"},
        {"shorter", {"e.txt", "short", true, true, 50}, "e.txt: the data ends before the entry's recorded size"},
        {"crc", {"e.txt", "hello", false, true, std::nullopt, 0x12345678}, "e.txt: CRC error"},
        {"past_end", {"e.txt", "hello", true, true, std::nullopt, std::nullopt, 0x7fff0000}, "e.txt: Zip archive inconsistent"},
    };
    auto good = prep::open_archive(dir / "good.zip");
    ASSERT_TRUE(good) << good.error().message();
    // Sound entries come first, one deflated and one stored, to show that the checks don't refuse
    // good data.
    EXPECT_EQ(*prep::read_entry(**good, "a.txt"), "hello");
    EXPECT_EQ(*prep::read_entry(**good, "b/c.txt"), "stored");
    EXPECT_EQ(prep::read_entry(**good, "none").error().message(), "none: No such file");
    // The same reading must work when the archive is written in the zip64 layout.
    support::put_file(dir / "zip64.zip", support::write_zip({{"a.txt", "hello"}, {"b.txt", "again"}}, true));
    auto zip64 = prep::open_archive(dir / "zip64.zip");
    ASSERT_TRUE(zip64) << zip64.error().message();
    EXPECT_EQ(prep::entry_names(**zip64), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(*prep::read_entry(**zip64, "b.txt"), "again");
    for (const auto& c : cases) {
        support::put_file(dir / (c.name + ".zip"), support::write_zip({c.entry}));
        auto archive = prep::open_archive(dir / (c.name + ".zip"));
        if (!archive) {
            // A directory that points outside the file may already be refused on opening.
            EXPECT_TRUE(archive.error().message().starts_with((dir / (c.name + ".zip")).string() + ": ")) << c.name;
            // With no archive open there is no entry to read, so the message check above is all
            // this case gets.
            continue;
        }
        auto read = prep::read_entry(**archive, "e.txt");
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().message(), c.error) << c.name;
    }

    // A jar cut at its directory, and a file that is no zip at all.
    const std::string whole = support::write_zip({{"a.txt", "hello"}});
    // The end record of a zip without a comment is 22 bytes long, so taking off 30 removes it and
    // the tail of the directory before it.
    support::put_file(dir / "cut.jar", whole.substr(0, whole.size() - 30));
    support::put_file(dir / "text.jar", "not a zip");
    // No missing.jar was written. All three failures must begin with the path, so that a message
    // names the jar it is about.
    for (const char* name : {"cut.jar", "text.jar", "missing.jar"}) {
        auto archive = prep::open_archive(dir / name);
        ASSERT_FALSE(archive) << name;
        EXPECT_TRUE(archive.error().message().starts_with((dir / name).string() + ": ")) << archive.error().message();
    }
}

TEST(PrepareArchive, OneArchiveServesManyThreads) {
    support::TempDir dir;
    std::vector<support::ZipEntry> entries;
    // The fill letters repeat after 26 entries, but the lengths run from 5000 to 5063, so no two
    // entries hold the same data and a mixed-up read shows.
    for (int i = 0; i < 64; ++i) entries.push_back({fmt::format("e{}.txt", i), std::string(5000 + i, static_cast<char>('a' + i % 26))});
    support::put_file(dir / "many.zip", support::write_zip(entries));
    auto archive = prep::open_archive(dir / "many.zip");
    ASSERT_TRUE(archive);
    // The job count has to be in the environment before the pool is used below.
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "8"}});
    std::vector<int> items(64 * 8);
    // Each of the 64 entries is asked for 8 times, with neighbouring items on different entries,
    // so reads of one shared archive can overlap.
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(i % 64);
    auto read = prep::pool::map(items, [&](const int& i) { return prep::read_entry(**archive, fmt::format("e{}.txt", i)); });
    ASSERT_TRUE(read) << read.error().message();
    // Results are matched by position, so the pool has to return them in the order of the items,
    // whichever job ends first.
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ((*read)[i], entries[static_cast<std::size_t>(items[i])].data);
}

TEST(PrepareArchive, JarResourcesAndExtractionOfChangedEntriesOnly) {
    support::TempDir dir;
    support::put_file(dir / "r.jar", support::write_zip({
                                         {"data/minecraft/tags/block/mineable/axe.json", "{\"values\": []}"},
                                         {"data/minecraft/tags/block/.json", "[]"},
                                         {"data/minecraft/tags/block/UPPER.JSON", "skipped"},
                                         {"data/minecraft/tags/block/b.json", "\"b\""},
                                         {"data/minecraft/tags/blocks.json", "outside"},
                                     }));
    auto jar = *prep::open_archive(dir / "r.jar");
    auto resources = prep::read_jar_resources(*jar, "data/minecraft/tags/block/");
    ASSERT_TRUE(resources) << resources.error().message();
    // The ids are the paths without folder prefix and suffix, and the values are the raw texts,
    // not parsed JSON. The nameless file becomes "minecraft:". UPPER.JSON fails the case-sensitive
    // suffix, and blocks.json lies outside because the prefix ends in a slash. The keys come out
    // sorted, not in jar order.
    EXPECT_EQ(prep::pyjson::dumps(*resources, prep::pyjson::COMPACT),
              R"({"minecraft:":"[]","minecraft:b":"\"b\"","minecraft:mineable/axe":"{\"values\": []}"})");

    const auto out = dir / "out/b.json";
    // The "out" folder doesn't exist yet, so the extraction has to create it.
    ASSERT_TRUE(prep::extract_if_changed(*jar, "data/minecraft/tags/block/b.json", out));
    EXPECT_EQ(support::read_file(out), "\"b\"");
    // Same size, other bytes: rewritten. Same bytes: left with its time.
    support::put_file(out, "'c'");
    ASSERT_TRUE(prep::extract_if_changed(*jar, "data/minecraft/tags/block/b.json", out));
    EXPECT_EQ(support::read_file(out), "\"b\"");
    // Setting the time back two hours makes a rewrite visible even on a file system with coarse
    // times. It is read back afterwards because the stored time may have been rounded.
    fs::last_write_time(out, fs::last_write_time(out) - std::chrono::hours(2));
    const auto kept = fs::last_write_time(out);
    ASSERT_TRUE(prep::extract_if_changed(*jar, "data/minecraft/tags/block/b.json", out));
    EXPECT_EQ(fs::last_write_time(out), kept);
    // The message here has no entry name in front, unlike the one from read_entry.
    EXPECT_EQ(prep::extract_if_changed(*jar, "none.json", out).error().message(), "No such file");
}

TEST(PrepareCopy, AStagedCopyReplacesOnlyOnCommitAndOnlyWhatMatches) {
    support::TempDir dir;
    support::put_file(dir / "source.jar", "new bytes");
    support::put_file(dir / "dest/lib.jar", "old bytes");
    const std::string pin = support::sha1_hex("new bytes");

    auto staged = prep::stage_copy(dir / "source.jar", dir / "dest/lib.jar", pin, "sha1");
    ASSERT_TRUE(staged) << staged.error().message();
    ASSERT_TRUE(staged->temporary());
    EXPECT_TRUE(staged->temporary()->filename().string().starts_with(".lib.jar.partial-" + std::to_string(::getpid()) + "-"));
    // Until the commit a reader of the destination still sees the old file; the new bytes wait
    // under the temporary name.
    EXPECT_EQ(support::read_file(dir / "dest/lib.jar"), "old bytes");
    // Commit is called on an rvalue, so the staged copy is used up and can't be committed twice.
    ASSERT_TRUE(std::move(*staged).commit());
    EXPECT_EQ(support::read_file(dir / "dest/lib.jar"), "new bytes");
    EXPECT_EQ(folder_names(dir / "dest"), std::vector<std::string>{"lib.jar"});

    // In place already: nothing staged. Dropped without a commit: nothing left.
    auto again = prep::stage_copy(dir / "missing.jar", dir / "dest/lib.jar", pin, "sha1");
    ASSERT_TRUE(again);
    // The source doesn't exist, and still this succeeds: the destination already has the pinned
    // digest, so no copy is needed.
    EXPECT_FALSE(again->temporary());
    {
        // The inner block ends the life of the staged copy, and its destructor has to remove the
        // temporary before the folder is listed.
        auto dropped = prep::stage_copy(dir / "source.jar", dir / "dest/other.jar", pin, "sha1");
        ASSERT_TRUE(dropped && dropped->temporary());
    }
    EXPECT_EQ(folder_names(dir / "dest"), std::vector<std::string>{"lib.jar"});

    // A tampered source names both digests, keeps the old file and leaves no temporary.
    support::put_file(dir / "tampered.jar", "tampered");
    // Each pair holds an algorithm and the digest the tampered file really has. The pin is 40
    // letters in both rounds, also for sha256, and the message repeats it as given.
    for (const auto& [algorithm, expected] : {std::pair<std::string, std::string>{"sha1", support::sha1_hex("tampered")},
                                              {"sha256", support::sha256_hex("tampered")}}) {
        auto refused = copy_verified(dir / "tampered.jar", dir / "dest/lib.jar", std::string(40, 'a'), algorithm);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), fmt::format("{} is not the pinned file: expected {} {}, got {}",
                                                         (dir / "tampered.jar").string(), algorithm, std::string(40, 'a'), expected));
    }
    EXPECT_EQ(support::read_file(dir / "dest/lib.jar"), "new bytes");
    EXPECT_EQ(folder_names(dir / "dest"), std::vector<std::string>{"lib.jar"});
    // An upper-case pin never matches.
    std::string upper = pin;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_FALSE(copy_verified(dir / "source.jar", dir / "dest/up.jar", upper, "sha1"));
}

}  // namespace
