// The packs tab over a real instance folder: switching, two-click removal
// (also while the game runs once armed), and adding several files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "packs_page/packs_page.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
const std::string mcmeta = R"({"pack":{"pack_format":34,"description":"Soft"}})";

struct Tab : ::testing::Test {
    support::TempDir dir;
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path instance = dir / "i";
    packs_page::PacksTab tab;
    void SetUp() override {
        put(instance / "resourcepacks" / "a.zip", support::make_zip({{"pack.mcmeta", mcmeta}, {"pack.png", "png"}}));
        put(instance / "resourcepacks" / "b.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
        put(instance / "shaderpacks" / "glow.tvshader",
            support::make_zip({{"torvane-shaders.toml", "schema = 1\nid = \"glow\"\nname = \"Glow\"\nversion = \"1\"\n"
                                                       "api = \"0.2\"\n[sky]\nfile = \"sky.wgsl\"\n"}}));
        tab.refresh_pack_lists(instance);
    }
};

TEST_F(Tab, CardsShowIconsSubtitlesAndSwitches) {
    auto view = tab.view(false);
    ASSERT_EQ(view.resource.size(), 2u);
    EXPECT_TRUE(view.resource[0].has_image);
    EXPECT_EQ(view.resource[1].icon_file, "icons/package.svg");
    ASSERT_EQ(view.shader.size(), 1u);
    EXPECT_EQ(view.shader[0].icon_file, "icons/zap.svg");
    EXPECT_EQ(view.shader[0].subtitle, "Torvane shader pack · glow.tvshader");
    EXPECT_EQ(view.resource[0].controls[0].id, "pack-toggle-resource-0");
    tab.click("pack-toggle-resource-1", false);
    EXPECT_EQ(tab.notice(), (packs_page::Notice{false, "b.zip is on."}));
    EXPECT_FALSE(tab.loaded());
    tab.refresh_pack_lists(instance);
    EXPECT_TRUE(tab.view(false).resource[1].title_on);
    tab.click("pack-toggle-shader-0", false);
    EXPECT_EQ(tab.notice()->text, "Glow is on.");
}

TEST_F(Tab, WhileTheGameRunsOnlyAnOpenConfirmationActs) {
    tab.click("pack-remove-resource-0", false);
    tab.click("pack-toggle-resource-1", true);  // inert while the game runs: still armed
    auto view = tab.view(true);
    EXPECT_EQ(view.resource[0].caption, "Move it to the trash?");
    EXPECT_TRUE(view.resource[1].controls[0].dimmed);
    tab.click("pack-remove-resource-1", true);
    EXPECT_EQ(tab.view(true).resource[0].controls[0].id, "pack-keep-resource-0");
    tab.click("pack-trash-resource-0", true);
    EXPECT_EQ(tab.notice(), (packs_page::Notice{false, "a.zip moved to the trash."}));
    EXPECT_TRUE(fs::exists(dir / "trash" / "a.zip"));
    // Remove, then a switch on another card clears the confirmation.
    tab.refresh_pack_lists(instance);
    tab.click("pack-remove-resource-0", false);
    tab.click("pack-toggle-shader-0", false);
    EXPECT_FALSE(tab.view(false).resource[0].caption);
}

TEST_F(Tab, AddingStopsAtTheFirstFileThatIsNoPack) {
    put(dir / "c.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    put(dir / "notes.txt", "x");
    put(dir / "d.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    tab.add_instance_packs({dir / "c.zip", dir / "notes.txt", dir / "d.zip"});
    EXPECT_EQ(tab.notice(), (packs_page::Notice{true, "notes.txt is not a pack: packs are .zip or .tvshader files."}));
    EXPECT_TRUE(fs::exists(instance / "resourcepacks" / "c.zip"));
    EXPECT_FALSE(fs::exists(instance / "resourcepacks" / "d.zip"));
    tab.add_instance_packs({dir / "d.zip"});
    EXPECT_EQ(tab.notice()->text, "Added d.zip: turn it on below.");
    tab.refresh_pack_lists(dir / "other");  // another instance resets the tab
    EXPECT_FALSE(tab.notice());
}

}  // namespace
