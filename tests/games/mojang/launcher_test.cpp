// The built launcher and a real JDK 17 against the Mojang fake.
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "mojang/mojang.hpp"
#include "platform/files.hpp"
#include "support/fake_mojang.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

// Debian's JDK 17 (openjdk-17-jdk-headless).
const std::filesystem::path jdk =
#if defined(__aarch64__)
    "/usr/lib/jvm/java-17-openjdk-arm64";
#else
    "/usr/lib/jvm/java-17-openjdk-amd64";
#endif

// Runs the launcher as a separate process, with its folders, its search roots and its home all
// inside one temporary folder. PATH names a folder that is not created, and the jvm root is
// missing until a test makes it, so a JDK on the test machine does not slip into the list. Runs
// share nothing but those folders and the fake, whose request count carries on from one run to the
// next.
class Launcher : public ::testing::Test {
protected:
    support::Ran launcher(const std::vector<std::string>& args) {
        return support::run_program(support::launcher_path(), args,
                                    {{"HOME", home.path().native()},
                                     {"TORVANE_HOME", (home / "game").native()},
                                     {"TORVANE_LAUNCHER_HOME", (home / "launcher").native()},
                                     {"TORVANE_ENDPOINT_OVERRIDES", fake.overrides_file(home.path()).native()},
                                     {"TORVANE_JAVA_SEARCH_ROOTS", (home / "jvm").native()},
                                     {"PATH", (home / "no-programs").native()}});
    }
    support::TempDir home;
    support::FakeMojang fake;
};

TEST_F(Launcher, JavaInstallListsAndRuns) {
    // Having no Java is a normal state: the exit code is 0 and the hint goes to standard output.
    // With --json the same state is an empty list, not a sentence.
    auto empty = launcher({"java", "list"});
    EXPECT_EQ(empty.exit_code, 0) << empty.err;
    EXPECT_EQ(empty.out, "No Java yet. Torvane downloads Mojang's when an instance needs it.\n");
    EXPECT_EQ(launcher({"--json", "java"}).out, "[]\n");

    auto unknown = launcher({"java", "install", "11"});
    EXPECT_NE(unknown.exit_code, 0);
    EXPECT_NE(unknown.err.find("Mojang has no Java 11. Known: 8 (jre-legacy), 16 (java-runtime-alpha), "
                               "17 (java-runtime-gamma), 21 (java-runtime-delta), 25 (java-runtime-epsilon)."),
              std::string::npos)
        << unknown.err;
    // The unknown major is turned down from the built-in list, before the fake sees a request.
    EXPECT_EQ(fake.requests(), 0u);

    auto installed = launcher({"java", "install", "17"});
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    auto java_home = home / "launcher/minecraft/runtime/java-runtime-gamma/linux/java-runtime-gamma";
    // The result goes to standard output and the progress to standard error, so a script can read
    // the first without the second.
    EXPECT_EQ(installed.out, fmt::format("Java 17.0.9 is ready: {}\n", java_home.native()));
    EXPECT_NE(installed.err.find("Downloading Minecraft's Java 17.0.9 from Mojang (3 files)"), std::string::npos)
        << installed.err;
    EXPECT_EQ(fake.requests_for("https://launchermeta.mojang.com/v1/products/java-runtime/"
                                "2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json"),
              1u);
    // Starting the installed file directly shows that it arrived whole and with its execute bit.
    auto ran = support::run_program((java_home / "bin/java").native(), {"-version"});
    EXPECT_EQ(ran.exit_code, 0);
    EXPECT_NE(ran.out.find("17.0.9"), std::string::npos);

    // The computer's Java, reached twice (a folder and a link to it), is listed once.
    std::filesystem::create_directories(home / "jvm");
    std::filesystem::create_directory_symlink(jdk, home / "jvm/jdk-17");
    std::filesystem::create_directory_symlink(jdk, home / "jvm/default");
    auto listed = launcher({"java", "list"});
    auto canonical = std::filesystem::canonical(jdk).native();
    // The version is read from the JDK itself because it differs between machines. This needs the
    // JDK at the path above with a readable release file.
    auto jdk_version = mojang::read_java_release(jdk)->first;
    EXPECT_EQ(listed.out, fmt::format("Java 17.0.9  (Mojang's, downloaded by Torvane)\n  {}\nJava {}  (installed)\n  {}\n",
                                      java_home.native(), jdk_version, canonical));
    auto as_json = json::parse(launcher({"--json", "java", "list"}).out);
    ASSERT_TRUE(as_json);
    // The size is asserted because the next lines index both entries.
    ASSERT_EQ(as_json->as_array()->size(), 2u);
    EXPECT_EQ(*(*as_json->as_array())[0].find("source")->as_string(), "mojang");
    EXPECT_EQ((*(*as_json->as_array())[1].find("major")->as_u64()), 17u);
}

// The fake's client jar is a real one whose Main writes what it was given.
std::string build_client_jar(const support::TempDir& dir) {
    // Only src is made here, since javac creates the classes folder given to -d.
    std::filesystem::create_directories(dir / "src");
    // The stream is a temporary that closes at the end of this statement, so the source is fully
    // on disk before javac reads it. Main writes the class path, the library path and the
    // loader.child property, one per line, followed by its arguments. The expectations of the test
    // below depend on that order.
    std::ofstream(dir / "src/Main.java") << R"(
import java.nio.file.*;
public class Main {
    public static void main(String[] args) throws Exception {
        StringBuilder out = new StringBuilder();
        out.append(System.getProperty("java.class.path")).append('\n');
        out.append(System.getProperty("java.library.path")).append('\n');
        out.append(System.getProperty("loader.child")).append('\n');
        for (String a : args) out.append(a).append('\n');
        Files.writeString(Path.of(System.getProperty("user.dir"), "seen.txt"), out.toString());
    }
})";
    auto javac = support::run_program((jdk / "bin/javac").native(),
                                      {"-d", (dir / "classes").native(), (dir / "src/Main.java").native()});
    EXPECT_EQ(javac.exit_code, 0) << javac.err;
    // With -C, the dot means the content of the classes folder, which puts Main.class at the root
    // of the jar, where a class without a package has to be.
    auto jar = support::run_program((jdk / "bin/jar").native(),
                                    {"--create", "--file", (dir / "client.jar").native(), "-C", (dir / "classes").native(), "."});
    EXPECT_EQ(jar.exit_code, 0) << jar.err;
    return *platform::read_bytes(dir / "client.jar");
}

// Follows a version from download to running game: the parent version is fetched from the fake, a
// child version is placed beside it, the two are merged, a command is built from the result, and a
// real JVM runs it.
TEST(GameOnJdk, MainSeesTheCommandAsBuilt) {
    support::TempDir work;
    support::MojangWorld world;
    // The jar has to be in the world before the fake is built from it.
    world.client_jar = build_client_jar(work);
    support::FakeMojang fake(world);
    support::ScopedEnv env = support::no_proxy_environment();
    env.set("TORVANE_ENDPOINT_OVERRIDES", fake.overrides_file(work.path()).native());
    http_agent::Session session;
    auto mc = work / "minecraft";
    mojang::DownloadInputs in;
    in.pins = {world.version, "", {fake.version_file_sha1()}};
    in.root = mc;
    in.fetch = mojang::session_fetch(session);
    ASSERT_TRUE(mojang::download_minecraft_version(in));
    // The child's file is put where its id says it belongs. Resolving it below gets only the child
    // and the minecraft folder, so the parent downloaded above must already be there.
    ASSERT_TRUE(mojang::write_via_partial(mc / "versions" / world.child / (world.child + ".json"), fake.child_file()));

    auto child = mojang::read_version_json(mc / "versions" / world.child / (world.child + ".json"));
    auto merged = mojang::resolve_inherited_version(*child, mc);
    ASSERT_TRUE(merged) << merged.error().message();
    mojang::JavaCommandInputs inputs;
    inputs.minecraft = mc;
    inputs.game_folder = work / "game";
    inputs.natives_folder = mc / "natives" / world.version;
    inputs.java = jdk / "bin/java";
    inputs.player = {"Alex", "0000-1111", "token-abc", "x1"};
    // Main writes seen.txt into this folder, and Files.writeString does not create folders.
    std::filesystem::create_directories(inputs.game_folder);
    auto command = mojang::java_game_command(*merged, inputs);
    ASSERT_TRUE(command) << command.error().message();

    // run_program keeps its own working folder; the game's is given through user.dir.
    std::vector<std::string> args = command->arguments;
    // It goes in front because the JVM reads its options before the main class name. Further back
    // it could end up among the game's own arguments.
    args.insert(args.begin(), "-Duser.dir=" + inputs.game_folder.native());
    auto ran = support::run_program(command->program.native(), args);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    auto seen = *platform::read_bytes(inputs.game_folder / "seen.txt");
    const auto m = mc.native();
    // Both libraries come in order with the version's jar last, and all three belong to the
    // parent. The second line is the natives folder, and "true" is the loader.child property, a
    // JVM option that must have survived the merge.
    auto expected_head = fmt::format(
        "{0}/libraries/com/mojang/brigadier/1.2.9/brigadier-1.2.9.jar:{0}/libraries/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3.jar:"
        "{0}/versions/1.21.4/1.21.4.jar\n{0}/natives/1.21.4\ntrue\n",
        m);
    EXPECT_TRUE(seen.starts_with(expected_head)) << seen;
    EXPECT_NE(seen.find("--accessToken\ntoken-abc\n"), std::string::npos);
    // The game is told the child's id, although the jar and the natives are those of 1.21.4.
    EXPECT_NE(seen.find("--version\nfabric-loader-0.16.9-1.21.4\n"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("--width"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(mc / "natives/1.21.4/linux/x64/liblwjgl.so"));
    EXPECT_FALSE(std::filesystem::exists(mc / "natives/1.21.4/META-INF"));
    EXPECT_FALSE(std::filesystem::exists(mc / "natives/escape.so"));
    // The real arguments carry the token, as checked above. The form meant for showing must not
    // contain it in any argument, even as part of a longer one.
    for (const auto& shown : mojang::shown_arguments(*command)) EXPECT_EQ(shown.find("token-abc"), std::string::npos);
}

}  // namespace
