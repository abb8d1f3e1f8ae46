// `instance import` run through the built launcher, with .mrpack downloads
// served by a fake file server that stands in for Modrinth's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "fixtures.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using import_test::Entry;
using import_test::read_file;
using platform::digest::Algorithm;
using platform::digest::hex_of;

// A throwaway launcher home in a temporary folder, with a fake file server beside it. Each run
// starts a real process that sees its folders and endpoints through env, so a test changes the
// setup by editing env before the next run.
struct Launcher {
    support::TempDir dir;
    support::FakeHttp files;
    // The values are built from dir, so dir has to stay declared above env: members are
    // initialised in declaration order.
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    Launcher() {
        env["TORVANE_ENDPOINT_OVERRIDES"] =
            support::write_endpoint_overrides(dir.path(), {{"https://cdn.modrinth.com/", files.url("/")},
                                                           {"https://api.modrinth.com/", files.url("/api/")}})
                .string();
    }
    support::Ran run(std::vector<std::string> args) const {
        return support::run_program(support::launcher_path(), args, env);
    }
    // Runs a command that has to succeed and returns its stdout. A nonzero exit is recorded with
    // stderr as the message, but the output is still returned, so the caller's comparison runs
    // too.
    std::string ok(std::vector<std::string> args) const {
        auto r = run(args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.out;
    }
    // Runs a command that has to exit with 1 and returns the text after the last "error: ",
    // newline included, so expected texts end in \n. If that marker is absent or doesn't begin a
    // line, the whole of stderr comes back in angle brackets, which makes the caller's comparison
    // fail and show what was printed.
    std::string error(std::vector<std::string> args) const {
        auto r = run(args);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        // Progress lines may stand before the error line.
        auto at = r.err.rfind("error: ");
        // The 7 is the length of "error: ". The npos test stands first so that r.err[at - 1] is
        // read only for a real position above 0.
        return at == std::string::npos || (at > 0 && r.err[at - 1] != '\n') ? "<" + r.err + ">" : r.err.substr(at + 7);
    }
    fs::path instances() const { return dir / "game" / "instances"; }
};

TEST(ImportCommand, ClassifiesWhatItIsGiven) {
    Launcher l;
    // The odd case of Pack.ZIP here and Fab.Mrpack below shows that extensions are matched without
    // regard to case, while the added pack keeps its file name as written.
    const fs::path pack = l.dir / "Pack.ZIP";
    import_test::write_zip(pack, {{"pack.mcmeta", R"({"pack":{"pack_format":34,"description":"d"}})"}, {"assets/x", "x"}});
    const fs::path data = l.dir / "dp.zip";
    // Holds pack.mcmeta, a data folder and a manifest.json at once: the data pack reading has to
    // win over the manifest.
    import_test::write_zip(data, {{"pack.mcmeta", "{}"}, {"data/x/y.json", "{}"}, {"manifest.json", "{}"}});
    const fs::path logs = l.dir / "logs.zip";
    import_test::write_zip(logs, {{"logs/latest.log", "log"}});
    const fs::path bare = l.dir / "README";
    import_test::write_file(bare, "text");
    const fs::path modpack = l.dir / "Fab.Mrpack";
    import_test::write_zip(modpack, {{"modrinth.index.json",
                                      R"({"dependencies":{"minecraft":"1.20.1","fabric-loader":"0.15.7"}})"}});
    const fs::path not_zip = l.dir / "broken.zip";
    import_test::write_file(not_zip, "no zip");

    EXPECT_EQ(l.ok({"instance", "import", pack.string()}),
              "Added Pack.ZIP to Torvane: turn it on with torvane-launcher packs on\n");
    EXPECT_TRUE(fs::exists(l.dir / "game" / "resourcepacks" / "Pack.ZIP"));
    const std::pair<fs::path, std::string> refusals[] = {
        {data, "dp.zip is a data pack: put it into a world with torvane-launcher worlds datapack-add <world> <file>\n"},
        {logs, "logs.zip is neither a pack, a shared instance nor a game build: nothing in it that Torvane reads.\n"},
        {bare, "README can't be imported: drop a .mrpack, a .zip, a .tvshader or a Torvane game build.\n"},
        {not_zip, "broken.zip is not a zip file that can be read.\n"},
        {l.dir / "gone.zip", "gone.zip is not a zip file that can be read.\n"},
    };
    for (const auto& [file, text] : refusals) EXPECT_EQ(l.error({"instance", "import", file.string()}), text);
    // Checked after the resource pack and the refusals: neither may leave an instances folder
    // behind.
    EXPECT_FALSE(fs::exists(l.instances()));
    // A Java modpack goes to the Modpacks import, Modrinth unreachable or not.
    EXPECT_EQ(l.ok({"instance", "import", modpack.string()}),
              "fab is imported: 0 of its 0 files carried over (0 ported, 0 partly), 0 don't yet, 0 aren't needed. 0 resource "
              "packs available; enable them in Resource Packs. Its list says why. (Minecraft 1.20.1  \u00B7  fabric 0.15.7  "
              "\u00B7  0 files)\nPort and play it: torvane-launcher modpack port fab\n");
    EXPECT_TRUE(fs::exists(l.dir / "game" / "ports" / "fab" / "coverage.md"));

    // With --json: the pack and where it went; the port's object as the modpack listing has it.
    const fs::path other = l.dir / "other.zip";
    // A copy under a new name, so the output below can be told apart from the first import's:
    // Pack.ZIP is already in resourcepacks.
    fs::copy_file(pack, other);
    EXPECT_EQ(l.ok({"--json", "instance", "import", other.string()}),
              "{\n  \"pack\": \"other.zip\",\n  \"instance\": \"Torvane\"\n}\n");
    const fs::path hill = l.dir / "Hill.mrpack";
    fs::copy_file(modpack, hill);
    // The text is kept apart from the parsed value so that a failing check can print what the
    // launcher wrote.
    const std::string printed = l.ok({"--json", "instance", "import", hill.string()});
    const auto imported = json::parse(printed);
    ASSERT_TRUE(imported && imported->is_object()) << printed;
    EXPECT_EQ(*imported->find("pack")->as_string(), "hill");
    const auto listed = json::parse(l.ok({"--json", "modpack", "list"}));
    ASSERT_TRUE(listed && listed->is_array());
    const auto& ports = *listed->as_array();
    const auto same = std::find_if(ports.begin(), ports.end(), [](const json::Value& port) {
        return *port.find("pack")->as_string() == "hill";
    });
    ASSERT_NE(same, ports.end());
    // Compares the whole objects, so a member added to the import's output but not to the modpack
    // listing, or the other way round, fails here.
    EXPECT_TRUE(*same == *imported) << printed;
}

TEST(ImportCommand, MrpackTakesTheNextFreeNameAndChecksItsDownloads) {
    Launcher l;
    const std::string pack = "the pack's bytes";
    l.files.route("GET", "/data/F.zip", support::Reply{.body = pack});
    // Builds an index around the given digest. The name is blank, so the instance has to be named
    // after Faithful.mrpack. The size is always the real one, which leaves the digest as the
    // single thing that can be wrong.
    auto index = [&](std::string_view sha512) {
        return R"({"name":"  ","files":[{"path":"resourcepacks/F.zip","downloads":["https://cdn.modrinth.com/data/F.zip"],)"
               R"("hashes":{"sha512":")" + std::string(sha512) + R"("},"fileSize":)" + std::to_string(pack.size()) +
               R"(}],"dependencies":{"minecraft":"1.21.4"}})";
    };
    const fs::path file = l.dir / "Faithful.mrpack";
    import_test::write_zip(file, {{"modrinth.index.json", index(hex_of(Algorithm::sha512, pack))},
                                  {"overrides/options.txt", "fov:70\n"},
                                  {"server-overrides/servers.dat", "server"}});
    // Takes the first two names, so the import has to go on to Faithful (3), whose folder is
    // faithful-3.
    l.ok({"instance", "create", "Faithful"});
    l.ok({"instance", "create", "Faithful (2)"});
    // Uses run and not ok because stderr is looked at further down as well.
    auto made = l.run({"instance", "import", file.string()});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const fs::path folder = l.instances() / "faithful-3";
    EXPECT_EQ(made.out, "Made the instance Faithful (3) in " + folder.string() +
                            ": torvane-launcher instance select \"Faithful (3)\"\n");
    // Off a terminal the copy draws no line per file: on one it moves on one line.
    EXPECT_EQ(made.err.find("Copying options.txt"), std::string::npos) << made.err;
    EXPECT_EQ(read_file(folder / "options.txt"), "fov:70\n");
    EXPECT_EQ(read_file(folder / "resourcepacks" / "F.zip"), pack);
    // Files under server-overrides are for servers and must not reach a player's instance.
    EXPECT_FALSE(fs::exists(folder / "servers.dat"));

    // Same address and size, but the digest of other bytes: the download succeeds and only then is
    // turned down. write_zip replaces the earlier archive.
    import_test::write_zip(file, {{"modrinth.index.json", index(hex_of(Algorithm::sha512, "other bytes"))},
                                  {"overrides/options.txt", "fov:70\n"}});
    EXPECT_EQ(l.error({"instance", "import", file.string()}),
              "resourcepacks/F.zip: The SHA-512 checksum doesn't match: the file isn't the one its source lists. "
              "Nothing was installed.\n");
    // Faithful (4) would be the next free name, so a half-made instance would show up as this
    // folder or in the list below.
    EXPECT_FALSE(fs::exists(l.instances() / "faithful-4"));
    EXPECT_EQ(l.ok({"instance", "list"}).find("Faithful (4)"), std::string::npos);
}

TEST(ImportCommand, JavaModpackBecomesAJavaInstanceWithItsLoader) {
    Launcher l;
    support::FakeMojang mojang;
    auto prefixes = mojang.prefixes();
    prefixes.emplace_back("https://cdn.modrinth.com/", l.files.url("/"));
    fs::create_directories(l.dir / "java");
    // Replaces the overrides set by the constructor, with the file in a folder of its own. The new
    // list has Mojang's prefixes and the CDN one, and no longer the Modrinth API.
    l.env["TORVANE_ENDPOINT_OVERRIDES"] = support::write_endpoint_overrides(l.dir / "java", prefixes).string();
    const fs::path file = l.dir / "Fab.mrpack";
    import_test::write_zip(file, {{"modrinth.index.json",
                                   R"({"name":"Fab Pack","dependencies":{"minecraft":"1.21.4","fabric-loader":"0.16.9"}})"},
                                  {"overrides/mods/x.jar", "jar"},
                                  {"overrides/logs/keep.txt", "k"}});
    auto made = l.run({"instance", "import", "--java", file.string()});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const fs::path folder = l.instances() / "fab-pack";
    EXPECT_EQ(made.out, "Made the Java instance Fab Pack in " + folder.string() +
                            ": torvane-launcher play --instance \"Fab Pack\"\n");
    EXPECT_EQ(read_file(folder / "mods" / "x.jar"), "jar");
    EXPECT_EQ(read_file(folder / "logs" / "keep.txt"), "k");
    // The listing shows what was stored: the folder in brackets, the game version and the loader,
    // with fabric-loader 0.16.9 from the index shown as Fabric 0.16.9.
    EXPECT_NE(l.ok({"instance", "list"}).find("Fab Pack (fab-pack)  Minecraft 1.21.4 (Java Edition) with Fabric 0.16.9"),
              std::string::npos);

    // A dependency that is neither the game nor a loader Torvane installs refuses the pack, and
    // the message names it by its key in the index.
    import_test::write_zip(file, {{"modrinth.index.json", R"({"dependencies":{"minecraft":"1.21.4","iris":"1"}})"}});
    EXPECT_EQ(l.error({"instance", "import", "--java", file.string()}), "The pack needs iris, which Torvane can't install.\n");
}

}  // namespace
