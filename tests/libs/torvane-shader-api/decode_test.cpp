/*
 * Pins what decode_manifest makes of TOML text: the exact wording of its errors, which fault wins
 * when a text has several, the defaults of absent keys, and the range, key path and rendered
 * display of an error. Cases are mostly fragments appended to a small valid header, so that the
 * fragment decides the outcome. The large table flattens each result to one string through a
 * helper, while the other tests look into the decoded record or the error. Wrong types and lengths
 * are faults here; odd but well-typed values, such as an option of type 'x', pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "torvane-shader-api/manifest.hpp"

namespace {

using torvane_shader_api::decode_manifest;

constexpr std::string_view header = "schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '0.2'\n";

// Bare keys in the fragment have to stand before its first table header: TOML gives whatever
// follows a header to that table, not to the document.
std::string with_header(std::string_view rest) { return std::string(header) + std::string(rest); }

// The message alone, or "ok".
std::string message(const std::string& text) {
    // The range and the key path of an error are dropped here, so rows compared through this
    // helper say nothing about positions.
    auto got = decode_manifest(text);
    return got ? "ok" : got.error().message;
}

// Present keys are judged in sorted order, whatever their order in the text, and a missing field
// is told only after the present ones pass. With `sun = 1` and `clouds = 2` the message is about
// the 2, because clouds sorts first; an option with `zz` and no id is told about `zz`, not about
// the id.
TEST(ShaderManifestDecoding, MessagesNameTheFirstFaultInKeyOrder) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A record may also be written as an array of its fields in order. The number in `invalid
    // length` is then the position, counted from 0, of the first element that is absent and has no
    // default, not the size of the array: the option ['a', 'b'] gets an empty description at
    // position 2, lacks a type at position 3, and so says 3. Numbers are judged by the field that
    // takes them: for a u8, 300 is an invalid value but 2.5 an invalid type.
    const Case cases[] = {
        {"", "missing field `schema`"},
        {"# only a comment\n", "missing field `schema`"},
        {"schema = 1\n", "missing field `id`"},
        {"shader = 1\n" + std::string(header),
         "unknown field `shader`, expected one of `schema`, `id`, `name`, `version`, `api`, `description`, `authors`, "
         "`license`, `shared`, `sky`, `material`, `vertex`, `weather`, `post`, `tonemap`, `frame`, `options`, `pages`, "
         "`tags`, `materials`, `textures`, `lights`, `particle_lights`, `budget`, `reflection`, `shadow`, `displacement`"},
        // "A" sorts before "a"; "zeta" after "api", so the type error of api wins there.
        {"Api = 1\napi = 5\n", "unknown field `Api`, expected one of `schema`, `id`, `name`, `version`, `api`, "
                               "`description`, `authors`, `license`, `shared`, `sky`, `material`, `vertex`, `weather`, "
                               "`post`, `tonemap`, `frame`, `options`, `pages`, `tags`, `materials`, `textures`, "
                               "`lights`, `particle_lights`, `budget`, `reflection`, `shadow`, `displacement`"},
        {"zeta = 1\napi = 5\n", "invalid type: integer `5`, expected a string"},
        {with_header("[post]\nfile = 'a.wgsl'\n"), "invalid type: map, expected a sequence"},
        {with_header("sky = 'sky.wgsl'\n"), "invalid type: string \"sky.wgsl\", expected struct Stage"},
        {with_header("sky = 3\n"), "invalid type: integer `3`, expected struct Stage"},
        {with_header("sky = []\n"), "invalid length 0, expected struct Stage with 9 elements"},
        {with_header("sky = ['a.wgsl', 'b.wgsl']\n"), "invalid type: string \"b.wgsl\", expected a sequence"},
        {with_header("[[sky]]\nfile = 'a.wgsl'\n"), "invalid type: map, expected a string"},
        {with_header("[sky]\nfog = true\n"), "missing field `file`"},
        {with_header("[sky]\nfile = 'a'\nsun = 1\nclouds = 2\n"), "invalid type: integer `2`, expected a boolean"},
        {with_header("[[pages]]\nid = 'a'\nname = 'A'\nitems = []\ncolumns = 2.5\n"),
         "invalid type: floating point `2.5`, expected u8"},
        {with_header("[[pages]]\nid = 'a'\nname = 'A'\nitems = []\ncolumns = 300\n"),
         "invalid value: integer `300`, expected u8"},
        {with_header("[[materials]]\nid = -1\n"), "invalid value: integer `-1`, expected u32"},
        {with_header("[[lights]]\ncolor = [1, 0.5]\nblocks = ['b']\n"), "invalid length 2, expected an array of length 3"},
        {with_header("[[lights]]\nradius = 1\n"), "unknown field `radius`, expected `color` or `blocks`"},
        {with_header("options = [['a', 'b']]\n"), "invalid length 3, expected struct RawOption with 9 elements"},
        {with_header("options = [['a', 'b', 'c', 'int', 1, 0, 9, 1.0]]\n"),
         "invalid length 8, expected struct RawOption with 9 elements"},
        {with_header("pages = [['a', 'b']]\n"), "invalid length 4, expected struct RawPage with 5 elements"},
        {with_header("displacement = [8.0, 32]\n"), "invalid length 2, expected struct RawDisplacement with 5 elements"},
        {with_header("frame = []\n"), "invalid length 0, expected struct RawFrame with 1 element"},
        {with_header("frame = 1979-05-27\n"), "unknown field `$__torvane_datetime`, expected `blend`"},
        {with_header("[frame]\nmode = 'x'\n"), "unknown field `mode`, expected `blend`"},
        {with_header("budget = { gpu_ms = true }\n"), "invalid type: boolean `true`, expected f64"},
        {with_header("[shadow]\nsolid_materials = 3\n"), "invalid type: integer `3`, expected a sequence"},
        {with_header("shadow = [{ resolution = 1 }]\n"), "invalid type: map, expected u32"},
        {with_header("[[options]]\nid = 'x'\nname = 'X'\ntype = 'int'\ndefault = 1\nstep = '1'\n"),
         "invalid type: string \"1\", expected f64"},
        {with_header("[[options]]\nname = 'X'\nzz = 1\n"),
         "unknown field `zz`, expected one of `id`, `name`, `description`, `type`, `default`, `min`, `max`, `step`, "
         "`values`"},
        {with_header("description = \"a\\tb\"\nlicense = [1]\n"), "invalid type: sequence, expected a string"},
        // A key is judged before its value is read, so an overflowing literal under a refused key is never read.
        {with_header("x = 1234567890123456789012345678901234567890\n"),
         "unknown field `x`, expected one of `schema`, `id`, `name`, `version`, `api`, `description`, `authors`, "
         "`license`, `shared`, `sky`, `material`, `vertex`, `weather`, `post`, `tonemap`, `frame`, `options`, `pages`, "
         "`tags`, `materials`, `textures`, `lights`, `particle_lights`, `budget`, `reflection`, `shadow`, "
         "`displacement`"},
        {with_header("license = 1234567890123456789012345678901234567890\n"), "integer number overflowed"},
        {with_header("[[options]]\nid = 'x'\nname = 'X'\ntype = 'int'\ndefault = 1\nmax = [1e400]\n"),
         "floating-point number overflowed"},
        // Beyond the signed 64-bit range and within 128 bits, integers are read and judged by the field.
        {with_header("[[materials]]\nid = 18446744073709551615\n"),
         "invalid value: integer `18446744073709551615`, expected u32"},
        {with_header("budget = { gpu_ms = 18446744073709551616 }\n"),
         "invalid type: integer `18446744073709551616` as i128, expected f64"},
        {with_header("budget = { gpu_ms = -170141183460469231731687303715884105728 }\n"),
         "invalid type: integer `-170141183460469231731687303715884105728` as i128, expected f64"},
        {with_header("budget = { gpu_ms = 0xffffffffffffffffffffffffffffffff }\n"),
         "invalid type: integer `340282366920938463463374607431768211455` as u128, expected f64"},
        {with_header("sky = 170141183460469231731687303715884105728\n"),
         "invalid type: integer `170141183460469231731687303715884105728` as u128, expected struct Stage"},
        {with_header("[[options]]\nid = 'x'\nname = 'X'\ntype = 'int'\ndefault = 9223372036854775808\n"),
         "u64 value was too large"},
        {with_header("[[options]]\nid = 'x'\nname = 'X'\ntype = 'int'\ndefault = 1\nmax = { a = [2, 18446744073709551616] }\n"),
         "invalid type: integer `18446744073709551616` as i128, expected any valid TOML value"},
        {with_header("[shadow]\ndistance = 1e400\n"), "floating-point number overflowed"},
    };
    // The text is streamed because the loop goes on after a mismatch, and the message alone would
    // not tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(message(c.text), c.message) << c.text;
    // However many integers beyond 64 bits there are, each is read as one.
    std::string reflection = "reflection = [''";
    // Each literal is 2^64 - 1, past the signed range. "ok" below means that none of the 65
    // stopped the reader, although they stand behind the string that the record takes first.
    for (int i = 0; i < 65; ++i) reflection += ", 18446744073709551615";
    EXPECT_EQ(message(with_header(reflection + "]\n")), "ok");
    // An unsigned 64-bit integer is a number where a number is read.
    auto wide = decode_manifest(with_header("budget = { gpu_ms = 18446744073709551615 }\n"));
    // Has to stop the test on failure, since the next line dereferences the result.
    ASSERT_TRUE(wide) << wide.error().message;
    // 2^64 - 1 has no exact double. Both the decoded integer and this literal round to 2^64, so
    // exact equality holds. Written one higher, as 18446744073709551616, the integer is refused in
    // the table above.
    EXPECT_EQ(wide->budget.gpu_ms, 18446744073709551615.0);
}

TEST(ShaderManifestDecoding, AbsentKeysTakeTheirDefaultsAndShortFormsDecode) {
    // The bare array forms come first, before [[lights]] opens a table that would swallow them.
    // Several values here would fail the later manifest checks, such as the unknown option type
    // and the reach without particles; decoding takes them because their types fit.
    auto raw = decode_manifest(with_header(
        "sky = ['sky.wgsl']\n"
        "shadow = []\n"
        "reflection = []\n"
        "displacement = [8.0, 32, 'a', 'b', 'c', false]\n"
        "[[lights]]\ncolor = [1, 0.5, 0.25, 'ignored']\nblocks = ['torch']\n"
        "[[particle_lights]]\nparticles = []\ncolor = [-0.0, 1e39, inf]\nreach = 4\n"
        "[[options]]\nid = 'o'\nname = 'O'\ntype = 'x'\ndefault = 2022-01-01\nvalues = []\n"
        "[[textures]]\nid = 't'\nfile = 'a.png'\nwrap = ''\n"));
    ASSERT_TRUE(raw) << raw.error().display();
    // One element is enough for the array form: the file is its first field and the rest of the
    // stage takes its defaults.
    EXPECT_EQ(raw->sky->file, "sky.wgsl");
    EXPECT_TRUE(raw->sky->files.empty());
    EXPECT_FALSE(raw->sky->fog.has_value());
    // `shadow = []` makes a record filled with defaults, which is not the same as leaving shadow
    // out; frame below shows the absent case.
    EXPECT_EQ(raw->shadow->resolution, 2048u);
    EXPECT_EQ(raw->shadow->distance, 128.0f);
    EXPECT_FALSE(raw->reflection->option.has_value());
    EXPECT_EQ(raw->displacement->cells, 32u);
    // The five fields take the first five elements, so 'c' lands in the last one and the sixth
    // element, false, is dropped without an error.
    EXPECT_EQ(raw->displacement->steps_option, "c");
    // A colour reads three channels and ignores the fourth element, even though it is a string.
    // The integer 1 is taken as a float.
    EXPECT_EQ(raw->lights[0].color, (torvane_shader_api::Color{1.0f, 0.5f, 0.25f}));
    const auto& p = raw->particle_lights[0].color;
    // -0.0 compares equal to 0.0, so only the sign bit can show that the sign survived.
    EXPECT_TRUE(std::signbit(p[0]));
    // 1e39 is above the largest float, about 3.4e38, and becomes infinity when narrowed. That
    // differs from 1e400, which overflows a double as well and is refused while being read.
    EXPECT_TRUE(std::isinf(p[1]) && std::isinf(p[2]));
    EXPECT_EQ(raw->particle_lights[0].reach, 4.0f);
    EXPECT_EQ(raw->options[0].description, "");
    // A default keeps the kind it had in the TOML, here a date, because decoding doesn't match it
    // against the option's type.
    EXPECT_EQ(raw->options[0].default_value.kind, torvane_toml::Value::Kind::Date);
    // An empty list has to stay distinct from no list: the manifest checks refuse `values` on a
    // bool option even when it is [].
    EXPECT_TRUE(raw->options[0].values && raw->options[0].values->empty());
    EXPECT_FALSE(raw->options[0].min.has_value());
    EXPECT_FALSE(raw->textures[0].filter.has_value());
    // A wrap written as '' is present and empty, while the filter that was left out has no value.
    EXPECT_EQ(raw->textures[0].wrap, "");
    // The budget record exists even without a [budget] table; it is the number inside it that is
    // optional.
    EXPECT_FALSE(raw->budget.gpu_ms.has_value());
    EXPECT_FALSE(raw->license.has_value());
    EXPECT_FALSE(raw->frame.has_value());
}

TEST(ShaderManifestDecoding, ErrorsCarryTheInnermostRangeAndTheKeysToIt) {
    // Kept in a variable because the error's range is a pair of byte offsets into this text, cut
    // out again below.
    const std::string text = with_header(
        "[[post]]\nfile = 'a.wgsl'\n"
        "[[post]]\nfile = 'b.wgsl'\nfiles = ['c.wgsl', 3]\n");
    auto got = decode_manifest(text);
    ASSERT_FALSE(got);
    const auto& e = got.error();
    EXPECT_EQ(e.message, "invalid type: integer `3`, expected a string");
    ASSERT_TRUE(e.range);
    // The end offset is exclusive, so end minus begin is the length. The range covers the faulty 3
    // alone, not the list around it.
    EXPECT_EQ(text.substr(e.range->begin, e.range->end - e.range->begin), "3");
    // The path names keys without array positions: neither the second [[post]] nor the second
    // element of files shows in it.
    EXPECT_EQ(e.path, (std::vector<std::string>{"post", "files"}));

    // A missing key points at its record: the whole document at its start.
    auto missing = decode_manifest("\n\n[sky]\nfile = 'a'\n");
    ASSERT_FALSE(missing);
    // The range stays at 0 even though the text opens with two blank lines.
    EXPECT_EQ(missing.error().range, (torvane_toml::Range{0, 0}));
    EXPECT_TRUE(missing.error().path.empty());
}

TEST(ShaderManifestDecoding, DisplayShowsTheLineWithCaretsUnderTheFault) {
    std::string text = with_header("description = 'caf\xC3\xA9'\nauthors = []\n[[pages]]\nid = 'a'\nname = 'A'\nitems = []\n");
    text += "columns = 300\n";  // line 12
    auto got = decode_manifest(text);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().display(),
              "TOML parse error at line 12, column 11\n"
              "   |\n"
              "12 | columns = 300\n"
              "   |           ^^^\n"
              "invalid value: integer `300`, expected u8\n");

    // A character of two bytes before the fault counts as one column.
    auto wide = decode_manifest("\"\xC3\xA9\" = 1\n");
    ASSERT_FALSE(wide);
    // The quoted key is three characters but four bytes, and it gets four carets: their number
    // follows the byte length of the range, while the column counts characters.
    EXPECT_EQ(wide.error().display(),
              "TOML parse error at line 1, column 1\n"
              "  |\n"
              "1 | \"\xC3\xA9\" = 1\n"
              "  | ^^^^\n"
              "unknown field `\xC3\xA9`, expected one of `schema`, `id`, `name`, `version`, `api`, `description`, "
              "`authors`, `license`, `shared`, `sky`, `material`, `vertex`, `weather`, `post`, `tonemap`, `frame`, "
              "`options`, `pages`, `tags`, `materials`, `textures`, `lights`, `particle_lights`, `budget`, "
              "`reflection`, `shadow`, `displacement`\n");
    auto after = decode_manifest(with_header("sky = { name = '\xC3\xA9', fog = 3, file = 'a' }\n"));
    ASSERT_FALSE(after);
    EXPECT_TRUE(after.error().display().starts_with("TOML parse error at line 6, column 27\n")) << after.error().display();

    auto empty = decode_manifest("");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().display(), "TOML parse error at line 1, column 1\n  |\n1 | \n  | ^\nmissing field `schema`\n");

    // Without the text only the message and the keys show.
    torvane_shader_api::DecodeError bare{"missing field `file`", std::nullopt, {"post", "files"}, nullptr};
    // The keys are joined with dots, and this form ends without the newline that closes the form
    // with an excerpt.
    EXPECT_EQ(bare.display(), "missing field `file`\nin `post.files`");
}

}  // namespace
