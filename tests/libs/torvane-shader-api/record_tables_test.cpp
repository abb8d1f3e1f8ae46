// Each nested manifest record, read as a table, as an array and as a value of
// the wrong shape: the first fault's message, where it points and its keys.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "torvane-shader-api/manifest.hpp"

namespace {

using torvane_shader_api::decode_manifest;
using Path = std::vector<std::string>;

// These lines come first because bare keys must precede the first table of a TOML document. With
// them in place, the fault found is the one in the body. A body may itself begin with bare keys
// such as `frame = 1`.
constexpr std::string_view header = "schema = 1\nid = 'p'\nname = 'P'\nversion = '1'\napi = '0.2'\n";

// Fault ranges are offsets into this joined text, so a test must keep it to cut the faulty part
// out.
std::string with_header(std::string_view rest) { return std::string(header) + std::string(rest); }

// The keys stand in the record's field order, which is also the order in which an array fills the
// fields: in `sky = ['a', [], 5]` the 5 is the third element, so it is read as `name` and refused
// because it is no string.
constexpr std::string_view stage_keys =
    "one of `file`, `files`, `name`, `fog`, `clouds`, `sun`, `stars`, `scale`, `output`";
// An array must reach the last field that has no default. `[['a', 'b', 'c']]` fills `id`, `name`
// and `description`, then ends before `type`, hence `invalid length 3`.
constexpr std::string_view option_keys =
    "one of `id`, `name`, `description`, `type`, `default`, `min`, `max`, `step`, `values`";
// Shadow and displacement share `distance` and `option` but not the rest: `steps_option` is
// refused under `[shadow]` and `solid_materials` under `[displacement]`.
constexpr std::string_view shadow_keys =
    "one of `resolution`, `distance`, `solid_materials`, `option`, `resolution_option`, `distance_option`";
// The first two fields have defaults even in an array, while the third must be given there. So
// `displacement = []` reports length 2, the index of the first field it could not fill, and not 0.
constexpr std::string_view displacement_keys = "one of `distance`, `cells`, `option`, `cells_option`, `steps_option`";

// Keys are matched by exact case: `File` beside `file` is an unknown field. `keys` is passed in
// already worded, because the wording differs with the count: one key stands alone, two are joined
// by `or`, and longer lists open with `one of`.
std::string unknown(std::string_view key, std::string_view keys) {
    return "unknown field `" + std::string(key) + "`, expected " + std::string(keys);
}

// One fault is reported, so a body with several shows which is found first. Keys are visited in
// sorted order, not as written: `alpha` is reported before `wrap`, and `budget` before `lights`.
// Missing fields are told only after the present keys have been read, so a page without `id` still
// reports `columns = 300`.
TEST(ShaderManifestRecords, FaultsNameTheirPlaceAndKeys) {
    struct Case {
        std::string body;
        // A value of the wrong kind and a number out of range read differently: `true` as an id is
        // an invalid type, while 300 in a u8 field, whose largest value is 255, is an invalid
        // value. An integer may fill a float field, but `2048.0` is refused where a u32 is wanted.
        std::string message;
        // Empty means the case makes no claim about the range, not that the error must lack one.
        std::optional<std::string> at;  // the text under the fault's range
        // Table keys only, with no array positions: a bad second page item gives `pages`, `items`.
        // When a record is written as an array, the path ends at the record, since its elements
        // have no keys: `sky = ['a', [], 5]` gives just `sky`. An option's default is followed all
        // the way down, as in `options`, `default`, `a`, `b`.
        Path path;
    };
    // A date or time is read like a table with the single key `$__torvane_datetime`. A record thus
    // reports an unknown field, while a string field reports a map. `[[frame]]` makes an array
    // holding one table; the array form then reads that table as `blend`, which explains `invalid
    // type: map, expected a string`. In the page `['a', 'b']` the defaulted `description` and
    // `columns` are passed over, so `items` is missing at index 4.
    const Case cases[] = {
        // Stages
        {"[sky]\nfile = 'a'\nFile = 'b'\n", unknown("File", stage_keys), "File", {"sky"}},
        {"[sky]\nfile = 'a'\nzoom = 1\nfog = 3\n", "invalid type: integer `3`, expected a boolean", "3", {"sky", "fog"}},
        {"[sky]\nfile = 'a'\nscale = '1'\n", "invalid type: string \"1\", expected f32", "'1'", {"sky", "scale"}},
        {"[sky]\nfile = 'a'\nfiles = 'x'\n", "invalid type: string \"x\", expected a sequence", "'x'", {"sky", "files"}},
        {"[sky]\nfile = 'a'\nfog = [true]\n", "invalid type: sequence, expected a boolean", "[true]", {"sky", "fog"}},
        {"[sky]\nfile = 'a'\nname = { a = 1 }\n", "invalid type: map, expected a string", std::nullopt, {"sky", "name"}},
        {"[material]\nname = 'n'\nfiles = []\nfog = true\nclouds = true\nsun = true\nstars = true\nscale = 1\n"
         "output = 'o'\n",
         "missing field `file`", std::nullopt, {"material"}},
        {"sky = 1979-05-27T07:32:00Z\n", unknown("$__torvane_datetime", stage_keys), "1979-05-27T07:32:00Z", {"sky"}},
        {"sky = ['a', [], 5]\n", "invalid type: integer `5`, expected a string", "5", {"sky"}},
        {"post = [{ file = 'a' }, 2]\n", "invalid type: integer `2`, expected struct Stage", "2", {"post"}},
        // Options
        {"[[options]]\n", "missing field `id`", std::nullopt, {"options"}},
        {"[[options]]\ndefault = 1\n", "missing field `id`", std::nullopt, {"options"}},
        {"[[options]]\nid = 'x'\nname = 'X'\ntype = 'slider'\n", "missing field `default`", std::nullopt, {"options"}},
        {"[[options]]\nid = 'x'\nType = 'int'\n", unknown("Type", option_keys), "Type", {"options"}},
        {"options = ['x']\n", "invalid type: string \"x\", expected struct RawOption", "'x'", {"options"}},
        {"options = [1979-05-27]\n", unknown("$__torvane_datetime", option_keys), "1979-05-27", {"options"}},
        {"options = [[]]\n", "invalid length 0, expected struct RawOption with 9 elements", "[]", {"options"}},
        {"options = [['a']]\n", "invalid length 1, expected struct RawOption with 9 elements", "['a']", {"options"}},
        {"options = [['a', 'b', 'c']]\n", "invalid length 3, expected struct RawOption with 9 elements", std::nullopt,
         {"options"}},
        {"[[options]]\nid = 'x'\nname = 'X'\ntype = 'c'\ndefault = 'a'\nvalues = ['a', 1]\n",
         "invalid type: integer `1`, expected a string", "1", {"options", "values"}},
        {"[[options]]\nid = 'x'\nname = 'X'\ntype = 'c'\ndefault = 'a'\nvalues = 'a'\n",
         "invalid type: string \"a\", expected a sequence", "'a'", {"options", "values"}},
        {"[[options]]\nid = 'x'\nname = 'X'\ntype = 'c'\ndefault = { a = { b = 9223372036854775808 } }\n",
         "u64 value was too large", "9223372036854775808", {"options", "default", "a", "b"}},
        // Pages
        {"[[pages]]\nname = 'N'\nitems = []\ncolumns = 300\nzoom = 1\n", "invalid value: integer `300`, expected u8",
         "300", {"pages", "columns"}},
        {"[[pages]]\nid = 'a'\nname = 'A'\nColumns = 1\nitems = []\n",
         unknown("Columns", "one of `id`, `name`, `description`, `columns`, `items`"), "Columns", {"pages"}},
        {"[[pages]]\nid = 'a'\nname = 'A'\nitems = []\ncolumns = '2'\n", "invalid type: string \"2\", expected u8", "'2'",
         {"pages", "columns"}},
        {"[[pages]]\nid = 'a'\nname = 'A'\nitems = ['b', 3]\n", "invalid type: integer `3`, expected a string", "3",
         {"pages", "items"}},
        {"pages = [{ id = 'a', name = 'A' }]\n", "missing field `items`", "{ id = 'a', name = 'A' }", {"pages"}},
        {"pages = [['a', 'b']]\n", "invalid length 4, expected struct RawPage with 5 elements", "['a', 'b']", {"pages"}},
        {"pages = [['a']]\n", "invalid length 1, expected struct RawPage with 5 elements", "['a']", {"pages"}},
        {"pages = [5]\n", "invalid type: integer `5`, expected struct RawPage", "5", {"pages"}},
        // Textures
        {"[[textures]]\nid = 't'\nfile = 'a.png'\nwrap = 1\nalpha = 1\n",
         unknown("alpha", "one of `id`, `file`, `filter`, `wrap`"), "alpha", {"textures"}},
        {"[[textures]]\nid = 't'\nfile = 'a.png'\nwrap = 1\n", "invalid type: integer `1`, expected a string", "1",
         {"textures", "wrap"}},
        {"textures = [{ id = 't' }]\n", "missing field `file`", "{ id = 't' }", {"textures"}},
        {"textures = [{ wrap = 'x' }]\n", "missing field `id`", "{ wrap = 'x' }", {"textures"}},
        {"textures = [['t']]\n", "invalid length 1, expected struct RawTexture with 4 elements", "['t']", {"textures"}},
        {"textures = [[]]\n", "invalid length 0, expected struct RawTexture with 4 elements", "[]", {"textures"}},
        {"textures = [true]\n", "invalid type: boolean `true`, expected struct RawTexture", "true", {"textures"}},
        // Materials and tags
        {"[[materials]]\nid = 4294967296\n", "invalid value: integer `4294967296`, expected u32", "4294967296",
         {"materials", "id"}},
        {"[[materials]]\nid = true\n", "invalid type: boolean `true`, expected u32", "true", {"materials", "id"}},
        {"[[materials]]\nid = 1\nname = 'n'\n", unknown("name", "one of `id`, `sprites`, `blocks`, `translucent`"),
         "name", {"materials"}},
        {"[[tags]]\nid = 'a'\nname = 'n'\n", unknown("name", "`id` or `sprites`"), "name", {"tags"}},
        {"[[tags]]\nid = 'a'\n", "missing field `sprites`", std::nullopt, {"tags"}},
        {"[[tags]]\n", "missing field `id`", std::nullopt, {"tags"}},
        {"[[materials]]\nblocks = 1\nid = -1\n", "invalid type: integer `1`, expected a sequence", "1",
         {"materials", "blocks"}},
        {"[[materials]]\nid = 1\nsprites = ['a', 1]\n", "invalid type: integer `1`, expected a string", "1",
         {"materials", "sprites"}},
        {"[[materials]]\nid = 1\ntranslucent = 1\n", "invalid type: integer `1`, expected a boolean", "1",
         {"materials", "translucent"}},
        {"materials = [[]]\n", "invalid length 0, expected struct Material with 4 elements", "[]", {"materials"}},
        {"tags = [['a']]\n", "invalid length 1, expected struct SpriteTag with 2 elements", "['a']", {"tags"}},
        {"tags = [[]]\n", "invalid length 0, expected struct SpriteTag with 2 elements", "[]", {"tags"}},
        {"materials = [5]\n", "invalid type: integer `5`, expected struct Material", "5", {"materials"}},
        {"tags = [1979-05-27]\n", unknown("$__torvane_datetime", "`id` or `sprites`"), "1979-05-27", {"tags"}},
        // Lights
        {"[[lights]]\n", "missing field `color`", std::nullopt, {"lights"}},
        {"lights = [{ color = [1, 1, 1] }]\n", "missing field `blocks`", "{ color = [1, 1, 1] }", {"lights"}},
        {"[[particle_lights]]\n", "missing field `particles`", std::nullopt, {"particle_lights"}},
        {"[[particle_lights]]\nparticles = []\ncolor = [1, 1, 1]\n", "missing field `reach`", std::nullopt,
         {"particle_lights"}},
        {"[[particle_lights]]\nradius = 1\n", unknown("radius", "one of `particles`, `color`, `reach`"), "radius",
         {"particle_lights"}},
        {"[[lights]]\nColor = [1, 1, 1]\nblocks = []\n", unknown("Color", "`color` or `blocks`"), "Color", {"lights"}},
        {"[[lights]]\ncolor = []\nblocks = []\n", "invalid length 0, expected an array of length 3", "[]",
         {"lights", "color"}},
        {"[[lights]]\ncolor = 'x'\nblocks = []\n", "invalid type: string \"x\", expected an array of length 3", "'x'",
         {"lights", "color"}},
        {"[[lights]]\ncolor = { r = 1 }\nblocks = []\n", "invalid type: map, expected an array of length 3",
         std::nullopt, {"lights", "color"}},
        {"[[lights]]\ncolor = [1, 'x', 0]\nblocks = []\n", "invalid type: string \"x\", expected f32", "'x'",
         {"lights", "color"}},
        {"[[lights]]\ncolor = [1, 1, 1]\nblocks = ['a', 2]\n", "invalid type: integer `2`, expected a string", "2",
         {"lights", "blocks"}},
        {"[[lights]]\ncolor = [1, 1, 1]\nblocks = 'a'\n", "invalid type: string \"a\", expected a sequence", "'a'",
         {"lights", "blocks"}},
        // A literal beyond range is refused where a field reads it, in key order like any fault.
        {"[[particle_lights]]\nparticles = []\ncolor = [1, 1, 1]\nreach = 1e400\n", "floating-point number overflowed",
         "1e400", {"particle_lights", "reach"}},
        {"lights = [{ blocks = [], color = [1, -1e400, 0] }]\nbudget = { gpu_ms = 1e999 }\n",
         "floating-point number overflowed", "1e999", {"budget", "gpu_ms"}},
        {"lights = [{ blocks = [], color = [1, -1e400, 0] }]\n", "floating-point number overflowed", "-1e400",
         {"lights", "color"}},
        {"sky = ['a', [], 1234567890123456789012345678901234567890]\n", "integer number overflowed",
         "1234567890123456789012345678901234567890", {"sky"}},
        {"[sky]\nfile = 'a'\nzoom = 1e400\n", unknown("zoom", stage_keys), "zoom", {"sky"}},
        {"frame = 1e400\n", "floating-point number overflowed", "1e400", {"frame"}},
        {"[shadow]\nresolution = 1234567890123456789012345678901234567890\n", "integer number overflowed",
         "1234567890123456789012345678901234567890", {"shadow", "resolution"}},
        {"particle_lights = [[['p'], [1, 1, 1]]]\n", "invalid length 2, expected struct ParticleLight with 3 elements",
         "[['p'], [1, 1, 1]]", {"particle_lights"}},
        {"lights = [[[1, 1, 1]]]\n", "invalid length 1, expected struct LightColor with 2 elements", "[[1, 1, 1]]",
         {"lights"}},
        {"lights = ['x']\n", "invalid type: string \"x\", expected struct LightColor", "'x'", {"lights"}},
        {"particle_lights = [2]\n", "invalid type: integer `2`, expected struct ParticleLight", "2", {"particle_lights"}},
        {"lights = [1979-05-27]\n", unknown("$__torvane_datetime", "`color` or `blocks`"), "1979-05-27", {"lights"}},
        // Frame, budget, reflection
        {"frame = { blend = 1 }\n", "invalid type: integer `1`, expected a string", "1", {"frame", "blend"}},
        {"frame = { blend = 1979-05-27 }\n", "invalid type: map, expected a string", "1979-05-27", {"frame", "blend"}},
        {"[frame]\nBlend = 'gamma'\n", unknown("Blend", "`blend`"), "Blend", {"frame"}},
        {"[[frame]]\nblend = 'gamma'\n", "invalid type: map, expected a string", std::nullopt, {"frame"}},
        {"frame = 1\n", "invalid type: integer `1`, expected struct RawFrame", "1", {"frame"}},
        {"budget = []\n", "invalid length 0, expected struct RawBudget with 1 element", "[]", {"budget"}},
        {"budget = { gpu_ms = '8' }\n", "invalid type: string \"8\", expected f64", "'8'", {"budget", "gpu_ms"}},
        {"[[budget]]\ngpu_ms = 1\n", "invalid type: map, expected f64", std::nullopt, {"budget"}},
        {"budget = 1979-05-27\n", unknown("$__torvane_datetime", "`gpu_ms`"), "1979-05-27", {"budget"}},
        {"reflection = true\n", "invalid type: boolean `true`, expected struct Reflection", "true", {"reflection"}},
        {"reflection = { option = ['a'] }\n", "invalid type: sequence, expected a string", "['a']",
         {"reflection", "option"}},
        {"[reflection]\nOption = 'a'\n", unknown("Option", "`option`"), "Option", {"reflection"}},
        // Shadow and displacement
        {"[shadow]\nresolution = 2048.0\n", "invalid type: floating point `2048.0`, expected u32", "2048.0",
         {"shadow", "resolution"}},
        {"[shadow]\nresolution = -1\n", "invalid value: integer `-1`, expected u32", "-1", {"shadow", "resolution"}},
        {"[shadow]\nsolid_materials = [3, -1]\n", "invalid value: integer `-1`, expected u32", "-1",
         {"shadow", "solid_materials"}},
        {"[shadow]\nsolid_materials = [3, 'a']\n", "invalid type: string \"a\", expected u32", "'a'",
         {"shadow", "solid_materials"}},
        {"[shadow]\ndistance = '64'\n", "invalid type: string \"64\", expected f32", "'64'", {"shadow", "distance"}},
        {"[shadow]\noption = true\n", "invalid type: boolean `true`, expected a string", "true", {"shadow", "option"}},
        {"[shadow]\nResolution = 1\n", unknown("Resolution", shadow_keys), "Resolution", {"shadow"}},
        {"[shadow]\nsteps_option = 'a'\n", unknown("steps_option", shadow_keys), "steps_option", {"shadow"}},
        {"[displacement]\nsolid_materials = []\n", unknown("solid_materials", displacement_keys), "solid_materials",
         {"displacement"}},
        {"[displacement]\ncells = 1.5\n", "invalid type: floating point `1.5`, expected u32", "1.5",
         {"displacement", "cells"}},
        {"displacement = []\n", "invalid length 2, expected struct RawDisplacement with 5 elements", "[]",
         {"displacement"}},
        {"displacement = [8.0, 32, 'a']\n", "invalid length 3, expected struct RawDisplacement with 5 elements",
         std::nullopt, {"displacement"}},
        {"displacement = [8.0, 32, 'a', 'b']\n", "invalid length 4, expected struct RawDisplacement with 5 elements",
         std::nullopt, {"displacement"}},
        {"[[displacement]]\ndistance = 1\n", "invalid type: map, expected f32", std::nullopt, {"displacement"}},
        {"shadow = 1\n", "invalid type: integer `1`, expected struct Shadow", "1", {"shadow"}},
        {"displacement = true\n", "invalid type: boolean `true`, expected struct RawDisplacement", "true",
         {"displacement"}},
        {"shadow = 'x'\n", "invalid type: string \"x\", expected struct Shadow", "'x'", {"shadow"}},
        {"shadow = 1979-05-27\n", unknown("$__torvane_datetime", shadow_keys), "1979-05-27", {"shadow"}},
    };
    for (const auto& c : cases) {
        const std::string text = with_header(c.body);
        // An overflow is reported only where a value is read: `frame = 1e400` overflows before its
        // type is judged, but under `[sky]` the line `zoom = 1e400` is refused by its key alone.
        auto got = decode_manifest(text);
        // Ends the whole test, not just this case, because `got.error()` below needs a failed
        // result.
        ASSERT_FALSE(got) << c.body;
        const auto& e = got.error();
        // Messages put strings in double quotes though the bodies use single ones: `'1'` is
        // reported as `"1"`, while the range still covers the single quotes.
        EXPECT_EQ(e.message, c.message) << c.body;
        EXPECT_EQ(e.path, c.path) << c.body;
        if (c.at) {
            // The range is optional in the error, so it is tested before it is read.
            ASSERT_TRUE(e.range) << c.body;
            // The range is half open, from `begin` up to but not including `end`. For an unknown
            // key it covers the key, for a bad value the literal, and for a missing field in an
            // inline table the whole table, braces included.
            EXPECT_EQ(text.substr(e.range->begin, e.range->end - e.range->begin), *c.at) << c.body;
        }
    }
}

// Elements past a record's last field are never read, so a literal there
// that no number holds is no fault.
TEST(ShaderManifestRecords, ExtraElementsBeyondRangeAreNotRead) {
    // Each oversized literal stands one past the last place that is read: tenth after nine stage
    // fields, second after the single field of `frame` and of `budget`, fourth in a color of
    // three. The same `-1e400` as second color element is a fault in the test above.
    auto raw = decode_manifest(with_header(
        "sky = ['a.wgsl', [], 'n', true, false, true, false, 0.1, 'o', 1e400]\n"
        "frame = ['gamma', 1234567890123456789012345678901234567890]\n"
        "lights = [[[1, 0.5, 0.25, -1e400], ['torch']]]\n"
        "budget = [8, 0xffffffffffffffffffffffffffffffffff]\n"));
    ASSERT_TRUE(raw) << raw.error().display();
    EXPECT_EQ(raw->sky->output, "o");
    EXPECT_EQ(raw->frame->blend, "gamma");
    ASSERT_EQ(raw->lights.size(), 1u);
    EXPECT_EQ(raw->lights[0].color[2], 0.25f);
    EXPECT_EQ(raw->budget.gpu_ms, 8.0);
}

// Decoding does not judge what the values mean. The item `nope`, the filter `LINEAR` and a budget
// of -3 come through as written, so code that uses the raw records cannot take them as checked.
TEST(ShaderManifestRecords, TablesAndArraysDecodeWithDefaultsAndExtraElementsUnread) {
    // Array and table forms are mixed within one list, as in `pages` and `materials`, since the
    // form is chosen element by element. Several arrays carry one element too many, such as `true`
    // after a page's `items` or `'extra'` after `reach`; it must be passed over whatever its type.
    auto raw = decode_manifest(with_header(
        "sky = ['a.wgsl', [], 'n', true, false, true, false, 0.1, 'o', 3]\n"
        "material = { file = 'm.wgsl', fog = false, scale = 2.0 }\n"
        "vertex = { file = 'v.wgsl', files = [] }\n"
        "options = [['x', 'X', 'd', 'slider', 9223372036854775807, 1, 2, 1, [], 'ten']]\n"
        "pages = [['a', 'A', '', 1, ['page:b', '', 'nope'], true], { id = 'b', name = 'B', items = [] }]\n"
        "textures = [['t', 'a.jpg'], ['u', 'b.png', 'LINEAR', 'mirror', 5], { id = 'v', file = 'c', filter = '' }]\n"
        "materials = [[3], [4, ['s'], ['b'], true, 99], { id = 4294967295 }]\n"
        "tags = [['t', []]]\n"
        "lights = [[[4, 0, 2], ['torch']], { color = [1, 2, 3, 'x'], blocks = [''] }]\n"
        "particle_lights = [[['p'], [-0.0, nan, inf], 1e39, 'extra']]\n"
        "frame = ['linear', 5]\n"
        "budget = [-3]\n"
        "reflection = []\n"
        "shadow = [1024, 64, [0, 99999], '', 'r', 'd', 7]\n"
        "displacement = [8, 32, 'a', 'b', 'c', false]\n"));
    ASSERT_TRUE(raw) << raw.error().display();
    EXPECT_EQ(raw->sky->name, "n");
    // The four flags are `true, false, true, false`, so reading them one place off would show
    // here.
    EXPECT_EQ(raw->sky->fog, true);
    EXPECT_EQ(raw->sky->clouds, false);
    // 0.1 has no exact binary form and the field is an f32, so the expected value needs the `f`
    // suffix: the double 0.1 would differ.
    EXPECT_EQ(raw->sky->scale, 0.1f);
    EXPECT_EQ(raw->sky->output, "o");
    EXPECT_EQ(raw->material->fog, false);
    EXPECT_EQ(raw->material->scale, 2.0f);
    EXPECT_FALSE(raw->material->name || raw->material->sun || raw->material->output);
    EXPECT_TRUE(raw->vertex->files.empty());

    const auto& option = raw->options.at(0);
    EXPECT_EQ(option.type, "slider");
    // The largest signed 64-bit value, read as an integer. Passing through a double would round it
    // to 9223372036854775808, the very literal refused as a nested default in the faults test.
    EXPECT_EQ(option.default_value.integer, 9223372036854775807);
    EXPECT_EQ(option.step, 1.0);
    // Given but empty differs from not given: the optional is present and holds no entries.
    EXPECT_TRUE(option.values && option.values->empty());

    ASSERT_EQ(raw->pages.size(), 2u);
    EXPECT_EQ(raw->pages[0].columns, 1);
    EXPECT_EQ(raw->pages[0].items, (std::vector<std::string>{"page:b", "", "nope"}));
    // Page `b` leaves `columns` out and gets the default of 2, where page `a` gave 1.
    EXPECT_EQ(raw->pages[1].columns, 2);
    EXPECT_EQ(raw->pages[1].description, "");

    ASSERT_EQ(raw->textures.size(), 3u);
    // The array stops after `file`; the two trailing fields may be left out, so this is no length
    // fault.
    EXPECT_FALSE(raw->textures[0].filter || raw->textures[0].wrap);
    EXPECT_EQ(raw->textures[1].filter, "LINEAR");
    EXPECT_EQ(raw->textures[1].wrap, "mirror");
    EXPECT_EQ(raw->textures[2].filter, "");
    EXPECT_FALSE(raw->textures[2].wrap);

    ASSERT_EQ(raw->materials.size(), 3u);
    EXPECT_EQ(raw->materials[0].id, 3u);
    // `[3]` gives the id alone; the other three fields fall back to empty lists and false.
    EXPECT_TRUE(raw->materials[0].sprites.empty() && raw->materials[0].blocks.empty());
    EXPECT_FALSE(raw->materials[0].translucent);
    EXPECT_TRUE(raw->materials[1].translucent);
    EXPECT_EQ(raw->materials[1].blocks, (std::vector<std::string>{"b"}));
    // The largest u32. One more, 4294967296, is refused in the faults test.
    EXPECT_EQ(raw->materials[2].id, 4294967295u);
    // `at` throws on a short list, so a lost record fails the test instead of reading past the
    // end.
    EXPECT_TRUE(raw->tags.at(0).sprites.empty());

    EXPECT_EQ(raw->lights.at(0).color, (torvane_shader_api::Color{4.0f, 0.0f, 2.0f}));
    // The fourth element is the string `'x'`, which would be a type fault among the first three.
    EXPECT_EQ(raw->lights.at(1).color, (torvane_shader_api::Color{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(raw->lights.at(1).blocks, (std::vector<std::string>{""}));
    const auto& particle = raw->particle_lights.at(0);
    // -0.0 equals 0.0 in a comparison, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(particle.color[0]) && particle.color[0] == 0.0f);
    // NaN equals nothing, itself included, so `EXPECT_EQ` could not test it.
    EXPECT_TRUE(std::isnan(particle.color[1]));
    EXPECT_TRUE(std::isinf(particle.color[2]) && particle.color[2] > 0);
    // 1e39 fits a double but is past the largest f32, about 3.4e38, so narrowing gives infinity
    // and no fault. 1e400 does not fit a double either and is refused as an overflow.
    EXPECT_TRUE(std::isinf(particle.reach) && particle.reach > 0);

    EXPECT_EQ(raw->frame->blend, "linear");
    EXPECT_EQ(raw->budget.gpu_ms, -3.0);
    // `reflection = []` passes because `option` may be left out of the array, whereas `budget =
    // []` is refused with length 0.
    EXPECT_FALSE(raw->reflection->option);

    EXPECT_EQ(raw->shadow->resolution, 1024u);
    EXPECT_EQ(raw->shadow->distance, 64.0f);
    // Neither 0 nor 99999 is the id of a material in this manifest; decoding does not match them
    // up.
    EXPECT_EQ(raw->shadow->solid_materials, (std::vector<std::uint32_t>{0, 99999}));
    EXPECT_EQ(raw->shadow->option, "");
    EXPECT_EQ(raw->shadow->distance_option, "d");
    EXPECT_EQ(raw->displacement->distance, 8.0f);
    EXPECT_EQ(raw->displacement->cells_option, "b");

    // Empty tables take every default; an empty optional text stays present.
    auto empty = decode_manifest(with_header("[frame]\n[budget]\n[reflection]\n[shadow]\n[displacement]\n"));
    ASSERT_TRUE(empty) << empty.error().display();
    // The table form lets `gpu_ms` be absent, unlike the empty array, which the faults test
    // refuses.
    EXPECT_FALSE(empty->frame->blend || empty->budget.gpu_ms || empty->reflection->option);
    // The defaults are pinned here as numbers, so changing one in the decoder means changing it
    // here.
    EXPECT_EQ(empty->shadow->resolution, 2048u);
    EXPECT_EQ(empty->shadow->distance, 128.0f);
    EXPECT_TRUE(empty->shadow->solid_materials.empty());
    EXPECT_FALSE(empty->shadow->option || empty->shadow->resolution_option || empty->shadow->distance_option);
    EXPECT_EQ(empty->displacement->distance, 12.0f);
    EXPECT_EQ(empty->displacement->cells, 16u);
    // As a table, `[displacement]` may leave out `option`; as an array it must reach that element.
    EXPECT_FALSE(empty->displacement->option || empty->displacement->cells_option || empty->displacement->steps_option);
}

}  // namespace
