// The `instance` commands run through the built launcher over one set of
// temporary data roots.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "process.hpp"
#include "support/prepared_build.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

struct Roots {
    cli_test::TempDir dir;
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    Ran run(std::vector<std::string> args) const {
        return cli_test::run_program(cli_test::launcher_path(), args, env);
    }
    // Exit 0 and its standard output.
    std::string ok(std::vector<std::string> args) const {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.out;
    }
    // Exit 1 and the message of its error line.
    std::string error(std::vector<std::string> args) const {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_EQ(r.out, "");
        return r.err.starts_with("error: ") ? r.err.substr(7) : "<" + r.err + ">";
    }
    std::string game() const { return (dir / "game").string(); }
};

}  // namespace

TEST(InstanceCommand, FreshRootsListTheGameHomeAndWriteNothing) {
    Roots r;
    const std::string lines = "* Torvane (torvane)\n    " + r.game() + "\n";
    EXPECT_EQ(r.ok({"instance", "list"}), lines);
    EXPECT_EQ(r.ok({"instance"}), lines);
    EXPECT_FALSE(fs::exists(r.dir / "launcher" / "instances.json"));
    EXPECT_EQ(r.ok({"--json", "instance", "list"}),
              "[\n  {\n    \"id\": \"torvane\",\n    \"name\": \"Torvane\",\n    \"kind\": \"default\",\n"
              "    \"home\": \"" + r.game() + "\",\n    \"icon\": null,\n    \"group\": null,\n"
              "    \"selected\": true,\n    \"version\": null,\n    \"java\": null,\n    \"played_secs\": 0,\n"
              "    \"last_played_ms\": null\n  }\n]\n");
}

TEST(InstanceCommand, ListOrderAndLines) {
    Roots r;
    fs::create_directories(r.dir / "game" / "instances" / "a");
    fs::create_directories(r.dir / "game" / "instances" / "b");
    fs::create_directories(r.dir / "game" / "instances" / "j");
    fs::create_directories(r.dir / "launcher");
    std::ofstream(r.dir / "launcher" / "instances.json")
        << R"({"instances":{"b":{"name":"alpha","group":"G","played_secs":5400,"last_played":1700000000},)"
           R"("j":{"java":{"minecraft":"1.21.4","loader":{"kind":"fabric","version":"0.16.9"}}},)"
           R"("a":{"version":"v2","played_secs":99}}})";
    const std::string base = r.game() + "/instances/";
    EXPECT_EQ(r.ok({"instance", "list"}),
              "* Torvane (torvane)\n    " + r.game() + "\n" +
              "  a (a)  v2\n    " + base + "a\n" +
              "  j (j)  Minecraft 1.21.4 (Java Edition) with Fabric 0.16.9\n    " + base + "j\n" +
              "  alpha (b)  [G]  1 h 30 min played\n    " + base + "b\n");
    auto listed = cli_test::run_program(cli_test::launcher_path(), {"--json", "instance", "list"}, r.env);
    auto value = json::parse(listed.out);
    ASSERT_TRUE(value);
    const auto& b = (*value->as_array())[3];
    EXPECT_EQ(json::to_string(b),
              R"({"id":"b","name":"alpha","kind":"own","home":")" + base +
                  R"(b","icon":null,"group":"G","selected":false,"version":null,"java":null,)"
                  R"("played_secs":5400,"last_played_ms":1700000000000})");
}

// A block or item name is one of the prepared game files' textures; with no
// version prepared there is nothing to check it against and it is kept.
TEST(InstanceCommand, AnIconNamesATextureOfThePreparedGameFiles) {
    Roots r;
    r.ok({"instance", "create", "Survival"});
    EXPECT_NE(r.ok({"--json", "instance", "icon", "survival", "notablock"}).find("\"texture\": \"notablock\""),
              std::string::npos);
    support::BuildLayout layout;
    layout.extra = {{"assets/minecraft/textures/block/grass_block.png", "png"},
                    {"assets/minecraft/textures/item/stick.png", "png"}};
    support::lay_out_build(r.dir / "launcher" / "versions", "v2026.1.1", layout);
    EXPECT_EQ(r.error({"instance", "icon", "survival", "notablock"}),
              "notablock: give a block or item name (grass_block) or a colour (#3fa7d6)\n");
    for (const char* name : {"grass_block", "stick"})
        EXPECT_NE(r.ok({"--json", "instance", "icon", "survival", name}).find(fmt::format("\"texture\": \"{}\"", name)),
                  std::string::npos)
            << name;
    EXPECT_NE(r.ok({"--json", "instance", "icon", "survival", "#3fa7d6"}).find("\"colour\""), std::string::npos);
}

TEST(InstanceCommand, CreateRenameIconGroupVersionSelectDelete) {
    Roots r;
    EXPECT_EQ(r.ok({"instance", "create", "Survival?"}),
              "  Survival? (survival)\n    " + r.game() + "/instances/survival\n");
    EXPECT_NE(r.ok({"instance", "create", "Survival!"}).find("(survival-2)"), std::string::npos);
    EXPECT_NE(r.ok({"instance", "create", "Torvane!"}).find("(torvane-2)"), std::string::npos);
    EXPECT_EQ(r.error({"instance", "create", "survival?"}),
              "There is already an instance called survival?. Choose another name.\n");

    EXPECT_EQ(r.error({"instance", "icon", "survival", "Grass_Block"}),
              "Grass_Block: give a block or item name (grass_block) or a colour (#3fa7d6)\n");
    EXPECT_NE(r.ok({"--json", "instance", "icon", "survival", "#3FA7D6"}).find("\"colour\": \"#3fa7d6\""),
              std::string::npos);
    EXPECT_NE(r.ok({"--json", "instance", "icon", "survival", "none"}).find("\"icon\": null"), std::string::npos);
    EXPECT_EQ(r.error({"instance", "version", "survival", "v9"}), "v9 is not installed.\n");
    // Only an installed build is a pin: never a path, nor a folder without the install's marker.
    fs::create_directories(r.dir / "launcher" / "versions" / "v9");
    for (const std::string& asked : {std::string("v9"), std::string(".."), std::string("../versions/v9"),
                                     std::string("."), (r.dir / "launcher" / "versions" / "v9").string()})
        EXPECT_EQ(r.error({"instance", "version", "survival", asked}), asked + " is not installed.\n");
    EXPECT_EQ(r.ok({"instance", "list"}).find("v9"), std::string::npos);
    std::ofstream(r.dir / "launcher" / "versions" / "v9" / ".installed");
    EXPECT_NE(r.ok({"instance", "version", "survival", "v9"}).find("(survival)  v9\n"), std::string::npos);
    EXPECT_EQ(r.ok({"instance", "version", "survival", "latest"}),
              "  Survival? (survival)\n    " + r.game() + "/instances/survival\n");
    EXPECT_NE(r.ok({"instance", "group", "survival", " Worlds "}).find("  [Worlds]"), std::string::npos);
    EXPECT_NE(r.ok({"instance", "rename", "survival", "Island"}).find("  Island (survival)"), std::string::npos);
    EXPECT_EQ(r.ok({"instance", "select", "island"}).substr(0, 18), "* Island (survival");

    EXPECT_EQ(r.error({"instance", "delete", "torvane"}), "Torvane is the game's own folder: it can't be deleted.\n");
    EXPECT_EQ(r.ok({"instance", "delete", "Island"}), "Island is in the Trash.\n");
    EXPECT_TRUE(fs::is_directory(r.dir / "trash" / "survival"));
    EXPECT_EQ(r.ok({"instance", "list"}).substr(0, 20), "* Torvane (torvane)\n");
    EXPECT_EQ(r.ok({"--json", "instance", "delete", "torvane-2"}),
              "{\n  \"deleted\": \"torvane-2\",\n  \"trashed\": \"" + r.game() + "/instances/torvane-2\"\n}\n");
    EXPECT_EQ(r.error({"instance", "rename", "gone", "x"}),
              "No instance gone: torvane-launcher instance list shows them\n");
}

namespace {

// A disk full to its last byte: the new instance fails on its record, says
// the disk is full, and leaves no folder the list would show as an instance.
TEST(InstanceCommand, AFullDiskIsNamedAndLeavesNoInstanceBehind) {
    Roots r;
    const std::string root = r.dir.path().string();
    auto full = support::run_program_on_small_disk(
        "/bin/sh",
        {"-c", "/bin/dd if=/dev/zero of=\"$0/fill\" bs=1k 2>/dev/null; exec \"$@\"", root, cli_test::launcher_path(),
         "instance", "create", "Survival"},
        r.env, root, 256);
    if (!full) GTEST_SKIP() << "this machine cannot mount a small tmpfs for a test";
    EXPECT_EQ(full->ran.exit_code, 1) << full->ran.out;
    EXPECT_TRUE(full->ran.err.starts_with("error: ")) << full->ran.err;
    EXPECT_TRUE(full->ran.err.ends_with(": No space left on device (os error 28)\n")) << full->ran.err;
    for (const auto& left : full->left) EXPECT_FALSE(left.starts_with("game/instances/")) << left;
}

}  // namespace

namespace {

// A name far longer than a file name may be (a pack's, say): the folder is
// cut to what the file system takes, the name stays whole.
TEST(InstanceCommand, AVeryLongNameGetsAFolderTheDiskTakes) {
    Roots r;
    std::string name;
    while (name.size() < 4'000) name += "Long name ";
    name.pop_back();  // a name is stored trimmed
    r.ok({"instance", "create", name});
    r.ok({"instance", "create", name + " again"});
    auto listed = json::parse(r.ok({"--json", "instance", "list"}));
    ASSERT_TRUE(listed);
    std::map<std::string, std::string> folders;  // id → name
    for (const auto& l : *listed->as_array())
        folders[*l.find("id")->as_string()] = *l.find("name")->as_string();
    std::string base;
    while (base.size() < 240) base += "long-name-";
    base.resize(240);
    while (base.ends_with('-')) base.pop_back();
    EXPECT_EQ(folders[base], name);
    EXPECT_EQ(folders[base + "-2"], name + " again");
    EXPECT_TRUE(fs::is_directory(r.dir / "game" / "instances" / (base + "-2")));
}

}  // namespace

namespace {

// Exported without --out, a very long name names a file the disk takes, and
// the export's temporary file beside it fits as well: cut between two characters.
TEST(InstanceCommand, AVeryLongNameIsExportedUnderAFileNameTheDiskTakes) {
    Roots r;
    std::string name;
    while (name.size() < 4'000) name += "\u00f6\u00f6\u00f6 ";
    name.pop_back();
    r.ok({"instance", "create", name});
    std::string folder;
    for (const auto& entry : fs::directory_iterator(r.dir / "game" / "instances")) folder = entry.path().string();
    std::ofstream(fs::path(folder) / "options.txt") << "fov:70\n";
    fs::create_directories(r.dir / "out");
    Ran ran = cli_test::run_program("/bin/sh", {"-c", "cd \"$0\" && exec \"$@\"", (r.dir / "out").string(),
                                                 fs::absolute(cli_test::launcher_path()).string(), "instance", "export", name, "--format", "zip"},
                                    r.env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(r.dir / "out")) made.push_back(entry.path().filename().string());
    // 255 bytes less the temporaries' 26 and ".zip" end inside an "ö": the cut steps back to its start.
    EXPECT_EQ(made, std::vector<std::string>{name.substr(0, 224) + ".zip"});
}

}  // namespace

// Without a folder the search needs the user's own folders: with none known it
// says so rather than that nothing was found.
TEST(InstanceCommand, OtherLaunchersNeedAHomeFolderOrAFolderGiven) {
    Roots r;
    r.env["HOME"] = "relative/home";
    for (const auto& args : {std::vector<std::string>{"instance", "others"},
                             std::vector<std::string>{"--json", "instance", "others"}})
        EXPECT_EQ(r.error(args), "No home folder.\n") << args.front();
    fs::create_directories(r.dir / "elsewhere");
    EXPECT_EQ(r.ok({"instance", "others", "--folder", (r.dir / "elsewhere").string()}),
              "No other launcher's instance found.\n");
}
