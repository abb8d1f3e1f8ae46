// Whole preparation runs with the real JDK 17 over the synthetic install and
// the parity version: what a first run writes, that a second one starts no
// JVM and changes no byte, and that a lost output brings back only its export.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "support/minecraft_install.hpp"
#include "support/prepare_fixture/prepare_fixture.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/run.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;
namespace fs = std::filesystem;

namespace {

enum class Logs { Read, Present };

// The exporters' logs hold whatever their JVMs say, which a busy machine can
// add to; where runs are compared for their data the logs need only be there.
std::map<std::string, std::string> tree(const fs::path& folder, Logs logs = Logs::Read) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const bool skipped = logs == Logs::Present && entry.path().extension() == ".log";
        files[fs::relative(entry.path(), folder).generic_string()] = skipped ? "" : support::read_file(entry.path());
    }
    return files;
}

// The paths two trees disagree on, each side cut short, so a failure names the file.
std::string differences(const std::map<std::string, std::string>& got, const std::map<std::string, std::string>& want) {
    std::map<std::string, std::pair<const std::string*, const std::string*>> both;
    for (const auto& [k, v] : got) both[k].first = &v;
    for (const auto& [k, v] : want) both[k].second = &v;
    std::string out;
    auto cut = [](const std::string* v) { return v ? v->substr(0, 400) : std::string("(missing)"); };
    for (const auto& [k, sides] : both)
        if (!sides.first || !sides.second || *sides.first != *sides.second)
            out += fmt::format("{}:\n  got:  {}\n  want: {}\n", k, cut(sides.first), cut(sides.second));
    return out;
}

struct Prepared {
    support::PrepareWorld world;
    support::LoggingJdk jdk = support::make_logging_jdk(world.dir / "jdk");
    support::ScopedEnv env{{"JAVA_HOME", jdk.home.native()}, {"TORVANE_PREPARE_ISOLATED", std::nullopt},
                           {"TORVANE_TEST_WORKER", std::nullopt}};
    std::vector<std::string> log;
    std::vector<float> progress;

    prep::PrepareOptions options() const {
        prep::PrepareOptions o;
        o.root = world.version;
        o.minecraft_dir = world.minecraft;
        o.server_jar = world.server_jar;
        o.prepare = true;
        return o;
    }
    base::Result<fs::path> run(prep::PrepareOptions o) {
        log.clear();
        progress.clear();
        return prep::run_preparation(o, [&](std::string_view line) { log.emplace_back(line); },
                                     [&](const base::ProgressReport& r) { progress.push_back(*r.fraction); });
    }
    bool said(std::string_view prefix) const {
        for (const auto& line : log)
            if (line.starts_with(prefix)) return true;
        return false;
    }
};

TEST(PrepareRun, FirstRunWritesEveryFileAndASecondChangesNothing) {
    Prepared p;
    support::ship_bundle(p.world.version);
    auto out = p.run(p.options());
    ASSERT_TRUE(out) << out.error().message();
    const fs::path expected_out = p.world.version / ".local/torvane-client/1.21.4";
    EXPECT_EQ(*out, expected_out);
    EXPECT_EQ(p.log.back().substr(0, 7), "Done in");
    EXPECT_EQ(p.log[p.log.size() - 2], "Prepared Torvane native-client resources: " + expected_out.native());
    EXPECT_EQ(p.progress.back(), 1.0f);

    const auto first = tree(*out);
    for (const char* name :
         {"block-tags.json", "torvane-resources.json", "torvane-prepare.json", "facts.json", "movement-properties.nbt",
          "attributes.json", "landing-definitions.json", "damage-types.json", "damage-tags.json", "damage-catalog.json",
          "player-float-ids.json", "cached-collision.nbt", "render-definitions.json", "occlusion.nbt",
          "gameplay-facts.json", "entity-types.json", "block-behaviours.json", "model-states.json",
          "entity-models.json", "mob-data.json", "command-registries.json", "items.json", "registries.json",
          "commands.json", "creative-inventory.json", "pack.png", "assets/minecraft/lang/en_us.json",
          "data/minecraft/tags/block/mineable/axe.json", "worldgen/structure/minecraft/village/house.nbt",
          "worldgen/noises.json", "worldgen/structure_sets.json", "worldgen/blocks/block-properties.nbt",
          "worldgen/blocks/survival-rules.json", "worldgen/blocks/structure-blocks.json", "worldgen/block_flags.json",
          "worldgen/biome_parameters/overworld.json", "worldgen/biome_parameters/nether.json"})
        EXPECT_TRUE(first.contains(name)) << name;
    EXPECT_EQ(first.at("torvane-prepare.json"), "{\r\n  \"output_version\": 3\r\n}\r\n");
    EXPECT_EQ(first.at("worldgen/block_flags.json"), "[[true,false],[false,false],[false,true]]");
    EXPECT_EQ(first.at("items.json"),
              R"({"minecraft:dirt": {"minecraft:max_stack_size": 64, "minecraft:lore": []}, "minecraft:stone": {"minecraft:max_stack_size": 64}})");
    EXPECT_EQ(first.at("worldgen/blocks/survival-rules.json"),
              R"({"minecraft:fire":"Fire","minecraft:stone":"Always","minecraft:pumpkin_stem":"TagBelow:minecraft:supports_stem","minecraft:wheat":"Crop"})");
    EXPECT_EQ(first.at("mob-data.json"), "{\"minecraft:pig\": {\"health\": 10}, \"jar\": \"client.jar\", \"arguments\": 2}\n");

    // The resource list: schema 7, the run record, then the stamps in their order.
    auto list = prep::read_json(*out / "torvane-resources.json");
    ASSERT_TRUE(list);
    std::vector<std::string> keys;
    for (const auto& entry : list->as_object()->entries()) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "schema", "minecraft", "client_sha256", "server_sha256", "exporter_sha256",
                        "health_exporters_sha256", "health_files_sha256", "motion_exporters_sha256",
                        "motion_files_sha256", "collision_exporters_sha256", "collision_sha256",
                        "render_exporters_sha256", "render_files_sha256", "model_state_exporters_sha256",
                        "gameplay_exporters_sha256", "entity_model_exporters_sha256", "creative_exporters_sha256",
                        "mob_data_exporters_sha256", "entity_types_exporters_sha256", "behaviour_exporters_sha256",
                        "command_registries_exporters_sha256", "model_states_sha256", "data_version", "facts_sha256",
                        "block_tags_sha256", "resource_files"}));
    EXPECT_TRUE(first.at("torvane-resources.json").starts_with("{\r\n  \"schema\": 7,\r\n  \"minecraft\": \"1.21.4\","));
    EXPECT_EQ(list->get("data_version")->as_i64(), 4189);
    EXPECT_FALSE(p.jdk.jvms().empty());

    // Again: nothing but the -version probes, and the same bytes.
    const auto jvms = p.jdk.jvms().size();
    auto again = p.run(p.options());
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(p.jdk.jvms().size(), jvms);
    EXPECT_FALSE(p.said("Exporting") || p.said("Compiling") || p.said("Running vanilla's"));
    EXPECT_EQ(differences(tree(*out), first), "");

    // A lost output: only its export, in one worker.
    fs::remove(*out / "occlusion.nbt");
    auto repaired = p.run(p.options());
    ASSERT_TRUE(repaired) << repaired.error().message();
    std::vector<std::string> exporting;
    for (const auto& line : p.log)
        if (line.starts_with("Exporting")) exporting.push_back(line);
    EXPECT_EQ(exporting, std::vector<std::string>{"Exporting face visibility (VanillaFaceVisibilityOracle)"});
    const auto all = p.jdk.jvms();
    ASSERT_EQ(all.size(), jvms + 1);
    EXPECT_NE(all.back().find("dev.torvanelab.parity.PrepareWorker"), std::string::npos) << all.back();
    EXPECT_EQ(differences(tree(*out), first), "");

    // Outputs changed behind the run's back, keeping their size and write
    // time, are noticed although the run keeps what it knew of them by stamp:
    // the reference bundle is written again, and a changed export exported again.
    auto edit_in_place = [](const fs::path& file) {
        const auto written = fs::last_write_time(file);
        std::string bytes = support::read_file(file);
        bytes.front() = bytes.front() == 'x' ? 'y' : 'x';
        support::put_file(file, bytes);
        fs::last_write_time(file, written);
    };
    edit_in_place(*out / "worldgen/noises.json");
    edit_in_place(*out / "worldgen/structure/minecraft/village/house.nbt");
    edit_in_place(*out / "facts.json");
    auto noticed = p.run(p.options());
    ASSERT_TRUE(noticed) << noticed.error().message();
    exporting.clear();
    for (const auto& line : p.log)
        if (line.starts_with("Exporting")) exporting.push_back(line);
    EXPECT_EQ(exporting, std::vector<std::string>{"Exporting block states (VanillaHeightmapOracle)"});
    EXPECT_EQ(differences(tree(*out), first), "");
}

// A run that starts the data generator again empties its log but keeps what
// earlier generators and copies left: only what it writes is replaced.
TEST(PrepareRun, TheDataGeneratorRunsAgainOverWhatEarlierRunsLeft) {
    Prepared p;
    support::ship_bundle(p.world.version);
    auto out = p.run(p.options());
    ASSERT_TRUE(out) << out.error().message();
    const fs::path datagen = p.world.version / ".local/datagen";
    support::put_file(datagen / "out/reports/earlier.json", "kept");
    support::put_file(datagen / "datagen.log", "an earlier run's line\n");
    support::put_file(*out / "biome-parameters/end.json", "{\"earlier\": true}");
    support::put_file(*out / "biome-parameters/overworld.json", "stale");
    fs::remove(*out / "items.json");

    auto again = p.run(p.options());
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_TRUE(p.said("Running vanilla's data generator reports"));
    EXPECT_TRUE(fs::is_regular_file(*out / "items.json"));
    EXPECT_EQ(support::read_file(datagen / "out/reports/earlier.json"), "kept");
    EXPECT_EQ(support::read_file(*out / "biome-parameters/end.json"), "{\"earlier\": true}");
    EXPECT_EQ(support::read_file(*out / "biome-parameters/overworld.json"), "{\"height\": 384}\n");
    EXPECT_EQ(support::read_file(datagen / "datagen.log").find("an earlier run's line"), std::string::npos);
}

}  // namespace

namespace {

TEST(PrepareRun, ProgressCountsTicksAndOneJobOrIsolatedJvmsGiveTheSameBytes) {
    Prepared wide;
    support::ScopedEnv six({{"TORVANE_PREPARE_JOBS", "6"}});
    support::ship_bundle(wide.world.version);
    auto out = wide.run(wide.options());
    ASSERT_TRUE(out) << out.error().message();
    // The first tick reports 0, each next one 1/18 more, and the end 1.
    ASSERT_GE(wide.progress.size(), 2u);
    for (std::size_t i = 0; i + 1 < wide.progress.size(); ++i)
        EXPECT_FLOAT_EQ(wide.progress[i], static_cast<float>(std::min<std::size_t>(i, 18)) / 18.0f) << i;
    EXPECT_EQ(wide.progress.back(), 1.0f);

    Prepared serial;
    six.set("TORVANE_PREPARE_JOBS", "1");
    support::ship_bundle(serial.world.version);
    auto serial_out = serial.run(serial.options());
    ASSERT_TRUE(serial_out) << serial_out.error().message();
    EXPECT_EQ(differences(tree(*serial_out, Logs::Present), tree(*out, Logs::Present)), "");
    // With one job the block data runs inside the facts job, on the server worker.
    EXPECT_FALSE(fs::exists(serial.world.version / ".local/server-blocks-worker.log"));
    EXPECT_TRUE(fs::exists(wide.world.version / ".local/server-blocks-worker.log"));

    // Set but empty still means isolated: a JVM of its own for every class, no worker at all.
    Prepared isolated;
    six.set("TORVANE_PREPARE_JOBS", "6");
    six.set("TORVANE_PREPARE_ISOLATED", "");
    support::ship_bundle(isolated.world.version);
    auto isolated_out = isolated.run(isolated.options());
    ASSERT_TRUE(isolated_out) << isolated_out.error().message();
    EXPECT_EQ(differences(tree(*isolated_out, Logs::Present), tree(*out, Logs::Present)), "");
    for (const auto& entry : fs::recursive_directory_iterator(isolated.world.version / ".local"))
        EXPECT_FALSE(entry.path().filename().string().ends_with("-worker.log")) << entry.path();
}

TEST(PrepareRun, FailuresBeforeTheStagesAndABundleOnlyRequest) {
    Prepared p;
    auto empty = p.run(prep::PrepareOptions{});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message(), ": cannot make an empty path absolute");

    // Without an import the every-run check fails, and nothing is written but the lock.
    auto unimported = p.options();
    unimported.prepare = false;
    auto checked = p.run(unimported);
    ASSERT_FALSE(checked);
    EXPECT_FALSE(fs::exists(p.world.version / ".local/torvane-client"));
    EXPECT_TRUE(fs::exists(p.world.version / ".local/.torvane-prepare.lock"));

    // A bundle-only request builds nothing else and leaves the marker as it was.
    support::ship_bundle(p.world.version);
    support::put_file(p.world.version / ".local/torvane-client/1.21.4/torvane-prepare.json", "earlier");
    auto bundle_only = p.options();
    bundle_only.bundle_only = true;
    auto bundle = p.run(bundle_only);
    ASSERT_TRUE(bundle) << bundle.error().message();
    EXPECT_EQ(*bundle, p.world.version / "exporters");
    EXPECT_EQ(support::read_file(p.world.version / ".local/torvane-client/1.21.4/torvane-prepare.json"), "earlier");
    EXPECT_TRUE(p.jdk.jvms().empty());

    // A failing stage leaves no marker behind, even one that was there.
    support::ScopedEnv exit({{"TORVANE_TEST_WORKER", "exit:VanillaHeightmapOracle"}});
    auto failed = p.run(p.options());
    ASSERT_FALSE(failed);
    const fs::path out = p.world.version / ".local/torvane-client/1.21.4";
    EXPECT_EQ(failed.error().message(),
              fmt::format("Exporter JVM stopped or timed out: channel is empty and sending half is closed while "
                          "exporting block states; see {}/export.log",
                          out.native()));
    EXPECT_FALSE(fs::exists(out / "torvane-prepare.json"));
    EXPECT_FALSE(fs::exists(out / "torvane-resources.json"));
    EXPECT_FALSE(p.said("Prepared Torvane"));
}

}  // namespace
