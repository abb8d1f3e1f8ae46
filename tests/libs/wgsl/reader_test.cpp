#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "wgsl/wgsl.hpp"

namespace {

TEST(WgslReader, DeclarationsAndTheirTypes) {
    auto module = wgsl::parse(R"(
enable f16;
/* a /* nested */ comment */
alias Colour = vec4f;
alias Shade = Colour;
struct Light { @location(0) colour: vec3<f32>, strength: f32 }
@group(3) @binding(16) var noise: texture_2d<f32>;
var<private> seed: u32 = 1u;
override strength: f32 = 1.0;
override count = 4u;
override steps = 3;
override bare: i32;
const half = 0.5;
fn helper(a: Shade, b: vec2<u32>, c: array<vec4<f32>, 8>, d: f16, e: Light) -> vec3i {
    { if (a.x > 0.0) { return vec3i(1); } }
    return vec3<i32>(0);
}
fn nothing() {}
@fragment fn main(@builtin(position) p: vec4<f32>) -> @location(0) vec4<f32> { return p; }
)");
    ASSERT_TRUE(module) << module.error().message;
    ASSERT_EQ(module->functions.size(), 3u);
    const auto& helper = module->functions[0];
    EXPECT_EQ(helper.name, "helper");
    EXPECT_EQ(helper.argument_types,
              (std::vector<std::string>{"vec4<f32>", "vec2<u32>", "array<vec4<f32>, 8>", "another scalar", "Light"}));
    EXPECT_EQ(helper.result, "vec3<i32>");
    EXPECT_FALSE(helper.stage);
    EXPECT_FALSE(module->functions[1].result);
    EXPECT_EQ(module->functions[2].stage, "fragment");

    ASSERT_EQ(module->globals.size(), 2u);
    EXPECT_TRUE(module->globals[0].bound);
    EXPECT_FALSE(module->globals[1].bound);
    std::vector<std::pair<std::string, std::string>> overrides;
    for (const auto& o : module->overrides) overrides.emplace_back(o.name, o.type);
    EXPECT_EQ(overrides, (std::vector<std::pair<std::string, std::string>>{
                             {"strength", "f32"}, {"count", "u32"}, {"steps", "i32"}, {"bare", "i32"}}));
    EXPECT_FALSE(module->overrides[3].has_default);
    EXPECT_EQ(module->types, (std::vector<std::string>{"Colour", "Shade", "Light"}));
    EXPECT_EQ(module->constants, (std::vector<std::string>{"half"}));
}

// An override without a type of its own takes its initializer's, abstract
// numbers made concrete (integers i32, floats f32), as the translator does.
TEST(WgslReader, OverrideTypesFromTheirInitializers) {
    struct Case {
        std::string text;  // declares `k`
        std::string type;
    };
    std::string chain;  // each override names the next, declared after it
    for (int i = 0; i < 3000; ++i) chain += fmt::format("override o{} = o{} + 1;\n", i, i + 1);
    chain += "override o3000 = 2u;\noverride k = o0;\n";
    // Arrays of arrays, each constant one more level: typed to a limit, past it unknown.
    auto arrays = [](int levels) {
        std::string text = "const a0 = array(1u);\n";
        for (int i = 1; i < levels; ++i) text += fmt::format("const a{} = array(a{});\n", i, i - 1);
        text += fmt::format("override k = a{}", levels - 1);
        for (int i = 0; i < levels; ++i) text += "[0]";
        return text + ";\n";
    };
    const Case cases[] = {
        {"override k = 1;", "i32"},
        {"override k = -2.5e1;", "f32"},
        {"override k = 0xf;", "i32"},
        {"override k = 0x1p4;", "f32"},
        {"override k = 0x1p4f;", "f32"},
        {"override k = 3f;", "f32"},
        {"override k = 1h;", "another scalar"},
        {"override k = (1u);", "u32"},
        {"override k = ((-(1i)));", "i32"},
        {"override k = 2 * 1u;", "u32"},
        {"override k = 1 + 2.0;", "f32"},
        {"override k = 1.0 < 2.0;", "bool"},
        {"override k = 1 == 2 && !false;", "bool"},
        {"override k = 1u << 2;", "u32"},
        {"override k = ~1u & 6;", "u32"},
        {"override k = 7 % 2u;", "u32"},
        {"override k = f32(2);", "f32"},
        {"override k = bool(1);", "bool"},
        {"override k = vec3<f32>(1.0).y;", "f32"},
        {"override k = vec3(1u, 2, 3).x;", "u32"},
        {"override k = vec2f(1)[0];", "f32"},
        {"override k = vec4(1, 2, 3, 4.0).w * 2;", "f32"},
        {"override k = select(1, 2u, true);", "u32"},
        {"override k = max(1, 2) * 3;", "i32"},
        {"override k = sqrt(4);", "f32"},
        {"override k = dot(vec2(1, 2), vec2(3, 4));", "i32"},
        {"override k = length(vec2(3, 4));", "f32"},
        {"override k = any(vec2(true, false));", "bool"},
        {"override k = bitcast<u32>(1.0f);", "u32"},
        {"alias F = f32;\noverride k = F(1);", "f32"},
        {"alias V = vec2<u32>;\noverride k = V(1).y;", "u32"},
        // Other overrides and constants by name, wherever they are declared.
        {"override a: u32 = 1;\noverride k = a + 1;", "u32"},
        {"override k = a * 2;\noverride a = 1.5;", "f32"},
        {"const c = 2u;\noverride k = c;", "u32"},
        {"const c = 2;\noverride k = c * 1.5;", "f32"},
        {"const c: f32 = 1;\noverride k = c;", "f32"},
        {chain, "u32"},
        {arrays(10), "u32"},
        // Arrays: their element, written or inferred from what they are made of.
        {"const levels = array(0u, 1u, 2u);\noverride k = levels[2];", "u32"},
        {"override k = array<u32, 2>(1u, 2u)[0];", "u32"},
        {"override k = array<vec2<f32>, 2>()[1].y;", "f32"},
        {"const a = array(1, 2.0);\noverride k = a[0];", "f32"},
        {"const a: array<u32, 2> = array(1, 2);\noverride k = a[1];", "u32"},
        {"alias A = array<i32, 3>;\noverride k = A(1, 2, 3)[0];", "i32"},
        {"const nested = array(array(1u), array(2u));\noverride k = nested[1][0];", "u32"},
        // Structures: constructors and members through the module's declarations.
        {"struct Cfg { p: u32, q: f32 }\nconst cfg = Cfg(1u, 0.5);\noverride k = cfg.q;", "f32"},
        {"alias Level = u32;\nstruct S { l: Level }\noverride k = S(1u).l;", "u32"},
        {"override k = o.list[1].v.z;\nconst o = Out(In(vec3(1u)), array(In(vec3(2u)), In(vec3(3u))));\n"
         "struct Out { inner: In, list: array<In, 2> }\nstruct In { v: vec3<u32> }", "u32"},
        // Matrices: a column is a vector of the matrix's rows.
        {"override k = mat2x2(1.0, 0.0, 0.0, 1.0)[0].x;", "f32"},
        {"override k = mat3x2<f32>()[2].y;", "f32"},
        {"override k = mat2x3f(vec3(1.0), vec3(2.0))[1].z;", "f32"},
        {"alias M = mat4x4f;\nconst m = M();\noverride k = m[3][3];", "f32"},
        {"override k = (mat2x2(1.0, 0.0, 0.0, 1.0) * vec2(1.0, 2.0)).y;", "f32"},
        {"override k = (vec3(1.0) * mat2x3f())[1];", "f32"},
        {"override k = (mat2x3f() * mat3x2f())[1].z;", "f32"},
        {"override k = (2 * mat2x2f() + mat2x2f())[1].y;", "f32"},
        {"override k = determinant(mat2x2f());", "f32"},
        {"override k = transpose(mat2x3f())[2].y;", "f32"},
        // Built-in functions, abstract arguments made concrete where a function takes no abstract ones.
        {"override k = dot4U8Packed(1u, 2u);", "u32"},
        {"override k = dot4I8Packed(1u, 2u);", "i32"},
        {"override k = pack4x8unorm(vec4(1.0));", "u32"},
        {"override k = pack2x16float(vec2(1.0));", "u32"},
        {"override k = unpack2x16float(1u).y;", "f32"},
        {"override k = unpack4xI8(1u).w;", "i32"},
        {"override k = unpack4xU8(1u).w;", "u32"},
        {"override k = countOneBits(7);", "i32"},
        {"override k = countOneBits(7) + 1;", "i32"},
        {"override k = countOneBits(7u);", "u32"},
        {"override k = extractBits(1u, 0u, 2u);", "u32"},
        {"override k = insertBits(1, 2, 0u, 1u);", "i32"},
        {"override k = firstLeadingBit(vec2(1, 2)).x;", "i32"},
        {"override k = frexp(1.5).exp;", "i32"},
        {"override k = frexp(vec2(1.5f)).fract.y;", "f32"},
        {"override k = modf(2.5).whole;", "f32"},
        {"override k = quantizeToF16(1.0);", "f32"},
        {"override k = ldexp(1.0, 2);", "f32"},
        {"override k = refract(vec2(1.0), vec2(0.0), 1.0).x;", "f32"},
        {"override k = cross(vec3(1.0), vec3(2.0)).z;", "f32"},
        {"override k = sign(-1);", "i32"},
        // What this reader can't type, or no translator would take.
        {"override k = a;\noverride a = k;", "?"},
        {"override k = 1.0 + 1u;", "?"},
        {"override k = true + 1;", "?"},
        {"override k = vec2(1, 2).z;", "?"},
        {"override k = unknown_function(1);", "?"},
        {"const a = array(1u, 2.0);\noverride k = a[0];", "?"},
        {"struct S { a: u32 }\noverride k = S(1u).b;", "?"},
        {"override k = mat3x2<f32>()[2].z;", "?"},
        {"override k = mat2x2(1, 2, 3);", "?"},
        {"override k = (mat2x3f() * mat2x3f())[0].x;", "?"},
        {"override k = (mat2x2f() / mat2x2f())[0].x;", "?"},
        {"override k = sign(1u);", "?"},
        {"override k = countOneBits(1.0);", "?"},
        {arrays(3000), "?"},
    };
    for (const auto& c : cases) {
        auto module = wgsl::parse(c.text);
        ASSERT_TRUE(module) << c.text << ": " << module.error().message;
        auto k = std::ranges::find(module->overrides, "k", &wgsl::Override::name);
        ASSERT_NE(k, module->overrides.end()) << c.text;
        EXPECT_EQ(k->type, c.type) << c.text.substr(0, 200);
    }
}

TEST(WgslReader, ErrorsPointAtTheirPlace) {
    struct Case {
        std::string text;
        std::string message;
        std::uint64_t at;
    };
    std::string deep = "fn f() -> f32 { return " + std::string(200, '(') + "1.0" + std::string(200, ')') + "; }";
    std::vector<Case> cases{
        {"fn f() -> f32 { return 1.0; }\nfn f() {}\n", "redefinition of `f`", 33},
        {"struct S { a: f32 }\nvar<private> S: f32;\n", "redefinition of `S`", 33},
        {"fn f( { }", "expected identifier, found '{'", 6},
        {"fn f() -> f32 { return (1.0; }", "expected ')', found ';'", 27},
        {"fn f() -> f32 { return 1.0 }", "expected ';', found '}'", 27},
        {"fn f() { let x; }", "expected '=', found ';'", 14},
        {"fn f() { switch 1 { cas 1: {} } }", "expected 'case', 'default' or '}', found 'cas'", 20},
        {"let x = 1;", "expected global item ('struct', 'const', 'var', 'alias', 'fn', 'override' or 'const_assert'), found 'let'", 0},
        {"fn f() {\n/* open", "unterminated block comment", 9},
        // The body's brace is the first level.
        {deep, "brackets nest deeper than 128 levels", 23 + 127},
        {"fn f() -> f32 {", "expected '}', found end of file", 15},
    };
    for (const auto& c : cases) {
        auto got = wgsl::parse(c.text);
        ASSERT_FALSE(got) << c.text;
        EXPECT_EQ(got.error().message, c.message) << c.text;
        ASSERT_FALSE(got.error().labels.empty());
        EXPECT_EQ(got.error().labels.front().span.start, c.at) << c.text;
    }
}

// Names are looked up in the blocks around their use, then at module scope
// in any order, then among the predeclared ones.
TEST(WgslReader, NamesInScope) {
    struct Case {
        std::string text;
        std::string unknown;  // empty when every name resolves
        std::uint64_t at = 0;
    };
    std::vector<Case> cases{
        {"fn f() -> f32 { return later(2.0) + half; }\nfn later(x: f32) -> f32 { return x; }\nconst half = 0.5;", ""},
        {"fn f() -> f32 {\n  let a = 1.0;\n  return foo(a);\n}", "foo", 40},
        // A block's names end with it; a for loop's initializer lives for the loop.
        {"fn f() -> i32 { { let a = 1; } return a; }", "a", 38},
        {"fn f() { for (var i = 0; i < 4; i++) { let j = i; } let k = i; }", "i", 60},
        {"fn f() { let x = x; }", "x", 17},
        {"fn f(p: vec2f) -> f32 { var s = 0.0; loop { s += p.x; continuing { break if s > 1.0; } } return s; }", ""},
        {"fn f(i: i32) -> i32 { switch i { case 1, 2: { return 1; } case default, 3 { return 2; } } }", ""},
        {"fn f(a: f32) -> f32 { if a < 0.0 { return 0.0; } else if a > 1.0 { return 1.0; } else { return a; } }", ""},
        // Template lists against comparisons: `a < b` stays a comparison,
        // `vec2<f32>(...)` a constructor, shifts are not templates.
        {"fn f(a: i32, b: i32) -> bool { let v = vec2<f32>(1.0, 2.0); let m = array<i32, 2>(a << 1u, b >> 1u);"
         " return a < b && b > m[0] && (a<b) == (b>a); }",
         ""},
        {"fn f() { var<function> c: ptr<function, i32>; _ = bitcast<u32>(1i); }", ""},
        {"fn f() -> vec4f { return mystery<f32>(1.0); }", "mystery", 25},
    };
    for (const auto& c : cases) {
        auto got = wgsl::parse(c.text);
        if (c.unknown.empty()) {
            EXPECT_TRUE(got) << c.text << "\n" << got.error().message;
            continue;
        }
        ASSERT_FALSE(got) << c.text;
        EXPECT_EQ(got.error().message, "no definition in scope for identifier: `" + c.unknown + "`") << c.text;
        ASSERT_EQ(got.error().labels.size(), 1u);
        EXPECT_EQ(got.error().labels[0].span.start, c.at) << c.text;
        EXPECT_EQ(got.error().labels[0].text, "") << c.text;
    }
}

TEST(WgslReader, CountsExpressionsAndTextureReads) {
    // Each literal, name, operator, call, member access and index is one;
    // template lists and brackets are none.
    auto module = wgsl::parse(R"(
@group(0) @binding(0) var t: texture_2d<f32>;
@group(0) @binding(1) var s: sampler;
fn f(uv: vec2<f32>) -> vec4<f32> {
    let a = textureSample(t, s, uv);
    let b = textureLoad(t, vec2<i32>(0, 0), 0);
    let c = textureGather(0, t, s, uv) + textureSampleLevel(t, s, uv, 0.0);
    let d = textureDimensions(t);
    return (a + b + c).xyzw * f32(d.x) - -vec4<f32>(uv[0]);
}
)");
    ASSERT_TRUE(module) << module.error().message;
    EXPECT_EQ(module->texture_reads, 4u);
    // a: 4; b: 6; c: 5 + 5 + 1; d: 2; return: (3 + 2) + 1, 3, 1, (4 + 1), 1.
    EXPECT_EQ(module->expressions, 4u + 6 + 11 + 2 + 16);
}

TEST(WgslReader, RefusedCapabilitiesWhereTheyAreUsed) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::uint64_t>> uses;
    };
    std::vector<Case> cases{
        {"enable f16, clip_distances;\nfn f() { let x = 1.0h; }\n", {{"f16", 7}, {"clip_distances", 12}, {"f16", 45}}},
        {"fn f() { let x: f64 = 1.0lf; }", {{"f64", 16}, {"f64", 22}}},
        {"var<push_constant> p: u32;\nfn f() -> u32 { return subgroupAdd(1u); }", {{"push_constant", 4}, {"subgroups", 50}}},
        // The newer spelling of the same address space; a name "immediate" elsewhere is not one.
        {"fn g() { let immediate = 1; }\nvar<immediate> p: u32;", {{"push_constant", 34}}},
        // Words that only look alike, hex digits and the allowed capabilities pass.
        {"fn subgroupish() { let a = 0x1fh; let c = textureDimensions(t); }\n"
         "@group(0) @binding(0) var t: texture_cube_array<f32>;\n"
         "@fragment fn m(@builtin(sample_index) s: u32) -> @location(0) vec4f { return vec4f(0.0); }",
         {}},
    };
    for (const auto& c : cases) {
        auto module = wgsl::parse(c.text);
        ASSERT_TRUE(module) << module.error().message;
        std::vector<std::pair<std::string, std::uint64_t>> got;
        for (const auto& use : module->refused) got.emplace_back(use.name, use.span.start);
        EXPECT_EQ(got, c.uses) << c.text;
    }
}

TEST(WgslReader, TemplateEndsBeforeAnEqualsSignAndUnicodeBlankSpace) {
    // ">=" right after a template list is its end and an "=": the text is
    // valid WGSL and must read as the translator reads it.
    std::vector<std::string> valid{
        "fn f() { let v: vec2<f32>=vec2(1.0); var w: array<vec2<f32>,2>=array(v, v); w[0] = v; }",
        "var<private> g: vec2<f32>=vec2(1.0);\nfn f() -> bool { let a = 1; let b = 2; return a >= b && g.x>=0.0; }",
        // U+0085, U+200E, U+200F, U+2028 and U+2029 are blank space as much as a space is.
        "fn\xc2\x85" "f()\xe2\x80\x8e{\xe2\x80\x8flet\xe2\x80\xa8x\xe2\x80\xa9=\xc2\x85" "1;}",
        // A line comment ends at any line break, not only a line feed.
        "// note\xe2\x80\xa8" "fn f() {}",
        // An array's count written as an expression in a declared type.
        "const N = 3u;\nstruct S { a: array<f32, 2 * 2>, b: array<f32, (N + 1)> }\nalias A = array<f32, N + 1>;\n"
        "var<private> g: array<f32, (4)>;\nfn f(s: S) -> array<f32, 2 + 2> { return s.a; }",
    };
    for (const auto& text : valid) {
        auto module = wgsl::parse(text);
        ASSERT_TRUE(module) << text << ": " << module.error().message;
        EXPECT_EQ(module->functions.size(), 1u) << text;
    }
    // A comparison keeps its ">=": a template it does not close stays open.
    auto compared = wgsl::parse("fn f(a: i32, b: i32) -> bool { return a >= b; }");
    ASSERT_TRUE(compared) << compared.error().message;
    // Other characters past ASCII still start names, so a name in them reads
    // as one and is refused where it is not defined.
    auto unknown = wgsl::parse("fn f() { let x = \xc3\xa9t\xc3\xa9; }");
    ASSERT_FALSE(unknown);
}

TEST(WgslReader, LongInputEndsWithoutDeepRecursion) {
    // A quarter MiB of opening brackets: refused at the limit, quickly.
    std::string text = "fn f() { let x = " + std::string(256 * 1024, '(') + "; }";
    auto got = wgsl::parse(text);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "brackets nest deeper than 128 levels");
    std::string types = "var<private> v: " + std::string(20000, 'a') + std::string(1, '<');
    for (int i = 0; i < 20000; ++i) types += "array<";
    EXPECT_FALSE(wgsl::parse(types));
}

TEST(WgslReader, UnclosedListsWithCommasAreReadOnce) {
    // Each unclosed list holding commas was read again by every list around
    // it: forty of them took longer than any test may wait.
    std::string text = "fn f(a: ";
    for (int i = 0; i < 40; ++i) text += "vec4<f32, ";
    text += "x, y, z";
    auto got = wgsl::parse(text);
    ASSERT_FALSE(got);
    EXPECT_FALSE(got.error().past_limit);
}

}  // namespace
