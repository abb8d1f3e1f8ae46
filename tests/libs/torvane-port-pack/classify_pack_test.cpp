/*
 * Follows a pack from its file list to the written inventory. Records are built from a pack, a
 * cache of Modrinth answers and the jars under the port directory; assign_layers orders them by
 * dependency, and classify_pack reads the pack from disk, writes the records as JSON and CSV and
 * reports its counts line by line. The formatting helpers behind that output are checked on their
 * own at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "json/reader.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/classify_pack.hpp"
#include "torvane-port-pack/json_files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;

// Creates the parent directories first, since opening a stream does not. The binary mode keeps zip
// bytes unchanged on every platform.
void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sets only the path and perhaps the hash. The hash is the key into the cached versions, so a file
// without one gets nothing from that cache.
PackFile file_at(std::string path, std::optional<std::string> sha1 = std::nullopt) {
    PackFile f;
    f.path = std::move(path);
    f.sha1 = std::move(sha1);
    return f;
}

TEST(AssignLayers, DependenciesComeFirstAndCyclesLast) {
    using Graph = std::map<std::string, std::vector<std::string>>;
    // A dependency outside the graph and one on itself are ignored. That leaves b at 0, a one
    // above it and c at 2.
    EXPECT_EQ(assign_layers(Graph{{"a", {"b", "outside", "a"}}, {"b", {}}, {"c", {"a"}}}),
              (std::map<std::string, std::uint64_t>{{"a", 1}, {"b", 0}, {"c", 2}}));
    EXPECT_EQ(assign_layers(Graph{{"x", {"y"}}, {"y", {"x"}}}), (std::map<std::string, std::uint64_t>{{"x", 0}, {"y", 0}}));
    // Once z is placed, no other node has all its dependencies placed, so the rest share the next
    // layer. That includes w, which is not in the cycle but depends on it.
    EXPECT_EQ(assign_layers(Graph{{"x", {"y"}}, {"y", {"x"}}, {"z", {}}, {"w", {"x"}}}),
              (std::map<std::string, std::uint64_t>{{"w", 1}, {"x", 1}, {"y", 1}, {"z", 0}}));
}

TEST(BuildRecords, KeysNamesAndDependenciesFromTheJarThenModrinthThenTheFile) {
    support::TempDir port;
    // The pack lists this file as mods/ruby.jar, while its bytes are looked up by file name under
    // jars.
    write(port / "jars/ruby.jar", support::write_zip({{"fabric.mod.json", R"({"id": "ruby", "name": "Ruby", "version": "2",
        "depends": {"gem": "*", "fabric-api": "*"}})"}, {"assets/r/blockstates/a.json", "{}"}}));
    write(port / "jars/broken.jar", "not a zip");
    Cache cache;
    // A file's hash leads to a version, and the version's project_id to a project. P2 is in the
    // pack as gem, so it becomes a dependency by key; P9 is unknown and is reported as missing.
    cache.versions["s1"] = *json::parse(R"({"project_id": "P1", "version_number": "9",
        "dependencies": [{"dependency_type": "required", "project_id": "P2"}, {"dependency_type": "required", "project_id": "P9"}]})");
    cache.versions["s2"] = *json::parse(R"({"project_id": "P2", "version_number": "3"})");
    // The number among the additional categories is no string and must be skipped without losing
    // the ones beside it.
    cache.projects["P1"] = *json::parse(R"({"id": "P1", "slug": "cozy-lamps", "title": "Cozy Lamps", "categories": ["decoration"],
        "additional_categories": ["worldgen", 4], "client_side": "required", "server_side": "optional", "license": {"id": "MIT"}})");
    cache.projects["P2"] = *json::parse(R"({"id": "P2", "slug": "gem", "title": "Gem", "license": {"id": "ARR"}})");
    Pack pack;
    // The last two rows test the key taken from a file name: x.jar.jar loses both endings and
    // becomes x, while ".." stays as it is and is not treated as a jar.
    pack.files = {file_at("mods/ruby.jar"), file_at("mods/lamps.jar", "s1"), file_at("mods/gem.jar", "s2"),
                  file_at("mods/broken.jar"), file_at("mods/x.jar.jar"), file_at("mods/..")};
    pack.files[4].curseforge = std::pair<std::uint64_t, std::uint64_t>{1, 2};
    const auto records = build_records(pack, cache, port.path());
    ASSERT_EQ(records.size(), 6u);
    // Holds pointers into records, which is const and outlives the map, so they stay valid.
    std::map<std::string, const Record*> by_key;
    for (const Record& r : records) by_key[r.key] = &r;
    ASSERT_TRUE(by_key.contains("ruby"));
    const Record& ruby = *by_key["ruby"];
    EXPECT_EQ(ruby.name, "Ruby");
    // The jar also asks for fabric-api, which must not be listed as a dependency.
    EXPECT_EQ(ruby.depends, std::vector<std::string>{"gem"});
    EXPECT_EQ(ruby.confidence, "jar");
    // One above gem, which depends on nothing and sits in layer 0.
    EXPECT_EQ(ruby.layer, 1u);
    ASSERT_TRUE(by_key.contains("cozy-lamps"));
    const Record& lamps = *by_key["cozy-lamps"];
    EXPECT_EQ(lamps.name, "Cozy Lamps");
    EXPECT_EQ(lamps.version, "9");
    EXPECT_EQ(lamps.categories, (std::vector<std::string>{"decoration", "worldgen"}));
    EXPECT_EQ((std::tuple{lamps.class_, lamps.tier, lamps.confidence, lamps.source}),
              (std::tuple{std::string("content"), std::string("data"), std::string("categories"), std::string("modrinth")}));
    EXPECT_EQ(lamps.depends, std::vector<std::string>{"gem"});
    EXPECT_EQ(lamps.missing, std::vector<std::string>{"modrinth:P9"});
    EXPECT_EQ(by_key["gem"]->license, "ARR");
    // A jar that does not read is still a jar, only without its census.
    ASSERT_TRUE(by_key.contains("broken"));
    EXPECT_TRUE(by_key["broken"]->jar);
    EXPECT_FALSE(by_key["broken"]->info);
    ASSERT_TRUE(by_key.contains("x"));
    EXPECT_EQ(by_key["x"]->source, "curseforge");
    EXPECT_EQ(by_key["x"]->license, "unknown");
    EXPECT_FALSE(by_key[".."]->jar);
    // Layer 0 first, then by key.
    EXPECT_EQ(records.front().layer, 0u);
    // The lamps share layer 1 with ruby through their own dependency on gem, so the key decides
    // and ruby comes last.
    EXPECT_EQ(records.back().key, "ruby");
}

TEST(ClassifyPack, OfflineReadsTheCacheWithoutWritingIt) {
    support::TempDir port;
    Pack pack;
    pack.name = "Empty";
    pack.format = "mrpack";
    // Has to exist before the call, which reads the pack from this path.
    ASSERT_TRUE(write_json_or_error(port / "pack.json", pack));
    std::vector<std::string> said;
    // The null second argument makes the run offline. The lines are copied because the callback
    // receives only views of them.
    auto records = classify_pack(port.path(), nullptr, [&](std::string_view line) { said.emplace_back(line); });
    ASSERT_TRUE(records) << records.error().message();
    EXPECT_TRUE(records->empty());
    EXPECT_FALSE(fs::exists(port / "modrinth.json"));
    std::ifstream json_file(port / "inventory.json"), csv_file(port / "inventory.csv");
    // An empty pack still writes both files: an empty JSON list and a CSV with nothing but its
    // header.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(json_file), {}), "[]");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(csv_file), {}),
              "mod_id,name,version,class,tier,confidence,source,license,client,server,layer\n");
    EXPECT_EQ(said, (std::vector<std::string>{"0 files, 0 jars read", "class: []", "tier: []", "confidence: []",
                                              "source: []", "layers: []"}));

    // Without a pack.json the call returns an error that starts with the path it tried.
    auto missing = classify_pack(port / "nothere", nullptr, {});
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with((port / "nothere/pack.json").string() + ": "));
}

TEST(InventoryText, FieldsAndListsAreQuotedOnlyWhereNeeded) {
    // A comma or a quote puts the field in quotes, and quotes inside are doubled. A lone carriage
    // return does not.
    EXPECT_EQ(csv_field("a,b"), "\"a,b\"");
    EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csv_field("cr\ronly"), "cr\ronly");
    EXPECT_EQ(pair_list({{"a\"b", 2}, {"c\\d", 1}}), R"([("a\"b", 2), ("c\\d", 1)])");
    EXPECT_EQ(count_map({}), "{}");
    Record a, b, c;
    a.class_ = "z", b.class_ = "y", c.class_ = "y";
    // The larger count comes first, so y is ahead of z although z was seen first.
    EXPECT_EQ(tally_by({a, b, c}, TallyField::class_), (std::vector<std::pair<std::string, std::uint64_t>>{{"y", 2}, {"z", 1}}));
}

}  // namespace
