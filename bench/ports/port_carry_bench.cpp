// The carry pass of a pack's port (every portable content mod carried into
// {port}/mods) over jars already in the port folder, against `unzip -q -o` of
// the same jars into a scratch folder. TORVANE_BENCH_CARRY_JARS (default 200
// jars of about 150 files: recipes, loot tables, tags, models, blockstates,
// textures and a language file) sizes it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/png.hpp"
#include "support/summary.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/port_run.hpp"

namespace {

namespace fs = std::filesystem;
namespace pp = torvane_port_pack;

// The process id in the name keeps two runs at the same time out of each other's folders. main
// removes the whole folder at the end.
fs::path root() { return fs::temp_directory_path() / fmt::format("torvane-port-carry-bench-{}", ::getpid()); }
fs::path port() { return root() / "port"; }

// An unset variable gives 200. Text that atoi cannot read counts as 0 and is raised to 1, so there
// is at least one jar to carry. The variable is read again on each call, and both the making of
// the port and the check of the carried count rely on getting the same answer.
int jar_count() {
    const char* text = std::getenv("TORVANE_BENCH_CARRY_JARS");
    return text ? std::max(1, std::atoi(text)) : 200;
}

// Since 7 and 5 share no factor, each run of five pixels along a row holds exactly one of the
// first colour: (0,0) gives 0 and (1,1) gives 20, both divisible by 5, while (1,0) gives 7 and
// takes the second colour.
std::uint32_t speckled(std::uint32_t x, std::uint32_t y) { return ((x * 7 + y * 13) % 5 == 0) ? 0x3050A0FFu : 0xC0A060FFu; }

// One content mod: blocks and items with their models, states, loot and
// recipes, a few tags and its English names, as a small data mod ships them.
std::vector<support::ZipEntry> mod_entries(const std::string& id) {
    // The list comes to 148 files: this one, seven for each of the 20 blocks (140), the language
    // file, five tag files and the pickaxe tag. The doubled braces in the texts below are fmt's
    // escape for a single brace in the JSON.
    std::vector<support::ZipEntry> entries = {
        {"META-INF/neoforge.mods.toml", fmt::format("[[mods]]\nmodId = \"{}\"\n", id)}};
    // The picture is encoded once and its bytes are used for all 20 textures, as its content does
    // not depend on the block.
    const std::string texture = support::png_bytes(16, 16, speckled);
    std::string lang = "{";
    for (int n = 0; n < 20; ++n) {
        const std::string block = fmt::format("stone_{}", n);
        entries.push_back({fmt::format("assets/{}/blockstates/{}.json", id, block),
                           fmt::format(R"({{"variants": {{"": {{"model": "{}:block/{}"}}}}}})", id, block)});
        entries.push_back({fmt::format("assets/{}/models/block/{}.json", id, block),
                           fmt::format(R"({{"parent": "minecraft:block/cube_all", "textures": {{"all": "{}:block/{}"}}}})",
                                       id, block)});
        entries.push_back({fmt::format("assets/{}/models/item/{}.json", id, block),
                           fmt::format(R"({{"parent": "{}:block/{}"}})", id, block)});
        entries.push_back({fmt::format("assets/{}/textures/block/{}.png", id, block), texture});
        entries.push_back({fmt::format("data/{}/loot_table/blocks/{}.json", id, block),
                           fmt::format(R"({{"type": "minecraft:block", "pools": [{{"rolls": 1, "entries": [{{"type": "minecraft:item", "name": "{}:{}"}}]}}]}})",
                                       id, block)});
        entries.push_back({fmt::format("data/{}/recipe/{}.json", id, block),
                           fmt::format(R"({{"type": "minecraft:crafting_shaped", "pattern": ["##", "##"], "key": {{"#": "minecraft:cobblestone"}}, "result": {{"id": "{}:{}", "count": 4}}}})",
                                       id, block)});
        entries.push_back({fmt::format("data/{}/advancement/recipes/{}.json", id, block),
                           fmt::format(R"({{"parent": "minecraft:recipes/root", "rewards": {{"recipes": ["{}:{}"]}}}})", id, block)});
        // The separator is left out for n = 0, so the object has no leading comma; the closing
        // brace is added when the entry is pushed after the loop.
        lang += fmt::format(R"({}"block.{}.{}": "Stone {}")", n ? ", " : "", id, block, n);
    }
    entries.push_back({fmt::format("assets/{}/lang/en_us.json", id), lang + "}"});
    // Each group names two blocks five apart, group_0 holding stone_0 and stone_5 and group_4
    // holding stone_4 and stone_9, so every name refers to a block made above.
    for (int n = 0; n < 5; ++n)
        entries.push_back({fmt::format("data/{}/tags/block/group_{}.json", id, n),
                           fmt::format(R"({{"values": ["{}:stone_{}", "{}:stone_{}"]}})", id, n, id, n + 5)});
    // This path is the same in every mod, unlike the others, which carry the mod's id.
    entries.push_back({"data/minecraft/tags/block/mineable/pickaxe.json",
                       fmt::format(R"({{"values": ["{}:stone_0", "{}:stone_1"]}})", id, id)});
    return entries;
}

// Both benchmarks call this first, so whichever runs first pays for the jars, before its timed
// loop starts. The inventory is written last, so its presence tells later calls that all jars are
// in place.
void make_port() {
    if (fs::exists(port() / "inventory.json")) return;
    std::vector<pp::Record> records;
    for (int n = 0; n < jar_count(); ++n) {
        pp::Record r;
        r.key = fmt::format("mod{}", n);
        r.class_ = "content";
        r.tier = "data";
        r.jar = port() / "jars" / (r.key + ".jar");
        fs::create_directories(r.jar->parent_path());
        // The stream is a temporary, so the jar is flushed and closed at the end of this
        // statement, before its record joins the inventory.
        std::ofstream(*r.jar, std::ios::binary) << support::write_zip(mod_entries(r.key));
        r.info = pp::JarInfo{r.key, "", "1.0", "", {}, {}};
        // The record is moved away here, so nothing may read r after this line; its key has
        // already served for the jar's path and the info.
        records.push_back(std::move(r));
    }
    if (!pp::write_json_or_error(port() / "inventory.json", records)) std::abort();
}

// Each iteration measures one full carry into a port that has jars and an inventory but no mods
// folder.
void BM_CarryPass(benchmark::State& state) {
    make_port();
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, the second iteration would find the mods of the first already in place and
        // would not do the same work. The removal stays outside the timing.
        fs::remove_all(port() / "mods");
        state.ResumeTiming();
        auto carried = pp::carry_portable_mods(port(), std::nullopt, {}, [](std::string_view) {});
        // A pass that succeeds but carries fewer mods than there are jars would look fast, so the
        // count is checked as well as the error.
        if (!carried || *carried != static_cast<std::uint64_t>(jar_count())) {
            state.SkipWithError(carried ? "not every mod was carried" : carried.error().message().c_str());
            return;
        }
    }
}

void BM_UnzipJars(benchmark::State& state) {
    make_port();
    const fs::path scratch = root() / "scratch";
    // fmt turns the doubled braces into the shell's ${j%.jar}, which drops the suffix: mod7.jar is
    // unpacked into scratch/mod7. With a folder for each jar, files of the same path in different
    // mods do not overwrite each other. The exit stops at the first failing jar and makes the
    // whole command fail.
    const std::string command = fmt::format(
        "cd '{}' && for j in *.jar; do unzip -q -o \"$j\" -d '{}'/\"${{j%.jar}}\" || exit 1; done",
        (port() / "jars").string(), scratch.string());
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        state.ResumeTiming();
        // The measured time includes starting the shell and one unzip process for each jar.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("unzip failed");
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Paired rounds: each pass then its peer, so a machine's drift hits both alike.
    for (int round = 0; round < 3; ++round) {
        // The part before the slash must match the prefix given to median_time below. Two
        // iterations in each of three rounds make six passes for each side.
        benchmark::RegisterBenchmark(fmt::format("CarryPass/round:{}", round).c_str(), BM_CarryPass)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
        benchmark::RegisterBenchmark(fmt::format("UnzipJars/round:{}", round).c_str(), BM_UnzipJars)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    }
    const int status = bench_support::run_benchmarks(argc, argv, [](const bench_support::Runs& runs) {
        const double ours = bench_support::median_time(runs, "CarryPass/"),
                     peer = bench_support::median_time(runs, "UnzipJars/");
        // Nothing is printed unless both medians are above zero, which also keeps the division
        // valid. A value below 1 means that the carry pass is faster: 300 ms against 600 ms prints
        // 0.50x.
        if (ours > 0 && peer > 0) std::printf("the carry pass takes %.2fx the time of unzip -q -o\n", ours / peer);
    });
    // The jars are shared by all rounds, so the folder may go only after the last benchmark has
    // run.
    std::filesystem::remove_all(root());
    return status;
}
