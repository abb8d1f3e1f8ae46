// Other launchers' instances under a temporary HOME: listed through
// `instance others`, copied with `instance copy-from`, their trees only read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "fixtures.hpp"
#include "import/others.hpp"
#include "json/reader.hpp"
#include "support/fake_mojang.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using import_test::tree_of;
using import_test::write_file;

// Plants a home with one Prism Launcher instance, one Modrinth App profile and an official
// .minecraft, then runs the launcher program against it. Declaration order matters: home, data and
// sky are built from dir, and env copies home and data as text, so none of them may move above its
// source.
struct OtherLaunchers {
    support::TempDir dir;
    support::FakeMojang mojang{support::MojangWorld{.version = "1.20.1"}};
    fs::path home = dir / "home";
    fs::path data = home / ".local" / "share";
    fs::path sky = data / "PrismLauncher" / "instances" / "Sky";
    std::map<std::string, std::string> env{{"HOME", home.string()},
                                           {"XDG_DATA_HOME", data.string()},
                                           {"XDG_CONFIG_HOME", (home / ".config").string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()},
                                           {"TORVANE_LAUNCHER_DESKTOP", (dir / "desktop").string()},
                                           // This computer's own launch tools never decide the warnings.
                                           {"TORVANE_LAUNCHER_LINUX_TOOLS", ""}};
    OtherLaunchers() {
        env["TORVANE_ENDPOINT_OVERRIDES"] = mojang.overrides_file(dir.path()).string();
        // The loader component stands before Minecraft's; it still counts.
        write_file(sky / "mmc-pack.json",
                   R"({"components":[{"uid":"net.fabricmc.fabric-loader","version":"0.15.7"},)"
                   R"({"uid":"net.minecraft","version":"1.20.1"}]})");
        // The listing is expected to say Skyblock, so the name has to come from [General] and not
        // from the earlier [Other], with the spaces round the equals sign and the carriage return
        // trimmed off.
        write_file(sky / "instance.cfg", "[Other]\nname=Wrong\n[General]\r\nname = Skyblock\r\n");
        write_file(sky / "minecraft" / "options.txt", "fov:80\n");
        write_file(sky / "minecraft" / "saves" / "W" / "level.dat", "level");
        write_file(sky / "minecraft" / "mods" / "a.jar", "jar");
        write_file(sky / "minecraft" / "logs" / "latest.log", "log");
        write_file(dir / "outside" / "secret.txt", "secret");
        // The link leads out of the instance to a real file. A copy that followed it would carry
        // secret.txt into the new instance, which the first test rules out by its exact list of
        // files.
        fs::create_directory_symlink(dir / "outside", sky / "minecraft" / "linked");
        // Nothing planted here says which Minecraft version this profile plays, so it is listed as
        // not recorded and copy-from asks for --minecraft.
        write_file(data / "ModrinthApp" / "profiles" / "Mod" / "mods" / "m.jar", "m");
        const fs::path mc = home / ".minecraft";
        // Only profile a is expected in the listing. The version id of b climbs out of the
        // versions folder and that of c is empty, so neither can name a version.
        write_file(mc / "launcher_profiles.json",
                   R"({"profiles":{"a":{"type":"latest-release"},"b":{"type":"custom","lastVersionId":"../../x"},)"
                   R"("c":{"type":"custom","lastVersionId":""}}})");
        // Thirteen files, each holding its own relative path as content. Nine stand for the
        // top-level entries a copy takes; versions, libraries, assets and logs are there to be
        // left behind.
        for (std::string_view name : {"mods/x.jar", "saves/S/level.dat", "config/c.txt", "shaderpacks/s.zip",
                                      "screenshots/p.png", "options.txt", "servers.dat", "resourcepacks/r.zip",
                                      "optionsshaders.txt", "versions/1.20.1/1.20.1.jar", "libraries/l.jar",
                                      "assets/index.json", "logs/latest.log"})
            write_file(mc / std::string(name), name);
    }
    // Starts the launcher as its own process, so one call sees an earlier one through what it left
    // on disk. A second copy-from of Skyblock fails for that reason.
    support::Ran run(std::vector<std::string> args) const {
        return support::run_program(support::launcher_path(), args, env);
    }
};

TEST(OthersCommand, ListsCopiesAndLeavesTheOtherTreesAlone) {
    OtherLaunchers o;
    auto listed = o.run({"instance", "others"});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out, "Latest release  (the official launcher, Minecraft latest)\n    " +
                              (o.home / ".minecraft").string() + "\n" +
                              "Skyblock  (Prism Launcher, Minecraft 1.20.1 with fabric 0.15.7)\n    " +
                              (o.sky / "minecraft").string() + "\n" +
                              "Mod  (the Modrinth App, Minecraft version not recorded: copy-from --minecraft <version>)\n    " +
                              (o.data / "ModrinthApp" / "profiles" / "Mod").string() + "\n");
    // --folder takes the instance folder, yet the game path in the answer is its minecraft
    // subfolder. Parsing the JSON and writing it again keeps the program's spacing out of the
    // comparison.
    auto as_json = o.run({"--json", "instance", "others", "--folder", o.sky.string()});
    auto value = json::parse(as_json.out);
    ASSERT_TRUE(value) << as_json.out;
    EXPECT_EQ(json::to_string(*value),
              R"([{"launcher":"Prism Launcher","name":"Skyblock","minecraft":"1.20.1","loader":"fabric",)"
              R"("loader_version":"0.15.7","game":")" + (o.sky / "minecraft").string() + R"(","shared":false}])");
    EXPECT_EQ(o.run({"instance", "others", "--folder", (o.dir / "nothing").string()}).err,
              "error: " + (o.dir / "nothing").string() + " isn't a folder.\n");

    // Taken before the copy and compared after it, contents included, so a file added, changed or
    // removed under data would show. The official .minecraft lies outside data and isn't covered.
    const auto before = tree_of(o.data);
    auto copied = o.run({"instance", "copy-from", "Skyblock"});
    ASSERT_EQ(copied.exit_code, 0) << copied.err;
    EXPECT_NE(copied.out.find("Skyblock (skyblock)  Minecraft 1.20.1 (Java Edition) with Fabric 0.15.7"),
              std::string::npos) << copied.out;
    const fs::path made = o.dir / "game" / "instances" / "skyblock";
    EXPECT_EQ(tree_of(made), (std::vector<std::pair<std::string, std::string>>{
                                 {"mods/a.jar", "jar"}, {"options.txt", "fov:80\n"}, {"saves/W/level.dat", "level"}}));
    // Checked apart from the list above because tree_of reports regular files: a bare link or an
    // empty folder might not appear in it.
    EXPECT_FALSE(fs::exists(made / "linked"));
    EXPECT_EQ(tree_of(o.data), before);

    EXPECT_EQ(o.run({"instance", "copy-from", "Skyblock"}).err,
              "error: There is already an instance called Skyblock. Choose another name. (`--as NAME`)\n");
    EXPECT_EQ(o.run({"instance", "copy-from", "Mod"}).err,
              "error: the Modrinth App doesn't say which Minecraft version Mod plays here: name it with --minecraft.\n");
    EXPECT_EQ(o.run({"instance", "copy-from", "Nope"}).err,
              "error: No other launcher has an instance called Nope: torvane-launcher instance others\n");
}

// The official launcher keeps its versions, libraries and assets in the same folder as the game's
// files, so the copy takes a fixed set of names. --minecraft names 1.20.1 where the listing says
// latest.
TEST(OthersCommand, AProfileSharingTheOfficialFolderCopiesTheNineEntries) {
    OtherLaunchers o;
    auto copied = o.run({"instance", "copy-from", "Latest release", "--as", "Official", "--minecraft", "1.20.1"});
    ASSERT_EQ(copied.exit_code, 0) << copied.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(o.dir / "game" / "instances" / "official"))
        names.push_back(e.path().filename().string());
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"config", "mods", "options.txt", "optionsshaders.txt", "resourcepacks",
                                               "saves", "screenshots", "servers.dat", "shaderpacks"}));
}

// The loader and its version are read from the id: 1.20.1-forge-47.2.0 gives forge and 47.2.0. The
// Minecraft version comes from the version file: the id neoforge-21.1.77 doesn't contain 1.21.1,
// only its inheritsFrom does.
TEST(OfficialProfile, Table) {
    support::TempDir dir;
    write_file(dir / "versions" / "fabric-loader-0.16.5-1.21.1" / "fabric-loader-0.16.5-1.21.1.json",
               R"({"inheritsFrom":"1.21.1"})");
    write_file(dir / "versions" / "1.20.1-forge-47.2.0" / "1.20.1-forge-47.2.0.json", R"({"inheritsFrom":"1.20.1"})");
    write_file(dir / "versions" / "neoforge-21.1.77" / "neoforge-21.1.77.json", R"({"inheritsFrom":"1.21.1"})");
    struct Case {
        std::string profile;
        std::string outcome;  // "name|minecraft|kind|version|shared" or "none"
    };
    // A missing or blank name falls back to the type or the version id, and " F " is trimmed to F.
    // A gameDir makes the instance its own, but an empty one counts as shared. The quilt id has no
    // version file here, so the id itself stands as the Minecraft version, with no loader. A
    // missing, empty or climbing version id gives nothing.
    const Case cases[] = {
        {R"({"type":"latest-release"})", "Latest release|latest|||shared"},
        {R"({"type":"latest-snapshot","name":"   "})", "Latest snapshot|latest-snapshot|||shared"},
        {R"({"lastVersionId":"fabric-loader-0.16.5-1.21.1","gameDir":"/elsewhere"})",
         "fabric-loader-0.16.5-1.21.1|1.21.1|fabric|0.16.5|own"},
        {R"({"name":" F ","lastVersionId":"1.20.1-forge-47.2.0","gameDir":""})", "F|1.20.1|forge|47.2.0|shared"},
        {R"({"lastVersionId":"neoforge-21.1.77"})", "neoforge-21.1.77|1.21.1|neoforge|21.1.77|shared"},
        {R"({"lastVersionId":"quilt-loader-0.26.0-1.21.1"})", "quilt-loader-0.26.0-1.21.1|quilt-loader-0.26.0-1.21.1|||shared"},
        {R"({"type":"custom"})", "none"},
        {R"({"lastVersionId":""})", "none"},
        {R"({"lastVersionId":"../../etc"})", "none"},
    };
    for (const auto& c : cases) {
        auto profile = json::parse(c.profile);
        ASSERT_TRUE(profile);
        auto found = imports::read_official_profile(dir.path(), *profile);
        std::string got = "none";
        if (found)
            got = found->name + "|" + found->minecraft.value_or("") + "|" + found->loader_kind + "|" +
                  found->loader_version.value_or("") + "|" + (found->copy_listed_only ? "shared" : "own");
        EXPECT_EQ(got, c.outcome) << c.profile;
    }
}

TEST(CurseForgeInstance, GameFromTheInstanceFileElseTheManifest) {
    support::TempDir dir;
    struct Case {
        std::string instance, manifest;
        std::string outcome;  // "minecraft|kind|version", "-" for unchanged
    };
    // The byte order mark before the second file must not stop the parse. In the manifest, forge-1
    // is passed over because primary is false, and neoforge-21.1.77, which has no such flag, is
    // taken. An entry marked primary but without an id gives no loader, and the search doesn't
    // move on to forge-43.3.0. An empty manifest version leaves the instance unchanged, its loader
    // unused.
    const Case cases[] = {
        {R"({"gameVersion":"1.20.1","baseModLoader":{"name":"forge-47.2.0"}})", "", "1.20.1|forge|47.2.0"},
        {"\xEF\xBB\xBF" R"({"gameVersion":"1.20.1","baseModLoader":{"name":"fabric-0.15.11-1.20.1"}})", "",
         "1.20.1|fabric|0.15.11"},
        // An empty game version sends the reader to the modpack's manifest.
        {R"({"gameVersion":""})",
         R"({"minecraft":{"version":"1.21.1","modLoaders":[{"id":"forge-1","primary":false},{"id":"neoforge-21.1.77"}]}})",
         "1.21.1|neoforge|21.1.77"},
        {"", R"({"minecraft":{"version":"1.19.2","modLoaders":[{"primary":true},{"id":"forge-43.3.0"}]}})", "1.19.2||"},
        {"", R"({"minecraft":{"version":"","modLoaders":[{"id":"forge-43.3.0"}]}})", "-"},
        {"not json", "", "-"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A folder for each case, so a file written for one can't answer for the next. An empty
        // string in the table means that the file isn't there at all.
        const fs::path folder = dir / std::to_string(n++);
        fs::create_directories(folder);
        if (!c.instance.empty()) write_file(folder / "minecraftinstance.json", c.instance);
        if (!c.manifest.empty()) write_file(folder / "manifest.json", c.manifest);
        imports::FoundInstance before;
        before.name = "P";
        before.game_dir = folder;
        const auto found = imports::read_curseforge_instance_game(before);
        const std::string got = found == before ? "-"
                                                : found.minecraft.value_or("") + "|" + found.loader_kind + "|" +
                                                      found.loader_version.value_or("");
        EXPECT_EQ(got, c.outcome) << c.instance << c.manifest;
    }
    // Only folders named like the chosen one, the sibling "My Pack 2" left out.
    write_file(dir / "Instances" / "My Pack" / "minecraftinstance.json", R"({"gameVersion":"1.20.1"})");
    // Neither entry carries a version, and the expected 1.20.1 shows that the lookup by name also
    // reads the instance file of the folder it keeps.
    std::vector<imports::FoundInstance> listed(2);
    listed[0].game_dir = dir / "Instances" / "My Pack";
    listed[1].game_dir = dir / "Instances" / "My Pack 2";
    const auto named = imports::curseforge_instances_named(listed, "My Pack");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].minecraft, "1.20.1");
}

TEST(LaunchCommand, SwitchesAreStoredWithAWarningAndRefusedWhenUnclear) {
    OtherLaunchers o;
    ASSERT_EQ(o.run({"instance", "create", "T"}).exit_code, 0);
    // A missing tool gives a warning on the error stream with exit code 0, and the switch is
    // stored anyway: the later JSON still shows it as true. The spaces round sync.sh are trimmed.
    auto set = o.run({"instance", "launch", "T", "--gamemode", "on", "--pre-launch", "  sync.sh  "});
    ASSERT_EQ(set.exit_code, 0) << set.err;
    EXPECT_EQ(set.err, "GameMode (gamemoderun) isn't on this computer: the switch does nothing until it is.\n");
    EXPECT_NE(set.out.find("  pre-launch: sync.sh\n"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("  gamemode:   on (not on this computer)\n"), std::string::npos) << set.out;
    auto shown = o.run({"--json", "instance", "launch", "T"});
    EXPECT_NE(shown.out.find("\"gamemode\": true"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.err, "");
    auto refused = o.run({"instance", "launch", "T", "--gamemode", "yes"});
    EXPECT_EQ(refused.err, "error: yes: say on or off\n");
    auto cleared = o.run({"instance", "launch", "T", "--pre-launch", ""});
    EXPECT_NE(cleared.out.find("  pre-launch: \n"), std::string::npos) << cleared.out;

    // A shortcut that isn't there is reported on the normal output. The text names the instance T,
    // the JSON gives its lower-case form t with an empty list of paths.
    EXPECT_EQ(o.run({"instance", "shortcut", "T", "--remove"}).out, "T has no shortcut.\n");
    EXPECT_EQ(o.run({"--json", "instance", "shortcut", "T", "--remove"}).out,
              "{\n  \"instance\": \"t\",\n  \"paths\": []\n}\n");
}

}  // namespace

namespace {

// Which launcher a folder given by hand belongs to: the folder or one above
// it carries the launcher's name, as a whole component.
TEST(OtherLauncherFolder, NamedByItselfOrAFolderAbove) {
    struct Case {
        fs::path path;
        bool under;
    };
    // Whole components are compared, so multimc2 and MultiMCx don't match, while a trailing slash
    // or a relative path makes no difference.
    const Case cases[] = {
        {"/home/p/.local/share/multimc/instances/pack", true},
        {"/home/p/.local/share/multimc", true},
        {"/home/p/.local/share/multimc/", true},
        {"multimc/instances/pack", true},
        {"/home/p/multimc2/instances/pack", false},
        {"/home/p/MultiMCx", false},
        {"/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imports::path_under_named_folder(c.path, {"multimc", "MultiMC"}), c.under) << c.path;
}

// ATLauncher's instance folder is found in any case, and may be a link to
// where the instances are kept; a file of that name is no instance folder.
TEST(AtLauncherInstances, TheInstancesFolderMayBeALink) {
    support::TempDir dir;
    // The listed name comes from launcher.name, My Pack, and not from the folder called Pack.
    write_file(dir / "kept" / "Pack" / "instance.json", R"({"id":"1.20.1","launcher":{"name":"My Pack"}})");
    fs::create_directories(dir / "atl");
    fs::create_directory_symlink(dir / "kept", dir / "atl" / "Instances");
    auto found = imports::list_other_instances(dir / "atl", std::nullopt);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "My Pack");
    EXPECT_EQ(found[0].minecraft, "1.20.1");
    write_file(dir / "f" / "instances", "");
    // Both paths exist, but the first is a regular file and drops out. The link stays, and comes
    // back as the path given, not as the folder it leads to.
    EXPECT_EQ(imports::instances_folders({dir / "f" / "instances", dir / "atl" / "Instances"}),
              std::vector<fs::path>{dir / "atl" / "Instances"});
}

}  // namespace
