/*
 * Drives the on/off switch, the removal and the uninstall of installed content against a throwaway
 * instance folder. The tests build entry records, lay matching files on disk, call the content
 * functions, then compare the disk, the stored entry list and the exact error text. Steps within a
 * test build on the disk state left by the step before, so reordering them changes what is tested.
 * The removal tests also point the trash at a folder inside the temporary directory, so that files
 * taken away can be looked for there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_switches.hpp"
#include "content/enabled_mods.hpp"
#include "content/installed.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

using shared_enums::SourceId;
namespace fs = std::filesystem;

// Slug and title are derived from the project id: "m" gives "m-slug" and "Title m". The tests rely
// on this when they look an entry up by slug or expect a title in a message.
installed::Entry entry(std::string project, std::string file, installed::Kind kind = installed::Kind::Mod,
                       SourceId source = SourceId::Modrinth) {
    installed::Entry e;
    e.source = source;
    e.project = project;
    e.slug = project + "-slug";
    e.title = "Title " + project;
    e.kind = kind;
    e.version = "v1";
    e.number = "1.0";
    e.file = std::move(file);
    e.checksum = "SHA-512:ab";
    e.page = "https://modrinth.com/x";
    return e;
}

// ASSERT_TRUE returns from the enclosing function, so this helper has to stay void. A failed write
// ends only the helper: the test is marked failed but its next lines still run.
void put(const fs::path& path, std::string_view text = "x") {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(platform::write_atomically(path, text));
}

}  // namespace

TEST(ContentSwitches, JavaModsSwitchByTheirTwin) {
    support::TempDir dir;
    const auto& inst = dir.path();
    auto mod = entry("a", "mods/a.jar");
    put(inst / "mods/a.jar", "jar");
    EXPECT_TRUE(content::is_content_enabled(inst, mod));

    // Off is stored in the file name alone. The entry goes on naming mods/a.jar in both states,
    // and the functions work out the .disabled twin from it.
    ASSERT_TRUE(content::set_content_enabled(inst, mod, false));
    EXPECT_FALSE(fs::exists(inst / "mods/a.jar"));
    EXPECT_TRUE(fs::exists(inst / "mods/a.jar.disabled"));
    EXPECT_FALSE(content::is_content_enabled(inst, mod));
    // There is no mods/a.jar left to rename here, so the call has to accept the existing twin as
    // the wanted state instead of failing on the missing source.
    ASSERT_TRUE(content::set_content_enabled(inst, mod, false));  // already off: nothing to do
    ASSERT_TRUE(content::set_content_enabled(inst, mod, true));
    EXPECT_EQ(platform::read_text(inst / "mods/a.jar").value(), "jar");
    ASSERT_TRUE(content::set_content_enabled(inst, mod, true));  // already on

    // Both names: the switch moves the one onto the other, which it replaces.
    put(inst / "mods/a.jar.disabled", "twin");
    // With both names present, turning on may not stop just because a.jar exists: the .disabled
    // file still has to move, so "jar" gives way to "twin".
    ASSERT_TRUE(content::set_content_enabled(inst, mod, true));
    EXPECT_EQ(platform::read_text(inst / "mods/a.jar").value(), "twin");
    EXPECT_FALSE(fs::exists(inst / "mods/a.jar.disabled"));
    put(inst / "mods/a.jar.disabled", "old");
    // The same rule in the other direction: a.jar now holds "twin" and replaces the "old" text
    // under the disabled name.
    ASSERT_TRUE(content::set_content_enabled(inst, mod, false));
    EXPECT_EQ(platform::read_text(inst / "mods/a.jar.disabled").value(), "twin");
    EXPECT_FALSE(fs::exists(inst / "mods/a.jar"));

    // The switch above has already moved this one away; fs::remove returns false for a missing
    // path and doesn't throw, so clearing both names works from either state.
    fs::remove(inst / "mods/a.jar");
    fs::remove(inst / "mods/a.jar.disabled");
    auto neither = content::set_content_enabled(inst, mod, true);
    ASSERT_FALSE(neither);
    // Turning on renames from the .disabled name, so that is the path the error gives. Only this
    // prefix is compared; the reason after it is left open.
    EXPECT_TRUE(neither.error().message().starts_with((inst / "mods/a.jar.disabled").string() + ": "));

    struct Refused {
        installed::Entry entry;
        const char* message;
    };
    // The first entry is refused for its kind. The second is of kind Mod, so it gets past that
    // check and is refused for its path.
    const Refused refused[] = {
        {entry("p", "resourcepacks/p.zip", installed::Kind::ResourcePack),
         "Title p isn't a mod: only mods turn on and off."},
        {entry("w", "saves/x.zip"), "saves/x.zip isn't a plain file name."},
    };
    for (const auto& r : refused) {
        // Content that can't be switched counts as on, even though neither file exists on disk
        // here.
        EXPECT_TRUE(content::is_content_enabled(inst, r.entry));
        auto set = content::set_content_enabled(inst, r.entry, false);
        ASSERT_FALSE(set);
        EXPECT_EQ(set.error().message(), r.message);
    }
}

TEST(ContentSwitches, RemovalDeletesFilesAndEntries) {
    support::TempDir dir;
    const auto& inst = dir.path();
    auto pack = entry("p", "resourcepacks/p.zip", installed::Kind::ResourcePack);
    auto mod = entry("m", "mods/m.jar");
    auto gone = entry("g", "resourcepacks/gone.zip", installed::Kind::ResourcePack);
    ASSERT_TRUE(content::write_installed_entries(std::vector{pack, mod, gone}, inst));
    put(inst / "resourcepacks/p.zip");
    // The entry says mods/m.jar but only the disabled twin is on disk, so removal has to look for
    // both names or a switched-off mod would be left behind.
    put(inst / "mods/m.jar.disabled");

    const auto trash = dir / "trash";
    // Has to be in place before the first removal, since the checks below look for the removed
    // file in this folder.
    support::ScopedEnv trashing{{"TORVANE_LAUNCHER_TRASH", trash.string()}};
    // Found by slug here and by project id in the next call: both are accepted, and the removed
    // entry is handed back.
    auto removed = content::remove_installed_entry(inst, "m-slug");
    ASSERT_TRUE(removed) << removed.error().message();
    EXPECT_EQ(removed->project, "m");
    EXPECT_FALSE(fs::exists(inst / "mods/m.jar.disabled"));
    EXPECT_TRUE(fs::is_regular_file(trash / "m.jar.disabled")) << "into the trash, not deleted";
    // A missing file isn't an error; otherwise an entry whose file was deleted by hand could never
    // be cleared from the list.
    ASSERT_TRUE(content::remove_installed_entry(inst, "g"));  // its file is already gone
    EXPECT_EQ(content::read_installed_entries(inst), std::vector{pack});

    auto missing = content::remove_installed_entry(inst, "nothing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "nothing wasn't installed by the browser.");

    fs::remove(inst / "resourcepacks/p.zip");
    // A folder now stands where the entry expects a file. The removal fails and the entry stays
    // listed, so the list is only shortened when the file side succeeded.
    fs::create_directories(inst / "resourcepacks/p.zip/inside");  // only plain files are deleted
    auto folder = content::remove_installed_entry(inst, "p");
    ASSERT_FALSE(folder);
    EXPECT_EQ(content::read_installed_entries(inst), std::vector{pack});
}

TEST(ContentSwitches, UninstallByKind) {
    support::TempDir dir;
    const auto& inst = dir.path();
    // The three entries differ in shape: a mod that is a whole folder, a native mod that is one
    // file, and a pack that has to be left alone.
    auto carried = entry("c", "torvane-mods/carry");
    auto native = entry("n", "torvane-native-mods/glass.tvnmod", installed::Kind::Mod, SourceId::Torvane);
    auto pack = entry("p", "resourcepacks/p.zip", installed::Kind::ResourcePack);
    ASSERT_TRUE(content::write_installed_entries(std::vector{carried, native, pack}, inst));
    put(inst / "torvane-mods/carry/data/x.json");
    put(inst / "torvane-native-mods/glass.tvnmod");
    // No entry names this file. It shares the id "glass" with the native mod and is expected to go
    // when that one is uninstalled.
    put(inst / "torvane-mods/glass.tvmod");
    // The ids match the names on disk: the folder carry gives mod.carry, glass.tvnmod gives
    // mod.glass. mod.other belongs to no entry, so its line has to survive both uninstalls.
    ASSERT_TRUE(platform::write_atomically(inst / "torvane-mods.txt", "mod.carry:true\nmod.glass:true\nmod.other:true\n"));

    const auto trash = dir / "trash";
    support::ScopedEnv trashing{{"TORVANE_LAUNCHER_TRASH", trash.string()}};
    ASSERT_TRUE(content::uninstall_entries(inst, "c"));
    EXPECT_FALSE(fs::exists(inst / "torvane-mods/carry"));
    // The folder moves as one tree under its own name, so the nested file keeps its relative path
    // in the trash.
    EXPECT_TRUE(fs::is_regular_file(trash / "carry" / "data" / "x.json"));
    ASSERT_TRUE(content::uninstall_entries(inst, "n-slug"));
    EXPECT_FALSE(fs::exists(inst / "torvane-native-mods/glass.tvnmod"));
    EXPECT_TRUE(fs::is_regular_file(trash / "glass.tvnmod"));
    EXPECT_FALSE(fs::exists(inst / "torvane-mods/glass.tvmod"));  // the stray build of the same id
    EXPECT_EQ(platform::read_text(inst / "torvane-mods.txt").value(), "mod.other:true\n");
    EXPECT_EQ(content::read_installed_entries(inst), std::vector{pack});

    // Called directly with an entry that was never stored, so the folder check has to be made by
    // this function itself and can't depend on the list reader.
    auto outside = content::remove_carried_mod(inst, entry("x", "mods/x"));
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error().message(), "mods/x isn't in torvane-mods/.");

    // An entry outside the content folders was never read, so nothing of it is touched.
    ASSERT_TRUE(platform::write_atomically(inst / "mod-browser.json",
        R"({"entries": [{"source": "modrinth", "project": "w", "slug": "w", "title": "W", "kind": "resource-pack",
            "version": "v", "number": "1", "file": "saves/x.zip", "checksum": "SHA-1:00", "page": "p"}]})"));
    put(inst / "saves/x.zip");
    // GoogleTest allows one stderr capture at a time, so it is ended right after the call. The
    // captured text is dropped, as only the result matters here.
    testing::internal::CaptureStderr();
    auto refused = content::uninstall_entries(inst, "w");
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(refused);
    // The same answer as for an unknown id: the entry is present in the JSON, but the lookup
    // doesn't see it.
    EXPECT_EQ(refused.error().message(), "w wasn't installed by the browser.");
    EXPECT_TRUE(fs::exists(inst / "saves/x.zip"));
}
