// The native build's small list steps: protected builds, fresh error lines,
// the mods behind a crate, the mods with an API crate, injection labels.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native_mods/api_workspace.hpp"
#include "native_mods/build_folders.hpp"
#include "native_mods/game_revision.hpp"
#include "native_mods/isolate.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/native_crates.hpp"
#include "native_mods/overlaps.hpp"
#include "native_mods/step_runner.hpp"

namespace {

namespace nm = native_mods;

// Entries leave the list in place when their tag equals the second argument or stands in the kept
// list.
TEST(NativeListSteps, ProtectedBuildsGoEvenWhenListedTwice) {
    // All four candidates share one time, so the tags alone can decide which stay.
    const std::chrono::system_clock::time_point at{};
    std::vector<nm::NativeBuildCandidate> builds = {{"native-a", at}, {"native-b", at}, {"native-a", at}, {"native-c", at}};
    const std::vector<std::string> kept = {"native-c", "native-x"};
    // Both native-a entries go through the second argument and native-c through the kept list.
    // native-x matches nothing and does no harm, so native-b is left.
    nm::drop_protected_builds(builds, "native-a", kept);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].tag, "native-b");
}

TEST(NativeListSteps, LinesNotInTheTailKeepTheirRepeatsAndOrder) {
    const std::vector<std::string> first = {"error: a", "error: b", "error: a", "warning"};
    // The trailing space makes "error: b " a different line from "error: b". Lines are compared
    // whole and untrimmed, so only "warning" drops out of the result.
    const std::vector<std::string> tail = {"warning", "error: b "};
    EXPECT_EQ(nm::lines_not_in(first, tail), (std::vector<std::string_view>{"error: a", "error: b", "error: a"}));
    EXPECT_TRUE(nm::lines_not_in({}, tail).empty());
}

TEST(NativeListSteps, PairsNamedByALinesFirstWord) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // A name must fill the text before the first space. " beta 2" starts with a space and
    // "delta\t4" has a tab, so beta and delta stay unnamed, and "alphabet 1" names neither alpha
    // nor alp.
    const Pairs pairs = {{"beta", "2"}, {"alpha", "1.2"}, {"gamma", "3"}, {"delta", "4"}, {"alp", "5"}};
    const std::vector<std::string> lines = {" beta 2", "gamma", "alpha 1.2", "gamma 3", "delta\t4", "alphabet 1"};
    // gamma heads two lines but gets one entry.
    const std::vector<nm::LeftOut> expected = {{"alpha", "1.2", nm::LeftOut::Kind::OtherVersion, std::nullopt},
                                               {"gamma", "3", nm::LeftOut::Kind::OtherVersion, std::nullopt}};
    EXPECT_EQ(nm::pairs_named_in_lines(pairs, lines), expected);
    EXPECT_TRUE(nm::pairs_named_in_lines(pairs, {}).empty());
}

TEST(NativeListSteps, TheModsNeedingACrate) {
    const std::vector<nm::NativeCrateDependency> dependencies = {
        {"m1", "serde", "1"}, {"m2", "rand", "*"}, {"m1", "serde", "1.0"}, {"m3", "serde_json", "1"}};
    // m1 lists serde twice and comes back twice, so a caller that wants each mod once must remove
    // the repeats. The crate name has to match whole, which leaves out m3's serde_json, and the
    // version plays no part.
    EXPECT_EQ(nm::mods_needing_crate(dependencies, "serde"), (std::vector<std::string_view>{"m1", "m1"}));
    EXPECT_TRUE(nm::mods_needing_crate(dependencies, "tokio").empty());
}

TEST(NativeListSteps, ModsWithAnApiCrateInTheListsOrder) {
    std::vector<nm::NativeModInput> mods(3);
    mods[0].id = "a";
    mods[1].id = "b";
    // Having a crate_dir is what counts, not its name: "api" here and "crate" below both put their
    // mod in the list.
    mods[1].crate_dir = "api";
    mods[2].id = "c";
    mods[2].crate_dir = "crate";
    EXPECT_EQ(nm::api_crate_mod_ids(mods), (std::vector<std::string_view>{"b", "c"}));
    // These are positions in mods. Position 0 has no crate and is skipped, so the pairs come out
    // as 2, then 1.
    const std::vector<std::size_t> order = {2, 0, 1};
    const auto listed = nm::api_crate_mod_indices(order, mods);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].first, 2u);
    // The second half of a pair points into mods itself, so the vector must not grow or move while
    // the pairs are in use.
    EXPECT_EQ(listed[0].second, &mods[2]);
    EXPECT_EQ(listed[1].first, 1u);
}

TEST(NativeListSteps, InjectionKindsAndOwners) {
    nm::NativeModInput a, b;
    a.id = "a";
    b.id = "b";
    nm::NativeHook head, none, ret;
    head.kind = "HEAD";
    ret.kind = "RETURN";
    const std::vector<nm::PlacedInjection> placed = {{&a, &head}, {&b, &none}, {&b, &ret}, {&a, &head}};
    // Labels match the placements one for one, repeats included, and a hook without a kind gets
    // empty parentheses.
    EXPECT_EQ(nm::injection_owner_labels(placed), (std::vector<std::string>{"a (HEAD)", "b ()", "b (RETURN)", "a (HEAD)"}));
    // The kinds are distinct: HEAD is placed twice but listed once, and the hook without a kind
    // adds nothing.
    EXPECT_EQ(nm::injection_point_kinds(placed), (std::vector<std::string>{"HEAD", "RETURN"}));
}

TEST(NativeListSteps, ModsToStampBeforeTheBuild) {
    std::vector<nm::NativeModInput> mods(5);
    mods[0].id = "same";
    mods[0].pinned_revision = "abcdef1234";
    mods[1].id = "prefix";
    mods[1].pinned_revision = "abcdef";  // a prefix of the build's: another revision
    // Without a pinned revision the mod is not picked.
    mods[2].id = "none";
    mods[3].id = "hooks";
    // The pin equals the build's revision, yet setting hooks_api is enough to have this mod
    // picked.
    mods[3].hooks_api = 2;
    mods[3].pinned_revision = "abcdef1234";
    mods[4].id = "other";
    mods[4].pinned_revision = "0123456";
    std::vector<std::string> ids;
    // The selection yields pointers to mods, so the ids are copied out for the comparison.
    for (const auto* mod : nm::mods_to_stamp(mods, "abcdef1234")) ids.push_back(mod->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"prefix", "hooks", "other"}));
    EXPECT_TRUE(nm::mods_to_stamp(std::span(mods).first(1), "abcdef1234").empty());
}

TEST(NativeListSteps, RevisionsAndHookPointsOfTheMods) {
    std::vector<nm::NativeModInput> mods(4);
    mods[0].id = "a";
    mods[0].pinned_revision = "ABC";
    mods[0].mixins = "m1";
    mods[1].id = "b";
    mods[1].pinned_revision = "abc";
    mods[1].hooks_api = 3;
    mods[2].id = "c";
    mods[2].hooks_api = 1;
    mods[2].mixins = "m2";
    mods[3].id = "d";
    mods[3].pinned_revision = "abc";
    // c has no pin and leaves no gap, so a place in this list is not a position in mods. Equal
    // pins stay repeated.
    EXPECT_EQ(nm::mod_revisions(mods), (std::vector<std::string_view>{"ABC", "abc", "abc"}));
    // Letter case makes another revision.
    EXPECT_EQ(nm::mods_of_revision(mods, "abc"), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(nm::mod_mixins_revisions(mods), (std::vector<std::string_view>{"m1", "m2"}));
    // a has no level and c has level 1. Neither counts as using hook points, which leaves b with
    // 3.
    const auto api = nm::mods_with_hook_points(mods);
    ASSERT_EQ(api.size(), 2u);
    EXPECT_EQ(api[0], &mods[1]);
    // A revision offering hook points v2: only b's v3 misses.
    nm::RevisionFacts facts;
    facts.api_level = 2;
    EXPECT_EQ(nm::hook_point_misses(api, facts), (std::vector<std::string>{"b (hook points v3)"}));
}

TEST(NativeListSteps, TheBuildsSelectionsKeepTheListsOrder) {
    std::vector<nm::NativeModInput> mods(3);
    for (std::size_t i = 0; i < mods.size(); ++i) {
        mods[i].id = std::string(1, static_cast<char>('a' + i));
        mods[i].version = fmt::format("{}.0", i + 1);
    }
    // Level 2 already counts as using hook points, so b is missing from the selection below.
    mods[1].hooks_api = 2;
    mods[2].crate_dir = "api";
    const auto without = nm::mods_without_hook_points(mods);
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(without[0].id, "a");
    EXPECT_EQ(without[1].id, "c");
    // A position may repeat: 2, 0, 2 gives c, a, c.
    const std::vector<std::size_t> positions = {2, 0, 2};
    const auto ordered = nm::mods_in_order(mods, positions);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].id + ordered[1].id + ordered[2].id, "cac");
    // Paired by position with the shorter list.
    std::vector<std::vector<nm::Dependency>> dependencies(2);
    dependencies[1].push_back(nm::Dependency{});
    // Three mods meet two dependency lists, so c gets no node.
    const auto nodes = nm::dependency_nodes(mods, dependencies);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].id, "b");
    EXPECT_EQ(nodes[1].version, "2.0");
    EXPECT_EQ(nodes[1].dependencies.size(), 1u);
    EXPECT_FALSE(nodes[0].has_api);
    // has_api follows crate_dir, which only c has. Three lists are needed here for c to get a node
    // at index 2.
    EXPECT_TRUE(nm::dependency_nodes(mods, std::vector<std::vector<nm::Dependency>>(3))[2].has_api);
}

}  // namespace
