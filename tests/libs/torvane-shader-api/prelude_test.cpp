/*
 * Composes WGSL stages from small manifests and in-memory files, then checks which parts a stage
 * holds, in what order and with what text. Helpers turn manifest tables into a pack and read a
 * composed stage back by part name and byte range. The prelude opens a stage, the pack's sources
 * follow, and the generated entries close it. The last test goes the other way and maps byte
 * offsets in the joined text to a part, line and column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "torvane-shader-api/prelude.hpp"

namespace {

using namespace torvane_shader_api;

// The header keys are written here, so `tables` follows them and may hold top-level keys such as
// `shared` before its first table. A manifest that does not parse records a failure but does not
// stop the test, which goes on with a default Manifest.
ShaderPack pack_of(std::string_view tables, PackFiles files, std::string_view api = "0.1") {
    auto manifest = parse_manifest(
        fmt::format("schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '{}'\n{}", api, tables));
    if (!manifest) ADD_FAILURE() << manifest.error().message();
    return {manifest ? *manifest : Manifest{}, std::move(files)};
}

std::vector<std::string> names(const ComposedStage& stage) {
    std::vector<std::string> out;
    for (const auto& part : stage.parts) out.push_back(part.name);
    return out;
}

// The view points into `stage.text`, so the stage must outlive it: callers keep the stage in a
// named variable. An unknown name gives an empty view, which differs from a real part, since even
// an empty source holds one line feed.
std::string_view text_of(const ComposedStage& stage, std::string_view name) {
    for (const auto& part : stage.parts)
        if (part.name == name) return std::string_view(stage.text).substr(part.start, part.end - part.start);
    return {};
}

// Walks the parts with a running offset: a part must start where the one before it ended, and the
// final end must be the text's size. Parts of 0..10 and 12..20 would fail at the second, since 12
// is not 10.
void expect_tiled(const ComposedStage& stage) {
    std::uint64_t at = 0;
    for (const auto& part : stage.parts) {
        EXPECT_EQ(part.start, at) << part.name;
        // Leaves the helper on an empty part, so that `part.end - 1` below cannot wrap around at
        // zero.
        ASSERT_GT(part.end, part.start) << part.name;
        EXPECT_EQ(stage.text[part.end - 1], '\n') << part.name;
        at = part.end;
    }
    EXPECT_EQ(at, stage.text.size());
}

TEST(Compose, SkyStageIsPreludeFileAndEntries) {
    auto pack = pack_of("[sky]\nfile = 'sky.wgsl'\n", {{"sky.wgsl", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }"}});
    auto stage = compose_stage(pack, StageKind::Sky, "sky.wgsl");
    EXPECT_EQ(names(stage), (std::vector<std::string>{"<prelude>", "sky.wgsl", "<entries>"}));
    expect_tiled(stage);
    // The file lacked its last line feed: it gets one, and the entries start on a line of their own.
    EXPECT_EQ(text_of(stage, "sky.wgsl"), "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n");
    EXPECT_TRUE(text_of(stage, "<prelude>").starts_with("// Torvane shader API prelude (docs/api/shaders-reference.md)\nstruct Frame {\n    view: mat4x4<f32>,\n"));
    EXPECT_NE(text_of(stage, "<prelude>").find("struct SkyInput {\n    direction: vec3<f32>,\n    color: vec4<f32>,\n}\n@group(3) @binding(0) var<uniform> frame: Frame;\n"),
              std::string_view::npos);
    EXPECT_EQ(text_of(stage, "<entries>"), entry_text(StageKind::Sky, false));
}

TEST(Compose, SourcesComeOnceInTheirOrder) {
    struct Case {
        std::string tables;
        StageKind kind;
        std::string file;
        std::vector<std::string> parts;
    };
    // Traced for the second case: `common.wgsl` is shared, `wave.wgsl` and `m.wgsl` come from the
    // material, and of the vertex stage's files only `vlib.wgsl` is new, so it precedes `v.wgsl`.
    // In the third case the vertex stage alone does not take in the material's file.
    std::vector<Case> cases{
        // The stage file listed in `shared` comes once, as the stage file, after the other shared files.
        {"shared = ['lib.wgsl', 'sky.wgsl', 'noise.wgsl']\n[sky]\nfile = 'sky.wgsl'\nfiles = ['noise.wgsl', 'extra.wgsl']\n",
         StageKind::Sky, "sky.wgsl", {"<prelude>", "lib.wgsl", "noise.wgsl", "extra.wgsl", "sky.wgsl", "<entries>"}},
        // The material module holds the vertex stage's files, minus those it has already.
        {"shared = ['common.wgsl']\n[material]\nfile = 'm.wgsl'\nfiles = ['wave.wgsl']\n"
         "[vertex]\nfile = 'v.wgsl'\nfiles = ['common.wgsl', 'wave.wgsl', 'vlib.wgsl']\n",
         StageKind::Material, "m.wgsl", {"<prelude>", "common.wgsl", "wave.wgsl", "m.wgsl", "vlib.wgsl", "v.wgsl", "<entries>"}},
        {"[material]\nfile = 'm.wgsl'\n[vertex]\nfile = 'v.wgsl'\n", StageKind::Vertex, "v.wgsl",
         {"<prelude>", "v.wgsl", "<entries>"}},
        // A post stage takes the files of the first pass that reads its file.
        {"[[post]]\nfile = 'a.wgsl'\nfiles = ['x.wgsl']\noutput = 'o'\n[[post]]\nfile = 'b.wgsl'\nfiles = ['y.wgsl']\n",
         StageKind::Post, "b.wgsl", {"<prelude>", "y.wgsl", "b.wgsl", "<entries>"}},
    };
    for (const auto& c : cases) {
        auto stage = compose_stage(pack_of(c.tables, {}), c.kind, c.file);
        EXPECT_EQ(names(stage), c.parts) << c.tables;
        expect_tiled(stage);  // missing files are empty parts of one line feed
    }
}

TEST(Compose, UnreadableSourceIsAnEmptyPart) {
    // The byte 0xFF occurs nowhere in valid UTF-8, so the whole source is dropped, the readable
    // `fn ` before it included.
    auto pack = pack_of("[sky]\nfile = 'sky.wgsl'\n", {{"sky.wgsl", "fn \xff"}});
    auto stage = compose_stage(pack, StageKind::Sky, "sky.wgsl");
    EXPECT_EQ(text_of(stage, "sky.wgsl"), "\n");
}

TEST(Compose, PackResourcesFollowThePrelude) {
    auto pack = pack_of(
        "[sky]\nfile = 's.wgsl'\n"
        "[[textures]]\nid = 'sky_noise'\nfile = 'a.png'\n[[textures]]\nid = 'clouds'\nfile = 'b.png'\n"
        "[[post]]\nfile = 'p1.wgsl'\noutput = 'bloom'\nscale = 0.5\n[[post]]\nfile = 'p2.wgsl'\noutput = 'bloom'\nscale = 0.5\n"
        "[[post]]\nfile = 'p3.wgsl'\noutput = 'blur'\n[[post]]\nfile = 'p4.wgsl'\n",
        {});
    // Texture number i in manifest order takes binding 16 + i and its sampler 24 + i, so `clouds`,
    // at index 1, gets 17 and 25.
    const std::string textures =
        "@group(3) @binding(16) var sky_noise: texture_2d<f32>;\n@group(3) @binding(24) var sky_noise_sampler: sampler;\n"
        "@group(3) @binding(17) var clouds: texture_2d<f32>;\n@group(3) @binding(25) var clouds_sampler: sampler;\n";
    // Outputs are numbered from 32 by first appearance. Two passes write `bloom` but it is
    // declared once, so `blur` takes 33; the pass without an output adds nothing.
    const std::string outputs =
        "@group(3) @binding(32) var bloom: texture_2d<f32>;\n@group(3) @binding(33) var blur: texture_2d<f32>;\n";
    auto sky_stage = compose_stage(pack, StageKind::Sky, "s.wgsl");
    auto sky = text_of(sky_stage, "<prelude>");
    EXPECT_TRUE(sky.ends_with(textures)) << sky.substr(sky.size() - 300);
    auto post_stage = compose_stage(pack, StageKind::Post, "p2.wgsl");
    auto post = text_of(post_stage, "<prelude>");
    EXPECT_TRUE(post.ends_with(textures + outputs));
    EXPECT_EQ(post_outputs(pack.manifest), (std::vector<std::pair<std::string, float>>{{"bloom", 0.5f}, {"blur", 1.0f}}));
}

// The bool passed to `stage_prelude` and `entry_text` selects API 0.2 when true.
TEST(Compose, ApiChangesOnlyItsParts) {
    auto prelude_0_1 = stage_prelude(StageKind::Material, false);
    auto prelude_0_2 = stage_prelude(StageKind::Material, true);
    EXPECT_TRUE(prelude_0_2.starts_with("// Torvane shader API 0.2 prelude (docs/api/shaders-reference-0.2.md)\n"));
    EXPECT_EQ(prelude_0_1.find("    hdr: u32,\n"), std::string::npos);
    EXPECT_NE(prelude_0_2.find("    shadow_center_texel: f32,\n    hdr: u32,\n    headroom: f32,\n    paper_white: f32,\n"
                               "    peak: f32,\n    black_level: f32,\n}\n"),
              std::string::npos);
    EXPECT_EQ(prelude_0_1.find("fn torvane_decode("), std::string::npos);
    EXPECT_NE(prelude_0_2.find("fn torvane_decode("), std::string::npos);
    EXPECT_NE(entry_text(StageKind::Sky, false), entry_text(StageKind::Sky, true));
    EXPECT_EQ(entry_text(StageKind::Tonemap, false), entry_text(StageKind::Tonemap, true));
}

TEST(Compose, MaterialPreludeAndEntries) {
    auto prelude = stage_prelude(StageKind::Material, false);
    auto order = [&](std::string_view a, std::string_view b) {
        auto at = prelude.find(a);
        return at != std::string::npos && at < prelude.find(b);
    };
    EXPECT_TRUE(order("struct MaterialInput {", "struct Surface {"));
    EXPECT_TRUE(order("struct Surface {", "struct VertexInput {"));
    EXPECT_TRUE(order("struct VertexInput {", "struct DisplacementInput {"));
    EXPECT_TRUE(order("@group(3) @binding(4) var shadow_sampler", "@group(3) @binding(7) var shadow_map_translucent"));
    // Text order is not binding order here: binding 8 is declared before binding 6.
    EXPECT_TRUE(order("@group(3) @binding(8) var shadow_color", "@group(3) @binding(6) var opaque_depth"));
    EXPECT_TRUE(order("fn block_pbr_size(", "fn shadow_distort("));

    // A fixed length in bytes: a change to the stub text must change this number too.
    EXPECT_EQ(block_stubs().size(), 470u);
    EXPECT_TRUE(entry_text(StageKind::Material, false).starts_with(block_stubs()));
    EXPECT_TRUE(entry_text(StageKind::Material, true).starts_with(block_stubs()));
    // An empty `[displacement]` table is enough to append the displacement entry; without the
    // table the entries end where `entry_text` does.
    auto with = pack_of("[material]\nfile = 'm.wgsl'\n[displacement]\n", {});
    auto without = pack_of("[material]\nfile = 'm.wgsl'\n", {});
    auto with_stage = compose_stage(with, StageKind::Material, "m.wgsl");
    auto without_stage = compose_stage(without, StageKind::Material, "m.wgsl");
    EXPECT_EQ(text_of(with_stage, "<entries>"),
              std::string(entry_text(StageKind::Material, false)) + std::string(displacement_entry()));
    EXPECT_EQ(text_of(without_stage, "<entries>"), entry_text(StageKind::Material, false));
}

TEST(Locate, OffsetsMapToTheirPart) {
    auto pack = pack_of("shared = ['lib.wgsl']\n[sky]\nfile = 'sky.wgsl'\n",
                        {{"lib.wgsl", "// one\n// two\nfn é() {}\n"}, {"sky.wgsl", "x\n"}});
    auto stage = compose_stage(pack, StageKind::Sky, "sky.wgsl");
    auto lib = stage.parts[1].start;
    struct Case {
        std::uint64_t offset;
        StageLocation want;
    };
    std::vector<Case> cases{
        {0, {"<prelude>", 1, 1}},
        {lib, {"lib.wgsl", 1, 1}},
        {lib + 14 + 4, {"lib.wgsl", 3, 5}},
        {lib + 14 + 6, {"lib.wgsl", 3, 7}},  // columns count bytes: é is two
        {stage.parts[2].start + 1, {"sky.wgsl", 1, 2}},
        {stage.text.size(), {"<entries>", 1 + static_cast<std::uint64_t>(std::ranges::count(text_of(stage, "<entries>"), '\n')), 1}},
        {stage.text.size() + 100, {"<entries>", 1 + static_cast<std::uint64_t>(std::ranges::count(text_of(stage, "<entries>"), '\n')), 1}},
    };
    for (const auto& c : cases) {
        auto got = locate_in_stage(stage, c.offset);
        EXPECT_EQ(got.part, c.want.part) << c.offset;
        EXPECT_EQ(got.line, c.want.line) << c.offset;
        EXPECT_EQ(got.column, c.want.column) << c.offset;
    }
}

}  // namespace
