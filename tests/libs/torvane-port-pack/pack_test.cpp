/*
 * Checks how the pack record and its file record are decoded, with exact error texts, and how they
 * are written back. `file_keys` and `pack_keys` hold each field as a name with raw JSON text, and
 * small edits to these lists (`with`, `without`, `plus`) produce the input of a case. `full_file`
 * and `full_pack` are the values those lists decode to, and the `_but` helpers change a copy to
 * give the expected result. A change to either record therefore has to be made in the key list and
 * in the value alike.
 */
#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "support/decode_table.hpp"
#include "json_text.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

using torvane_port_pack::Pack;
using torvane_port_pack::PackFile;

// The order must be that of the record's fields, because `array_of` uses these values by position.
// The texts are raw JSON, so strings carry their own quotes.
const Members file_keys = {
    {"path", R"("mods/jei.jar")"}, {"sha1", R"("ab12")"},   {"client", R"("required")"},
    {"server", R"("optional")"},   {"downloads", R"(["https://cdn/jei.jar"])"},
    {"curseforge", "[238222, 4712866]"}, {"mod_id", R"("jei")"}, {"name", R"("JEI")"},
    {"version", R"("15.2")"},      {"jar", R"("jars/jei.jar")"},
};

PackFile full_file() {
    return PackFile{"mods/jei.jar", "ab12", "required", "optional", {"https://cdn/jei.jar"},
                    std::pair<std::uint64_t, std::uint64_t>{238222, 4712866}, "jei", "JEI", "15.2",
                    "jars/jei.jar"};
}

PackFile bare_file() { return PackFile{"mods/jei.jar", {}, "required", "optional", {}, {}, {}, {}, {}, {}}; }

// Edits a fresh copy, so one case cannot affect another. A row then states only how its result
// differs from the full file.
PackFile file_but(auto change) {
    PackFile f = full_file();
    change(f);
    return f;
}

TEST(PackFile, ReadsByTheRecordRules) {
    // Places 0, 2 and 3 are path, client and server, the only fields without a default. Reordering
    // `file_keys` would silently change this selection.
    const Members required = {file_keys[0], file_keys[2], file_keys[3]};
    // A case expects either a value or an error text. With only the path given, the length is
    // reported as 2: sha1 at index 1 may be absent, so client at index 2 is the first real gap.
    // When several fields are absent, the first in record order is named. A null sha1 still counts
    // as seen, so a second one is a duplicate. Downloads may be left out but not be null.
    std::vector<support::DecodeCase<PackFile>> cases = {
        {"all fields", object_of(file_keys), full_file()},
        {"all fields as array", array_of(file_keys), full_file()},
        {"only the required keys", object_of(required), bare_file()},
        {"downloads null", object_of(with(required, "downloads", "null")),
         "invalid type: null, expected a sequence"},
        {"sha1 null", object_of(with(file_keys, "sha1", "null")), file_but([](PackFile& f) { f.sha1.reset(); })},
        {"sha1 null then again", object_of(plus(with(file_keys, "sha1", "null"), "sha1", R"("cd")")),
         "duplicate field `sha1`"},
        {"without client", object_of(without(file_keys, {"client"})), "missing field `client`"},
        {"without path, client and server", object_of(without(file_keys, {"path", "client", "server"})),
         "missing field `path`"},
        {"curseforge of one", object_of(with(file_keys, "curseforge", "[1]")),
         "invalid length 1, expected a tuple of size 2"},
        {"curseforge of three", object_of(with(file_keys, "curseforge", "[1, 2, 3]")), "trailing characters"},
        {"curseforge negative", object_of(with(file_keys, "curseforge", "[-1, 2]")),
         "invalid value: integer `-1`, expected u64"},
        {"curseforge fraction", object_of(with(file_keys, "curseforge", "[1, 2.5]")),
         "invalid type: floating point `2.5`, expected u64"},
        {"curseforge object", object_of(with(file_keys, "curseforge", "{}")),
         "invalid type: map, expected a tuple of size 2"},
        {"curseforge null", object_of(with(file_keys, "curseforge", "null")),
         file_but([](PackFile& f) { f.curseforge.reset(); })},
        {"ten elements with nulls at 1 and 5",
         array_of(with(with(file_keys, "sha1", "null"), "curseforge", "null")),
         file_but([](PackFile& f) { f.sha1.reset(); f.curseforge.reset(); })},
        {"only the path", R"(["mods/jei.jar"])",
         "invalid length 2, expected struct PackFile with 10 elements at line 1 column 16"},
        {"array up to server", array_of(file_keys, 4), file_but([](PackFile& f) {
             // Four elements cover path, sha1, client and server, so those keep their full values
             // and the six fields after them are reset.
             f.downloads.clear(); f.curseforge.reset(); f.mod_id.reset(); f.name.reset(); f.version.reset();
             f.jar.reset();
         })},
        {"capitalised key is unknown", object_of(with(without(file_keys, {"path"}), "Path", R"("x")")),
         "missing field `path`"},
        {"escaped key", object_of(with(without(file_keys, {"path"}), "p\\u0061th", R"("mods/jei.jar")")),
         full_file()},
        {"jar number", object_of(with(file_keys, "jar", "7")), "invalid type: integer `7`, expected path string"},
        {"mod_id number", object_of(with(file_keys, "mod_id", "7")), "invalid type: integer `7`, expected a string"},
        {"not a record", "7", "invalid type: integer `7`, expected struct PackFile"},
    };
    support::run_cases(cases, [](const std::string& in) { return json::decode_text<PackFile>(in); });
}

// The single element of `files` is built from `file_keys`, so a change there reaches the pack
// cases too.
const Members pack_keys = {
    {"name", R"("Skyblock")"},  {"format", R"("mrpack")"},       {"minecraft", R"("1.20.1")"},
    {"loader", R"("fabric")"}, {"loader_version", R"("0.15.0")"},
    {"files", "[" + object_of(file_keys) + "]"}, {"overrides", R"({"config": 3, "kubejs": 1})"},
    {"curseforge_files", "4"},
};

Pack full_pack() {
    return Pack{"Skyblock", "mrpack", "1.20.1", "fabric", "0.15.0", {full_file()}, {{"config", 3}, {"kubejs", 1}}, 4};
}

Pack pack_but(auto change) {
    Pack p = full_pack();
    change(p);
    return p;
}

TEST(Pack, ReadsByTheRecordRules) {
    // Zero is what the count becomes when its key or its last array element is absent, so two rows
    // share this value.
    const auto no_curseforge = pack_but([](Pack& p) { p.curseforge_files = 0; });
    // Seven elements suffice because only the last field has a default; with six, overrides is
    // lacking. A repeated override name takes the last value, 5, unlike a repeated record field,
    // which is an error. With files and loader_version both gone, loader_version is reported
    // because it comes earlier in the record. The last row inserts a comma just before the closing
    // bracket.
    std::vector<support::DecodeCase<Pack>> cases = {
        {"all fields", object_of(pack_keys), full_pack()},
        {"all fields as array", array_of(pack_keys), full_pack()},
        {"curseforge_files absent", object_of(without(pack_keys, {"curseforge_files"})), no_curseforge},
        {"curseforge_files null", object_of(with(pack_keys, "curseforge_files", "null")),
         "invalid type: null, expected usize"},
        {"curseforge_files negative", object_of(with(pack_keys, "curseforge_files", "-2")),
         "invalid value: integer `-2`, expected usize"},
        {"seven elements", array_of(pack_keys, 7), no_curseforge},
        {"six elements", array_of(pack_keys, 6),
         "invalid length 6, expected struct Pack with 8 elements"},
        {"override named twice", object_of(with(pack_keys, "overrides", R"({"config": 3, "config": 5})")),
         pack_but([](Pack& p) { p.overrides = {{"config", 5}}; })},
        {"override fraction", object_of(with(pack_keys, "overrides", R"({"config": 1.5})")),
         "invalid type: floating point `1.5`, expected usize"},
        {"override negative", object_of(with(pack_keys, "overrides", R"({"config": -1})")),
         "invalid value: integer `-1`, expected usize"},
        {"overrides as array", object_of(with(pack_keys, "overrides", "[]")),
         "invalid type: sequence, expected a map"},
        {"files element not a record", object_of(with(pack_keys, "files", R"(["a"])")),
         "invalid type: string \"a\", expected struct PackFile"},
        {"files null", object_of(with(pack_keys, "files", "null")), "invalid type: null, expected a sequence"},
        {"without overrides", object_of(without(pack_keys, {"overrides", "curseforge_files"})),
         "missing field `overrides`"},
        {"without loader_version and files", object_of(without(pack_keys, {"files", "loader_version"})),
         "missing field `loader_version`"},
        {"text after the pack", object_of(pack_keys) + " []", "trailing characters"},
        {"comma before the bracket", array_of(pack_keys).insert(array_of(pack_keys).size() - 1, ","),
         "trailing comma"},
    };
    // Goes through the public entry point rather than the bare decoder, so the row with text after
    // the pack tests what callers get.
    support::run_cases(cases, [](const std::string& in) { return torvane_port_pack::parse_pack_json(in); });
}

// A file with nothing but its path and sides is written with exactly those keys, in their order.
TEST(PackFile, ABareFileIsWrittenWithItsPathAndSidesOnly) {
    EXPECT_EQ(json::to_string(bare_file()), R"({"path":"mods/jei.jar","client":"required","server":"optional"})");
    // The counterpart to the line above: downloads are written when there are some, so the key is
    // left out there because the list is empty.
    EXPECT_NE(json::to_string(full_file()).find(R"("downloads":)"), std::string::npos);
}

TEST(Pack, WritesTheCurseForgeCountOnlyWhenSetAndReadsBack) {
    // The second pack has a count of 0 and a bare file, so the optional keys are left out on both
    // levels.
    for (const Pack& pack : {full_pack(), pack_but([](Pack& p) { p.curseforge_files = 0; p.files = {bare_file()}; })}) {
        const std::string text = json::to_string(pack);
        // Compares two conditions, so it holds in both directions: the key must appear for 4 and
        // must not appear for 0.
        EXPECT_EQ(text.find("curseforge_files") != std::string::npos, pack.curseforge_files.value != 0) << text;
        auto back = torvane_port_pack::parse_pack_json(text);
        ASSERT_TRUE(back) << back.error().text();
        // For the second pack this shows that leaving out a key loses nothing: reading fills in
        // the same default that was skipped when writing.
        EXPECT_EQ(*back, pack);
    }
}

}  // namespace
