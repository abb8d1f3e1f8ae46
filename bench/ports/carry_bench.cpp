// Mapping a structure mod's world-generation files (both processor visitors,
// then the mapping, written back compactly) against `jq -c .` over the same
// files; reading a Java Edition facts file against python3's json.load.
// TORVANE_BENCH_WORLDGEN_FILES (default 2,000 files of about 10 kB) and
// TORVANE_BENCH_FACTS_BLOCKS (default 8,500 blocks, about 30 MB) size them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "support/summary.hpp"
#include "json/writer.hpp"
#include "torvane-port-pack/oracle_facts.hpp"
#include "torvane-port-pack/processor_rewrite.hpp"
#include "torvane-port-pack/worldgen_mapping.hpp"

namespace {

namespace fs = std::filesystem;
namespace pp = torvane_port_pack;

// Generates world-generation files and one large facts file under a temporary folder, then times
// this project's code and a command-line peer on the same bytes. The two make functions build
// their input once per process, on first call and before the timed loop, so both benchmarks of a
// pair see identical files. Each timed iteration reads its input from disk again, as the peers
// must. main deletes the whole folder after the last benchmark, since the pairs share it until
// then.
fs::path root() { return fs::temp_directory_path() / "torvane-carry-bench"; }
fs::path worldgen() { return root() / "worldgen"; }
fs::path facts_file() { return root() / "facts.json"; }

// Only an unset variable gives the fallback. Text that does not start with a number reads as 0,
// which means an empty input and not the default size.
std::uint64_t env_count(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtoull(text, nullptr, 10) : fallback;
}

// Sixty processors cycle through four kinds, fifteen of each, the last being a type from an
// unrelated mod. n appears only in the y value of the rule tests, so files differ slightly from
// one another.
std::string processor_list(int n) {
    std::string list = R"({"processors": [)";
    for (int i = 0; i < 60; ++i) {
        if (i) list += ", ";
        switch (i % 4) {
            case 0: list += R"({"processor_type": "repurposed_structures:pillar_processor", "pillar_processor_list": []})"; break;
            // This case goes through fmt, hence the doubled braces; the other cases are appended
            // as they stand and use single ones.
            case 1: list += fmt::format(R"({{"processor_type": "minecraft:rule", "rules": [{{"input_predicate": {{"predicate_type":
                "repurposed_structures:y_value_pos_rule_test", "y": {}}}, "output_state": {{"Name": "minecraft:chain"}}}}]}})", n);
                break;
            case 2: list += R"({"processor_type": "moogs_structures:spawner_randomizing_processor", "delay": 20,
                "weighted_entities": [{"entity": "minecraft:zombie", "weight": 3, "nbt": {"Health": 20}}]})"; break;
            default: list += R"({"processor_type": "other_mod:unknown", "data": [1, 2, 3, 4, 5, 6, 7, 8]})";
        }
    }
    return list + "]}";
}

// Forty-five elements with weights 0 to 44, each carrying its own inline list of two processors,
// so the visitors have to descend into elements to reach them. It takes no argument, so all the
// pools have the same text.
std::string template_pool() {
    std::string pool = R"({"fallback": "minecraft:empty", "elements": [)";
    for (int i = 0; i < 45; ++i) {
        if (i) pool += ", ";
        pool += fmt::format(R"({{"weight": {}, "element": {{"element_type": "formations:single_pool_element",
            "location": "x:piece_{}", "projection": "rigid", "processors": {{"processors": [
            {{"processor_type": "repurposed_structures:structure_void_processor"}}, {{"processor_type": "x:y"}}]}}}}}})", i, i);
    }
    return pool + "]}";
}

void make_worldgen() {
    // The static's initialiser does the work, so later calls return at once.
    static const bool made = [] {
        // Files left by an earlier, larger run would otherwise be picked up by both the directory
        // walk and jq.
        fs::remove_all(worldgen());
        fs::create_directories(worldgen());
        const auto files = env_count("TORVANE_BENCH_WORLDGEN_FILES", 2000);
        for (std::uint64_t i = 0; i < files; ++i) {
            // Odd numbers become pools and even ones processor lists: processor_list_0.json,
            // template_pool_1.json and so on, 1,000 of each by default. The prefix matters, as
            // BM_MapWorldgenFiles reads the kind back from it.
            const bool pool = i % 2 == 1;
            std::ofstream(worldgen() / fmt::format("{}_{}.json", pool ? "template_pool" : "processor_list", i))
                << (pool ? template_pool() : processor_list(static_cast<int>(i)));
        }
        return true;
    }();
    (void)made;
}

// Streams the file out piece by piece, so the text is not held whole in memory. Each block has
// eight states, four facings times two lit values, so the default 8,500 blocks give 68,000 states;
// an equal number of items follows. The stream closes when the lambda returns, before anything
// reads the file.
void make_facts() {
    static const bool made = [] {
        fs::create_directories(root());
        std::ofstream out(facts_file());
        out << R"({"blocks": {)";
        const auto blocks = env_count("TORVANE_BENCH_FACTS_BLOCKS", 8500);
        for (std::uint64_t b = 0; b < blocks; ++b) {
            if (b) out << ", ";
            out << fmt::format(R"("mod:block_{}": {{"class": ["mod.Block{}", "net.minecraft.world.level.block.Block"],
                "properties": {{"facing": ["north", "south", "east", "west"], "lit": ["false", "true"]}},
                "default": "facing=north,lit=false", "item": "mod:block_{}", "explosion_resistance": 6.0, "friction": 0.6,
                "speed_factor": 1.0, "jump_factor": 1.0, "block_set_type": null, "wood_type": "oak", "states": {{)", b, b, b);
            // Counts the states of this block across both loops, so the comma is left out only
            // before the first.
            int s = 0;
            for (const char* facing : {"north", "south", "east", "west"})
                for (const char* lit : {"false", "true"}) {
                    if (s++) out << ", ";
                    out << fmt::format(R"("facing={},lit={}": {{"hardness": 1.5, "emission": {}, "requires_tool": true,
                        "map_color_id": 11, "sound": {{"break": "minecraft:block.stone.break", "volume": 1.0, "pitch": 1.0}},
                        "outline": [[0.0, 0.0, 0.0, 1.0, 1.0, 1.0]], "collision": [[0.0, 0.0, 0.0, 1.0, 1.0, 1.0]],
                        "drops": {{"default": {{"mod:block_{}": 1}}}}}})", facing, lit, lit[0] == 't' ? 15 : 0, b);
                }
            // Not a format string: the two braces are literal and close the states and then the
            // block.
            out << "}}";
        }
        out << R"(}, "items": {)";
        for (std::uint64_t i = 0; i < blocks; ++i) {
            if (i) out << ", ";
            out << fmt::format(R"("mod:item_{}": {{"class": "net.minecraft.world.item.Item", "max_stack_size": 64, "rarity": "common",
                "components": {{"minecraft:max_stack_size": 64, "minecraft:lore": []}}}})", i);
        }
        out << R"(}, "tags": {"block": {"minecraft:mineable/pickaxe": ["mod:block_0"]}}})";
        return true;
    }();
    (void)made;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_MapWorldgenFiles(benchmark::State& state) {
    make_worldgen();
    std::vector<fs::path> files;
    // Listed once outside the loop, so walking the directory is not part of our time, though find
    // does it within jq's.
    for (const auto& entry : fs::directory_iterator(worldgen())) files.push_back(entry.path());
    const pp::processors::ProcessorContext context;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        // Starts afresh on each iteration, so the counts and types gathered do not pile up from
        // one to the next.
        pp::worldgen::WorldgenTypes summary;
        for (const auto& file : files) {
            const std::string text = read_file(file);
            bytes += text.size();
            // Parsed again every time because the steps below change the value in place; a value
            // kept from the last iteration would already be mapped.
            auto value = json::parse(text);
            if (!value) {
                state.SkipWithError("a worldgen file does not parse");
                return;
            }
            const std::string kind = file.filename().string().starts_with("template_pool") ? "template_pool" : "processor_list";
            // The first visit rewrites processor references and the second renames rule tests,
            // both on the same tree. The file mapping comes last and so works on their result.
            pp::processors::for_each_processor_ref(kind, *value, [&](json::Value& v) {
                return pp::processors::rewrite_processor_refs(v, context, summary.processors_carried);
            });
            pp::processors::for_each_processor_ref(kind, *value, [&](json::Value& v) {
                return pp::processors::rename_rule_tests(v, summary.rule_tests_carried);
            });
            pp::worldgen::map_worldgen_file(kind, *value, summary, {});
            // The text is built in memory and dropped, matching jq's output going to /dev/null.
            json::Writer out;
            out.value(*value);
            benchmark::DoNotOptimize(out.str());
        }
    }
    // bytes has been summed over every iteration, which is the total this call expects.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_JqCompact(benchmark::State& state) {
    make_worldgen();
    // The null-separated list lets xargs hand many files to each jq, so process start-up is spread
    // over them. The pipeline's status is that of xargs, which is non-zero if a jq fails.
    const std::string command = "cd '" + worldgen().string() + "' && find . -name '*.json' -print0 | xargs -0 jq -c . > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("jq failed");
}

void BM_ParseFacts(benchmark::State& state) {
    make_facts();
    for (auto _ : state) {
        // Opens and parses the file on each iteration, and the facts are destroyed inside the
        // loop, so freeing them is timed too.
        auto facts = pp::oracle::load_facts(facts_file());
        if (!facts) {
            state.SkipWithError(facts.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(facts->blocks.size());
    }
    // The loop keeps no byte count, so the total is the file's size times the iterations.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(facts_file())));
}

void BM_PythonJsonLoad(benchmark::State& state) {
    make_facts();
    // The path is passed as an argument and not pasted into the script, which keeps the two levels
    // of quoting apart. The time includes starting the interpreter.
    const std::string command = "python3 -c 'import json, sys; json.load(open(sys.argv[1], \"rb\"))' '" + facts_file().string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("python3 failed");
}

}  // namespace

// Ours and the peer interleaved, on the same inputs.
BENCHMARK(BM_MapWorldgenFiles)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time, since jq and python3 run as child processes whose work does not show in this
// process's CPU time.
BENCHMARK(BM_JqCompact)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseFacts)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PythonJsonLoad)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    const int status = bench_support::run_benchmarks(argc, argv, [](const bench_support::Runs& runs) {
        bench_support::print_time_ratios(runs, {{"BM_MapWorldgenFiles", "BM_JqCompact"}, {"BM_ParseFacts", "BM_PythonJsonLoad"}});
    });
    // Runs after the ratios are printed and removes the inputs of both pairs.
    std::filesystem::remove_all(root());
    return status;
}
