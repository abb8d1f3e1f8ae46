// Shader packs against peers doing the same job, in one run, round by round:
// parse_manifest (decode and check) of a largest allowed manifest against
// toml++ parsing the same text alone (goal within 2x), and read_shader_pack of
// an 8 MiB archive of 200 entries against `unzip -p` of it to /dev/null (goal
// within 1.2x). The summary gives the ratios of the medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

// toml++ as libs/toml compiles it: the implementation is that library's.
#define TOML_HEADER_ONLY 0
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#define TOML_ENABLE_WINDOWS_COMPAT 0
#define TOML_MAX_NESTED_VALUES 64
#define TOML_ENABLE_UNRELEASED_FEATURES 1
#include <toml++/toml.h>

#include "support/noise.hpp"
#include "support/summary.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-shader-api/torvane-shader-api.hpp"

extern char** environ;

namespace {

constexpr int rounds = 3;

// 64 options on 32 pages (the first links the others), 1024 materials,
// 256 lights, 32 tags: every list at its limit, and the manifest passes.
const std::string& largest_manifest() {
    static const std::string text = [] {
        std::string t = "schema = 1\nid = 'largest'\nname = 'Largest'\nversion = '1.0'\napi = '0.2'\n"
                        "[material]\nfile = 'material.wgsl'\n";
        for (int i = 0; i < 64; ++i)
            t += fmt::format("[[options]]\nid = 'option_{}'\nname = 'Option {}'\ndescription = 'What it does.'\n"
                             "type = 'float'\ndefault = 0.5\nmin = 0.0\nmax = 1.0\nstep = 0.05\n",
                             i, i);
        for (int p = 0; p < 32; ++p) {
            std::vector<std::string> items = {fmt::format("'option_{}'", 2 * p), fmt::format("'option_{}'", 2 * p + 1)};
            if (p == 0)
                for (int q = 1; q < 32; ++q) items.push_back(fmt::format("'page:page_{}'", q));
            t += fmt::format("[[pages]]\nid = 'page_{}'\nname = 'Page {}'\ncolumns = 2\nitems = [{}]\n", p, p,
                             fmt::join(items, ", "));
        }
        for (int i = 0; i < 32; ++i) t += fmt::format("[[tags]]\nid = 'tag_{}'\nsprites = ['block/sprite_{}_*']\n", i, i);
        for (int i = 1; i <= 1024; ++i)
            t += fmt::format("[[materials]]\nid = {}\nsprites = ['block/s{}']\nblocks = ['minecraft:b{}']\n", i, i, i);
        for (int i = 0; i < 256; ++i)
            t += fmt::format("[[lights]]\ncolor = [1.0, 0.5, 0.25]\nblocks = ['minecraft:light_{}']\n", i);
        return t;
    }();
    return text;
}

void BM_ParseManifest(benchmark::State& state) {
    const std::string& text = largest_manifest();
    for (auto _ : state) {
        auto m = torvane_shader_api::parse_manifest(text);
        if (!m) state.SkipWithError(m.error().message().c_str());
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_TomlppParse(benchmark::State& state) {
    const std::string& text = largest_manifest();
    for (auto _ : state) {
        auto doc = toml::parse(text);
        if (!doc) state.SkipWithError("toml++ refused it");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// WGSL-like text that compresses as source does.
std::string source_text(std::size_t size, std::uint64_t seed) {
    const std::string noise = bench_support::noise(size, seed);
    static constexpr std::string_view words[] = {"let ", "var ", "fn ", "vec3<f32>", "return ", "(", ")", " * ",
                                                 " + ", ";\n", "    ", "color", "normal", "light", "0.5", "1.0"};
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; out.size() < size; ++i)
        out += words[static_cast<unsigned char>(noise[i % noise.size()]) % std::size(words)];
    out.resize(size);
    return out;
}

struct Pack {
    support::TempDir dir;
    std::filesystem::path file = dir / "pack.tvshader";
};

// 200 entries summing to just under 8 MiB: the manifest, 191 sources listed
// in `shared`, the sky stage and 7 noise textures (stored as a zip tool would
// store pictures: deflate gains nothing on them).
const Pack& pack() {
    static Pack out;
    static const bool written = [] {
        std::vector<support::ZipEntry> entries;
        std::string shared, textures;
        for (int i = 0; i < 191; ++i) shared += fmt::format("{}'lib/part_{}.wgsl'", i ? ", " : "", i);
        for (int i = 0; i < 7; ++i) textures += fmt::format("[[textures]]\nid = 't{}'\nfile = 'tex/t{}.png'\n", i, i);
        std::string manifest = fmt::format(
            "schema = 1\nid = 'big'\nname = 'Big'\nversion = '1'\napi = '0.2'\nshared = [{}]\n[sky]\nfile = 'sky.wgsl'\n{}",
            shared, textures);
        entries.push_back({"torvane-shaders.toml", manifest});
        for (int i = 0; i < 191; ++i) entries.push_back({fmt::format("lib/part_{}.wgsl", i), source_text(36 * 1024, i)});
        entries.push_back({"sky.wgsl", source_text(36 * 1024, 999)});
        for (int i = 0; i < 7; ++i) {
            support::ZipEntry e{fmt::format("tex/t{}.png", i), bench_support::noise(150 * 1024, 1000 + i)};
            e.deflate = false;
            entries.push_back(std::move(e));
        }
        std::ofstream(out.file, std::ios::binary) << support::write_zip(entries);
        return true;
    }();
    (void)written;
    return out;
}

void BM_ReadShaderPack(benchmark::State& state) {
    const auto& file = pack().file;
    for (auto _ : state) {
        auto p = torvane_shader_api::read_shader_pack(file);
        if (!p) state.SkipWithError(p.error().message().c_str());
        benchmark::DoNotOptimize(p);
    }
}

void BM_UnzipToDevNull(benchmark::State& state) {
    const std::string file = pack().file.string();
    for (auto _ : state) {
        std::vector<char*> argv = {const_cast<char*>("/usr/bin/unzip"), const_cast<char*>("-p"),
                                   const_cast<char*>(file.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = 1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (status != 0) state.SkipWithError("unzip failed");
    }
}

void summary(const bench_support::Runs& runs) {
    using bench_support::median_time;
    if (const double ours = median_time(runs, "ParseManifest/"), peer = median_time(runs, "TomlppParse/"); ours > 0 && peer > 0)
        std::printf("parse_manifest takes %.2fx the time of toml++ parsing the same text (goal within 2x)\n", ours / peer);
    if (const double ours = median_time(runs, "ReadShaderPack/"), peer = median_time(runs, "UnzipToDevNull/"); ours > 0 && peer > 0)
        std::printf("read_shader_pack takes %.2fx the time of unzip -p of the same archive (goal within 1.2x)\n",
                    ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, function] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
                 {"ParseManifest", BM_ParseManifest},
                 {"TomlppParse", BM_TomlppParse},
                 {"ReadShaderPack", BM_ReadShaderPack},
                 {"UnzipToDevNull", BM_UnzipToDevNull}})
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), function)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.5);
    return bench_support::run_benchmarks(argc, argv, summary);
}
