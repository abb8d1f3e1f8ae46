/*
 * Checks how the text of a mod index becomes records and which indexes are refused, with the exact
 * messages. Most validation cases change a sound index in memory, write it out as text and parse
 * it again, so the rules are tried on what the reader really sees. The record tests decode one
 * struct at a time, where the position of an error is not part of the expected text. The last test
 * works on an index already in memory and covers the lookups for revocations, projects and
 * versions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/decode_table.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "torvane-mods/index.hpp"
#include "torvane-mods/quoted.hpp"

using namespace torvane_mods;
namespace rf = registry_fixture;

namespace {

std::string parse_error(const std::string& text, bool local = false) {
    auto got = local ? Index::parse_local(text) : Index::parse(text);
    return got ? std::string("ok") : got.error().message();
}

// The shape of a SHA-256 in hex. It is a valid digest only for a lowercase hex character: sha('0')
// passes, sha('A') is the case that must be refused.
std::string sha(char c) { return std::string(64, c); }

}  // namespace

// The schema number is judged before the records: schema 2 with a broken projects field still gets
// the advice to update. Broken JSON anywhere in the text is found in that first step, hence "not a
// mod index", while a wrong type in a field gives "mod index". Columns count from 1, so the 5 in
// the third case stands at column 27. A list is read by position, and [1] passes because the
// fields after schema may be absent.
TEST(IndexReading, SchemaGateAndDecodingTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"schema": 2, "projects": 5})", "the mod index is schema 2; this build reads 1: update Torvane"},
        {"{}", "not a mod index: missing field `schema` at line 1 column 2"},
        {R"({"schema": 1, "projects": 5})",
         "mod index: invalid type: integer `5`, expected a sequence at line 1 column 27"},
        {R"({"schema": 1, "x": [})", "not a mod index: expected value at line 1 column 21"},
        {R"({"schema": -1})", "not a mod index: invalid value: integer `-1`, expected u32 at line 1 column 13"},
        {R"({"schema": 1} x)", "not a mod index: trailing characters at line 1 column 15"},
        {R"([1])", "ok"},
        {R"({"schema": 1})", "ok"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parse_error(text), want) << text;
}

TEST(IndexReading, ValidationRules) {
    using Change = std::function<void(Index&)>;
    // The return type has to be spelled out: without it the lambda would return a copy, and a case
    // would change that instead of the index.
    auto first = [](Index& i) -> Project& { return i.projects[0]; };
    auto file = [&](Index& i) -> File& { return first(i).versions[0].file; };
    struct Case {
        std::string name;
        Change change;
        std::string want;
    };
    // Limits are tried on both sides: 67108864 bytes is exactly 64 MiB and passes, one more is
    // refused. A name of 125 letters plus ".zip" comes to 129 characters and is too long. File
    // endings are matched by case, and a kind this build has no name for is not held to an ending,
    // so thing.bin passes for a plugin.
    const Case cases[] = {
        {"valid", [](Index&) {}, "ok"},
        {"id case", [&](Index& i) { first(i).id = "Foo"; }, R"(project id "Foo" is not [a-z0-9_]{1,64})"},
        {"id 65", [&](Index& i) { first(i).id = std::string(65, 'a'); },
         "project id \"" + std::string(65, 'a') + "\" is not [a-z0-9_]{1,64}"},
        {"twice", [&](Index& i) { i.projects.push_back(i.projects[0]); }, "p: listed twice"},
        {"blank name", [&](Index& i) { first(i).name = " \u3000 "; }, "p: needs a name and a licence"},
        {"http source", [&](Index& i) { first(i).source = "http://example.org"; },
         R"(p: "http://example.org" is not an https:// address)"},
        {"bare scheme", [&](Index& i) { first(i).source = "https://"; }, R"(p: "https://" is not an https:// address)"},
        {"space", [&](Index& i) { first(i).source = "https://a b"; }, R"(p: "https://a b" is not an https:// address)"},
        {"nbsp", [&](Index& i) { first(i).icon = "https://a\u00a0b"; }, R"(p: "https://a\u{a0}b" is not an https:// address)"},
        {"invisible id", [&](Index& i) { first(i).id = "a\u200bb"; }, R"(project id "a\u{200b}b" is not [a-z0-9_]{1,64})"},
        {"capitals", [&](Index& i) { first(i).source = "HTTPS://a.org"; }, R"(p: "HTTPS://a.org" is not an https:// address)"},
        {"nine shots", [&](Index& i) { first(i).screenshots.assign(9, "https://a.org/s.png"); },
         "p: 9 screenshots, at most 8"},
        {"bad key", [&](Index& i) { first(i).key = "nope"; }, "p: key: invalid encoding in minisign data"},
        {"no version", [&](Index& i) { first(i).versions.clear(); }, "p: has no version"},
        {"repeated version", [&](Index& i) { first(i).versions.push_back(first(i).versions[0]); },
         "p 1.0: empty or repeated version"},
        {"pack.ZIP", [&](Index& i) { file(i).name = "pack.ZIP"; },
         R"(p 1.0: "pack.ZIP" is not a plain file name for a resourcepack)"},
        {"pack.zip", [&](Index& i) { file(i).name = "pack.zip"; }, "ok"},
        {"dot name", [&](Index& i) { file(i).name = ".pack.zip"; },
         R"(p 1.0: ".pack.zip" is not a plain file name for a resourcepack)"},
        {"long name", [&](Index& i) { file(i).name = std::string(125, 'a') + ".zip"; },
         "p 1.0: \"" + std::string(125, 'a') + ".zip\" is not a plain file name for a resourcepack"},
        {"tvpack for a pack", [&](Index& i) { file(i).name = "pack.tvpack"; },
         R"(p 1.0: "pack.tvpack" is not a plain file name for a resourcepack)"},
        {"other kind", [&](Index& i) { first(i).kind = ContentKind::from_text("plugin"); file(i).name = "thing.bin"; }, "ok"},
        {"upper sha", [&](Index& i) { file(i).sha256 = sha('A'); },
         "p 1.0: \"" + sha('A') + "\" is not a lowercase hex SHA-256"},
        {"size 0", [&](Index& i) { file(i).size = 0; }, "p 1.0: size 0 is not 1 byte to 64 MiB"},
        {"size max", [&](Index& i) { file(i).size = 67108864; }, "ok"},
        {"size over", [&](Index& i) { file(i).size = 67108865; }, "p 1.0: size 67108865 is not 1 byte to 64 MiB"},
        {"file url", [&](Index& i) { file(i).url = "file:///tmp/p.zip"; }, R"(p 1.0: "file:///tmp/p.zip" is not an https:// address)"},
        {"signed without key", [&](Index& i) { file(i).signature = "x"; }, "p 1.0: signed, but the project has no key"},
        {"missing requirement",
         [&](Index& i) { first(i).versions[0].requires_.push_back({"q", "2.0", sha('0')}); },
         "p 1.0: needs q 2.0, which is not in the index"},
        {"other file",
         [&](Index& i) {
             // Here q 1.0 does exist, so the requirement is found and only its digest is wrong,
             // unlike the case before. Adding a project may move the vector's elements, which is
             // why first(i) is called after it and no reference is kept across it.
             i.projects.push_back(rf::project("q", "mod"));
             first(i).versions[0].requires_.push_back({"q", "1.0", sha('0')});
         },
         "p 1.0: q 1.0: another file than the index's"},
        {"revoked digest", [&](Index& i) { i.revoked.push_back({"x", "abc", "r", ""}); },
         R"(revoked x: "abc" is not a lowercase hex SHA-256)"},
        {"revoked whole", [&](Index& i) { i.revoked.push_back({"x", std::nullopt, "r", ""}); }, "ok"},
    };
    for (const auto& c : cases) {
        // A new index for each case, with one resourcepack p 1.0 that passes until the change is
        // made.
        auto index = rf::index({rf::project("p", "resourcepack")});
        c.change(index);
        EXPECT_EQ(parse_error(rf::index_text(index)), c.want) << c.name;
    }
}

// A quoted value shows what does not print as its code point, and keeps
// every character that prints, marks and pictographs included.
TEST(IndexReading, QuotedValuesEscapeWhatDoesNotPrint) {
    // The length 4 is given because the text ends in a NUL, at which a plain literal would stop.
    // In the last case the literal is split after \xff, or the b would be taken as one more hex
    // digit of the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"a\"b\\c", R"("a\"b\\c")"},
        {std::string("\t\r\n\0", 4), R"("\t\r\n\0")"},
        {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
        {"\u0085\u009f", R"("\u{85}\u{9f}")"},                          // C1 controls
        {"\u00ad\u200b\u200e\u2060\ufeff", R"("\u{ad}\u{200b}\u{200e}\u{2060}\u{feff}")"},  // format
        {"\U000e0001", R"("\u{e0001}")"},                                  // a format tag, past the BMP
        {"\u2028\u2029", R"("\u{2028}\u{2029}")"},                        // line and paragraph separators
        {"a b\u00a0\u2003\u3000", R"("a b\u{a0}\u{2003}\u{3000}")"},    // only the plain space prints
        {"\ue000\U000f0000\U0010fffd", R"("\u{e000}\u{f0000}\u{10fffd}")"},  // private use
        {"\u0378\U0010ffff", R"("\u{378}\u{10ffff}")"},                   // unassigned
        {"'\u00e9e\u0301\u65e5\U0001f600\ufffd", "\"'\u00e9e\u0301\u65e5\U0001f600\ufffd\""},
        {"a\xff" "b", "\"a\xff" "b\""},                                  // a byte that is no UTF-8 is kept
    };
    // A failure prints the escaped form, as the text itself may hold characters that cannot be
    // seen.
    for (const auto& [text, want] : cases) EXPECT_EQ(string_literal(text), want) << want;
}

TEST(IndexReading, LocalFilesOnlyThroughParseLocal) {
    auto index = rf::index({rf::project("p", "mod")});
    index.projects[0].versions[0].file.url = "file:///srv/p-1.0.tvmod";
    auto text = rf::index_text(index);
    EXPECT_EQ(parse_error(text, true), "ok");
    EXPECT_EQ(parse_error(text), R"(p 1.0: "file:///srv/p-1.0.tvmod" is not an https:// address)");
}

TEST(IndexRecords, DecodingTable) {
    // A list may stop early where the fields left out are optional. The number in "invalid length"
    // is the position of the first required field that is missing, not the count given: one
    // element for Version, then two fields that may be absent, makes 3. A repeated field is
    // refused even if its first value was null, and a capability written as an object must hold
    // exactly one name.
    const std::pair<std::string, std::string> versions[] = {
        {R"(["1.0"])", "invalid length 3, expected struct Version with 12 elements"},
        {R"({"version": "1", "game": "g", "file": ["n", "u", 1, "s"]})", "missing field `api`"},
        {R"({"version": "1", "api": "a", "file": ["n", "u", 1, "s"]})", "missing field `game`"},
        {R"({"version": "1", "api": "a", "game": "g", "side": "Both", "file": ["n", "u", 1, "s"]})",
         "unknown variant `Both`, expected one of `client`, `server`, `both`"},
        {R"({"side": 1})", "expected value"},
        {R"({"capabilities": null})", "invalid type: null, expected a sequence"},
        {R"({"capabilities": ["game_read"]})",
         "unknown variant `game_read`, expected one of `game-read`, `chat`, `hud`, `storage`, `command`, "
         "`registries`, `ui`, `render`, `input`, `players`, `world`, `recipes`"},
        {R"({"capabilities": ["chat", null]})", "expected value"},
        {R"({"capabilities": [{"chat": null, "hud": null}]})", "expected value"},
        {R"({"api_level": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"hooks": 1.5})", "invalid type: floating point `1.5`, expected u32"},
        {R"({"hooks": nul})", "expected ident"},
        {R"({"published": null})", "invalid type: null, expected a string"},
        {R"({"hooks": null, "hooks": 3})", "duplicate field `hooks`"},
    };
    for (const auto& [text, want] : versions) EXPECT_EQ(support::text_message<Version>(text), want) << text;

    // A variant may also be written as an object with its name as the key and null as the value.
    // The object under homepage does not disturb the decoding.
    auto v = support::decoded<Version>(
        R"({"version": "1", "api": "a", "game": "g", "side": {"server": null}, "capabilities": ["chat", "chat", "hud"],
            "homepage": {"x": [1]}, "file": ["n", "u", 1, "s"]})");
    EXPECT_EQ(v.side, Side::Server);
    // Decoding keeps order and repeats; it does not turn the list into a set.
    EXPECT_EQ(v.capabilities, (std::vector{Capability::Chat, Capability::Chat, Capability::Hud}));
    // The file list has four elements for five fields, which leaves the optional signature unset.
    EXPECT_FALSE(v.file.signature);

    const std::pair<std::string, std::string> others[] = {
        {"[]", "invalid length 0, expected struct File with 5 elements"},
        {R"({"size": -1})", "invalid value: integer `-1`, expected u64"},
    };
    for (const auto& [text, want] : others) EXPECT_EQ(support::text_message<File>(text), want) << text;
    EXPECT_EQ(support::text_message<BrokenOn>(R"(["abc"])"), "invalid length 1, expected struct BrokenOn with 2 elements");
    // One element more than the record has fields is not ignored: the list should have ended
    // there.
    EXPECT_EQ(support::text_message<Requirement>(R"(["a", "b", "c", "d"])"), "trailing characters");
    EXPECT_EQ(support::text_message<Project>(R"(["a", "b", "c"])"), "invalid length 3, expected struct Project with 17 elements");
    // Five elements are given and the next two fields may be absent, so the first one truly
    // missing is at position 7.
    EXPECT_EQ(support::text_message<Project>(R"(["a", "b", "c", "d", "e"])"),
              "invalid length 7, expected struct Project with 17 elements");
    EXPECT_EQ(support::text_message<Project>(R"({"id": "a", "kind": "m", "name": "n", "summary": "s", "source": "x"})"),
              "missing field `license`");
    // This is 2 to the power of 64, one past the largest u64, so the number is read as floating
    // point and fails by type. By contrast 4294967296 for a u32 above is still an integer and
    // fails by value.
    EXPECT_EQ(support::text_message<Project>(R"({"downloads": 18446744073709551616})"),
              "invalid type: floating point `1.8446744073709552e19`, expected u64");
    EXPECT_EQ(support::text_message<Index>("[]"), "invalid length 0, expected struct Index with 4 elements");
    // Head takes a single element from a list, so the second one is left over.
    EXPECT_EQ(support::text_message<Head>(R"([1, []])"), "trailing characters");

    // Kinds are matched by exact case, and a text that matches none is kept as it stands instead
    // of failing. An index can thus list kinds that this build does not know.
    auto kinds = support::decoded<std::vector<ContentKind>>(R"(["Mod", "", "shaderpack", "mod"])");
    EXPECT_FALSE(kinds[0].is_named());
    EXPECT_EQ(kinds[0].name(), "Mod");
    EXPECT_FALSE(kinds[1].is_named());
    EXPECT_EQ(kinds[2].named(), ContentKind::Named::Shaderpack);
    EXPECT_EQ(kinds[3].named(), ContentKind::Named::Mod);
}

TEST(IndexLookups, RevocationsAndVersions) {
    auto index = rf::index({rf::project("p", "mod"), rf::project("q", "mod")});
    const std::string digest = index.projects[0].versions[0].file.sha256;
    std::string upper = digest;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Both entries hold the same digest. The first belongs to q and must be passed over; the
    // second differs only in case and must be found.
    index.revoked = {{"q", digest, "other project", ""}, {"p", upper, "upper", ""}};
    ASSERT_NE(index.find_revoked("p", digest), nullptr);
    EXPECT_EQ(index.find_revoked("p", digest)->reason, "upper");
    // A digest one character short does not match: the comparison is of the whole text.
    EXPECT_EQ(index.find_revoked("p", digest.substr(1)), nullptr);
    // Ids, unlike digests, are compared with their case.
    EXPECT_EQ(index.find_project("P"), nullptr);
    index.revoked = {{"p", std::nullopt, "all", ""}};
    // A revocation without a digest is for the project as a whole, so there is none to compare.
    EXPECT_NE(index.find_revoked("p", ""), nullptr);

    index.revoked.clear();
    // The reference stays good because the list of projects does not grow below; only the versions
    // inside p do.
    Project& p = index.projects[0];
    p.versions[0].api_level = 5;
    // A version that needs level 5 is offered to a game at level 5 but not at 4.
    EXPECT_EQ(index.find_version(p, "26.3", 5), &p.versions[0]);
    EXPECT_EQ(index.find_version(p, "26.3", 4), nullptr);
    Version second = p.versions[0];
    second.version = "0.9";
    second.api_level.reset();
    // A digest of its own keeps the second version clear of the revocation of the first.
    second.file.sha256 = std::string(64, 'b');
    p.versions.push_back(second);
    index.revoked = {{"p", p.versions[0].file.sha256, "bad", ""}};
    // Level 9 would be enough for the first version, but its file is revoked, so the search goes
    // on to 0.9, which states no level.
    EXPECT_EQ(index.find_version(p, "26.3", 9), &p.versions[1]);
    // The game version has to fit as well, however high the level is.
    EXPECT_EQ(index.find_version(p, "26.2", 9), nullptr);
}
