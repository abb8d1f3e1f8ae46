// Importing the player's pinned files into a game version and checking them
// on every run, over the synthetic install laid out as the official
// launcher's, ATLauncher's and Prism Launcher's folders.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "support/fake_github.hpp"
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/prepared_record.hpp"
#include "torvane-prepare/server_bundle.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;
namespace fs = std::filesystem;

namespace {

// The install is handed out as const, so tests alter the files laid out on disk or copies of its
// texts, and the expected values stay as they were.
const support::MinecraftInstall& mc() { return support::minecraft_install(); }

// The search goes on behind the inserted text, so the replacement may contain what it replaces, as
// with "\n" to "\r\n" or "\n\n". The text searched for must not be empty: it would be found at
// every position and the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// A player's home, a game version folder pinned to the install, and the log.
struct World {
    // The folder has to stay the first member, because the environment and the paths below are
    // built from it. Members are destroyed in reverse order, so it also outlives them.
    support::TempDir dir;
    // Home and data folder point into the temporary folder, and the two Torvane variables are
    // given no value, so launchers and settings on the machine running the test do not decide its
    // result.
    support::ScopedEnv env{{"HOME", dir.path().string()},
                           {"XDG_DATA_HOME", (dir / "data").string()},
                           {"TORVANE_MINECRAFT_DIR", std::nullopt},
                           {"TORVANE_SERVER_JAR", std::nullopt}};
    // The name sorts between the siblings "a" and "c" that the takeover test adds.
    fs::path version = dir / "versions/b";
    fs::path artifacts = version / ".local/minecraft/1.21.4";
    std::vector<std::string> log;
    // The sink holds a pointer to this object. A copied or moved World would go on writing into
    // the log of the first one, so it has to stay where it was made.
    prep::Log sink = [this](std::string_view line) { log.emplace_back(line); };

    // The pinned version folder and the server jar are in place from the start. The launcher's
    // folder is not, so each test lays out the one it needs or leaves it out.
    World() {
        mc().lay_out_game_version(version);
        support::put_file(dir / "Downloads/server.jar", mc().server_jar);
    }
    fs::path operator/(const fs::path& name) const { return dir / name; }

    // The lock is read from disk on each call, so a test that rewrites research-lock.json gets the
    // new pins on its next import or check.
    prep::ResearchLock lock() const { return *prep::read_research_lock(version); }
    // The "~" in the default is resolved against the HOME set above. Passing std::nullopt means
    // that no server jar is named, which leaves the environment variable or the lack of a jar to
    // be tested.
    base::Result<void> import(std::optional<fs::path> server_jar = fs::path("~/Downloads/server.jar"),
                                  prep::VanillaPaths paths = {}) {
        prep::ImportRequest request{version, std::nullopt, std::move(server_jar), std::move(paths)};
        return prep::import_pinned_jars(request, lock(), sink);
    }
    // The lock and the version file pinned to another server jar.
    void pin_server_jar(const std::string& bytes, const fs::path& official) {
        // The pins form a chain: the jar's sha1 stands in the version file, whose own sha1 stands
        // in the lock. The version file must therefore be rewritten first and hashed afterwards,
        // and the lock needs both values replaced.
        const auto sha1 = support::sha1_hex(bytes);
        const auto version_json = replaced(mc().version_json, mc().server_sha1, sha1);
        support::put_file(official / "versions/1.21.4/1.21.4.json", version_json);
        support::put_file(version / "research-lock.json",
                          replaced(replaced(mc().research_lock(), mc().server_sha1, sha1), mc().manifest_sha1,
                                   support::sha1_hex(version_json)));
        support::put_file(dir / "Downloads/server.jar", bytes);
    }
};

// Keys are paths relative to the folder. Folders themselves are left out, as their times change
// whenever a file is created or removed inside them.
std::map<std::string, fs::file_time_type> times_under(const fs::path& folder) {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) times[fs::relative(entry.path(), folder).string()] = entry.last_write_time();
    return times;
}

// A temporary is known by ".partial-" anywhere in its name or by ".tmp" at its end. A missing
// folder has none; without the early return the iterator would throw.
std::vector<std::string> partials_under(const fs::path& folder) {
    std::vector<std::string> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".partial-") != std::string::npos ||
            entry.path().filename().string().ends_with(".tmp"))
            found.push_back(entry.path().string());
    return found;
}

TEST(ImportPinnedJars, TheOfficialLaunchersFilesAreCopiedRecordedAndCheckedOnce) {
    World world;
    mc().lay_out_official(world / ".minecraft");
    auto imported = world.import();
    ASSERT_TRUE(imported) << imported.error().message();
    const auto& a = world.artifacts;
    EXPECT_EQ(support::read_file(a / "manifest.json"), mc().version_json);
    EXPECT_EQ(support::read_file(a / "jars/client.jar"), mc().client_jar);
    EXPECT_EQ(support::read_file(a / "jars/server.jar"), mc().server_jar);
    // This is the game jar taken out of the bundle; server.jar beside it stays the bundle as it
    // was imported.
    EXPECT_EQ(support::read_file(a / "jars/server-game.jar"), mc().server_game_jar);
    for (const auto& library : mc().client_libraries)
        EXPECT_EQ(support::read_file(a / "libraries/client" / library.path), library.bytes) << library.name;
    for (const auto& library : mc().server_libraries)
        EXPECT_EQ(support::read_file(a / "libraries/server" / library.path), library.bytes) << library.name;
    // The log is read by index from here on, so a wrong number of lines has to stop the test.
    ASSERT_EQ(world.log.size(), 4u);
    EXPECT_EQ(world.log[0], fmt::format("Imported client 1.21.4 from {}", (world / ".minecraft/versions/1.21.4/1.21.4.jar").string()));
    EXPECT_TRUE(world.log[1].starts_with("client: 5 classes, ")) << world.log[1];
    EXPECT_TRUE(world.log[2].starts_with("server: 4 classes, ")) << world.log[2];
    EXPECT_EQ(world.log[3], "Artifacts: " + a.string());
    // The record is compared byte for byte, which also fixes its key order, indentation and "\r\n"
    // line ends. Its paths are relative to the version folder and name no absolute place. "server"
    // points to the inner server-game.jar, not to the bundle. The doubled braces are fmt's escape
    // for single ones.
    EXPECT_EQ(support::read_file(a / "prepared.json"),
              prep::with_crlf(fmt::format(R"({{
  "version": "1.21.4",
  "manifest_source": "mojang",
  "server_source": "jar",
  "jars": {{
    "client": ".local/minecraft/1.21.4/jars/client.jar",
    "server": ".local/minecraft/1.21.4/jars/server-game.jar"
  }},
  "libraries": {{
    "client": [
      ".local/minecraft/1.21.4/libraries/client/{}",
      ".local/minecraft/1.21.4/libraries/client/{}"
    ],
    "server": [
      ".local/minecraft/1.21.4/libraries/server/{}",
      ".local/minecraft/1.21.4/libraries/server/{}"
    ]
  }}
}}
)",
                                          mc().client_libraries[0].path, mc().client_libraries[1].path,
                                          mc().server_libraries[0].path, mc().server_libraries[1].path)));
    EXPECT_TRUE(partials_under(world.version).empty());

    // The every-run checks.
    auto prepared = prep::check_prepared_folder(world.lock());
    ASSERT_TRUE(prepared) << prepared.error().message();
    EXPECT_EQ(prepared->jars.server, a / "jars/server-game.jar");
    EXPECT_EQ(prepared->server_libraries.size(), 2u);
    auto classpath = prep::resolve_client_classpath(world.lock(), prepared->manifest);
    ASSERT_TRUE(classpath) << classpath.error().message();
    // The classpath keeps the order of the install's library list, so the comparison is by
    // position.
    EXPECT_EQ(*classpath, (std::vector<fs::path>{a / "libraries/client" / mc().client_libraries[0].path,
                                                 a / "libraries/client" / mc().client_libraries[1].path}));
    world.log.clear();
    // With a complete record in place, the call succeeds with true and says one line.
    EXPECT_EQ(prep::artifacts_available(world.version, world.sink), true);
    EXPECT_EQ(world.log, std::vector<std::string>{"Using imported Minecraft 1.21.4"});

    // A second import copies nothing: every pinned copy keeps its time (what
    // the bundle holds is taken out of it again).
    auto pinned_times = [&] {
        // The times taken cover the files copied from the launcher, plus the server bundle.
        // server-game.jar and the server libraries are left out because an import writes them
        // again.
        auto times = times_under(a / "libraries/client");
        times["client.jar"] = fs::last_write_time(a / "jars/client.jar");
        times["server.jar"] = fs::last_write_time(a / "jars/server.jar");
        times["manifest.json"] = fs::last_write_time(a / "manifest.json");
        return times;
    };
    const auto before = pinned_times();
    ASSERT_TRUE(world.import());
    EXPECT_EQ(pinned_times(), before);

    // A library changed on disk fails the next run's check.
    support::put_file(a / "libraries/client" / mc().client_libraries[0].path, "changed");
    // The manifest read before the change is passed in again: the check compares the library on
    // disk with the checksum recorded there, so it needs no new import to notice.
    auto changed = prep::resolve_client_classpath(world.lock(), prepared->manifest);
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error().message(), "Client dependency checksum changed: " + mc().client_libraries[0].path);
}

TEST(ImportPinnedJars, MissingFilesNameWhereTorvaneLooked) {
    World world;
    // The same advice follows both messages about a missing client file, so it is kept once here.
    const std::string advice =
        "Torvane does not download the game: play 1.21.4 once in the launcher you play Minecraft Java Edition with so "
        "it downloads the game's files, then rerun. Torvane reads the official launcher's folder, ATLauncher's and the "
        "CurseForge app's; for Prism Launcher, MultiMC, the Modrinth App or GDLauncher, prepare from the Torvane "
        "launcher, which finds their files. If your launcher keeps them in another folder, pass --minecraft-dir or set "
        "TORVANE_MINECRAFT_DIR, or name the files with --version-json, --client-jar, --libraries-dir and --assets-dir.";
    // No launcher folder exists yet. The message names the file expected in the first place
    // searched and then lists the places in order; ATLauncher's is below "data" because
    // XDG_DATA_HOME points there.
    auto nothing = world.import();
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().message(),
              fmt::format("Missing {0}/.minecraft/versions/1.21.4/1.21.4.json. {1} Torvane looked for 1.21.4 in:\n"
                          "  {0}/.minecraft (the official launcher)\n  {0}/data/atlauncher (ATLauncher)\n"
                          "  {0}/curseforge/minecraft/Install (the CurseForge app)",
                          world.dir.path().string(), advice));

    // The version file alone is found, so the jar is what is missing.
    support::put_file(world / ".minecraft/versions/1.21.4/1.21.4.json", mc().version_json);
    // Once a version file is found its folder is settled: the message names the jar missing there
    // and no longer lists the places searched.
    auto no_jar = world.import();
    ASSERT_FALSE(no_jar);
    EXPECT_EQ(no_jar.error().message(),
              fmt::format("Missing {}/.minecraft/versions/1.21.4/1.21.4.jar. {}", world.dir.path().string(), advice));

    // The client side in place, the server jar nowhere.
    mc().lay_out_official(world / ".minecraft");
    // The client side is complete and no server jar is named, neither here nor in the environment,
    // so that is the one thing left to miss.
    auto no_server = world.import(std::nullopt);
    ASSERT_FALSE(no_server);
    EXPECT_TRUE(no_server.error().message().starts_with(
        "No 1.21.4 server jar. Torvane does not download the game: download the 1.21.4 server jar yourself ("))
        << no_server.error().message();
    // Only the start and the end are compared; the text in the brackets between them is not fixed
    // by this test.
    EXPECT_TRUE(no_server.error().message().ends_with(
        "otherwise the downloads.server.url in your launcher's versions/1.21.4/1.21.4.json), then pass --server-jar "
        "PATH or set TORVANE_SERVER_JAR."));
    // TORVANE_SERVER_JAR with "~" names it as well.
    support::ScopedEnv server({{"TORVANE_SERVER_JAR", "~/Downloads/server.jar"}});
    // The variable is set by an object declared after the World, so it is undone before the World
    // puts back its own changes.
    ASSERT_TRUE(world.import(std::nullopt));
}

TEST(ImportPinnedJars, RefusalsComeBeforeAnythingWrongIsCopied) {
    World world;
    const auto official = world / ".minecraft";
    mc().lay_out_official(official);
    // The altered version file is pinned by its new sha1 as well. Without that the import would
    // stop at the checksum and the check meant to be tested would not be reached.
    auto pin_version_file = [&](const std::string& version_json) {
        support::put_file(official / "versions/1.21.4/1.21.4.json", version_json);
        support::put_file(world.version / "research-lock.json",
                          replaced(mc().research_lock(), mc().manifest_sha1, support::sha1_hex(version_json)));
    };

    // A "client_mappings" entry among the downloads is enough to mark the release as one this
    // workflow does not handle; the values in it are just fillers.
    pin_version_file(replaced(mc().version_json, "\"downloads\": {",
                              "\"downloads\": {\n    \"client_mappings\": {\"sha1\": \"m\", \"url\": \"u\"},"));
    auto obfuscated = world.import();
    ASSERT_FALSE(obfuscated);
    EXPECT_EQ(obfuscated.error().message(),
              "This workflow targets unobfuscated releases. Older releases need a remapping stage.");

    // The artifacts are cleared between cases, since an accepted version file kept there from one
    // case could be used in the next in place of the launcher's.
    fs::remove_all(world.artifacts);
    // Only the second library gets a path that leads out of the folder. That no "libraries" folder
    // exists afterwards shows that the paths are checked before the first library is copied.
    pin_version_file(replaced(mc().version_json, "\"path\": \"" + mc().client_libraries[1].path,
                              "\"path\": \"../" + mc().client_libraries[1].path));
    auto unsafe = world.import();
    ASSERT_FALSE(unsafe);
    EXPECT_EQ(unsafe.error().message(), "Unsafe library path");
    EXPECT_FALSE(fs::exists(world.artifacts / "libraries"));

    // A tampered jar: the old file stays, and no temporary is left.
    fs::remove_all(world.artifacts);
    // The genuine version file is pinned again, so the jar is all that is wrong in this case.
    pin_version_file(mc().version_json);
    support::put_file(world.artifacts / "jars/client.jar", "an older copy");
    support::put_file(official / "versions/1.21.4/1.21.4.jar", "tampered");
    auto tampered = world.import();
    ASSERT_FALSE(tampered);
    EXPECT_EQ(tampered.error().message(),
              fmt::format("{} is not the pinned file: expected sha1 {}, got {}",
                          (official / "versions/1.21.4/1.21.4.jar").string(), mc().client_sha1, support::sha1_hex("tampered")));
    // The old copy survives because the new bytes go to a temporary first and replace it only
    // after their sha1 has matched.
    EXPECT_EQ(support::read_file(world.artifacts / "jars/client.jar"), "an older copy");
    EXPECT_TRUE(partials_under(world.version).empty());
}

TEST(ImportPinnedJars, AnImportKilledMidCopyLeavesOnlyItsPartialAndTheNextCompletes) {
    World world;
    mc().lay_out_official(world / ".minecraft");
    // A client jar far bigger than the copy gets through before it is killed (sparse, so cheap to make).
    const auto huge = world / "huge.jar";
    std::ofstream(huge).put('x');
    // The file claims 4 GiB but takes up almost no disk space. The copy then lasts long enough for
    // the kill to land in the middle of it.
    fs::resize_file(huge, std::uintmax_t{4} << 30);
    support::put_file(world.artifacts / "jars/client.jar", "an older copy");
    // The child gets its own copy of the World in memory but shares the files on disk. What it
    // logs does not reach the parent, so its progress has to be read from the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit. A normal return would run its destructors, removing the
    // temporary folder the parent still uses, and would go on with the remaining tests in a second
    // process.
    if (child == 0) {
        prep::VanillaPaths paths;
        paths.client_jar = huge;
        (void)world.import(fs::path("~/Downloads/server.jar"), paths);
        ::_exit(0);
    }
    // The child's temporary, ".client.jar.partial-{pid}-{n}", once the copy writes into it.
    const std::string prefix = fmt::format(".client.jar.partial-{}-", child);
    // A temporary that exists but is still empty does not count: the kill is meant to hit a copy
    // that has already written something.
    auto started = [&] {
        for (const auto& entry : fs::directory_iterator(world.artifacts / "jars"))
            if (entry.path().filename().string().starts_with(prefix) && entry.file_size() > 0) return true;
        return false;
    };
    // The wait is bounded: 40000 rounds of 500 microseconds are at least 20 seconds. If the copy
    // has not begun by then, the kill follows all the same and the checks below report it.
    for (int waited = 0; waited < 40000 && !started(); ++waited) std::this_thread::sleep_for(std::chrono::microseconds(500));
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that it is gone before the folder is listed. SIGKILL cannot
    // be caught, so no cleanup of its own has run.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before it was killed";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(world.artifacts / "jars")) names.push_back(entry.path().filename());
    // A folder is listed in no fixed order. After sorting, the partial comes first because "."
    // sorts before "c".
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with(prefix)) << names[0];
    EXPECT_EQ(names[1], "client.jar");
    EXPECT_EQ(support::read_file(world.artifacts / "jars/client.jar"), "an older copy");

    // The parent now imports the launcher's own jar with the leftover partial still lying beside
    // it, and the old copy is replaced.
    auto imported = world.import();
    ASSERT_TRUE(imported) << imported.error().message();
    EXPECT_EQ(support::read_file(world.artifacts / "jars/client.jar"), mc().client_jar);
}

TEST(ImportPinnedJars, TheNettyNativeIsOptional) {
    World world;
    const auto official = world / ".minecraft";
    mc().lay_out_official(official);
    // The second client library is the Netty native, which the log line below names with its
    // classifier.
    fs::remove(official / "libraries" / mc().client_libraries[1].path);
    ASSERT_TRUE(world.import());
    EXPECT_EQ(world.log[1], fmt::format("No io.netty:netty-transport-native-epoll:4.1.0:linux-x86_64 in {}: the game "
                                        "runs without it",
                                        (official / "libraries").string()));
    auto prepared = prep::check_prepared_folder(world.lock());
    ASSERT_TRUE(prepared);
    auto classpath = prep::resolve_client_classpath(world.lock(), prepared->manifest);
    ASSERT_TRUE(classpath) << classpath.error().message();
    // The library that was not found is left out of the classpath, so the list holds no path to a
    // missing file and the checksum check has nothing to refuse.
    EXPECT_EQ(*classpath, std::vector<fs::path>{world.artifacts / "libraries/client" / mc().client_libraries[0].path});
}

TEST(ImportPinnedJars, AReformattedVersionFileIsRefusedUnlessAnAcceptedCopyIsThere) {
    World world;
    const auto official = world / ".minecraft";
    mc().lay_out_official(official);
    // The JSON means the same but its bytes differ, and the pin is on the bytes.
    const std::string reformatted = replaced(mc().version_json, "\n", "\r\n");
    support::put_file(official / "versions/1.21.4/1.21.4.json", reformatted);
    auto refused = world.import();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              fmt::format("{} is not a 1.21.4 version file Torvane knows (sha1 {}): your launcher may have rewritten "
                          "it, or Mojang republished it. Prepare from the Torvane launcher, which downloads Mojang's own, "
                          "or save https://piston-meta.mojang.com/v1/packages/{}/1.21.4.json as {} and prepare again.",
                          (official / "versions/1.21.4/1.21.4.json").string(), support::sha1_hex(reformatted),
                          mc().manifest_sha1, (world.artifacts / "manifest.json").string()));
    // The refused file must not be kept, or a later run would find it where an accepted copy is
    // looked for.
    EXPECT_FALSE(fs::exists(world.artifacts / "manifest.json"));

    // Mojang's own file saved by hand is used instead.
    support::put_file(world.artifacts / "manifest.json", mc().version_json);
    // The launcher's file is still the reformatted one, so this success rests on the copy saved
    // among the artifacts.
    ASSERT_TRUE(world.import());

    // A lock asking for another Java refuses the copy it reads back.
    support::put_file(world.version / "research-lock.json", replaced(mc().research_lock(), "\"java_major\": 17", "\"java_major\": 21"));
    // The version file and its pinned sha1 are unchanged, so the checksum passes. The refusal
    // comes from comparing the Java version inside it, 17, with the lock's 21.
    auto java = world.import();
    ASSERT_FALSE(java);
    EXPECT_EQ(java.error().message(), "Manifest Java version does not match lock file");
}

TEST(ImportPinnedJars, APrismInstanceWithoutAServerJarUsesTheClientJar) {
    World world;
    const auto prism = world / "PrismLauncher";
    mc().lay_out_prism(prism);
    prep::VanillaPaths paths;
    // Only the instance folder is named. The call passes no server jar, which overrides the
    // default in the World.
    paths.instance_dir = prism / "instances/B";
    auto imported = world.import(std::nullopt, paths);
    ASSERT_TRUE(imported) << imported.error().message();
    EXPECT_NE(std::find(world.log.begin(), world.log.end(), "Prism has no server jar: using its client jar for the server side"),
              world.log.end());

    // This manifest is not Mojang's file but one put together from the instance, so its fields are
    // checked one by one and not its bytes. It keeps the pinned server sha1 although no server jar
    // was there to import.
    auto manifest = prep::read_json(world.artifacts / "manifest.json");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(*manifest->get("id")->as_str(), "1.21.4");
    EXPECT_EQ(*manifest->get("downloads")->get("client")->get("sha1")->as_str(), mc().client_sha1);
    EXPECT_EQ(*manifest->get("downloads")->get("server")->get("sha1")->as_str(), mc().server_sha1);
    EXPECT_EQ(manifest->get("javaVersion")->get("majorVersion")->as_i64(), 17);
    std::vector<std::string> libraries;
    for (const auto& library : *manifest->get("libraries")->as_array()) {
        libraries.push_back(*library.get("name")->as_str());
        // Each library needs a path, since that is where it is stored and found again below
        // "libraries/client".
        EXPECT_TRUE(library.get("downloads")->get("artifact")->get("path")) << libraries.back();
    }
    EXPECT_EQ(libraries, (std::vector<std::string>{"com.mojang:brigadier:1.3.10",
                                                   "io.netty:netty-transport-native-epoll:4.1.0:linux-x86_64",
                                                   "org.lwjgl:lwjgl:3.3.3"}));
    auto record = prep::read_json(world.artifacts / "prepared.json");
    EXPECT_EQ(*record->get("manifest_source")->as_str(), "prism");
    EXPECT_EQ(*record->get("server_source")->as_str(), "client");

    auto prepared = prep::check_prepared_folder(world.lock());
    ASSERT_TRUE(prepared) << prepared.error().message();
    // With "client" as the server's source, the check returns the client jar for the server side.
    // The server libraries are then as many as the client's, 3, and not the 2 that a bundle
    // brings.
    EXPECT_EQ(prepared->jars.server, world.artifacts / "jars/client.jar");
    EXPECT_EQ(prepared->server_libraries.size(), 3u);

    // An unchanged instance does not rewrite the version file.
    const auto written = fs::last_write_time(world.artifacts / "manifest.json");
    // An hour is taken off the time so that a rewrite with the same contents would show.
    fs::last_write_time(world.artifacts / "manifest.json", written - std::chrono::hours(1));
    ASSERT_TRUE(world.import(std::nullopt, paths));
    EXPECT_EQ(fs::last_write_time(world.artifacts / "manifest.json"), written - std::chrono::hours(1));
}

TEST(ServerBundle, ListsAreReadWholeBeforeAnythingIsWritten) {
    support::TempDir dir;
    // Each call builds a new jar from the two lists, one game entry and the extra entries. It also
    // clears the artifacts, so what a case finds there was written by that case alone.
    auto bundle = [&](const std::string& versions, const std::string& libraries, std::vector<support::ZipEntry> more = {}) {
        std::vector<support::ZipEntry> entries = {{"META-INF/versions.list", versions},
                                                  {"META-INF/versions/1.21.4/server.jar", "game"},
                                                  {"META-INF/libraries.list", libraries}};
        entries.insert(entries.end(), more.begin(), more.end());
        support::put_file(dir / "server.jar", support::write_zip(entries));
        fs::remove_all(dir / "artifacts");
        return prep::unpack_server_bundle(dir / "server.jar", dir / "artifacts", "1.21.4");
    };
    // A line holds the sha256, an id and a path, parted by tabs and ended by a line feed.
    const std::string game = support::sha256_hex("game") + "\t1.21.4\t1.21.4/server.jar\n";
    const std::string lib = support::sha256_hex("lib");

    // The listed path "a//b/./c.jar" is cleaned to "a/b/c.jar" before the entry is looked up and
    // before the file is written. Line ends with "\r\n" and an empty line are accepted.
    auto fine = bundle(game, lib + "\tg:a:1\ta//b/./c.jar\r\n\r\n", {{"META-INF/libraries/a/b/c.jar", "lib"}});
    ASSERT_TRUE(fine) << fine.error().message();
    EXPECT_EQ(fine->libraries, std::vector<fs::path>{dir / "artifacts/libraries/server/a/b/c.jar"});
    EXPECT_EQ(support::read_file(dir / "artifacts/jars/server-game.jar"), "game");

    struct Case {
        std::string versions, libraries;
        std::vector<support::ZipEntry> more;
        std::string error;
    };
    // The extra tabs make five fields where three belong. The second row lists a good library
    // before the bad path, so writing while reading would leave fine.jar behind. Replacing
    // "1.21.4\t" changes the id but not the path, where a slash follows. The "bomb" entry holds
    // 5003 bytes but records 3, and those first 3 are "lib", so a reader that stopped there would
    // find the checksum correct.
    const Case cases[] = {
        {game, lib + "\tg:a:1\tx.jar\t\t\n", {}, "Malformed line in META-INF/libraries.list"},
        {game, lib + "\tg:a:1\tfine.jar\n" + lib + "\tg:b:1\t../x.jar\n", {{"META-INF/libraries/fine.jar", "lib"}},
         "Unsafe bundled path: ../x.jar"},
        {game + game, "", {}, "Expected one bundled server matching the pinned version"},
        {replaced(game, "1.21.4\t", "1.21.5\t"), "", {}, "Expected one bundled server matching the pinned version"},
        {game, lib + "\tg:a:1\tbomb.jar\n", {{"META-INF/libraries/bomb.jar", "lib" + std::string(5000, 'x'), true, true, 3}},
         "META-INF/libraries/bomb.jar: the data inflates past the entry's recorded size"},
        {game, lib + "\tg:a:1\twrong.jar\n", {{"META-INF/libraries/wrong.jar", "other"}},
         "Bundled artifact checksum mismatch: META-INF/libraries/wrong.jar"},
    };
    for (const auto& c : cases) {
        auto refused = bundle(c.versions, c.libraries, c.more);
        ASSERT_FALSE(refused) << c.error;
        EXPECT_EQ(refused.error().message(), c.error);
        // A refusal of any kind must leave no library folder, including the two found only when an
        // entry's data is read.
        EXPECT_FALSE(fs::exists(dir / "artifacts/libraries/server")) << c.error;
    }

    // A jar that is no bundle is its own server jar.
    support::put_file(dir / "plain.jar", support::write_zip({{"net/minecraft/server/Main.class", "x"}}));
    auto plain = prep::unpack_server_bundle(dir / "plain.jar", dir / "artifacts", "1.21.4");
    ASSERT_TRUE(plain);
    // The path returned is that of the jar passed in, not of a copy among the artifacts.
    EXPECT_EQ(plain->jar, dir / "plain.jar");
    EXPECT_TRUE(plain->libraries.empty());
}

TEST(ServerBundle, TheEveryRunCheckRefusesWhatChanged) {
    World world;
    mc().lay_out_official(world / ".minecraft");
    ASSERT_TRUE(world.import());
    const auto& a = world.artifacts;
    // The outcome is turned into text so that success and each refusal can be compared in the same
    // way.
    auto check = [&] {
        auto checked = prep::check_prepared_folder(world.lock());
        return checked ? std::string("ok") : checked.error().message();
    };
    EXPECT_EQ(check(), "ok");

    // The damage piles up, as nothing is repaired in between. Each step breaks something that is
    // checked earlier than the last, so the newest message hides the older ones: libraries come
    // last, before them the inner server jar, the client jar, the manifest's checksum and its
    // presence. A step moved elsewhere would report another fault.
    support::put_file(a / "libraries/server" / mc().server_libraries[1].path, "changed");
    EXPECT_EQ(check(), "Dependency checksum changed: " + mc().server_libraries[1].path);
    support::put_file(a / "jars/server-game.jar", "changed");
    EXPECT_EQ(check(), "Inner server artifact checksum changed");
    support::put_file(a / "jars/client.jar", "changed");
    EXPECT_EQ(check(), "client artifact checksum changed; prepare again with --prepare");
    // Extra line feeds leave the JSON readable, so the checksum is what refuses it.
    support::put_file(a / "manifest.json", replaced(mc().version_json, "\n", "\n\n"));
    EXPECT_EQ(check(), "Manifest checksum changed; prepare again with --prepare");
    fs::remove(a / "manifest.json");
    EXPECT_EQ(check(), (a / "manifest.json").string() + " is missing: prepare with --prepare first");

    // A bundle of two versions, pinned and imported all the same, fails the check.
    World two;
    // Both lines carry the same digest and the same version, and both entries exist with matching
    // bytes. Their number is the one thing wrong.
    const std::string doubled = support::write_zip({
        {"META-INF/versions.list", fmt::format("{0}\t1.21.4\t1.21.4/a.jar\n{0}\t1.21.4\t1.21.4/b.jar\n", support::sha256_hex("g"))},
        {"META-INF/versions/1.21.4/a.jar", "g"},
        {"META-INF/versions/1.21.4/b.jar", "g"},
        {"META-INF/libraries.list", ""},
    });
    // The official files must be laid out first, because pinning then overwrites the version file
    // among them. The second World has also moved HOME to its own folder, so the "~" in its import
    // leads to its own server jar.
    mc().lay_out_official(two / ".minecraft");
    two.pin_server_jar(doubled, two / ".minecraft");
    auto imported = two.import();
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error().message(), "Expected one bundled server matching the pinned version");
    // The record is written by hand with the two sources, as the failed import cannot be relied on
    // for one. The check then gets as far as the bundle and refuses it in its own words.
    support::put_file(two.artifacts / "prepared.json", R"({"manifest_source": "mojang", "server_source": "jar"})");
    auto checked = prep::check_prepared_folder(two.lock());
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().message(), "Unexpected server bundle");
}

TEST(PreparedRecord, AVersionTakesOverASiblingsImport) {
    World world;  // its version folder is versions/b
    mc().lay_out_official(world / ".minecraft");
    ASSERT_TRUE(world.import());
    // versions/a holds a broken import of the same release; versions/c none at all.
    mc().lay_out_game_version(world / "versions/a");
    // An empty object is readable JSON but not the pinned version file. Folder "a" must therefore
    // be passed over and not end the search.
    support::put_file(world / "versions/a/.local/minecraft/1.21.4/manifest.json", "{}");
    mc().lay_out_game_version(world / "versions/c");
    // A plain file among the versions must not disturb the search through the folders.
    support::put_file(world / "versions/other-file", "not a version");

    world.log.clear();
    auto available = prep::artifacts_available(world / "versions/c", world.sink);
    ASSERT_TRUE(available) << available.error().message();
    EXPECT_TRUE(*available);
    ASSERT_FALSE(world.log.empty());
    // Only the last line is compared, so lines logged before it are left open.
    EXPECT_EQ(world.log.back(), fmt::format("Reused imported Minecraft 1.21.4 from {}", (world / "versions/b").string()));
    const auto taken = world / "versions/c/.local/minecraft/1.21.4";
    EXPECT_EQ(support::read_file(taken / "jars/client.jar"), mc().client_jar);
    // The files taken over have to pass the same checks as an import made in this folder, against
    // the lock of versions/c.
    EXPECT_TRUE(prep::check_prepared_folder(*prep::read_research_lock(world / "versions/c")));

    // Its record, once complete, is used as it is; a missing report is written again.
    world.log.clear();
    ASSERT_TRUE(prep::artifacts_available(world / "versions/c", world.sink));
    // This time versions/c is served from its own folder, so the line names no sibling.
    EXPECT_EQ(world.log, std::vector<std::string>{"Using imported Minecraft 1.21.4"});
    // One missing report is enough to have both sides listed again, but the jars are not imported
    // anew: the run still ends with the line for an import already there.
    fs::remove(taken / "reports/server-inventory.json");
    world.log.clear();
    ASSERT_TRUE(prep::artifacts_available(world / "versions/c", world.sink));
    ASSERT_EQ(world.log.size(), 4u);
    EXPECT_TRUE(world.log[0].starts_with("client: "));
    EXPECT_TRUE(world.log[1].starts_with("server: "));
    EXPECT_EQ(world.log[3], "Using imported Minecraft 1.21.4");
    EXPECT_TRUE(fs::exists(taken / "reports/server-inventory.json"));

    // Nothing to take over: no artifacts, and nothing said.
    World alone;
    world.log.clear();
    // The new World has its own temporary folder with a single version in it and so no sibling to
    // take from. That is a successful answer of false, not an error.
    EXPECT_EQ(prep::artifacts_available(alone.version, alone.sink), false);
    EXPECT_TRUE(alone.log.empty());
}

}  // namespace
