// `servers` and `server` run as the built launcher, with the scripted
// stand-in as torvane-server and torvane-client and a fake panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <fstream>
#include <set>

#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "support/fake_http.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// The parent folders are made first because ofstream doesn't create them. The stream is a
// temporary, so the file is flushed and closed before put returns.
void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The program's answers, looked up by the command it is run with. "init" leaves a server.toml in
// the server's folder, and "config" reports the ports 25565 and 8130, which the next creation has
// to avoid. A command without an entry, such as "backups" in a later test, exits with 0.
constexpr const char* init_and_config = R"({
    "init": {"write": {"server.toml": "[world]\ngame_mode = \"survival\"\n"}},
    "config": {"stdout": "{\"server\": {\"port\": 25565}, \"panel\": {\"bind\": \"127.0.0.1:8130\"}}"}})";

// Gives each test a launcher home of its own with one installed version, v1, whose server and
// client are the same scripted program. Tests set its answers, run the real launcher, then read
// back the calls the program recorded.
class ServersCommand : public ::testing::Test {
protected:
    void SetUp() override {
        program.install_as(build / platform::server_program);
        program.install_as(build / platform::client_program);
        put(build / "research-lock.json", "{}");
        put(build / ".local/torvane-client/26.3/torvane-resources.json", "[]");
        // The marker that makes v1 count as installed. It and the app bundle below belong to the
        // launcher's copy and must not turn up in the server runtime, while lib must.
        put(build / ".installed", "");
        put(build / "Torvane.app/Contents/x", "");
        put(build / "lib/engine.so", "E");
        program.answer(init_and_config);
    }
    support::Ran launcher(const Words& args) const { return support::run_program(support::launcher_path(), args, env()); }
    // The launcher hands its environment on, which is how the program it starts finds its script
    // through SCRIPTED_PROGRAM.
    std::map<std::string, std::string> env() const {
        return {
            {"HOME", temp.path().native()},
            {"TORVANE_HOME", (temp / "game").native()},
            {"TORVANE_LAUNCHER_HOME", home.native()},
            {"TORVANE_NO_KEYCHAIN", "1"},
            {"TORVANE_TEST_LOOPBACK", "1"},
            {"TORVANE_LAUNCHER_TRASH", (temp / "trash").native()},
            {"SCRIPTED_PROGRAM", program.variable()},
            {"PATH", "/usr/bin:/bin"}};
    }
    // `extra` goes after the fixed words. A test that needs the command without --accept-eula has
    // to call launcher() itself.
    support::Ran create(Words extra = {}) const {
        Words args = {"servers", "create", "--accept-eula", "--version", "v1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return launcher(args);
    }
    // The default is the folder that the default name "My server" turns into.
    fs::path folder(const std::string& name = "my-server") const { return home / "servers" / name; }

    // Has to come before the members below: they are initialised from it, and it is destroyed
    // after them.
    support::TempDir temp;
    fs::path home = temp / "launcher";
    fs::path build = home / "versions/v1";
    support::Scripted program{temp / "script"};
};

TEST_F(ServersCommand, CreateSetsUpTheProgramsAndWritesTheServer) {
    auto made = create();
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_EQ(made.out, "Created My server in " + folder().string() + "\n");
    EXPECT_EQ(made.err, "Setting up the server programs from Torvane v1\nWriting the server's settings\n");
    // One list of words for each time the program was started, in order: first init, which makes
    // the folder's settings, then config, which changes them.
    const auto config = program.args();
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config[0], (Words{"--dir", folder().string(), "init", "--yes", "--eula", "--world", "world", "--port",
                                "25565", "--whitelist"}));
    EXPECT_EQ(config[1], (Words{"--dir", folder().string(), "config", "set", "world.game_mode=survival",
                                "world.difficulty=normal", "server.max_players=10", "server.motd=My server",
                                "panel.bind=127.0.0.1:8130"}));
    // The file ends without a newline, unlike the same JSON printed by a command.
    EXPECT_EQ(platform::read_bytes(home / "servers.json").value(),
              "[\n  {\n    \"name\": \"My server\",\n    \"dir\": \"" + folder().string() + "\"\n  }\n]");

    const fs::path runtime = home / "server-runtime";
    // read_symlink gives the target as written, so this also pins that the link holds the full
    // path.
    EXPECT_EQ(fs::read_symlink(runtime / "current"), runtime / "releases/v1");
    std::set<std::string> release, local;
    for (const auto& e : fs::directory_iterator(runtime / "releases/v1")) release.insert(e.path().filename());
    for (const auto& e : fs::directory_iterator(runtime / "releases/v1/.local")) local.insert(e.path().filename());
    // An exact set, so a stray copy of .installed or Torvane.app would fail as surely as a missing
    // program.
    EXPECT_EQ(release, (std::set<std::string>{".local", "lib", "research-lock.json", "torvane-client", "torvane-server"}));
    EXPECT_EQ(local, (std::set<std::string>{"torvane-client"}));
    // The game files are linked into the release and not copied. The check after this one follows
    // the link, so it also shows that the link leads somewhere.
    EXPECT_TRUE(fs::is_symlink(runtime / "releases/v1/.local/torvane-client"));
    EXPECT_TRUE(fs::exists(runtime / "releases/v1/.local/torvane-client/26.3/torvane-resources.json"));

    // The second server: the next folder and ports; players and the first one as operator.
    program.forget_calls();
    auto second = create({"--player", "Alex", "--player", "Sam"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    // The line about setting up the programs is missing because the first creation already did
    // that.
    EXPECT_EQ(second.err, "Writing the server's settings\n");
    const auto calls = program.args();
    // One settings read of the listed server, then init and config.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (Words{"--dir", folder().string(), "config", "--json"}));
    // "My server" is taken, so the folder gets -2. The ports are one past those read from the
    // listed server: 25565 gives 25566, and 8130 gives 8131 for the panel.
    EXPECT_EQ(calls[1], (Words{"--dir", folder("my-server-2").string(), "init", "--yes", "--eula", "--world", "world",
                               "--port", "25566", "--whitelist", "--player", "Alex", "--player", "Sam", "--op", "Alex"}));
    EXPECT_EQ(calls[2].back(), "panel.bind=127.0.0.1:8131");
}

TEST_F(ServersCommand, CreateFailuresAreExplainedAndLeaveNoFolder) {
    struct Case {
        std::string init;  // the init step's answer
        std::string error;
    };
    // How the program's words become an error: an address in use is explained with the port,
    // otherwise the last line is taken, a leading "torvane-server: " is cut and the first letter
    // is raised. So "EULA\neula=true\n" ends as "Eula=true". A program that says nothing gets a
    // fixed sentence.
    const std::vector<Case> cases = {
        {R"({"stderr": "bind: Address in use\n", "exit": 1})",
         "error: Port 25565 is already used by another program (maybe another server). Use a free port instead: friends "
         "then add it to the address.\n"},
        {R"({"stdout": "EULA\neula=true\n", "exit": 1})", "error: Eula=true\n"},
        {R"({"stdout": "torvane-server: bad folder\n", "exit": 1})", "error: Bad folder\n"},
        {R"({"exit": 1})", "error: Torvane-server failed without saying why\n"},
    };
    for (const auto& c : cases) {
        // The settings of the run's own folder cannot be read: "config" fails.
        program.answer(R"({"init": )" + c.init + R"(, "config": {"exit": 2}})");
        auto made = create();
        EXPECT_EQ(made.exit_code, 1) << c.init;
        // Cut at "error:" because progress lines come first, and the first round has one more of
        // them than the rest: it also sets up the programs.
        EXPECT_EQ(made.err.substr(made.err.find("error:")), c.error) << c.init;
        // Matters for the next round too: a folder left behind would take the name my-server.
        EXPECT_FALSE(fs::exists(folder())) << c.init;
    }
    // Written with = so that a value starting with a dash isn't taken for an option. The whole
    // error output is compared, so the name is refused before any progress is printed.
    auto refused = create({"--player=-op"});
    EXPECT_EQ(refused.err, "error: -op is no player name: names have 3 to 16 letters, digits or _.\n");
    auto no_eula = launcher({"servers", "create"});
    EXPECT_EQ(no_eula.err, "error: Running a server needs your agreement to the Minecraft EULA.\n");
}

TEST_F(ServersCommand, ListRunAndForget) {
    EXPECT_EQ(launcher({"servers"}).out, "No server yet: torvane-launcher servers create --accept-eula\n");
    EXPECT_EQ(launcher({"--json", "servers"}).out, "[]\n");
    ASSERT_EQ(create().exit_code, 0);
    const std::string dir = folder().string();

    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{200, {}, R"({"phase": "running"})"});
    // The launcher finds a server's panel through this file in the server's folder: it asks the
    // address for the phase and sends the token along.
    put(folder() / ".torvane/api.json",
        R"({"address": "127.0.0.1:)" + std::to_string(panel.port()) + R"(", "token": "t0k"})");
    EXPECT_EQ(launcher({"servers", "list"}).out, "My server  (" + dir + "): running\n");
    EXPECT_EQ(panel.requests().at(0).header("Authorization"), "Bearer t0k");
    EXPECT_EQ(launcher({"--json", "servers"}).out,
              "[\n  {\n    \"name\": \"My server\",\n    \"dir\": \"" + dir + "\",\n    \"phase\": \"running\"\n  }\n]\n");
    // The panel still answers, but without this file the launcher has no address to ask and calls
    // the server stopped.
    fs::remove(folder() / ".torvane/api.json");
    EXPECT_EQ(launcher({"servers"}).out, "My server  (" + dir + "): stopped\n");

    program.forget_calls();
    // Everything after -- belongs to the server program, so this --json reaches it and doesn't
    // change the launcher's own output. The server is named by its title here and by its folder in
    // the next run.
    auto ran = launcher({"servers", "run", "My server", "--", "backups", "--json"});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(program.args().back(), (Words{"--dir", dir, "backups", "--json"}));
    program.answer(R"({"status": {"stdout": "up\n", "exit": 3}})");
    auto failed = launcher({"servers", "run", dir, "--", "status"});
    // The program's output is passed on even though it failed; the launcher adds just its own line
    // about the exit code, on the error stream.
    EXPECT_EQ(failed.out, "up\n");
    EXPECT_EQ(failed.err, "error: torvane-server exited with 3\n");
    EXPECT_EQ(launcher({"servers", "run", "x", "--", "status"}).err,
              "error: No server called x: `torvane-launcher servers` lists them\n");

    // With --json the entry it took off the list, as one document.
    auto forgot = launcher({"--json", "servers", "forget", "My server"});
    EXPECT_EQ(forgot.out, "{\n  \"name\": \"My server\",\n  \"dir\": \"" + dir + "\"\n}\n") << forgot.err;
    // Forgetting touches the list and nothing else: the settings that init wrote are still there.
    EXPECT_TRUE(fs::exists(folder() / "server.toml"));
    EXPECT_EQ(platform::read_bytes(home / "servers.json").value(), "[]");
}

// Killed while it copies the world: the half-made folder is on no list, and the
// next creation sweeps it and takes its name; one still being made stays.
TEST_F(ServersCommand, AKilledCreationLeavesNothingTheNextOneTripsOver) {
    ASSERT_EQ(create().exit_code, 0);  // the programs set up
    const fs::path world = temp / "World";
    put(world / "level.dat", "level");
    // 8 MiB, so that the copy runs into the file size limit in one round and lasts long enough to
    // be caught halfway in the other.
    put(world / "region" / "r.0.0.mca", std::string(8 << 20, 'r'));
    const Words args = {"servers", "create", "--accept-eula", "--name", "Kill test", "--copy-world", world.string()};
    // True once the first bytes of the region file have arrived. On a missing file file_size
    // returns the largest number there is, which is above 0, so the error code has to be checked
    // too; it is read second, after the call has set it.
    const auto copying = [&] {
        std::error_code ec;
        return fs::file_size(folder("kill-test") / "world" / "region" / "r.0.0.mca", ec) > 0 && !ec;
    };
    struct Kill {
        std::string how;
        std::function<support::Ran()> run;
    };
    const Kill kills[] = {
        {"file size limit", [&] { return support::run_program_with_file_limit(support::launcher_path(), args, env(), 1024); }},
        {"SIGKILL", [&] { return support::run_program_signalled_when(support::launcher_path(), args, env(), copying, SIGKILL); }},
    };
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.how);
        auto killed = kill.run();
        // A process ended by a signal is reported as 128 plus its number, so SIGKILL gives 137. An
        // ordinary failure would stay below and mean that the launcher had cleaned up by itself.
        ASSERT_GT(killed.exit_code, 128) << killed.err;
        EXPECT_EQ(launcher({"--json", "servers"}).out.find("Kill test"), std::string::npos);
        // The very same command, so it wants the very name that the half-made folder occupies.
        auto again = launcher(args);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(again.out, "Created Kill test in " + folder("kill-test").string() + "\n");
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(home / "servers")) names.insert(e.path().filename());
        // An exact set: the dead folder was swept and not dodged with a name such as kill-test-2.
        EXPECT_EQ(names, (std::set<std::string>{"my-server", "kill-test"}));
        EXPECT_FALSE(fs::exists(folder("kill-test") / ".torvane-creating"));
        // The full size shows that the world was copied afresh and the cut file was not kept.
        EXPECT_EQ(fs::file_size(folder("kill-test") / "world" / "region" / "r.0.0.mca"), 8u << 20);
        auto forgot = launcher({"servers", "forget", "Kill test"});
        ASSERT_EQ(forgot.exit_code, 0) << forgot.err;
        EXPECT_EQ(forgot.out, "Kill test is off the list; its folder stays in " + folder("kill-test").string() + "\n");
        // forget leaves the folder, so it is deleted here to free the name for the second way of
        // being killed.
        fs::remove_all(folder("kill-test"));
    }
    // A creation under way holds its mark: another run leaves its folder alone.
    fs::create_directories(folder("busy"));
    // The lock tells the two cases apart: a killed launcher's lock goes with its process, while
    // this one is held by the living test, so the mark alone doesn't make a folder rubbish.
    auto held = platform::open_locked(folder("busy") / ".torvane-creating", platform::LockMode::Exclusive);
    ASSERT_TRUE(held);
    ASSERT_EQ(launcher(args).exit_code, 0);
    EXPECT_TRUE(fs::exists(folder("busy") / ".torvane-creating"));
}

// A list that can't be read is named on the first read, with where its copy is kept.
TEST_F(ServersCommand, AnUnreadableListIsNamedAndKept) {
    const fs::path file = home / "servers.json";
    // JSON that breaks off after a key, as a partly written file would.
    put(file, "[{\"name\": ");
    const auto listed = launcher({"servers"});
    // An unreadable list is a warning and not a failure: the command goes on with an empty list.
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.err, "Torvane: " + file.string() +
                              " could not be read, so the hosted servers it named are not listed until they are added "
                              "again; it is kept as " + file.string() + ".broken.\n");
    // concat appends ".broken" to the file name itself, where / would make it a file inside
    // servers.json. It changes the path it is called on, hence the copy.
    EXPECT_EQ(platform::read_bytes(fs::path(file).concat(".broken")).value(), "[{\"name\": ");
}

TEST_F(ServersCommand, SetUpNamesTheVersionServersRun) {
    EXPECT_EQ(launcher({"servers", "set-up", "--version", "v9"}).err, "error: v9 is not installed.\n");
    auto first = launcher({"servers", "set-up", "--version", "v1"});
    EXPECT_EQ(first.out, "Servers run Torvane v1\n") << first.err;
    // Another version refreshes the game files; the programs set up first stay.
    put(home / "versions/v2" / platform::server_program, "");
    put(home / "versions/v2/.installed", "");
    put(home / "versions/v2/research-lock.json", "{}");
    // Differs from the "[]" of v1, so the last check can tell whose game files are in use.
    put(home / "versions/v2/.local/torvane-client/26.3/torvane-resources.json", R"(["v2"])");
    auto second = launcher({"--json", "servers", "set-up", "--version", "v2"});
    // The answer names the version of the programs, which is still v1, even though v2 was asked
    // for and its game files were taken.
    EXPECT_EQ(second.out, "{\n  \"runtime\": \"v1\"\n}\n") << second.err;
    EXPECT_EQ(platform::read_bytes(home / "server-runtime/game-files/torvane-client/26.3/torvane-resources.json").value(),
              R"(["v2"])");
}

TEST_F(ServersCommand, ThePlainServerNeedsTheEula) {
    const fs::path dir = temp / "plain";
    auto refused = launcher({"server", "--dir", dir.string(), "--version", "v1"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err,
              "error: Running a server needs your agreement to the Minecraft EULA (https://aka.ms/MinecraftEULA). Accept "
              "it to continue.\n");
    // The refusal comes before the program is started even once.
    EXPECT_TRUE(program.calls().empty());

    auto ran = launcher({"server", "--dir", dir.string(), "--version", "v1", "--accept-eula"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(platform::read_bytes(dir / "eula.txt").value(),
              "#By changing the setting below to TRUE you are indicating your agreement to our EULA "
              "(https://aka.ms/MinecraftEULA).\neula=true\n");
    const auto calls = program.calls();
    ASSERT_EQ(calls.size(), 1u);
    // This command runs the game client in its dedicated mode, not torvane-server, and starts it
    // inside the server's folder.
    EXPECT_EQ(*calls[0].find("program")->as_string(), "torvane-client");
    EXPECT_EQ(*calls[0].find("cwd")->as_string(), dir.string());
    const auto args = program.args()[0];
    // Looked up one by one, so other arguments and their order are left open.
    EXPECT_NE(std::find(args.begin(), args.end(), "--dedicated"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "--nogui"), args.end());
}

}  // namespace

namespace {

// A world bigger than the disk the servers live on: the copy says the disk is
// full, naming the file, and takes its half-made server folder away.
TEST_F(ServersCommand, AFullDiskIsNamedAndLeavesNoServerFolder) {
    const fs::path world = temp / "game" / "saves" / "Big";
    put(world / "level.dat", "L");
    // 524,288 bytes in one file, more than the small disk below can take, while level.dat still
    // fits. So the copy fails at this file, and the error has to name it.
    put(world / "region" / "r.0.0.mca", std::string(512 * 1024, 'r'));
    // The small disk is mounted over this folder, so it must exist beforehand.
    fs::create_directories(home / "servers");
    // This local map hides the fixture's env() for the rest of the test.
    const std::map<std::string, std::string> env = {{"HOME", temp.path().native()},
                                                    {"TORVANE_HOME", (temp / "game").native()},
                                                    {"TORVANE_LAUNCHER_HOME", home.native()},
                                                    {"TORVANE_NO_KEYCHAIN", "1"},
                                                    {"TORVANE_TEST_LOOPBACK", "1"},
                                                    {"SCRIPTED_PROGRAM", program.variable()},
                                                    {"PATH", "/usr/bin:/bin"}};
    auto full = support::run_program_on_small_disk(
        support::launcher_path(), {"servers", "create", "--accept-eula", "--version", "v1", "--copy-world", world.string()},
        env, (home / "servers").string(), 128);
    // An empty result means that the disk couldn't be mounted, which says nothing about the
    // launcher, so the test is skipped and not failed.
    if (!full) GTEST_SKIP() << "this machine cannot mount a small tmpfs for a test";
    EXPECT_EQ(full->ran.exit_code, 1) << full->ran.out;
    // rfind goes to the last "error: ", past the progress printed before it. If there is none,
    // substr throws and the test fails.
    const std::string said = full->ran.err.substr(full->ran.err.rfind("error: "));
    // The world's folder is lowered like a server's name: "Big" is copied into big.
    EXPECT_EQ(said, "error: Couldn't copy the world: " + (folder() / "big" / "region" / "r.0.0.mca").string() +
                        ": No space left on device (os error 28)\n");
    EXPECT_EQ(full->left, std::vector<std::string>{});
    // The list lies outside the small disk and had room, so its absence shows that the server is
    // not listed before its world is copied.
    EXPECT_FALSE(fs::exists(home / "servers.json"));
}

}  // namespace

namespace {

// A name far longer than a file name may be: the folder is cut to what the
// disk takes, the server keeps its whole name.
TEST_F(ServersCommand, AVeryLongNameGetsAFolderTheDiskTakes) {
    // Ten letters at a time up to 4,000, then the last space is dropped, which leaves a name of
    // 3,999 that doesn't end in a space.
    std::string name;
    while (name.size() < 4'000) name += "Long name ";
    name.pop_back();
    auto made = create({"--name", name});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    std::string slug;
    while (slug.size() < 240) slug += "long-name-";
    // The folder name is cut at 240 characters, under the 255 bytes that common Linux file systems
    // allow. Here 24 times "long-name-" is exactly 240, and dropping the dash at the end leaves
    // 239.
    slug.resize(240);
    while (slug.ends_with('-')) slug.pop_back();
    EXPECT_EQ(made.out, "Created " + name + " in " + folder(slug).string() + "\n");
}

}  // namespace
