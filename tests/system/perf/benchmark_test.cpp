/*
 * Runs the launcher benchmark against a scripted child program and checks the report, the progress
 * lines, the queued item and the ways a run can fail. The fixture installs the child, tells it
 * what measurement to write, and builds a setup whose callbacks record what the command does. A
 * run starts the child once per repeat, then fetches the release list, then writes the report
 * under the launcher's home and offers a copy to the queue. A failure at any earlier step leaves
 * neither report nor queued item. The last two tests call the number helpers directly, without a
 * child.
 */
#include "perf/benchmark.hpp"

#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "torvane-telemetry/item.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The launcher's stand-in: writes the measurement object it is told to.
struct Bench {
    // Declared first because the script and the installed program live inside it; members are
    // destroyed in reverse order, so the folder goes last.
    support::TempDir dir;
    support::Scripted child{dir / "script"};
    support::ScopedEnv env{{"SCRIPTED_PROGRAM", child.variable()}};
    std::vector<std::string> lines;
    std::vector<telemetry::Item> queued;
    int fetches = 0;
    // Left unset, the fetch callback succeeds; a text here makes each fetch fail with that
    // message.
    std::optional<std::string> fetch_error;

    Bench() { child.install_as(dir / "bin" / "torvane-launcher"); }

    // The child is told to write the object to the path it finds in TORVANE_LAUNCHER_BENCH.
    // Anything in extra is pasted in after the write_env member, so it must bring its own leading
    // comma.
    void measures(const std::string& object, std::string extra = "") {
        json::Writer w;
        // The object travels as a string inside the script's JSON, so its quotes must be escaped.
        // This also lets a test send text that is not valid JSON.
        w.string(object);
        child.answer("{\"*\": {\"write_env\": {\"TORVANE_LAUNCHER_BENCH\": " + w.str() + "}" + extra + "}}");
    }
    // The callbacks capture this, so the fixture must outlive the setup and stay where it is.
    perf::BenchmarkSetup setup(std::uint64_t repeats) {
        perf::BenchmarkSetup s;
        s.repeats = repeats;
        s.program = dir / "bin" / "torvane-launcher";
        s.launcher_home = dir / "home";
        s.temp = dir.path();
        s.fetch_releases = [this]() -> base::Result<void> {
            ++fetches;
            if (fetch_error) return base::fail(*fetch_error);
            return {};
        };
        s.queue = [this](const telemetry::Item& item) { queued.push_back(item); };
        s.progress = [this](const std::string& line) { lines.push_back(line); };
        s.version = "1.4.4";
        s.hardware = [] { return bench::placeholder_hardware(); };
        return s;
    }
    // An unreadable report fails the test through EXPECT and yields an empty value, so nothing is
    // dereferenced that is not there.
    json::Value report(const fs::path& path) const {
        auto value = json::parse(support::read_file(path));
        EXPECT_TRUE(value) << path;
        return value ? std::move(*value) : json::Value();
    }
};

// The scroll times are 1, 2, up to frames, which makes the median and p95 easy to work out. The
// "x" among the ui times must be skipped, leaving three numbers, and "other" is a member the
// reader does not need. The first-frame time lies far in the future, later than the clock at any
// start.
std::string scroll_object(int frames) {
    std::string list;
    for (int i = 1; i <= frames; ++i) list += (i > 1 ? "," : "") + std::to_string(i);
    return "{\"first_frame_epoch_ms\":1e15,\"ui_ms\":[16,17,\"x\",18],\"scroll_ms\":[" + list +
           "],\"rss_mb\":80.5,\"cpu_idle_pct\":1.5,\"other\":true}";
}

TEST(LauncherBenchmark, NoRepeatsRunsOnceAndWritesTheReport) {
    Bench b;
    b.measures(scroll_object(10));
    // Zero repeats is raised to one: there is one progress line and one child call, and the
    // report's conditions say 1.
    const auto path = perf::run_launcher_benchmark(b.setup(0));
    ASSERT_TRUE(path) << path.error().message();
    EXPECT_EQ(path->parent_path(), b.dir / "home" / "benchmarks");
    EXPECT_TRUE(path->filename().string().starts_with("launcher-"));
    EXPECT_TRUE(path->filename().string().ends_with("-benchmark.json"));
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_TRUE(b.lines[0].starts_with("start 1: ")) << b.lines[0];
    EXPECT_TRUE(b.lines[0].ends_with(" ms to the first frame; scrolling 10 frames, median 5.0 ms, p95 9.0 ms"))
        << b.lines[0];
    EXPECT_EQ(b.child.calls().size(), 1u);
    // The release list is fetched three times even though the child starts once, which gives
    // release_list_ms its three samples.
    EXPECT_EQ(b.fetches, 3);

    const auto value = b.report(*path);
    const auto* metrics = value.find("metrics");
    EXPECT_EQ(*metrics->find("launcher.cold_start_ms")->find("n")->as_u64(), 1u);
    // The first start counts as cold and later ones as warm, so a single start leaves the warm
    // metric out altogether.
    EXPECT_FALSE(metrics->find("launcher.warm_start_ms"));
    EXPECT_DOUBLE_EQ(*metrics->find("launcher.rss_mb")->find("mean")->as_f64(), 80.5);
    EXPECT_EQ(*metrics->find("launcher.release_list_ms")->find("n")->as_u64(), 3u);
    EXPECT_TRUE(metrics->find("launcher.binary_bytes"));
    const auto& frames = *value.find("frames")->as_array();
    // One group holds the three ui times, the other the scroll times.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(*frames[0].find("phase")->as_string(), "pages");
    EXPECT_EQ(*frames[0].find("frames")->as_u64(), 3u);
    EXPECT_EQ(*frames[1].find("phase")->as_string(), "scroll");
    EXPECT_EQ(*value.find("conditions")->find("repeats")->as_u64(), 1u);
    EXPECT_EQ(*value.find("conditions")->find("scenario")->as_string(), "benchmark");
    // The measurement folder goes with the command.
    for (const auto& entry : fs::directory_iterator(b.dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("torvane-launcher-bench-")) << entry.path();
}

TEST(LauncherBenchmark, TheChildSeesTheMeasurementPathInAPrivateFolder) {
    Bench b;
    b.measures(scroll_object(2));
    ASSERT_TRUE(perf::run_launcher_benchmark(b.setup(2)));
    const auto calls = b.child.calls();
    ASSERT_EQ(calls.size(), 2u);
    const fs::path measured(std::string(*calls[0].find("env")->find("TORVANE_LAUNCHER_BENCH")->as_string()));
    // The path is two levels below the temp folder: a folder made for this run, then the file
    // inside it.
    EXPECT_EQ(measured.parent_path().parent_path(), b.dir.path());
    EXPECT_TRUE(measured.parent_path().filename().string().starts_with("torvane-launcher-bench-"));
    // The request to measure reaches the child through the environment alone.
    EXPECT_TRUE(calls[0].find("args")->as_array()->empty());
    EXPECT_EQ(b.lines.size(), 2u);
    EXPECT_TRUE(b.lines[1].starts_with("start 2: "));
}

TEST(LauncherBenchmark, TheShareableCopyIsOfferedToTheOutbox) {
    Bench b;
    b.measures(scroll_object(3));
    const auto path = perf::run_launcher_benchmark(b.setup(1));
    ASSERT_TRUE(path);
    ASSERT_EQ(b.queued.size(), 1u);
    const auto& item = b.queued[0];
    EXPECT_EQ(item.kind(), telemetry::Kind::Benchmark);
    EXPECT_EQ(item.version, "1.4.4");
    // The index picks the payload's fourth alternative, so changing the order of the payload types
    // breaks this line.
    const auto& data = std::get<3>(item.payload);
    // The shared copy keeps only the day, with its time set to midnight, and lacks the label and
    // local members. It still has as many metrics as the report on disk.
    EXPECT_TRUE(data.find("created")->as_string()->ends_with("T00:00:00Z"));
    EXPECT_FALSE(data.find("label"));
    EXPECT_FALSE(data.find("local"));
    EXPECT_EQ(data.find("metrics")->as_object()->size(), b.report(*path).find("metrics")->as_object()->size());

    Bench quiet;
    quiet.measures(scroll_object(3));
    auto setup = quiet.setup(1);
    // Without a queue callback nothing is offered, and the run must still succeed.
    setup.queue = nullptr;
    EXPECT_TRUE(perf::run_launcher_benchmark(setup));
}

TEST(LauncherBenchmark, ASparseMeasurementStillCountsTheStart) {
    Bench b;
    // Only the first-frame time is given. The missing scroll times show as zeros in the progress
    // line, while the missing memory and processor readings are left out of the metrics, not
    // written as zero.
    b.measures("{\"first_frame_epoch_ms\": 1e15}");
    const auto path = perf::run_launcher_benchmark(b.setup(2));
    ASSERT_TRUE(path);
    EXPECT_TRUE(b.lines[0].ends_with("scrolling 0 frames, median 0.0 ms, p95 0.0 ms")) << b.lines[0];
    const auto value = b.report(*path);
    const auto* metrics = value.find("metrics");
    EXPECT_TRUE(metrics->find("launcher.cold_start_ms"));
    // Of the two starts the second alone is warm.
    EXPECT_EQ(*metrics->find("launcher.warm_start_ms")->find("n")->as_u64(), 1u);
    EXPECT_FALSE(metrics->find("launcher.rss_mb"));
    EXPECT_FALSE(metrics->find("launcher.cpu_idle_pct"));
    EXPECT_TRUE(value.find("frames")->as_array()->empty());
}

TEST(LauncherBenchmark, FailuresEndTheCommandWithTheirSentence) {
    struct Case {
        std::string name;
        std::string script;
        std::string error;
    };
    // The "not JSON" row leaves script and error empty because the loop sets up that child itself
    // and asks only for some message, not a fixed one.
    const Case cases[] = {
        {"no file", "{\"*\": {\"exit\": 3}}", "the launcher window quit without measuring"},
        {"not JSON", "", ""},
        {"never ends", "{\"*\": {\"sleep_ms\": 60000}}",
         "the launcher window drew nothing for 90 s: is the screen locked or asleep?"},
    };
    for (const auto& c : cases) {
        Bench b;
        if (c.name == "not JSON")
            b.measures("{\"first_frame_epoch_ms\": 1} tail");
        else
            b.child.answer(c.script);
        auto setup = b.setup(3);
        // Keeps the "never ends" case short: its child sleeps for 60 s, but the wait is given up
        // after 300 ms. The expected sentence says 90 s whatever deadline is set here.
        setup.deadline = 300ms;
        const auto path = perf::run_launcher_benchmark(setup);
        ASSERT_FALSE(path) << c.name;
        if (!c.error.empty()) {
            EXPECT_EQ(path.error().message(), c.error) << c.name;
        }
        EXPECT_FALSE(path.error().message().empty());
        EXPECT_EQ(b.child.calls().size(), 1u) << c.name;  // the first failure ends it
        // The folder itself must be absent, so it may not be created before there is a report to
        // write.
        EXPECT_FALSE(fs::exists(b.dir / "home" / "benchmarks")) << c.name;
        EXPECT_TRUE(b.queued.empty());
    }
}

TEST(LauncherBenchmark, AFailedFetchEndsItWithoutAReport) {
    Bench b;
    b.measures(scroll_object(4));
    b.fetch_error = "The release list could not be fetched.";
    const auto path = perf::run_launcher_benchmark(b.setup(2));
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error().message(), "The release list could not be fetched.");
    // The first failed fetch stops the other two, and its message comes back unchanged.
    EXPECT_EQ(b.fetches, 1);
    EXPECT_EQ(b.child.calls().size(), 2u);  // after all the starts
    EXPECT_TRUE(b.queued.empty());
    EXPECT_FALSE(fs::exists(b.dir / "home" / "benchmarks"));
}

TEST(LauncherBenchmark, AProgramThatCannotStartSaysWhy) {
    Bench b;
    auto setup = b.setup(1);
    setup.program = b.dir / "missing";
    const auto path = perf::run_launcher_benchmark(setup);
    ASSERT_FALSE(path);
    // Only the error number for a missing file is matched, so the wording around it is free to
    // change.
    EXPECT_NE(path.error().message().find("os error 2"), std::string::npos) << path.error().message();
}

TEST(LauncherBenchmark, TheProgressFiguresIndexTheSortedScrollTimes) {
    struct Case {
        std::vector<float> scroll;
        double median, p95;
    };
    // The first row is given in descending order to show that the times are sorted before
    // indexing. The figures fit the position (n - 1) times the fraction, rounded down: for ten
    // values 4.5 becomes index 4, which holds 5, and 8.55 becomes index 8, which holds 9. With two
    // values both positions round down to the first. An empty list gives zeros.
    const Case cases[] = {
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5.0, 9.0},
        {{}, 0.0, 0.0},
        {{7}, 7.0, 7.0},
        {{1, 2}, 1.0, 1.0},
    };
    for (const auto& c : cases) EXPECT_EQ(perf::progress_median_p95(c.scroll), std::pair(c.median, c.p95));
}

}  // namespace

namespace {

TEST(LauncherBenchmark, FrameTimesAreTheArraysNumbers) {
    const auto report = json::parse(R"({"ui_ms": [16.5, "x", 17, -2, null], "scroll_ms": {}})");
    ASSERT_TRUE(report);
    // Numbers keep their order and negative ones stay; the string and the null are dropped without
    // a zero in their place.
    EXPECT_EQ(perf::sample_numbers(report->find("ui_ms")), (std::vector<float>{16.5F, 17.0F, -2.0F}));
    EXPECT_TRUE(perf::sample_numbers(report->find("scroll_ms")).empty());
    // A member that is not there gives an empty list, just as one that is not an array does, so
    // callers need not check first.
    EXPECT_TRUE(perf::sample_numbers(report->find("missing")).empty());
}

}  // namespace
