/*
 * Builds small mod jars in a temporary folder, runs `check_mod` on them and compares the verdict,
 * the summary sentence and the lists behind it. The entry helpers produce manifests and assets
 * under the `ruby` namespace, and the fixture turns a list of entries into a numbered jar with a
 * work folder of its own. Tests that need code in the jar compile Java sources first and append
 * the resulting entries. A mod that can't be ported is expected as a successful result with
 * `Verdict::no`, while an unreadable jar or an unusable work folder is expected as an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "java_classes.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/check.hpp"
#include "torvane-port-pack/mod_check.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;
using support::ZipEntry;

// The id is pasted in without any check or escaping, which lets a case pass "Bad-Id" and leave the
// refusal to the code under test. An id holding a double quote would break the TOML instead.
ZipEntry neoforge_toml(std::string_view id) {
    return {"META-INF/neoforge.mods.toml",
            fmt::format("license = \"MIT\"\n[[mods]]\nmodId = \"{}\"\ndisplayName = \"Ruby\"\nversion = \"1.0\"\n", id)};
}

// Each file adds one to the block count. The model it points at is in none of the jars built here,
// so these tests also rely on the check accepting a blockstate whose model is absent.
ZipEntry blockstate(std::string_view name) {
    return {fmt::format("assets/ruby/blockstates/{}.json", name), R"({"variants": {"": {"model": "ruby:block/x"}}})"};
}

ZipEntry item_model(std::string_view name) {
    return {fmt::format("assets/ruby/models/item/{}.json", name), R"({"parent": "item/generated"})"};
}

struct ModCheck : ::testing::Test {
    support::TempDir dir;
    // Raised before use, so the first call makes mod1.jar and work1. The test that reads back
    // work1/deeper/check.json depends on this.
    int jars = 0;

    // The work folder is two levels deep and neither level exists yet, so a successful call also
    // shows that `check_mod` creates missing parents.
    base::Result<Check> check(std::vector<ZipEntry> entries) {
        const fs::path jar = dir / fmt::format("mod{}.jar", ++jars);
        // The stream is a temporary that closes at the end of the statement, so the jar is
        // complete on disk before `check_mod` opens it.
        std::ofstream(jar, std::ios::binary) << support::write_zip(entries);
        return check_mod(jar, dir / fmt::format("work{}", jars) / "deeper");
    }
};

TEST_F(ModCheck, ContentOnlyWorksAndBehaviourInCodeIsWhatIsLeftOut) {
    // This has to be the first `check` call of the test, because the file is read from work1
    // below. The one blockstate gives "1 block" and the three item models give "3 items"; the
    // block has no item model and adds nothing to the items.
    auto works = check({neoforge_toml("ruby"), blockstate("ruby_block"), item_model("ruby"), item_model("ruby_gem"),
                        item_model("ruby_dust")});
    ASSERT_TRUE(works) << works.error().message();
    EXPECT_EQ(works->verdict, Verdict::works);
    EXPECT_EQ(works->summary,
              "Content only: 1 block, 3 items, blocks take the closest vanilla block's shape, hardness and sounds port.");
    EXPECT_EQ(works->ports, (std::vector<std::string>{"1 block", "3 items",
                                                      "blocks take the closest vanilla block's shape, hardness and sounds"}));
    EXPECT_EQ(works->loader, "neoforge");
    EXPECT_EQ(works->namespaces, std::vector<std::string>{"ruby"});
    // The result is also left in the work folder as check.json. Parsing that file must give back
    // an equal value, so a field that is added to the comparison but not to the JSON writer or
    // parser fails here.
    auto written = platform::read_bytes(dir / "work1/deeper/check.json");
    ASSERT_TRUE(written);
    auto read_back = parse_check_json(*written);
    ASSERT_TRUE(read_back);
    EXPECT_EQ(*read_back, *works);
    // Pins the text layout as well: empty containers stay on one line as {} and [], and "features"
    // comes directly before "events".
    EXPECT_NE(written->find("\"features\": {},\n    \"events\": []"), std::string::npos) << *written;

    // One class extends Minecraft's Block and overrides `use`, which is enough to turn the verdict
    // from works to partly although the 42 content files still port.
    std::vector<ZipEntry> entries = java_classes::compile(
        dir / "java", {{"ruby/LampBlock.java",
                        "package ruby; public class LampBlock extends net.minecraft.world.level.block.Block {\n"
                        "  @Override public Object use(Object s) { return s; } }"}});
    entries.push_back(neoforge_toml("ruby"));
    for (int i = 0; i < 12; ++i) entries.push_back(blockstate(fmt::format("block_{}", i)));
    for (int i = 0; i < 30; ++i) entries.push_back(item_model(fmt::format("item_{}", i)));
    auto partly = check(entries);
    ASSERT_TRUE(partly) << partly.error().message();
    EXPECT_EQ(partly->verdict, Verdict::partly);
    // Unlike the content-only sentence, this one leaves out the note about the closest vanilla
    // block and names what stays behind after the semicolon.
    EXPECT_EQ(partly->summary, "12 blocks, 30 items port; not 1 block with behaviour of its own (use, ticks, collisions).");
    // Examples are keyed by the class name without its package, and hold the names of the
    // overridden methods.
    EXPECT_EQ(partly->code.examples.at("LampBlock"), std::vector<std::string>{"use"});
}

// A structure's file is carried as one of the worldgen files, so it is
// counted once among them, and a mod of structures alone still ports.
TEST_F(ModCheck, StructuresPortAsWorldgenFilesWithoutALineOfTheirOwn) {
    // The length is given because the data contains zero bytes; built from the bare literal, the
    // string would end after its first byte.
    const ZipEntry tower{"data/ruby/structure/tower.nbt", std::string("\x0a\x00\x00\x00", 4)};
    std::vector<ZipEntry> four = {neoforge_toml("ruby"), tower};
    // Four density functions plus the tower make the 5 worldgen files of the first case. A
    // separate structure line, or a tower counted twice, would change the expected list.
    for (const char* name : {"a", "b", "c", "d"})
        four.push_back({fmt::format("data/ruby/worldgen/density_function/{}.json", name), "{}"});
    const struct {
        std::string name;
        std::vector<ZipEntry> entries;
        std::vector<std::string> ports;
    } cases[] = {
        {"four worldgen files and a structure", four, {"5 worldgen files"}},
        {"a structure alone", {neoforge_toml("ruby"), tower}, {"1 worldgen file"}},
    };
    for (const auto& c : cases) {
        auto checked = check(c.entries);
        ASSERT_TRUE(checked) << c.name << ": " << checked.error().message();
        EXPECT_EQ(checked->ports, c.ports) << c.name;
        EXPECT_EQ(checked->verdict, Verdict::works) << c.name;
        // `front()` is enough here since both cases expect exactly one entry in `ports`.
        EXPECT_EQ(checked->summary, fmt::format("Content only: {} port.", c.ports.front())) << c.name;
    }
}

TEST_F(ModCheck, NothingToPortOldModsAndRefusedCarriesAreVerdictsNotErrors) {
    // Compiled once and shared by the cases below. Tweaks is an item subclass, and Events only
    // takes an event as a parameter; the nested `PlayerTickEvent.Post` is expected in the report
    // under its outer name, PlayerTickEvent.
    const auto code = java_classes::compile(
        dir / "java",
        {{"ruby/Tweaks.java", "package ruby; public class Tweaks extends net.minecraft.world.item.Item {\n"
                              "  @Override public boolean isFoil() { return true; } }"},
         {"ruby/Events.java",
          "package ruby; class Events { void on(net.neoforged.neoforge.event.tick.PlayerTickEvent.Post e) {} }"}});
    // Takes the list by value, so appending the compiled classes changes only this case's copy.
    auto with = [&](std::vector<ZipEntry> more) {
        more.insert(more.end(), code.begin(), code.end());
        return more;
    };
    // In the old-version case three files in data/ruby/recipes outweigh two in data/ruby/recipe,
    // the folder name used since 1.21, so a few files in the new folder don't rescue the mod. Its
    // `skipped` list is empty even though the same Events class yields an entry in the pure code
    // case.
    const struct {
        std::string name;
        std::vector<ZipEntry> entries;
        std::string summary;
        std::vector<std::string> skipped;
    } cases[] = {
        {"pure code", with({neoforge_toml("ruby")}),
         "Nothing to port: everything it does is Java code, which Torvane doesn't run.",
         {"1 game event it reacts to (PlayerTickEvent)"}},
        {"an empty mod", {neoforge_toml("ruby")}, "Nothing to port: it has no blocks, items, recipes or worldgen.", {}},
        {"textures only", {neoforge_toml("ruby"), {"assets/ruby/textures/item/ruby.png", "PNG"}},
         "Nothing to port: it has no blocks, items, recipes or worldgen.", {}},
        {"made for old versions",
         with({neoforge_toml("ruby"), {"data/ruby/recipes/a.json", "{}"}, {"data/ruby/recipes/b.json", "{}"},
               {"data/ruby/recipes/c.json", "{}"}, {"data/ruby/recipe/d.json", "{}"}, {"data/ruby/recipe/e.json", "{}"}}),
         "Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later.", {}},
        {"an id the carry refuses", {neoforge_toml("Bad-Id"), item_model("ruby")},
         "Can't be carried over: mod id \"Bad-Id\" is not [a-z0-9_]{1,64}: rename it before carrying over", {}},
    };
    for (const auto& c : cases) {
        auto checked = check(c.entries);
        ASSERT_TRUE(checked) << c.name << ": " << checked.error().message();
        EXPECT_EQ(checked->verdict, Verdict::no) << c.name;
        EXPECT_EQ(checked->summary, c.summary) << c.name;
        EXPECT_EQ(checked->skipped, c.skipped) << c.name;
        if (c.name == "made for old versions") {
            EXPECT_TRUE(checked->ports.empty());
            EXPECT_TRUE(checked->namespaces.empty());
            EXPECT_EQ(checked->code.classes, 2u);  // the scan is whole, only the carry is skipped
        }
        // The texture is still listed in `ports`, yet it doesn't count as content: the verdict
        // stays no and the summary is the same as for an empty mod.
        if (c.name == "textures only") {
            EXPECT_EQ(checked->ports, std::vector<std::string>{"1 texture"});
        }
    }
}

TEST_F(ModCheck, TheLoaderComesFromTheManifestFileNames) {
    // Neoforge wins over fabric when a jar has both manifests, a name must match in full
    // (mods.toml.bak is no manifest), and a jar with no known manifest still passes the check with
    // an empty loader.
    const struct {
        std::vector<std::string> files;
        std::string loader;
    } cases[] = {
        {{"fabric.mod.json", "META-INF/neoforge.mods.toml"}, "neoforge"},
        {{"quilt.mod.json"}, "quilt"},
        {{"META-INF/mods.toml.bak", "fabric.mod.json"}, "fabric"},
        {{"META-INF/mods.toml"}, "forge"},
        {{"readme.txt"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<ZipEntry> entries;
        // Even readme.txt and mods.toml.bak get a valid NeoForge manifest as their content, so a
        // loader guessed from the text instead of the file name would fail these cases.
        for (const auto& f : c.files)
            entries.push_back({f, f.ends_with(".json") ? R"({"id": "ruby"})" : neoforge_toml("ruby").data});
        auto checked = check(entries);
        ASSERT_TRUE(checked) << c.files.front() << ": " << checked.error().message();
        EXPECT_EQ(checked->loader, c.loader) << c.files.front();
    }
}

TEST_F(ModCheck, AJarItCannotReadOrAWorkFolderItCannotMakeIsAnError) {
    std::ofstream(dir / "text.jar") << "no zip";
    auto failed = check_mod(dir / "text.jar", dir / "work");
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message().starts_with((dir / "text.jar").string() + ": ")) << failed.error().message();

    // A regular file stands where a parent folder is needed. That makes creating the work folder
    // fail whatever rights the test runs with, which a read-only folder would not do for root.
    std::ofstream(dir / "file") << "x";
    const fs::path jar = dir / "ruby.jar";
    std::ofstream(jar, std::ios::binary) << support::write_zip({neoforge_toml("ruby")});
    failed = check_mod(jar, dir / "file" / "work");
    ASSERT_FALSE(failed);
    // The jar is readable this time, so the message has to start with the work folder's path and
    // not with the jar's.
    EXPECT_TRUE(failed.error().message().starts_with((dir / "file" / "work").string() + ": "))
        << failed.error().message();
}

}  // namespace
