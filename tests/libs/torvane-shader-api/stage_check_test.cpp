/*
 * Runs stage sources through the translator and compares the reported issues, as text, with the
 * exact list expected. A case is a manifest fragment, a stage kind and one source file; the
 * helpers build the pack, call the check and flatten its error list to strings. The tests that
 * need the translator look it up first and fail there if it is not found. The last two tests read
 * the function list that a successful check returns and the text form of a single issue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/translate/translator.hpp"

namespace {

using namespace torvane_shader_api;

// The line feed at the end puts a declaration appended by a case on a line of its own.
constexpr std::string_view sky_fn = "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n";
constexpr std::string_view material_fn = "fn material(input: MaterialInput) -> Surface { return Surface(block_texture(input.uv)); }\n";

// A bad manifest is recorded as a failure and replaced by a default one, so later failures in the
// same test may only be its consequence.
ShaderPack pack_of(std::string_view tables, PackFiles files, std::string_view api = "0.1") {
    auto manifest = parse_manifest(
        fmt::format("schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '{}'\n{}", api, tables));
    if (!manifest) ADD_FAILURE() << manifest.error().message();
    return {manifest ? *manifest : Manifest{}, std::move(files)};
}

// An accepted stage gives an empty list, so one comparison covers both outcomes: `want` is `{}`
// for a source that must pass.
std::vector<std::string> issues_of(const ShaderPack& pack, StageKind kind, std::string_view file, Translator& translator) {
    auto checked = check_stage_source(pack, kind, file, translator);
    if (checked) return {};
    std::vector<std::string> out;
    for (const auto& issue : checked.error()) out.push_back(issue.text());
    return out;
}

using Issues = std::vector<std::string>;

TEST(StageInterface, EveryBreachIsReported) {
    auto folder = translator_folder();
    // Ends the test before `*folder` is read below; an empty result must not be dereferenced.
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    const std::string sky = "[sky]\nfile = 'sky.wgsl'\n";
    const std::string material = "[material]\nfile = 'm.wgsl'\n";
    // The option's type decides which override type is right: `f32` for float, `i32` for int and
    // `u32` for choice, as the cases below show.
    const std::string float_option =
        "[[options]]\nid = 'strength'\nname = 'S'\ntype = 'float'\ndefault = 1.0\nmin = 0.0\nmax = 2.0\nstep = 0.5\n";
    const std::string int_option = "[[options]]\nid = 'n'\nname = 'N'\ntype = 'int'\ndefault = 1\nmin = 0\nmax = 4\n";
    const std::string choice_option = "[[options]]\nid = 'n'\nname = 'N'\ntype = 'choice'\nvalues = ['a', 'b']\ndefault = 'a'\n";
    struct Case {
        std::string tables;
        StageKind kind;
        std::string file;
        std::string source;
        // Compared whole, so the number and order of the issues count as well as their words.
        Issues want;
    };
    // Function types are printed without parameter names and with aliases spelled out, so `vec4f`
    // shows as `vec4<f32>`. Reserved names come sorted, `torvane_` first, though the source
    // declares `torvane_b` first. Located issues count lines in the pack's own file, not in the
    // composed stage: `let bb = foo(a);` is on the file's third line, and after four spaces of
    // indent `foo` starts at column 14. An untyped `2 * 1u` is `u32`, as the abstract 2 takes the
    // other operand's type.
    std::vector<Case> cases{
        {sky, StageKind::Sky, "sky.wgsl", std::string(sky_fn), {}},
        {sky, StageKind::Sky, "sky.wgsl", "fn sky(input: SkyInput) { }\n",
         {"sky.wgsl: `fn sky(SkyInput) -> ()` should be `fn sky(input: SkyInput) -> vec4<f32>`"}},
        {sky, StageKind::Sky, "sky.wgsl", "fn sky(input: SkyInput, t: f32) -> vec4f { return input.color; }\n",
         {"sky.wgsl: `fn sky(SkyInput, f32) -> vec4<f32>` should be `fn sky(input: SkyInput) -> vec4<f32>`"}},
        {material + "[displacement]\n", StageKind::Material, "m.wgsl", "fn other() {}\n",
         {"m.wgsl: defines no `fn material(input: MaterialInput) -> Surface`",
          "m.wgsl: defines no `fn displacement(input: DisplacementInput) -> f32`"}},
        {sky, StageKind::Sky, "sky.wgsl",
         std::string(sky_fn) + "@fragment fn main() -> @location(0) vec4<f32> { return vec4<f32>(1.0); }\n"
                               "@group(0) @binding(0) var t: texture_2d<f32>;\n",
         {"sky.wgsl: declares the entry point `main`: a stage is a function, Torvane adds the entry points",
          "sky.wgsl: declares the binding `t`: a stage reads only the resources of its prelude"}},
        // An entry point is no function of the stage's: its torvane_ name is told once, as an entry point.
        {sky, StageKind::Sky, "sky.wgsl",
         std::string(sky_fn) + "@fragment fn torvane_main() -> @location(0) vec4<f32> { return vec4<f32>(1.0); }\n",
         {"sky.wgsl: declares the entry point `torvane_main`: a stage is a function, Torvane adds the entry points"}},
        // The prelude's own torvane_ names and the block stubs' are not the pack's.
        {material, StageKind::Material, "m.wgsl",
         std::string(material_fn) + "fn torvane_b() {}\nstruct torvane_a { x: f32 }\nconst torvane_: f32 = 1.0;\n",
         {"m.wgsl: `torvane_`: names starting with torvane_ are Torvane's",
          "m.wgsl: `torvane_a`: names starting with torvane_ are Torvane's",
          "m.wgsl: `torvane_b`: names starting with torvane_ are Torvane's"}},
        {sky + float_option, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override strength: i32;\n",
         {"sky.wgsl: `override strength: i32`: option \"strength\" is a float, so its override is `f32`"}},
        {sky + choice_option, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override n: u32;\n", {}},
        {sky + int_option, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override n: u32;\n",
         {"sky.wgsl: `override n: u32`: option \"n\" is a int, so its override is `i32`"}},
        // An override without a type takes its initializer's, as the translator types it.
        {sky + choice_option, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override n = (1u);\n", {}},
        {sky + choice_option, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override n = 2 * 1u;\n", {}},
        {sky + int_option, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override n = 1.0 < 2.0;\n",
         {"sky.wgsl: `override n: bool`: option \"n\" is a int, so its override is `i32`"}},
        {sky + choice_option, StageKind::Sky, "sky.wgsl",
         std::string(sky_fn) + "const levels = array(0u, 1u, 2u);\noverride n = levels[2];\n", {}},
        {sky + choice_option, StageKind::Sky, "sky.wgsl",
         std::string(sky_fn) + "struct Cfg { p: u32, q: f32 }\nconst cfg = Cfg(1u, 0.5);\noverride n = cfg.p;\n", {}},
        {sky + choice_option, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override n = dot4U8Packed(1u, 2u);\n", {}},
        {sky + float_option, StageKind::Sky, "sky.wgsl",
         std::string(sky_fn) + "override strength = mat2x2(1.0, 0.0, 0.0, 1.0)[0].x;\n", {}},
        {sky + int_option, StageKind::Sky, "sky.wgsl",
         std::string(sky_fn) + "struct Cfg { p: u32, q: f32 }\nconst cfg = Cfg(1u, 0.5);\noverride n = cfg.q;\n",
         {"sky.wgsl: `override n: f32`: option \"n\" is a int, so its override is `i32`"}},
        {sky, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override k: f32 = 1.0;\n", {}},
        {sky, StageKind::Sky, "sky.wgsl", std::string(sky_fn) + "override k: f32;\n",
         {"sky.wgsl: `override k` has no default and no [[options]] entry"}},
        // Syntax: one located issue in the translator's words, no interface check.
        {sky, StageKind::Sky, "sky.wgsl", "fn other() {}\n\nfn sky(input: SkyInput) -> vec4<f32> { return input.color }}\n",
         {"sky.wgsl:3:59: expected `;`, found \"}\""}},
        // A name defined nowhere: located with its label, and the missing `fn sky` is not looked for.
        {sky, StageKind::Sky, "sky.wgsl", "fn other() -> f32 {\n    let a = 1.0;\n    let bb = foo(a);\n    return bb;\n}\n",
         {"sky.wgsl:3:14: no definition in scope for identifier: `foo` (unknown identifier)"}},
        // A texture whose sampler's name another texture takes: the prelude cannot compile alone.
        {sky + "[[textures]]\nid = 'a'\nfile = 'a.png'\n[[textures]]\nid = 'a_sampler'\nfile = 'b.png'\n", StageKind::Sky,
         "sky.wgsl", std::string(sky_fn), {"sky.wgsl: the stage prelude does not compile: redefinition of `a_sampler`"}},
    };
    for (const auto& c : cases) {
        // The source goes in under `c.file`, the same path the manifest fragment names; under
        // another path the stage would be composed with an empty part.
        auto pack = pack_of(c.tables, {{c.file, c.source}});
        EXPECT_EQ(issues_of(pack, c.kind, c.file, translator), c.want) << c.source;
    }
}

// `material_fn` calls `block_texture` without defining it, so the check succeeds only if the
// composed module supplies that function.
TEST(StageInterface, MaterialStageReadsTheAtlasThroughTheStubs) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    auto pack = pack_of("[material]\nfile = 'm.wgsl'\n", {{"m.wgsl", std::string(material_fn)}});
    auto checked = check_stage_source(pack, StageKind::Material, "m.wgsl", translator);
    // Guards `checked->functions` below; a failed result holds issues instead.
    ASSERT_TRUE(checked);
    // The whole module has the entry point and the readers the entry part defines.
    auto entry = std::ranges::find(checked->functions, "torvane_fs_material", &wgsl::Function::name);
    // An absent name gives the end iterator, which must not be dereferenced.
    ASSERT_NE(entry, checked->functions.end());
    EXPECT_EQ(entry->stage, "fragment");
}

// A location is printed only when one is given: 3 and 14 become `:3:14`, and an issue without them
// keeps just the file and the message.
TEST(StageInterface, IssueText) {
    EXPECT_EQ((Issue{"sky.wgsl", "m", 3, 14}.text()), "sky.wgsl:3:14: m");
    EXPECT_EQ((Issue{"sky.wgsl", "m"}.text()), "sky.wgsl: m");
}

}  // namespace
