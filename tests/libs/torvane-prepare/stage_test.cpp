// The stage's own steps over small fixtures: a run built by the test, jars
// written by the test, no JVM unless a step asks for one (which would fail).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "support/minecraft_install.hpp"
#include "support/parity_version.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/exporters.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/run.hpp"
#include "torvane-prepare/stage.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;
namespace fs = std::filesystem;

namespace {

// The parse result is dereferenced unchecked, so the text handed in must be valid JSON.
pyjson::Value json(std::string_view text) { return *pyjson::parse_document(text); }

// A run over the parity version in a temporary folder; its jars are what the test writes.
struct TestRun {
    // Declaration order matters here: root is built from dir, and run, declared last, is destroyed
    // first, while the log and lock its callback uses and the folder it works in still exist.
    support::TempDir dir;
    fs::path root = dir / "version";
    // Guards log: the run's callback appends under it and said() copies under it, so lines may
    // arrive from more than one thread.
    std::mutex lock;
    std::vector<std::string> log;
    std::unique_ptr<prep::Run> run;

    // The default record's server_sha256 of "aa" is part of what the block data stamp is compared
    // with, so the stamp test below has to repeat that value.
    explicit TestRun(pyjson::Value record = json(R"({"minecraft": "1.21.4", "server_sha256": "aa"})"),
                     pyjson::Value previous = pyjson::Value(pyjson::Object())) {
        support::lay_out_parity_version(root);
        prep::RunSetup setup;
        setup.root = root;
        setup.local = root / ".local";
        setup.out = root / ".local/torvane-client/1.21.4";
        setup.java_major = 17;
        // The jars are only named here, client first and server second. A test whose step reads
        // them must write both files before calling it.
        setup.artifacts.jars = {dir / "client.jar", dir / "server.jar"};
        setup.record = std::move(record);
        setup.previous = std::move(previous);
        fs::create_directories(setup.out);
        // The callback keeps a pointer to this object. The mutex member makes the struct neither
        // copyable nor movable, so that pointer holds for as long as the run does.
        run = std::make_unique<prep::Run>(
            std::move(setup),
            [this](std::string line) {
                std::lock_guard guard(lock);
                log.push_back(std::move(line));
            },
            [] {});
    }
    const fs::path& out() const { return run->out(); }
    const fs::path& local() const { return run->local(); }
    // Returns a copy, so a caller can look through the lines without holding the lock.
    std::vector<std::string> said() {
        std::lock_guard guard(lock);
        return log;
    }
};

TEST(PrepareStage, BlockTagsThatDifferStopTheStageAndKeepTheResourceList) {
    TestRun t;
    // Both jars hold the same tag path and differ only in its one value, "a" against "b", so the
    // disagreement can come from nothing but the content.
    support::put_file(t.dir / "server.jar", support::write_zip({{"data/minecraft/tags/block/logs.json", "{\"values\": [\"a\"]}"}}));
    support::put_file(t.dir / "client.jar", support::write_zip({{"data/minecraft/tags/block/logs.json", "{\"values\": [\"b\"]}"}}));
    support::put_file(t.out() / "torvane-resources.json", "old list");
    auto staged = prep::run_exports_stage(*t.run);
    ASSERT_FALSE(staged);
    EXPECT_EQ(staged.error().message(), "Reference block tags disagree");
    // The old list survives, no block-tags.json appears and nothing is logged, so the tags have to
    // be compared before the stage replaces or announces anything.
    EXPECT_EQ(support::read_file(t.out() / "torvane-resources.json"), "old list");
    EXPECT_FALSE(fs::exists(t.out() / "block-tags.json"));
    EXPECT_TRUE(t.said().empty());
}

struct BiomeCase {
    const char* facts;
    const char* flags;  // block_flags.json, or the error
    // Decides how flags is read: as the expected file content when false, as the exact error
    // message when true.
    bool fails = false;
};

TEST(PrepareBiomeData, BlockFlagsFromEveryStateAndTheirFailures) {
    // Each state gives its elements 1 and 2, copied as they are: ["a", 1, "x", 9, 9] becomes
    // [1,"x"], and null or a nested array passes through too. A state with two elements, or one
    // that is no array, fails the whole call even after a good one. An empty states array is valid
    // and gives "[]".
    const BiomeCase cases[] = {
        {R"({"states": [["a", 1, "x", 9, 9], ["b", null, [2], 0]]})", R"([[1,"x"],[null,[2]]])"},
        {R"({"states": []})", "[]"},
        {R"({"states": [["a", true, false], ["b", true]]})", "A block state in facts.json is short", true},
        {R"({"states": [7]})", "A block state in facts.json is short", true},
        {R"({"states": {}})", "facts.json has no states", true},
        {R"([1, 2])", "facts.json has no states", true},
    };
    for (const auto& c : cases) {
        TestRun t;
        support::put_file(t.out() / "facts.json", c.facts);
        // Without a table the call would fail for want of biome parameters, and the cases meant to
        // succeed could not.
        support::put_file(t.out() / "biome-parameters/overworld.json", "{}");
        auto written = prep::write_biome_data(*t.run);
        if (c.fails) {
            ASSERT_FALSE(written) << c.facts;
            EXPECT_EQ(written.error().message(), c.flags);
        } else {
            ASSERT_TRUE(written) << c.facts << ": " << written.error().message();
            EXPECT_EQ(support::read_file(t.out() / "worldgen/block_flags.json"), c.flags);
        }
    }
    // With no facts.json at all the error starts with the file's path; only that prefix is
    // compared, not the reason after it.
    TestRun missing;
    auto unread = prep::write_biome_data(*missing.run);
    ASSERT_FALSE(unread);
    EXPECT_TRUE(unread.error().message().starts_with((missing.out() / "facts.json").native() + ": ")) << unread.error().message();
}

TEST(PrepareBiomeData, TheFirstSourceWinsAndWhatEarlierRunsLeftStays) {
    TestRun t;
    support::put_file(t.out() / "facts.json", R"({"states": []})");
    const fs::path worldgen = t.out() / "worldgen";
    // The second source, used only when the run's own biome-parameters folder offers no tables.
    // The two are not merged: nether.json exists only here and must not show up in the result.
    const fs::path reports = t.local() / "datagen/out/reports/biome_parameters/minecraft";
    // Left by an earlier run: a table the source no longer has, a stale copy, and the presets.
    support::put_file(worldgen / "biome_parameters/removed.json", "old");
    support::put_file(worldgen / "biome_parameters/overworld.json", "stale");
    support::put_file(worldgen / "presets.json", "old presets");
    support::put_file(t.out() / "biome-parameters/overworld.json", "{\"from\": \"out\"}");
    // Neither a hidden file nor one without the .json extension counts as a table, so both must be
    // absent from the listing below.
    support::put_file(t.out() / "biome-parameters/.hidden.json", "hidden");
    support::put_file(t.out() / "biome-parameters/notes.txt", "text");
    support::put_file(reports / "overworld.json", "{\"from\": \"reports\"}");
    support::put_file(reports / "nether.json", "{}");
    const auto tables = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(worldgen / "biome_parameters"))
            names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::ranges::sort(names);
        return names;
    };
    ASSERT_TRUE(prep::write_biome_data(*t.run));
    EXPECT_EQ(tables(), (std::vector<std::string>{"overworld.json", "removed.json"}));
    EXPECT_EQ(support::read_file(worldgen / "biome_parameters/overworld.json"), "{\"from\": \"out\"}");
    EXPECT_EQ(support::read_file(worldgen / "presets.json"), "old presets");

    // Without tables the presets are written, and the tables an earlier run copied stay beside them.
    fs::remove_all(t.out() / "biome-parameters");
    // Both sources have to go; with the reports left in place their tables would be copied and the
    // presets never needed.
    fs::remove_all(t.local() / "datagen");
    auto none = prep::write_biome_data(*t.run);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "No multi-noise biome parameter tables; run the data generator reports");
    EXPECT_TRUE(fs::exists(worldgen / "block_flags.json"));
    // The presets are the fallback: the same call that has just failed succeeds once this file
    // exists.
    support::put_file(t.local() / "rust-material-stage-parity/presets.json", "presets");
    ASSERT_TRUE(prep::write_biome_data(*t.run));
    EXPECT_EQ(support::read_file(worldgen / "presets.json"), "presets");
    EXPECT_EQ(tables(), (std::vector<std::string>{"overworld.json", "removed.json"}));
}

TEST(PrepareBlockData, ReadyMadeFilesAndFreshStampsRunNoExporter) {
    const char* names[] = {"block-properties.nbt",          "cached-collision.nbt",       "cached-support.nbt",
                           "survival-rules.json",           "survival-extra-definitions.json", "placement-definitions.json"};
    TestRun t;
    // Each file holds its own name as content, so the check below also catches a file copied under
    // the wrong name.
    for (const char* name : names) support::put_file(t.local() / "rust-simple-block-parity" / name, name);
    // The structure blocks' stamp, as an earlier run left it.
    const fs::path blocks = t.out() / "worldgen/blocks";
    support::put_file(blocks / "structure-blocks.json", "{}");
    const fs::path stamp = t.local() / "torvane-client-structures/stamp.json";
    auto key = prep::bundle_key(t.root);
    ASSERT_TRUE(key) << key.error().message();
    // These must equal the inputs write_block_data builds for itself: the bundle key, the run's
    // server_sha256 and the preparer. Any difference makes the stamp stale and starts an exporter.
    // The doubled braces are fmt's escape for single ones.
    const auto inputs = json(fmt::format(R"({{"exporters": "{}", "server_sha256": "aa", "preparer": "{}"}})", *key,
                                         prep::block_data_preparer));
    // Written only after structure-blocks.json exists, because the stamp also covers the content
    // of the outputs it lists.
    ASSERT_TRUE(prep::write_stamp(stamp, inputs, {blocks / "structure-blocks.json"}));

    auto written = prep::write_block_data(*t.run, prep::Slot::Server);
    ASSERT_TRUE(written) << written.error().message();
    for (const char* name : names) EXPECT_EQ(support::read_file(blocks / name), name);
    // The streamed front() is evaluated only when the expectation fails, which means when there is
    // a line to show.
    EXPECT_TRUE(t.said().empty()) << t.said().front();

    // Another server jar, or one changed output byte, and the stamp is stale.
    EXPECT_TRUE(prep::stamp_is_fresh(stamp, inputs, {blocks / "structure-blocks.json"}));
    // A changed copy, so inputs still matches the stamp and the later checks fail on account of
    // the output alone.
    auto other = inputs;
    other.insert("server_sha256", pyjson::Value("bb"));
    EXPECT_FALSE(prep::stamp_is_fresh(stamp, other, {blocks / "structure-blocks.json"}));
    // "{ }" is the same JSON as "{}" but one byte longer: outputs are compared by their bytes, not
    // by their parsed value.
    support::put_file(blocks / "structure-blocks.json", "{ }");
    EXPECT_FALSE(prep::stamp_is_fresh(stamp, inputs, {blocks / "structure-blocks.json"}));
    fs::remove(blocks / "structure-blocks.json");
    EXPECT_FALSE(prep::stamp_is_fresh(stamp, inputs, {blocks / "structure-blocks.json"}));
}

}  // namespace
