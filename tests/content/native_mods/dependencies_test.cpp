/*
 * Checks how dependency tables are read, how mods are ordered by them, how version requirements
 * match, and which mods are left out after a failed build. Short TOML texts go through the real
 * parser, and node() turns them into the graph entries used by both the ordering and the
 * dependents tests. Requirement matching is compared with node's semver module where that is
 * installed. The isolation tests write one folder per mod and list it in mods, whose order decides
 * who is blamed for a clash and how results are sorted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "native_mods/dependencies.hpp"
#include "native_mods/isolate.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "toml/value.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::DependencyNode;
using native_mods::LeftOut;
using native_mods::NativeModInput;

// Gives the error text, or an empty string for a table that reads well. Broken TOML also gives an
// empty string, but the expectation above has failed the test by then.
std::string table_error(const std::string& toml) {
    auto document = torvane_toml::parse(toml);
    EXPECT_TRUE(document) << toml;
    if (!document) return {};
    auto read = native_mods::parse_dependency_table("a", document->find("dependencies"));
    return read ? std::string() : native_mods::dependency_error_text(read.error());
}

TEST(NativeDependencies, TableEntriesAndTheirErrors) {
    // A document without the table is fine and means no dependencies. An id may have 100
    // characters and is refused at 101. A key other than version and optional is an error even
    // when those two are right.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"dependencies = 3", "a: dependency [dependencies]: expected a table"},
        {"[dependencies]\n" + std::string(100, 'b') + " = \"1\"", ""},
        {"[dependencies]\n" + std::string(101, 'b') + " = \"1\"", "a: dependency " + std::string(101, 'b') + ": invalid mod id"},
        {"[dependencies]\n\"\" = \"1\"", "a: dependency : invalid mod id"},
        {"[dependencies]\n\"b.c\" = \"1\"", "a: dependency b.c: invalid mod id"},
        {"[dependencies]\nb = { version = \"1\", optional = true, path = \"x\" }",
         "a: dependency b: only version and optional are accepted"},
        {"[dependencies]\nb = { optional = true }", "a: dependency b: version must be a string"},
        {"[dependencies]\nb = { version = \"1\", optional = \"yes\" }", "a: dependency b: optional must be a boolean"},
        {"[dependencies]\nb = [\"1\"]", "a: dependency b: expected a version string or table"},
        // Keys are read in byte order, so z's problem hides behind b's.
        {"[dependencies]\nz = 1\nb = 2", "a: dependency b: expected a version string or table"},
    };
    for (const auto& [toml, message] : cases) EXPECT_EQ(table_error(toml), message) << toml;
    // Only the prefix is compared, as what follows is the requirement parser's own wording.
    auto requirement = table_error("[dependencies]\nb = \">=x\"");
    EXPECT_TRUE(requirement.starts_with("a: dependency b: ")) << requirement;
}

// The entries are put under a [dependencies] header, so an empty deps gives an empty table, not a
// missing one. The error text in the expectation is built only when that expectation fails, so
// list.error() isn't touched on a good list.
DependencyNode node(std::string id, std::string version, std::string deps = "", bool api = true) {
    auto document = torvane_toml::parse("[dependencies]\n" + deps);
    EXPECT_TRUE(document) << deps;
    auto list = native_mods::parse_dependency_table(id, document->find("dependencies"));
    EXPECT_TRUE(list) << native_mods::dependency_error_text(list.error());
    return DependencyNode{std::move(id), std::move(version), list ? *list : std::vector<native_mods::Dependency>{}, api};
}

TEST(NativeDependencies, ResolutionOrderAndItsErrors) {
    using Nodes = std::vector<DependencyNode>;
    // The result holds positions in the input, dependencies first. a at 0 waits for c at 2, while
    // b at 1 waits for nothing, which gives 1, 2, 0. The two-part version 1.4 is accepted for an
    // installed mod, although parse_version refuses such a text.
    auto order = native_mods::resolve_dependency_order({node("a", "1", "c = \"1\""), node("b", "1"), node("c", "1.4")});
    ASSERT_TRUE(order);
    EXPECT_EQ(*order, (std::vector<std::size_t>{1, 2, 0}));
    // An optional dependency that isn't installed is no error.
    auto optional = native_mods::resolve_dependency_order({node("a", "1", "x = { version = \"1\", optional = true }")});
    EXPECT_TRUE(optional);

    // Duplicate ids are reported before dependencies are looked at: the second a also needs a
    // missing zzz, yet the duplicate is named. An api of false on either end of an edge, even an
    // optional one, gives the same refusal. Installed 2 meets ^2.0, while 2.1 lies below ~2.1.3. A
    // cycle is written from the mod where it closes, so a, which only leads into b -> c -> b,
    // isn't in the text.
    const std::pair<Nodes, std::string> cases[] = {
        {{node("a", "1"), node("b", "1"), node("a", "2", "zzz = \"1\"")}, "Duplicate native mod id \"a\""},
        {{node("a", "1", "b = \"1\"")}, "a requires missing mod b"},
        {{node("a", "1", "b = \"1\""), node("b", "1", "", false)}, "a depends on b, which has no [api] package"},
        {{node("a", "1", "b = { version = \"1\", optional = true }", false), node("b", "1")},
         "a depends on b, which has no [api] package"},
        {{node("a", "1", "b = \"1.2\""), node("b", "2.0.0")}, "a requires b ^1.2, but installed version is 2.0.0"},
        {{node("a", "1", "b = \"^2.0\""), node("b", "2")}, ""},
        {{node("a", "1", "b = \"~2.1.3\""), node("b", "2.1")}, "a requires b ~2.1.3, but installed version is 2.1"},
        {{node("a", "1", "b = \"1\""), node("b", "v1")}, "a: dependency b: invalid installed version \"v1\": "},
        {{node("a", "1", "a = \"1\"")}, "Mod dependency cycle: a -> a"},
        {{node("a", "1", "b = \"1\""), node("b", "1", "c = \"1\""), node("c", "1", "b = \"1\"")},
         "Mod dependency cycle: b -> c -> b"},
    };
    for (const auto& [nodes, message] : cases) {
        auto resolved = native_mods::resolve_dependency_order(nodes);
        const std::string text = resolved ? std::string() : native_mods::dependency_error_text(resolved.error());
        // Every text starts with an empty prefix, so the second half is needed: without it, a case
        // that expects success would pass on any error.
        EXPECT_TRUE(text.starts_with(message) && (message.empty() == text.empty())) << text << "\nexpected " << message;
    }
}

// npm's semver, which Debian's nodejs carries, as the independent reference:
// it reads a bare version as Cargo does only when given a caret.
TEST(VersionRequirements, MatchAsTheReferenceDoes) {
    const fs::path semver = "/usr/lib/node_modules/npm/node_modules/semver";
    // The comparison needs the module on this machine; without it the test is skipped, not failed.
    if (!fs::exists(semver)) GTEST_SKIP() << "no semver module beside node";
    const std::vector<std::string> requirements = {"1.2", "^1.2.3", "^0.2.3", "^0.0.3", "^0", "~1", "~1.2",
                                                   "~1.2.3", ">=1.2, <2", ">1.2.3", "<=1.2", "=1.2.3", "1.*",
                                                   "1.2.*", "*", "^1.2.3-alpha.1", ">=1.0.0-rc.2, <1.0.1"};
    // The rc.1 and rc.10 versions test number order against >=1.0.0-rc.2: as numbers 10 is above
    // 2, while compared as text rc.10 would fall below rc.2.
    const std::vector<std::string> versions = {"0.0.3", "0.0.4", "0.2.3", "0.2.9", "0.3.0", "1.0.0-rc.1",
                                               "1.0.0-rc.10", "1.0.0", "1.1.9", "1.2.0", "1.2.3-alpha.2",
                                               "1.2.3", "1.2.4", "1.3.0", "1.9.9", "2.0.0", "2.0.0-beta"};
    std::string script = "const s = require('" + semver.string() + "'); const out = [];\n";
    for (const auto& r : requirements) {
        std::string npm = r;
        // So 1.2 becomes ^1.2, while 1.* keeps its form because a wildcard already sets the range.
        if (npm.front() >= '0' && npm.front() <= '9' && npm.find('*') == std::string::npos) npm = "^" + npm;
        // npm joins the parts of a range with spaces where Cargo uses commas, so >=1.2, <2 has to
        // lose its comma.
        for (char& c : npm)
            if (c == ',') c = ' ';
        for (const auto& v : versions)
            script += "out.push(s.satisfies('" + v + "', '" + npm + "') ? '1' : '0');\n";
    }
    // The answers are written without a line break, so the output has exactly one character per
    // pair.
    script += "process.stdout.write(out.join(''));\n";
    auto ran = support::run_program("/usr/bin/node", {"-e", script});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    std::string ours;
    // The pairs must be visited in the same order as in the script, requirements outside and
    // versions inside, because the answers are matched by position only.
    for (const auto& r : requirements) {
        auto requirement = native_mods::semver::parse_requirement(r);
        ASSERT_TRUE(requirement) << r << ": " << requirement.error().message();
        for (const auto& v : versions) {
            auto version = native_mods::semver::parse_version(v);
            ASSERT_TRUE(version) << v;
            ours += requirement->matches(*version) ? '1' : '0';
        }
    }
    // The loop below indexes node's output by the length of ours, so a shorter output has to stop
    // the test here.
    ASSERT_EQ(ours.size(), ran.out.size());
    // With 17 versions per requirement, position 20 is requirement 1, ^1.2.3, against version 3,
    // 0.2.9.
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], ran.out[i]) << requirements[i / versions.size()] << " against " << versions[i % versions.size()];
}

TEST(VersionRequirements, NormalFormsAndRefusals) {
    // A bare version gains its caret, x is written as a star, and spaces are reduced to one after
    // each comma.
    const std::pair<std::string, std::string> forms[] = {
        {"1.2", "^1.2"}, {" >= 1.2 , < 2 ", ">=1.2, <2"}, {"1.x", "1.*"}, {"*", "*"}, {"=1.2.3-rc.1", "=1.2.3-rc.1"},
    };
    for (const auto& [text, form] : forms) {
        auto requirement = native_mods::semver::parse_requirement(text);
        ASSERT_TRUE(requirement) << text;
        EXPECT_EQ(requirement->to_string(), form);
    }
    // Refused are a fourth part, a leading zero, an operator before a star, a number after a star,
    // a lone star in a list, and build metadata.
    for (const std::string text : {"", "1.2.3.4", "01.2", ">=*", "1.*.3", "abc", "1.2, *", "1.2.3+build"})
        EXPECT_FALSE(native_mods::semver::parse_requirement(text)) << text;
    // Unlike a requirement, a version needs all three parts. A prerelease can't be empty, nor a
    // number with a leading zero.
    for (const std::string text : {"1.2", "1.2.3-", "1.02.3", "1.2.3-01"})
        EXPECT_FALSE(native_mods::semver::parse_version(text)) << text;
}

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after.
    std::ofstream(path, std::ios::binary) << bytes;
}

class Isolation : public ::testing::Test {
protected:
    support::TempDir dir;
    std::vector<NativeModInput> mods;

    // The id also names the mod's folder, and every mod gets version 1.0.0. The order of the calls
    // is the order of mods, which the tests rely on.
    void add(const std::string& id, const std::string& modules) {
        write(dir / id / "torvane-mixin.toml", modules);
        mods.push_back(NativeModInput{id, "1.0.0", dir / id, {}, {}, {}, {}, {}, true});
    }
    std::optional<LeftOut> failing(const std::string& tail) { return native_mods::find_failing_mod(tail, mods); }
};

// b and c both declare the module shared in one file, so they clash, and the later c is left out
// with b named as the other side. d writes its module as an inline table instead of an array of
// tables, which reads as no modules, so d takes no part in the clash.
TEST_F(Isolation, TheModTheToolNames) {
    add("a", "[[module]]\nfile = \"src/a.rs\"\nname = \"alone\"\n");
    add("b", "[[module]]\nfile = \"src/shared.rs\"\nname = \"shared\"\n");
    add("c", "[[module]]\nfile = \"src/shared.rs\"\nname = \"shared\"\n[[module]]\nfile = \"src/c.rs\"\nname = \"x\"\n");
    add("d", "module = { file = \"src/shared.rs\", name = \"shared\" }\n");
    using K = LeftOut::Kind;
    const LeftOut a_out{"a", "1.0.0", K::OtherVersion, std::nullopt};
    // The tail must have a line that is one JSON object; two on a line give nothing. A mod_id in
    // the build decides first. A mod_id that isn't text is passed over, and the staged path then
    // names a. A module named in the message beats the file: x leads to c although the file is
    // a's. A conflict code becomes a clash only when two mods declare the same module, so
    // src/a.rs, declared by a alone, gives a plain result.
    const std::pair<std::string, std::optional<LeftOut>> cases[] = {
        {"no json here", std::nullopt},
        {"{\"mod_id\":\"a\"} {\"mod_id\":\"b\"}", std::nullopt},
        {"error: apply failed\n{\"mod_id\":\"a\",\"message\":\"broken\"}\n", a_out},
        // A mod_id outside the build is not made up for by the staged path.
        {"{\"mod_id\":\"zz\",\"file\":\"/n/mods.incoming/a/src/x.rs\"}", std::nullopt},
        {"{\"mod_id\":\"zz\",\"file\":\"src/a.rs\"}", a_out},
        {"{\"mod_id\":7,\"file\":\"/n/mixins.incoming/a/src/x.rs\"}", a_out},
        {"{\"message\":\"support module 'x' is broken\",\"file\":\"src/a.rs\"}", LeftOut{"c", "1.0.0", K::OtherVersion, {}}},
        {"{\"file\":\"src/a.rs\"}", a_out},
        {"{\"file\":\"src/a.rs\",\"code\":\"E_MODULE_CONFLICT\"}", a_out},
        {"{\"mod_id\":\"c\",\"code\":\"E_MODULE_CONFLICT\"}", LeftOut{"c", "1.0.0", K::Clash, "b"}},
        {"{\"code\":\"E_MODULE_CONFLICT\",\"message\":\"two modules\"}", LeftOut{"c", "1.0.0", K::Clash, "b"}},
        {"{\"code\":\"E_OTHER\"}", std::nullopt},
    };
    for (const auto& [tail, expected] : cases) EXPECT_EQ(failing(tail), expected) << tail;
    EXPECT_TRUE(native_mods::read_mod_modules(dir / "d").empty());
    // A missing folder reads as no modules, not as an error.
    EXPECT_TRUE(native_mods::read_mod_modules(dir / "none").empty());
}

TEST_F(Isolation, BlamedModsAndTheirDependents) {
    add("beta", "");
    add("alpha", "");
    add("gamma", "");
    const std::vector<std::string> labels = {"alpha 1.0.0", "beta 1.0.0", "nobody 2", "gamma"};
    // Only the first two mods are offered, so gamma can't be blamed, and a label that fits no mod
    // is ignored. The result follows the order of mods, not that of the labels: beta was added
    // first, so it comes before alpha.
    auto blamed = native_mods::leave_out_blamed_mods(std::span(mods).first(2), labels);
    ASSERT_EQ(blamed.size(), 2u);
    EXPECT_EQ(blamed[0].id, "beta");
    EXPECT_EQ(blamed[1].id, "alpha");

    // c is listed before b, which it needs, so a single pass in this order would miss it: c can be
    // left out only once b is. o needs a only optionally and stays.
    const std::vector<DependencyNode> nodes = {node("c", "3", "b = \"1\""), node("b", "1", "a = \"1\""),
                                               node("o", "1", "a = { version = \"1\", optional = true }")};
    auto out = native_mods::leave_out_dependents({LeftOut{"a", "1", LeftOut::Kind::OtherVersion, {}}}, nodes);
    // Each entry names the direct dependency that went missing, so c names b, not a, where the
    // chain began.
    const std::vector<LeftOut> expected = {
        {"a", "1", LeftOut::Kind::OtherVersion, {}},
        {"b", "1", LeftOut::Kind::Needs, "a"},
        {"c", "3", LeftOut::Kind::Needs, "b"},
    };
    EXPECT_EQ(out, expected);
}

// The build keeps each mod beside its own dependency table once the left-out
// mods are gone; ids match exactly and a short table list ends the walk.
TEST_F(Isolation, LeftOutModsLeaveWithTheirDependencyTables) {
    for (const char* id : {"a", "b", "c", "d"}) add(id, "");
    // Three tables for four mods. The entries x and y mark the tables of a and c, so a table that
    // moved to the wrong mod would show.
    std::vector<std::vector<native_mods::Dependency>> tables(3);
    tables[0].push_back({"x", {}, false});
    tables[2].push_back({"y", {}, true});
    // b is dropped although the version here is 1 and the mod's is 1.0.0: only the id counts.
    const std::vector<LeftOut> left = {{"b", "1", LeftOut::Kind::OtherVersion, {}}, {"C", "1", LeftOut::Kind::Clash, "a"}};
    const auto kept = native_mods::drop_left_out_bundles(mods, tables, left);
    ASSERT_EQ(kept.mods.size(), 2u);  // "d" has no table: past the shorter list
    EXPECT_EQ(kept.mods[0].id, "a");
    EXPECT_EQ(kept.mods[1].id, "c");  // "C" is another mod
    ASSERT_EQ(kept.dependencies.size(), 2u);
    EXPECT_EQ(kept.dependencies[0].at(0).id, "x");
    // c's table has moved from place 2 to place 1 together with its mod.
    EXPECT_EQ(kept.dependencies[1].at(0).id, "y");
    // With nothing left out, the count is still limited by the three tables.
    EXPECT_EQ(native_mods::drop_left_out_bundles(mods, tables, {}).mods.size(), 3u);
}

}  // namespace
