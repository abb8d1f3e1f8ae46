// The instance commands as whole processes over a large home (500 instance
// folders with records, 100 ports, 100 home packs), against jq doing the same
// read-change-write of instances.json plus a listing of the three folders, in
// the same run.
//
// Measure a Release build. Each round runs every command once after the other,
// so a pair shares its moment's load; the summary gives the median over the
// rounds of each round's ratio, jq's time over ours (above 1: ours is faster).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "platform/process.hpp"
#include "support/summary.hpp"

namespace {

namespace fs = std::filesystem;

struct BigHome {
    fs::path folder;
    platform::Environment environment = platform::current_environment();

    BigHome() {
        std::string pattern = (fs::temp_directory_path() / "torvane-instances-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        const fs::path game = folder / "game";
        std::string records;
        for (int i = 0; i < 500; ++i) {
            std::string id = fmt::format("inst-{:04}", i);
            fs::create_directories(game / "instances" / id);
            records += fmt::format("{}\"{}\":{{\"name\":\"Instance {}\",\"played_secs\":{}{}}}", i ? "," : "", id, i,
                                   i * 60, i % 3 ? "" : ",\"group\":\"Mods\"");
        }
        for (int i = 0; i < 100; ++i) {
            fs::path port = game / "ports" / fmt::format("port-{:03}", i);
            fs::create_directories(port);
            std::ofstream(port / "pack.json")
                << fmt::format(R"({{"name":"Port {}","format":"mrpack","minecraft":"1.20.1","loader":"fabric",)"
                               R"("loader_version":"0.15","files":[],"overrides":{{}},"curseforge_files":0}})",
                               i);
            fs::path pack = game / "torvane-packs" / fmt::format("pack-{:03}", i);
            fs::create_directories(pack / "home");
            std::ofstream(pack / "pack.json")
                << fmt::format(R"({{"id":"pack-{:03}","name":"Pack {}","version":"1","sha256":"00","mods":[]}})", i, i);
        }
        fs::create_directories(folder / "launcher");
        std::ofstream(folder / "launcher" / "instances.json") << "{\"instances\":{" << records << "}}";
        environment["HOME"] = folder.string();
        environment["TORVANE_HOME"] = game.string();
        environment["TORVANE_LAUNCHER_HOME"] = (folder / "launcher").string();
        environment["TORVANE_LAUNCHER_TRASH"] = (folder / "trash").string();
    }
    ~BigHome() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const BigHome& home() {
    static const BigHome h;
    return h;
}

// One iteration is one whole process; the runs alternate so every change is real.
void run_processes(benchmark::State& state, std::vector<std::vector<std::string>> runs) {
    std::size_t turn = 0;
    for (auto _ : state) {
        platform::Command command;
        command.argv = runs[turn++ % runs.size()];
        command.environment = home().environment;
        auto ran = platform::run(command);
        if (!ran || !ran->status.success()) {
            state.SkipWithError(ran ? "the program failed" : ran.error().message().c_str());
            break;
        }
    }
}

std::vector<std::string> jq_group(const std::string& group) {
    // The peer lists the three folders and rewrites the file through a temporary, as the launcher does.
    const std::string script =
        "ls -1 \"$1/game/instances\" \"$1/game/ports\" \"$1/game/torvane-packs\" > /dev/null && "
        "jq --indent 2 --arg g \"$2\" '.instances[\"inst-0001\"].group = $g' \"$1/launcher/instances.json\" "
        "> \"$1/launcher/instances.json.tmp\" && mv \"$1/launcher/instances.json.tmp\" \"$1/launcher/instances.json\"";
    return {"/bin/sh", "-c", script, "sh", home().folder.string(), group};
}

std::vector<std::string> jq_list() {
    const std::string script =
        "ls -1 \"$1/game/instances\" \"$1/game/ports\" \"$1/game/torvane-packs\" > /dev/null && "
        "jq '[.instances | to_entries[] | {id: .key, name: .value.name, group: .value.group}]' "
        "\"$1/launcher/instances.json\" > /dev/null";
    return {"/bin/sh", "-c", script, "sh", home().folder.string()};
}

constexpr int rounds = 7;

void register_all() {
    const std::string own = TORVANE_LAUNCHER_PATH;
    std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> runs = {
        {"launcher_instance_list_json", {{own, "--json", "instance", "list"}}},
        {"peer_jq_list", {jq_list()}},
        {"launcher_instance_group",
         {{own, "instance", "group", "inst-0001", "A"}, {own, "instance", "group", "inst-0001", "B"}}},
        {"peer_jq_group", {jq_group("A"), jq_group("B")}},
    };
    // TORVANE_BENCH_BEFORE=<an earlier build of the program> runs its listing in the same rounds.
    if (const char* before = std::getenv("TORVANE_BENCH_BEFORE"))
        runs.push_back({"before_instance_list_json", {{before, "--json", "instance", "list"}}});
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, words] : runs)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), run_processes, words)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.2);
}

void summary(const bench_support::Runs& runs) {
    for (const auto& [ours, peer, what] :
         {std::tuple{"launcher_instance_list_json", "peer_jq_list", "instance list --json"},
          std::tuple{"before_instance_list_json", "peer_jq_list", "instance list --json of the earlier build"},
          std::tuple{"launcher_instance_group", "peer_jq_group", "instance group"}})
        if (const double ratio = bench_support::median_round_ratio(runs, ours, peer, rounds); ratio > 0)
            std::printf("%s: jq's time over ours %.2fx (median of %d paired rounds)\n", what, ratio, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    return bench_support::run_benchmarks(argc, argv, summary);
}
