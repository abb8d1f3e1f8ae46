/*
 * Pins how a port folder and its mod records become coverage rows, and how rows become a Markdown
 * report and a tally. The tests go from the parts to the whole: licence text, resource and shader
 * packs, the carry-over summary, a single mod's row, then the row list with its dependency waits.
 * Reports are read from disk, so tests that need them write small JSON files into a temporary port
 * folder before the call. The report and tally tests fill rows by hand and touch no files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped.hpp"
#include "torvane-port-pack/coverage.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before the code under test reads them. Binary mode keeps line ends as given.
void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Name and path both come from the key, so key "m" gives mods/m.jar, a path in the mods folder
// that mod_row doesn't take for a shader pack. The jar field stays unset, which the data tier
// reads as a jar still to be fetched.
Record record(std::string key, std::string class_, std::string tier, std::vector<std::string> depends = {}) {
    Record r;
    r.key = key;
    r.name = key;
    r.path = "mods/" + key + ".jar";
    r.class_ = std::move(class_);
    r.tier = std::move(tier);
    r.license = "MIT";
    r.depends = std::move(depends);
    return r;
}

TEST(LicenseKind, TheFirstMatchingTestDecides) {
    // Several texts fit more than one kind, so the order of tests matters: CC-BY-NC-SA is
    // restricted although plain CC-BY counts as permissive. ARR must be the whole text, since
    // "ARR." falls to custom, while "permit" is permissive because it contains "mit".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"CC-BY-NC-SA-4.0", "restricted"},  {"LGPL-3.0-only", "copyleft"},
        {"MIT AND CC-BY-4.0", "permissive"}, {"LicenseRef-All-Rights-Reserved", "all-rights-reserved"},
        {"ARR", "all-rights-reserved"},      {"ARR.", "custom"},
        {"LicenseRef-Custom", "custom"},     {"unknown (read mods.toml at import)", "unknown"},
        {"", "unknown"},                     {"permit", "permissive"},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(classify_license(text), kind) << text;
}

TEST(PackRow, StatesComeFromTheStagingReport) {
    const Outcome missing{StagingState::missing, "not in the pack"};
    // The reason joins the state's name and the report's detail, here "Missing" and "not in the
    // pack". The null third argument leaves the licence unknown.
    const Row row = pack_row("resourcepacks/x.zip", &missing, nullptr);
    EXPECT_EQ(row.status, PortStatus::not_yet);
    EXPECT_EQ(row.reason, "Missing: not in the pack");
    EXPECT_EQ(row.plain, "Torvane could not use this resource pack yet; the technical detail says why.");
    EXPECT_EQ(row.license, "unknown");

    // The same staged state gives two results: a resource pack counts as partial, but a shader
    // pack stays not yet, because the folder in the path decides before the state does.
    const Outcome available{StagingState::available, "staged"};
    EXPECT_EQ(pack_row("resourcepacks/x.zip", &available, nullptr).status, PortStatus::partial);
    const Row shader = pack_row("shaderpacks/s.zip", &available, nullptr);
    EXPECT_EQ(shader.status, PortStatus::not_yet);
    EXPECT_EQ(shader.class_, "shaderpack");
    EXPECT_EQ(shader.plain, "Shader packs are not converted yet.");
    // A null outcome stands for a pack the staging report doesn't mention, which must read
    // differently from one reported as missing.
    EXPECT_EQ(pack_row("resourcepacks/y.zip", nullptr, nullptr).reason, "resource pack not obtained yet; run port");
}

TEST(CarrySummary, SaysWhatCameOverAndWhatTheHarnessFound) {
    // An empty report or harness text means that file is not written at all, which differs from a
    // file holding {}. The flag in the wanted summary is false just for the green case.
    struct Case {
        std::string_view what, report, harness;
        std::optional<CarrySummary> want;
    } cases[] = {
        {"green", R"({"blocks": {"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "h": 8, "i": 9, "j": 10, "k": 11, "l": 12}, "items": 30})",
         R"({"passed": true, "checks": {"recipes": {"passed": 4, "failed": 0}}})", CarrySummary{false, "12 blocks, 30 items; harness green"}},
        {"failed check", R"({"blocks": {}, "items": 2})", R"({"passed": false, "checks": {"recipes": {"passed": 3, "failed": 1}}})",
         CarrySummary{true, "0 blocks, 2 items; harness failed; recipes 3/4"}},
        {"worldgen only", R"({"worldgen": 7})", "", CarrySummary{true, "7 worldgen files carried, not compared yet"}},
        {"nothing", R"({})", R"({"passed": true, "checks": {}})", CarrySummary{true, "nothing registered to compare"}},
        {"differences", R"({"items": 1, "blocks_unknown": {"x": 1}, "differences": {"a": ["class Foo", "shape"], "b": [3]}})",
         R"({"checks": {"c": {"passed": 1}}})",
         CarrySummary{true, "0 blocks, 1 items (1 with code of their own, not compared); 1 blocks left out (no vanilla template); 1 blocks or items differ from their templates"}},
        {"no report", "", "", std::nullopt},
    };
    // Every case gets its own folder, so a harness result left by one case can't turn up in the
    // next. Blocks are counted by their keys while items is already a number. A failed check shows
    // passed out of passed plus failed, so 3 and 1 give "recipes 3/4". In the differences case "a"
    // holds a "class" entry and counts as code of its own, while "b" counts as differing from its
    // template.
    for (const Case& c : cases) {
        support::TempDir port;
        if (!c.report.empty()) write(port / "mods/m/carry-report.json", c.report);
        if (!c.harness.empty()) write(port / "mods/m/harness/result.json", c.harness);
        EXPECT_EQ(carry_summary(port.path(), "m"), c.want) << c.what;
    }
    // A key that is no plain file name never reaches outside mods/.
    support::TempDir port;
    // These two files sit where the keys ".." and "." would lead: mods/../carry-report.json is the
    // one in the port folder, and mods/./carry-report.json the one directly in mods. Both say
    // old_layout is true, so a false answer shows that the key was refused, not that a file was
    // absent.
    write(port / "carry-report.json", R"({"old_layout": true})");
    write(port / "mods/carry-report.json", R"({"old_layout": true})");
    EXPECT_FALSE(carry_old_layout(port.path(), ".."));
    EXPECT_FALSE(carry_old_layout(port.path(), "."));
    EXPECT_EQ(carry_summary(port.path(), ""), std::nullopt);
}

TEST(ModRow, StatusReasonAndPlainWordsFollowTheClassAndTier) {
    support::TempDir port;
    write(port / "mods/carried/carry-report.json", R"({"blocks": {"a": 1}, "items": 1})");
    // There is no top-level "passed" here, yet the carried row expects "harness green": checks
    // without a failure are enough.
    write(port / "mods/carried/harness/result.json", R"({"checks": {"c": {"passed": 2, "failed": 0}}})");
    write(port / "mods/oldperf/carry-report.json", R"({"old_layout": true})");
    write(port / "mods/olddata/carry-report.json", R"({"old_layout": true})");
    Record with_jar = record("withjar", "content", "data");
    // Nothing is written at this path. The field being set is what moves the reason from "its jar
    // is not here yet" to "carry-over not run yet".
    with_jar.jar = "/x.jar";
    // An empty reason or plain text means it isn't compared, not that it must be empty. The two
    // old-layout rows show which rule goes first: a performance mod stays not needed, a content
    // mod becomes not yet, and both carry the flag.
    struct Case {
        Record record;
        PortStatus status;
        std::string_view reason, plain;
        bool old_layout = false;
    } cases[] = {
        {record("lib", "library", "logic"), PortStatus::not_needed, "library: its API maps to Torvane's mod API and SDK",
         "A library other mods build on. Torvane's mod API and SDK take its place, so there is nothing to port."},
        {record("ui", "client-ui", "none"), PortStatus::not_needed, "built into Torvane", "Built into Torvane already, so there is nothing to port."},
        {record("ui2", "client-ui", "client"), PortStatus::not_yet, "needs the client interfaces (keys, target, inventory-read, ui, render)", ""},
        {record("joins", "integration", "machines"), PortStatus::not_yet,
         "after the mods it joins are ported; needs mod API 0.4: block entities, menus, capabilities and mod networking",
         "It joins other mods together, so it waits until those are ported."},
        {with_jar, PortStatus::not_yet, "data tier: carry-over not run yet", ""},
        {record("nojar", "content", "data"), PortStatus::not_yet,
         "data tier: carry-over only, no agent; its jar is not here yet (fetch gets it)",
         "Content only (blocks, items, structures). It can come over once its jar is here."},
        {record("oldperf", "performance", "logic"), PortStatus::not_needed, "performance mod: Torvane's engine is the replacement", "", true},
        {record("olddata", "content", "data"), PortStatus::not_yet, "", "Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later.", true},
        {record("unk", "unknown", "none"), PortStatus::not_yet, "unclassified: its jar (mods.toml, file census) or a reviewed row decides", ""},
        {record("carried", "content", "data"), PortStatus::ported, "1 blocks, 1 items; harness green",
         "Its blocks and items came over and passed Torvane's checks; the mod's own code is not run."},
    };
    for (const Case& c : cases) {
        const Row row = mod_row(c.record, {}, port.path());
        EXPECT_EQ(row.status, c.status) << c.record.key;
        if (!c.reason.empty()) {
            EXPECT_EQ(row.reason, c.reason) << c.record.key;
        }
        if (!c.plain.empty()) {
            EXPECT_EQ(row.plain, c.plain) << c.record.key;
        }
        EXPECT_EQ(row.old_layout, c.old_layout) << c.record.key;
    }
    Record shader = record("s", "unknown", "none");
    // The record says unknown, but its shaderpacks folder overrides the class.
    shader.path = "shaderpacks/s.zip";
    EXPECT_EQ(mod_row(shader, {}, port.path()).class_, "shaderpack");
}

TEST(CoverageRows, WaitOnlyOnDependenciesNotPortedYet) {
    support::TempDir port;
    // Mod m lists four dependencies: "a" twice, "b" and "gone". Just "a" is still to be ported.
    // "b" is a library that needs no port, and "gone" has no record to wait for. The repeat is
    // kept, so m waits on "a, a" and counts 2. Mod n also needs "a" but waits on nothing, because
    // it needs no port itself.
    const std::vector<Record> records = {
        record("a", "content", "deep"), record("b", "library", "none"),
        record("m", "content", "logic", {"a", "b", "gone", "a"}),
        record("n", "library", "none", {"a"}),
    };
    // This pack has no record, so its row comes from the staging report alone and follows the four
    // record rows.
    write(port / "resourcepacks.json", R"({"files": {"resourcepacks/extra.zip": {"state": "available", "detail": "staged"}}})");
    const auto rows = coverage_rows(records, port.path());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[2].reason.ends_with("; waits on a, a")) << rows[2].reason;
    EXPECT_EQ(rows[2].waiting, 2u);
    EXPECT_EQ(rows[3].waiting, 0u);
    EXPECT_EQ(rows[4].key, "resourcepacks/extra.zip");
    EXPECT_EQ(rows[4].status, PortStatus::partial);
}

TEST(CoverageMarkdown, ListsRowsByStatusThenKeyWithBarsAsSlashes) {
    // The variables a and b hold the keys "b" and "a", so the input order is the reverse of the
    // expected one within partial. Key "c" comes last by its status as well as its key.
    Row a, b, c;
    a.key = "b", a.class_ = "content", a.tier = "data", a.status = PortStatus::partial, a.reason = "x|y", a.license_kind = "permissive";
    b.key = "a", b.class_ = "content", b.tier = "data", b.status = PortStatus::partial, b.plain = "p", b.waiting = 2;
    c.key = "c", c.class_ = "content", c.tier = "data", c.status = PortStatus::not_yet, c.waiting = 1;
    const std::string md = coverage_markdown("Cozy (fabric 0.16.10, Minecraft 1.21.1)", {a, b, c});
    EXPECT_TRUE(md.starts_with("# Coverage: Cozy (fabric 0.16.10, Minecraft 1.21.1)\n\n**2 of 3 mods"));
    const auto at_a = md.find("| a | content"), at_b = md.find("| b | content"), at_c = md.find("| c | content");
    ASSERT_NE(at_a, std::string::npos);
    EXPECT_LT(at_a, at_b);
    EXPECT_LT(at_b, at_c);
    // A bar inside a cell would start a new table column, so "x|y" is written as "x/y".
    EXPECT_NE(md.find("| partial | x/y |"), std::string::npos);
    // The wait sentence follows the plain words and changes with the count: "2 mods ... are" here,
    // "1 mod ... is" in the next check.
    EXPECT_NE(md.find("| p It also waits for 2 mods it depends on that are not ported yet. |"), std::string::npos);
    EXPECT_NE(md.find("It also waits for 1 mod it depends on that is not ported yet."), std::string::npos);
    // The class line adds up the three rows: two partial, one not yet, three in total.
    EXPECT_NE(md.find("| content | 0 | 2 | 1 | 0 | 3 |\n"), std::string::npos);

    const std::string empty = coverage_markdown("T", {});
    // The first bold mark must be the one in the totals row, two characters past its "| ". An
    // earlier one would mean a headline such as "2 of 3 mods" was written for an empty pack.
    EXPECT_EQ(empty.find("**"), empty.find("| **all**") + 2);
    EXPECT_EQ(empty.find("The tables below"), std::string::npos);
    EXPECT_NE(empty.find("| **all** | **0** | **0** | **0** | **0** | **0** |\n"), std::string::npos);
    EXPECT_TRUE(empty.ends_with("| mod | class | tier | licence | status | why | in plain words |\n|---|---|---|---|---|---|---|\n"));
}

TEST(CoverageTally, CountsModsOnlyAndSortsWhatIsNotYet) {
    std::vector<Row> rows(7);
    // The first two shapes differ just in the old-layout flag, so the tally has to tell them apart
    // by it. The resource pack is there to be left out of the mods.
    const std::tuple<std::string_view, std::string_view, PortStatus, bool> shapes[] = {
        {"content", "data", PortStatus::not_yet, false},      {"content", "data", PortStatus::not_yet, true},
        {"content", "deep", PortStatus::not_yet, false},      {"unknown", "none", PortStatus::not_yet, false},
        {"content", "data", PortStatus::partial, false},      {"resourcepack", "data", PortStatus::partial, false},
        {"library", "none", PortStatus::not_needed, false},
    };
    // The loop runs over the rows and indexes the shapes, so both must have seven entries; a
    // shorter shapes array would be read past its end.
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::tie(rows[i].class_, rows[i].tier, rows[i].status, rows[i].old_layout) =
            std::tuple(std::string(std::get<0>(shapes[i])), std::string(std::get<1>(shapes[i])), std::get<2>(shapes[i]), std::get<3>(shapes[i]));
    EXPECT_EQ(coverage_tally(rows), (CoverageTally{5, 1, 1, 1, 1, 2}));
    EXPECT_EQ(coverage_summary_lines(coverage_tally(rows)).size(), 3u);
}

}  // namespace
