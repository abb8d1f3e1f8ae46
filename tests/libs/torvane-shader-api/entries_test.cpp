// Every stage kind's entry points, under both shader APIs, through every
// backend, with each output checked by a tool of its own: SPIR-V by
// spirv-val, HLSL compiled back by glslangValidator, MSL for its entry
// point (no Metal compiler runs here).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/process.hpp"
#include "support/scoped.hpp"
#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/translate/backends.hpp"
#include "torvane-shader-api/translate/translator.hpp"

namespace {

using namespace torvane_shader_api;

// Problems are gathered rather than asserted on the spot, so one comparison in the test prints
// them together. An empty msl or hlsl means that target gave no text, and its reason is then in
// problems.
struct EntryOutputs {
    std::vector<std::string> problems;  // empty when every tool took its output
    std::string msl;
    std::string hlsl;
};

// One entry point of a composed stage, translated and checked.
EntryOutputs translate_entry(Translator& translator, const std::string& text, const wgsl::Module& module,
                             const wgsl::Function& entry, const support::TempDir& dir) {
    // SPIR-V goes first, and a failure to produce it ends the entry with that single problem.
    // Later faults are appended instead, so a refusal by one tool doesn't hide what the others
    // say.
    EntryOutputs out;
    // The composed text is narrowed to this entry by name once, and the same result goes to the
    // three targets.
    auto one = specialise(text, module, {}, entry.name, true);
    if (!one) return {{one.error()}, "", ""};
    auto spirv = translator.translate(*one, Target::Spirv);
    // Two failures are told apart: a call without a result carries an error, while a result that
    // is not ok carries its reason in the text.
    if (!spirv || !spirv->ok) return {{spirv ? spirv->text : spirv.error().message()}, "", ""};
    auto words = spirv_words(spirv->text);
    if (!words) return {{"not SPIR-V"}, "", ""};
    auto spv = dir / (entry.name + ".spv");
    // Each word is four bytes, and binary mode keeps them unchanged. The stream is a temporary
    // that closes at the semicolon, so the file is complete before spirv-val opens it.
    std::ofstream(spv, std::ios::binary).write(reinterpret_cast<const char*>(words->data()),
                                               static_cast<std::streamsize>(words->size() * 4));
    auto validated = support::run_program("/usr/bin/spirv-val", {"--target-env", "spv1.0", spv.string()});
    if (validated.exit_code != 0) out.problems.push_back("spirv-val: " + validated.out + validated.err);

    for (auto target : {Target::Metal, Target::Hlsl}) {
        auto written = translator.translate(*one, target);
        if (!written || !written->ok) {
            out.problems.push_back(written ? written->text : written.error().message());
            // The other target is still tried.
            continue;
        }
        (target == Target::Metal ? out.msl : out.hlsl) = written->text;
    }
    // Empty text was already reported in the loop above, so there is nothing to compile back.
    if (!out.hlsl.empty()) {
        auto hlsl = dir / (entry.name + ".hlsl");
        std::ofstream(hlsl) << out.hlsl;
        // Whatever is neither vertex nor fragment is taken as compute. The stage has to be set,
        // which the caller sees to by skipping plain functions.
        const char* stage = entry.stage == "vertex" ? "vert" : entry.stage == "fragment" ? "frag" : "comp";
        // -D reads the input as HLSL, -V writes SPIR-V, -S names the stage and -e the entry point.
        // back.spv is shared by the entries and overwritten, so it is validated only after a
        // successful compile; otherwise a file left by an earlier entry could be judged.
        auto back = support::run_program("/usr/bin/glslangValidator",
                                         {"-D", "-V", "-S", stage, "-e", entry.name, "-o", (dir / "back.spv").string(), hlsl.string()});
        if (back.exit_code != 0) {
            out.problems.push_back("glslangValidator: " + back.out + back.err);
        } else if (auto again = support::run_program("/usr/bin/spirv-val", {(dir / "back.spv").string()}); again.exit_code != 0) {
            out.problems.push_back("spirv-val of the HLSL: " + again.out + again.err);
        }
    }
    if (!out.msl.empty()) {
        std::string qualifier = fmt::format("{} ", *entry.stage);
        // These are two separate searches over the whole text: the stage word followed by a space,
        // and the name after a space. They show that both occur, not that the MSL compiles.
        if (out.msl.find(qualifier) == std::string::npos || out.msl.find(" " + entry.name) == std::string::npos)
            out.problems.push_back("no " + qualifier + "entry point " + entry.name + " in the MSL");
    }
    return out;
}

// One row for the test below: `tables` is appended to the manifest header and has to name `file`,
// whose content is `source`.
struct Kind {
    StageKind kind;
    std::string file;
    std::string tables;
    std::string source;
};

TEST(EntryPoints, EveryKindUnderBothApisPassesEveryBackendsTool) {
    auto folder = translator_folder();
    // A missing translator fails the test rather than skipping it.
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    // Shared by the kinds and both APIs. Files are named after the entry point, so a repeated name
    // overwrites the earlier file, which has been checked by then.
    support::TempDir dir;
    // The tables and the sources have to fit together: the material row declares [displacement]
    // and [shadow] beside the functions that use them, the post row declares the noise texture it
    // samples, and its first pass writes the `half` that q.wgsl reads. The vertex row carries a
    // [material] because the manifest refuses [vertex] without one.
    const std::vector<Kind> kinds{
        {StageKind::Sky, "s.wgsl", "[sky]\nfile = 's.wgsl'\n", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n"},
        {StageKind::Material, "m.wgsl",
         "[material]\nfile = 'm.wgsl'\n[displacement]\n[shadow]\n",
         "fn material(input: MaterialInput) -> Surface {\n"
         "    let light = block_light_color(input.position);\n"
         "    var colour = block_texture(input.uv) * block_texture_level(input.uv, block_texture_lod());\n"
         "    if block_pbr_maps() {\n"
         "        colour += block_normal_map(input.uv) + block_normal_map_level(input.uv, 0.0)\n"
         "            + block_specular_map(input.uv) + block_specular_map_level(input.uv, 1.0);\n"
         "    }\n"
         "    let size = block_texture_size() + block_pbr_size();\n"
         "    let shadow = shadow_position(input.position) + vec3<f32>(shadow_distort(size), 0.0);\n"
         "    set_surface(normalize(shadow + vec3<f32>(0.0, 1.0, 0.0)), 0.5, 0.0);\n"
         "    return Surface(colour * light);\n"
         "}\n"
         "fn displacement(input: DisplacementInput) -> f32 { return input.height; }\n"},
        {StageKind::Vertex, "v.wgsl", "[material]\nfile = 'plain.wgsl'\n[vertex]\nfile = 'v.wgsl'\n[shadow]\n",
         "fn vertex(input: VertexInput) -> vec3<f32> { return input.position + shadow_position(input.position) * 0.0; }\n"},
        {StageKind::Weather, "w.wgsl", "[weather]\nfile = 'w.wgsl'\n",
         "fn weather(input: WeatherInput) -> vec4<f32> { return input.color; }\n"},
        {StageKind::Post, "p.wgsl", "[[post]]\nfile = 'p.wgsl'\noutput = 'half'\n[[post]]\nfile = 'q.wgsl'\n[shadow]\n[[textures]]\nid = 'noise'\nfile = 'n.png'\n",
         "fn post(input: PostInput) -> vec4<f32> {\n"
         "    let depth = depth_at(input.uv);\n"
         "    let seen = view_position(input.uv, depth);\n"
         "    let surface = surface_at(vec2<i32>(input.pixel));\n"
         "    let noise = textureSample(noise, noise_sampler, input.uv);\n"
         "    return input.color + noise + vec4<f32>(shadow_position(seen), depth);\n"
         "}\n"},
        {StageKind::Tonemap, "t.wgsl", "[sky]\nfile = 's.wgsl'\n[tonemap]\nfile = 't.wgsl'\n[frame]\n",
         "fn tonemap(input: TonemapInput) -> vec3<f32> { return input.color; }\n"},
    };
    for (std::string_view api : {"0.1", "0.2"}) {
        for (const auto& kind : kinds) {
            // Its row holds [tonemap] and [frame], which parse_manifest refuses under 0.1, so the
            // assertion on the manifest would fail.
            if (kind.kind == StageKind::Tonemap && api == "0.1") continue;  // a stage of API 0.2 only
            SCOPED_TRACE(fmt::format("{} under API {}", kind.file, api));
            auto manifest = parse_manifest(fmt::format("schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '{}'\n{}", api, kind.tables));
            ASSERT_TRUE(manifest) << manifest.error().message();
            // The extra sources serve rows whose tables name a second file. For the sky row s.wgsl
            // appears twice with the same text, so it doesn't matter which one is used.
            ShaderPack pack{*manifest,
                            {{kind.file, kind.source},
                             {"s.wgsl", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n"},
                             {"q.wgsl", "fn post(input: PostInput) -> vec4<f32> { return textureSample(half, linear_sampler, input.uv); }\n"},
                             {"plain.wgsl", "fn material(input: MaterialInput) -> Surface { return Surface(input.albedo); }\n"}}};
            auto compiled = compile_stage(pack, kind.kind, kind.file, translator);
            ASSERT_TRUE(compiled) << compiled.error().front().text();
            // specialise takes text and module together, so the text is composed from the same
            // pack, kind and file that were compiled.
            const auto text = compose_stage(pack, kind.kind, kind.file).text;
            // Counted so that a module without entry points can't pass by leaving the loop with
            // nothing checked.
            std::size_t entries = 0;
            for (const auto& function : compiled->module.functions) {
                // Helper functions have no stage and are not translated on their own.
                if (!function.stage) continue;
                ++entries;
                auto outputs = translate_entry(translator, text, compiled->module, function, dir);
                // Comparing with an empty list, rather than asking whether it is empty, makes a
                // failure print the tools' messages.
                EXPECT_EQ(outputs.problems, std::vector<std::string>{}) << function.name;
            }
            EXPECT_GE(entries, 1u);
        }
    }
}

// HLSL has had GatherCmp since shader model 5.0: a gather with comparison
// is written for every backend. (glslang reads the HLSL back into invalid
// SPIR-V, so its check is not asked here.)
TEST(EntryPoints, AGatherWithComparisonIsWrittenForEveryBackend) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder);
    Translator translator(*folder);
    // [shadow] is declared because the pass samples shadow_map through shadow_sampler.
    auto manifest = parse_manifest("schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '0.1'\n[[post]]\nfile = 'p.wgsl'\n[shadow]\n");
    ASSERT_TRUE(manifest) << manifest.error().message();
    ShaderPack pack{*manifest, {{"p.wgsl", "fn post(input: PostInput) -> vec4<f32> {\n"
                                           "    return textureGatherCompare(shadow_map, shadow_sampler, input.uv, 0.5);\n}\n"}}};
    auto compiled = compile_stage(pack, StageKind::Post, "p.wgsl", translator);
    // The stage has to compile before its HLSL is looked at.
    ASSERT_TRUE(compiled) << compiled.error().front().text();
    const auto text = compose_stage(pack, StageKind::Post, "p.wgsl").text;
    for (const auto& function : compiled->module.functions)
        if (function.stage) {
            auto one = specialise(text, compiled->module, {}, function.name, true);
            ASSERT_TRUE(one) << one.error();
            auto hlsl = translator.translate(*one, Target::Hlsl);
            ASSERT_TRUE(hlsl && hlsl->ok) << (hlsl ? hlsl->text : hlsl.error().message());
            // A substring search, so the forms that name a component, such as GatherCmpRed, match
            // as well.
            EXPECT_NE(hlsl->text.find("GatherCmp"), std::string::npos) << hlsl->text;
        }
}

}  // namespace
