/*
 * Checks how the trait-method injections of native mods are validated, named and handed over to
 * the game's mod API. The first tests write a hook catalog and a manifest for each mod into a
 * temporary folder, run the preparation and compare the returned records, the helper files and the
 * rewritten manifests, or the text of the error. Preparation changes the mods' folders in place,
 * so what one run leaves behind matters to the next. The later tests pass a finished record to a
 * game tree, whose client Cargo.toml decides whether the record goes into a JSON file or straight
 * into the generated module.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "native_mods/trait_injections.hpp"
#include "support/scoped.hpp"
#include "toml/value.hpp"
#include "torvane-mod-api-gen/injection.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::NativeModInput;

// Makes the missing parent folders and replaces an existing file. The stream is a temporary, so
// the file is closed, and its bytes are written out, before the function returns.
void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that is not there reads as an empty text, so tests that care about the difference ask
// fs::exists.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only block_break can be used. The number and the entry without a name must be passed over
// without an error, and "dup" stands twice, so it counts as unknown although one of its entries
// has a proper target.
const std::string catalog = R"({"hooks": [
    7,
    {"version": 1},
    {"name": "block_break", "version": 2, "target": "torvane_client::world::break_block"},
    {"name": "dup", "version": 1, "target": 3},
    {"name": "dup", "version": 1, "target": "torvane_client::dup"}
]})";

class TraitInjections : public ::testing::Test {
protected:
    support::TempDir dir;
    fs::path game = dir / "source";
    // The order matters: records come back in it, and a mod's number in its helpers is its place
    // among the mods with an API.
    std::vector<NativeModInput> mods;

    void SetUp() override { write(game / "native-hooks.json", catalog); }
    // Returns the manifest's path, which many error texts begin with. Adding an id again
    // overwrites the manifest but appends a second entry to mods, so a test that reuses an id
    // clears the list first.
    fs::path add(const std::string& id, const std::string& manifest, bool api = true) {
        write(dir / id / "torvane-mixin.toml", manifest);
        // The values are given by position, so a field added in the middle of NativeModInput
        // shifts the ones after it.
        mods.push_back(NativeModInput{id, "1.0.0", dir / id, {}, {}, {}, api ? std::optional<std::string>("api") : std::nullopt, {}, true});
        return dir / id / "torvane-mixin.toml";
    }
    // Each call is a full run of the preparation, with its changes to the folders, and not a look
    // at an earlier result.
    std::string error() {
        auto records = native_mods::prepare_trait_injections(mods, game);
        return records ? std::string("no error") : records.error().message();
    }
};

TEST_F(TraitInjections, EachIsCheckedNamedAndGetsItsHelperInTheModsCopy) {
    add("plain", "# a comment\n[mod]\nid = \"plain\"\n\n[[injection]]\ntarget = \"torvane_client::x\"\n", false);
    // The three injections have the positions 0, 1 and 2, and only the last two name a trait
    // method. For the second the catalog's target wins: its own "ignored::x" would be refused for
    // its crate if it were used.
    add("my-mod", R"(# mine
[mod]
id = "my-mod"
[api]
path = "api"
[dependencies]
plain = "1"
[[injection]]
target = "torvane_client::game::tick"
[[injection]]
hook = "block_break"
target = "ignored::x"
trait_method = "on_break"
cancellable = true
kind = "HEAD"
bindings = [{ name = "pos", ty = "&mut BlockPos" }, { name = "count", ty = "&mut i32" }]
[[injection]]
target = "torvane_client"
trait_method = "on_speed"
kind = "RETURN"
bindings = [{ name = "a", ty = "f32", value = "$value" }, { name = "b", ty = "f32", value = "$value" }, { name = "c", ty = "u8", value = "x" }]
)");
    // The hook here is a number and not a text, so it is treated as absent and the target is used.
    add("other", "[mod]\nid = \"other\"\n[[injection]]\nhook = 3\ntarget = \"torvane_client::t\"\ntrait_method = \"on_tick\"\nkind = \"HEAD\"\n");

    auto records = native_mods::prepare_trait_injections(mods, game);
    ASSERT_TRUE(records) << records.error().message();
    // Five injections went in, and the three with a trait_method come back, in the order of the
    // mods and of their arrays.
    ASSERT_EQ(records->size(), 3u);
    const auto& on_break = (*records)[0];
    const auto& on_speed = (*records)[1];
    const auto& on_tick = (*records)[2];
    // The mod's id is part of the name, with "-" turned into "_" to make it a Rust identifier:
    // "my-mod" and "on_break" give inject_my_mod_on_break. The event is the same name in camel
    // case without the "inject" in front being lost.
    EXPECT_EQ(on_break.trait_method, "inject_my_mod_on_break");
    EXPECT_EQ(on_break.event, "InjectMyModOnBreakEvent");
    // The kind of return follows from the manifest: a cancellable HEAD gives flow, a RETURN gives
    // the binding that holds `$value`, and a plain HEAD gives unit.
    EXPECT_EQ(on_break.returns.kind, mod_api_gen::ReturnKind::Kind::flow);
    ASSERT_EQ(on_break.bindings.size(), 2u);
    EXPECT_EQ(on_break.bindings[1].name, "count");
    EXPECT_EQ(on_speed.returns.kind, mod_api_gen::ReturnKind::Kind::binding);
    EXPECT_EQ(on_speed.returns.binding, "b");  // the later `$value`
    EXPECT_EQ(on_tick.trait_method, "inject_other_on_tick");
    EXPECT_EQ(on_tick.returns.kind, mod_api_gen::ReturnKind::Kind::unit);

    // Helpers by position in the injection array, with the mod's place among the API mods.
    EXPECT_FALSE(fs::exists(dir / "my-mod/torvane-trait-injection-0.rs"));
    // The mod "plain" comes first in the list but has no API and is not counted, so my-mod is
    // number 0 and other is number 1.
    EXPECT_EQ(read(dir / "my-mod/torvane-trait-injection-1.rs"), mod_api_gen::dispatch_function(on_break, 0));
    EXPECT_EQ(read(dir / "my-mod/torvane-trait-injection-2.rs"), mod_api_gen::dispatch_function(on_speed, 0));
    EXPECT_EQ(read(dir / "other/torvane-trait-injection-0.rs"), mod_api_gen::dispatch_function(on_tick, 1));
    // One entry means the manifest alone: a mod without trait methods gets no helper file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "plain"), fs::directory_iterator()), 1);

    // Every manifest is written back sorted, without comments, api or dependencies,
    // and with `helper` on the trait-method injections.
    EXPECT_EQ(read(dir / "plain/torvane-mixin.toml"), "[[injection]]\ntarget = \"torvane_client::x\"\n\n[mod]\nid = \"plain\"\n");
    const auto manifest = torvane_toml::parse(read(dir / "my-mod/torvane-mixin.toml"));
    ASSERT_TRUE(manifest);
    EXPECT_FALSE(manifest->find("api") || manifest->find("dependencies"));
    const auto& list = manifest->find("injection")->items;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].find("helper"), nullptr);
    EXPECT_EQ(list[1].find("helper")->text, "torvane-trait-injection-1.rs");
    EXPECT_EQ(list[2].find("helper")->text, "torvane-trait-injection-2.rs");
    EXPECT_EQ(read(dir / "my-mod/torvane-mixin.toml").find("mine"), std::string::npos);

    // A folder goes through this once: its helpers are there now.
    EXPECT_EQ(error(), fs::path(dir / "my-mod/torvane-mixin.toml").string() + ": trait_method cannot also specify helper");
}

TEST_F(TraitInjections, EveryBrokenRuleEndsTheStepWithItsText) {
    // Ends inside the injection's table, so a line a case appends becomes another key of that
    // injection.
    const std::string head = "[mod]\nid = \"m\"\n[[injection]]\ntarget = \"torvane_client::a\"\ntrait_method = \"x\"\nkind = \"HEAD\"\n";
    struct Case {
        std::string manifest;
        std::string error;  // "{p}" the manifest's path
        bool api = true;
    };
    // The crate is the whole text before the first "::", so "torvane_clientx" is not accepted for
    // its beginning, and "::a" has an empty crate. "r#x" passes as an identifier but makes no
    // valid name once it is joined to the prefix. Kinds are compared with their case, so "head" is
    // refused like a missing kind. "Vec<" has 4 characters, so its end is reported at column 5.
    const std::vector<Case> cases = {
        {"injection = [1]\n", "injection must be a table"},
        {head, "{p}: trait_method requires [api]", false},
        {"[[injection]]\nhook = \"nope\"\ntrait_method = \"x\"\n", "unknown catalog hook nope"},
        {"[[injection]]\nhook = \"dup\"\ntrait_method = \"x\"\n", "unknown catalog hook dup"},
        {"[[injection]]\ntrait_method = \"x\"\n", "trait_method needs a target or catalog hook"},
        {"[[injection]]\ntarget = \"other::x\"\ntrait_method = \"x\"\n",
         "trait injection target \"other::x\" is in crate \"other\"; only torvane-client targets are supported"},
        {"[[injection]]\ntarget = \"torvane_clientx::a\"\ntrait_method = \"x\"\n",
         "trait injection target \"torvane_clientx::a\" is in crate \"torvane_clientx\"; only torvane-client targets are supported"},
        {"[[injection]]\ntarget = \"::a\\\"\"\ntrait_method = \"x\"\n",
         "trait injection target \"::a\\\"\" is in crate \"\"; only torvane-client targets are supported"},
        {head + "helper = 1\n", "{p}: trait_method cannot also specify helper"},
        {"[[injection]]\ntarget = \"torvane_client\"\ntrait_method = \"fn\"\n", "trait_method must be a Rust identifier"},
        {"[[injection]]\ntarget = \"torvane_client\"\ntrait_method = \"r#x\"\n", "invalid generated trait method"},
        {head + "cancellable = \"yes\"\n", "cancellable must be a boolean"},
        {head + "bindings = 3\n", "bindings must be an array"},
        {head + "bindings = [3]\n", "binding must be a table"},
        {head + "bindings = [{ ty = \"u8\" }]\n", "binding needs a name"},
        {head + "bindings = [{ name = \"a b\", ty = \"u8\" }]\n", "invalid binding name"},
        {head + "bindings = [{ name = \"v\", ty = \"u8\" }, { name = \"v\", ty = \"u8\" }]\n", "duplicate binding v"},
        {head + "bindings = [{ name = \"v\" }]\n", "binding needs a type"},
        {head + "bindings = [{ name = \"v\", ty = \"Vec<\" }]\n",
         "invalid binding type: expected a type, found end of input at line 1 column 5"},
        {"[[injection]]\ntarget = \"torvane_client\"\ntrait_method = \"x\"\ncancellable = true\n",
         "{p}: cancellable trait_method needs HEAD"},
        {"[[injection]]\ntarget = \"torvane_client\"\ntrait_method = \"x\"\n",
         "{p}: trait_method supports HEAD, RETURN, MODIFY_ARG and MODIFY_EXPRESSION_VALUE"},
        {"[[injection]]\ntarget = \"torvane_client\"\ntrait_method = \"x\"\nkind = \"head\"\n",
         "{p}: trait_method supports HEAD, RETURN, MODIFY_ARG and MODIFY_EXPRESSION_VALUE"},
        {"[[injection]]\ntarget = \"torvane_client\"\ntrait_method = \"x\"\nkind = \"RETURN\"\nbindings = [{ name = \"v\", ty = \"u8\" }]\n",
         "{p}: a RETURN trait_method needs a `$value` binding"},
        {"[mod\n", "{p}: "},
    };
    for (const auto& c : cases) {
        mods.clear();
        const fs::path path = add("m", c.manifest, c.api);
        // A helper left in the folder would be refused as a reserved name and hide the error the
        // case is about. Removing one that is not there is no error.
        fs::remove_all(dir / "m/torvane-trait-injection-0.rs");
        std::string expected = c.error;
        if (const auto at = expected.find("{p}"); at != std::string::npos) expected.replace(at, 3, path.string());
        const std::string got = error();
        // After the path comes the TOML parser's own wording, so only the beginning is compared.
        if (c.manifest == "[mod\n") EXPECT_TRUE(got.starts_with(expected)) << got;
        else EXPECT_EQ(got, expected) << c.manifest;
    }
}

TEST_F(TraitInjections, NamesClashAcrossModsAndHelpersAndTheCatalogMustBeThere) {
    const std::string body = "[[injection]]\ntarget = \"torvane_client\"\ntrait_method = \"x\"\nkind = \"HEAD\"\n";
    // The two ids differ, but "-" becomes "_" in the generated name, so both mods would give the
    // API a method inject_a_b_x.
    add("a-b", body);
    add("a_b", body);
    EXPECT_EQ(error(), "duplicate generated trait method inject_a_b_x");

    mods.clear();
    add("c", body);
    // The link leads nowhere, so a check that follows links would find the name free. It has to
    // count as taken, or the helper would be written through the link.
    fs::create_symlink("/nowhere", dir / "c/torvane-trait-injection-0.rs");
    EXPECT_EQ(error(), (dir / "c/torvane-trait-injection-0.rs").string() + " is reserved for generated helpers");

    mods.clear();
    // This injection names a hook, so it needs the catalog, which is then cut short and after that
    // removed. The cut text is 11 characters long, which is the column in the error.
    add("d", "[[injection]]\nhook = \"block_break\"\ntrait_method = \"x\"\nkind = \"HEAD\"\n");
    write(game / "native-hooks.json", "{\"hooks\": [");
    EXPECT_EQ(error(), "EOF while parsing a list at line 1 column 11");
    fs::remove(game / "native-hooks.json");
    EXPECT_TRUE(error().starts_with((game / "native-hooks.json").string() + ": ")) << error();
}

class ModApiHandOff : public ::testing::Test {
protected:
    support::TempDir dir;
    fs::path ws = dir / "stage.new";
    fs::path generated = ws / "crates/torvane-client/src/mod_api/generated.rs";
    fs::path injections = ws / ".torvane-mod-api-injections.json";
    // The simplest record, without bindings and with nothing to return, as these tests are about
    // where a record goes and not about its content.
    std::vector<mod_api_gen::TraitInjection> records = {
        mod_api_gen::TraitInjection::make("inject_m_tick", {}, mod_api_gen::ReturnKind::unit())};

    // Writes the manifest only. Whether the generated module exists is left to each test.
    void client(std::string_view manifest) { write(ws / "crates/torvane-client/Cargo.toml", manifest); }
};

TEST_F(ModApiHandOff, AGameThatGeneratesItsOwnApiGetsTheInjectionsFile) {
    client("[package]\nname = \"torvane-client\"\n[build-dependencies]\ntorvane-mod-api-gen = { path = \"x\" }\n");
    // With no injections the file is still written, as an empty list. The second call then
    // replaces it with the real records.
    ASSERT_TRUE(native_mods::hand_injections_to_mod_api(ws, {}));
    EXPECT_EQ(read(injections), "[]");
    EXPECT_FALSE(fs::exists(generated));
    ASSERT_TRUE(native_mods::hand_injections_to_mod_api(ws, records));
    EXPECT_EQ(read(injections), mod_api_gen::injections_json({mod_api_gen::injection_record(records[0])}));
}

TEST_F(ModApiHandOff, AnOlderGameHasItsGeneratedModuleRewritten) {
    // None of these counts as a game that generates its own API: no such section, a section that
    // is not a table, and a section spelled with an underscore.
    for (const auto* manifest : {"[package]\nname = \"c\"\n", "build-dependencies = 3\n",
                                 "[build_dependencies]\ntorvane-mod-api-gen = \"1\"\n"}) {
        client(manifest);
        // Removes the module written in the round before, so the call with no records really runs
        // without one.
        fs::remove_all(ws / "crates/torvane-client/src");
        // Nothing to add: nothing read or written, so the module need not exist.
        ASSERT_TRUE(native_mods::hand_injections_to_mod_api(ws, {})) << manifest;
        EXPECT_FALSE(fs::exists(injections));

        write(generated, "pub trait Hooks {}\n");
        auto handed = native_mods::hand_injections_to_mod_api(ws, records);
        ASSERT_TRUE(handed) << handed.error().message();
        // The expected text comes from the generator itself, so this checks that the module is
        // passed through it and written back, not what the generated code looks like.
        EXPECT_EQ(read(generated), *mod_api_gen::apply_trait_injections(
                                       "pub trait Hooks {}\n",
                                       mod_api_gen::injections_json({mod_api_gen::injection_record(records[0])})));
        EXPECT_FALSE(fs::exists(injections));
    }

    // A failure leaves the module as it was.
    write(generated, "pub trait Other {}\n");
    // The client's manifest from the last round is still there, so this takes the same way as
    // above and fails at the module, which has no Hooks trait to extend.
    auto failed = native_mods::hand_injections_to_mod_api(ws, records);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "generated API missing Hooks trait");
    EXPECT_EQ(read(generated), "pub trait Other {}\n");

    // The manifest is needed to choose between the two ways, so its absence is an error even when
    // there are no records to hand over.
    fs::remove(ws / "crates/torvane-client/Cargo.toml");
    auto missing = native_mods::hand_injections_to_mod_api(ws, {});
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with((ws / "crates/torvane-client/Cargo.toml").string() + ": "));
}

}  // namespace
