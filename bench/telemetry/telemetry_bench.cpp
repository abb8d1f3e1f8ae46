// Scrubbing a 10 MB log with 20 private names against a sed -E pipeline
// making the same replacements, and reading a full outbox against jq.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/process.hpp"
#include "support/scoped.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/item.hpp"
#include "torvane-telemetry/outbox.hpp"
#include "torvane-telemetry/scrub.hpp"

namespace {

namespace fs = std::filesystem;

// Gives Player0Name to Player19Name. The log generator, the scrubber and the sed command all take
// their names from here, so both sides look for the same words. The names hold only letters and
// digits, which lets them go into a sed pattern without escaping.
std::vector<std::string> private_names() {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back(fmt::format("Player{}Name", i));
    return names;
}

// Game-log lines with names, addresses and ids now and then.
std::string sample_log(std::size_t bytes) {
    // The seed is fixed, so a repeated call with the same size returns the same text.
    std::mt19937 random(11);
    const auto names = private_names();
    std::string text;
    // Stops after the first whole line that reaches the wanted size, so the text can run over by
    // part of a line but is never cut inside one.
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += fmt::format("[12:{:02}:{:02}] [Render thread/INFO]: ", i % 60, i % 59);
        switch (random() % 6) {
            case 0: text += "Loaded 1024 chunks around the spawn in 812 ms"; break;
            case 1: text += names[random() % names.size()] + " joined the game"; break;
            case 2: text += fmt::format("Connecting to 10.0.{}.{}, 25565", random() % 256, random() % 256); break;
            case 3: text += "Session 123e4567-e89b-12d3-a456-426614174000 opened"; break;
            case 4: text += "Mail the logs to someone@example.com for help"; break;
            default: text += "Reloading ResourceManager: vanilla, fabric, torvane-pack"; break;
        }
        text += '\n';
    }
    return text;
}

// Holds the same text twice: in memory for the scrubber, and as a file for sed. The members are
// initialised in the order they are declared, so the folder exists before the path is formed, and
// the text is complete before the constructor body writes it. The temporary stream closes at the
// end of its statement, which flushes the file before sed can read it.
struct Log {
    support::TempDir dir;
    fs::path path = dir / "latest.log";
    std::string text = sample_log(10'000'000);
    Log() { std::ofstream(path, std::ios::binary) << text; }
};
Log& log_10mb() {
    // Built on the first call and then shared. Both benchmarks call this ahead of their timed
    // loop, so making the log is not measured.
    static Log log;
    return log;
}

void ours_scrub_10mb(benchmark::State& state) {
    auto& log = log_10mb();
    // The scrubber is set up once per call of the benchmark, outside the loop, so only scrub
    // itself is timed.
    telemetry::Scrubber scrubber;
    scrubber.with_user("alice");
    for (const auto& name : private_names()) scrubber.with_private(name);
    for (auto _ : state) benchmark::DoNotOptimize(scrubber.scrub(log.text));
    // The total over all iterations, from which the library prints a throughput: 3 iterations over
    // 10 MB count as 30 MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.text.size()));
}

void peer_sed_scrub_10mb(benchmark::State& state) {
    auto& log = log_10mb();
    // Joins the names into one alternation, Player0Name|Player1Name|..., with no bar before the
    // first.
    std::string names;
    for (const auto& name : private_names()) names += (names.empty() ? "" : "|") + name;
    platform::Command command;
    // sed applies the expressions to each line in the order given, names first. The home folder
    // rule uses # as its delimiter because its pattern contains slashes. The generated log has no
    // home path and no alice, so those two rules cost a search but replace nothing.
    command.argv = {"sed",
                    "-E",
                    "-e",
                    "s/" + names + "/<private>/g",
                    "-e",
                    "s#/home/[^/]+#/home/<user>#g",
                    "-e",
                    "s/[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}/<email>/g",
                    "-e",
                    "s/([0-9]{1,3}\\.){3}[0-9]{1,3}/<ip>/g",
                    "-e",
                    "s/[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}/<uuid>/g",
                    "-e",
                    "s/alice/<user>/g",
                    log.path.string()};
    // The C locale makes sed match bytes rather than multibyte characters.
    command.environment = {{"LC_ALL", "C"}, {"PATH", "/usr/bin:/bin"}};
    command.out = platform::Stdio::Pipe;
    for (auto _ : state) benchmark::DoNotOptimize(platform::run(command).value().out);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.text.size()));
}

// 200 bug reports of about 10 KB: a full outbox.
struct Outbox {
    support::TempDir dir;
    std::vector<std::string> files;
    Outbox() {
        // The folder comes from the telemetry code itself, so the reports lie where outbox_items
        // looks when it is given the same root.
        const auto folder = telemetry::outbox_folder(dir.path());
        fs::create_directories(folder);
        for (int i = 0; i < 200; ++i) {
            telemetry::Bug bug;
            bug.system.os = "linux";
            bug.text = fmt::format("Report {}: the sky flickers when the sun sets.", i);
            bug.log = sample_log(10'000);
            const telemetry::Item item{20437, telemetry::Source::Launcher, "1.0.0", std::move(bug)};
            // The hexadecimal index keeps the names distinct: report 10 becomes
            // 020437-bug-0000000a.json. The leading number repeats the one stored in the item.
            const auto path = folder / fmt::format("020437-bug-{:08x}.json", i);
            std::ofstream(path, std::ios::binary) << telemetry::to_json_compact(item);
            files.push_back(path.string());
        }
    }
};
Outbox& full_outbox() {
    static Outbox outbox;
    return outbox;
}

void ours_outbox_items(benchmark::State& state) {
    auto& outbox = full_outbox();
    for (auto _ : state) benchmark::DoNotOptimize(telemetry::outbox_items(outbox.dir.path()));
}

void peer_jq_outbox(benchmark::State& state) {
    auto& outbox = full_outbox();
    platform::Command command;
    command.argv = {"jq", "-c", "."};
    // The files are named one by one, after the filter, so a single jq process parses the whole
    // outbox.
    command.argv.insert(command.argv.end(), outbox.files.begin(), outbox.files.end());
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    command.out = platform::Stdio::Pipe;
    for (auto _ : state) benchmark::DoNotOptimize(platform::run(command).value().out);
}

BENCHMARK(ours_scrub_10mb)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_sed_scrub_10mb)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_outbox_items)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_jq_outbox)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
