#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/port_run.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;

void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

Record mod(const fs::path& port, std::string key, std::optional<std::string> mod_id,
           std::vector<support::ZipEntry> entries) {
    Record r;
    r.key = key;
    r.class_ = "content";
    r.tier = "data";
    if (mod_id) {
        entries.insert(entries.begin(), {"META-INF/neoforge.mods.toml",
                                         fmt::format("[[mods]]\nmodId = \"{}\"\n", *mod_id)});
        r.jar = port / "jars" / (key + ".jar");
        write(*r.jar, support::write_zip(entries));
        r.info = JarInfo{*mod_id, "", "1.0", "", {}, {}};
    }
    return r;
}

std::vector<support::ZipEntry> claiming_shared(std::string_view id) {
    return {{"data/shared/tags/item/x.json", R"({"values": []})"},
            {fmt::format("data/{}/recipe/r.json", id), R"({"type": "x:y", "input": "#shared:x", "result": {"id": "a:b"}})"},
            {fmt::format("assets/{}/models/item/{}.json", id, id), R"({"parent": "item/generated"})"}};
}

struct Said {
    std::vector<std::string> lines;
    Say say() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
    bool has(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

TEST(CarryPortableMods, OneFailedModLeavesTheOthersAndTheGameTablesNarrowOnlyWhatTheyCan) {
    support::TempDir dir;
    const fs::path port = dir / "port";
    const std::vector<Record> records = {
        mod(port, "gem", "gem", claiming_shared("gem")),
        mod(port, "ruby", "ruby", claiming_shared("ruby")),
        mod(port, "bad", "Bad-Id", {}),
        mod(port, "nojar", std::nullopt, {}),
    };
    ASSERT_TRUE(write_json_or_error(port / "inventory.json", records));
    write(port / "oracle/facts.json", R"({"blocks": {}, "items": {}, "tags": {"block": {}, "item": {}}})");
    const fs::path game = dir / "game";
    write(game / "items.json", "[not json");
    write(game / "facts.json", R"({"blocks": {}})");

    Said said;
    auto carried = carry_portable_mods(port, game, {"gem", "ruby", "bad", "nojar"}, said.say());
    ASSERT_TRUE(carried) << carried.error().message();
    EXPECT_EQ(*carried, 2u);
    ASSERT_FALSE(said.lines.empty());
    EXPECT_TRUE(said.lines[0].starts_with(fmt::format("items patched without the game's tables: {}: ",
                                                      (game / "items.json").string())))
        << said.lines[0];
    for (const std::string& line : {
             std::string("oracle facts: 0 blocks, 0 items"),
             std::string("templates not limited to the game's blocks: facts.json: no defaults"),
             // Both take "shared" as their own: neither gets it.
             std::string("namespace shared is claimed by gem, ruby: left to none of them"),
             std::string("bad: mod id \"Bad-Id\" is not [a-z0-9_]{1,64}: rename it before carrying over"),
             fmt::format("nojar: no jar (put it in {})", (port / "jars/").string()),
             fmt::format("2 mods carried over into {}", (port / "mods").string()),
         })
        EXPECT_TRUE(said.has(line)) << line;
    EXPECT_TRUE(std::any_of(said.lines.begin(), said.lines.end(),
                            [](const std::string& l) { return l.starts_with("ruby: 2 files, "); }));
    EXPECT_TRUE(fs::exists(port / "mods/gem/carry/torvane-mod.toml"));
    EXPECT_FALSE(fs::exists(port / "mods/gem/carry/data/shared"));
    EXPECT_TRUE(fs::exists(port / "mods/gem/outside/data/shared/tags/item/x.json"));
    EXPECT_FALSE(fs::exists(port / "mods/bad/carry/torvane-mod.toml"));

    // Without the game folder and the oracle's facts nothing about them is said.
    fs::remove_all(port / "oracle");
    Said plain;
    ASSERT_TRUE(carry_portable_mods(port, std::nullopt, {"ruby"}, plain.say()));
    for (const std::string& line : plain.lines) {
        EXPECT_FALSE(line.starts_with("oracle facts")) << line;
        EXPECT_FALSE(line.starts_with("templates")) << line;
        EXPECT_FALSE(line.starts_with("namespace")) << line;
    }
}

TEST(CarryPortableMods, AModFolderThatIsALinkIsNeverClearedThroughIt) {
    support::TempDir dir;
    const fs::path port = dir / "port";
    ASSERT_TRUE(write_json_or_error(port / "inventory.json",
                                    std::vector<Record>{mod(port, "ruby", "ruby", claiming_shared("ruby"))}));
    write(dir / "elsewhere/carry/keep.txt", "the player's");
    fs::create_directories(port / "mods");
    fs::create_directory_symlink(dir / "elsewhere", port / "mods/ruby");
    Said said;
    auto carried = carry_portable_mods(port, std::nullopt, {"ruby"}, said.say());
    ASSERT_TRUE(carried);
    EXPECT_EQ(*carried, 0u);
    EXPECT_TRUE(fs::exists(dir / "elsewhere/carry/keep.txt"));
    EXPECT_TRUE(said.has(fmt::format("ruby: {}: not a folder of the port", (port / "mods/ruby").string())));
}

TEST(PortSelections, CoveredAndKnownNamesAndPortableKeys) {
    support::TempDir dir;
    const fs::path port = dir.path();
    Record carried_before = mod(port, "old", "old_id", {});
    carried_before.class_ = "library";
    fs::create_directories(port / "mods/old/carry");
    Record file_only = mod(port, "file", "file_id", {});
    write(port / "mods/file/carry", "a file, not a folder");
    Record no_info = mod(port, "noinfo", std::nullopt, {});
    no_info.jar = port / "jars/noinfo.jar";
    Record cased = mod(port, "cased", "cased_id", {});
    cased.tier = "Data";
    const std::vector<Record> records = {mod(port, "now", "now_id", {}), carried_before, file_only, no_info, cased};
    EXPECT_EQ(portable_mod_keys(records), (std::vector<std::string>{"now", "file", "noinfo"}));
    EXPECT_EQ(covered_namespaces(records, {"now", "noinfo"}, port),
              (std::set<std::string>{"minecraft", "now_id", "old_id"}));
    EXPECT_EQ(covered_namespaces({}, {}, port), (std::set<std::string>{"minecraft"}));
    EXPECT_TRUE(known_mod_names(records).contains("noinfo"));
    EXPECT_TRUE(known_mod_names(records).contains("cased_id"));
}

}  // namespace
