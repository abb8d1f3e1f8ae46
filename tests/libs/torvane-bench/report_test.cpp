/*
 * Builds benchmark reports in memory and follows them through conversion to a JSON value, to text
 * and to a file, comparing exact output. report_at supplies a minimal report which the tests then
 * fill, so the expected texts show little beyond what a test has set. Further tests cover the copy
 * meant for sharing, the file names, the timestamps and the hardware probe, which is run against a
 * temporary directory tree.
 */
#include "torvane-bench/torvane-bench.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "json/writer.hpp"
#include "torvane-bench/statistics.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// The braces fill the app and hardware blocks by position, so they must follow the declared member
// order; `{}` leaves a member empty.
bench::Report report_at(std::string created) {
    return bench::new_bench_report(bench::Kind::Launcher, {"torvane-launcher", "1.4.4", {}, {}},
                                   {"linux", {}, "x86_64", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
                                   std::move(created));
}

// Binary mode keeps line ends as written; a file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BenchReport, ANewReportIsWrittenWithItsEmptyBlocks) {
    support::TempDir dir;
    // Neither folder exists yet, so the writer has to make both. The name joins the kind, the
    // digits of the timestamp and, for lack of a scenario, the word run.
    const auto path = bench::write_bench_report(report_at("2026-03-05T07:04:09Z"), dir / "benchmarks" / "deep");
    ASSERT_TRUE(path) << path.error().message();
    EXPECT_EQ(*path, dir / "benchmarks" / "deep" / "launcher-20260305070409-run.json");
    EXPECT_EQ(read_file(*path),
              "{\n"
              "  \"format\": \"torvane-benchmark-report\",\n"
              "  \"version\": 1,\n"
              "  \"kind\": \"launcher\",\n"
              "  \"created\": \"2026-03-05T07:04:09Z\",\n"
              "  \"app\": {\n"
              "    \"name\": \"torvane-launcher\",\n"
              "    \"version\": \"1.4.4\"\n"
              "  },\n"
              "  \"hardware\": {\n"
              "    \"os\": \"linux\",\n"
              "    \"arch\": \"x86_64\"\n"
              "  },\n"
              "  \"conditions\": {},\n"
              "  \"metrics\": {},\n"
              "  \"frames\": []\n"
              "}\n");
}

TEST(BenchReport, EveryBlockKeepsItsKeyOrderAndWritesAbsentSummariesNull) {
    auto report = report_at("2026-03-05T07:04:09Z");
    report.kind = bench::Kind::Game;
    report.app.commit = "abc";
    report.app.mods = {{"m", "2"}};
    report.hardware.ram_mb = 16384;
    report.hardware.display = bench::Display{1920, 1080, 1.0, {}};
    report.conditions.window = {{800, 600}};
    report.conditions.repeats = 3;
    report.conditions.scenario = "s";
    // JSON has no NaN, so the load must come out as null, not vanish like an unset member.
    report.conditions.load_avg_1m = std::nan("");
    // b goes in before a, yet the written metrics must be sorted by name. A single sample has no
    // spread, hence the null stdev and ci95.
    bench::add_metric(report, "b.second", std::vector<double>{60});
    bench::add_metric(report, "a.first", std::vector<double>{1, 2});
    report.frames.push_back(*bench::phase_statistics("ui", 0, std::vector<float>{16}, {}, {}));
    report.label = "mine";
    report.local = {"/home/p/x", "/home/p/\u00e9"};
    const auto text = bench::bench_report_json(report).value();
    // The text itself has no final newline; the written file ends with one.
    EXPECT_EQ(text.back(), '}');
    // Fragments that span line breaks and indentation also prove the order and nesting of their
    // keys.
    for (const char* part : {
             "\"kind\": \"game\"",
             "\"commit\": \"abc\",\n    \"mods\": [\n      {\n        \"name\": \"m\",",
             "\"ram_mb\": 16384,\n    \"display\": {\n      \"width\": 1920,\n      \"height\": 1080,\n      "
             "\"scale\": 1.0\n    }",
             "\"conditions\": {\n    \"scenario\": \"s\",\n    \"window\": [\n      800,\n      600\n    ],\n    "
             "\"repeats\": 3,\n    \"load_avg_1m\": null\n  }",
             "\"a.first\": {\n      \"n\": 2,",
             "\"b.second\": {\n      \"n\": 1,\n      \"mean\": 60.0,\n      \"stdev\": null,\n      \"min\": 60.0,\n"
             "      \"max\": 60.0,\n      \"ci95\": null\n    }",
             "\"max_ms\": 16.0,\n      \"histogram\": [",
             "\"label\": \"mine\",\n  \"local\": [\n    \"/home/p/x\",\n    \"/home/p/\u00e9\"\n  ]\n}",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n in \n" << text;
    EXPECT_LT(text.find("a.first"), text.find("b.second"));
    // No CPU times were given for the phase, so its CPU figures are left out rather than null.
    EXPECT_EQ(text.find("cpu_p50_ms"), std::string::npos);
}

// A local path that is no text fails the conversion and writes no report; the
// copy that leaves the machine has no local paths and still converts.
TEST(BenchReport, ALocalPathThatIsNoTextFailsTheConversion) {
    support::TempDir dir;
    auto report = report_at("2026-03-05T07:04:09Z");
    report.local = {"/home/p/x", fs::path(std::string("/bad\xff"))};
    for (const auto& failed : {bench::bench_report_value(report).error(), bench::bench_report_json(report).error(),
                               bench::write_bench_report(report, dir.path()).error()})
        EXPECT_EQ(failed.message(), "path contains invalid UTF-8 characters");
    // Conversion has to fail before anything is created, so not even a partial file may remain.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(bench::bench_report_value(bench::shareable_copy(report)));
}

TEST(BenchReport, FileNamesTakeTheDigitsAndTheScenario) {
    struct Case {
        bench::Kind kind;
        std::optional<std::string> scenario;
        std::string name;
    };
    // ASCII letters, digits and hyphens stay; another character becomes one underscore. Characters
    // count, not bytes: in the last case the dot and the two-byte letter after it give just two
    // underscores. A replaced slash cannot open a subfolder.
    const Case cases[] = {
        {bench::Kind::Launcher, "my run/1", "launcher-20260305070409-my_run_1.json"},
        {bench::Kind::Launcher, "benchmark", "launcher-20260305070409-benchmark.json"},
        {bench::Kind::Game, std::nullopt, "game-20260305070409-run.json"},
        {bench::Kind::Game, "a-b.\xc3\xa9", "game-20260305070409-a-b__.json"},
    };
    for (const auto& c : cases) {
        auto report = report_at("2026-03-05T07:04:09Z");
        report.kind = c.kind;
        report.conditions.scenario = c.scenario;
        EXPECT_EQ(bench::bench_report_file_name(report), c.name);
    }
}

TEST(BenchReport, TheSameNameIsReplacedWhole) {
    support::TempDir dir;
    auto report = report_at("2026-03-05T07:04:09Z");
    ASSERT_TRUE(bench::write_bench_report(report, dir.path()));
    bench::add_metric(report, "x", std::vector<double>{1});
    const auto path = bench::write_bench_report(report, dir.path());
    ASSERT_TRUE(path);
    EXPECT_NE(read_file(*path).find("\"x\""), std::string::npos);
    // One entry means the second write replaced the first and left no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // A folder that cannot be made: a file stands in its place.
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(bench::write_bench_report(report, dir / "file" / "sub"));
}

TEST(BenchReport, TheShareableCopyIsDatedToTheDayWithoutLocalParts) {
    auto report = report_at("2026-03-05T07:04:09Z");
    report.label = "mine";
    report.local = {"/home/p"};
    bench::add_metric(report, "m", std::vector<double>{1, 2});
    report.frames.push_back(*bench::phase_statistics("ui", 0, std::vector<float>{16}, {}, {}));
    const auto copy = bench::shareable_copy(report);
    EXPECT_EQ(copy.created, "2026-03-05T00:00:00Z");
    EXPECT_FALSE(copy.label);
    EXPECT_TRUE(copy.local.empty());
    // With the three changed members put back, equal JSON shows that the copy altered nothing else
    // that is written.
    auto same = copy;
    same.created = report.created;
    same.label = report.label;
    same.local = report.local;
    EXPECT_EQ(bench::bench_report_json(same).value(), bench::bench_report_json(report).value());
    const auto value = bench::bench_report_value(copy).value();
    EXPECT_FALSE(value.find("label"));
    EXPECT_FALSE(value.find("local"));

    // A date takes ten characters; with only seven the day part is dropped and the time stands
    // alone.
    EXPECT_EQ(bench::shareable_copy(report_at("2026-03")).created, "T00:00:00Z");
    // Byte 10 inside a character.
    EXPECT_EQ(bench::shareable_copy(report_at("2026-03-0\xc3\xa9")).created, "T00:00:00Z");
}

TEST(BenchReport, HardwareWritesOnlyWhatIsKnownAndAScaleThatIsNoNumberAsNull) {
    // Goes through the whole report conversion, then writes just the hardware member without
    // whitespace.
    const auto hardware_json = [](const bench::Hardware& h) {
        auto report = report_at("2026-03-05T07:04:09Z");
        report.hardware = h;
        json::Writer writer(false);
        // The converted value is a temporary that lives until the statement ends, so the member
        // found in it must be written here and not kept.
        writer.value(*bench::bench_report_value(report).value().find("hardware"));
        return writer.take();
    };
    bench::Hardware bare;
    bare.os = "linux";
    bare.arch = "x86_64";
    EXPECT_EQ(hardware_json(bare), R"({"os":"linux","arch":"x86_64"})");

    bench::Hardware h = bare;
    h.cpu_cores = 8;
    h.gpu = bench::Gpu{"GPU", "Vendor", "1.0", "vulkan", "discrete", std::nullopt};
    h.display = bench::Display{2560, 1440, 2.0, 144};
    EXPECT_EQ(hardware_json(h),
              R"({"os":"linux","arch":"x86_64","cpu_cores":8,"gpu":{"name":"GPU","vendor":"Vendor","driver":"1.0",)"
              R"("backend":"vulkan","kind":"discrete"},"display":{"width":2560,"height":1440,"scale":2.0,"refresh_hz":144}})");
    h.gpu.reset();
    // An unset refresh rate is left out, but a NaN scale keeps its key with null.
    h.display = bench::Display{1, 1, std::nan(""), std::nullopt};
    EXPECT_EQ(hardware_json(h), R"({"os":"linux","arch":"x86_64","cpu_cores":8,"display":{"width":1,"height":1,"scale":null}})");
}

TEST(BenchReport, TimestampsAreUtcAndNeverBefore1970) {
    EXPECT_EQ(bench::bench_timestamp(1772694249), "2026-03-05T07:04:09Z");
    EXPECT_EQ(bench::bench_timestamp(0), "1970-01-01T00:00:00Z");
    // 1970 is the floor, so -5 gives the same text as 0. The next input is 11016 whole days, which
    // lands on the leap day of 2000; the last is the final second with a four-digit year.
    EXPECT_EQ(bench::bench_timestamp(-5), "1970-01-01T00:00:00Z");
    EXPECT_EQ(bench::bench_timestamp(951782400), "2000-02-29T00:00:00Z");
    EXPECT_EQ(bench::bench_timestamp(253402300799), "9999-12-31T23:59:59Z");
}

TEST(BenchReport, TheHardwareProbeReadsTheMachineAndLeavesOutWhatIsMissing) {
    support::TempDir dir;
    const telemetry::ProbeRoots roots{dir / "proc", dir / "sys", dir / "etc"};
    // proc exists but is empty; sys and etc are not there at all. The probe must cope with both
    // and leave unknown members unset.
    fs::create_directories(dir / "proc");
    auto hardware = bench::probe_hardware(roots);
    EXPECT_EQ(hardware.os, "linux");
    EXPECT_FALSE(hardware.ram_mb);
    EXPECT_FALSE(hardware.cpu_cores);
    EXPECT_FALSE(hardware.cpu_boost_mhz);
    EXPECT_FALSE(hardware.cpu);
    struct Case {
        std::string meminfo;
        std::optional<std::uint64_t> mb;
    };
    // Megabytes are kB divided by 1024 and cut, not rounded: 16777215 / 1024 is 16383.999 and
    // gives 16383.
    for (const auto& c : {Case{"MemTotal:       16777216 kB\n", 16384}, Case{"MemTotal:       16777215 kB\n", 16383},
                          Case{"MemTotal: x kB\n", std::nullopt}}) {
        std::ofstream(dir / "proc" / "meminfo") << c.meminfo;
        EXPECT_EQ(bench::probe_hardware(roots).ram_mb, c.mb) << c.meminfo;
    }
}

}  // namespace
