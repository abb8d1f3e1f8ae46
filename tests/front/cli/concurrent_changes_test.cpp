// Launchers run side by side change the same files: settings.json,
// accounts.json, servers.dat, servers.json and options.txt. Each round
// starts every run at once on a fresh data root and checks that no run's
// change is lost and that none failed; a held change lock makes a run wait,
// and gives up with a clear sentence when it is held too long.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/file_change.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "server_list/server_list.hpp"
#include "support/fake_mojang.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;
using namespace std::chrono_literals;

// Sets launcher processes against each other on one file, then reads the file and compares it with
// the sum of all their changes. Root and ConcurrentServers give the runs a private set of folders;
// run_together starts the competing runs, and the checks begin when they have ended. The two
// ChangeLock tests take the lock from the test process instead, so the waiting itself can be seen.
// A lost update depends on timing and may not show in a single try, which is why the races are
// repeated.
constexpr int rounds = 4;

// Replaces the old contents, and the file is closed by the end of the statement, before a launcher
// can read it. Binary mode keeps zip data unchanged.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file and one that doesn't parse both give a default Value, so the lookups that follow
// report a missing member and the test goes on to its expectations.
json::Value read_json(const fs::path& path) {
    auto text = platform::read_text(path);
    if (!text) return json::Value();
    return json::parse(*text).value_or(json::Value());
}

// address(3) is "s3.example".
std::string address(int n) { return "s" + std::to_string(n) + ".example"; }

// "(none)" stands for a member that is missing or isn't a string, so a failed comparison shows a
// plain word.
std::string text_of(const json::Value& value, std::string_view name) {
    const auto* member = value.find(name);
    return member && member->as_string() ? std::string(*member->as_string()) : std::string("(none)");
}

// A fresh data root for one round.
struct Root {
    // The members below are built from one another in declaration order, and canonical needs a
    // folder that exists, so dir comes first.
    support::TempDir dir;
    // Links in the temporary path are resolved once here, so that the paths built from it match
    // those the launcher prints in its messages.
    fs::path base = fs::canonical(dir.path());
    fs::path launcher = base / "launcher";
    fs::path game = base / "game";
    std::map<std::string, std::string> env{{"HOME", (base / "home").string()},
                                           {"TORVANE_HOME", game.string()},
                                           {"TORVANE_LAUNCHER_HOME", launcher.string()},
                                           {"TORVANE_NO_KEYCHAIN", "1"},
                                           {"TORVANE_LAUNCHER_TRASH", (base / "trash").string()}};

    support::Ran run(const Words& args) const { return support::run_program(support::launcher_path(), args, env); }
    // Every run succeeded.
    void together(const std::vector<Words>& runs) const {
        // Results come back in the order of runs, so ran[i] belongs to runs[i] and a failure can
        // name its command.
        const auto ran = support::run_together(support::launcher_path(), runs, env);
        for (std::size_t i = 0; i < ran.size(); ++i)
            EXPECT_EQ(ran[i].exit_code, 0) << testing::PrintToString(runs[i]) << "\n" << ran[i].err;
    }
};

TEST(ConcurrentChanges, SettingsKeepEveryRunsChange) {
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Built inside the loop, so each round starts without a settings.json and a value from an
        // earlier round can't hide a lost one.
        Root r;
        // Each run changes a different setting in the same settings.json. A run that read the file
        // before another one saved it, and then wrote its own copy, would drop the other's
        // setting, and a check below would miss it.
        r.together({{"settings", "proxy", "http://proxy.example:3128"},
                    {"settings", "keep-versions", "5"},
                    {"settings", "while-playing", "minimize"},
                    {"settings", "opening-animation", "off"},
                    {"settings", "prune-old-versions", "off"},
                    {"game-args", "--demo"},
                    {"desktop-entry", "--remove"}});
        const auto saved = read_json(r.launcher / "settings.json");
        EXPECT_EQ(text_of(saved, "proxy"), "http://proxy.example:3128");
        EXPECT_EQ(text_of(saved, "while_playing"), "minimize");
        EXPECT_EQ(text_of(saved, "game_args"), "--demo");
        // -1 means absent or not a whole number; as_u64 can't give it for a stored value as small
        // as these.
        const auto number = [&](std::string_view name) {
            const auto* v = saved.find(name);
            return v && v->as_u64() ? static_cast<int>(*v->as_u64()) : -1;
        };
        // Keeps "absent" apart from "false": the settings turned off must really be written to the
        // file, not just be missing from it.
        const auto flag = [&](std::string_view name) {
            const auto* v = saved.find(name);
            return v && v->as_bool() ? std::optional(*v->as_bool()) : std::nullopt;
        };
        EXPECT_EQ(number("keep_versions"), 5);
        // The command's sense is reversed in the file: opening-animation off is saved as
        // skip_opening true.
        EXPECT_EQ(flag("skip_opening"), true);
        EXPECT_EQ(flag("prune_old_versions"), false);
        EXPECT_EQ(flag("desktop_entry"), false);
        // The lock must not leave a file of this name beside the settings.
        EXPECT_FALSE(fs::exists(r.launcher / "settings.json.lock"));
    }
}

TEST(ConcurrentChanges, AccountsKeepEveryName) {
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        Root r;
        // Added before the race, because the select and skin runs below need Alex to exist
        // whichever run goes first.
        ASSERT_EQ(r.run({"account", "offline", "Alex"}).exit_code, 0);
        r.together({{"account", "offline", "Steve"},
                    {"account", "offline", "Noor"},
                    {"account", "offline", "Kai"},
                    {"account", "select", "Alex"},
                    {"account", "skin", "Alex", "--model", "slim"}});
        std::set<std::string> names;
        const auto saved = read_json(r.launcher / "accounts.json");
        if (const auto* offline = saved.find("offline"); offline && offline->as_array())
            for (const auto& name : *offline->as_array())
                if (name.as_string()) names.insert(std::string(*name.as_string()));
        // Compared as a set, since the order in which the racing runs save their names isn't
        // fixed. Alex, saved before the race, has to survive it too.
        EXPECT_EQ(names, (std::set<std::string>{"Alex", "Steve", "Noor", "Kai"}));
        const auto* looks = saved.find("looks");
        const auto* alex = looks ? looks->find("alex") : nullptr;  // looks go by the lower-case name
        EXPECT_EQ(alex ? text_of(*alex, "model") : "(no look)", "slim");
    }
}

TEST(ConcurrentChanges, MultiplayerAddKeepsEveryServer) {
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        Root r;
        fs::create_directories(r.game);
        std::vector<Words> runs;
        std::set<std::string> added;
        for (int n = 0; n < 5; ++n) {
            runs.push_back({"multiplayer", "add", address(n)});
            added.insert(address(n));
        }
        r.together(runs);
        std::set<std::string> listed;
        // Read back with the launcher's own server list code, so a file damaged by overlapping
        // writes would fail here as well.
        for (const auto& entry : server_list::copy_server_list(server_list::load_server_list(r.game)))
            listed.insert(entry.ip);
        EXPECT_EQ(listed, added);
        // Anything beside the list and its backup, such as a temporary file or a lock file, counts
        // as left behind by a run.
        for (const auto& entry : fs::directory_iterator(r.game)) {
            const auto name = entry.path().filename().string();
            EXPECT_TRUE(name == "servers.dat" || name == "servers.dat_old") << name;
        }
    }
}

TEST(ConcurrentChanges, PacksOnKeepsEveryChoice) {
    // One root serves all the rounds: the packs don't change, and only options.txt is reset each
    // time.
    Root r;
    const std::string mcmeta = R"({"pack":{"pack_format":34,"description":"Soft"}})";
    const std::vector<std::string> packs = {"a.zip", "b.zip", "c.zip", "d.zip"};
    for (const auto& pack : packs) put(r.game / "resourcepacks" / pack, support::make_zip({{"pack.mcmeta", mcmeta}}));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Puts the file back to a state without any of the four packs, so each round has to add
        // them all again.
        put(r.game / "options.txt", "fov:0.5\nresourcePacks:[\"vanilla\"]\n");
        std::vector<Words> runs;
        for (const auto& pack : packs) runs.push_back({"packs", "on", pack});
        r.together(runs);
        const auto text = platform::read_text(r.game / "options.txt").value_or("");
        for (const auto& pack : packs) EXPECT_NE(text.find("\"file/" + pack + "\""), std::string::npos) << text;
        // The unrelated first line must outlive four rewrites of the file.
        EXPECT_TRUE(text.starts_with("fov:0.5\n")) << text;
    }
}

// `servers create` with the scripted stand-in as the server program; the
// server runtime is set up by a first create, so the runs overlap on the list.
class ConcurrentServers : public ::testing::Test {
protected:
    // Lays out versions/v1 as an installed build, matching the `--version v1` that create()
    // passes, so the runs can use it as it stands. The scripted answers cover the two server
    // calls: init writes a server.toml, and config prints the ports as JSON.
    void SetUp() override {
        program.install_as(build / platform::server_program);
        program.install_as(build / platform::client_program);
        put(build / ".installed", "");
        put(build / ".local/torvane-client/26.3/torvane-resources.json", "[]");
        program.answer(R"({"init": {"write": {"server.toml": "[world]\n"}},
            "config": {"stdout": "{\"server\": {\"port\": 25565}, \"panel\": {\"bind\": \"127.0.0.1:8130\"}}"}})");
    }
    std::map<std::string, std::string> env() const {
        return {{"HOME", temp.path().native()},
                {"TORVANE_HOME", (temp / "game").native()},
                {"TORVANE_LAUNCHER_HOME", home.native()},
                {"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_TEST_LOOPBACK", "1"},
                {"SCRIPTED_PROGRAM", program.variable()},
                {"PATH", "/usr/bin:/bin"}};
    }
    // Runs differ only in the name, so what they compete for is the shared list of servers.
    static Words create(const std::string& name) {
        return {"servers", "create", "--name", name, "--accept-eula", "--version", "v1"};
    }

    // home, build and program are made from the members above them, so this order has to stay.
    support::TempDir temp;
    fs::path home = temp / "launcher";
    fs::path build = home / "versions/v1";
    support::Scripted program{temp / "script"};
};

TEST_F(ConcurrentServers, CreateKeepsEveryServerListed) {
    auto first = support::run_program(support::launcher_path(), create("First"), env());
    ASSERT_EQ(first.exit_code, 0) << first.err;
    // Grows through all the rounds, because home is kept for the whole test: 5 names after the
    // first round, 17 after the fourth.
    std::set<std::string> expected{"First"};
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<Words> runs;
        for (int n = 0; n < 4; ++n) {
            // The round and the run number make each name unique: run 3 of round 2 creates "S23".
            // Both are single digits, so two pairs can't give the same text.
            const std::string name = "S" + std::to_string(round) + std::to_string(n);
            runs.push_back(create(name));
            expected.insert(name);
        }
        const auto ran = support::run_together(support::launcher_path(), runs, env());
        for (const auto& one : ran) EXPECT_EQ(one.exit_code, 0) << one.err;
        std::set<std::string> listed;
        const auto saved = read_json(home / "servers.json");
        if (const auto* list = saved.as_array())
            for (const auto& entry : *list) listed.insert(text_of(entry, "name"));
        // Full equality also catches a server from an earlier round that a later one dropped.
        EXPECT_EQ(listed, expected);
    }
}

// A run that finds a file's change lock held waits for it, and goes on once
// the holder lets go, with the file as the holder left it.
TEST(ChangeLock, RunsWaitWhileTheLockIsHeld) {
    Root r;
    const std::string mcmeta = R"({"pack":{"pack_format":34,"description":"Soft"}})";
    put(r.game / "resourcepacks" / "a.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    fs::create_directories(r.launcher);
    // Encodes a servers.dat in memory, with each address also used as the entry's name, so the
    // holder can write it while the run waits.
    const auto servers = [](std::vector<std::string> addresses) {
        server_list::Entries entries;
        for (const auto& a : addresses) entries.push_back(server_list::new_server_compound(a, a));
        return server_list::encode_server_list(entries).value();
    };
    // file is what gets locked, run is the command that wants to change it, holder_writes is what
    // the test saves there while holding the lock, and check looks at the result after both
    // changes.
    struct Case {
        fs::path file;
        Words run;
        std::string holder_writes;
        std::function<void(const fs::path&)> check;
    };
    // Each holder_writes contains something that the run's own change must leave in place. For
    // options.txt the holder saves vanilla and b.zip, and the run then has to append a.zip to
    // those. A run that read the file before it got the lock would write back a list without
    // b.zip.
    const std::vector<Case> cases = {
        {r.launcher / "settings.json", {"settings", "keep-versions", "7"}, R"({"game_args": "--demo"})",
         [](const fs::path& file) {
             const auto saved = read_json(file);
             EXPECT_EQ(text_of(saved, "game_args"), "--demo");
             EXPECT_NE(saved.find("keep_versions"), nullptr);
         }},
        {r.launcher / "accounts.json", {"account", "offline", "Steve"}, R"({"accounts": [], "offline": ["Alex"]})",
         [](const fs::path& file) {
             const auto saved = read_json(file);
             const auto* offline = saved.find("offline");
             ASSERT_TRUE(offline && offline->as_array());
             EXPECT_EQ(offline->as_array()->size(), 2u);
         }},
        {r.game / "servers.dat", {"multiplayer", "add", "b.example"}, servers({"a.example"}),
         [&](const fs::path&) {
             std::vector<std::string> listed;
             for (const auto& e : server_list::copy_server_list(server_list::load_server_list(r.game)))
                 listed.push_back(e.ip);
             EXPECT_EQ(listed, (std::vector<std::string>{"a.example", "b.example"}));
         }},
        {r.game / "options.txt", {"packs", "on", "a.zip"}, "resourcePacks:[\"vanilla\",\"file/b.zip\"]\n",
         [](const fs::path& file) {
             EXPECT_EQ(platform::read_text(file).value_or(""),
                       "resourcePacks:[\"vanilla\",\"file/b.zip\",\"file/a.zip\"]\n");
         }},
    };
    std::vector<platform::ChangeLock> held;
    std::vector<platform::Process> waiting;
    for (const auto& c : cases) {
        // Taken before the run is started; the other way round, a quick run could finish without
        // meeting the lock.
        auto lock = platform::lock_for_change(c.file);
        ASSERT_TRUE(lock) << lock.error().message();
        // Moved into held so that the lock outlives this pass of the loop.
        held.push_back(std::move(*lock));
        platform::Command command;
        command.argv = {support::launcher_path()};
        command.argv.insert(command.argv.end(), c.run.begin(), c.run.end());
        // Names the environment from scratch, passes on just the sanitizer settings and TMPDIR
        // where they are set, and adds the root's variables last so that those win.
        command.environment = {{"PATH", "/usr/bin:/bin"}};
        for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TMPDIR"})
            if (const char* value = std::getenv(keep)) command.environment[keep] = value;
        for (const auto& [name, value] : r.env) command.environment[name] = value;
        command.out = platform::Stdio::Pipe;
        command.err = platform::Stdio::Pipe;
        auto started = platform::start(std::move(command));
        ASSERT_TRUE(started);
        waiting.push_back(std::move(*started));
    }
    // Gives the runs time to start and reach their locks; with too short a pause, a run that never
    // waits could still look as if it were waiting. It must also stay below platform::change_wait,
    // after which a run gives up.
    std::this_thread::sleep_for(1500ms);
    // First the run must still be alive, then the holder's contents go in. The write has to happen
    // while the lock is held, so the run can't read the file before it is complete.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(waiting[i].try_wait()) << cases[i].file << ": the run did not wait for the lock";
        ASSERT_TRUE(platform::write_atomically(cases[i].file, cases[i].holder_writes));
    }
    // Destroys the locks and so lets all the runs go on. It has to come before the waits below, or
    // the runs would give up with an error.
    held.clear();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        // The limit turns a run that hangs into a failed test.
        const auto done = waiting[i].wait(20s);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status.code, 0) << done->err;
        // An ASSERT inside a check returns from that lambda alone, so the remaining cases are
        // still looked at.
        cases[i].check(cases[i].file);
    }
}

TEST(ChangeLock, ARunGivesUpWhenTheLockIsHeldTooLong) {
    Root r;
    // The folder has to exist before the lock for a file in it is taken; servers.dat itself isn't
    // made.
    fs::create_directories(r.game);
    const auto file = r.game / "servers.dat";
    // Stays in scope to the end of the test, so the run never gets the lock.
    auto held = platform::lock_for_change(file);
    ASSERT_TRUE(held);
    const auto started = std::chrono::steady_clock::now();
    auto ran = r.run({"multiplayer", "add", "late.example"});
    // Only the lower limit is checked: the run must use its full waiting time before it gives up,
    // while a slow machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - started, platform::change_wait);
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_EQ(ran.err, "error: Could not save the server list: " + file.string() +
                           " is being changed by another launcher; try again\n");
    // Neither taking the lock nor the failed run may create the list.
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
