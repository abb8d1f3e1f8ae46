/*
 * Checks the staging of resource packs from a port folder into a home folder, and the report that
 * records the outcome per pack. The report tests cover the exact text, the key order and the
 * reading rules without touching the disk. The folder tests build small trees in a temporary
 * directory, run the staging on them and look at the returned outcomes as well as at the files
 * left behind, because content that is already in place must survive.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.hpp"
#include "support/decode_table.hpp"
#include "support/scoped.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

using torvane_port_pack::Outcome;
using torvane_port_pack::Report;
using torvane_port_pack::StagingState;

// Writes through the same writer call for all text checks, in the indented form.
std::string written(const Report& report) {
    json::Writer w(true);
    torvane_port_pack::write_report(w, report);
    return w.take();
}

TEST(StagingReport, WritesTheExactPrettyTextAndReadsItBack) {
    // The detail holds quotes and a line break on purpose, so that escaping is covered in both
    // directions.
    Report report{{{"resourcepacks/Faithful.zip", Outcome{StagingState::conflict, "held by \"home\"\n"}}}};
    const std::string text = written(report);
    EXPECT_EQ(text,
              "{\n"
              "  \"files\": {\n"
              "    \"resourcepacks/Faithful.zip\": {\n"
              "      \"state\": \"conflict\",\n"
              "      \"detail\": \"held by \\\"home\\\"\\n\"\n"
              "    }\n"
              "  }\n"
              "}");
    auto back = torvane_port_pack::parse_report_json(text);
    ASSERT_TRUE(back) << back.error().text();
    // Equal text alone would not show that the reader undoes the escapes, hence the comparison of
    // the values.
    EXPECT_EQ(*back, report);
}

TEST(StagingReport, WritesKeysInAscendingByteOrder) {
    // The names arrive as b, a, B, so writing them in input order would fail the check.
    auto read = torvane_port_pack::parse_report_json(R"({"files": {
        "resourcepacks/b.zip": {"state": "missing", "detail": ""},
        "resourcepacks/a.zip": {"state": "available", "detail": ""},
        "resourcepacks/B.zip": {"state": "failed", "detail": ""}}})");
    ASSERT_TRUE(read) << read.error().text();
    const std::string text = written(*read);
    // Comparing by bytes puts capital letters first: B is 0x42, a is 0x61 and b is 0x62.
    const auto upper = text.find("B.zip"), a = text.find("a.zip"), b = text.find("b.zip");
    EXPECT_LT(upper, a);
    EXPECT_LT(a, b);
    auto back = torvane_port_pack::parse_report_json(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *read);
    // An empty map stays on one line as {} and does not open an indented block.
    EXPECT_EQ(written(Report{}), "{\n  \"files\": {}\n}");
}

TEST(StagingReport, ReadsByTheRecordRules) {
    const Report empty{};
    // Builds a report with a single entry under the fixed name resourcepacks/a.zip, so cases that
    // expect success use that key in their input.
    auto one = [](StagingState s, std::string detail) {
        return Report{{{"resourcepacks/a.zip", Outcome{s, std::move(detail)}}}};
    };
    const std::string names = "one of `available`, `missing`, `failed`, `conflict`, `unsupported`";
    // A repeated "files" is an error because it is a field of a record, but a repeated pack name
    // is a map key and the later value wins. Columns start at 1 and point to the last character
    // read: in the "files twice" text the closing quote of the second key is character 21. Both
    // the report and an outcome may also be written as arrays, with state before detail, and an
    // escaped state name is decoded before it is compared.
    std::vector<support::DecodeCase<Report>> cases = {
        {"empty files object", R"({"files": {}})", empty},
        {"array form with an empty map", R"([{}])", empty},
        {"empty object", "{}", "missing field `files` at line 1 column 2"},
        {"empty array", "[]", "invalid length 0, expected struct Report with 1 element at line 1 column 2"},
        {"second element", R"([{}, {}])", "trailing characters at line 1 column 6"},
        {"files as array", R"({"files": []})", "invalid type: sequence, expected a map at line 1 column 10"},
        {"not a record", "5", "invalid type: integer `5`, expected struct Report at line 1 column 1"},
        {"files twice", R"({"files": {}, "files": {}})", "duplicate field `files` at line 1 column 21"},
        {"unknown keys skipped", R"({"x": [1, {"y": 2}], "files": {}})", empty},
        {"only detail", R"({"files": {"a": {"detail": ""}}})", "missing field `state`"},
        {"only state", R"({"files": {"a": {"state": "failed"}}})", "missing field `detail`"},
        {"empty outcome", R"({"files": {"a": {}}})", "missing field `state`"},
        {"capitalised state", R"({"files": {"a": {"state": "Failed", "detail": ""}}})",
         "unknown variant `Failed`, expected " + names + " at line 1 column 34"},
        {"state in object form", R"({"files": {"resourcepacks/a.zip": {"state": {"conflict": null}, "detail": "x"}}})",
         one(StagingState::conflict, "x")},
        {"state null", R"({"files": {"a": {"state": null, "detail": ""}}})", "expected value at line 1 column 27"},
        {"escaped state name", R"({"files": {"resourcepacks/a.zip": ["f\u0061iled", ""]}})",
         one(StagingState::failed, "")},
        {"detail null", R"({"files": {"a": {"state": "failed", "detail": null}}})",
         "invalid type: null, expected a string"},
        {"detail number", R"({"files": {"a": {"state": "failed", "detail": 3}}})",
         "invalid type: integer `3`, expected a string"},
        {"later key wins", R"({"files": {"resourcepacks/a.zip": ["failed", "x"], "resourcepacks/a.zip": ["available", "y"]}})",
         one(StagingState::available, "y")},
        {"outcome of one element", R"({"files": {"a": ["failed"]}})",
         "invalid length 1, expected struct Outcome with 2 elements"},
        {"outcome of three elements", R"({"files": {"a": ["failed", "", ""]}})", "trailing characters"},
        {"outcome not a record", R"({"files": {"a": "failed"}})",
         "invalid type: string \"failed\", expected struct Outcome"},
        {"text after the report", R"({"files": {}} x)", "trailing characters at line 1 column 15"},
    };
    support::run_cases(cases, [](const std::string& in) { return torvane_port_pack::parse_report_json(in); });
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since opening a stream does not. The stream is a temporary and
// is closed when the statement ends, so the content is on disk for the next call.
void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(StagingFolders, WhatCountsAsAResourcePack) {
    support::TempDir dir;
    const fs::path packs = dir / "port" / "resourcepacks";
    put(packs / "Example.zip", "z");
    // The extension is compared with its case, so this file is not listed.
    put(packs / "Example.ZIP", "z");
    put(packs / "notes.txt", "n");
    // A folder counts as a pack as soon as it has a pack.mcmeta file, whatever else it lacks.
    put(packs / "only-mcmeta" / "pack.mcmeta", "{}");
    // Here pack.mcmeta is itself a folder, which does not make its parent a pack.
    fs::create_directories(packs / "mcmeta-folder" / "pack.mcmeta");
    fs::create_directories(packs / "empty");
    // The link leads to a file that is listed under its own name, yet the link itself is left out.
    fs::create_symlink(packs / "Example.zip", packs / "linked.zip");
    EXPECT_EQ(torvane_port_pack::list_resource_packs(dir / "port"),
              (std::vector<fs::path>{packs / "Example.zip", packs / "only-mcmeta"}));

    // A resourcepacks folder that is a link lists nothing.
    fs::create_directories(dir / "other");
    fs::create_directory_symlink(packs, dir / "other" / "resourcepacks");
    EXPECT_TRUE(torvane_port_pack::list_resource_packs(dir / "other").empty());
    // A port without such a folder is an ordinary case and gives an empty list, not an error.
    EXPECT_TRUE(torvane_port_pack::list_resource_packs(dir / "missing").empty());
}

// The steps build on each other: the second run needs the files of the first, and the third needs
// the edit made in between.
TEST(StagingFolders, StagesOnceAndNeverReplacesWhatIsThere) {
    support::TempDir dir;
    const fs::path port = dir / "port", home = port / "home";
    put(port / "resourcepacks" / "a.zip", "zip bytes");
    put(port / "resourcepacks" / "folder" / "pack.mcmeta", "{}");
    auto first = torvane_port_pack::stage_folder_resource_packs(port, home);
    ASSERT_TRUE(first) << first.error().message();
    using torvane_port_pack::StagingState;
    const std::string staged = "staged; enable in Resource Packs (rendering not checked)";
    // Report keys are relative to the port folder and use forward slashes; a zip and a folder get
    // the same outcome.
    EXPECT_EQ(first->files.at("resourcepacks/a.zip"), (Outcome{StagingState::available, staged}));
    EXPECT_EQ(first->files.at("resourcepacks/folder"), (Outcome{StagingState::available, staged}));
    EXPECT_EQ(*platform::read_bytes(home / "resourcepacks" / "a.zip"), "zip bytes");
    EXPECT_EQ(*platform::read_bytes(home / "resourcepacks" / "folder" / "pack.mcmeta"), "{}");

    auto again = torvane_port_pack::stage_folder_resource_packs(port, home);
    ASSERT_TRUE(again);
    // Equal content counts as success, so running the staging again does not turn into a conflict.
    EXPECT_EQ(again->files.at("resourcepacks/a.zip"), (Outcome{StagingState::available, "already staged"}));

    // Same name but other content, as if the player had put in a pack of their own.
    put(home / "resourcepacks" / "a.zip", "the player's own");
    auto changed = torvane_port_pack::stage_folder_resource_packs(port, home);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->files.at("resourcepacks/a.zip"),
              (Outcome{StagingState::conflict, "existing pack preserved; different incoming content"}));
    // The outcome alone would not prove that the file was left alone, so the bytes are read again.
    EXPECT_EQ(*platform::read_bytes(home / "resourcepacks" / "a.zip"), "the player's own");

    // A name that differs only in case keeps the folder as it is.
    put(home / "resourcepacks" / "example.zip", "old");
    // A pack tree maps relative paths to content. For a zip the path is the file name itself,
    // while the paths of a folder pack start with the folder's name.
    torvane_port_pack::PackTree files{{"Example.zip", "new"}};
    auto cased = torvane_port_pack::stage_one_pack(home / "resourcepacks", "Example.zip", files);
    ASSERT_TRUE(cased);
    // A conflict comes back as a successful result with a state, and its detail names the file
    // that was already there, not the incoming one.
    EXPECT_EQ(*cased, (Outcome{StagingState::conflict, "case-conflicting existing pack example.zip preserved"}));
    EXPECT_FALSE(fs::exists(home / "resourcepacks" / "Example.zip"));

    // A link planted in the pack folder's place is not written through.
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", home / "resourcepacks" / "planted");
    torvane_port_pack::PackTree planted{{"planted/pack.mcmeta", "{}"}};
    auto refused = torvane_port_pack::stage_one_pack(home / "resourcepacks", "planted", planted);
    // Unlike a conflict, the link makes the whole call fail, so there is no outcome to record.
    EXPECT_FALSE(refused);
    // Looks at the target of the link, where the file would have appeared if the link had been
    // followed.
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "pack.mcmeta"));
}

// One bad entry empties the whole list. In the third text a.zip lacks its detail, and b.zip is
// lost with it although it is complete. Extra keys do no harm, but an unknown state, trailing text
// or an empty file gives no entries.
TEST(StagingFolders, ReportFileReadsWholeOrNotAtAll) {
    struct Case {
        std::string text;
        std::size_t entries;
    };
    const std::vector<Case> cases = {
        {R"({"files":{"resourcepacks/a.zip":{"state":"missing","detail":"d","extra":1}},"other":2})", 1},
        {R"({"files":{"resourcepacks/a.zip":{"state":"gone","detail":"d"}}})", 0},
        {R"({"files":{"resourcepacks/a.zip":{"state":"missing"},"resourcepacks/b.zip":{"state":"missing","detail":""}}})",
         0},
        {R"({"files":{}} x)", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        // A new folder per case, so no report file from an earlier one can be read by mistake.
        support::TempDir dir;
        put(dir / "resourcepacks.json", c.text);
        // The call takes the folder and finds resourcepacks.json in it by itself. A failure shows
        // only as an empty list, so the size is enough to check.
        EXPECT_EQ(torvane_port_pack::read_resource_pack_list(dir.path()).size(), c.entries) << c.text;
    }
    support::TempDir dir;
    ASSERT_TRUE(torvane_port_pack::write_resource_pack_list(dir.path(), Report{}));
    // The file holds the same text as the writer gives for an empty report, with no line break at
    // the end.
    EXPECT_EQ(*platform::read_bytes(dir / "resourcepacks.json"), "{\n  \"files\": {}\n}");
}

}  // namespace
