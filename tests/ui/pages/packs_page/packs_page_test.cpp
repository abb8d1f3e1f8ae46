// The packs tab over a real instance folder: switching, two-click removal
// (also while the game runs once armed), and adding several files; and over
// the window's calls, which it reads the lists through again after a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "packs_page/packs_page.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Missing parent folders are created first, because an ofstream does not create them. The stream
// is a temporary, so it is closed at the end of the statement and the bytes are in the file before
// the next line reads it.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
// The description text comes back at the end of a row's subtitle, as in "Resource pack · off ·
// Soft".
const std::string mcmeta = R"({"pack":{"pack_format":34,"description":"Soft"}})";

// Member order matters: trash and instance are both built from dir, so dir has to be declared
// before them, and it is destroyed after them.
struct Tab : ::testing::Test {
    support::TempDir dir;
    // Points the trash inside the temporary folder, so a removal can be checked at dir / "trash"
    // and stays away from the user's own trash.
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path instance = dir / "i";
    packs_page::PacksTab tab;
    void SetUp() override {
        // Only a.zip carries a pack.png; b.zip goes without one so that its card has to fall back
        // to a stock icon.
        put(instance / "resourcepacks" / "a.zip", support::make_zip({{"pack.mcmeta", mcmeta}, {"pack.png", "png"}}));
        put(instance / "resourcepacks" / "b.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
        put(instance / "shaderpacks" / "glow.tvshader",
            support::make_zip({{"torvane-shaders.toml", "schema = 1\nid = \"glow\"\nname = \"Glow\"\nversion = \"1\"\n"
                                                       "api = \"0.2\"\n[sky]\nfile = \"sky.wgsl\"\n"}}));
        // Runs after the files are written, since the cards come from this read. Control ids count
        // within a kind: a.zip is resource 0, b.zip is resource 1 and glow.tvshader is shader 0.
        tab.refresh_pack_lists(instance);
    }
    // Returns a reference into the view, so the view must outlive it; a temporary view is good
    // only until the end of the full expression. at() throws on a missing section instead of
    // reading past the end.
    const packs_page::Section& section(const packs_page::View& view, std::size_t at) { return view.sections.at(at); }
};

TEST_F(Tab, CardsShowIconsSubtitlesAndSwitches) {
    auto view = tab.view(false);
    const auto& resource = section(view, 0).cards;
    ASSERT_EQ(resource.size(), 2u);
    EXPECT_EQ(resource[0].image, "png");
    EXPECT_EQ(resource[1].icon_file, "icons/package.svg");
    const auto& shader = section(view, 1).cards;
    ASSERT_EQ(shader.size(), 1u);
    EXPECT_EQ(shader[0].icon_file, "icons/zap.svg");
    EXPECT_EQ(shader[0].subtitle, "Torvane shader pack \u00B7 glow.tvshader");
    EXPECT_EQ(resource[0].controls[0].id, "pack-toggle-resource-0");
    EXPECT_FALSE(view.running_note);
    tab.click("pack-toggle-resource-1", false);
    EXPECT_EQ(tab.notice(), (packs_page::Notice{false, "b.zip is on."}));
    // A successful switch marks the lists as stale. They have to be refreshed before the view can
    // show b.zip as on.
    EXPECT_FALSE(tab.loaded());
    tab.refresh_pack_lists(instance);
    EXPECT_TRUE(section(tab.view(false), 0).cards[1].title_on);
    tab.click("pack-toggle-shader-0", false);
    // The notice names a shader pack by the name in its torvane-shaders.toml, not by its file
    // name.
    EXPECT_EQ(tab.notice()->text, "Glow is on.");
}

TEST_F(Tab, WhileTheGameRunsOnlyAnOpenConfirmationActs) {
    // Armed while the game is stopped; the later clicks pass true for a running game.
    tab.click("pack-remove-resource-0", false);
    tab.click("pack-toggle-resource-1", true);  // inert while the game runs: still armed
    auto view = tab.view(true);
    EXPECT_TRUE(view.running_note);
    EXPECT_EQ(section(view, 0).cards[0].caption, "Move it to the trash?");
    EXPECT_TRUE(section(view, 0).cards[1].controls[0].dimmed);
    tab.click("pack-remove-resource-1", true);
    // Remove on the second card was ignored, so the first is still armed: its first control is now
    // the keep button in place of the switch.
    EXPECT_EQ(section(tab.view(true), 0).cards[0].controls[0].id, "pack-keep-resource-0");
    tab.click("pack-trash-resource-0", true);
    EXPECT_EQ(tab.notice(), (packs_page::Notice{false, "a.zip moved to the trash."}));
    EXPECT_TRUE(fs::exists(dir / "trash" / "a.zip"));
    // Remove, then a switch on another card clears the confirmation.
    tab.refresh_pack_lists(instance);
    // With a.zip gone and the lists read again, b.zip has moved up to index 0, so this same id now
    // arms b.zip.
    tab.click("pack-remove-resource-0", false);
    tab.click("pack-toggle-shader-0", false);
    EXPECT_FALSE(section(tab.view(false), 0).cards[0].caption);
}

TEST_F(Tab, AddingStopsAtTheFirstFileThatIsNoPack) {
    put(dir / "c.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    put(dir / "notes.txt", "x");
    put(dir / "d.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    // Files are taken in the order given: c.zip is copied in, notes.txt stops the run with an
    // error, and d.zip is never reached.
    tab.add_instance_packs({dir / "c.zip", dir / "notes.txt", dir / "d.zip"});
    EXPECT_EQ(tab.notice(), (packs_page::Notice{true, "notes.txt is not a pack: packs are .zip or .tvshader files."}));
    EXPECT_TRUE(fs::exists(instance / "resourcepacks" / "c.zip"));
    EXPECT_FALSE(fs::exists(instance / "resourcepacks" / "d.zip"));
    // Added alone, d.zip is accepted, which shows that its earlier absence came from the stop and
    // not from the file.
    tab.add_instance_packs({dir / "d.zip"});
    EXPECT_EQ(tab.notice()->text, "Added d.zip: turn it on below.");
    tab.refresh_pack_lists(dir / "other");  // another instance resets the tab
    EXPECT_FALSE(tab.notice());
    const auto view = tab.view(false);
    EXPECT_EQ(section(view, 0).empty_text, "None yet: drop a .zip here, or find some on the Mods page.");
    EXPECT_EQ(section(view, 1).empty_text, "None yet: drop a .tvshader or a shader pack .zip here.");
}

// Rows: every pack in one list under the count, named by its file, its
// second line its kind and state; the bin's first click arms it in place and
// the second moves the pack to the trash.
TEST_F(Tab, RowsListEveryPackUnderTheCountAndRemoveOnTheSecondClick) {
    // The rows layout merges both kinds into one section, resource packs first: two of them plus
    // one shader make the 3 in the title.
    auto all = tab.view(false, packs_page::Layout::Rows, "Survival").sections;
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].title, "3 packs in Survival");
    EXPECT_FALSE(all[0].empty_text);
    ASSERT_EQ(all[0].cards.size(), 3u);
    // Refers into all, so it must not be used once all is reassigned further down.
    const auto& a = all[0].cards[0];
    // The key is built from the kind and the file name, while control ids use the position, which
    // shifts when a pack is removed.
    EXPECT_EQ(a.key, "pack-resource-a.zip");
    EXPECT_EQ(a.subtitle, "Resource pack \u00b7 off \u00b7 Soft");
    EXPECT_EQ(a.image, "png");
    EXPECT_EQ(all[0].cards[1].icon_file, "icons/glass/package-01.svg");
    EXPECT_EQ(all[0].cards[2].key, "pack-shader-glow.tvshader");
    // rfind with position 0 is a prefix test; the rest of the subtitle is left open.
    EXPECT_EQ(all[0].cards[2].subtitle.rfind("Shader pack \u00b7 off", 0), 0u);
    ASSERT_EQ(a.controls.size(), 2u);
    EXPECT_EQ(a.controls[0].id, "pack-toggle-resource-0");
    EXPECT_EQ(a.controls[1].id, "pack-remove-resource-0");

    tab.click(a.controls[1].id, false);
    // Copies the card, because the view it comes from is a temporary.
    const auto armed = tab.view(false, packs_page::Layout::Rows, "Survival").sections[0].cards[0];
    EXPECT_TRUE(armed.armed);
    EXPECT_FALSE(armed.caption) << "the rows ask on the button itself";
    EXPECT_EQ(armed.controls[1].id, "pack-trash-resource-0");
    EXPECT_EQ(armed.controls[1].label, "Click again to remove");
    tab.click(armed.controls[1].id, false);
    EXPECT_EQ(tab.notice(), (packs_page::Notice{false, "a.zip moved to the trash."}));
    EXPECT_TRUE(fs::exists(dir / "trash" / "a.zip"));

    // A folder that does not exist lists as empty. The single section remains and carries the hint
    // text instead of a count of rows.
    tab.refresh_pack_lists(dir / "none");
    all = tab.view(false, packs_page::Layout::Rows, "Empty").sections;
    EXPECT_TRUE(all[0].cards.empty());
    EXPECT_EQ(all[0].empty_text, "No resource packs. Find them on the Mods page under Modrinth.");
}

// The first flag picks the kind and the second the state. An empty description adds no trailing
// separator, and a count of 1 takes the singular "pack".
TEST(PackRows, DetailAndHeader) {
    using packs_page::pack_detail, packs_page::packs_header;
    EXPECT_EQ(pack_detail(false, true, ""), "Resource pack \u00b7 on");
    EXPECT_EQ(pack_detail(true, false, "Soft light"), "Shader pack \u00b7 off \u00b7 Soft light");
    EXPECT_EQ(packs_header(1, "Survival"), "1 pack in Survival");
    EXPECT_EQ(packs_header(3, "Survival"), "3 packs in Survival");
}

// The tab reads and changes nothing itself: the window hands it the
// program's calls. A failed switch says why, disarms and reads the lists
// again; Add and Open folder are the window's to do.
TEST(PacksTabCalls, AFailedSwitchSaysWhyAndTheButtonsAskTheWindow) {
    // Captured by reference in the list call, so it is declared before the tab that holds that
    // call.
    int listed = 0;
    const packs::PackRow soft{.name = "Soft", .path = "/i/resourcepacks/Soft", .title = "Soft", .description = "",
                              .icon = std::nullopt, .kind = packs::PackKind::Resource, .enabled = false};
    const packs::PackRow glow{.name = "glow.zip", .path = "/i/shaderpacks/glow.zip", .title = "Glow",
                              .description = "", .icon = std::nullopt, .kind = packs::PackKind::Shader, .enabled = true};
    // The list call returns the shader before the resource pack, so the tab has to sort them by
    // kind itself.
    packs_page::PacksTab tab({
        .list = [&](const fs::path&) { ++listed; return std::vector{glow, soft}; },
        .set_enabled = [](const fs::path&, const packs::PackRow& pack, bool) -> base::Result<void> {
            return base::fail(pack.name + ": Permission denied (os error 13)");
        },
        .trash = [](const fs::path&, const packs::PackRow&) -> base::Result<void> { return {}; },
        .add = [](const fs::path&, const fs::path&) -> base::Result<packs::PackRow> { return base::fail("no"); }});
    tab.refresh_pack_lists("/i");
    auto view = tab.view(false);
    EXPECT_EQ(view.sections[0].cards.at(0).title, "Soft") << "each kind in its own card";
    EXPECT_EQ(view.sections[1].cards.at(0).subtitle, "glow.zip");
    tab.click("pack-remove-shader-0", false);
    // The shader card is armed while the failing switch is on the resource card, so the disarming
    // checked below reaches across sections.
    tab.click("pack-toggle-resource-0", false);
    EXPECT_EQ(tab.notice(), (packs_page::Notice{true, "Soft: Permission denied (os error 13)"}));
    tab.refresh_pack_lists("/i");
    // Two reads in all: the first load and one after the failed switch. A count of 1 would mean
    // the old rows were kept.
    EXPECT_EQ(listed, 2);
    EXPECT_FALSE(tab.view(false).sections[1].cards[0].caption) << "disarmed";
    tab.click("packs-add", false);
    tab.click("packs-folder", false);
    // Intents come back in click order. Adding carries the instance folder, while opening carries
    // its resourcepacks folder.
    EXPECT_EQ(tab.take_intents(), (std::vector<packs_page::Intent>{
                                      {packs_page::Intent::Kind::PickFiles, "/i"},
                                      {packs_page::Intent::Kind::OpenFolderCreating, "/i/resourcepacks"}}));
}

}  // namespace
