/*
 * Checks how textures are decoded and how whole packs are judged, using input built in memory. A
 * Png description goes through png_bytes to become file bytes, which reach check_texture directly
 * or sit in a pack's file map; pack_of joins manifest text and that map for check_shader_pack.
 * Failures are compared by exact text and, for packs, by the order of the issues, so rewording or
 * reordering them breaks a test.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "torvane-shader-api/check.hpp"

namespace {

using namespace torvane_shader_api;

// A PNG written chunk by chunk, so a header can claim what its data is not.
struct Png {
    // Written to the header as given and never compared with rows, so a 60000×60000 image can
    // carry no pixels.
    std::uint32_t width = 1, height = 1;
    int depth = 8, colour = 6;  // 6 RGBA, 0 grey, 3 palette
    // Each row starts with a filter byte, 0 for none: a 2×1 image in 16-bit grey takes 1 + 2 * 2 =
    // 5 bytes.
    std::string rows;           // filter bytes included
    std::vector<std::pair<std::string, std::string>> extra;  // chunks before IDAT
};

// PNG stores its integers big-endian; each cast keeps the low eight bits, so 2049 becomes 00 00 08
// 01.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& body) {
    std::string typed = type + body;
    // The CRC covers type and body, while the length in front counts the body alone.
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return be32(static_cast<std::uint32_t>(body.size())) + typed + be32(static_cast<std::uint32_t>(crc));
}

std::string png_bytes(const Png& png) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header = be32(png.width) + be32(png.height);
    // The three zeros are the compression method, the filter method and no interlacing.
    header += {static_cast<char>(png.depth), static_cast<char>(png.colour), 0, 0, 0};
    out += chunk("IHDR", header);
    for (const auto& [type, body] : png.extra) out += chunk(type, body);
    // compressBound gives the worst case to allocate; compress then overwrites size with the real
    // length, and the resize drops the unused tail, which would otherwise end up inside IDAT.
    uLongf size = compressBound(static_cast<uLong>(png.rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(png.rows.data()),
             static_cast<uLong>(png.rows.size()));
    packed.resize(size);
    out += chunk("IDAT", packed);
    return out + chunk("IEND", "");
}

Png png(std::uint32_t width, std::uint32_t height, int depth, int colour, std::string rows,
        std::vector<std::pair<std::string, std::string>> extra = {}) {
    return {width, height, depth, colour, std::move(rows), std::move(extra)};
}

std::string rgba_rows(std::uint32_t width, std::uint32_t height) {
    std::string rows;
    // The filter byte is added as a char because a "\0" literal would count as an empty string. A
    // 2×1 image gets 1 + 2 * 4 = 9 bytes.
    for (std::uint32_t y = 0; y < height; ++y) rows += '\0' + std::string(std::size_t{width} * 4, '\x7f');
    return rows;
}

TEST(Textures, DecodeToEightBitRgba) {
    struct Case {
        std::string name;
        Png png;
        std::vector<std::uint8_t> rgba;
    };
    // Rows with a NUL in them need the explicit length, or the string would stop at the filter
    // byte. In the palette case tRNS covers index 0 alone, so that pixel gets alpha 0x80 and index
    // 1 falls back to 255.
    std::vector<Case> cases{
        {"16-bit grey keeps the high byte", png(2, 1, 16, 0, std::string("\0\x12\x34\xab\xcd", 5)), {0x12, 0x12, 0x12, 255, 0xab, 0xab, 0xab, 255}},
        {"palette with tRNS keeps its alpha",
         png(2, 1, 8, 3, std::string("\0\x00\x01", 3), {{"PLTE", "\x10\x20\x30\x40\x50\x60"}, {"tRNS", "\x80"}}),
         {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 255}},
        {"RGBA unchanged", png(1, 1, 8, 6, std::string("\0\x01\x02\x03\x04", 5)), {1, 2, 3, 4}},
        {"16-bit RGBA keeps the high bytes", png(1, 1, 16, 6, std::string("\0\x01\xff\x02\xff\x03\xff\x04\xff", 9)), {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        auto image = check_texture(png_bytes(c.png));
        ASSERT_TRUE(image) << c.name << ": " << image.error();
        EXPECT_EQ(image->width, c.png.width);
        EXPECT_EQ(image->rgba, c.rgba) << c.name;
    }
    // The limit is inclusive: 2048 on both sides passes here, and 2049 on one side is refused in
    // the next test.
    auto largest = check_texture(png_bytes(png(2048, 2048, 8, 6, rgba_rows(2048, 2048))));
    ASSERT_TRUE(largest) << largest.error();
    EXPECT_EQ(largest->rgba.size(), 2048u * 2048 * 4);
}

TEST(Textures, RefusedBeforeAnyBuffer) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    // The 2×2 image with one row has a valid header but 9 of its 18 bytes of rows. Cutting at 20
    // bytes leaves the signature (8), the chunk length (4), its type (4) and the width (4), so the
    // height is already gone.
    std::vector<Case> cases{
        {png_bytes(png(2049, 1, 8, 6, rgba_rows(2049, 1))), "2049×1; a texture is at most 2048×2048"},
        // No pixel data: the size alone refuses it, nothing is allocated for it.
        {png_bytes(png(60000, 60000, 8, 6, "")), "60000×60000; a texture is at most 2048×2048"},
        {"not a png", "Not a PNG file"},
        {png_bytes(png(2, 2, 8, 6, rgba_rows(2, 1))), "Not enough image data"},
        // Cut inside its header: the reader's own sentence, not libpng's.
        {png_bytes(png(2, 2, 8, 6, rgba_rows(2, 2))).substr(0, 20), "unexpected end of file"},
    };
    for (const auto& c : cases) {
        auto image = check_texture(c.bytes);
        ASSERT_FALSE(image) << c.message;
        EXPECT_EQ(image.error(), c.message);
    }
}

// The fixed keys come first because TOML top-level keys must precede any table; tables may
// therefore open with one more such key, as shared does below.
ShaderPack pack_of(std::string_view tables, PackFiles files) {
    auto manifest = parse_manifest(fmt::format("schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '0.1'\n{}", tables));
    // A fatal ASSERT cannot be used in a function that returns a value, so a bad manifest is
    // recorded as a failure and the test goes on with an empty one.
    if (!manifest) ADD_FAILURE() << manifest.error().message();
    return {manifest ? *manifest : Manifest{}, std::move(files)};
}

std::vector<std::string> texts_of(const std::vector<Issue>& issues) {
    std::vector<std::string> out;
    for (const auto& issue : issues) out.push_back(issue.text());
    return out;
}

// The smallest stage functions with the signatures that the checker's messages quote.
constexpr std::string_view sky_fn = "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n";
constexpr std::string_view material_fn = "fn material(input: MaterialInput) -> Surface { return Surface(input.albedo); }\n";
constexpr std::string_view vertex_fn = "fn vertex(input: VertexInput) -> vec3<f32> { return input.position; }\n";

// Starts with its own [[options]] header and ends with a newline, so several can be joined in one
// manifest.
std::string float_option(std::string_view id) {
    return fmt::format("[[options]]\nid = '{}'\nname = 'S'\ntype = 'float'\ndefault = 1.0\nmin = 0.0\nmax = 2.0\nstep = 0.5\n", id);
}

TEST(PackCheck, StagesInOrderThenOptionsThenTextures) {
    const std::string stages = "[sky]\nfile = 'sky.wgsl'\n[material]\nfile = 'm.wgsl'\n[vertex]\nfile = 'v.wgsl'\n";
    // Failing stages: sky's issues, then the vertex stage's (checked before the material), then the
    // material's; an option without an override says nothing while a stage fails, a texture still does.
    auto failing = check_shader_pack(pack_of(
        stages + float_option("unused") + "[[textures]]\nid = 'noise'\nfile = 'tex/a.png'\n",
        {{"sky.wgsl", "fn nope() {}\n"}, {"m.wgsl", "fn nope2() {}\n"}, {"v.wgsl", "fn nope3() {}\n"},
         {"tex/a.png", png_bytes(png(2049, 1, 8, 6, rgba_rows(2049, 1)))}}));
    ASSERT_FALSE(failing);
    // Comparing the whole list also proves that nothing was said about the option "unused".
    EXPECT_EQ(texts_of(failing.error()),
              (std::vector<std::string>{"sky.wgsl: defines no `fn sky(input: SkyInput) -> vec4<f32>`",
                                        "v.wgsl: defines no `fn vertex(input: VertexInput) -> vec3<f32>`",
                                        "m.wgsl: defines no `fn material(input: MaterialInput) -> Surface`",
                                        "tex/a.png: 2049×1; a texture is at most 2048×2048"}));

    // shared has to stand before stages, or it would become a key of the [sky] table.
    auto options = check_shader_pack(pack_of(
        "shared = ['lib.wgsl']\n" + stages + float_option("shared_one") + "[[options]]\nid = 'size'\nname = 'R'\ntype = 'int'\ndefault = 1024\nmin = 256\nmax = 4096\n" + float_option("x") +
            float_option("only_shadow") +
            "[shadow]\nresolution_option = 'size'\noption = 'only_shadow'\n",
        {{"lib.wgsl", "override shared_one: f32 = 1.0;\n"}, {"sky.wgsl", std::string(sky_fn)},
         {"m.wgsl", std::string(material_fn)}, {"v.wgsl", std::string(vertex_fn)}}));
    ASSERT_FALSE(options);
    // shared_one is satisfied by the override in lib.wgsl, and size passes without one as the
    // shadow's resolution_option. Being named as the shadow's option does not excuse only_shadow.
    EXPECT_EQ(texts_of(options.error()),
              (std::vector<std::string>{"torvane-shaders.toml: option \"x\": no stage declares `override x: f32`",
                                        "torvane-shaders.toml: option \"only_shadow\": no stage declares `override only_shadow: f32`"}));
}

TEST(PackCheck, AGoodPackIsVerified) {
    auto verified = check_shader_pack(pack_of(
        "[[post]]\nfile = 'a.wgsl'\nname = 'Bloom'\noutput = 'bloom'\n[[post]]\nfile = 'b.wgsl'\n"
        "[material]\nfile = 'm.wgsl'\nfog = false\n"
        "[[textures]]\nid = 'noise'\nfile = 'n.png'\nfilter = 'nearest'\n",
        {{"a.wgsl", "fn post(input: PostInput) -> vec4<f32> { return input.color; }\n"},
         {"b.wgsl", "fn post(input: PostInput) -> vec4<f32> { return textureSample(bloom, linear_sampler, input.uv); }\n"},
         {"m.wgsl", std::string(material_fn)},
         {"n.png", png_bytes(png(1, 1, 8, 6, std::string("\0\x01\x02\x03\x04", 5)))}}));
    // The streamed text is evaluated on failure alone, so error() is not called on a verified
    // pack.
    ASSERT_TRUE(verified) << texts_of(verified.error()).front();
    std::vector<std::string> labels;
    for (const auto& stage : verified->stages) labels.push_back(stage.label);
    // The material comes first although the manifest lists the post stages before it. A post stage
    // is labelled by its name if it has one, otherwise by its file.
    EXPECT_EQ(labels, (std::vector<std::string>{"m.wgsl", "Bloom", "b.wgsl"}));
    ASSERT_EQ(verified->textures.size(), 1u);
    // From filter = 'nearest' in the manifest.
    EXPECT_FALSE(verified->textures[0].linear);
    EXPECT_EQ(verified->textures[0].image.rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(verified->material_fog);
}

}  // namespace
