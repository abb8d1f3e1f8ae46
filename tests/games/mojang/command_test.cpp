/*
 * Checks how a version file and the player's settings become the Java command line, along with the
 * text helpers behind it: placeholder substitution and the splitting of server addresses. The
 * command tests take common inputs from one fixture, adjust them, and compare the whole argument
 * list, so a change of order fails as surely as a wrong value. Both the newer "arguments" form and
 * the older single "minecraftArguments" string are covered, as are version files that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "json/reader.hpp"
#include "mojang/mojang.hpp"
#include "support/scoped.hpp"

namespace {

// Malformed text is recorded as a failure and an empty value returned, since gtest's ASSERT macros
// cannot be used in a function that returns a value.
json::Value parse(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : json::Value();
}

// Text put in by a substitution is not searched again, and what cannot be resolved stays as
// written. In "${${b}}" even the inner ${b} stays, though b is in the table.
TEST(Placeholders, SubstituteOnceWithoutNesting) {
    const mojang::Placeholders table = {{"version_name", "1.21"}, {"version_type", "release"}, {"a", "${b}"}, {"b", "x"}};
    const struct {
        std::string_view in, out;
    } cases[] = {
        {"${version_name}-${version_type}", "1.21-release"},
        {"--x=${unknown}", "--x=${unknown}"},
        {"ends ${", "ends ${"},
        {"${a}", "${b}"},  // not scanned again
        {"${${b}}", "${${b}}"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(mojang::substitute_placeholders(c.in, table), c.out) << c.in;
    // Both occurrences are replaced, and the ${path} inside the inserted path is left alone.
    // Replacing until none remained would never end here.
    EXPECT_EQ(mojang::replace_path_placeholder("-Dlog=${path},${path}", "/a/${path}"), "-Dlog=/a/${path},/a/${path}");
}

// A port is split off only when it is a number that fits 16 bits; otherwise the whole text stays
// the host and the port is 25565. So "host:65536" is kept entire. An IPv6 address needs brackets
// to carry a port: the bare "2001:db8::1" is not read as port 1.
TEST(Placeholders, ServerAddressesSplit) {
    const struct {
        std::string_view in;
        std::string_view host;
        std::uint16_t port;
    } cases[] = {
        {"play.example.net", "play.example.net", 25565},
        {"play.example.net:25570", "play.example.net", 25570},
        {"play.example.net:+25570", "play.example.net", 25570},
        {"[2001:db8::1]:25570", "2001:db8::1", 25570},
        {"2001:db8::1", "2001:db8::1", 25565},
        {"host:65536", "host:65536", 25565},
        {"host:25a", "host:25a", 25565},
        {"host:", "host:", 25565},
        {"host:+", "host:+", 25565},
        {"host:-1", "host:-1", 25565},
    };
    for (const auto& c : cases) {
        auto [host, port] = mojang::split_server_address(c.in);
        EXPECT_EQ(host, c.host) << c.in;
        EXPECT_EQ(port, c.port) << c.in;
    }
}

class JavaCommand : public ::testing::Test {
protected:
    // Memory, resolution and server are left at their defaults. The -Xmx4096M expected below is
    // the default memory, as that test sets none.
    mojang::JavaCommandInputs inputs() const {
        mojang::JavaCommandInputs in;
        in.minecraft = mc / "minecraft";
        in.game_folder = mc / "game";
        in.natives_folder = mc / "minecraft/natives/1.21";
        in.java = "/usr/bin/java";
        // The ${classpath} here must come out unchanged: placeholders are filled in the version
        // file's arguments, not in the player's own.
        in.extra_jvm_arguments = {"-XX:+UseG1GC", "-Dkeep=${classpath}"};
        in.player = {"Steve", "uuid-1", "secret-token", "xuid-1"};
        return in;
    }
    support::TempDir mc;
};

TEST_F(JavaCommand, CurrentStyleInOrder) {
    // The rules for windows and osx must drop w.jar and -XstartOnFirstThread, so the expected list
    // holds on a system that is neither.
    auto version = parse(R"({"id":"1.21","type":"snapshot","mainClass":"net.minecraft.client.main.Main","jar":"1.21",
        "assetIndex":{"id":"17"},
        "logging":{"client":{"argument":"-Dlog4j.configurationFile=${path}","file":{"id":"client-1.12.xml"}}},
        "libraries":[{"downloads":{"artifact":{"path":"a/a.jar"}}},
                     {"downloads":{"artifact":{"path":"w/w.jar"}},"rules":[{"action":"allow","os":{"name":"windows"}}]}],
        "arguments":{
          "jvm":[{"rules":[{"action":"allow","os":{"name":"osx"}}],"value":"-XstartOnFirstThread"},
                 "-Djava.library.path=${natives_directory}","-cp","${classpath}"],
          "game":["--version","${version_name}-${version_type}","--token","${auth_access_token}",
                  "--session","${auth_session}","${user_type}","${user_properties}","[${clientid}]",
                  {"rules":[{"action":"allow","features":{"has_custom_resolution":true}}],
                   "value":["--width","${resolution_width}","--height","${resolution_height}"]},
                  {"rules":[{"action":"allow","features":{"is_quick_play_multiplayer":true}}],
                   "value":["--quickPlayMultiplayer","${quickPlayMultiplayer}"]}]}})");
    auto in = inputs();
    // Setting a resolution and a server is what switches on the two feature rules in the game
    // arguments above.
    in.resolution = std::pair{1280u, 720u};
    in.quick_play_server = "[::1]:25570";
    auto command = mojang::java_game_command(version, in);
    ASSERT_TRUE(command) << command.error().message();
    const auto m = (mc / "minecraft").native();
    // The order is memory and logging options, the version file's JVM arguments, the player's
    // extra ones, the main class, then the game arguments. On the classpath the libraries precede
    // the game's own jar.
    const std::vector<std::string> expected = {
        "-Xmx4096M",
        "-Dlog4j2.formatMsgNoLookups=true",
        "-Dlog4j.configurationFile=" + m + "/assets/log_configs/client-1.12.xml",
        "-Djava.library.path=" + (mc / "minecraft/natives/1.21").native(),
        "-cp",
        m + "/libraries/a/a.jar:" + m + "/versions/1.21/1.21.jar",
        "-XX:+UseG1GC",
        "-Dkeep=${classpath}",
        "net.minecraft.client.main.Main",
        "--version", "1.21-snapshot", "--token", "secret-token", "--session", "token:secret-token:uuid-1",
        "msa", "{}", "[]",
        "--width", "1280", "--height", "720",
        "--quickPlayMultiplayer", "[::1]:25570",
    };
    EXPECT_EQ(command->arguments, expected);
    EXPECT_EQ(command->program, "/usr/bin/java");
    EXPECT_EQ(command->working_folder, mc / "game");
    // The token stands in two arguments, once alone and once inside "token:secret-token:uuid-1",
    // so the shown form is searched for it as a substring.
    for (const auto& shown : mojang::shown_arguments(*command))
        EXPECT_EQ(shown.find("secret-token"), std::string::npos) << shown;
}

TEST_F(JavaCommand, OldStyleGetsClasspathSizeAndServer) {
    // The JSON parser turns \t into real tabs. Runs of tabs or spaces count as one separator, so
    // no empty arguments appear.
    auto version = parse(R"({"id":"1.7.10","mainClass":"net.minecraft.client.main.Main",
        "minecraftArguments":"--username ${auth_player_name}\t\t--version  ${version_name} --assetsDir ${game_assets}"})");
    auto in = inputs();
    in.memory_mb = 2048;
    in.resolution = std::pair{800u, 600u};
    in.quick_play_server = "mc.example.org:25570";
    auto command = mojang::java_game_command(version, in);
    ASSERT_TRUE(command) << command.error().message();
    const auto m = (mc / "minecraft").native();
    // This form names no JVM arguments, so the library path and classpath are supplied for it. It
    // has no feature rules either, so the size and server are appended at the end, the server
    // split into --server and --port. Without a "jar" entry the id names the jar.
    const std::vector<std::string> expected = {
        "-Xmx2048M", "-Dlog4j2.formatMsgNoLookups=true",
        "-Djava.library.path=" + (mc / "minecraft/natives/1.21").native(), "-cp", m + "/versions/1.7.10/1.7.10.jar",
        "-XX:+UseG1GC", "-Dkeep=${classpath}", "net.minecraft.client.main.Main",
        "--username", "Steve", "--version", "1.7.10", "--assetsDir", m + "/assets",
        "--width", "800", "--height", "600", "--server", "mc.example.org", "--port", "25570",
    };
    EXPECT_EQ(command->arguments, expected);
}

// The third case has both id and mainClass, so it gets as far as the library path, which would
// climb out of the libraries folder.
TEST_F(JavaCommand, MissingIdOrMainClassFailsBeforeWriting) {
    const struct {
        std::string_view version, error;
    } cases[] = {
        {R"({"mainClass":"M"})", "The version file has no id"},
        {R"({"id":"x"})", "The version file has no mainClass"},
        {R"({"id":"x","mainClass":"M","libraries":[{"downloads":{"artifact":{"path":"../../evil.jar"}}}]})",
         "Unsafe path ../../evil.jar in the version file"},
    };
    for (const auto& c : cases) {
        auto command = mojang::java_game_command(parse(c.version), inputs());
        ASSERT_FALSE(command);
        EXPECT_EQ(command.error().message(), c.error);
    }
    // The natives folder from inputs() lies under this path, so after three refusals nothing has
    // been created there.
    EXPECT_FALSE(std::filesystem::exists(mc / "minecraft/natives"));
}

}  // namespace
