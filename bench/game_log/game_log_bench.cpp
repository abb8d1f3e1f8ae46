// Scrubbing a shared log against RE2 doing the same masking, and reading the
// end of a big latest.log against `tail -n 100`.
#include <benchmark/benchmark.h>

#include <re2/re2.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "game_builds/game_logs.hpp"
#include "game_log/game_log.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Both scrubbers get this list. The two names with letters outside ASCII make case folding work on
// more than single bytes.
const std::vector<std::string> names = {"Alexander", "Steve",   "notch_fan", "Jeb",    "Dinnerbone",
                                        "Grumm",     "Herobrine", "tester",  "Åsa",    "Zoë"};

std::string sample_log(std::size_t lines) {
    // A fixed seed, and mt19937 yields the same sequence everywhere, so each run scrubs the same
    // text.
    std::mt19937 random(7);
    // Holds whole names in varying case beside near misses such as "alexander_b" and
    // "Dinnerbone2", where a name is only the start of a longer word.
    const char* parts[] = {"[12:00:01] [Render thread/INFO]: ", "Loaded chunk at ", "Steve joined the game",
                           "alexander_b says hi", "Saving world for Jeb ", "Reloading ResourceManager: ",
                           "Herobrine? no. ", "ZOË left", "åsa: gg", "Dinnerbone2 flipped"};
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += parts[0];
        // Picks from entries 1 to 9, as entry 0 is the line's prefix. Parts are joined without a
        // separator, so "ZOË left" after "Loaded chunk at " holds a whole word, but after "Steve
        // joined the game" it runs on from "game".
        for (int k = 0; k < 3; ++k) text += parts[1 + random() % 9];
        text += std::to_string(i);
        text += '\n';
    }
    return text;
}

const std::string& log_25k() {
    static const std::string text = sample_log(25'000);
    return text;
}

void ours_scrub(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game_log::scrub_game_log(log_25k(), std::nullopt, names));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log_25k().size()));
}

void peer_re2_scrub(benchmark::State& state) {
    std::vector<std::unique_ptr<RE2>> patterns;
    // Compiled once, outside the timing. The two groups catch the neighbouring characters so that
    // the replacement can put them back: " ZOË " becomes " <player> ", while "Dinnerbone2" stays
    // because 2 is a digit.
    for (const auto& name : names)
        patterns.push_back(std::make_unique<RE2>("(?i)(^|[^\\pL\\pN_])" + RE2::QuoteMeta(name) + "([^\\pL\\pN_]|$)"));
    for (auto _ : state) {
        // GlobalReplace edits in place, so each pass needs an unmasked copy; making it is part of
        // the time.
        std::string text = log_25k();
        for (const auto& pattern : patterns) RE2::GlobalReplace(&text, *pattern, "\\1<player>\\2");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log_25k().size()));
}

// A 200 MB latest.log, made once for the run.
struct BigLog {
    // Declared first because the folders and the path are both built from it.
    support::TempDir dir;
    run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    fs::path path = dir / "game" / "logs" / "latest.log";
    BigLog() {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        const std::string chunk = sample_log(20'000);
        // Writes whole chunks until at least 200,000,000 bytes are out, so the file ends on a
        // complete line and overshoots by less than one chunk.
        for (std::size_t written = 0; written < 200u * 1000 * 1000; written += chunk.size()) out << chunk;
    }
};
BigLog& big_log() {
    static BigLog log;
    return log;
}

// The log is made before the loop, so writing it is not timed. Asks for 100 lines, like the peer.
void ours_logs_200mb(benchmark::State& state) {
    auto& log = big_log();
    for (auto _ : state) benchmark::DoNotOptimize(game_builds::read_game_log_tail(log.folders, 100, false).value());
}

void peer_tail_200mb(benchmark::State& state) {
    auto& log = big_log();
    for (auto _ : state) {
        // Rebuilt on each pass because run() is handed the command by move. The time includes
        // starting the program.
        platform::Command command;
        command.argv = {"tail", "-n", "100", log.path.string()};
        command.environment = platform::current_environment();
        command.out = platform::Stdio::Pipe;
        benchmark::DoNotOptimize(platform::run(std::move(command)).value().out);
    }
}

BENCHMARK(ours_scrub)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_re2_scrub)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_logs_200mb)->Unit(benchmark::kMicrosecond);
BENCHMARK(peer_tail_200mb)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
