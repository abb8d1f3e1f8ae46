// `play` of a Torvane instance run as the built launcher: the stand-in client
// records how the runtime slot started it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "instances/instances.hpp"
#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

class PlayTorvane : public ::testing::Test {
protected:
    // The nested folder comes first because it also creates the build folder, which the copied
    // client and the files after it need as their parent.
    void SetUp() override {
        fs::create_directories(build / ".local/torvane-client/26.3");
        fs::copy_file(STAND_IN_CLIENT, build / platform::client_program);
        put(build / "research-lock.json", "{}");
        put(build / ".local/torvane-client/26.3/torvane-resources.json", "[]");
        support::put_resource_groups(build / ".local/torvane-client/26.3");
        put(build / ".installed", "");
        fs::create_directories(home / "game");
    }
    // Replaces a file that is already there but creates no folders, and a stream that can't open
    // throws nothing. So the parent folder has to exist before the call. Binary mode keeps the
    // bytes as given on every platform.
    static void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    support::Ran launcher(const std::vector<std::string>& args, std::map<std::string, std::string> extra = {}) {
        std::map<std::string, std::string> env = {{"HOME", home.path().native()},
                                                  {"TORVANE_HOME", (home / "game").native()},
                                                  {"TORVANE_LAUNCHER_HOME", (home / "launcher").native()},
                                                  {"TORVANE_NO_KEYCHAIN", "1"},
                                                  {"TORVANE_GITHUB_TOKEN", "ghp_secret"},
                                                  {"STAND_IN_RECORD", record.native()},
                                                  {"PATH", "/usr/bin:/bin"}};
        // Assigned after the defaults, so a test's value wins over the fixture's for the same
        // name, and a new name such as STAND_IN_EXIT is simply added.
        for (auto& [k, v] : extra) env[k] = v;
        return support::run_program(support::launcher_path(), args, env);
    }
    // Call it only after a run in which the client started: the file and its parse are both
    // dereferenced without a check. It reads the file afresh each time.
    json::Value recorded() const { return json::parse(*platform::read_bytes(record)).value(); }
    std::vector<std::string> argv() const {
        std::vector<std::string> out;
        // The parsed value needs a name here: the loop walks an array inside it, and a temporary
        // would be gone before the first pass.
        const json::Value all = recorded();
        for (const auto& word : *all.find("argv")->as_array()) out.push_back(*word.as_string());
        return out;
    }

    // Declared before build and record, whose initializers use it; members are initialized in
    // declaration order.
    support::TempDir home;
    fs::path build = home / "launcher/versions/v2026.1.1";
    fs::path record = home / "record.json";
};

TEST_F(PlayTorvane, ArgumentsInOrderFromTheSlotAndTheGamesOwnEnd) {
    ASSERT_EQ(launcher({"instance", "create", "T"}).exit_code, 0);
    ASSERT_EQ(launcher({"account", "offline", "Steve"}).exit_code, 0);
    auto played = launcher({"play", "--instance", "T", "--version", "v2026.1.1", "--world", "W", "--creative", "--arg",
                            "--x", "--arg", "y"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    auto words = argv();
    // Guards the iterator arithmetic below: seven words for the tail, the program itself, and at
    // least one word between them.
    ASSERT_GE(words.size(), 9u);
    EXPECT_NE(words[0].find("/run/"), std::string::npos) << words[0] << ": the client runs from its slot";
    // Three words come from --world W --creative, two from the --arg pair and two from the
    // account, which makes seven. What stands between the program and these is left open, so the
    // runtime slot may add words there.
    std::vector<std::string> tail(words.end() - 7, words.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"--world", "W", "--creative", "--x", "y", "--name", "Steve"}));
    const json::Value all = recorded();
    const json::Value& env = *all.find("env");
    // The instance was created as T but its id is t, which also names its folder under instances
    // and its key in the instances file.
    EXPECT_EQ(*env.find("INST_ID")->as_string(), "t");
    EXPECT_FALSE(env.find("INST_JAVA"));
    // The fixture hands this variable to the launcher on each run, so its absence here shows that
    // the launcher drops it before starting the client.
    EXPECT_FALSE(env.find("TORVANE_GITHUB_TOKEN"));
    EXPECT_EQ(*env.find("TORVANE_HOME")->as_string(), (home / "game/instances/t").native());

    // The game's exit code is the command's, and its play time is still recorded.
    auto failed = launcher({"play", "--instance", "T", "--version", "v2026.1.1"}, {{"STAND_IN_EXIT", "3"}});
    // The client's 3 appears only in the error line; the launcher itself exits with 1.
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_TRUE(failed.err.ends_with("error: Exited with 3\n")) << failed.err;
    EXPECT_TRUE(instances::read_instances_file(home / "launcher").at("t").last_played);

    // A failing pre-launch command: the client never runs.
    instances::Roots roots{home / "game", home / "launcher"};
    ASSERT_TRUE(instances::set_instance_launch_hooks(roots, "T", "exit 3", "", "", {}));
    // The earlier runs left a record, which would make the check that the client never ran fail.
    fs::remove(record);
    auto stopped = launcher({"play", "--instance", "T", "--version", "v2026.1.1"});
    EXPECT_EQ(stopped.exit_code, 1);
    EXPECT_NE(stopped.err.find("The pre-launch command failed (exit 3), so the game did not start.\n"), std::string::npos)
        << stopped.err;
    EXPECT_FALSE(fs::exists(record));

    EXPECT_EQ(launcher({"play", "--instance", "T", "--account", "Nobody"}).err,
              "error: No signed-in account Nobody. See `torvane-launcher account`.\n");
}

TEST_F(PlayTorvane, RevokedRegistryContentIsNamedBeforeTheGameStarts) {
    // A shader pack from the registry whose project is taken down, known
    // from the disk cache; the registry's own index is a local file.
    installed::Entry shader;
    shader.source = content::SourceId::Torvane;
    shader.project = "shiny";
    shader.title = "Shiny";
    shader.kind = installed::Kind::Shader;
    shader.file = "shaderpacks/shiny.zip";
    // SHA-512 is 512 bits, written as 128 hexadecimal digits of 4 bits each, so the made-up
    // checksum has the right length.
    shader.checksum = "SHA-512:" + std::string(128, 'f');
    ASSERT_TRUE(content::write_installed_entries(std::vector{shader}, home / "game"));
    auto index = registry_fixture::index({});
    // The id matches the installed entry's project, and that is what ties the two together. The
    // message then joins the entry's title to this reason: Shiny, then stolen art.
    index.revoked.push_back({"shiny", std::nullopt, "stolen art.", ""});
    fs::create_directories(home / "game/mod-browser");
    put(home / "game/mod-browser/torvane-index.json", registry_fixture::index_text(index));
    put(home / "index.json", registry_fixture::index_text(index));
    ASSERT_EQ(launcher({"account", "offline", "Steve"}).exit_code, 0);
    // No instance is named, so the game folder itself is played, where the shader entry was
    // written.
    auto played = launcher({"play", "--version", "v2026.1.1"}, {{"TORVANE_MOD_INDEX", (home / "index.json").native()}});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    EXPECT_NE(played.err.find("Shiny was taken down: stolen art. Remove it.\n"), std::string::npos) << played.err;
    EXPECT_TRUE(fs::exists(record)) << "the game still starts";
}

TEST_F(PlayTorvane, JoinChecksTheInviteBeforeTheGameStarts) {
    ASSERT_EQ(launcher({"instance", "create", "T"}).exit_code, 0);
    ASSERT_EQ(launcher({"account", "offline", "Steve"}).exit_code, 0);
    const std::pair<const char*, const char*> refused[] = {
        {"abcu-efgh", "That isn't an invite code: codes are letters and digits in groups."},
        {"00000000Z", "The code has a typo: copy it again from your friend's message."},
    };
    // These cases must run before the accepted code: no client has started yet in this test, so a
    // record could only come from a refused join.
    for (const auto& [code, message] : refused) {
        auto played = launcher({"play", "--instance", "T", "--version", "v2026.1.1", "--join", code});
        EXPECT_EQ(played.exit_code, 1) << code;
        // All of standard error is compared, so the account is settled and announced before the
        // invite is refused.
        EXPECT_EQ(played.err, fmt::format("Playing offline: Steve\nerror: {}\n", message)) << code;
        EXPECT_FALSE(fs::exists(record)) << code << ": the game must not start";
    }
    // The leading space and the one in the middle are dropped: " abcd efgh" reaches the client as
    // friend:abcdefgh.
    auto joined = launcher({"play", "--instance", "T", "--version", "v2026.1.1", "--join", " abcd efgh"});
    ASSERT_EQ(joined.exit_code, 0) << joined.err;
    auto words = argv();
    auto at = std::find(words.begin(), words.end(), "--server");
    ASSERT_NE(at, words.end());
    ASSERT_NE(at + 1, words.end());
    EXPECT_EQ(at[1], "friend:abcdefgh");
}

TEST_F(PlayTorvane, PortsAndInstalledModpacksPlayInTheirOwnHome) {
    // A port with one carried mod that loads, one whose manifest fails its
    // checks, and a staged resource pack.
    const fs::path port = home / "game/ports/hill";
    fs::create_directories(port / "resourcepacks");
    put(port / "pack.json", R"({"name":"Hill","format":"mrpack","minecraft":"1.20.1","loader":"fabric",)"
                            R"("loader_version":"0.15","files":[],"overrides":{},"curseforge_files":0})");
    put(port / "resourcepacks/a.zip", "zip");
    // The first pair is spelled out so that the list's element type can be deduced; the second
    // converts to it. The two manifests differ only in id and api, so api 9 is what keeps bad out.
    for (auto [id, api] : {std::pair{"good", "0.2"}, {"bad", "9"}}) {
        fs::create_directories(port / "mods" / id / "carry");
        put(port / "mods" / id / "carry/torvane-mod.toml",
            fmt::format("id = \"{}\"\nname = \"M\"\nversion = \"1\"\napi = \"{}\"\n", id, api));
    }
    // And one that claims the namespace of the mod before it, and one whose manifest is no TOML.
    fs::create_directories(port / "mods/late/carry");
    put(port / "mods/late/carry/torvane-mod.toml", "id = \"late\"\nname = \"L\"\nversion = \"1\"\napi = \"0.2\"\n"
                                                   "capabilities = [\"registries\"]\nnamespaces = [\"good\"]\n");
    fs::create_directories(port / "mods/broken/carry");
    put(port / "mods/broken/carry/torvane-mod.toml", "id = = 1\n");
    const std::string clash = "late not loaded: mods good and late both use the namespace good";
    // Only the start of the message is fixed, the mod's folder and a colon; the parser's own words
    // after it are not compared.
    const std::string missing = (port / "mods/broken/carry").string() + ": ";
    const fs::path pack = home / "game/torvane-packs/cove";
    fs::create_directories(pack);
    put(pack / "pack.json", R"({"id":"cove","name":"Cove","version":"1","sha256":"00","mods":[]})");
    // Written to the shared game folder before any play, since both the port's and the pack's home
    // are later expected to hold a copy.
    put(home / "game/options.txt", "fov:80\n");
    ASSERT_EQ(launcher({"account", "offline", "Steve"}).exit_code, 0);

    auto listed = launcher({"--json", "instance", "list"});
    // The listed id is the pack's own id, cove, with pack: in front.
    EXPECT_NE(listed.out.find("\"id\": \"pack:cove\",\n    \"name\": \"Cove\",\n    \"kind\": \"pack\""),
              std::string::npos)
        << listed.out;

    auto played = launcher({"play", "--instance", "Hill", "--version", "v2026.1.1"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    auto words = argv();
    auto dev = std::find(words.begin(), words.end(), "--dev-mod");
    ASSERT_NE(dev, words.end());
    EXPECT_EQ(*(dev + 1), (port / "mods/good/carry").native());
    // Of the four mods only good is passed on: bad fails on its api, late on the namespace and
    // broken on its syntax.
    EXPECT_EQ(std::count(words.begin(), words.end(), "--dev-mod"), 1) << "the mod that fails its checks stays out";
    // Each mod left out is told, as the port's list tells it.
    for (const auto& line : {clash, missing, std::string("bad not loaded: ")})
        EXPECT_NE(played.err.find(line), std::string::npos) << line << "\n" << played.err;
    // The list tells them as notes, beside the port's block.
    auto ports = launcher({"modpack", "list"});
    ASSERT_EQ(ports.exit_code, 0) << ports.err;
    EXPECT_NE(ports.out.find("0 portable, 1 carried over\n"), std::string::npos) << ports.out;
    EXPECT_EQ(ports.out.find("Left off"), std::string::npos) << ports.out;
    for (const auto& line : {clash, missing})
        EXPECT_NE(ports.err.find("Left off: " + line), std::string::npos) << line << "\n" << ports.err;
    EXPECT_EQ(*recorded().find("env")->find("TORVANE_HOME")->as_string(), (port / "home").native());
    EXPECT_EQ(*platform::read_bytes(port / "home/resourcepacks/a.zip"), "zip");
    EXPECT_EQ(*platform::read_bytes(port / "home/options.txt"), "fov:80\n");
    EXPECT_TRUE(fs::is_regular_file(port / "profile-resourcepacks.json"));

    auto in_pack = launcher({"play", "--instance", "Cove", "--version", "v2026.1.1"});
    ASSERT_EQ(in_pack.exit_code, 0) << in_pack.err;
    // The record now has to be the second run's: Hill's would still name the port's home.
    EXPECT_EQ(*recorded().find("env")->find("TORVANE_HOME")->as_string(), (pack / "home").native());
    EXPECT_EQ(*platform::read_bytes(pack / "home/options.txt"), "fov:80\n");
}

}  // namespace
