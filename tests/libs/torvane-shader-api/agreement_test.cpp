// Our WGSL reader against the translator on the same texts: every text the
// translator takes, the reader takes too (a refused valid stage would be a
// pack the player cannot install), and what the reader refuses, the
// translator refuses with the same words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/translate/translator.hpp"
#include "wgsl/wgsl.hpp"

namespace {

using namespace torvane_shader_api;

constexpr std::string_view entry = "\n@fragment fn entry() -> @location(0) vec4<f32> { return vec4<f32>(0.0); }\n";

TEST(ReaderAndTranslator, AgreeOnEachText) {
    auto folder = translator_folder();
    ASSERT_TRUE(folder) << "scripts/setup.sh puts the translator into the build cache";
    Translator translator(*folder);
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases{
        // Names at module scope in any order, locals in their blocks.
        {"fn f() -> f32 { return g(k) + S(1.0).a; }\nfn g(x: f32) -> f32 { return x; }\nconst k = 2.0;\nstruct S { a: f32 }", true},
        {"fn f(n: i32) -> i32 {\n  var s = 0;\n  for (var i = 0; i < n; i++) { if i % 2 == 0 { continue; } s += i; }\n"
         "  while s > 100 { s -= 1; }\n  loop { s++; if s > 3 { break; } continuing { s--; break if s > 50; } }\n"
         "  switch s { case 0, 1: { s = 2; } case default, 7 { s = 3; } }\n  return s;\n}", true},
        // Template lists and comparisons, shifts, compound assignments.
        {"fn f(a: i32, b: u32) -> bool {\n  var v = vec2<f32>(1.0, 2.0);\n  var m = array<u32, 2>(b << 1u, b >> 2u);\n"
         "  m[0] %= 3u; m[1] &= 1u; m[0] |= 4u; m[1] ^= 2u; m[0] <<= 1u; m[1] >>= 1u; v.x *= 2.0; v.y /= 2.0;\n"
         "  _ = bitcast<f32>(b);\n  return a < 2 && (a > -2) || (a<3) == (3>a) && f32(m[0]) >= v.x;\n}", true},
        {"fn touch(p: ptr<function, f32>) { *p += 1.0; }\nfn f() -> f32 { var v = 1.0; touch(&v); let q = &v; *q = -*q; return v; }", true},
        {"@group(0) @binding(0) var t: texture_2d<f32>;\n@group(0) @binding(1) var s: sampler;\n"
         "fn f(uv: vec2f) -> vec4f {\n  let size = textureDimensions(t);\n  let texel = textureLoad(t, vec2<i32>(size / 2u), 0);\n"
         "  let packed = unpack4x8unorm(pack4x8unorm(texel));\n  const_assert 1 < 2;\n"
         "  return select(packed, textureSampleLevel(t, s, uv, 0.0), all(uv > vec2f(0.5))) * max(abs(-1.0), 0.0);\n}", true},
        // A local may take a name of the module's or a predeclared one.
        {"fn f() -> f32 { let f = 1.0; let max = 2.0; return f + max; }", true},
        // Refused alike.
        {"fn f() -> f32 { return foo(1.0); }", false},
        {"fn f() -> f32 { { let a = 1.0; } return a; }", false},
        {"fn f() -> f32 { let a = b; let b = 1.0; return a; }", false},
        {"fn f() -> f32 { let a = 1.0 return a; }", false},
        {"fn f() -> f32 { return (1.0; }", false},
        {"fn f() -> f32 { let x; return 1.0; }", false},
        {"fn f() {}\nfn f() {}", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text + std::string(entry);
        auto read = wgsl::parse(text);
        auto translated = translator.translate(text, Target::Spirv);
        ASSERT_TRUE(translated) << translated.error().message();
        EXPECT_EQ(translated->ok, c.valid) << c.text << "\n" << translated->text;
        EXPECT_EQ(read.has_value(), c.valid) << c.text << "\n" << (read ? "" : read.error().message);
        // Where both refuse a name, they say it alike.
        if (!read && read.error().message.starts_with("no definition in scope") && !translated->ok) {
            EXPECT_NE(translated->text.find(read.error().message), std::string::npos) << translated->text;
        }
    }
}

}  // namespace
