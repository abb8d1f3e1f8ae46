/*
 * Checks small list helpers on hand-made input: filtering paths and folders, finding records by
 * name, choosing native bundles, and preparing texts, settings, blur weights and log lines for
 * use. Tests that need the disk build their files in a temporary folder. The bundle test is a
 * chain, where the switched-on bundles of the first call feed the two filters after it. The
 * helpers keep the input's order, apart from the one that returns the newest text first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glass_shot_blur/glass_shot_blur.hpp"
#include "list_steps/list_steps.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;

TEST(ListSteps, PathsAndFolders) {
    // Repeated slashes, a trailing slash and a dot folder don't make another path. Comparing with
    // the == of fs::path would not do, since it tells /a/b/ and /a/./b from /a/b. A relative a/b
    // stays different.
    const std::vector<fs::path> paths = {"/a/b", "/a//b", "/a/b/", "/a/./b", "/a/c", "a/b", "/a/b/c"};
    EXPECT_EQ(list_steps::paths_other_than(paths, "/a/b"), (std::vector<fs::path>{"/a/c", "a/b", "/a/b/c"}));

    support::TempDir dir;
    // The last part must read "instances" in whatever letter case and be an existing folder. That
    // rules out four by its name, five as a file and six as missing.
    for (auto name : {"one/Instances", "two/INSTANCES", "three/instances", "four/instance"})
        fs::create_directories(dir / name);
    rf::write_file(dir / "five/instances", "a file");
    std::vector<fs::path> asked;
    for (auto name : {"one/Instances", "two/INSTANCES", "three/instances", "four/instance", "five/instances",
                      "six/instances"})
        asked.push_back(dir / name);
    EXPECT_EQ(list_steps::find_instances_subfolders(asked),
              (std::vector<fs::path>{dir / "one/Instances", dir / "two/INSTANCES", dir / "three/instances"}));

    // An entry with an address is kept even though its folder is gone; one without an address
    // needs its folder.
    std::vector<servers::Entry> servers = {
        {"remote", dir / "gone", "example.org"}, {"local", dir / "one", std::nullopt}, {"lost", dir / "gone", std::nullopt}};
    auto present = list_steps::hosted_servers_present(servers);
    ASSERT_EQ(present.size(), 2u);
    EXPECT_EQ(present[0].name, "remote");
    EXPECT_EQ(present[1].name, "local");
}

TEST(ListSteps, FindingByName) {
    auto shot = [](std::string name) { return screenshots::Screenshot{"/s/" + name, name, {}, 1}; };
    const std::vector<screenshots::Screenshot> shots = {shot("a.b.png"), shot("shot.png"), shot("shot"), shot(".png")};
    // A query fits a whole file name or one without its last extension. Here it fits two records,
    // and the earlier one in the list wins.
    EXPECT_EQ(list_steps::screenshot_by_name(shots, "shot")->file_name, "shot.png") << "the first of either form";
    EXPECT_EQ(list_steps::screenshot_by_name(shots, "a.b")->file_name, "a.b.png");
    EXPECT_EQ(list_steps::screenshot_by_name(shots, "a"), std::nullopt) << "only the last extension goes";
    EXPECT_EQ(list_steps::screenshot_by_name(shots, ""), std::nullopt) << "a dot file has no extension";
    EXPECT_EQ(list_steps::screenshot_by_name({}, "shot"), std::nullopt);

    auto pack = [](std::string name) { return datapacks::DatapackRow{name, "/p/" + name, "", true}; };
    const std::vector<datapacks::DatapackRow> packs = {pack("pack.zip"), pack("other"), pack("pack")};
    // The plain lookup wants the exact name and passes over pack.zip. The archive variant also
    // accepts the name with .zip added, and then takes pack.zip because it stands first.
    EXPECT_EQ(list_steps::datapack_by_name(packs, "pack")->name, "pack");
    EXPECT_EQ(list_steps::datapack_by_name({pack("pack.zip")}, "pack"), std::nullopt);
    EXPECT_EQ(list_steps::datapack_by_name_or_archive(packs, "pack")->name, "pack.zip");
    EXPECT_EQ(list_steps::datapack_by_name_or_archive(packs, "Pack"), std::nullopt);

    EXPECT_EQ(list_steps::account_names({{"u1", "Alex", {}, {}}, {"u2", "Steve", {}, {}}}),
              (std::vector<std::string>{"Alex", "Steve"}));
    instances::Meta pinned, following;
    pinned.version = "26.1";
    // A record without a version is skipped, and repeated versions are not merged.
    EXPECT_EQ(list_steps::pinned_game_versions({pinned, following, pinned}),
              (std::vector<std::string>{"26.1", "26.1"}));
}

TEST(ListSteps, NativeBundles) {
    support::TempDir dir;
    const fs::path instance = dir / "instance";
    fs::create_directories(instance / "torvane-native-mods");
    // Bundles that leave hooks at -1 are the ones expected to count as free of hooks.
    auto bundle = [&](const std::string& id, const std::string& revision, long hooks = -1) {
        auto path = instance / "torvane-native-mods" / (id + ".tvnmod");
        rf::write_native_bundle(path, id, revision, {}, hooks);
        return path;
    };
    const std::string r1(40, 'a'), r2(40, 'b');
    // The list mixes good bundles with a path that doesn't exist and a file that is no zip:
    // unreadable archives must drop out without failing the whole call.
    std::vector<fs::path> archives = {bundle("one", r1), bundle("two", r1, 3), bundle("three", r2),
                                      bundle("off", r1), dir / "missing.tvnmod"};
    rf::write_file(dir / "broken.tvnmod", "not a zip");
    archives.push_back(dir / "broken.tvnmod");
    // A blank after the colon is accepted, as in the line for two.
    rf::write_file(instance / "torvane-mods.txt", "mod.one:true\nmod.two: true\nmod.three:true\nmod.off:false\n");

    auto on = list_steps::switched_on_native_bundles(archives, instance);
    std::vector<std::string> ids;
    for (const auto& b : on) ids.push_back(b.manifest.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"one", "two", "three"}));

    // Two drops out for its hooks and three for its revision.
    EXPECT_EQ(list_steps::hook_free_native_mods_of_revision(on, r1), (std::vector<std::string>{"one"}));
    EXPECT_EQ(list_steps::hook_free_native_mods(on),
              (std::vector<std::pair<std::string, std::string>>{{"one", r1}, {"three", r2}}));
    // Of the instance's own folder: "off" builds on r1 too, but is off, and "two" has hooks.
    EXPECT_EQ(list_steps::native_mods_for_revision(instance, r1), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(list_steps::native_mods_for_revision(dir / "elsewhere", r1).empty());
}

TEST(ListSteps, PageLists) {
    const std::vector<std::string> texts = {"A", "B", "C", "D", "E", "F"};
    struct Case {
        std::size_t keep;
        std::size_t n;
        std::vector<std::string_view> newest;
    };
    // The first number is how many leading texts are passed in, the second how many to return at
    // most. Four of six gives F, E, D, C; four of two gives just B, A; a zero on either side gives
    // nothing.
    for (const auto& c : {Case{6, 4, {"F", "E", "D", "C"}}, Case{2, 4, {"B", "A"}}, Case{6, 0, {}}, Case{0, 4, {}}})
        EXPECT_EQ(list_steps::last_texts_newest_first(std::span(texts).first(c.keep), c.n), c.newest) << c.keep << " " << c.n;

    std::vector<std::pair<std::string, std::string>> fields = {{"motd", "Hi"}, {"pvp", "false"}};
    const auto pairs = list_steps::setting_pairs(fields);
    // Changed after the call to show that the pairs hold the old value. The keys still point into
    // fields, so fields must outlive the pairs.
    fields[1].second = "true";
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first.data(), fields[0].first.data()) << "keys are the caller's";
    EXPECT_EQ(pairs[1], (std::pair<std::string_view, std::string>{"pvp", "false"})) << "values are copies";
}

TEST(ListSteps, BlurWeightsAndQuadCentre) {
    const auto weights = list_steps::gaussian_weights(1.0, -3, 3);
    ASSERT_EQ(weights.size(), 7u);
    // The weights are not normalised: the middle one, for offset 0, is exactly 1. Offset -3 with
    // sigma 1 gives exp(-9/2), the -4.5 below. A range whose end lies before its start is empty.
    EXPECT_EQ(weights[3], 1.0);
    EXPECT_EQ(weights[0], std::exp(-4.5));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(weights[i], weights[6 - i]);
    EXPECT_TRUE(list_steps::gaussian_weights(1.0, 1, 0).empty());

    // The glass blur's own kernel must be this one to the last bit.
    for (double sigma : {0.3, 1.0, 2.7, 6.25, 40.0}) {
        // Three sigmas rounded up: 2.7 gives 8.1, so r is 9 and the kernel has 19 weights.
        const auto r = static_cast<std::int64_t>(std::ceil(3 * sigma));
        EXPECT_EQ(glass_shot_blur::gaussian_weights(sigma), list_steps::gaussian_weights(sigma, -r, r)) << sigma;
    }

    // Four corners of five floats each. Slot 3 gets a value of its own, so that reading it can be
    // told from reading a position.
    std::array<float, 20> quad{};
    const float xs[] = {0, 2, 2, 0}, ys[] = {1, 1, 3, 3};
    for (std::size_t v = 0; v < 4; ++v) {
        quad[v * 5] = xs[v];
        quad[v * 5 + 1] = ys[v];
        quad[v * 5 + 3] = 0.5F;
    }
    const std::size_t position[] = {0, 1, 2}, beyond[] = {3, 5};
    // The sums over the corners are 4, 8 and 0, and dividing by 4 gives 1, 2, 0. The last argument
    // is only the divisor: in the next check all four corners are still added, and 4 times 0.5
    // over 2 gives 1.
    EXPECT_EQ(list_steps::quad_centre(quad, position, 4), (std::vector<float>{1, 2, 0}));
    EXPECT_EQ(list_steps::quad_centre(quad, beyond, 2), (std::vector<float>{1})) << "index 5 is no coordinate";
}

TEST(ListSteps, ChatLinesLeaveTheLogExcerpt) {
    using Lines = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        Lines kept;
    };
    // A line goes if it holds [CHAT] in capitals at whatever position. A line feed at the very end
    // adds no empty line, but an empty line in the middle is kept.
    const Case cases[] = {
        {"", {}},
        {"a\n[12:00] [Render thread/INFO]: [CHAT] <Steve> hi\nb", {"a", "b"}},
        {"start [CHAT] end\n", {}},
        {"[chat] stays\r\nnext\r\n", {"[chat] stays", "next"}},
        {"a\n\nb\r", {"a", "", "b\r"}},  // only a carriage return before a line feed ends a line
    };
    for (const auto& c : cases) EXPECT_EQ(list_steps::drop_chat_lines(c.text), c.kept) << c.text;
}

}  // namespace
