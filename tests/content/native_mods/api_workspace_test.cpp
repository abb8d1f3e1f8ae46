/*
 * Builds small Cargo workspaces on disk and checks how mods' API crates are linked into them.
 * link_api_dependencies edits one parsed manifest in memory, and generate_mod_api_workspace copies
 * the crates, rewrites their manifests and adds the game crate. The fixture keeps mods and
 * dependencies as parallel lists, and the order passed to generate holds indices into both.
 * Expected manifests are compared as whole text, so the writer's sorted tables and keys are part
 * of what is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "native_mods/api_workspace.hpp"
#include "native_mods/game_entry.hpp"
#include "support/scoped.hpp"
#include "toml/writer.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::ApiDependency;
using native_mods::NativeModInput;

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A parse failure is recorded with its text and an empty value returned, so the caller goes on
// without dereferencing an error.
torvane_toml::Value parsed(const std::string& text) {
    auto value = torvane_toml::parse(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : torvane_toml::Value{};
}

// An empty string means that linking succeeded, so a case that expects an error text fails when
// there was none.
std::string link_error(const std::string& manifest, std::vector<ApiDependency> dependencies) {
    auto doc = parsed(manifest);
    auto linked = native_mods::link_api_dependencies("m", doc, dependencies);
    return linked ? std::string() : native_mods::dependency_error_text(linked.error());
}

TEST(ApiDependencies, PathEntriesFeaturesAndConflicts) {
    auto doc = parsed("[package]\nname = \"m-api\"\n");
    // The three entries are a required mod, an optional one that is present and an optional one
    // that is absent. Only the present optional mod, b, is returned. The absent one still gets an
    // empty feature, so code that tests for the feature gone keeps a declared name.
    auto linked = native_mods::link_api_dependencies(
        "m", doc, std::vector<ApiDependency>{{"a", false, "a-api"}, {"b", true, "b-api"}, {"gone", true, std::nullopt}});
    ASSERT_TRUE(linked);
    EXPECT_EQ(*linked, std::vector<std::string>{"b"});
    EXPECT_EQ(torvane_toml::write_document(doc),
              "[dependencies.a]\npackage = \"a-api\"\npath = \"../a\"\n\n"
              "[dependencies.b]\noptional = true\npackage = \"b-api\"\npath = \"../b\"\n\n"
              "[features]\nb = [\"dep:b\"]\ngone = []\n\n[package]\nname = \"m-api\"\n");

    // The cases in order: my_dep and my-dep count as the same name; dependencies is a number, not
    // a table; an existing feature already refers to a/serde; and a feature named a stands where
    // the absent optional mod needs its own.
    const std::pair<std::string, std::vector<ApiDependency>> conflicts[] = {
        {"[dependencies]\nmy_dep = \"1\"\n", {{"my-dep", false, "x"}}},
        {"dependencies = 3\n", {{"a", false, "x"}}},
        {"[features]\nextra = [\"a/serde\"]\n", {{"a", true, "x"}}},
        {"[features]\na = []\n", {{"a", true, std::nullopt}}},
    };
    for (const auto& [manifest, dependencies] : conflicts)
        EXPECT_EQ(link_error(manifest, dependencies), "m: dependency " + dependencies.front().id +
                                                          " conflicts with its Cargo manifest")
            << manifest;
    // A required mod without a package is an error of its own, unlike the absent optional mod
    // above, which becomes an empty feature.
    EXPECT_EQ(link_error("", {{"b", false, std::nullopt}}), "m requires missing mod b");
}

class ApiWorkspace : public ::testing::Test {
protected:
    support::TempDir dir;
    fs::path prepared;
    std::vector<NativeModInput> mods;
    // Entry i belongs to mods[i], so whatever adds or clears one list must do the same to the
    // other.
    std::vector<std::vector<native_mods::Dependency>> dependencies;

    // The smallest workspace that generate accepts: a root manifest with a members array and the
    // client crate. The client's cc build dependency is there to be found again in the generated
    // game crate.
    void SetUp() override {
        prepared = dir / "stage.new";
        write(prepared / "Cargo.toml", "[workspace]\nmembers = [\"crates/torvane-client\"]\n");
        write(prepared / "crates/torvane-client/Cargo.toml",
              "[package]\nname = \"torvane-client\"\n[build-dependencies]\ncc = \"1\"\n");
        write(prepared / "crates/torvane-client/src/mod_api.rs", "pub fn name_mods(ids: &[&str]) {}\n");
    }
    void add(const std::string& id, const std::string& api_manifest, std::string deps = "") {
        write(dir / id / "api/Cargo.toml", api_manifest);
        write(dir / id / "api/src/lib.rs", "pub fn hooks() {}\n");
        // Stands for build output inside the crate folder, to show whether the copy takes it
        // along.
        write(dir / id / "api/target/big", "cargo output");
        mods.push_back(NativeModInput{id, "1.0.0", dir / id, {}, {}, {}, "api", {}, false});
        // The header is written even when deps is empty, so find always has a table to return.
        auto table = parsed("[dependencies]\n" + deps);
        dependencies.push_back(native_mods::parse_dependency_table(id, table.find("dependencies")).value());
    }
    base::Result<bool> generate(std::vector<std::size_t> order) {
        return native_mods::generate_mod_api_workspace(prepared, mods, dependencies, order);
    }
};

TEST_F(ApiWorkspace, TwoApiModsBecomeMembersAndTheGameCrate) {
    // The dependency is renamed to client and carries options that the rewrite must handle:
    // package and features survive, version and optional go, and default-features is turned from
    // true to false.
    add("a", "[package]\nname = \"a-api\"\n[dependencies]\nclient = { package = \"torvane-client\", version = \"1\", "
             "features = [\"x\"], optional = true, default-features = true }\n");
    add("b", "[package]\nname = \"b-api\"\n[dependencies]\ntorvane-client = \"1\"\n", "a = \"1\"\n");
    // A mod without an API folder, with an empty dependency list to keep both lists the same
    // length.
    mods.push_back(NativeModInput{"plain", "1", dir / "plain", {}, {}, {}, {}, {}, true});
    dependencies.emplace_back();
    // Index 2 is the plain mod. It comes first but adds no workspace member and uses up no number,
    // so a and b become mod_0 and mod_1.
    auto changed = generate({2, 0, 1});
    ASSERT_TRUE(changed) << changed.error().message();
    EXPECT_TRUE(*changed);
    const auto workspace = support::read_file(prepared / "Cargo.toml");
    EXPECT_EQ(workspace, "[workspace]\nmembers = [\"crates/torvane-client\", \"native-api/a\", \"native-api/b\", "
                         "\"crates/native-game\"]\n");
    // The path is relative to the copied crate in native-api/a, two levels below the workspace
    // root.
    EXPECT_EQ(support::read_file(prepared / "native-api/a/Cargo.toml"),
              "[dependencies.client]\ndefault-features = false\nfeatures = [\"x\"]\npackage = \"torvane-client\"\n"
              "path = \"../../crates/torvane-client\"\n\n[package]\nname = \"a-api\"\n");
    EXPECT_EQ(support::read_file(prepared / "native-api/b/Cargo.toml"),
              "[dependencies.a]\npackage = \"a-api\"\npath = \"../a\"\n\n[dependencies.torvane-client]\n"
              "default-features = false\npath = \"../../crates/torvane-client\"\n\n[package]\nname = \"b-api\"\n");
    EXPECT_TRUE(fs::exists(prepared / "native-api/a/target/big"));  // an exact copy of the crate folder
    // The game crate keeps the client's binary name and borrows its build script and build
    // dependencies. The client is linked without default features, and the crate's own default
    // feature passes them on, so they can still be switched off from here.
    EXPECT_EQ(support::read_file(prepared / "crates/native-game/Cargo.toml"),
              R"t([[bin]]
name = "torvane-client"
path = "src/main.rs"

[build-dependencies]
cc = "1"

[dependencies.mod_0]
package = "a-api"
path = "../../native-api/a"

[dependencies.mod_1]
package = "b-api"
path = "../../native-api/b"

[dependencies.torvane-client]
default-features = false
path = "../torvane-client"

[dependencies.torvane-mods]
path = "../torvane-mods"

[dependencies.torvane-threads]
path = "../torvane-threads"

[features]
default = ["torvane-client/default"]

[package]
build = "../torvane-client/build.rs"
edition = "2024"
name = "torvane-native-game"
publish = false
version = "0.1.0"
)t");
    // The same ids in the same order as mod_0 and mod_1 in the manifest above.
    const std::vector<std::string> ids = {"a", "b"};
    EXPECT_EQ(support::read_file(prepared / "crates/native-game/src/main.rs"), native_mods::native_game_main(ids, true));
}

TEST_F(ApiWorkspace, WhatStopsIt) {
    // With no mods in the order the result is false, meaning nothing changed, and the root
    // manifest keeps its text.
    EXPECT_FALSE(generate({}).value());
    EXPECT_EQ(support::read_file(prepared / "Cargo.toml"), "[workspace]\nmembers = [\"crates/torvane-client\"]\n");
    add("a", "[package]\nname = \"a-api\"\n");
    auto missing = generate({0});
    ASSERT_FALSE(missing);
    // This error names the copied manifest under native-api, whereas the missing package name
    // below is reported against the mod's own file.
    EXPECT_EQ(missing.error().message(), (prepared / "native-api/a/Cargo.toml").string() + ": missing torvane-client dependency");
    add("n", "[package]\nversion = \"1\"\n");
    // Index 1 selects n alone. The faulty mod a is still at index 0 but is not part of this run.
    auto unnamed = generate({1});
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.error().message(), (dir / "n/api/Cargo.toml").string() + ": missing package name");
    // Both lists are cleared together, so that c becomes index 0 in each.
    mods.clear();
    dependencies.clear();
    add("c", "[package]\nname = \"c-api\"\n[dependencies]\ntorvane-client = \"1\"\n");
    // The mod is valid this time, so the error can only come from members being a string and not
    // an array.
    write(prepared / "Cargo.toml", "[workspace]\nmembers = \"all\"\n");
    auto members = generate({0});
    ASSERT_FALSE(members);
    EXPECT_EQ(members.error().message(), "workspace has no members");
}

TEST(StripMixinApiTables, OnlyWhenThereIsSomethingToStrip) {
    support::TempDir dir;
    const std::string kept = "# hand written\n[mod]\nid = \"m\"\n";
    write(dir / "m/torvane-mixin.toml", kept);
    NativeModInput mod;
    mod.folder = dir / "m";
    ASSERT_TRUE(native_mods::strip_mixin_api_tables(mod));
    // The hand-written comment is the evidence: rewriting through the TOML writer would lose it,
    // so its presence shows that the file was left alone.
    EXPECT_EQ(support::read_file(dir / "m/torvane-mixin.toml"), kept);
    write(dir / "m/torvane-mixin.toml", kept + "[api]\npath = \"api\"\n[dependencies]\nb = \"1\"\n");
    ASSERT_TRUE(native_mods::strip_mixin_api_tables(mod));
    // Both the api and the dependencies tables go. The comment goes too, because this time the
    // file is written anew.
    EXPECT_EQ(support::read_file(dir / "m/torvane-mixin.toml"), "[mod]\nid = \"m\"\n");
}

}  // namespace
