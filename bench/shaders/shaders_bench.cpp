// Shader packs against peers doing the same job, in one run, round by round:
// parse_manifest (decode and check) of a largest allowed manifest against
// toml++ parsing the same text alone (goal within 2x), and read_shader_pack of
// an 8 MiB archive of 200 entries against `unzip -p` of it to /dev/null (goal
// within 1.2x); check_shader_pack of a pack of five stages (every option
// set, every entry point, every backend) against the same translations run
// as separate programs by a shell script (goal at most 0.5x), and
// check_texture of a 2048 x 2048 RGBA PNG against libpng's simplified API on
// the same bytes (goal within 1.2x). The summary gives the ratios of the
// medians.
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
// With exceptions off, toml::parse returns a result object that tests false on failure, which
// BM_TomlppParse relies on. These defines only take effect because they stand before the toml++
// include.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#define TOML_ENABLE_WINDOWS_COMPAT 0
#define TOML_MAX_NESTED_VALUES 64
#define TOML_ENABLE_UNRELEASED_FEATURES 1
#include <toml++/toml.h>
#include <png.h>

#include "support/noise.hpp"
#include "support/summary.hpp"
#include "support/scoped.hpp"
#include "support/png.hpp"
#include "support/zip_writer.hpp"
#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/torvane-shader-api.hpp"

// Handed to posix_spawn so the child programs inherit this process's environment, including the
// PATH by which run.sh finds node and spirv-val.
extern char** environ;

namespace {

// Each benchmark is registered once per round: 8 functions x 3 rounds = 24 runs, from which the
// summary takes its medians.
constexpr int rounds = 3;

// 64 options on 32 pages (the first links the others), 1024 materials,
// 256 lights, 32 tags: every list at its limit, and the manifest passes.
const std::string& largest_manifest() {
    // Built on the first call and kept, so both parsers get the very same bytes and later rounds
    // don't build it again.
    static const std::string text = [] {
        std::string t = "schema = 1\nid = 'largest'\nname = 'Largest'\nversion = '1.0'\napi = '0.2'\n"
                        "[material]\nfile = 'material.wgsl'\n";
        for (int i = 0; i < 64; ++i)
            t += fmt::format("[[options]]\nid = 'option_{}'\nname = 'Option {}'\ndescription = 'What it does.'\n"
                             "type = 'float'\ndefault = 0.5\nmin = 0.0\nmax = 1.0\nstep = 0.05\n",
                             i, i);
        for (int p = 0; p < 32; ++p) {
            // Page p takes options 2p and 2p + 1, so page 31 ends with option_62 and option_63 and
            // each of the 64 options is placed exactly once. Changing either count alone would
            // leave options unplaced or name ones that don't exist.
            std::vector<std::string> items = {fmt::format("'option_{}'", 2 * p), fmt::format("'option_{}'", 2 * p + 1)};
            // The first page holds 33 items: its own two options and links to pages 1 to 31. It
            // doesn't link to itself.
            if (p == 0)
                for (int q = 1; q < 32; ++q) items.push_back(fmt::format("'page:page_{}'", q));
            t += fmt::format("[[pages]]\nid = 'page_{}'\nname = 'Page {}'\ncolumns = 2\nitems = [{}]\n", p, p,
                             fmt::join(items, ", "));
        }
        for (int i = 0; i < 32; ++i) t += fmt::format("[[tags]]\nid = 'tag_{}'\nsprites = ['block/sprite_{}_*']\n", i, i);
        // Material ids run from 1 to 1024, unlike the other lists, which count from 0. The number
        // also goes into the sprite and block names, so no two materials share one.
        for (int i = 1; i <= 1024; ++i)
            t += fmt::format("[[materials]]\nid = {}\nsprites = ['block/s{}']\nblocks = ['minecraft:b{}']\n", i, i, i);
        for (int i = 0; i < 256; ++i)
            t += fmt::format("[[lights]]\ncolor = [1.0, 0.5, 0.25]\nblocks = ['minecraft:light_{}']\n", i);
        return t;
    }();
    return text;
}

void BM_ParseManifest(benchmark::State& state) {
    // Fetched before the loop so that building the text stays out of the measured time.
    const std::string& text = largest_manifest();
    for (auto _ : state) {
        auto m = torvane_shader_api::parse_manifest(text);
        if (!m) state.SkipWithError(m.error().message().c_str());
        benchmark::DoNotOptimize(m);
    }
    // Iterations times text size gives a bytes-per-second figure. BM_TomlppParse reports the same,
    // so the two can also be compared as throughput.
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
    // Each noise byte picks one of the 16 words by its remainder: a byte of 35 gives 35 % 16 = 3,
    // which is "vec3<f32>". The same size and seed are meant to select the same text again.
    const std::string noise = bench_support::noise(size, seed);
    static constexpr std::string_view words[] = {"let ", "var ", "fn ", "vec3<f32>", "return ", "(", ")", " * ",
                                                 " + ", ";\n", "    ", "color", "normal", "light", "0.5", "1.0"};
    std::string out;
    out.reserve(size);
    // The loop ends on the length of the output, not on i. Every word has at least one character,
    // so each step makes progress, and a size of 0 never reaches the modulo.
    for (std::size_t i = 0; out.size() < size; ++i)
        out += words[static_cast<unsigned char>(noise[i % noise.size()]) % std::size(words)];
    // The last word may overshoot by up to 8 characters (the longest has 9), so the text is cut to
    // exactly the size asked for, perhaps in the middle of a word.
    out.resize(size);
    return out;
}

// `dir` must stay declared before `file`: members are initialised in declaration order, and the
// path of `file` is made from `dir`.
struct Pack {
    support::TempDir dir;
    std::filesystem::path file = dir / "pack.tvshader";
};

// 200 entries summing to just under 8 MiB: the manifest, 191 sources listed
// in `shared`, the sky stage and 7 noise textures (stored as a zip tool would
// store pictures: deflate gains nothing on them).
const Pack& pack() {
    // Two statics: the first makes the folder, the second runs its lambda once to write the
    // archive into it. The order matters, since the lambda uses `out`.
    static Pack out;
    static const bool written = [] {
        std::vector<support::ZipEntry> entries;
        std::string shared, textures;
        for (int i = 0; i < 191; ++i) shared += fmt::format("{}'lib/part_{}.wgsl'", i ? ", " : "", i);
        for (int i = 0; i < 7; ++i) textures += fmt::format("[[textures]]\nid = 't{}'\nfile = 'tex/t{}.png'\n", i, i);
        // `shared` has to come before `[sky]`, because in TOML a key that follows a table header
        // belongs to that table.
        std::string manifest = fmt::format(
            "schema = 1\nid = 'big'\nname = 'Big'\nversion = '1'\napi = '0.2'\nshared = [{}]\n[sky]\nfile = 'sky.wgsl'\n{}",
            shared, textures);
        entries.push_back({"torvane-shaders.toml", manifest});
        // The sources and the sky stage make 192 x 36 KiB = 6912 KiB and the textures 7 x 150 KiB
        // = 1050 KiB, 7962 KiB in all. That leaves 230 KiB below 8 MiB for the manifest. Seeds 0
        // to 190, 999 and 1000 to 1006 differ for every entry.
        for (int i = 0; i < 191; ++i) entries.push_back({fmt::format("lib/part_{}.wgsl", i), source_text(36 * 1024, i)});
        entries.push_back({"sky.wgsl", source_text(36 * 1024, 999)});
        for (int i = 0; i < 7; ++i) {
            support::ZipEntry e{fmt::format("tex/t{}.png", i), bench_support::noise(150 * 1024, 1000 + i)};
            e.deflate = false;
            entries.push_back(std::move(e));
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a benchmark opens the file.
        std::ofstream(out.file, std::ios::binary) << support::write_zip(entries);
        return true;
    }();
    (void)written;
    return out;
}

void BM_ReadShaderPack(benchmark::State& state) {
    // The first call writes the archive, so it is made here, outside the timed loop.
    const auto& file = pack().file;
    for (auto _ : state) {
        auto p = torvane_shader_api::read_shader_pack(file);
        if (!p) state.SkipWithError(p.error().message().c_str());
        benchmark::DoNotOptimize(p);
    }
}

void BM_UnzipToDevNull(benchmark::State& state) {
    // This string must outlive the loop body, as argv holds a bare pointer into it.
    const std::string file = pack().file.string();
    for (auto _ : state) {
        std::vector<char*> argv = {const_cast<char*>("/usr/bin/unzip"), const_cast<char*>("-p"),
                                   const_cast<char*>(file.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard output goes to /dev/null; unzip's complaints on standard error still show.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // Starting at 1 makes a failed spawn end in the same error as a failed unzip. After a
        // spawn, waitpid fills in the real status, which is nonzero for a bad exit code and for
        // death by a signal alike. Waiting also puts the child's whole life inside the measured
        // iteration.
        int status = 1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (status != 0) state.SkipWithError("unzip failed");
    }
}

// Sky, vertex, material (with displacement) and two post passes, each
// reading an int option: 5 stages, 3 option sets, 7 entry points.
const torvane_shader_api::ShaderPack& five_stages() {
    static const torvane_shader_api::ShaderPack pack = [] {
        // The first post pass names its output `bloom`, and final.wgsl samples it under that name,
        // so the two must change together. Of the sources below, sky.wgsl and bloom.wgsl declare
        // the `steps` override.
        auto manifest = torvane_shader_api::parse_manifest(
            "schema = 1\nid = 'five'\nname = 'Five'\nversion = '1'\napi = '0.1'\n[sky]\nfile = 'sky.wgsl'\n"
            "[vertex]\nfile = 'vertex.wgsl'\n[material]\nfile = 'material.wgsl'\n[displacement]\n[shadow]\n"
            "[[post]]\nfile = 'bloom.wgsl'\noutput = 'bloom'\n[[post]]\nfile = 'final.wgsl'\n"
            "[[options]]\nid = 'steps'\nname = 'Steps'\ntype = 'int'\ndefault = 4\nmin = 1\nmax = 16\n");
        // A refused manifest is only printed here; the pack is then returned with an empty
        // manifest and the sources.
        if (!manifest) std::fprintf(stderr, "%s\n", manifest.error().message().c_str());
        torvane_shader_api::PackFiles files{
            {"sky.wgsl", "override steps: i32;\nfn sky(input: SkyInput) -> vec4<f32> {\n    var c = input.color;\n"
                         "    for (var i = 0; i < steps; i++) { c = c * 0.9 + vec4<f32>(input.direction, 1.0) * 0.1; }\n"
                         "    return c;\n}\n"},
            {"vertex.wgsl", "fn vertex(input: VertexInput) -> vec3<f32> { return input.position + vec3<f32>(0.0, sin(input.position.x), 0.0) * 0.05; }\n"},
            {"material.wgsl", "fn material(input: MaterialInput) -> Surface {\n    let albedo = block_texture(input.uv) * input.tint;\n"
                              "    let shadow = shadow_position(input.position);\n    return Surface(albedo * (0.5 + 0.5 * shadow.z));\n}\n"
                              "fn displacement(input: DisplacementInput) -> f32 { return input.height * 0.5; }\n"},
            {"bloom.wgsl", "override steps: i32;\nfn post(input: PostInput) -> vec4<f32> {\n    var sum = vec4<f32>(0.0);\n"
                           "    for (var i = 0; i < steps; i++) {\n        let d = vec2<f32>(f32(i) / 512.0, 0.0);\n"
                           "        sum += textureSample(previous, linear_sampler, input.uv + d);\n    }\n"
                           "    return sum / f32(max(steps, 1));\n}\n"},
            {"final.wgsl", "fn post(input: PostInput) -> vec4<f32> { return input.color + textureSample(bloom, linear_sampler, input.uv) * 0.2; }\n"},
        };
        return torvane_shader_api::ShaderPack{manifest ? *manifest : torvane_shader_api::Manifest{}, std::move(files)};
    }();
    return pack;
}

// Quotes and backslashes get a backslash and a newline becomes \n, so the result stays on one
// line. Other control characters pass through unchanged, so the text must not hold any.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The peer's work laid out once: one request file per translation the check
// makes (the whole stage, then each set and entry point), and the script
// that runs each through its own programs.
struct Peer {
    // `ready` turns true only after the last file is written; each earlier return in peer() leaves
    // it false, and the layout isn't tried again.
    support::TempDir dir;
    std::filesystem::path translator;
    bool ready = false;
};

const Peer& peer() {
    static Peer out;
    static const bool laid_out = [] {
        using namespace torvane_shader_api;
        auto folder = translator_folder();
        if (!folder) return false;
        out.translator = *folder;
        const auto& pack = five_stages();
        // Written out by hand, so it must be kept in step with the stages of the manifest in
        // five_stages().
        const std::pair<StageKind, std::string> stages[] = {{StageKind::Sky, "sky.wgsl"},
                                                            {StageKind::Vertex, "vertex.wgsl"},
                                                            {StageKind::Material, "material.wgsl"},
                                                            {StageKind::Post, "bloom.wgsl"},
                                                            {StageKind::Post, "final.wgsl"}};
        // One counter serves all three prefixes, so no file name repeats. With the 7 entry points
        // named above there are 5 check, 5 whole and 7 x 3 = 21 entry requests.
        int n = 0;
        // The script's sed looks for "format":"spirv" exactly as spelled here, without spaces. It
        // can't match inside the WGSL, where json_string has escaped the quotes.
        auto request = [&](std::string_view prefix, std::string_view wgsl) {
            std::ofstream(out.dir / fmt::format("{}_{:03}.json", prefix, n++))
                << "{\"wgsl\":" << json_string(wgsl) << ",\"format\":\"spirv\"}\n";
        };
        for (const auto& [kind, file] : stages) {
            auto composed = compose_stage(pack, kind, file);
            auto module = wgsl::parse(composed.text);
            if (!module) return false;
            // Pairs each manifest option with the module's override of the same name and takes its
            // value in the given set. A module without such an override gets an empty list.
            auto values = [&](ConstantSet set) {
                std::vector<std::pair<std::string, double>> map;
                for (const auto& option : pack.manifest.options)
                    for (const auto& o : module->overrides)
                        if (o.name == option.id) map.emplace_back(option.id, option_value(option, set));
                return map;
            };
            std::ofstream(out.dir / fmt::format("check_{:03}.json", n++))
                << "{\"wgsl\":" << json_string(composed.text) << ",\"format\":\"validate\"}\n";
            request("whole", *specialise(composed.text, *module, values(ConstantSet::Defaults), std::nullopt, true));
            // Functions without a stage are helpers rather than entry points, so they get no
            // request of their own.
            for (auto set : {ConstantSet::Defaults, ConstantSet::Minimums, ConstantSet::Maximums})
                for (const auto& function : module->functions)
                    if (function.stage) request("entry", *specialise(composed.text, *module, values(set), function.name, false));
        }
        // $1 is the translator's folder and $2 the requests' folder. The spirv function strips a
        // reply such as {"output":"AAAA"} down to its base64 text and decodes it into x.spv,
        // overwritten each time. Under set -e the last command of a pipeline decides, so a reply
        // not starting with {"output" stops the script through grep. Each entry request is
        // translated three times, to SPIR-V, Metal and HLSL: with 21 of them that makes 5 + 5 + 63
        // = 73 translator runs.
        std::ofstream(out.dir / "run.sh")
            << "set -e\nt=\"$1\"; d=\"$2\"\n"
               "spirv() { node \"$t/translate.mjs\" < \"$1\" | sed -e 's/^{\"output\":\"//' -e 's/\"}$//' | base64 -d > \"$d/x.spv\"; }\n"
               "for r in \"$d\"/check_*.json; do node \"$t/translate.mjs\" < \"$r\" | grep -q '^{\"output\"'; done\n"
               "for r in \"$d\"/whole_*.json; do spirv \"$r\"; spirv-val --target-env spv1.0 \"$d/x.spv\"; done\n"
               "for r in \"$d\"/entry_*.json; do\n"
               "  spirv \"$r\"; spirv-val --target-env spv1.0 \"$d/x.spv\"\n"
               "  for f in metal hlsl; do sed \"s/\\\"format\\\":\\\"spirv\\\"/\\\"format\\\":\\\"$f\\\"/\" \"$r\" |\n"
               "    node \"$t/translate.mjs\" | grep -q '^{\"output\"'; done\n"
               "done\n";
        out.ready = true;
        return true;
    }();
    (void)laid_out;
    return out;
}

void BM_CheckShaderPack(benchmark::State& state) {
    const auto& pack = five_stages();
    for (auto _ : state) {
        auto verified = torvane_shader_api::check_shader_pack(pack);
        if (!verified) {
            // Only the first error is shown. SkipWithError marks the run as failed but doesn't
            // leave the loop, hence the break.
            state.SkipWithError(verified.error().front().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(verified);
    }
}

void BM_SeparatePrograms(benchmark::State& state) {
    // The first call composes the stages and writes the requests and the script, all before timing
    // starts.
    const auto& p = peer();
    if (!p.ready) {
        state.SkipWithError("no translator: run scripts/setup.sh");
        return;
    }
    // Kept as named strings because argv below points into them for as long as the loop runs.
    const std::string script = (p.dir / "run.sh").string(), translator = p.translator.string(), dir = p.dir.path().string();
    for (auto _ : state) {
        std::vector<char*> argv = {const_cast<char*>("/bin/sh"), const_cast<char*>(script.c_str()),
                                   const_cast<char*>(translator.c_str()), const_cast<char*>(dir.c_str()), nullptr};
        pid_t pid = 0;
        int status = 1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        if (status != 0) {
            state.SkipWithError("a program of the script failed");
            break;
        }
    }
}

// Unsigned arithmetic wraps at 2^32, so the pattern is the same on every run: texel(0, 0) is 0,
// and texel(2, 0) is 5308871522 - 4294967296 = 1013904226.
std::uint32_t texel(std::uint32_t x, std::uint32_t y) { return (x * 2654435761u) ^ (y * 40503u) ^ (x * y); }

const std::string& texture_png() {
    static const std::string bytes = support::png_bytes(2048, 2048, texel);
    return bytes;
}

void BM_CheckTexture(benchmark::State& state) {
    const auto& bytes = texture_png();
    for (auto _ : state) {
        auto image = torvane_shader_api::check_texture(bytes);
        if (!image) {
            state.SkipWithError(image.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(image);
    }
}

void BM_PngSimplified(benchmark::State& state) {
    const auto& bytes = texture_png();
    for (auto _ : state) {
        // libpng requires the structure to be zeroed and its version set before reading begins.
        // When either read call fails, libpng releases its own state, so the breaks below need no
        // clean-up.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
            state.SkipWithError("libpng refused it");
            break;
        }
        // Must follow the begin call, which sets the format to the file's own, and precede
        // PNG_IMAGE_SIZE, which depends on it: 2048 x 2048 x 4 = 16,777,216 bytes.
        image.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
        // The zero stride asks for tightly packed rows, matching the buffer's size. The null
        // pointers mean no background colour and no colour map, which RGBA output doesn't need.
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            state.SkipWithError("libpng refused it");
            break;
        }
        benchmark::DoNotOptimize(rgba);
    }
}

// A pair's line appears only when both medians are above zero, which also rules out a division by
// zero. The slash in each prefix ends the benchmark's name, just before "round:". Medians of 12 ms
// and 8 ms would print 1.50x.
void summary(const bench_support::Runs& runs) {
    using bench_support::median_time;
    if (const double ours = median_time(runs, "ParseManifest/"), peer = median_time(runs, "TomlppParse/"); ours > 0 && peer > 0)
        std::printf("parse_manifest takes %.2fx the time of toml++ parsing the same text (goal within 2x)\n", ours / peer);
    if (const double ours = median_time(runs, "ReadShaderPack/"), peer = median_time(runs, "UnzipToDevNull/"); ours > 0 && peer > 0)
        std::printf("read_shader_pack takes %.2fx the time of unzip -p of the same archive (goal within 1.2x)\n",
                    ours / peer);
    if (const double ours = median_time(runs, "CheckShaderPack/"), peer = median_time(runs, "SeparatePrograms/"); ours > 0 && peer > 0)
        std::printf("check_shader_pack takes %.2fx the time of the same translations as separate programs (goal at most 0.5x)\n",
                    ours / peer);
    if (const double ours = median_time(runs, "CheckTexture/"), peer = median_time(runs, "PngSimplified/"); ours > 0 && peer > 0)
        std::printf("check_texture takes %.2fx the time of libpng's simplified API on the same PNG (goal within 1.2x)\n",
                    ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    // Rounds are the outer loop, so each benchmark is registered next to its peer and slow drift
    // of the machine touches both. Real time is needed because unzip and the script work in child
    // processes, whose CPU time isn't counted as this process's own. The names must match the
    // prefixes in summary().
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, function] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
                 {"ParseManifest", BM_ParseManifest},
                 {"TomlppParse", BM_TomlppParse},
                 {"ReadShaderPack", BM_ReadShaderPack},
                 {"UnzipToDevNull", BM_UnzipToDevNull},
                 {"CheckShaderPack", BM_CheckShaderPack},
                 {"SeparatePrograms", BM_SeparatePrograms},
                 {"CheckTexture", BM_CheckTexture},
                 {"PngSimplified", BM_PngSimplified}})
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), function)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.5);
    return bench_support::run_benchmarks(argc, argv, summary);
}
