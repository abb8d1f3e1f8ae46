/*
 * Starts the launcher several times in benchmark mode, one start after another, and gathers what
 * each child process leaves in a JSON file. The starts fill shared sample lists and the report's
 * frame entries; the run then turns the lists into metrics, times the release-list fetches, offers
 * a copy to the queue and writes the report. Starts share one file name, so they must not overlap.
 * The first start or fetch that fails ends the run before a report is queued or written.
 */
#include "perf/benchmark.hpp"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/durable.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "torvane-bench/readings.hpp"
#include "torvane-bench/statistics.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/probes.hpp"

namespace perf {
namespace {

// Far above what ten seconds of frames write; a bigger file is not a measurement.
constexpr std::uint64_t measurement_limit = 16 * 1024 * 1024;

// The value may hold a number in one of three forms, so each is tried. A missing member, a null or
// a text gives none, and one_start then adds no sample.
std::optional<double> number_member(const json::Value& value, std::string_view name) {
    const auto* member = value.is_object() ? value.find(name) : nullptr;
    if (!member) return std::nullopt;
    if (const auto* f = member->as_f64()) return *f;
    if (const auto* u = member->as_u64()) return static_cast<double>(*u);
    if (const auto* i = member->as_i64()) return static_cast<double>(*i);
    return std::nullopt;
}

// The private folder goes with the command, whatever way it ends.
struct FolderGone {
    std::filesystem::path folder;
    ~FolderGone() {
        // Errors are swallowed: an exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

struct Samples {
    std::vector<double> starts, rss, cpu;
};

// Runs one child to its end and appends its numbers. How the child exited is not looked at: the
// file it left decides whether the start counts.
base::Result<void> one_start(const BenchmarkSetup& setup, const std::filesystem::path& program,
                             const std::filesystem::path& measurement, std::uint32_t i, bench::Report& report,
                             Samples& samples) {
    std::error_code ignored;
    std::filesystem::remove(measurement, ignored);
    // Taken from the wall clock because the child reports its first frame on that clock; steady
    // instants carry no promise of meaning the same in another process.
    const double t0_ms = epoch_milliseconds(setup.clocks.wall());
    platform::Command command;
    command.argv = {program.string()};
    command.environment = platform::current_environment();
    command.environment["TORVANE_LAUNCHER_BENCH"] = measurement.string();
    command.in = command.out = command.err = platform::Stdio::Inherit;
    TORVANE_TRY_ASSIGN(auto child, platform::start(std::move(command)));
    const auto deadline = setup.clocks.now() + setup.deadline;
    while (!child.try_wait()) {
        // Looked at only after try_wait, so a child already seen to have ended is not counted as
        // late.
        if (setup.clocks.now() > deadline) {
            (void)child.end(std::chrono::seconds(2));
            return base::fail(std::string(drew_nothing));
        }
        std::this_thread::sleep_for(setup.poll);
    }
    auto text = platform::read_text(measurement, measurement_limit);
    // Removed before the checks below, so a start that fails on them leaves no file either.
    std::filesystem::remove(measurement, ignored);
    if (!text) return base::fail(std::string(quit_without_measuring));
    auto value = json::parse(*text);
    if (!value) return base::fail(value.error().text());

    if (const auto first = number_member(*value, "first_frame_epoch_ms")) samples.starts.push_back(*first - t0_ms);
    if (const auto rss = number_member(*value, "rss_mb")) samples.rss.push_back(*rss);
    if (const auto cpu = number_member(*value, "cpu_idle_pct")) samples.cpu.push_back(*cpu);
    const auto member = [&](std::string_view name) { return value->is_object() ? value->find(name) : nullptr; };
    const auto ui = sample_numbers(member("ui_ms"));
    const auto scroll = sample_numbers(member("scroll_ms"));
    if (auto f = bench::phase_statistics("pages", i, ui, {}, {})) report.frames.push_back(std::move(*f));
    if (auto f = bench::phase_statistics("scroll", i, scroll, {}, {})) report.frames.push_back(std::move(*f));

    const auto [median, p95] = progress_median_p95(scroll);
    if (setup.progress)
        setup.progress(fmt::format("start {}: {:.0f} ms to the first frame; scrolling {} frames, median {:.1f} ms, "
                                   "p95 {:.1f} ms",
                                   i + 1, samples.starts.empty() ? 0.0 : samples.starts.back(), scroll.size(), median,
                                   p95));
    return {};
}

}  // namespace

// Whole numbers and fractions may be mixed in one array, so the form is tested for each element. A
// skipped element shortens the list and leaves no gap.
std::vector<float> sample_numbers(const json::Value* samples) {
    std::vector<float> numbers;
    if (!samples || !samples->is_array()) return numbers;
    for (const auto& v : *samples->as_array()) {
        if (const auto u = v.as_u64()) numbers.push_back(static_cast<float>(*u));
        else if (const auto i = v.as_i64()) numbers.push_back(static_cast<float>(*i));
        else if (const auto d = v.as_f64()) numbers.push_back(static_cast<float>(*d));
    }
    return numbers;
}

// Ten times put the median at position 4.5, cut to index 4, and p95 at 8.55, cut to index 8. An
// empty list gives negative positions, which become index 0, fail the bounds check and return 0.
std::pair<double, double> progress_median_p95(std::vector<float> scroll) {
    std::sort(scroll.begin(), scroll.end());
    const auto n = static_cast<float>(scroll.size());
    const auto at = [&](float share) {
        const float position = (n - 1) * share;
        const auto index = position < 0 ? std::size_t{0} : static_cast<std::size_t>(position);
        return index < scroll.size() ? static_cast<double>(scroll[index]) : 0.0;
    };
    return {at(0.5F), at(0.95F)};
}

base::Result<std::filesystem::path> run_launcher_benchmark(const BenchmarkSetup& setup) {
    if (!setup.program) return base::fail(setup.program.error());
    const auto repeats = static_cast<std::uint32_t>(std::max<std::uint64_t>(setup.repeats, 1));
    auto report = bench::new_bench_report(bench::Kind::Launcher, launcher_app(), setup.hardware(),
                                          bench::bench_timestamp(std::chrono::duration_cast<std::chrono::seconds>(
                                                                     setup.clocks.wall().time_since_epoch())
                                                                     .count()));
    report.conditions.scenario = "benchmark";
    report.conditions.repeats = repeats;
    report.conditions.power = telemetry::power_source({});
    // Read before the first start, so the load average is not raised by the windows started below.
    report.conditions.load_avg_1m = bench::load_average_1m();

    // A folder of this process alone: another user can neither plant the
    // measurement file nor swap it for a link.
    TORVANE_TRY_ASSIGN(auto folder, platform::make_unique_folder(setup.temp, "torvane-launcher-bench-"));
    // Declared once the folder exists, so each return from here on removes it.
    const FolderGone gone{folder};
    const auto measurement = folder / "measurement.json";

    Samples samples;
    for (std::uint32_t i = 0; i < repeats; ++i) TORVANE_TRY(one_start(setup, *setup.program, measurement, i, report, samples));

    // Calling first(1) on an empty span is undefined. Starts of 900, 400 and 420 ms give 900 as
    // cold and the other two as warm; a single start gives an empty warm list.
    if (!samples.starts.empty()) {
        bench::add_metric(report, "launcher.cold_start_ms", std::span(samples.starts).first(1));
        bench::add_metric(report, "launcher.warm_start_ms", std::span(samples.starts).subspan(1));
    }
    bench::add_metric(report, "launcher.rss_mb", samples.rss);
    bench::add_metric(report, "launcher.cpu_idle_pct", samples.cpu);
    if (const auto bytes = launcher_binary_bytes(setup.program))
        bench::add_metric(report, "launcher.binary_bytes", std::vector<double>{*bytes});

    std::vector<double> fetches;
    std::optional<base::Error> fetch_failed;
    for (int k = 0; k < 3 && !fetch_failed; ++k) {
        const auto start = setup.clocks.now();
        if (auto fetched = setup.fetch_releases(); !fetched)
            fetch_failed = fetched.error();
        else
            fetches.push_back(milliseconds(setup.clocks.now() - start));
    }
    // A report without the fetch would read as a whole run: the command fails and writes none.
    if (fetch_failed) return base::fail(*fetch_failed);
    const auto folder_of_reports = setup.launcher_home / "benchmarks";
    bench::add_metric(report, "launcher.release_list_ms", fetches);

    // A report that does not convert queues nothing; the run goes on.
    if (auto shared = bench::bench_report_value(bench::shareable_copy(report)); shared && setup.queue) {
        // A clock set before 1970 gives negative seconds, which would turn into a huge unsigned
        // number without the clamp to 0.
        const auto day = telemetry::telemetry_day(static_cast<std::uint64_t>(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::seconds>(setup.clocks.wall().time_since_epoch()).count())));
        // The payload is picked by position, its fourth alternative, so a change in the order of
        // the alternatives must be followed here.
        telemetry::Item item{day, telemetry::Source::Launcher, setup.version,
                             telemetry::Payload(std::in_place_index<3>, std::move(*shared))};
        setup.queue(item);
    }
    return bench::write_bench_report(report, folder_of_reports);
}

}  // namespace perf
