// The hosted servers' back end against the scripted stand-in program.
#include <gtest/gtest.h>

#include <csignal>

#include <fstream>

#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "servers/hosting.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using servers::Entry;
using servers::ProblemKind;
using servers::ServerProblem;

// Parent folders are made first, so a test can name a deep path in one call. An existing file is
// emptied before writing, which is how the tests below swap one content for another.
void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
// A missing file reads as "<missing>", so a comparison fails with a readable text and no empty
// optional is opened.
std::string text_of(const fs::path& path) { return platform::read_bytes(path).value_or("<missing>"); }

// GoogleTest builds a new fixture object for each test, so each has its own launcher folder and
// scripted program. The program is not in place until a test calls install(), and
// WithoutTheProgramNothingStarts depends on that.
class Hosting : public ::testing::Test {
protected:
    // The path goes through "current", the folder the server runtime is used from; putting the
    // scripted program here is what makes the launcher count as set up.
    fs::path program_path() const { return home / "server-runtime/current" / platform::server_program; }
    void install() const { program.install_as(program_path()); }
    // An empty server.toml is enough for a folder to count as a server: the deletion test gets
    // past the folder check with this one and is refused on a folder without the file.
    fs::path server_folder(const std::string& name) const {
        const fs::path folder = home / "servers" / name;
        put(folder / "server.toml", "");
        return folder;
    }

    // Keep this order of members: home and program are built from temp, and env asks program for
    // its variable. They are destroyed in reverse, so env goes first and temp last.
    support::TempDir temp;
    fs::path home = temp / "launcher";
    support::Scripted program{temp / "script"};
    // The trash variable points inside the test's own folder, so a deleted server ends up in
    // temp/trash, where the deletion test looks for it and where it also blocks the move.
    support::ScopedEnv env{{"SCRIPTED_PROGRAM", program.variable()},
                           {"TORVANE_TEST_LOOPBACK", "1"},
                           {"TORVANE_LAUNCHER_TRASH", (temp / "trash").string()}};
};

TEST_F(Hosting, TheListIsWrittenInItsLayoutAndKeptInOrder) {
    // Both folders have to exist, because a save drops an entry without a host whose folder is
    // gone. The entry with a host is kept although the test never makes /elsewhere.
    fs::create_directories(home / "a");
    fs::create_directories(home / "b");
    const Entry a{"A \"quoted\" Ünï", home / "a", std::nullopt};
    const Entry far{"Far", "/elsewhere", "box.example"};
    ASSERT_TRUE(servers::save_servers(home, {}));
    // The empty list is two characters with no line end. The longer text below is compared byte
    // for byte too: two-space indents, escaped quotes, Ünï left as it is, and no "host" key when
    // the entry has none.
    EXPECT_EQ(text_of(home / "servers.json"), "[]");
    ASSERT_TRUE(servers::save_servers(home, {a, far}));
    EXPECT_EQ(text_of(home / "servers.json"),
              "[\n  {\n    \"name\": \"A \\\"quoted\\\" Ünï\",\n    \"dir\": \"" + (home / "a").string() +
                  "\"\n  },\n  {\n    \"name\": \"Far\",\n    \"dir\": \"/elsewhere\",\n    \"host\": \"box.example\"\n  }\n]");

    // Same folder again: replaced and moved last; an entry with a host is another server.
    ASSERT_TRUE(servers::add_server_entry(home, {"B", home / "b", std::nullopt}));
    // Folder and host together identify an entry. This one equals the first "A" in both, so it
    // replaces it and goes to the end; the next has the same folder but host "h", so both stay.
    ASSERT_TRUE(servers::add_server_entry(home, {"A again", home / "a", std::nullopt}));
    ASSERT_TRUE(servers::add_server_entry(home, {"A far", home / "a", "h"}));
    EXPECT_EQ(servers::load_servers(home),
              (std::vector<Entry>{far, {"B", home / "b", std::nullopt}, {"A again", home / "a", std::nullopt},
                                  {"A far", home / "a", "h"}}));
    // Repeated and trailing separators do not matter; entries with a host stay.
    ASSERT_TRUE(servers::remove_server_entry(home, home.string() + "//a/"));
    // The path given was home + "//a/", which equals home/a once the separators are tidied. Only
    // "A again" goes; "A far" has the same folder but also a host.
    EXPECT_EQ(servers::load_servers(home),
              (std::vector<Entry>{far, {"B", home / "b", std::nullopt}, {"A far", home / "a", "h"}}));
    // A folder removed by hand leaves the file at the next save.
    fs::remove(home / "b");
    // Nothing matches this path, yet the call succeeds and still writes the list. That write is
    // what drops "B", whose folder was removed just before.
    ASSERT_TRUE(servers::remove_server_entry(home, "/not/listed"));
    EXPECT_EQ(text_of(home / "servers.json").find("\"B\""), std::string::npos);
}

TEST_F(Hosting, ADamagedListIsKeptAsideBeforeASaveReplacesIt) {
    fs::create_directories(home / "a");
    // This is valid JSON, but the second entry has no "dir". One bad entry makes the whole list
    // unreadable: "Old" is not returned on its own, and loading gives an empty list.
    const std::string damaged = R"([{"name": "Old", "dir": "/x"}, {"name": "no dir"}])";
    put(home / "servers.json", damaged);
    EXPECT_TRUE(servers::load_servers(home).empty());
    // Adding starts from the empty list that loading gave, so the saved file holds one entry. The
    // old bytes must be set aside before that write, or the user's other servers would be lost.
    ASSERT_TRUE(servers::add_server_entry(home, {"A", home / "a", std::nullopt}));
    EXPECT_EQ(text_of(home / "servers.json.broken"), damaged);
    EXPECT_EQ(servers::load_servers(home).size(), 1u);
    // A second breakage gets a name of its own; the first copy stays.
    put(home / "servers.json", "[");
    // The file now holds "[", which is not even JSON. Since servers.json.broken is taken, this
    // copy goes to servers.json.broken-2.
    ASSERT_TRUE(servers::add_server_entry(home, {"A", home / "a", std::nullopt}));
    EXPECT_EQ(text_of(home / "servers.json.broken"), damaged);
    EXPECT_EQ(text_of(home / "servers.json.broken-2"), "[");
    EXPECT_FALSE(fs::exists(home / "servers.json.bad"));
}

TEST_F(Hosting, FindServerTakesTheFirstEntryNamedOrKeptThere) {
    // The text "/srv/one" is both a folder and a name here. A search that tried all names first
    // and folders second would return the second entry, and the first check would fail.
    const std::vector<Entry> list = {{"x", "/srv/one", std::nullopt}, {"/srv/one", "/srv/two", std::nullopt}};
    // The argument is the second entry's name and the first entry's folder: list order decides.
    EXPECT_EQ(servers::find_server(list, "/srv/one")->name, "x");
    // Folders are compared after tidying: doubled and trailing separators, backslashes and a "."
    // in the middle make no difference, so these three spellings all reach /srv/two.
    EXPECT_EQ(servers::find_server(list, "/srv//two/")->name, "/srv/one");
    EXPECT_EQ(servers::find_server(list, "\\srv\\two\\")->name, "/srv/one");
    EXPECT_EQ(servers::find_server(list, "/srv/./two")->name, "/srv/one");
    EXPECT_EQ(servers::find_server(list, "x")->dir, "/srv/one");
    // Names are matched with their case, so "X" does not find "x".
    EXPECT_FALSE(servers::find_server(list, "X"));
    // A ".." is not skipped the way a "." is. Skipping it would leave /srv/one and wrongly match
    // the first entry.
    EXPECT_FALSE(servers::find_server(list, "/srv/one/.."));
    // A leading "." is part of a relative folder, so it differs from the bare name.
    const std::vector<Entry> relative = {{"a", "./srv", std::nullopt}, {"b", "srv", std::nullopt}};
    // If the leading "." were dropped, "./srv" and "srv" would be equal and the first entry, "a",
    // would win here.
    EXPECT_EQ(servers::find_server(relative, "srv")->name, "b");
    EXPECT_EQ(servers::find_server(relative, "./srv/")->name, "a");
}

TEST(ServerNames, SlugsAndTaskNames) {
    struct Case {
        std::string name, slug, task;
    };
    // In a slug, ASCII letters are lowered, each run of other characters becomes one dash, and
    // dashes at the ends go: "  Ünïcode!! World 2 " gives "n-code-world-2". With nothing left, the
    // slug is "server". Task names do not join runs, so "a  b" gives "a-b" as a slug but "a--b" in
    // the task.
    const std::vector<Case> cases = {
        {"My server", "my-server", "torvane-server-my-server"},
        {"  Ünïcode!! World 2 ", "n-code-world-2", "torvane-server-n-code-world-2"},
        {"!!!", "server", "torvane-server-server"},
        {"", "server", "torvane-server-server"},
        {"a  b", "a-b", "torvane-server-a--b"},
        {"Éclair", "clair", "torvane-server-clair"},
        {"___", "server", "torvane-server-server"},
        {"My Server!", "my-server", "torvane-server-my-server"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(servers::server_folder_slug(c.name), c.slug) << c.name;
        // The task name is made from the last part of a folder path, so it is compared just for
        // names that are not empty and do not begin with a space.
        if (!c.name.empty() && c.name.front() != ' ') {
            EXPECT_EQ(servers::server_task_name("/srv/" + c.name), c.task) << c.name;
        }
    }
    // The root has no last part to take a name from, so the fallback word is used.
    EXPECT_EQ(servers::server_task_name("/"), "torvane-server-server");
}

TEST_F(Hosting, NewFoldersAreNumberedAndMadeExclusively) {
    // Both names give the slug "my-server". The first call has already made that folder, so the
    // second moves on to "-2".
    EXPECT_EQ(servers::new_server_folder(home, "My server").value(), home / "servers/my-server");
    EXPECT_EQ(servers::new_server_folder(home, "My server!").value(), home / "servers/my-server-2");
    // A plain file also takes a name: number 3 is skipped although it is no folder, and the next
    // call gets 4.
    put(home / "servers/my-server-3", "a file");
    EXPECT_EQ(servers::new_server_folder(home, "my server").value(), home / "servers/my-server-4");
}

TEST_F(Hosting, FailuresAreExplainedInOneSentence) {
    const fs::path folder = home / "servers/s";
    fs::create_directories(folder / "logs");
    put(folder / "logs/supervisor.log", "the server stopped\n");
    // The log holds one line of 19 bytes from an earlier run, so the offset is 19. Only what is
    // written after it may explain the new failure.
    const auto offset = fs::file_size(folder / "logs/supervisor.log");
    struct Case {
        std::string output, log;
        std::optional<ProblemKind> kind;
        std::string message;
    };
    // Known causes are recognised first. Otherwise the text after "torvane-server:" is used, even
    // from the log when the output has only plain lines; then the last line that is not blank;
    // then a fixed sentence. Mentioning the EULA is not enough: "EULA says eula=true" followed by
    // a "torvane-server: fine" line gives "Fine" and no kind. A prefix with nothing after it gives
    // an empty message, not the fixed sentence.
    const std::vector<Case> cases = {
        {"\nbind: Address in use", "", ProblemKind::PortInUse,
         "Port 25565 is already used by another program (maybe another server). Use a free port instead: friends then "
         "add it to the address."},
        {"no prepared game files here", "", ProblemKind::GameFilesMissing,
         "The server needs the game files from your own Minecraft. Prepare them: it takes a few minutes, once."},
        {"accept the EULA", "", ProblemKind::EulaNeeded, "Running a server needs your agreement to the Minecraft EULA."},
        {"EULA says eula=true\ntorvane-server: fine", "", std::nullopt, "Fine"},
        {"up", "engine isn't up after 60 s\n", ProblemKind::DidNotStart, "The game didn't start. Its log below says why."},
        // The earlier run's "the server stopped" lies before the offset.
        {"torvane-server: bad folder\nmore\n", "", std::nullopt, "Bad folder"},
        {"error one\nerror two\n\n  \n", "", std::nullopt, "Error two"},
        {"\n", "", std::nullopt, "Torvane-server failed without saying why"},
        {"plain\n", "torvane-server: from the log\n", std::nullopt, "From the log"},
        {"torvane-server: ", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Each case rewrites the log with the same first line, so the offset measured above still
        // falls exactly where the new text begins.
        put(folder / "logs/supervisor.log", "the server stopped\n" + c.log);
        const ServerProblem problem = servers::explain_server_failure(home, c.output, folder, offset);
        EXPECT_EQ(problem.kind, c.kind) << c.output;
        EXPECT_EQ(problem.message, c.message) << c.output;
        if (c.kind == ProblemKind::PortInUse) {
            // Port 25565 is the one in use, so the port offered has to lie above it. The exact
            // number depends on what else is listening on the machine.
            EXPECT_GE(problem.free_port, 25566);
        }
    }
    // The capital of "ß" is two letters, so capitalizing can make the text longer and cannot be
    // done by swapping a single character.
    EXPECT_EQ(servers::capitalize_first("ßtraße"), "SStraße");
}

TEST(ServerProgress, LeadingDotsAndStartingWordsGo) {
    // Dots, spaces and the word "Starting" are taken off the front again and again until something
    // else is met, so "StartingStarting..." leaves nothing. Later text is kept apart from spaces
    // at the end: "Done (3 s)" keeps its brackets.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"..... Starting... Loading the world", "Loading the world"},
        {". . . ", ""},
        {"StartingStarting...", ""},
        {"  Done (3 s)  ", "Done (3 s)"},
        {"Starting up", "up"},
    };
    for (const auto& [line, text] : cases) EXPECT_EQ(servers::progress_text(line), text) << line;
}

TEST_F(Hosting, WithoutTheProgramNothingStarts) {
    // The whole problem is compared, so a missing program must also give no kind and a free port
    // of 0.
    const ServerProblem expected{std::string(servers::not_set_up_text), std::nullopt, 0};
    EXPECT_EQ(servers::run_server_program(home, home / "s", {"status"}).error(), expected);
    EXPECT_EQ(servers::run_server_command_with_progress(home, home / "s", {"start"}, {}).error(), expected);
    // install() was not called, and both ways of running have to notice that before starting
    // anything.
    EXPECT_TRUE(program.calls().empty());
}

TEST_F(Hosting, ShortRunsReadTheProgramsJsonAnswers) {
    install();
    const fs::path folder = server_folder("with space");
    // Answers are keyed by the subcommand. The first one has line breaks and spaces around the
    // JSON, which reading must accept.
    program.answer(R"({"config": {"stdout": "\n {\"applied\": [\"server.motd\"], \"running\": true} \n"},
                       "backups": {"stdout": "[{\"name\": \"b1\", \"bytes\": 3, \"modified\": null}]"}})");
    auto applied = servers::set_server_config(home, folder, {{"server.motd", "a b=c"}});
    ASSERT_TRUE(applied) << applied.error().message;
    // The answer names no second list, and that field comes back empty instead of failing the
    // read. Compare the "bytes" field below, which is required.
    EXPECT_EQ(*applied, (servers::Applied{{"server.motd"}, {}, true}));
    auto backups = servers::list_server_backups(home, folder);
    ASSERT_TRUE(backups);
    // A null "modified" is read as no time.
    EXPECT_EQ(*backups, (std::vector<servers::Backup>{{"b1", 3, std::nullopt}}));
    // The folder with a space and the value "a b=c" each arrive as a single argument, so no shell
    // splits them. The value may contain "=" itself, as only the first one ends the key.
    EXPECT_EQ(program.args(),
              (std::vector<std::vector<std::string>>{
                  {"--dir", folder.string(), "config", "set", "server.motd=a b=c", "--json"},
                  {"--dir", folder.string(), "backups", "--json"}}));

    program.answer(R"({"backups": {"stdout": "[{\"name\": \"b1\"}]"}, "config": {"exit": 1}})");
    // Column 15 is the closing brace of [{"name": "b1"}], the place where the object ends without
    // its "bytes".
    EXPECT_EQ(servers::list_server_backups(home, folder).error().message, "missing field `bytes` at line 1 column 15");
    // The scripted run exits with 1 and prints nothing, so there are no words to quote and the
    // fixed sentence is used.
    EXPECT_EQ(servers::set_server_config(home, folder, {}).error().message, "Torvane-server failed without saying why");
}

TEST_F(Hosting, StreamingRunsReportProgressAndReadPastBadLines) {
    install();
    const fs::path folder = server_folder("s");
    // A line that is not UTF-8 comes first: reading must go on past it.
    std::string script = "{\"start\": {\"stdout\": \"bad \xff line\\n..... Starting... Loading the world\\r\\n";
    // The doubled backslash leaves \n for the script's JSON reader to turn into a line end. Each
    // line is then 32 bytes, 64,000 bytes for the loop, which must be read while the program runs.
    for (int i = 0; i < 2000; ++i) script += "filler line that fills the pipe\\n";
    // The prefixed line is not the last one and "bye" has no line end. The error must still come
    // from the prefixed line, and the unfinished last line must still be reported.
    script += "torvane-server: bad folder\\nbye\", \"exit\": 1}}";
    program.answer(script);
    std::vector<std::string> shown;
    auto ran = servers::run_server_command_with_progress(home, folder, {"start"},
                                                         [&](const base::ProgressReport& r) { shown.emplace_back(r.text); });
    // The error may be read only once the run is known to have failed, so this check has to stop
    // the test.
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().message, "Bad folder");
    // The two indexes below need this many entries, so a shorter list ends the test here.
    ASSERT_GE(shown.size(), 3u);
    // The byte 0xFF becomes U+FFFD, written here as its three UTF-8 bytes; the rest of the line is
    // kept.
    EXPECT_EQ(shown[0], "bad \xEF\xBF\xBD line");
    // The dots, the starting word and the carriage return are all gone by the time the text
    // reaches the callback.
    EXPECT_EQ(shown[1], "Loading the world");
    EXPECT_EQ(shown.back(), "bye");
}

// With SIGCHLD ignored the system reaps the program itself, so the wait for it
// fails: the failure is the system's own words.
TEST_F(Hosting, AStreamingRunWhoseWaitFailsSaysTheSystemsWords) {
    install();
    const fs::path folder = server_folder("s");
    program.answer(R"({"start": {"stdout": "Done\n"}})");
    // The second structure receives the handling in force now, so that it can be put back after
    // the run.
    struct sigaction ignored{}, before{};
    ignored.sa_handler = SIG_IGN;
    // The setting holds for the whole process. It is put back straight after the run and before
    // the checks, because a failing ASSERT returns at once and would leave later tests unable to
    // wait for their programs.
    ASSERT_EQ(::sigaction(SIGCHLD, &ignored, &before), 0);
    auto ran = servers::run_server_command_with_progress(home, folder, {"start"}, {});
    ::sigaction(SIGCHLD, &before, nullptr);
    ASSERT_FALSE(ran);
    // The program itself printed "Done" and did well; the failure is the wait's ECHILD, which is
    // number 10.
    EXPECT_EQ(ran.error().message, "No child processes (os error 10)");
}

TEST_F(Hosting, AServerRunWhoseWaitFailsSaysTheSystemsWords) {
    install();
    const fs::path folder = server_folder("s");
    // run_hosted_server is given the name "S" and not a folder, so the server has to be in the
    // list first.
    ASSERT_TRUE(servers::add_server_entry(home, {"S", folder, std::nullopt}));
    program.answer(R"({"start": {"stdout": "Done\n"}})");
    struct sigaction ignored{}, before{};
    ignored.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGCHLD, &ignored, &before), 0);
    // This is the other way of running a server, without a progress callback; a failed wait has to
    // be reported with the same words.
    auto ran = servers::run_hosted_server(home, "S", {"start"});
    ::sigaction(SIGCHLD, &before, nullptr);
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().message(), "No child processes (os error 10)");
}

TEST_F(Hosting, PortsSkipTheUsedAndTheTaken) {
    // 65535 is the highest port there is. It may be returned itself, and the search must not count
    // past it.
    EXPECT_EQ(servers::pick_free_port(65535, {}), 65535);
    // The port passed in the list is skipped even if nothing listens on it. Only "higher" is
    // checked, as other programs may hold the next ones.
    const auto first = servers::pick_free_port(25565, {25565});
    EXPECT_GT(first, 25565);
}

TEST_F(Hosting, AWorldCopySkipsLinksAndTheSessionLock) {
    const fs::path world = temp / "saves/New World (1)";
    put(world / "level.dat", "L");
    put(world / "session.lock", "x");
    put(world / "region/r.0.0.mca", "R");
    put(temp / "secret", "S");
    fs::create_symlink(temp / "secret", world / "region/link");
    // This link leads to a folder that contains the world itself, so a copy that followed it would
    // go round without end.
    fs::create_directory_symlink(temp.path(), world / "up");
    ASSERT_TRUE(servers::copy_world_folder(world, temp / "copy"));
    EXPECT_EQ(text_of(temp / "copy/level.dat"), "L");
    EXPECT_EQ(text_of(temp / "copy/region/r.0.0.mca"), "R");
    EXPECT_FALSE(fs::exists(temp / "copy/session.lock"));
    // fs::exists on the plain path follows links and would call a dangling one absent.
    // symlink_status looks at the link itself, so a copied link is noticed wherever it leads.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "copy/region/link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "copy/up")));

    // A copy into the world itself (a launcher folder picked as the world) is refused before anything is made.
    for (const fs::path& inner : {world / "inner", world / "region/../inner2"}) {
        // The world is given with a trailing slash, and "region/../inner2" comes back into the
        // world. Both paths have to be tidied before they are compared, or these targets would
        // look like outside ones.
        EXPECT_FALSE(servers::copy_world_folder(world.string() + "/", inner)) << inner;
        EXPECT_FALSE(fs::exists(inner)) << inner;
    }
}

TEST_F(Hosting, DeletingRefusesWhatIsNotAStoppedListedServer) {
    const fs::path folder = server_folder("s");
    const fs::path elsewhere = temp / "target";
    // The link's target has a server.toml, so the refusal below is because the listed folder is a
    // link and not because the file is missing.
    put(elsewhere / "server.toml", "");
    fs::create_directory_symlink(elsewhere, home / "servers/link");
    fs::create_directories(home / "servers/bare");
    ASSERT_TRUE(servers::add_server_entry(home, {"S", folder, std::nullopt}));
    ASSERT_TRUE(servers::add_server_entry(home, {"L", home / "servers/link", std::nullopt}));
    ASSERT_TRUE(servers::add_server_entry(home, {"B", home / "servers/bare", std::nullopt}));
    // No systemctl on this PATH: no background task.
    support::ScopedEnv path{{"PATH", (temp / "bin").string()}};

    // The list is checked first: this folder does not exist either, yet the message is about the
    // list.
    EXPECT_EQ(servers::delete_server(home, temp / "unlisted").error().message(),
              "This server is no longer in the launcher\u2019s list.");
    EXPECT_EQ(servers::delete_server(home, home / "servers/link").error().message(), "This is not a server folder.");
    EXPECT_EQ(servers::delete_server(home, home / "servers/bare").error().message(), "This is not a server folder.");
    {
        fs::create_directories(folder / ".torvane");
        // An exclusive lock on this file is the sign of a running server. It is held until the end
        // of the block, so the later calls get past this check.
        auto held = platform::open_locked(folder / ".torvane/lock", platform::LockMode::Exclusive);
        ASSERT_TRUE(held);
        EXPECT_EQ(servers::delete_server(home, folder).error().message(), "Stop the server before deleting it.");
    }
    // From here the scripted program also answers as systemctl. Its success for "is-enabled" means
    // that the background task is on, so the deletion is refused.
    program.install_as(temp / "bin/systemctl");
    EXPECT_EQ(servers::delete_server(home, folder).error().message(),
              "Turn off running in the background before deleting this server.");
    // The unit's name comes from the folder "s", by the same rule that server_task_name follows.
    EXPECT_EQ(program.args().back(),
              (std::vector<std::string>{"--user", "is-enabled", "--quiet", "torvane-server-s.service"}));
    // A failing "is-enabled" means that the task is off, so the deletion can go on to the move.
    program.answer(R"({"systemctl": {"exit": 1}})");
    // A trash that cannot take the folder: the server and its entry stay.
    put(temp / "trash", "");
    // The trash path is now a plain file, so nothing can be moved into it. The entry may leave the
    // list only after the move has succeeded; the other way round, a failure here would leave a
    // server on disk that the launcher no longer shows.
    const auto refused = servers::delete_server(home, folder);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with("Could not move the server to the trash: " +
                                                      (temp / "trash").string() + ": "))
        << refused.error().message();
    EXPECT_TRUE(fs::exists(folder / "server.toml"));
    EXPECT_EQ(servers::load_servers(home).size(), 3u);
    fs::remove(temp / "trash");
    ASSERT_TRUE(servers::delete_server(home, folder));
    EXPECT_FALSE(fs::exists(folder));
    // The folder is moved whole, under its own name.
    EXPECT_TRUE(fs::exists(temp / "trash/s/server.toml"));
    // The linked and the bare folder were refused, so their two entries remain.
    EXPECT_EQ(servers::load_servers(home).size(), 2u);
    EXPECT_TRUE(fs::exists(elsewhere / "server.toml"));
}

TEST_F(Hosting, PlayerLists) {
    const fs::path folder = server_folder("s");
    // Entries with a number for a name, with no name, or that are not objects are passed over one
    // by one; "Alex" is still read.
    put(folder / "ops.json", R"([{"name": "Alex"}, {"name": 5}, 3, {"uuid": "u"}])");
    // The file holds an object where a list is expected, which gives no players and no error.
    put(folder / "banned-players.json", R"({"name": "x"})");
    put(folder / "whitelist.json", R"([{"name": "Sam", "uuid": 7}, {"name": "Kim", "uuid": "k"}])");
    EXPECT_EQ(servers::read_player_list(folder, "ops.json"), (std::vector<std::string>{"Alex"}));
    EXPECT_TRUE(servers::read_player_list(folder, "banned-players.json").empty());
    // A uuid of the wrong type becomes empty but the player stays, whereas a bad name drops the
    // entry.
    EXPECT_EQ(servers::read_player_entries(folder, "whitelist.json"),
              (std::vector<servers::ListedPlayer>{{"Sam", ""}, {"Kim", "k"}}));

}

TEST_F(Hosting, GameModeFromTheSettingsFile) {
    const fs::path folder = home / "servers/s";
    // There is no file yet. That, a value that is not text and broken TOML all give the same empty
    // answer, so callers need to handle just one case.
    EXPECT_FALSE(servers::read_server_game_mode(folder));
    put(folder / "server.toml", "[world]\ngame_mode = \"creative\"\n");
    EXPECT_EQ(servers::read_server_game_mode(folder), "creative");
    put(folder / "server.toml", "[world]\ngame_mode = 1\n");
    EXPECT_FALSE(servers::read_server_game_mode(folder));
    put(folder / "server.toml", "[world\n");
    EXPECT_FALSE(servers::read_server_game_mode(folder));
}

}  // namespace
