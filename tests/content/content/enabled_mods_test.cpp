/*
 * Checks how torvane-mods.txt is read and rewritten when a mod is turned on or off. A table gives
 * the file before, the state read from it, the change and the exact file after. A second test
 * covers a missing file and one that isn't valid UTF-8.
 */
#include <gtest/gtest.h>

#include "content/enabled_mods.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

TEST(EnabledMods, LinesReadAndRewritten) {
    struct Case {
        const char* before;
        const char* id;
        bool on_before;
        bool set;
        const char* after;
    };
    // Turning on drops each line for the id and appends one at the end, so a repeated "on" moves
    // mod.a behind mod.b. Turning off drops the lines, duplicates and odd values included. Only
    // the exact value "true", with spaces around it allowed, reads as on: "TRUE", "1" and "true:x"
    // are off. Ids match whole, so "a" leaves mod.ab alone. Comments and foreign keys stay, and
    // line ends become "\n".
    const Case cases[] = {
        {"", "a", false, true, "mod.a:true\n"},
        {"mod.a:true\nmod.b:true\n", "a", true, false, "mod.b:true\n"},
        {"mod.b:true\n", "a", false, true, "mod.b:true\nmod.a:true\n"},
        {"  mod.a  :  true  \nmod.b:true\n", "a", true, true, "mod.b:true\nmod.a:true\n"},
        {"mod.a:false\nmod.a:true\n", "a", true, false, ""},
        {"mod.a:TRUE\n", "a", false, false, ""},
        {"mod.a:1\n", "a", false, false, ""},
        {"mod.a:true:x\n", "a", false, false, ""},
        {"# note\n\nother.key:value\nmod.a:true\nplain line\n", "a", true, false, "# note\n\nother.key:value\nplain line\n"},
        {"mod.a:true\n", "a", true, false, ""},
        {"\n", "z", false, false, ""},
        {"mod.ab:true\n", "a", false, true, "mod.ab:true\nmod.a:true\n"},
        {"mod.a:true\n", "ab", false, false, "mod.a:true\n"},
        {"mod.a:true\r\nmod.b:true\r\n", "b", true, false, "mod.a:true\n"},
        {"mod.a:true", "a", true, true, "mod.a:true\n"},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_atomically(dir / "torvane-mods.txt", c.before));
        // Has to run before the write below, which replaces the text that on_before describes.
        EXPECT_EQ(content::is_mod_enabled(dir.path(), c.id), c.on_before) << c.before;
        ASSERT_TRUE(content::set_mod_enabled(dir.path(), c.id, c.set)) << c.before;
        EXPECT_EQ(platform::read_text(dir / "torvane-mods.txt").value(), c.after) << c.before;
        // Reads back what was just written, so reader and writer have to agree on the format.
        EXPECT_EQ(content::is_mod_enabled(dir.path(), c.id), c.set) << c.before;
    }
}

TEST(EnabledMods, MissingFileAndUnreadableFile) {
    support::TempDir dir;
    EXPECT_FALSE(content::is_mod_enabled(dir.path(), "a"));
    // A missing file counts as an empty one: the write creates it with the single line.
    ASSERT_TRUE(content::set_mod_enabled(dir.path(), "a", true));
    EXPECT_EQ(platform::read_text(dir / "torvane-mods.txt").value(), "mod.a:true\n");

    // Not UTF-8: reads as off, and a write refuses rather than losing the other lines.
    const std::string broken = "mod.a:true\n\xff\xfe other\n";
    ASSERT_TRUE(platform::write_atomically(dir / "torvane-mods.txt", broken));
    // The first line is intact and says "mod.a:true", but one bad byte further down makes the
    // whole file read as off.
    EXPECT_FALSE(content::is_mod_enabled(dir.path(), "a"));
    auto set = content::set_mod_enabled(dir.path(), "b", true);
    ASSERT_FALSE(set);
    EXPECT_EQ(set.error().message(), (dir / "torvane-mods.txt").string() + ": stream did not contain valid UTF-8");
    // Compared as raw bytes, since the content isn't valid UTF-8; the refused write must leave the
    // file exactly as it was.
    EXPECT_EQ(platform::read_bytes(dir / "torvane-mods.txt").value(), broken);
}
