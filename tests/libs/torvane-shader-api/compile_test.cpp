// Stages through the real translator (naga under Node, from the build cache).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "support/scoped.hpp"
#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/translate/backends.hpp"
#include "torvane-shader-api/translate/translator.hpp"

namespace {

using namespace torvane_shader_api;
namespace fs = std::filesystem;

ShaderPack pack_of(std::string_view tables, PackFiles files) {
    auto manifest = parse_manifest(fmt::format("schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '0.1'\n{}", tables));
    if (!manifest) ADD_FAILURE() << manifest.error().message();
    return {manifest ? *manifest : Manifest{}, std::move(files)};
}

std::vector<std::string> texts_of(const std::vector<Issue>& issues) {
    std::vector<std::string> out;
    for (const auto& issue : issues) out.push_back(issue.text());
    return out;
}

TEST(ConstantSets, OptionValues) {
    auto manifest = parse_manifest(
        "schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '0.1'\n[sky]\nfile = 's.wgsl'\n"
        "[[options]]\nid = 'i'\nname = 'I'\ntype = 'int'\ndefault = 1\nmin = -5\nmax = 5\n"
        "[[options]]\nid = 'c'\nname = 'C'\ntype = 'choice'\nvalues = ['a', 'b', 'c']\ndefault = 'b'\n"
        "[[options]]\nid = 'b'\nname = 'B'\ntype = 'bool'\ndefault = true\n"
        "[[options]]\nid = 'f'\nname = 'F'\ntype = 'float'\ndefault = 0.25\nmin = -1.5\nmax = 3.0\nstep = 0.25\n");
    ASSERT_TRUE(manifest) << manifest.error().message();
    const std::vector<std::vector<double>> want{{1, 1, 1, 0.25}, {-5, 0, 0, -1.5}, {5, 2, 1, 3.0}};
    for (auto set : {ConstantSet::Defaults, ConstantSet::Minimums, ConstantSet::Maximums}) {
        std::vector<double> got;
        for (const auto& option : manifest->options) got.push_back(option_value(option, set));
        EXPECT_EQ(got, want[static_cast<std::size_t>(set)]) << to_text(set);
    }
}

TEST(OverrideStep, ConstantsInPlaceOfOverridesAndOneEntryPoint) {
    const std::string text =
        "@id(3) override a: f32 = 1.0;\noverride n: i32;\noverride keep = 2u;\noverride on: bool;\n"
        "@vertex fn v() -> @builtin(position) vec4f { return vec4f(a); }\n"
        "@fragment fn f() -> @location(0) vec4f { return vec4f(0.0); }\n";
    auto module = wgsl::parse(text);
    ASSERT_TRUE(module) << module.error().message;
    auto got = specialise(text, *module, {{"a", 0.5}, {"n", -3}, {"on", 1}}, "f", false);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(*got, "const a: f32 = 0.5;\nconst n: i32 = -3i;\nconst keep: u32 = (2u);\nconst on: bool = true;\n\n"
                    "@fragment fn f() -> @location(0) vec4f { return vec4f(0.0); }\n");
    EXPECT_EQ(specialise(text, *module, {}, std::nullopt, false).error(), "missing value for override `n`");
    // i32's lowest value has no literal of its own in WGSL.
    auto lowest = specialise(text, *module, {{"a", 0.5}, {"n", -2147483648.0}, {"on", 0}}, "f", false);
    ASSERT_TRUE(lowest) << lowest.error();
    EXPECT_NE(lowest->find("const n: i32 = (-2147483647i - 1i);"), std::string::npos) << *lowest;
    auto zero = specialise(text, *module, {}, std::nullopt, true);
    ASSERT_TRUE(zero);
    EXPECT_NE(zero->find("const n: i32 = 0i;"), std::string::npos);
    EXPECT_NE(zero->find("@vertex fn v()"), std::string::npos);
}

TEST(CompileStage, EverySetAndEntryPointThroughTheTranslator) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    const std::string sky = "[sky]\nfile = 'sky.wgsl'\n";
    const std::string k = "[[options]]\nid = 'k'\nname = 'K'\ntype = 'int'\ndefault = 2\nmin = 0\nmax = 4\n";
    struct Case {
        std::string tables;
        std::string source;
        std::vector<std::string> issues;
    };
    std::vector<Case> cases{
        {sky + k, "override k: i32;\nfn sky(input: SkyInput) -> vec4<f32> { return input.color * f32(k); }\n", {}},
        {sky + k, "override k: i32;\nfn sky(input: SkyInput) -> vec4<f32> {\n    let y = 8 / k;\n    return input.color * f32(y);\n}\n",
         {"sky.wgsl: with the options at their minimums, the override step refuses it: Division by zero"}},
    };
    for (const auto& c : cases) {
        auto compiled = compile_stage(pack_of(c.tables, {{"sky.wgsl", c.source}}), StageKind::Sky, "sky.wgsl", translator);
        EXPECT_EQ(compiled ? std::vector<std::string>{} : texts_of(compiled.error()), c.issues) << c.source;
    }
}

// The translator's parse and validation errors land in the author's file at
// their line and byte column, past a multi-byte character on the same line.
TEST(CompileStage, TranslatorErrorsArePlacedInTheAuthorsFile) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    struct Case {
        std::string label;
        std::string source;
        std::string where;  // "file:line:column: "
        std::string message_start;
        std::string cause;  // a validation error's causes follow its text
    };
    const std::string head = "// the sky\nfn helper() -> f32 { return 1.0; }\n";
    const Case cases[] = {
        {"a parse error", head + "fn sky(input: SkyInput) -> vec4<f32> {\n    /* \u00e9 */ return 1.0;\n}\n", "sky.wgsl:4:21: ",
         "automatic conversions cannot convert `{AbstractFloat}` to `vec4<f32>`", ""},
        {"a validation error", head + "fn sky(input: SkyInput) -> vec4<f32> {\n    var x: array<f32, 2>;\n    let y = x[5];\n"
                                      "    return input.color;\n}\n",
         "sky.wgsl:3:1: ", "Function [", " is invalid: Expression ["},
    };
    for (const auto& c : cases) {
        auto compiled = compile_stage(pack_of("[sky]\nfile = 'sky.wgsl'\n", {{"sky.wgsl", c.source}}), StageKind::Sky,
                                      "sky.wgsl", translator);
        ASSERT_FALSE(compiled) << c.label;
        const auto texts = texts_of(compiled.error());
        ASSERT_EQ(texts.size(), 1u) << c.label << "\n" << fmt::format("{}", fmt::join(texts, "\n"));
        EXPECT_TRUE(texts[0].starts_with(c.where + c.message_start)) << c.label << ": " << texts[0];
        EXPECT_NE(texts[0].find(c.cause), std::string::npos) << c.label << ": " << texts[0];
    }
}

// A stage's syntax errors are the translator's, its first label placed and
// said, even where our reader refuses the text in words of its own; only
// text nested past our reader's limits never reaches the translator.
TEST(CompileStage, ParseErrorsAreTheTranslatorsAtItsFirstLabel) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    const std::string sky_fn = "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n";
    const std::string deep = std::string(200, '(') + "1.0" + std::string(200, ')');
    struct Case {
        std::string source;
        std::string issue;
    };
    const Case cases[] = {
        {"fn helper() -> f32 {\n    return foo(\n}\n" + sky_fn, "sky.wgsl:3:1: expected expression, found \"}\""},
        // The redefinition is the first label, the earlier definition the second.
        {"fn helper() {}\nfn helper() {}\n" + sky_fn, "sky.wgsl:2:4: redefinition of `helper`"},
        // Two labels on one line: the assignment's, not the binding's.
        {"fn sky(input: SkyInput) -> vec4<f32> { let v = 1; v = 2; return input.color; }\n",
         "sky.wgsl:1:51: invalid left-hand side of assignment (cannot assign to this expression)"},
        // Two labels of one span hang under the same marks: the first drawn is the error's own.
        {"fn g(a: u32) -> f32 { return 1.0; }\nfn sky(input: SkyInput) -> vec4<f32> {\n    return input.color * g(1.5);\n}\n",
         "sky.wgsl:3:28: automatic conversions cannot convert `{AbstractFloat}` to `u32` (a value of type u32 is required "
         "here)"},
        // Tabs run to the next stop of four, and wide characters take two drawn columns.
        {"fn sky(input: SkyInput) -> vec4<f32> {\n\t/* x */\tlet v = 1;\tv = 2;\n    return input.color;\n}\n",
         "sky.wgsl:2:21: invalid left-hand side of assignment (cannot assign to this expression)"},
        {"fn sky(input: SkyInput) -> vec4<f32> {\n    /* \u65e5\u672c\u8a9e */ let v = 1; v = 2;\n    return input.color;\n}\n",
         "sky.wgsl:2:32: invalid left-hand side of assignment (cannot assign to this expression)"},
        // A pictograph drawn two columns wide.
        {"fn sky(input: SkyInput) -> vec4<f32> {\n    /* \u2614 */ let v = 1; v = 2;\n    return input.color;\n}\n",
         "sky.wgsl:2:26: invalid left-hand side of assignment (cannot assign to this expression)"},
        // The first label runs over two lines, a later one ends on its last line.
        {"fn sky(input: SkyInput) -> vec4<f32> {\n    let s = select((1.0 +\n2.0), 1i, true);\n    return input.color;\n}\n",
         "sky.wgsl:2:21: type mismatch for reject and accept values in `select` call (reject value of type "
         "`{AbstractFloat}`)"},
        // A label over two lines, drawn from its first.
        {"fn helper() -> u32 {\n    return (1.5 +\n      2.0);\n}\n" + sky_fn,
         "sky.wgsl:2:13: automatic conversions cannot convert `{AbstractFloat}` to `u32` (this expression has type "
         "{AbstractFloat})"},
        // Drawn columns past a tab and a two-byte character, placed by byte.
        {"fn sky(input: SkyInput) -> vec4<f32> {\n\t/* \u00e9 */ let v = 1; v = 2;\n    return input.color;\n}\n",
         "sky.wgsl:2:22: invalid left-hand side of assignment (cannot assign to this expression)"},
        {"fn sky(input: SkyInput) -> vec4<f32> { return input.color * " + deep + "; }\n",
         "sky.wgsl:1:188: brackets nest deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        auto compiled = compile_stage(pack_of("[sky]\nfile = 'sky.wgsl'\n", {{"sky.wgsl", c.source}}), StageKind::Sky,
                                      "sky.wgsl", translator);
        ASSERT_FALSE(compiled) << c.source;
        EXPECT_EQ(texts_of(compiled.error()), std::vector<std::string>{c.issue}) << c.source;
    }
}

// The renderer's missing capabilities are refused where the module uses
// them, not where a name merely spells one.
TEST(CompileStage, CapabilitiesAreRefusedByUseNotByName) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    struct Case {
        std::string source;
        std::vector<std::string> issues;
    };
    const Case cases[] = {
        {"var<immediate> tint: vec4<f32>;\nfn sky(input: SkyInput) -> vec4<f32> { return input.color * tint; }\n",
         {"sky.wgsl:1:5: the shader uses push constants, which Torvane does not allow"}},
        {"fn sky(input: SkyInput) -> vec4<f32> {\n    let x: f64 = 1.0lf;\n    return input.color * f32(x);\n}\n",
         {"sky.wgsl:2:12: the shader uses f64, which Torvane does not allow"}},
        // Subgroups need a newer SPIR-V than 1.0: refused as a capability, not in the SPIR-V checker's words;
        // a refusal is placed where the text first spells what it refuses.
        {"fn sky(input: SkyInput) -> vec4<f32> { return input.color * subgroupAdd(1.0); }\n",
         {"sky.wgsl:1:61: the shader uses subgroups, which Torvane does not allow"}},
        {"fn sky(input: SkyInput) -> vec4<f32> { let clip_distances = 0.5; return input.color * clip_distances; }\n", {}},
        // WGSL's own packing built-ins make the SPIR-V declare 8-bit integers.
        {"fn sky(input: SkyInput) -> vec4<f32> { return input.color * f32(unpack4xU8(7u).x); }\n", {}},
        // Valid text our reader must read as the translator does: a template's
        // end glued to an "=", and blank space past ASCII (a line separator).
        {"var<private> g: vec2<f32>=vec2(1.0);\nfn sky(input: SkyInput) -> vec4<f32> {\xe2\x80\xa8"
         "    let v: vec2<f32>=g; return input.color * v.x;\n}\n",
         {}},
        // An array's count as an expression in a declared type.
        {"const N = 3u;\nvar<private> w: array<f32, N + 1>;\n"
         "fn sky(input: SkyInput) -> vec4<f32> { return input.color * w[0]; }\n",
         {}},
        {"fn subgroupHelper() -> f32 { return 1.0; }\n"
         "fn sky(input: SkyInput) -> vec4<f32> { let push_constant = subgroupHelper(); return input.color * push_constant; }\n",
         {}},
    };
    for (const auto& c : cases) {
        auto compiled = compile_stage(pack_of("[sky]\nfile = 'sky.wgsl'\n", {{"sky.wgsl", c.source}}), StageKind::Sky,
                                      "sky.wgsl", translator);
        EXPECT_EQ(compiled ? std::vector<std::string>{} : texts_of(compiled.error()), c.issues) << c.source;
    }
}

TEST(CompileStage, OverItsBudgetIsSaidAndStillTranslated) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    const std::string tables = "[sky]\nfile = 'sky.wgsl'\n[[textures]]\nid = 'noise'\nfile = 'tex/noise.png'\n";
    // 65 reads, then plain statements up to 20001 expressions in all, the
    // game's own functions counted too.
    std::string reads = "fn reads() -> vec4<f32> {\n    var c = vec4<f32>(0.0);\n";
    for (int i = 0; i < 65; ++i) reads += "    c += textureSampleLevel(noise, noise_sampler, vec2<f32>(0.5), 0.0);\n";
    reads += "    return c;\n}\nfn sky(input: SkyInput) -> vec4<f32> { return input.color + reads() + filler(); }\n";
    auto source = [&](std::uint64_t lines) {
        std::string filler = "fn filler() -> vec4<f32> {\n    let a = 1.0;\n";
        for (std::uint64_t i = 0; i < lines; ++i) filler += fmt::format("    let z{} = a * a;\n", i);
        return reads + filler + "    return vec4<f32>(a);\n}\n";
    };
    auto count = [&](std::uint64_t lines) {
        auto module = wgsl::parse(compose_stage(pack_of(tables, {{"sky.wgsl", source(lines)}}), StageKind::Sky, "sky.wgsl").text);
        EXPECT_TRUE(module) << module.error().message;
        return module ? module->expressions : 0;
    };
    const auto base = count(0), per_line = count(1) - base;
    ASSERT_EQ(per_line, 3u);
    ASSERT_LT(base, 20001u);
    // `let z = a;` makes up the odd one or two.
    std::string text = source((20001 - base) / 3);
    for (std::uint64_t i = 0; i < (20001 - base) % 3; ++i) text.insert(text.find("    let a = 1.0;\n") + 17, fmt::format("    let o{} = a;\n", i));
    auto compiled = compile_stage(pack_of(tables, {{"sky.wgsl", text}}), StageKind::Sky, "sky.wgsl", translator);
    ASSERT_FALSE(compiled);
    EXPECT_EQ(texts_of(compiled.error()), (std::vector<std::string>{"sky.wgsl: 20001 expressions; a stage may hold 20000",
                                                                   "sky.wgsl: 65 texture reads; a stage may write 64"}));

    // One statement less and one read less: within the budget, compiled, counts kept.
    text.erase(text.find("    let z0 = a * a;\n"), 19);
    text.erase(text.find("    c += textureSampleLevel"), text.find('\n', text.find("    c += textureSampleLevel")) + 1 -
                                                                text.find("    c += textureSampleLevel"));
    compiled = compile_stage(pack_of(tables, {{"sky.wgsl", text}}), StageKind::Sky, "sky.wgsl", translator);
    ASSERT_TRUE(compiled) << texts_of(compiled.error()).front();
    EXPECT_EQ(compiled->texture_reads, 64u);
    EXPECT_LT(compiled->expressions, 20000u);
}

TEST(SpirvChecks, WordsCapabilitiesAndValidity) {
    EXPECT_EQ(spirv_words("AwIjBwAAAQA="), (std::vector<std::uint32_t>{0x07230203, 0x00010000}));
    EXPECT_FALSE(spirv_words("AwIj"));  // three bytes
    EXPECT_FALSE(spirv_words("A!Ij"));
    // A header, then OpCapability Shader and one more.
    auto with = [](std::uint32_t capability) {
        return std::vector<std::uint32_t>{0x07230203, 0x00010000, 0, 1, 0, (2u << 16) | 17, 1, (2u << 16) | 17, capability};
    };
    EXPECT_EQ(refused_capability(with(1)), std::nullopt);
    EXPECT_EQ(refused_capability(with(37)), std::nullopt);  // cube arrays
    EXPECT_EQ(refused_capability(with(10)), "f64");
    EXPECT_EQ(refused_capability(with(64)), "subgroups");
    EXPECT_EQ(refused_capability(with(2)), "primitive_index");
    // Capabilities without an OpCapability of their own: a PushConstant
    // variable, an output's Index, a resource variable of array type.
    auto then = [](std::vector<std::uint32_t> tail) {
        std::vector<std::uint32_t> words{0x07230203, 0x00010000, 0, 9, 0, (2u << 16) | 17, 1};
        words.insert(words.end(), tail.begin(), tail.end());
        return words;
    };
    EXPECT_EQ(refused_capability(then({(4u << 16) | 59, 2, 3, 9})), "push constants");
    EXPECT_EQ(refused_capability(then({(4u << 16) | 71, 3, 32, 1})), "dual-source blending");
    const std::vector<std::uint32_t> array_of_images{(4u << 16) | 28, 4, 1, 5, (4u << 16) | 32, 6, 0, 4};
    auto variable_of = [&](std::uint32_t pointer) {
        auto words = array_of_images;
        words.insert(words.end(), {(4u << 16) | 32, 8, 0, 1, (4u << 16) | 59, pointer, 7, 0});
        return then(words);
    };
    EXPECT_EQ(refused_capability(variable_of(6)), "binding arrays");
    EXPECT_EQ(refused_capability(variable_of(8)), std::nullopt);  // one image
    EXPECT_EQ(refused_capability(std::vector<std::uint32_t>{0x07230203, 0, 0, 1, 0, 0}), std::nullopt);  // a zero length ends the walk
    // A module with no memory model is not valid SPIR-V.
    EXPECT_TRUE(spirv_problem(with(1)));
}

// The validator is a module opened on first use: one that is missing or is
// not the validator fails with a sentence, and the built one answers both ways.
TEST(SpirvChecks, TheValidatorModuleLoadsOrSaysWhyNot) {
    const std::pair<std::string, std::string> unloadable[] = {
        {"/nonexistent/libtorvane-spirv-validator.so", "cannot open shared object file"},
        {"libm.so.6", "libm.so.6 has no symbol torvane_spirv_validate"},
    };
    for (const auto& [library, reason] : unloadable) {
        auto loaded = load_spirv_validator(library);
        ASSERT_FALSE(loaded) << library;
        const auto& message = loaded.error().message();
        EXPECT_TRUE(message.starts_with("The SPIR-V validator could not be loaded (")) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with("): install the launcher again to check shader packs.")) << message;
    }

    auto validator = load_spirv_validator("libtorvane-spirv-validator.so");
    ASSERT_TRUE(validator) << validator.error().message();
    // A library module needs no entry point: OpCapability Shader and Linkage, OpMemoryModel Logical GLSL450.
    const std::vector<std::uint32_t> valid = {0x07230203, 0x00010000, 0, 1, 0, (2u << 16) | 17, 1, (2u << 16) | 17, 5,
                                              (3u << 16) | 14, 0, 1};
    char* problem = nullptr;
    EXPECT_EQ(validator->validate(valid.data(), valid.size(), &problem), validator::valid);
    EXPECT_EQ(problem, nullptr);
    // Without its memory model.
    ASSERT_EQ(validator->validate(valid.data(), 9, &problem), validator::invalid);
    ASSERT_NE(problem, nullptr);
    EXPECT_NE(std::string(problem).find("MemoryModel"), std::string::npos) << problem;
    validator->release(problem);
    auto checked = spirv_validation(valid);
    ASSERT_TRUE(checked) << checked.error().message();
    EXPECT_EQ(*checked, std::nullopt);
}

// A translator folder of the test's own: a script that answers as told.
fs::path fake_translator(const support::TempDir& dir, std::string_view script) {
    auto folder = dir / "translator";
    fs::create_directories(folder);
    std::ofstream(folder / "translate.mjs") << script;
    return folder;
}

TEST(Translator, HangsAndCrashesFailOnlyTheirRequest) {
    support::TempDir dir;
    auto folder = fake_translator(dir, R"(
import fs from 'node:fs';
import readline from 'node:readline';
// Asked to end, it says so beside itself.
process.on('SIGTERM', () => { fs.writeFileSync(new URL('./terminated', import.meta.url), 'yes'); process.exit(0); });
const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const { wgsl } = JSON.parse(line);
  if (wgsl === 'hang') continue;
  if (wgsl === 'crash') process.exit(3);
  process.stdout.write(JSON.stringify({ output: 'ok ' + wgsl }) + '\n');
}
)");
    Translator translator(folder, std::chrono::seconds(2));
    struct Step {
        std::string wgsl;
        bool ok;
        std::string text;
    };
    const std::vector<Step> steps{{"a", true, "ok a"},
                                  {"hang", false, "the shader translator gave no answer in 2 seconds"},
                                  {"b", true, "ok b"},
                                  {"crash", false, "the shader translator stopped"},
                                  {"c", true, "ok c"}};
    for (const auto& step : steps) {
        auto got = translator.translate(step.wgsl, Target::Spirv);
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_EQ(got->ok, step.ok) << step.wgsl;
        EXPECT_EQ(got->text, step.text) << step.wgsl;
    }
    EXPECT_TRUE(fs::exists(folder / "terminated"));  // the hung child was asked first
}

TEST(Translator, APanicInTheWasmFailsOnlyItsRequest) {
    // The real translator script over a stand-in glue whose wasm traps when
    // asked: the script makes a fresh instance and answers on.
    auto real = translator_folder();
    ASSERT_TRUE(real);
    support::TempDir dir;
    auto folder = fake_translator(dir, "");
    fs::copy_file(*real / "translate.mjs", folder / "translate.mjs", fs::copy_options::overwrite_existing);
    auto bundle = folder / "node_modules" / "naga-wasm" / "dist" / "wasm";
    fs::create_directories(bundle);
    std::ofstream(bundle / "naga.js") << R"(
let wasm;
export function initSync({ module }) {
  wasm = new WebAssembly.Instance(module, {}).exports;
  globalThis.instances = (globalThis.instances ?? 0) + 1;
}
const handle = { free() {} };
export function parseWgsl(text) {
  if (text === 'panic') wasm.trap();
  return { ...handle, text };
}
export function validate(module) { return handle; }
export function writeMsl(module) { return `instance ${globalThis.instances}: ${module.text}`; }
)";
    // A module of two functions: `__wbindgen_start` does nothing, `trap` is `unreachable`.
    const unsigned char wasm[] = {0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
                                  0x03, 0x03, 0x02, 0x00, 0x00, 0x07, 0x1b, 0x02, 0x10, '_', '_', 'w', 'b', 'i', 'n',
                                  'd', 'g', 'e', 'n', '_', 's', 't', 'a', 'r', 't', 0x00, 0x00, 0x04, 't', 'r', 'a',
                                  'p', 0x00, 0x01, 0x0a, 0x08, 0x02, 0x02, 0x00, 0x0b, 0x03, 0x00, 0x00, 0x0b};
    std::ofstream(bundle / "naga_bg.wasm", std::ios::binary).write(reinterpret_cast<const char*>(wasm), sizeof wasm);
    Translator translator(folder, std::chrono::seconds(20));
    auto first = translator.translate("a", Target::Metal);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->text, "instance 1: a");
    auto panic = translator.translate("panic", Target::Metal);
    ASSERT_TRUE(panic);
    EXPECT_FALSE(panic->ok);
    EXPECT_TRUE(panic->text.starts_with("the translator stopped: ")) << panic->text;
    EXPECT_EQ(panic->refused_by, Step::Write);
    auto after = translator.translate("b", Target::Metal);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->text, "instance 2: b");
}

// Each backend is asked on its own, so every one that fails is said, and a
// text the translator no longer parses or validates once the values are in
// is the override step's. Here the real translator, but refusing as told for
// the options at their maximums.
TEST(CompileStage, EachBackendIsAskedOnItsOwn) {
    auto real = translator_folder();
    ASSERT_TRUE(real);
    std::ifstream in(*real / "translate.mjs");
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string call = "const format = request.format ?? 'spirv';\n";
    ASSERT_NE(script.find(call), std::string::npos);
    auto pack = pack_of("[sky]\nfile = 'sky.wgsl'\n[[options]]\nid = 'k'\nname = 'K'\ntype = 'int'\ndefault = 2\nmin = 0\nmax = 4\n",
                        {{"sky.wgsl", "override k: i32;\nfn sky(input: SkyInput) -> vec4<f32> { return input.color * f32(k); }\n"}});
    struct Case {
        std::string label;
        std::string answer;  // JavaScript: the answer at the maximums, or nothing to translate
        std::vector<std::string> refused;
    };
    const std::string no_metal = "if (format === 'metal') return { error: 'no Metal', phase: 'write' }; ";
    const Case cases[] = {
        {"SPIR-V its validator refuses, and Metal", "if (format === 'spirv') return { output: 'AAAAAA==' }; " + no_metal,
         {"Vulkan (SPIR-V) refuses it: ", "Metal refuses it: no Metal"}},
        {"no SPIR-V, HLSL refused",
         "if (format === 'spirv') return { error: 'no SPIR-V', phase: 'write' }; "
         "if (format === 'hlsl') return { error: 'no HLSL', phase: 'write' };",
         {"Vulkan (SPIR-V) refuses it: no SPIR-V", "DirectX 12 (HLSL) refuses it: no HLSL"}},
        {"Metal and HLSL", no_metal + "if (format === 'hlsl') return { error: 'no HLSL', phase: 'write' };",
         {"Metal refuses it: no Metal", "DirectX 12 (HLSL) refuses it: no HLSL"}},
        {"not valid with these values", "return { error: 'bad value', phase: 'validation', offset: 3 };",
         {"the override step refuses it: bad value"}},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        auto folder = fake_translator(dir, "");
        std::string changed = script;
        changed.insert(changed.find(call) + call.size(), "    if (text.includes('k: i32 = 4i;')) { " + c.answer + " }\n");
        std::ofstream(folder / "translate.mjs") << changed;
        fs::create_directory_symlink(*real / "node_modules", folder / "node_modules");
        Translator translator(folder);
        auto compiled = compile_stage(pack, StageKind::Sky, "sky.wgsl", translator);
        ASSERT_FALSE(compiled) << c.label;
        const auto texts = texts_of(compiled.error());
        ASSERT_EQ(texts.size(), c.refused.size()) << c.label << "\n" << fmt::format("{}", fmt::join(texts, "\n"));
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].starts_with("sky.wgsl: with the options at their maximums, " + c.refused[i]))
                << c.label << ": " << texts[i];
    }
}

TEST(Translator, AMissingTranslatorIsThePacksOneIssue) {
    support::TempDir dir;
    auto pack = pack_of("[sky]\nfile = 'sky.wgsl'\n[weather]\nfile = 'w.wgsl'\n",
                        {{"sky.wgsl", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n"},
                         {"w.wgsl", "fn weather(input: WeatherInput) -> vec4<f32> { return input.color; }\n"}});
    {
        support::ScopedEnv env{{"TORVANE_SHADER_TRANSLATOR", (dir / "none").string()}};
        auto checked = check_shader_pack(pack);
        ASSERT_FALSE(checked);
        EXPECT_EQ(texts_of(checked.error()),
                  std::vector<std::string>{"torvane-shaders.toml: the shader translator could not start: no "
                                           "wgsl-translator folder holds translate.mjs (TORVANE_SHADER_TRANSLATOR names one)"});
    }
    // Node missing from PATH: the child cannot start, and that is said once.
    auto folder = fake_translator(dir, "");
    support::ScopedEnv env{{"PATH", (dir / "empty").string()}};
    Translator translator(folder);
    auto checked = check_shader_pack(pack, translator);
    ASSERT_FALSE(checked);
    ASSERT_EQ(checked.error().size(), 1u);
    EXPECT_EQ(checked.error()[0].text(),
              "torvane-shaders.toml: the shader translator could not start: No such file or directory (os error 2)");
}

}  // namespace
