// The order-keeping JSON reading a document and writing it back in the
// PRETTY style, against python3's json.loads and json.dumps(indent=2) of the
// same file, in one run: a 20 MB document shaped like the preparer's
// exports, a 30,000-key object shaped like an asset index, and a real
// document of Debian's Qt (when installed). Ours and Python's runs take
// turns, round by round; the summary gives the ratio of their medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "platform/process.hpp"
#include "support/summary.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace {

namespace fs = std::filesystem;
namespace pyjson = torvane_prepare::pyjson;

constexpr int rounds = 3;

std::string hex_of(std::uint64_t n) { return fmt::format("{:016x}{:016x}", n * 0x9E3779B97F4A7C15ull, ~n * 0xC2B2AE3D27D4EB4Full); }

// Block states with their properties and numbers, as the exporters write them.
std::string exports_like() {
    std::string out = "{\"format\": 3, \"blocks\": {";
    for (int block = 0; out.size() < 20'000'000; ++block) {
        if (block) out += ", ";
        out += fmt::format("\"minecraft:block_{}\": {{\"hardness\": {}, \"resistance\": {}, \"friction\": 0.6, "
                           "\"name\": \"Bl\\u00f6ck {} \\u2014 \\u00e9t\\u00e9\", \"tags\": [\"minecraft:mineable/pickaxe\", "
                           "\"minecraft:needs_stone_tool\"], \"states\": [",
                           block, 0.5 + block % 7, 1.25e3 * (block % 5 + 1), block);
        for (int state = 0; state < 24; ++state) {
            if (state) out += ", ";
            out += fmt::format("{{\"id\": {}, \"default\": {}, \"properties\": {{\"facing\": \"{}\", \"waterlogged\": \"{}\", "
                               "\"power\": \"{}\"}}, \"shape\": [[0.0, 0.0, 0.0, 1.0, {}, 1.0]], \"seed\": {}}}",
                               block * 24 + state, state == 0 ? "true" : "false",
                               (const char*[]){"north", "east", "south", "west"}[state % 4], state % 2 ? "true" : "false",
                               state % 16, 0.0625 * (state % 16 + 1), 1234567890123456789ull + static_cast<unsigned>(state));
        }
        out += "]}";
    }
    return out + "}}";
}

// The objects of an asset index: 30,000 names to a hash and a size.
std::string index_like() {
    std::string out = "{\"objects\": {";
    for (int i = 0; i < 30000; ++i)
        out += fmt::format("{}\"minecraft/sounds/block/group{}/sound_{}.ogg\": {{\"hash\": \"{}\", \"size\": {}}}", i ? ", " : "",
                           i % 97, i, hex_of(static_cast<std::uint64_t>(i)).substr(0, 40), 1000 + i * 37 % 90000);
    return out + "}}";
}

struct Document {
    std::string name;
    fs::path file;
    std::string text;
};

// The documents, written to files for the Python peer; removed at exit.
struct Documents {
    fs::path folder;
    std::vector<Document> list;
    Documents() {
        folder = fs::temp_directory_path() / fmt::format("pyjson-bench-{}", platform::own_pid());
        fs::create_directories(folder);
        add("exports", exports_like());
        add("index", index_like());
        const fs::path real = "/usr/lib/x86_64-linux-gnu/metatypes/qt6quick_none_metatypes.json";
        if (auto text = platform::read_bytes(real, 1 << 30)) add("qt-metatypes", std::move(*text));
    }
    ~Documents() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void add(std::string name, std::string text) {
        const fs::path file = folder / (name + ".json");
        std::ofstream(file, std::ios::binary) << text;
        list.push_back({std::move(name), file, std::move(text)});
    }
};

const Documents& documents() {
    static const Documents made;
    return made;
}

void BM_Pyjson(benchmark::State& state, const Document* document) {
    for (auto _ : state) {
        auto parsed = pyjson::parse_document(document->text);
        if (!parsed) {
            state.SkipWithError(parsed.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(pyjson::dumps(*parsed, pyjson::PRETTY));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document->text.size()));
}

// Python reads the file, warms up once, then times its own passes, so its
// start and the file read are not counted.
const char* python_script = R"(
import json, sys, time
text = open(sys.argv[1], encoding="utf-8").read()
json.dumps(json.loads(text), indent=2)
passes = int(sys.argv[2])
start = time.perf_counter()
for _ in range(passes):
    json.dumps(json.loads(text), indent=2)
print((time.perf_counter() - start) / passes)
)";

void BM_Python(benchmark::State& state, const Document* document) {
    for (auto _ : state) {
        platform::Command command;
        command.argv = {"python3", "-c", python_script, document->file.string(), "2"};
        command.environment = {{"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}};
        command.out = platform::Stdio::Pipe;
        command.err = platform::Stdio::Pipe;
        auto ran = platform::run(std::move(command));
        if (!ran || !ran->status.success()) {
            state.SkipWithError(ran ? ("python3 failed: " + ran->err).c_str() : ran.error().message().c_str());
            return;
        }
        double seconds = 0;
        std::istringstream(ran->out) >> seconds;
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document->text.size()));
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    for (const auto& document : documents().list) {
        const double ours = median_time(runs, "Pyjson/" + document.name + "/");
        const double python = median_time(runs, "Python/" + document.name + "/");
        if (ours > 0 && python > 0)
            std::printf("%s: parse and PRETTY dump take %.2fx Python's json.loads and json.dumps(indent=2)\n",
                        document.name.c_str(), ours / python);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int round = 0; round < rounds; ++round) {
        for (const auto& document : documents().list) {
            benchmark::RegisterBenchmark(fmt::format("Pyjson/{}/round:{}", document.name, round).c_str(), BM_Pyjson, &document)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.5);
            benchmark::RegisterBenchmark(fmt::format("Python/{}/round:{}", document.name, round).c_str(), BM_Python, &document)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(2);
        }
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
