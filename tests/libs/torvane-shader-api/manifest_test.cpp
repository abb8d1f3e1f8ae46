/*
 * Pins the rules that parse_manifest applies to a whole manifest: which one is reported first, how
 * the message quotes the offending value, and what the checked manifest holds when the text
 * passes. Small builders put a valid header, a material stage and option tables together, and a
 * helper turns the result into "ok" or its message for comparison with tables of cases. Later
 * tests read the fields of an accepted manifest directly and try the path and identifier
 * predicates on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "torvane-shader-api/manifest.hpp"

namespace {

using torvane_shader_api::parse_manifest;

// A pack that passes: api 0.2, a material stage; `rest` adds or overrides tables.
std::string pack(std::string_view rest, std::string_view api = "0.2", std::string_view id = "p") {
    // `rest` comes last because it usually opens tables; bare keys such as `shared` are possible
    // only at its start. The id and api go into single-quoted TOML strings, which decode no
    // escapes, so " 0.2" arrives with its leading space.
    return fmt::format("schema = 1\nid = '{}'\nname = 'P'\nversion = '1'\napi = '{}'\n{}", id, api, rest);
}
// The least that satisfies the rule that a pack needs a stage. It ends inside the [material]
// table, so a key appended directly after it belongs to the material: adding `scale = 2.0` is how
// the key of [[post]] ends up in the wrong table.
constexpr std::string_view material = "[material]\nfile = 'm.wgsl'\n";

// The message compared here begins with the manifest's file name, which the loops put in front of
// the expected text.
std::string outcome(const std::string& text) {
    auto got = parse_manifest(text);
    return got ? "ok" : got.error().message();
}

// The id is fixed to x, so two calls in one manifest declare the same option twice. The body
// supplies the type and the rest of the keys; more tables may follow it.
std::string option(std::string_view body) { return fmt::format("[[options]]\nid = 'x'\nname = 'X'\n{}", body); }

// The order of the rules is part of what is pinned. The row with schema 2 also has a bad id, an
// unknown api and no stage, yet only the schema is told. Among post passes, a scale of 0.3 is
// refused as a scale before the missing output is noticed. For a repeated option id, a bad type in
// the second one comes before the duplicate.
TEST(ShaderManifestChecks, TheFirstBrokenRuleIsReported) {
    struct Case {
        // When adding a row, keep the rest of its text valid, or an earlier rule will answer in
        // place of the one meant.
        std::string text;
        std::string message;  // after "torvane-shaders.toml: "
    };
    // A std::string, because a string_view can't be joined to a literal with +.
    const std::string m(material);
    // Some limits worth knowing before a change. An int option refuses 1.0 as a bound, while a
    // float option takes whole numbers. A step may equal max - min but not 0. Blanks may repeat on
    // a page, but an option or a link may not, though one option may stand on two pages.
    // Reachability starts at the first page, so a link from a page that is itself unreachable
    // doesn't count: b, linked only from c, is still reported. Once there are pages, an option has
    // to be on a reachable one.
    const Case cases[] = {
        {pack(m), "ok"},
        {"schema = 2\nid = 'P'\nname = 'P'\nversion = '1'\napi = 'x'\n", "schema 2; this Torvane reads 1"},
        {pack(m, "0.10"), "written for shader API 0.10; this Torvane serves 0.1 and 0.2"},
        {pack(m, " 0.2"), "written for shader API  0.2; this Torvane serves 0.1 and 0.2"},
        {pack(m + "[tonemap]\nfile = 't.wgsl'\n[frame]\n", "0.1"), "[tonemap] is shader API 0.2: the pack says api = \"0.1\""},
        {pack(m + "[frame]\n", "0.1"), "[frame] is shader API 0.2: the pack says api = \"0.1\""},
        {pack(m + "[frame]\nblend = 'Linear'\n"), "frame.blend \"Linear\": gamma or linear"},
        {pack(m, "0.2", "My_Pack"), "id \"My_Pack\" is not [a-z0-9_]{1,64}"},
        {pack(m, "0.2", "2pack"), "ok"},
        {pack(m, "0.2", "_"), "ok"},
        {"schema = 1\nid = 'p'\nname = '   '\nversion = '1'\napi = '0.2'\n" + m, "name and version can't be empty"},
        {pack("[vertex]\nfile = 'v.wgsl'\n", "0.1"), "no stage: give it a [sky], a [material], a [weather] or a [[post]]"},
        {pack("[vertex]\nfile = 'v.wgsl'\n"),
         "no stage: give it a [sky], a [material], a [weather], a [[post]] or a [tonemap]"},
        {pack("[sky]\nfile = 's.wgsl'\n[vertex]\nfile = 'v.wgsl'\n"), "[vertex] needs a [material]: they draw terrain together"},
        {pack("[sky]\nfile = 's.wgsl'\nfog = false\n"), "`fog` is a key of [material] only"},
        {pack("[weather]\nfile = 'w.wgsl'\nfog = true\n"), "ok"},
        {pack(m + "scale = 2.0\n"), "`scale` and `output` are keys of [[post]] only"},
        {pack("[[post]]\nfile = 'a.wgsl'\noutput = 'x'\n"), "a.wgsl: the last [[post]] pass draws the picture: no `output` or `scale`"},
        {pack("[[post]]\nfile = 'a.wgsl'\nscale = 0.5\n[[post]]\nfile = 'b.wgsl'\n"), "a.wgsl: a scaled pass writes an `output`"},
        {pack("[[post]]\nfile = 'a.wgsl'\nscale = 0.3\n[[post]]\nfile = 'b.wgsl'\n"),
         "a.wgsl: scale 0.3 is not one of [1.0, 0.5, 0.25]"},
        {pack("[[post]]\nfile = 'a.wgsl'\noutput = 'frame'\n[[post]]\nfile = 'b.wgsl'\n"),
         "a.wgsl: output \"frame\" is not a free WGSL name ([a-z][a-z0-9_]*, at most 32)"},
        {pack("[[post]]\nfile = 'a.wgsl'\noutput = 'o'\n[[post]]\nfile = 'b.wgsl'\noutput = 'o'\nscale = 0.5\n"
              "[[post]]\nfile = 'c.wgsl'\n"),
         "b.wgsl: output \"o\" is written at two scales"},
        {pack("[material]\nfile = './sky.wgsl'\n"), "\"./sky.wgsl\" is not a plain path to a .wgsl file"},
        {pack("[material]\nfile = 'shaders//sky.wgsl'\n"), "\"shaders//sky.wgsl\" is not a plain path to a .wgsl file"},
        {pack("[material]\nfile = 'sky.WGSL'\n"), "\"sky.WGSL\" is not a plain path to a .wgsl file"},
        {pack("[material]\nfile = '.wgsl'\n"), "\".wgsl\" is not a plain path to a .wgsl file"},
        {pack("[material]\nfile = 'sky.wgsl/'\n"), "\"sky.wgsl/\" is not a plain path to a .wgsl file"},
        {pack("[material]\nfile = \"shaders\\\\sky.wgsl\"\n"), "\"shaders\\\\sky.wgsl\" is not a plain path to a .wgsl file"},
        {pack("shared = ['a-b_c.d/x.wgsl']\n[material]\nfile = 'a-b_c.d/x.wgsl'\nclouds = true\n"),
         "`clouds`, `sun` and `stars` are keys of [sky] only"},
        {pack(m + option("type = 'int'\ndefault = 5\nmin = 5\nmax = 5\n")),
         "option \"x\": needs min < max and default in [5, 5]"},
        {pack(m + option("type = 'int'\ndefault = 1\nmin = 1.0\nmax = 5\n")), "option \"x\": 1.0 is not a 32-bit integer"},
        {pack(m + option("type = 'int'\ndefault = 1\nmin = 0\nmax = 5\nstep = 1\n")),
         "option \"x\": step doesn't apply to type = \"int\""},
        {pack(m + option("type = 'float'\ndefault = 0.5\nmin = 0\nmax = 1\nstep = 1.5\n")),
         "option \"x\": step 1.5 is not in (0, max - min]"},
        {pack(m + option("type = 'float'\ndefault = '1'\nmin = 0\nmax = 1\n")),
         "option \"x\": \"1\" is not a finite 32-bit number"},
        {pack(m + option("type = 'float'\ndefault = 1\nmin = 1e39\nmax = 1\n")),
         "option \"x\": 1000000000000000000000000000000000000000.0 is not a finite 32-bit number"},
        {pack(m + option("type = 'slider'\ndefault = 1\n")), "option \"x\": type \"slider\" is not bool, float, int or choice"},
        {pack(m + option("type = 'bool'\ndefault = true\nvalues = []\n")),
         "option \"x\": values doesn't apply to type = \"bool\""},
        {pack(m + option("type = 'choice'\ndefault = 'a'\nvalues = ['a', ' ']\n")),
         "option \"x\": values must be distinct and not empty"},
        {pack(m + option("type = 'choice'\ndefault = 'A'\nvalues = ['a', 'b']\n")),
         "option \"x\": default must be one of the values"},
        {pack(m + option("type = 'choice'\ndefault = 'a'\nvalues = ['a']\n")), "option \"x\": needs 2 to 32 values"},
        {pack(m + option("type = 'bool'\ndefault = true\n") + option("type = 'nope'\ndefault = 1\n")),
         "option \"x\": type \"nope\" is not bool, float, int or choice"},
        {pack(m + option("type = 'bool'\ndefault = true\n") + option("type = 'bool'\ndefault = true\n")),
         "option \"x\" is declared twice"},
        {pack(m + "[[options]]\nid = '_x'\nname = 'X'\ntype = 'bool'\ndefault = true\n"),
         "option \"_x\": the id must be a WGSL identifier: a letter, then letters, digits or _, up to 64, not starting "
         "with torvane_"},
        {pack(m + option("type = 'int'\ndefault = 1\nmax = 5\n")), "option \"x\": needs min"},
        {pack(m + option("type = 'int'\ndefault = 1\nmin = 0\nmax = 3000000000\n")),
         "option \"x\": 3000000000 is not a 32-bit integer"},
        {pack(m + option("type = 'float'\ndefault = 1\nmin = 0\n")), "option \"x\": needs max"},
        {pack(m + option("type = 'float'\ndefault = 1\nmin = 0\nmax = 1\nstep = 0\n")),
         "option \"x\": step 0 is not in (0, max - min]"},
        {pack(m + option("type = 'bool'\ndefault = 1\n")), "option \"x\": default must be true or false"},
        {pack(m + option("type = 'choice'\ndefault = 'a'\nmin = 1\nvalues = ['a', 'b']\n")),
         "option \"x\": min/max doesn't apply to type = \"choice\""},
        {pack(m + option("type = 'choice'\ndefault = 'a'\n")), "option \"x\": needs values"},
        {pack(m + option("type = 'choice'\ndefault = 'a '\nvalues = ['a', 'a ']\n")), "ok"},
        {pack(m + option("type = 'choice'\ndefault = 1\nvalues = ['1', '2']\n")),
         "option \"x\": default must be one of the values"},
        {pack(m + "[[pages]]\nid = 'torvane_p'\nname = 'P'\nitems = []\n"),
         "page \"torvane_p\": the id must be a letter, then letters, digits or _, up to 64"},
        {pack(m + "[[pages]]\nid = 'p'\nname = 'P'\nitems = ['page:q']\n[[pages]]\nid = 'p'\nname = 'P'\nitems = []\n"),
         "page \"p\" is declared twice"},
        {pack(m + "[[pages]]\nid = 'p'\nname = ' '\nitems = []\n"), "page \"p\": needs a name"},
        {pack(m + "[[pages]]\nid = 'p'\nname = 'P'\ncolumns = 3\nitems = []\n"), "page \"p\": columns = 3; 1 or 2"},
        {pack(m + "[[pages]]\nid = 'p'\nname = 'P'\nitems = ['nope']\n"), "page \"p\": no option \"nope\""},
        {pack(m + option("type = 'bool'\ndefault = true\n") + "[[pages]]\nid = 'p'\nname = 'P'\nitems = ['x', '', 'x']\n"),
         "page \"p\": \"x\" is on the page twice"},
        {pack(m + "[[pages]]\nid = 'p'\nname = 'P'\nitems = ['page:q', 'page:q']\n[[pages]]\nid = 'q'\nname = 'Q'\n"
                  "items = []\n"),
         "page \"p\": \"page:q\" is on the page twice"},
        {pack(m + option("type = 'bool'\ndefault = true\n") + "[[pages]]\nid = 'a'\nname = 'A'\nitems = ['', '']\n"
                  "[[pages]]\nid = 'b'\nname = 'B'\nitems = ['x', 'page:a']\n"),
         "page \"b\" can't be reached from the first page, \"a\""},
        {pack(m + option("type = 'bool'\ndefault = true\n") + "[[pages]]\nid = 'a'\nname = 'A'\nitems = ['page:b', 'x']\n"
                  "[[pages]]\nid = 'b'\nname = 'B'\ncolumns = 1\nitems = ['x']\n"),
         "ok"},
        {pack(m + "[[pages]]\nid = 'p'\nname = 'P'\nitems = ['page:']\n"), "page \"p\": no page \"\" to link to"},
        {pack(m + "[[pages]]\nid = 'p'\nname = 'P'\nitems = ['page:p']\n"), "page \"p\": links to itself"},
        {pack(m + "[[pages]]\nid = 'a'\nname = 'A'\nitems = ['', '']\n[[pages]]\nid = 'b'\nname = 'B'\nitems = []\n"
                  "[[pages]]\nid = 'c'\nname = 'C'\nitems = ['page:b']\n"),
         "page \"b\" can't be reached from the first page, \"a\""},
        {pack(m + option("type = 'bool'\ndefault = true\n") + "[[pages]]\nid = 'a'\nname = 'A'\nitems = []\n"),
         "option \"x\" is on no page the settings reach"},
        {pack(m + "[[materials]]\nid = 0\nblocks = ['stone']\n"), "material id 0 is not in 1..=65535"},
        {pack(m + "[[materials]]\nid = 65535\nblocks = ['stone']\n"), "ok"},
        {pack(m + "[[materials]]\nid = 7\nblocks = ['a\tb']\n"), "material 7: the block \"a\\tb\" has a space in it"},
        {pack(m + "[[tags]]\nid = 't'\nsprites = ['a_**']\n"), "tag \"t\": needs sprites, each a name with at most one *"},
        {pack(m + "[[lights]]\ncolor = [1, 1, 1]\nblocks = []\n[[lights]]\ncolor = [-0.1, 0, 0]\nblocks = ['b']\n"),
         "light color [-0.1, 0.0, 0.0] is not in 0..=4 per channel"},
        {pack(m + "[[lights]]\ncolor = [5, 1, 0.5]\nblocks = ['b']\n"), "light color [5.0, 1.0, 0.5] is not in 0..=4 per channel"},
        {pack(m + "[[lights]]\ncolor = [1e20, 0.00001, 0]\nblocks = ['b']\n"),
         "light color [1e20, 1e-5, 0.0] is not in 0..=4 per channel"},
        {pack(m + "[[particle_lights]]\nparticles = ['p']\ncolor = [1, 1, 1]\nreach = nan\n"),
         "particle light reach NaN is not in 0.25..=16"},
        {pack(m + "[[textures]]\nid = 't'\nfile = 'tex/noise.PNG'\n"), "\"tex/noise.PNG\" is not a plain path to a .png file"},
        {pack(m + "[[textures]]\nid = 't'\nfile = 'tex/noise.png'\nfilter = 'Nearest'\n"),
         "texture filter \"Nearest\": linear or nearest"},
        {pack(m + "[budget]\ngpu_ms = 16.5\n"), "budget.gpu_ms 16.5 is not in (0, 16]"},
        {pack(m + "[budget]\ngpu_ms = 16\n"), "ok"},
        {pack(m + "[reflection]\noption = 'nope'\n"), "reflection.option: `nope` is no option"},
        {pack(m + "[shadow]\ndistance = 31.9\n"), "shadow.distance 31.9 is not in 32.0..=512.0"},
        {pack(m + "[shadow]\nresolution = 8193\n"), "shadow.resolution 8193 is not in 256..=8192"},
        {pack(m + "[shadow]\nsolid_materials = [5]\n"), "shadow.solid_materials: no [[materials]] entry has id 5"},
        {pack("[[post]]\nfile = 'a.wgsl'\n[shadow]\nsolid_materials = [5]\n[[materials]]\nid = 5\nblocks = ['b']\n"), "ok"},
        {pack("[sky]\nfile = 'a.wgsl'\n[shadow]\n"), "[shadow] needs [material] or [[post]]"},
        {pack("[sky]\nfile = 'a.wgsl'\n[displacement]\n"), "[displacement] needs [material]"},
    };
    // Thirteen passes: the count is told only once the passes themselves pass.
    std::string passes;
    // Gives p0.wgsl to p11.wgsl, which is exactly the permitted twelve. The rows below add the
    // thirteenth, and since these passes have neither output nor scale, nothing else in them is
    // refused.
    for (int i = 0; i < 12; ++i) passes += fmt::format("[[post]]\nfile = 'p{}.wgsl'\n", i);
    // The first row breaks two rules, a scale on the last pass and the count of 13, and the pass's
    // own fault wins. In the last row six passes write an output, but o1 is written twice and
    // counts once, so the names are o1 to o5 and the message says 5. Writing one name twice is
    // allowed as long as the scale is the same.
    const Case chains[] = {
        {pack(passes + "[[post]]\nfile = 'last.wgsl'\nscale = 0.5\n"),
         "last.wgsl: the last [[post]] pass draws the picture: no `output` or `scale`"},
        {pack(passes + "[[post]]\nfile = 'last.wgsl'\n"), "13 post passes; a pack may chain 12"},
        {pack("[[post]]\nfile = 'a.wgsl'\noutput = 'o1'\n[[post]]\nfile = 'b.wgsl'\noutput = 'o2'\n"
              "[[post]]\nfile = 'c.wgsl'\noutput = 'o1'\n[[post]]\nfile = 'd.wgsl'\noutput = 'o3'\n"
              "[[post]]\nfile = 'e.wgsl'\noutput = 'o4'\n[[post]]\nfile = 'f.wgsl'\noutput = 'o5'\n"
              "[[post]]\nfile = 'g.wgsl'\n"),
         "5 [[post]] outputs; a pack may write 4"},
    };
    // No row of this table passes, so the file name is put in front without asking.
    for (const auto& c : chains) EXPECT_EQ(outcome(c.text), "torvane-shaders.toml: " + c.message) << c.text;
    for (const auto& c : cases) {
        // An accepted manifest gives a bare "ok", so the file name goes in front of real messages
        // only.
        std::string want = c.message == "ok" ? "ok" : "torvane-shaders.toml: " + c.message;
        EXPECT_EQ(outcome(c.text), want) << c.text;
    }
}

// A quoted value shows every character that does not print as \u{hex}:
// controls, format characters, separators, private-use and unassigned ones.
TEST(ShaderManifestChecks, QuotedValuesEscapeWhatDoesNotPrint) {
    struct Case {
        // The raw literals keep their backslashes, so it is the TOML reader that turns them into
        // characters. In the last row the C++ compiler has already done so, and the reader meets
        // the characters themselves.
        std::string_view id;      // as written in a TOML basic string
        std::string_view quoted;  // in the message
    };
    const Case cases[] = {
        {R"(a\tb\u0001\u200b\u00ad\"\\\u0000\u2028\u0085)", R"("a\tb\u{1}\u{200b}\u{ad}\"\\\0\u{2028}\u{85}")"},
        {R"(\r\n\u007f\u2029\ufeff\u00a0\u3000\u200e)", R"("\r\n\u{7f}\u{2029}\u{feff}\u{a0}\u{3000}\u{200e}")"},
        {R"(\ue000\U000f0000\u0378\U000e0001)", R"("\u{e000}\u{f0000}\u{378}\u{e0001}")"},
        // Letters, marks, symbols and the plain space print as they are.
        {"Ab \u00e9e\u0301\u4e2d\U0001f600", "\"Ab \u00e9e\u0301\u4e2d\U0001f600\""},
    };
    for (const auto& c : cases) {
        // Built by hand because the escapes need a double-quoted TOML string, and pack() writes
        // the id in single quotes.
        auto text = fmt::format("schema = 1\nid = \"{}\"\nname = 'P'\nversion = '1'\napi = '0.2'\n{}", c.id, material);
        // The doubled braces are fmt's way to print single ones, giving {1,64} in the message.
        EXPECT_EQ(outcome(text), fmt::format("torvane-shaders.toml: id {} is not [a-z0-9_]{{1,64}}", c.quoted)) << c.id;
    }
}

// An effect names an option by id, and the option then has to offer nothing but values the effect
// can take. Its type, and each of its choices or its bounds, are judged, not just its default.
TEST(ShaderManifestChecks, OptionsServeTheEffectsThatNameThem) {
    const std::string m(material);
    // The default is cut out of the list: from after the bracket up to the first comma, quotes
    // included. For "['8', '+16', '64']" the comma is at 4, so substr(1, 3) gives '8'. The list
    // therefore needs at least two values, and its first value may not contain a comma.
    auto choice = [](std::string_view id, std::string_view values) {
        return fmt::format("[[options]]\nid = '{}'\nname = 'N'\ntype = 'choice'\ndefault = {}\nvalues = {}\n", id,
                           values.substr(1, values.find(',') - 1), values);
    };
    struct Case {
        std::string options;
        std::string table;
        std::string message;
    };
    // The accepted forms differ by effect. Cell counts come only from a choice of whole numbers:
    // '+16' is read, '16.0' is not, and an int option is refused even when its range fits.
    // Resolutions come from an int option or a choice, and there '2048.0' and '1e3' count as 2048
    // and 1000. An int option is judged by its bounds, so a max of 16384 fails although the
    // default of 512 would do. Distances take '32.5' from a choice, but a float option is refused
    // even with the exact range 32 to 512.
    const Case cases[] = {
        {choice("c", "['8', '+16', '64']"), "[displacement]\ncells_option = 'c'\n", "ok"},
        {choice("c", "['8', '65']"), "[displacement]\ncells_option = 'c'\n",
         "displacement.cells_option: `c` is no choice of cell counts in 4..=64"},
        {choice("c", "['8', '16.0']"), "[displacement]\ncells_option = 'c'\n",
         "displacement.cells_option: `c` is no choice of cell counts in 4..=64"},
        {option("type = 'int'\ndefault = 8\nmin = 4\nmax = 64\n"), "[displacement]\ncells_option = 'x'\n",
         "displacement.cells_option: `x` is no choice of cell counts in 4..=64"},
        {choice("c", "['a', 'b']"), "[displacement]\noption = 'c'\n", "displacement.option: `c` is no bool option"},
        {option("type = 'int'\ndefault = 512\nmin = 512\nmax = 4096\n"), "[shadow]\nresolution_option = 'x'\n", "ok"},
        {option("type = 'int'\ndefault = 512\nmin = 512\nmax = 16384\n"), "[shadow]\nresolution_option = 'x'\n",
         "shadow.resolution_option: `x` is no int or choice of resolutions in 256..=8192"},
        {choice("r", "['1024', '2048.0', '1e3']"), "[shadow]\nresolution_option = 'r'\n", "ok"},
        {choice("r", "['1024', 'big']"), "[shadow]\nresolution_option = 'r'\n",
         "shadow.resolution_option: `r` is no int or choice of resolutions in 256..=8192"},
        {choice("d", "['32.5', '512']"), "[shadow]\ndistance_option = 'd'\n", "ok"},
        {option("type = 'float'\ndefault = 64\nmin = 32\nmax = 512\n"), "[shadow]\ndistance_option = 'x'\n",
         "shadow.distance_option: `x` is no int or choice of distances in 32.0..=512.0"},
    };
    for (const auto& c : cases) {
        std::string want = c.message == "ok" ? "ok" : "torvane-shaders.toml: " + c.message;
        // The material comes along because [displacement] needs one, and [shadow] needs it or a
        // [[post]].
        EXPECT_EQ(outcome(pack(m + c.options + c.table)), want) << c.options << c.table;
    }
}

TEST(ShaderManifestChecks, TheCheckedManifestKeepsWhatWasWritten) {
    // Each value below is written so that its checked form shows something: a name with spaces
    // around it, files named in more than one place, integers where floats are kept, and a page
    // linked before it is declared.
    auto text = std::string(
        "schema = 1\nid = 'p'\nname = ' Spaced '\nversion = '1'\napi = '0.2'\nshared = ['lib/common.wgsl']\n"
        "[material]\nfile = 'm.wgsl'\nfiles = ['lib/common.wgsl', 'lib/extra.wgsl']\n"
        "[sky]\nfile = 'lib/extra.wgsl'\n"
        "[[post]]\nfile = 'p.wgsl'\n"
        "[frame]\nblend = 'linear'\n"
        "[[options]]\nid = 'f'\nname = 'F'\ntype = 'float'\ndefault = 1\nmin = 0\nmax = 1\n"
        "[[options]]\nid = 'c'\nname = 'C'\ntype = 'choice'\ndefault = 'b'\nvalues = ['a', 'a ', 'b']\n"
        "[[pages]]\nid = 'main'\nname = 'Main'\nitems = ['f', '', 'page:more']\n"
        "[[pages]]\nid = 'more'\nname = 'More'\ncolumns = 1\nitems = ['c']\n"
        "[[textures]]\nid = 'noise'\nfile = 'tex/noise.png'\nfilter = 'nearest'\n"
        "[budget]\ngpu_ms = 4\n");
    auto m = parse_manifest(text);
    ASSERT_TRUE(m) << m.error().message();
    // A name of spaces alone is refused as empty, but an accepted name is not trimmed.
    EXPECT_EQ(m->name, " Spaced ");
    EXPECT_EQ(m->blend, torvane_shader_api::FrameBlend::Linear);
    // The list is sorted and names each file once: lib/common.wgsl is both shared and a file of
    // the material, and lib/extra.wgsl belongs to the material and is the sky's own file. The
    // texture's .png is not among the sources.
    EXPECT_EQ(m->source_files(),
              (std::vector<std::string_view>{"lib/common.wgsl", "lib/extra.wgsl", "m.wgsl", "p.wgsl"}));
    // std::get throws when the option is of another type, so a wrong kind fails the test here.
    const auto& f = std::get<torvane_shader_api::FloatOption>(m->options[0].kind);
    EXPECT_EQ(f.default_value, 1.0f);
    // No step was written; for this range from 0 to 1 it is filled in as 0.01.
    EXPECT_EQ(f.step, 0.01f);
    // The default is kept as a position in the values, not as text. 'b' is third, so the index is
    // 2; 'a' and 'a ' count as two different values.
    EXPECT_EQ(std::get<torvane_shader_api::ChoiceOption>(m->options[1].kind).default_index, 2u);
    // Stops the test before the lines below index into the items.
    ASSERT_EQ(m->pages[0].items.size(), 3u);
    // The empty string in the list stands for a blank place, which keeps its position among the
    // items.
    EXPECT_EQ(m->pages[0].items[1].kind, torvane_shader_api::PageItem::Kind::Blank);
    EXPECT_EQ(m->pages[0].items[2].kind, torvane_shader_api::PageItem::Kind::Page);
    // A link is resolved to the position of its page. `more` is declared after the page that links
    // to it, so the pages have to be known before links are resolved.
    EXPECT_EQ(m->pages[0].items[2].index, 1u);
    EXPECT_FALSE(m->textures[0].linear);
    // Without a `wrap` key the texture repeats.
    EXPECT_TRUE(m->textures[0].repeat);
    EXPECT_EQ(m->gpu_ms, 4.0f);
}

TEST(ShaderManifestChecks, PlainPathsAndIdentifiers) {
    // The extension is not part of this predicate, so LICENSE passes; the manifest asks for .wgsl
    // or .png separately. Dots inside a name are fine, as in c.d.
    for (auto good : {"shaders/sky.wgsl", "a-b_c.d/x.wgsl", "LICENSE"}) EXPECT_TRUE(torvane_shader_api::is_plain_path(good));
    // These are refused for an empty path, an empty segment at either end or in the middle, a
    // segment that starts with a dot, and a character outside the plain set: backslash, colon,
    // space or a non-ASCII letter. Refusing the leading dot covers both ../ and .git.
    for (auto bad : {"", "/x", "x/", "a//b", "./a", "../a", ".git/x", "a\\b", "C:/a", "a b", "\xC3\xA9"})
        EXPECT_FALSE(torvane_shader_api::is_plain_path(bad)) << bad;
    // The prefix that is refused is `torvane_` with its underscore, so the bare word is still
    // free.
    for (auto good : {"Brightness", "a_1", "torvane"}) EXPECT_TRUE(torvane_shader_api::is_wgsl_identifier(good));
    // One character over the limit of 64. It is a named string because the list below holds only a
    // view of it, which has to stay valid throughout the loop.
    const std::string long_id(65, 'a');
    // The elements are spelled out as string_view so that the braced list has a single element
    // type; a mix of literals and a std::string would not deduce one.
    for (std::string_view bad : {std::string_view(), std::string_view("_x"), std::string_view("9x"),
                                 std::string_view("torvane_x"), std::string_view(long_id)})
        EXPECT_FALSE(torvane_shader_api::is_wgsl_identifier(bad)) << bad;
}

}  // namespace
