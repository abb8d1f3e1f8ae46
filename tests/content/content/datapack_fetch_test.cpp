/*
 * Fetches data packs from an in-memory source into a world folder and checks which ones get there.
 * The source is filled by hand with projects, versions and zip bytes, so the choice of version,
 * the look inside the zip and the refusals run without a network. One pack succeeds, three
 * projects are refused with exact messages, and at the end no scratch folder may be left.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/datapack_fetch.hpp"
#include "platform/folders.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"
#include "memory_source.hpp"

using namespace testing_sources;

namespace {

const std::string mcmeta = R"({"pack": {"pack_format": 48, "description": "d"}})";

// directory_iterator throws when the folder doesn't exist, so the caller has to create it first.
std::size_t scratch_folders(const fs::path& temp) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(temp))
        if (e.path().filename().string().starts_with("torvane-launcher-datapack-")) ++n;
    return n;
}

}  // namespace

TEST(DatapackFetch, IntoTheWorldOnlyWhenSomethingRuns) {
    support::TempDir dir;
    fs::create_directories(dir / "tmp");
    // Moves the temporary folder into the test's own directory, so the count at the end can't pick
    // up scratch folders of other processes.
    support::ScopedEnv env{{"TMPDIR", (dir / "tmp").string()}};
    fs::create_directories(dir / "world");
    MemorySource source;
    // Listed for 1.21.1 only, while the refusal below speaks of 26.3. "tweaks" has it beside a
    // usable version and "old" has nothing else.
    auto only_other = version("o1", "other.zip", {"datapack"}, {}, {"1.21.1"});
    source.add(hit("tweaks", Kind::DataPack, {"datapack"}), {version("t1", "tweaks.zip", {"datapack"}), only_other});
    source.add(hit("loot", Kind::DataPack, {"datapack"}), {version("l1", "loot.zip", {"datapack"})});
    source.add(hit("old", Kind::DataPack, {"datapack"}), {only_other});
    source.add(hit("mod", Kind::Mod, {"fabric"}), {});
    // The function file is what makes this pack worth installing; the loot pack below has the same
    // pack.mcmeta but holds only recipes and a loot table.
    source.bytes["tweaks.zip"] = support::make_zip({{"pack.mcmeta", mcmeta}, {"data/t/function/a.mcfunction", "say hi"}});
    source.bytes["loot.zip"] = support::make_zip({{"pack.mcmeta", mcmeta},
                                                  {"data/l/recipe/a.json", "{}"},
                                                  {"data/l/recipe/b.json", "{}"},
                                                  {"data/l/loot_table/c.json", "{}"}});

    auto fetched = content::fetch_datapack(source, {}, source.projects["tweaks"], false, dir / "world", {});
    ASSERT_TRUE(fetched) << fetched.error().message();
    // Shows that t1 was chosen and that o1, listed beside it, was passed over.
    EXPECT_EQ(fetched->number, "t1.0");
    EXPECT_EQ(fetched->row.name, "tweaks.zip");
    EXPECT_TRUE(fs::exists(dir / "world/datapacks/tweaks.zip"));

    struct Case {
        std::string project;
        bool allow;
        std::string message;
    };
    // The refusals need different knowledge: "mod" fails by its kind, "old" by its version list,
    // and "loot" only by its contents, since the message counts two recipes and one loot table.
    const Case cases[] = {
        {"loot", false,
         "Title loot would change nothing in Torvane yet: it has no functions, predicates or item modifiers, and "
         "Torvane doesn't read its 2 recipes, 1 loot table yet."},
        {"old", false, "Title old has no data pack for 26.3."},
        {"mod", false, "Title mod isn't a data pack."},
    };
    for (const auto& c : cases) {
        auto got = content::fetch_datapack(source, {}, source.projects[c.project], c.allow, dir / "world", {});
        ASSERT_FALSE(got) << c.project;
        EXPECT_EQ(got.error().message(), c.message);
    }
    // The zip had to be opened to be counted, yet nothing of it may reach the world.
    EXPECT_FALSE(fs::exists(dir / "world/datapacks/loot.zip"));
    // Covers all four calls, so scratch folders have to be cleaned up after a refusal as well as
    // after a success.
    EXPECT_EQ(scratch_folders(dir / "tmp"), 0u);
}
