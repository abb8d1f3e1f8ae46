// `play` of a Java Edition instance run as the built launcher: Mojang's and the
// loaders' services are fakes on 127.0.0.1, the game is a real jar on JDK 17.
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "instances/instances.hpp"
#include "platform/files.hpp"
#include "support/fake_maven.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Both the compiler of the test's game and the Java the launcher is expected to start it with. The
// path is Debian's layout, chosen by architecture, so the tests need JDK 17 installed at that
// exact place.
const fs::path jdk =
#if defined(__aarch64__)
    "/usr/lib/jvm/java-17-openjdk-arm64";
#else
    "/usr/lib/jvm/java-17-openjdk-amd64";
#endif

// Compiles `sources` (class name, text) into a jar with an optional Main-Class.
std::string build_jar(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& sources,
                      const std::string& main = "") {
    fs::create_directories(dir / "src");
    std::vector<std::string> args = {"-d", (dir / "classes").native()};
    for (const auto& [name, text] : sources) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before javac opens it. The file takes the class's name because Java requires that of a
        // public class.
        std::ofstream(dir / "src" / (name + ".java")) << text;
        args.push_back((dir / "src" / (name + ".java")).native());
    }
    auto javac = support::run_program((jdk / "bin/javac").native(), args);
    // The function returns a value, so gtest's ASSERT macros can't be used in it; an exception
    // carrying the tool's own error text ends the test instead.
    if (javac.exit_code != 0) throw std::runtime_error(javac.err);
    std::vector<std::string> jar_args = {"--create", "--file", (dir / "out.jar").native()};
    if (!main.empty()) jar_args.insert(jar_args.end(), {"--main-class", main});
    // `-C classes .` packs the folder's contents from inside it, so class files sit at the jar's
    // root, where Java looks for them by name.
    jar_args.insert(jar_args.end(), {"-C", (dir / "classes").native(), "."});
    auto jar = support::run_program((jdk / "bin/jar").native(), jar_args);
    if (jar.exit_code != 0) throw std::runtime_error(jar.err);
    return *platform::read_bytes(dir / "out.jar");
}

// The game writes what it was started with into seen.txt of its working
// folder, prints one line and exits with $GAME_EXIT.
const char* game_source = R"(
import java.lang.management.ManagementFactory;
import java.nio.file.*;
public class Main {
    public static void main(String[] args) throws Exception {
        StringBuilder out = new StringBuilder();
        for (String a : ManagementFactory.getRuntimeMXBean().getInputArguments()) out.append("jvm ").append(a).append('\n');
        for (String a : args) out.append("arg ").append(a).append('\n');
        out.append("dir ").append(System.getProperty("user.dir")).append('\n');
        for (String n : new String[] {"INST_JAVA", "INST_ID", "TORVANE_GITHUB_TOKEN"})
            out.append("env ").append(n).append('=').append(System.getenv(n)).append('\n');
        Files.writeString(Path.of(System.getProperty("user.dir"), "seen.txt"), out.toString());
        System.out.println("game started");
        String code = System.getenv("GAME_EXIT");
        System.exit(code == null ? 0 : Integer.parseInt(code));
    }
})";

// Compiled on the first call and kept as bytes for the rest of the process, as running javac for
// each test would be slow. If the build throws, the static stays unset and the next caller tries
// again. The reference stays valid until the program ends.
const std::string& game_jar() {
    static support::TempDir dir;
    static const std::string jar = build_jar(dir.path(), {{"Main", game_source}});
    return jar;
}

// The world the fake Mojang serves, with the compiled jar as its client. Passing false for
// `java_version` leaves the Java requirement out of the version, which the launcher then takes to
// mean Java 8.
support::MojangWorld world_with_game(bool java_version = true, std::string version = "1.21.4") {
    support::MojangWorld world;
    world.version = std::move(version);
    world.client_jar = game_jar();
    world.with_java_version = java_version;
    return world;
}

// gtest builds a new fixture for each test, so each starts with an empty home and fakes that were
// asked nothing. The launcher runs as a process of its own: what one run leaves for the next is
// what it wrote under `home`, and what it did on the network is read from the fakes' request
// counts.
class PlayJava : public ::testing::Test {
protected:
    // gtest needs a constructor without arguments, hence the default; derived fixtures pass
    // another world here because the fake is built from it before any test body runs.
    explicit PlayJava(support::MojangWorld world = world_with_game()) : mojang(std::move(world)) {
        auto prefixes = mojang.prefixes();
        // The launcher is given a single overrides file, so the addresses of both fakes have to be
        // joined in it.
        for (auto& p : maven.prefixes()) prefixes.push_back(p);
        overrides = support::write_endpoint_overrides(home.path(), prefixes);
        fs::create_directories(home / "jvm");
        // The real JDK is put under the only search root the launcher is told of, by a link.
        // INST_JAVA is later expected with this link resolved.
        fs::create_directory_symlink(jdk, home / "jvm/jdk-17");
    }
    // Runs the launcher to its end with this fixture's folders and fakes. `extra` adds variables
    // or replaces the ones set here.
    support::Ran launcher(const std::vector<std::string>& args, std::map<std::string, std::string> extra = {}) {
        std::map<std::string, std::string> env = {{"HOME", home.path().native()},
                                                  {"TORVANE_HOME", (home / "game").native()},
                                                  {"TORVANE_LAUNCHER_HOME", (home / "launcher").native()},
                                                  {"TORVANE_ENDPOINT_OVERRIDES", overrides.native()},
                                                  {"TORVANE_JAVA_SEARCH_ROOTS", (home / "jvm").native()},
                                                  {"TORVANE_GITHUB_TOKEN", "ghp_secret"},
                                                  {"TORVANE_NO_KEYCHAIN", "1"},
                                                  {"PATH", "/usr/bin:/bin"}};
        // Assignment and not insert, since insert would keep the value already there: a test that
        // passes its own TORVANE_HOME or overrides would silently run against the fixture's.
        for (auto& [k, v] : extra) env[k] = v;
        return support::run_program(support::launcher_path(), args, env);
    }
    // The same two folders the launcher gets through its environment, so calls made inside the
    // test process change the records the next launcher run reads.
    instances::Roots roots() const { return {home / "game", home / "launcher"}; }
    // Takes the id, not the name: the instance made as "J" lives in the folder "j".
    fs::path folder(const std::string& id) const { return home / "game/instances" / id; }
    // A game that never ran gives a text with no "jvm ", "arg " or "env " line in it, so the
    // checks on those lines fail and print "<missing>" as the reason.
    std::string seen(const std::string& id) const {
        auto text = platform::read_bytes(folder(id) / "seen.txt");
        return text ? *text : "<missing>";
    }
    // Counts across both fakes. Equal values before and after a run show that it asked neither of
    // them for anything. Fakes a test makes for itself are not included.
    std::size_t requests() const { return mojang.requests() + maven.requests(); }
    // An ASSERT that fails in here leaves only this function; the test goes on with its next line,
    // though it is already marked as failed.
    void make_java_instance(const std::string& name) {
        auto made = launcher({"instance", "create", name, "--minecraft", mojang.world().version});
        ASSERT_EQ(made.exit_code, 0) << made.err;
        ASSERT_EQ(launcher({"account", "offline", "Steve"}).exit_code, 0);
    }

    // Declared first, so it exists before the fakes and outlives them: members are destroyed in
    // reverse order.
    support::TempDir home;
    support::FakeMojang mojang;
    support::FakeMaven maven;
    fs::path overrides;
};

// The rest of each line that starts with `prefix`, in order. From "arg --demo\ndir /x\n" the
// prefix "arg " gives just "--demo". Text without a match gives an empty list.
std::vector<std::string> lines_with(const std::string& text, std::string_view prefix) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        // Without a final newline `end` is npos and the length is huge; substr cuts it to what is
        // left, so the last line is still read.
        auto line = text.substr(at, end - at);
        if (line.starts_with(prefix)) out.push_back(line.substr(prefix.size()));
        // npos + 1 wraps to 0, so without this break a last line without a newline would start the
        // scan over forever.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

TEST_F(PlayJava, DownloadsOnceThenStartsTheGameFromTheInstanceFolder) {
    make_java_instance("J");
    // The uneven spaces are deliberate: the text must reach Java as two arguments next to each
    // other, with no empty ones between or around them.
    ASSERT_EQ(launcher({"instance", "java", "J", "--args", "  -Xss2M   -Dx=1 "}).exit_code, 0);
    auto played = launcher({"play", "--instance", "J", "--server", "127.0.0.1:25570", "--arg", "--demo"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    EXPECT_EQ(played.out, "game started\n");
    EXPECT_NE(played.err.find("Downloading 1.21.4 from Mojang"), std::string::npos) << played.err;

    auto text = seen("j");
    auto jvm = lines_with(text, "jvm ");
    ASSERT_GE(jvm.size(), 4u) << text;
    // No memory was set for this instance, so this is the launcher's default, and it comes before
    // the player's own arguments.
    EXPECT_EQ(jvm[0], "-Xmx4096M");
    EXPECT_EQ(jvm[1], "-Dlog4j2.formatMsgNoLookups=true");
    auto at = std::find(jvm.begin(), jvm.end(), "-Xss2M");
    ASSERT_NE(at, jvm.end()) << text;
    EXPECT_EQ(*(at + 1), "-Dx=1");
    auto args = lines_with(text, "arg ");
    auto server = std::find(args.begin(), args.end(), "--server");
    ASSERT_NE(server, args.end()) << text;
    EXPECT_EQ(std::vector<std::string>(server, server + 4),
              (std::vector<std::string>{"--server", "127.0.0.1", "--port", "25570"}));
    // What `--arg` passes goes behind everything the launcher adds itself.
    EXPECT_EQ(args.back(), "--demo");
    EXPECT_EQ(lines_with(text, "dir "), std::vector<std::string>{folder("j").native()});
    auto env = lines_with(text, "env ");
    // The canonical path shows that the launcher resolved the jvm/jdk-17 link before handing the
    // path on.
    EXPECT_EQ(env[0], "INST_JAVA=" + (fs::canonical(jdk) / "bin/java").native()) << text;
    EXPECT_EQ(env[1], "INST_ID=j");
    // Java prints "null" for a variable that is not set. The launcher was started with a token, so
    // this shows it is withheld from the game.
    EXPECT_EQ(env[2], "TORVANE_GITHUB_TOKEN=null");

    // A second play sends no request at all.
    auto before = requests();
    auto again = launcher({"play", "--instance", "J"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(requests(), before);
    // Even the progress lines are absent, as there was nothing left to download.
    EXPECT_EQ(again.err, "");
}

TEST_F(PlayJava, RefusalsAndTheGamesOwnEnd) {
    make_java_instance("J");
    auto world = launcher({"play", "--instance", "J", "--world", "w"});
    EXPECT_EQ(world.exit_code, 1);
    EXPECT_EQ(world.err,
              "error: J plays Minecraft: Java Edition: --version, --world, --creative, --join and --account are for "
              "Torvane instances.\n");
    // The refusal came before any part of the game was fetched.
    EXPECT_EQ(requests(), 1u) << "only the version list, when the instance was made";

    // The game's exit code is the command's; play time and post-exit run anyway.
    ASSERT_TRUE(instances::set_instance_launch_hooks(roots(), "J", "", "", "echo after $INST_ID; exit 2", {}));
    auto failed = launcher({"play", "--instance", "J"}, {{"GAME_EXIT", "3"}});
    // The launcher itself ends with 1; the game's 3 appears only in the error line.
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.out, "game started\nafter j\n");
    // The order matters: the hook's failure is reported first, and its 2 does not replace the
    // game's 3 as the final error.
    EXPECT_TRUE(failed.err.ends_with("The post-exit command failed (exit code: 2).\nerror: Exited with 3\n")) << failed.err;
    auto records = instances::read_instances_file(home / "launcher");
    ASSERT_TRUE(records.contains("j"));
    // The time is recorded although the game ended with an error.
    EXPECT_TRUE(records.at("j").last_played);

    // A failing pre-launch command stops the game before it starts.
    ASSERT_TRUE(instances::set_instance_launch_hooks(roots(), "J", "exit 3", "", "", {}));
    // The earlier run left this file. Unless it is removed, the check below would find it and say
    // nothing about this start.
    fs::remove(folder("j") / "seen.txt");
    auto stopped = launcher({"play", "--instance", "J"});
    EXPECT_EQ(stopped.exit_code, 1);
    EXPECT_NE(stopped.err.find("The pre-launch command failed (exit 3), so the game did not start.\n"), std::string::npos)
        << stopped.err;
    EXPECT_FALSE(fs::exists(folder("j") / "seen.txt"));

    // A home that is no Java is refused, and no other Java is tried.
    auto not_java = home / "not-java";
    fs::create_directories(not_java);
    // Setting the home succeeds for a folder that holds no Java; it is examined only when the
    // instance is played.
    ASSERT_EQ(launcher({"instance", "java", "J", "--home", not_java.native()}).exit_code, 0);
    auto refused = launcher({"play", "--instance", "J"});
    // The whole error output is compared. The usable JDK is still under the search root, so a
    // fallback to it would show, and the pre-launch command set above still fails, so its absence
    // here means Java is checked before that command runs.
    EXPECT_EQ(refused.err, fmt::format("error: {} is not a Java home (no release file or java)\n", not_java.native()));
}

// A refused file reaches the player in the HTTP client's words behind the
// file's URL: a library ends the install after one request, an asset object
// is asked three times and only costs the sounds.
TEST_F(PlayJava, ARefusedLibraryOrAssetFileSaysTheHttpClientsWords) {
    // One refused file and its outcome: the status the fake answers with, the launcher's exit code
    // and how many requests the file gets.
    struct Case {
        bool library;
        int status;
        int exit_code;
        std::size_t asked;
    };
    for (const Case c : {Case{true, 404, 1, 1}, Case{false, 503, 0, 3}}) {
        SCOPED_TRACE(c.library ? "library" : "asset object");
        // Each case gets its own folders and Mojang fake, so files downloaded and requests counted
        // in the first can't affect the second.
        support::TempDir root;
        support::FakeMojang fresh(world_with_game());
        const std::string refused = c.library ? fresh.library_url(0) : fresh.object_url(0);
        // Set before the launcher runs, so the file is refused from its first request on.
        fresh.fail(refused, c.status);
        auto prefixes = fresh.prefixes();
        for (auto& p : maven.prefixes()) prefixes.push_back(p);
        const auto fresh_overrides = support::write_endpoint_overrides(root.path(), prefixes);
        // Only these three replace the fixture's values; the Java search root and the rest stay as
        // they are.
        const std::map<std::string, std::string> env = {{"TORVANE_ENDPOINT_OVERRIDES", fresh_overrides.native()},
                                                        {"TORVANE_HOME", (root / "game").native()},
                                                        {"TORVANE_LAUNCHER_HOME", (root / "launcher").native()}};
        ASSERT_EQ(launcher({"instance", "create", "J", "--minecraft", fresh.world().version}, env).exit_code, 0);
        ASSERT_EQ(launcher({"account", "offline", "Steve"}, env).exit_code, 0);
        auto played = launcher({"play", "--instance", "J"}, env);
        EXPECT_EQ(played.exit_code, c.exit_code) << played.err;
        // The URL stands twice: once as the file's label and once as the start of the client's own
        // message, as in "URL URL answered 404".
        const std::string said = fmt::format("{} {} answered {}\n", refused, refused, c.status);
        if (c.library)
            EXPECT_TRUE(played.err.ends_with("error: Could not download 1.21.4 from Mojang: " + said)) << played.err;
        else
            EXPECT_NE(played.err.find("files failed, the first: " + said), std::string::npos) << played.err;
        EXPECT_EQ(fresh.requests_for(refused), c.asked);
    }
}

// The world without a Java requirement has to be chosen at construction, so this case needs a
// fixture of its own.
class PlayJavaEight : public PlayJava {
protected:
    PlayJavaEight() : PlayJava(world_with_game(false)) {}
};

TEST_F(PlayJavaEight, AVersionWithoutJavaVersionAsksForJava8) {
    make_java_instance("J");
    auto played = launcher({"play", "--instance", "J"});
    EXPECT_EQ(played.exit_code, 1);
    // JDK 17 is under the search root, yet the launcher turns to a download: a newer Java is not
    // accepted in place of 8.
    EXPECT_NE(played.err.find("Downloading Java 8 from Mojang\n"), std::string::npos) << played.err;
    EXPECT_NE(played.err.find("error: Mojang has no jre-legacy for linux"), std::string::npos) << played.err;

    // A refused runtime index ends the start in the HTTP client's words, asked once.
    const std::string index =
        "https://launchermeta.mojang.com/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json";
    // The first play may already have asked for the index, so the check below counts from here and
    // not from zero.
    const auto asked = mojang.requests_for(index);
    mojang.fail(index, 503);
    auto refused = launcher({"play", "--instance", "J"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.err.ends_with(fmt::format("Downloading Java 8 from Mojang\nerror: {} answered 503\n", index)))
        << refused.err;
    EXPECT_EQ(mojang.requests_for(index), asked + 1);
}

class LoaderCommands : public PlayJava {
protected:
    LoaderCommands() : PlayJava(world_with_game(true, "1.21.1")) {}
};

TEST_F(LoaderCommands, ListsSetsAndRefuses) {
    // NeoForge's numbers follow Minecraft's without the leading "1.": 21.1.x is for 1.21.1.
    // 21.10.1 also begins with "21.1" but belongs to another version, so it must not be listed.
    // The fake gives the oldest first, and the launcher is expected to print the newest first.
    maven.serve("https://maven.neoforged.net/api/maven/versions/releases/net/neoforged/neoforge",
                R"({"versions":["21.1.5","21.1.10-beta","21.10.1"]})");
    maven.serve("https://meta.fabricmc.net/v2/versions/loader/1.21.1",
                support::fabric_loader_list({{"0.16.9", true}, {"0.16.10-beta.1", false}}));
    make_java_instance("J");
    auto listed = launcher({"instance", "loader", "J", "neoforge", "--list"});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out, "21.1.10-beta  (beta)\n21.1.5\n");
    auto as_json = launcher({"--json", "instance", "loader", "J", "neoforge", "--list"});
    EXPECT_EQ(as_json.out, "[\n  {\n    \"version\": \"21.1.10-beta\",\n    \"stable\": false\n  },\n  {\n    "
                           "\"version\": \"21.1.5\",\n    \"stable\": true\n  }\n]\n");
    // Forge's metadata read piece by piece: one cut off before its "</version>" is no version.
    maven.serve("https://maven.minecraftforge.net/net/minecraftforge/forge/maven-metadata.xml",
                "<metadata><versioning><versions><version> 1.21.1-52.0.1 </version><version>1.20.1-47.2.0</version>"
                "<version>1.21.1-52.99.0\n</versions></versioning></metadata>");
    // No promoted versions, so the list below rests on the metadata alone.
    maven.serve("https://files.minecraftforge.net/net/minecraftforge/forge/promotions_slim.json", "{}");
    auto forge = launcher({"--json", "instance", "loader", "J", "forge", "--list"});
    ASSERT_EQ(forge.exit_code, 0) << forge.err;
    // "1.21.1-52.0.1" loses its spaces and its Minecraft part; the entry for 1.20.1 is dropped.
    EXPECT_EQ(forge.out, "[\n  {\n    \"version\": \"52.0.1\",\n    \"stable\": true\n  }\n]\n");
    auto set = launcher({"instance", "loader", "J", " fabric "});
    ASSERT_EQ(set.exit_code, 0) << set.err;
    // No loader version was named, so 0.16.9 is taken: it is flagged stable, while the higher
    // 0.16.10-beta.1 is not.
    EXPECT_NE(set.out.find("Minecraft 1.21.1 (Java Edition) with Fabric 0.16.9"), std::string::npos) << set.out;
    auto none = launcher({"instance", "loader", "J", "none"});
    EXPECT_EQ(none.out.find("with Fabric"), std::string::npos) << none.out;
    // Spaces around a loader's name are forgiven, as with " fabric " above, but capitals are not.
    EXPECT_EQ(launcher({"instance", "loader", "J", "None"}).err, "error: No mod loader None: fabric, quilt, forge or neoforge.\n");

    auto bad = launcher({"instance", "create", "X", "--minecraft", "1.21.1", "--loader", "fabric", "--loader-version", "9.9.9"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err, "error: Fabric has no loader 9.9.9 for this Minecraft version.\n");
    // An unknown loader version must leave no half-made instance behind.
    EXPECT_EQ(launcher({"instance", "list"}).out.find(" X ("), std::string::npos);
    auto made = launcher({"instance", "create", "Y", "--minecraft", "1.21.1", "--loader", "fabric"});
    EXPECT_NE(made.out.find("with Fabric 0.16.9"), std::string::npos) << made.err;

    // Without `--minecraft` the new instance is a Torvane one, which the Java-only commands have
    // to refuse.
    ASSERT_EQ(launcher({"instance", "create", "T"}).exit_code, 0);
    // Taken after the last command that may use the network; the three refusals that follow must
    // be decided from local records and arguments alone.
    auto before = requests();
    EXPECT_EQ(launcher({"instance", "loader", "T", "neoforge", "--list"}).err,
              "error: T is a Torvane instance: mod loaders are for Java instances.\n");
    EXPECT_EQ(launcher({"instance", "java", "T", "--memory", "2048"}).err,
              "error: T is a Torvane instance: Torvane is not a Java program.\n");
    EXPECT_EQ(launcher({"instance", "java", "J", "--window", " 0x720 "}).err,
              "error: 0x720 isn't a window size: 1280x720, or default.\n");
    EXPECT_EQ(requests(), before);
}

TEST_F(PlayJava, VersionsKeepReleasesUnlessAskedAndShowTheDate) {
    // The second release's time ends inside "é" at byte ten, the alpha's is short.
    mojang.serve("https://piston-meta.mojang.com/mc/game/version_manifest_v2.json",
                 R"({"latest":{"release":"1.21.4","snapshot":"24w14a"},"versions":[)"
                 R"({"id":"1.21.4","type":"release","url":"u1","sha1":"s1","releaseTime":"2024-12-03T10:12:57+00:00"},)"
                 R"({"id":"24w14a","type":"snapshot","url":"u2","sha1":"s2","releaseTime":"2024-04-03T12:00:00+00:00"},)"
                 R"({"id":"1.0","type":"release","url":"u3","sha1":"s3","releaseTime":"2011-11-1é"},)"
                 R"({"id":"b1.7.3","type":"old_beta","url":"u4","sha1":"s4","releaseTime":"2011-07-07T22:00:00+00:00"},)"
                 R"({"id":"a1.0.4","type":"old_alpha","url":"u5","sha1":"s5","releaseTime":"2010"}]})");
    // Columns are joined by two spaces and not padded. A version whose date can't be shown leaves
    // that column empty, hence the four spaces in "1.0    Release".
    struct Case {
        std::vector<std::string> flags;
        std::string out;
    };
    // Each flag adds just its own kinds: `--snapshots` brings no old versions and `--old` no
    // snapshots. The manifest's order is kept.
    const std::vector<Case> cases = {
        {{}, "1.21.4  2024-12-03  Release\n1.0    Release\n"},
        {{"--snapshots"}, "1.21.4  2024-12-03  Release\n24w14a  2024-04-03  Snapshot\n1.0    Release\n"},
        {{"--old"},
         "1.21.4  2024-12-03  Release\n1.0    Release\nb1.7.3  2011-07-07  OldBeta\na1.0.4    OldAlpha\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"instance", "versions"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        auto listed = launcher(args);
        EXPECT_EQ(listed.exit_code, 0) << listed.err;
        EXPECT_EQ(listed.out, c.out) << fmt::format("{}", fmt::join(c.flags, " "));
    }
    auto as_json = launcher({"--json", "instance", "versions"});
    // Cuts the output at the end of the first entry. JSON carries the release time in full, where
    // the plain list shows only its date.
    EXPECT_EQ(as_json.out.substr(0, as_json.out.find("},")),
              "[\n  {\n    \"id\": \"1.21.4\",\n    \"kind\": \"release\",\n    \"url\": \"u1\",\n    "
              "\"sha1\": \"s1\",\n    \"released\": \"2024-12-03T10:12:57+00:00\"\n  ");
    // A time that gives no date does not cost the version its place, and the release-only default
    // holds for JSON too.
    EXPECT_NE(as_json.out.find("\"id\": \"1.0\""), std::string::npos);
    EXPECT_EQ(as_json.out.find("24w14a"), std::string::npos);
}

class ForgePlay : public PlayJava {
protected:
    // The base class has built the Maven fake by now. The installer needs the game jar before it
    // is served.
    ForgePlay() : PlayJava(world_with_game(true, "1.20.1")) {
        forge.vanilla_jar = game_jar();
        forge.serve(maven);
    }
    support::ForgeInstaller forge;
};

TEST_F(ForgePlay, InstallsTheLoaderOnceAndPlaysIt) {
    make_java_instance("J");
    ASSERT_EQ(launcher({"instance", "loader", "J", "forge"}).exit_code, 0);
    auto played = launcher({"play", "--instance", "J"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    // Each line is looked for anywhere in the output, so their order is not checked.
    for (const char* line : {"Downloading the Forge 47.2.0 installer\n", "Patching Minecraft (1/2: tool)\n",
                             "Patching Minecraft (2/2: tool)\n"})
        EXPECT_NE(played.err.find(line), std::string::npos) << played.err;
    EXPECT_TRUE(fs::is_regular_file(home / "launcher/minecraft/versions/1.20.1-forge-47.2.0/1.20.1-forge-47.2.0.json"));
    auto jvm = lines_with(seen("j"), "jvm ");
    // The installed loader must also take part in the start: its flag has to reach the running
    // game's JVM.
    EXPECT_NE(std::find(jvm.begin(), jvm.end(), "-Dforge=yes"), jvm.end()) << seen("j");

    auto before = requests();
    auto again = launcher({"play", "--instance", "J"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    // The installed and patched files are reused, so a second start works without either fake.
    EXPECT_EQ(requests(), before);
}

// A processor jar listed with only its repository's URL is trusted the same
// way on every install: a later one after a lost version folder and output
// runs it again from the file the first brought, without fetching it anew.
TEST_F(ForgePlay, ARepeatedInstallRunsAnUnpinnedProcessorFromItsRepositoryAgain) {
    const std::string tool = "https://maven.minecraftforge.net/net/test/tool/1.0/tool-1.0.jar";
    forge.unpinned_tool_url = tool;
    // The constructor already served the installer with its default tool. It is served again so
    // that the changed listing is in place before the launcher's first install.
    forge.serve(maven);
    make_java_instance("J");
    ASSERT_EQ(launcher({"instance", "loader", "J", "forge"}).exit_code, 0);
    auto played = launcher({"play", "--instance", "J"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    EXPECT_EQ(maven.requests_for(tool), 1u);

    const auto mc = home / "launcher/minecraft";
    // Removing the version folder makes the launcher install again. Of the two outputs only the
    // second step's is removed, so step 1 can be skipped while step 2 has to run its tool once
    // more.
    fs::remove_all(mc / "versions/1.20.1-forge-47.2.0");
    fs::remove(mc / "libraries/net/test/second/1.0/second-1.0.jar");
    auto again = launcher({"play", "--instance", "J"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_NE(again.err.find("Patching Minecraft (2/2: tool)\n"), std::string::npos) << again.err;
    EXPECT_EQ(again.err.find("Patching Minecraft (1/2: tool)"), std::string::npos) << "its output is still there";
    EXPECT_EQ(maven.requests_for(tool), 1u) << "a file listed without a sha1 is never fetched again";
    EXPECT_TRUE(fs::is_regular_file(mc / "versions/1.20.1-forge-47.2.0/1.20.1-forge-47.2.0.json"));
}

}  // namespace
