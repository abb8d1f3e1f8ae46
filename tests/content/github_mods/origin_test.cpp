/*
 * Checks the record of where a mod came from: decoding it from JSON, writing it back, and finding
 * such records on disk. Decoding is tested strictly, down to the error text. The file functions
 * are tested for the opposite manner: what can't be read as a record is passed over without an
 * error. The folder test plants good files next to ones that must be skipped and compares the ids
 * that come out.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "github_mods/origin.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"
#include "support/scoped.hpp"
#include "json/codec.hpp"
#include "platform/files.hpp"

using namespace support;
using github_mods::Origin;

TEST(Origin, Reading) {
    const Origin plain{"m", "1", "o", "r", std::nullopt, "c", std::nullopt, "s"};
    const Origin tagged{"m", "1", "o", "r", "v1", "c", "m.tvnmod", "s"};
    struct Case {
        const char* text;
        Origin want;
    };
    // Keys may come in any order, and a null tag or asset equals a missing one. Keys that differ
    // in case or spelling, such as `SHA256`, are ignored whatever their type. The array form goes
    // by position, so an absent tag needs a null in its place.
    const Case cases[] = {
        {R"({"id": "m", "version": "1", "owner": "o", "repo": "r", "commit": "c", "sha256": "s"})", plain},
        {R"({"sha256": "s", "commit": "c", "repo": "r", "owner": "o", "version": "1", "id": "m",
             "tag": null, "asset": null, "url": "https://x", "SHA256": 1, "Tag": [], "sha-256": {}})",
         plain},
        {R"(["m", "1", "o", "r", "v1", "c", "m.tvnmod", "s"])", tagged},
        {R"(["m", "1", "o", "r", null, "c", null, "s"])", plain},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded<Origin>(c.text), c.want) << c.text;
}

TEST(Origin, Errors) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The length reported is the index of the first required element that is missing, not the
    // number given. With four elements the absent tag at index 4 is passed over and the commit at
    // index 5 fails, hence 5; with six, the asset at 6 is passed over and `sha256` at 7 fails.
    const Case cases[] = {
        {R"(["m", "1", "o", "r"])", "invalid length 5, expected struct Origin with 8 elements"},
        {R"(["m", "1", "o", "r", "t"])", "invalid length 5, expected struct Origin with 8 elements"},
        {R"(["m", "1", "o", "r", "t", "c"])", "invalid length 7, expected struct Origin with 8 elements"},
        {R"(["m"])", "invalid length 1, expected struct Origin with 8 elements"},
        {R"(["m", "1", "o", "r", "t", "c", "a", "s", "x"])", "trailing characters"},
        {R"(["m", "1", "o", "r", "t", "c", "a", "s",])", "trailing comma"},
        {R"({"id": "m", "version": "1", "owner": "o", "repo": "r", "commit": null, "sha256": "s"})",
         "invalid type: null, expected a string"},
        {R"({"id": "m", "version": "1", "owner": "o", "repo": "r", "commit": "c"})", "missing field `sha256`"},
        {R"({"id": "m", "version": "1", "repo": "r", "sha256": "s"})", "missing field `owner`"},
        {R"({"id": "m", "id": "m"})", "duplicate field `id`"},
        {R"("m")", "invalid type: string \"m\", expected struct Origin"},
        {"5", "invalid type: integer `5`, expected struct Origin"},
        {"", "EOF while parsing a value"},
        {R"({"id": "m", "version": "1", "owner": "o", "repo": "r", "commit": "c", "sha256": "s"} x)",
         "trailing characters"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_message<Origin>(c.text), c.message) << c.text;
}

TEST(Origin, EveryWriterReadsBack) {
    // The second record leaves both optional members empty, so their absence has to survive the
    // round trip too.
    const RoundTrip cases[] = {
        pretty("origin", Origin{"m", "1", "o", "r", "v1", "c", "a.tvnmod", "s"}),
        pretty("origin without tag and asset", Origin{"m", "1", "o", "r", std::nullopt, "c", std::nullopt, "s"}),
    };
    expect_round_trips(cases);
}

TEST(OriginFile, ReadWhenItIsAnOriginRecordElseNone) {
    support::TempDir dir;
    const github_mods::Origin origin{"m", "1", "o", "r", "v1", "c", std::nullopt, "s"};
    ASSERT_TRUE(platform::write_atomically(dir / "m.origin.json", json::to_string_pretty(origin)));
    ASSERT_TRUE(platform::write_atomically(dir / "bad.origin.json", R"({"id":"m"})"));
    // The length is passed explicitly; the two bytes are not valid UTF-8, so this file fails
    // before its JSON matters.
    ASSERT_TRUE(platform::write_atomically(dir / "bytes.origin.json", std::string("\xff\xfe", 2)));
    EXPECT_EQ(github_mods::read_origin_file(dir / "m.origin.json"), origin);
    EXPECT_FALSE(github_mods::read_origin_file(dir / "bad.origin.json"));
    EXPECT_FALSE(github_mods::read_origin_file(dir / "bytes.origin.json"));
    EXPECT_FALSE(github_mods::read_origin_file(dir / "missing.origin.json"));
    // The folder itself is a path that exists but can't be read as a file.
    EXPECT_FALSE(github_mods::read_origin_file(dir.path()));
}

TEST(Origin, FolderListingReadsOnlyRegularOriginFiles) {
    TempDir dir;
    namespace fs = std::filesystem;
    // Two ids tell the files apart: a wrongly accepted copy of this text would add a second "m" to
    // the result.
    const std::string valid = R"({"id": "m", "version": "1", "owner": "o", "repo": "r", "commit": "c", "sha256": "s"})";
    const std::string other = R"({"id": "n", "version": "1", "owner": "o", "repo": "r", "commit": "c", "sha256": "s"})";
    ASSERT_TRUE(platform::write_atomically(dir / "m.origin.json", valid));
    // A name that is nothing but the suffix still counts, whereas `origin.json` below lacks the
    // leading dot and doesn't.
    ASSERT_TRUE(platform::write_atomically(dir / ".origin.json", other));
    ASSERT_TRUE(platform::write_atomically(dir / "a.origin.json.bak", valid));
    ASSERT_TRUE(platform::write_atomically(dir / "origin.json", valid));
    ASSERT_TRUE(platform::write_atomically(dir / "broken.origin.json", "{"));
    // Trailing spaces are valid JSON, so it is the size of over 1 MiB that keeps this file out,
    // not its content.
    ASSERT_TRUE(platform::write_atomically(dir / "big.origin.json", valid + std::string(1024 * 1024, ' ')));
    // The target is a good record, so the link is left out for being a link.
    fs::create_symlink(dir / "m.origin.json", dir / "link.origin.json");
    fs::create_directory(dir / "folder.origin.json");
    // A FIFO would hold a blocking reader for ever.
    ASSERT_EQ(::mkfifo((dir / "fifo.origin.json").c_str(), 0600), 0);

    auto origins = github_mods::read_native_mod_origins(fs::directory_iterator(dir.path()));
    std::vector<std::string> ids;
    for (const auto& o : origins) ids.push_back(o.id);
    // A directory iterator gives no fixed order, so the ids are sorted before they are compared.
    std::ranges::sort(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"m", "n"}));
}
