/*
 * Checks the JSON form of the records kept about installed content: single entries, the
 * mod-browser.json list, the list of replaced files and the installed pack. Helpers near the top
 * give one entry both as a struct and as JSON text, and the tests compare the two. Single records
 * are decoded strictly, with exact error texts, while the mod-browser list leaves out entries it
 * can't use and gathers warnings for some of them. The last tests cover writing: round trips, the
 * order of keys, and text that can't be written as JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "installed/entries_json.hpp"
#include "installed/installed.hpp"
#include "json/codec.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using namespace shared_enums;
using installed::auto_::Kept;

namespace {

// The values match `required_keys` and `ten` below member for member; a change here has to be made
// there too, or the decoding tests fail. The members not set here keep their defaults and stand
// for keys that are absent.
installed::Entry entry(std::string file = "mods/a.jar") {
    installed::Entry e;
    e.source = SourceId::Torvane;
    e.project = "p";
    e.slug = "s";
    e.title = "T";
    e.kind = installed::Kind::Mod;
    e.version = "v";
    e.number = "1.0";
    e.file = std::move(file);
    e.checksum = "SHA-256:00";
    e.page = "https://x";
    return e;
}

// Has no braces around it, so object() can add further keys before closing it.
constexpr const char* required_keys =
    R"("source": "torvane", "project": "p", "slug": "s", "title": "T", "kind": "mod", "version": "v",
       "number": "1.0", "file": "mods/a.jar", "checksum": "SHA-256:00", "page": "https://x")";
// The same ten values in array order, where position takes the place of the key.
constexpr const char* ten = R"("torvane", "p", "s", "T", "mod", "v", "1.0", "mods/a.jar", "SHA-256:00", "https://x")";

// `extra` must be empty or start with a comma, because it is joined straight onto the last
// required value.
std::string object(std::string extra) { return std::string("{") + required_keys + extra + "}"; }
std::string array(std::string extra) { return std::string("[") + ten + extra + "]"; }

}  // namespace

TEST(InstalledEntry, KindTexts) {
    EXPECT_EQ(json::to_string(installed::Kind::DataPack), "\"data-pack\"");
    // The spelling without the hyphen is not accepted as another name for `data-pack`.
    EXPECT_EQ(text_message<installed::Kind>(R"("datapack")"),
              "unknown variant `datapack`, expected one of `resource-pack`, `modpack`, `mod`, `shader`, `data-pack`");
}

TEST(InstalledEntry, FromValue) {
    // Changes a fresh copy of the standard entry, so a row states just what differs from it.
    auto with = [](auto change) {
        auto e = entry();
        change(e);
        return e;
    };
    struct Case {
        std::string text;
        installed::Entry want;
    };
    // A null verdict equals a missing one, and unknown keys are ignored, including `Title` with a
    // capital. The source may also be written as a map with a null value. An array may stop after
    // the tenth element; the next four are dependency, verdict, skipped and namespaces, so a lone
    // `true` in eleventh place sets dependency.
    const Case cases[] = {
        {object(""), entry()},
        {object(R"(, "verdict": null, "icon": {"a": [null]}, "Title": 1)"), entry()},
        {object(R"(, "verdict": "Verified", "skipped": ["a", "b"], "namespaces": ["n"], "dependency": true)"),
         with([](installed::Entry& e) {
             e.verdict = "Verified";
             e.skipped = {"a", "b"};
             e.namespaces = {"n"};
             e.dependency = true;
         })},
        {R"({"source": {"modrinth": null}, "project": "p", "slug": "s", "title": "T", "kind": "mod", "version": "v",
            "number": "1.0", "file": "mods/a.jar", "checksum": "SHA-256:00", "page": "https://x"})",
         with([](installed::Entry& e) { e.source = SourceId::Modrinth; })},
        {array(""), entry()},
        {array(", true"), with([](installed::Entry& e) { e.dependency = true; })},
        {array(R"(, false, null, [], ["n"])"), with([](installed::Entry& e) { e.namespaces = {"n"}; })},
    };
    for (const auto& c : cases) {
        // Parsing is asserted apart from decoding, so a mistake in a row's JSON isn't taken for a
        // decoding error.
        auto value = json::parse(c.text);
        ASSERT_TRUE(value) << c.text;
        auto e = json::from_value<installed::Entry>(std::move(*value));
        ASSERT_TRUE(e) << c.text << ": " << e.error().text();
        EXPECT_EQ(*e, c.want) << c.text;
    }
}

TEST(InstalledEntry, FromValueErrors) {
    struct Case {
        std::string text;
        const char* message;
    };
    // With several keys missing, the first in member order is named: `project` before `title`. A
    // value of the wrong type is reported before missing keys, as `{"number": 3}` shows. Of the
    // members that may be left out, `verdict` takes a null but `dependency`, `skipped` and
    // `namespaces` don't. Nine array elements are one too few, and a fifteenth is one too many.
    const Case cases[] = {
        {R"({"source": "torvane", "project": "p", "slug": "s", "title": "T", "kind": "mod", "version": "v",
            "number": "1.0", "file": "f", "checksum": "c"})",
         "missing field `page`"},
        {R"({"source": "torvane", "slug": "s", "kind": "mod"})", "missing field `project`"},
        {R"({"source": "torvane", "project": "p", "slug": "s", "Title": "T", "kind": "mod", "version": "v",
            "number": "1.0", "file": "f", "checksum": "c", "page": "x"})",
         "missing field `title`"},
        {object(R"(, "verdict": 1)"), "invalid type: integer `1`, expected a string"},
        {object(R"(, "dependency": null)"), "invalid type: null, expected a boolean"},
        {object(R"(, "skipped": null)"), "invalid type: null, expected a sequence"},
        {object(R"(, "namespaces": null)"), "invalid type: null, expected a sequence"},
        {object(R"(, "skipped": ["a", 2])"), "invalid type: integer `2`, expected a string"},
        {R"({"source": "torvane", "project": "p", "slug": "s", "title": "T", "kind": "datapack"})",
         "unknown variant `datapack`, expected one of `resource-pack`, `modpack`, `mod`, `shader`, `data-pack`"},
        {R"({"number": 3})", "invalid type: integer `3`, expected a string"},
        {"[]", "invalid length 0, expected struct Entry with 14 elements"},
        {R"(["torvane", "p", "s", "T", "mod", "v", "1.0", "f", "c"])",
         "invalid length 9, expected struct Entry with 14 elements"},
        {array(R"(, false, null, [], [], 1)"), "invalid length 15, expected fewer elements in array"},
        {R"("x")", "invalid type: string \"x\", expected struct Entry"},
        {"1", "invalid type: integer `1`, expected struct Entry"},
        {"true", "invalid type: boolean `true`, expected struct Entry"},
        {"null", "invalid type: null, expected struct Entry"},
    };
    for (const auto& c : cases) EXPECT_EQ(value_message<installed::Entry>(c.text), c.message) << c.text;
}

TEST(InstalledEntry, WriterLeavesOutEmptyOptionalMembers) {
    auto text = json::to_string_pretty(entry());
    EXPECT_TRUE(text.ends_with("\"page\": \"https://x\",\n  \"dependency\": false\n}")) << text;
    // One line break follows the opening brace and one follows each key's line, so eleven keys
    // give 1 + 11 = 12.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);  // eleven keys
    auto back = decoded<installed::Entry>(text);
    EXPECT_FALSE(back.verdict);
    EXPECT_TRUE(back.skipped.empty());
    EXPECT_TRUE(back.namespaces.empty());
}

TEST(InstalledEntries, KeepOnlyUsableEntries) {
    std::vector<json::Value> values;
    // These are valid JSON but not entries, and they are dropped without a warning.
    for (const char* text : {"1", "{}", "[]"}) values.push_back(*json::parse(text));
    // A usable path starts with a known folder, spelled in the same case, and names something
    // inside it, with forward slashes. `..`, an empty part and a part like `C:` are refused, but a
    // colon further into a name, as in `ab:c.jar`, is fine. A `.` in the middle passes and one at
    // the end doesn't, since `mods/.` is just the folder.
    for (const char* file : {"mods/a.jar", "resourcepacks/x/y.zip", "torvane-native-mods/n.tvnmod",
                             "shaderpacks\\s.zip", "torvane-mods/m", "mods", "mods/../evil", "/mods/a", "Mods/a",
                             "config/a", "mods//a", "saves/w", "mods/C:/a", "mods/ab:c.jar", "resourcepacks/./d.zip",
                             "mods/.", "./mods/a"}) {
        // Going through the writer gives whole entries, so the path is the one thing that can get
        // them left out.
        values.push_back(*json::parse(json::to_string(entry(file))));
    }
    std::vector<std::string> warnings;
    auto kept = installed::entries_from_values(std::move(values), [&](std::string_view line) { warnings.emplace_back(line); });
    std::vector<std::string> files;
    for (const auto& e : kept) files.push_back(e.file);
    // The kept entries stay in their input order and their paths are not rewritten:
    // `resourcepacks/./d.zip` keeps its dot.
    EXPECT_EQ(files, (std::vector<std::string>{"mods/a.jar", "resourcepacks/x/y.zip", "torvane-native-mods/n.tvnmod",
                                               "torvane-mods/m", "mods/ab:c.jar", "resourcepacks/./d.zip"}));
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "mod-browser.json: left out T, whose file mods/../evil isn't in a pack or mod folder"),
              warnings.end());
    // Of the 17 paths 6 are kept, which leaves 11 warnings; the three values that aren't entries
    // add none.
    EXPECT_EQ(warnings.size(), 11u);
}

TEST(InstalledEntries, ModBrowserFile) {
    // A left-out entry's line stays with the record for the file's reader; nothing is printed.
    const std::string text = std::string(R"({"entries": [1, )") + object("") + ", " +
                             json::to_string(entry("config/a")) + R"(, {"title": "x"}]})";
    // The list holds four values and one is kept. The entry with the wrong folder gives a warning,
    // while `1` and the object with just a title are dropped silently.
    const std::vector<std::string> left_out = {
        "mod-browser.json: left out T, whose file config/a isn't in a pack or mod folder"};
    // Both decoders have to run before the captured output is fetched, or a line printed by the
    // second would go unnoticed.
    testing::internal::CaptureStderr();
    // Decoding straight from text and decoding from a parsed value are separate routes, and both
    // must hand over the same warnings.
    auto installed = json::decode_text<installed::Installed>(text);
    auto from_value = json::from_value<installed::Installed>(*json::parse(text));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(installed) << installed.error().text();
    ASSERT_EQ(installed->entries.items.size(), 1u);
    EXPECT_EQ(installed->entries.items[0], entry());
    EXPECT_EQ(installed->entries.warnings, left_out);
    ASSERT_TRUE(from_value) << from_value.error().text();
    EXPECT_EQ(from_value->entries.warnings, left_out);

    struct Case {
        const char* text;
        const char* message;
    };
    // Leaving out bad entries has its bounds: `entries` must be there and be a list, and a syntax
    // error inside it fails the whole file.
    const Case cases[] = {
        {"{}", "missing field `entries`"},
        {"[]", "invalid length 0, expected struct Installed with 1 element"},
        {R"({"entries": {}})", "invalid type: map, expected a sequence"},
        {R"({"entries": [1, [}]})", "expected value"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_message<installed::Installed>(c.text), c.message) << c.text;
    EXPECT_TRUE(decoded<installed::Installed>(R"({"entries": []})").entries.items.empty());
}

TEST(Kept, ReplacedList) {
    using List = std::vector<Kept>;
    // 4294967295 is the largest 32-bit unsigned value, so the pid is tested at the top of its
    // range.
    auto list = decoded<List>(std::string(R"([{"entry": )") + object("") + R"(, "copy": "mod-browser/replaced/a", "pid": 4294967295}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].pid, 4294967295u);
    EXPECT_EQ(list[0].entry, entry());

    struct Case {
        std::string text;
        const char* message;
    };
    // Stops right after the pid's key, so a row adds the number and the closing brackets.
    const std::string head = std::string(R"([{"entry": )") + object("") + R"(, "copy": "c", "pid": )";
    // 4294967296 is one past the range, and `1.0` is refused for being a floating point number
    // although it is whole. In this list a bad entry fails the decoding, where mod-browser.json
    // would leave it out. In the last row the entry comes first, so its wrong type is reported
    // before the missing pid.
    const Case cases[] = {
        {head + "4294967296}]", "invalid value: integer `4294967296`, expected u32"},
        {head + "-1}]", "invalid value: integer `-1`, expected u32"},
        {head + "1.0}]", "invalid type: floating point `1.0`, expected u32"},
        {R"([{"entry": {"source": "torvane"}, "copy": "c", "pid": 1}])", "missing field `project`"},
        {R"({})", "invalid type: map, expected a sequence"},
        {R"([["e", "c"]])", "invalid type: string \"e\", expected struct Entry"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_message<List>(c.text), c.message) << c.text;
    EXPECT_TRUE(decoded<List>("[]").empty());
}

// An entry inside the list is indented below its own key, and `copy` and `pid` follow after it.
TEST(Kept, NestingOfTheWrittenList) {
    std::vector<Kept> list{{entry(), "mod-browser/replaced/a.jar", 7}};
    auto text = json::to_string_pretty(list);
    EXPECT_TRUE(text.starts_with("[\n  {\n    \"entry\": {\n      \"source\": \"torvane\",\n")) << text;
    EXPECT_TRUE(text.ends_with("    },\n    \"copy\": \"mod-browser/replaced/a.jar\",\n    \"pid\": 7\n  }\n]"))
        << text;
}

// `mods` is written even when empty and is required on reading, unlike the lists in an entry,
// which are left out when empty.
TEST(PackRecords, InstalledPack) {
    installed::auto_::Installed pack{"id", "Name", "1", "00", {}};
    EXPECT_EQ(json::to_string_pretty(pack),
              "{\n  \"id\": \"id\",\n  \"name\": \"Name\",\n  \"version\": \"1\",\n  \"sha256\": \"00\",\n"
              "  \"mods\": []\n}");
    EXPECT_EQ(text_message<installed::auto_::Installed>(R"({"id": "i", "name": "n", "version": "v", "sha256": "s"})"),
              "missing field `mods`");
    EXPECT_EQ(text_message<installed::auto_::Installed>(R"(["i", "n", "v", "s"])"),
              "invalid length 4, expected struct Installed with 5 elements");
}

namespace {

// Fills the optional members too, so a round trip that loses one of them shows up. The quotes in
// the title have to be escaped on the way out and restored on the way in.
installed::Entry full_entry() {
    installed::Entry e;
    e.source = SourceId::CurseForge;
    e.project = "123";
    e.slug = "sodium";
    e.title = "Sodium \"fast\"";
    e.kind = installed::Kind::ResourcePack;
    e.version = "v9";
    e.number = "0.6.0";
    e.file = "resourcepacks/s.zip";
    e.checksum = "SHA-512:ab";
    e.page = "https://example.org/p";
    e.dependency = true;
    e.verdict = "Verified";
    e.skipped = {"x: too big"};
    e.namespaces = {"sodium", "ext"};
    return e;
}

}  // namespace

TEST(InstalledEntries, EveryWriterReadsBack) {
    installed::Installed mod_browser;
    // The second entry is left at its defaults, but an empty path would get it dropped on reading,
    // so the next line puts it in `mods`.
    mod_browser.entries.items = {full_entry(), installed::Entry{}};
    mod_browser.entries.items[1].file = "mods/a.jar";

    const RoundTrip cases[] = {
        pretty("full entry", full_entry()),
        pretty("mod-browser.json", mod_browser),
        pretty("installed pack", installed::auto_::Installed{"p", "Pack", "1", "00", {"a", "b"}}),
        pretty("installed pack without mods", installed::auto_::Installed{"p", "Pack", "1", "00", {}}),
        pretty("replaced list", std::vector<Kept>{{full_entry(), "mod-browser/replaced/s.zip", 4294967295u}}),
        pretty("sources and kinds", std::pair{SourceId::CurseForge, installed::Kind::DataPack}),
    };
    expect_round_trips(cases);
}

TEST(EntriesJson, KeysInOrderOptionalOnesOnlyWhenHeld) {
    using installed::installed_entry_to_json;
    // Collects the keys in the order the object gives them, so comparing with a list checks their
    // order as well.
    auto keys_of = [](const json::Value& v) {
        std::vector<std::string> keys;
        for (const auto& [key, _] : *v.as_object()) keys.emplace_back(key);
        return keys;
    };
    const std::vector<std::string> fixed = {"source", "project", "slug",     "title", "kind",      "version",
                                            "number", "file",    "checksum", "page",  "dependency"};
    // Empty strings and a false dependency are still written, since these eleven keys are fixed.
    installed::Entry plain;
    plain.source = shared_enums::SourceId::CurseForge;
    plain.kind = installed::Kind::DataPack;
    auto value = installed_entry_to_json(plain);
    ASSERT_TRUE(value);
    EXPECT_EQ(keys_of(*value), fixed);
    EXPECT_EQ(json::to_string(*value),
              R"({"source":"curse-forge","project":"","slug":"","title":"","kind":"data-pack","version":"",)"
              R"("number":"","file":"","checksum":"","page":"","dependency":false})");

    // An empty verdict is still a verdict: the optional holds a value, so its key is written.
    // `skipped` has an item and follows it, while the empty `namespaces` is left out.
    auto judged = plain;
    judged.verdict = "";
    judged.skipped = {"a"};
    auto with = installed_entry_to_json(judged);
    ASSERT_TRUE(with);
    auto keys = fixed;
    keys.insert(keys.end(), {"verdict", "skipped"});
    EXPECT_EQ(keys_of(*with), keys);
    EXPECT_TRUE(json::to_string(*with).ends_with(R"("dependency":false,"verdict":"","skipped":["a"]})"));

    // The byte 0xff can't occur in UTF-8, so this title has no JSON form and the conversion fails
    // instead of changing the text.
    auto bad = plain;
    bad.title = "\xff";
    EXPECT_FALSE(installed_entry_to_json(bad));
    // An entry that can't be converted becomes null instead of being dropped, so three entries
    // give three values and an index in the result still matches the input.
    const auto list = installed::installed_entries_to_json({plain, bad, judged});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].is_object());
    EXPECT_TRUE(list[1].is_null());
    EXPECT_TRUE(list[2].is_object());
}
