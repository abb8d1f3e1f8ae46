/*
 * Runs real child processes, mostly small shell scripts, and checks what reaches them, what comes
 * back and how they end. The helper shell builds a command with both outputs piped, a test changes
 * what it needs, and finish runs it under a time limit and returns the collected output and
 * status. Longer-lived children are started through a handle that can wait, end the child or, when
 * dropped, kill it. Where a child has to reach some point first, the script creates a file and the
 * test polls for it. Whether a process has been reaped is asked of the kernel through its id.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "platform/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Command;
using platform::Stdio;

namespace {

// A shell script run with `words` as its arguments, never pasted into it.
Command shell(std::string script, std::vector<std::string> words = {}) {
    Command command;
    // With "-c", the word after the script becomes $0, so the extra "sh" makes the caller's words
    // start at $1.
    command.argv = {"/bin/sh", "-c", std::move(script), "sh"};
    command.argv.insert(command.argv.end(), words.begin(), words.end());
    // This is the child's whole environment, so the scripts do not depend on the variables of
    // whoever runs the tests.
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    command.out = Stdio::Pipe;
    command.err = Stdio::Pipe;
    return command;
}

platform::Finished finish(Command command) {
    // The time-out turns a deadlock into a failure instead of a hang.
    auto finished = platform::run(std::move(command), 60s);
    // ASSERT macros return without a value and cannot be used in a function that returns one, so
    // the failure is recorded here and an empty result returned below.
    EXPECT_TRUE(finished) << finished.error().message();
    if (!finished) return {};
    EXPECT_FALSE(finished->timed_out);
    return *finished;
}

// Signal 0 only asks whether the process exists. A child that has ended but is not yet reaped
// still exists for kill, so true means ended and reaped; being refused permission does not count
// as gone.
bool gone(std::uint32_t pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

TEST(ProcessPipes, DrainBothStreamsWhileFeedingTheInput) {
    // Megabytes to standard output and then to standard error: a reader that
    // waited for the end of one stream before reading the other would hang.
    const std::size_t size = 8u << 20;
    auto both = finish(shell("head -c \"$1\" /dev/zero | tr '\\0' a; head -c \"$1\" /dev/zero | tr '\\0' b >&2",
                          {std::to_string(size)}));
    EXPECT_EQ(both.status, (platform::ExitStatus{0, 0}));
    EXPECT_EQ(both.out, std::string(size, 'a'));
    EXPECT_EQ(both.err, std::string(size, 'b'));

    // Writing all of the input before reading would hang on a child that echoes it.
    auto echo = shell("cat");
    echo.in = Stdio::Pipe;
    echo.input = std::string(4u << 20, 'x');
    EXPECT_EQ(finish(echo).out, echo.input);

    // A child that never reads its input ends it, and this process lives on (no SIGPIPE).
    auto deaf = shell("exit 3");
    deaf.in = Stdio::Pipe;
    // 1 MiB does not fit into the pipe either, so the write is still under way when the child
    // exits and has to cope with the broken pipe.
    deaf.input = std::string(1u << 20, 'y');
    EXPECT_EQ(finish(deaf).status.code, 3);
}

TEST(ProcessPipes, TextWithInvalidUtf8Replaced) {
    // The octal escapes are bytes: 377 is FF, 303 is C3, a lead byte with nothing after it, and
    // 342 202 is E2 82, the first two bytes of a three-byte sequence. Only 342 202 254 is complete
    // and gives U+20AC.
    auto finished = finish(shell("printf 'a\\377b\\303'; printf '\\342\\202 \\342\\202\\254' >&2"));
    EXPECT_EQ(finished.out, "a\uFFFDb\uFFFD");
    EXPECT_EQ(finished.err, "\uFFFD\uFFFD \u20AC");  // one for each byte of a cut sequence

    auto quiet = shell("echo out; echo err >&2");
    quiet.out = Stdio::Null;
    quiet.err = Stdio::Null;
    auto none = finish(quiet);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
}

TEST(ProcessStatus, ExitCodesAndSignalsAsShown) {
    struct Case { platform::ExitStatus status; std::string text; };
    // A status holds an exit code and a signal number, and a signal other than 0 decides the text.
    // SIGRTMIN is not a constant in glibc, so that expected text is formatted at run time.
    const Case cases[] = {
        {{0, 0}, "0"},
        {{7, 0}, "7"},
        {{0, SIGKILL}, "signal 9 (SIGKILL)"},
        {{0, SIGTERM}, "signal 15 (SIGTERM)"},
        {{0, SIGSEGV}, "signal 11 (SIGSEGV)"},
        {{0, SIGRTMIN + 2}, fmt::format("signal {} (SIGRTMIN+2)", SIGRTMIN + 2)},
        {{0, 200}, "signal 200 (unknown)"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::status_text(c.status), c.text);

    EXPECT_EQ(finish(shell("exit 7")).status, (platform::ExitStatus{7, 0}));
    // $$ is the shell's own id, so the shell itself dies from the signal instead of turning a
    // child's death into an exit code.
    const auto killed = finish(shell("kill -ABRT $$")).status;
    EXPECT_EQ(killed, (platform::ExitStatus{0, SIGABRT}));
    EXPECT_FALSE(killed.success());
    EXPECT_EQ(platform::status_text(killed), "signal 6 (SIGABRT)");
}

TEST(ProcessStart, WordsReachTheProgramUninterpreted) {
    // Words that a shell would expand, split or take as options, along with an empty one and one
    // that ends in a newline.
    const std::vector<std::string> words = {"-x", "--help", "a b", "$(id)", "*", "", "'\"", "é\n"};
    std::string expected;
    for (const auto& word : words) expected += "[" + word + "]";
    // The shell's printf repeats its format for each argument, and the brackets make the empty
    // word and the borders between words visible.
    EXPECT_EQ(finish(shell("printf '[%s]' \"$@\"", words)).out, expected);

    // A program whose name starts with "-" is found on the child's PATH and run as a program.
    support::TempDir dir;
    ASSERT_TRUE(platform::write_atomically(dir / "-tool", "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\"\n"));
    fs::permissions(dir / "-tool", fs::perms::owner_all);
    Command tool;
    tool.argv = {"-tool", "--version"};
    // The folder is only on the child's PATH, behind one that does not exist, so the search must
    // use the command's environment and go on after a miss.
    tool.environment = {{"PATH", "/nowhere:" + dir.path().string()}};
    tool.out = Stdio::Pipe;
    EXPECT_EQ(finish(tool).out, (dir / "-tool").string() + "|--version|");

    // A full path, a name to search for and an empty argv must all fail with the same text, before
    // any child is handed back.
    for (const auto& argv : {std::vector<std::string>{"/no/such/program"}, std::vector<std::string>{"no-such-program-x"},
                             std::vector<std::string>{}}) {
        Command missing;
        missing.argv = argv;
        auto failed = platform::run(missing);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message(), "No such file or directory (os error 2)");
    }
}

TEST(ProcessStart, TheWorkingFolderIsTheCommandsOwn) {
    support::TempDir dir;
    auto here = shell("pwd");
    here.folder = dir.path();
    // pwd prints the real path, so the expected one is resolved too, in case the temporary folder
    // is reached through a link.
    EXPECT_EQ(finish(here).out, fs::canonical(dir.path()).string() + "\n");

    here.folder = dir / "missing";
    auto missing = platform::run(here);
    ASSERT_FALSE(missing);
    // A missing working folder is named in the message, which keeps it apart from a missing
    // program, reported without a path.
    EXPECT_EQ(missing.error().message(), (dir / "missing").string() + ": No such file or directory (os error 2)");
}

TEST(ProcessStart, OnlyTheGivenEnvironmentAndNoOpenFilesReachTheChild) {
    support::ScopedEnv env({{"TORVANE_GITHUB_TOKEN", "secret"}, {"PROCESS_TEST_KEPT", "kept"}});

    auto exact = shell("env");
    // Runs env directly, as a shell in between could add variables of its own. The name containing
    // "=" is left out, since such an entry would be read back as another name, and an empty value
    // is kept.
    exact.argv = {"/usr/bin/env"};
    exact.environment = {{"ONLY", "one"}, {"EMPTY", ""}, {"BAD=NAME", "x"}};
    EXPECT_EQ(finish(exact).out, "EMPTY=\nONLY=one\n");

    // The names passed in are left out of the copy; the process's own environment still has them,
    // as the call without arguments shows.
    auto inherited = platform::current_environment({"TORVANE_GITHUB_TOKEN"});
    EXPECT_FALSE(inherited.contains("TORVANE_GITHUB_TOKEN"));
    EXPECT_EQ(inherited.at("PROCESS_TEST_KEPT"), "kept");
    EXPECT_EQ(platform::current_environment().at("TORVANE_GITHUB_TOKEN"), "secret");
    // ${NAME-absent} prints "absent" only if the variable is unset, so a variable that was merely
    // emptied would show up as a difference.
    auto child = shell("echo \"${TORVANE_GITHUB_TOKEN-absent} $PROCESS_TEST_KEPT\"");
    child.environment = inherited;
    EXPECT_EQ(finish(child).out, "absent kept\n");

    // A descriptor opened without close-on-exec stays in this process.
    const int opened = ::open("/dev/null", O_RDONLY);
    // F_DUPFD returns the lowest free descriptor from 200 up, without close-on-exec. The high
    // number keeps it away from those the shell opens for itself.
    const int leaked = ::fcntl(opened, F_DUPFD, 200);
    ::close(opened);
    ASSERT_GE(leaked, 200);
    EXPECT_EQ(finish(shell("test -e /proc/$$/fd/$1 && echo open || echo closed", {std::to_string(leaked)})).out,
              "closed\n");
    ::close(leaked);
}

TEST(ProcessWait, ATimeOutKeepsTheChildAndItsOutput) {
    // exec turns the shell into the sleep, so the process id belongs to the sleeping program and a
    // signal ends it directly, with no grandchild left holding the pipes.
    auto started = platform::start(shell("echo one; exec sleep 30"));
    ASSERT_TRUE(started) << started.error().message();
    // A wait that runs out returns nothing and leaves the child alone, so it can be repeated, even
    // with no time at all.
    EXPECT_FALSE(started->wait(50ms).has_value());
    EXPECT_FALSE(started->wait(0ms).has_value());
    EXPECT_FALSE(gone(started->pid()));
    started->end(5s);

    auto fed = shell("echo one; sleep 0.3; echo two");
    auto slow = platform::start(fed);
    ASSERT_TRUE(slow);
    // "one" may arrive during this short wait; it must still be part of the output returned by the
    // last one.
    EXPECT_FALSE(slow->wait(20ms).has_value());
    auto finished = slow->wait();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->out, "one\ntwo\n");
    EXPECT_TRUE(finished->status.success());

    auto timed = platform::run(shell("echo started; exec sleep 30"), 200ms);
    ASSERT_TRUE(timed);
    // Unlike wait on a handle, run ends the child when its time is up, and still returns the
    // status and what was written until then.
    EXPECT_TRUE(timed->timed_out);
    EXPECT_EQ(timed->status, (platform::ExitStatus{0, SIGTERM}));
    EXPECT_EQ(timed->out, "started\n");
}

TEST(ProcessEnd, PolitelyThenByForce) {
    support::TempDir dir;
    struct Case { std::string script; int signal; };
    // The first script dies from SIGTERM. The second ignores it and loops, so only SIGKILL can end
    // it; it sets its trap before creating the file, so the file proves the trap is in place.
    const Case cases[] = {
        {": > \"$1\"; exec sleep 30", SIGTERM},
        {"trap '' TERM; : > \"$1\"; while :; do sleep 0.05; done", SIGKILL},
    };
    // Started, and signalled only once the script has set its trap.
    auto started = [&dir](const std::string& script) {
        // The file from the round before must go first, or the wait below would end at once.
        fs::remove(dir / "ready");
        auto quiet = shell(script, {(dir / "ready").string()});
        quiet.out = quiet.err = Stdio::Null;
        auto child = platform::start(quiet);
        // Waits up to 500 times 10 ms, about five seconds, and then returns the child in any case.
        for (int i = 0; i < 500 && !fs::exists(dir / "ready"); ++i) std::this_thread::sleep_for(10ms);
        return child;
    };
    for (const auto& c : cases) {
        auto by_handle = started(c.script);
        ASSERT_TRUE(by_handle);
        EXPECT_EQ(by_handle->end(300ms).status, (platform::ExitStatus{0, c.signal})) << c.script;

        auto by_id = started(c.script);
        ASSERT_TRUE(by_id);
        // Ends the child by its id alone, past the handle, which must still be able to collect the
        // status afterwards.
        EXPECT_TRUE(platform::end_process(by_id->pid(), 300ms)) << c.script;
        auto finished = by_id->wait(5s);
        ASSERT_TRUE(finished);
        EXPECT_EQ(finished->status, (platform::ExitStatus{0, c.signal})) << c.script;
    }

    // Ids that would reach whole process groups, or the caller, are never signalled.
    for (std::uint32_t pid : {0u, 0x80000000u, 0xFFFFFFFFu, platform::own_pid()}) {
        // As a signed pid_t, 0x80000000 and 0xFFFFFFFF are negative. kill takes 0 as the caller's
        // own process group, -1 as every process it may signal, and other negative values as a
        // group.
        EXPECT_FALSE(platform::signal_process(pid, false)) << pid;
        EXPECT_FALSE(platform::end_process(pid, 10ms)) << pid;
    }
}

TEST(ProcessEnd, DroppingARunningChildKillsAndReapsIt) {
    // Declared outside the block, because the id is needed after the handle is destroyed. The
    // check after the block does not poll, so the destructor must have finished reaping by then.
    std::uint32_t pid = 0;
    {
        auto child = platform::start(shell("exec sleep 30"));
        ASSERT_TRUE(child);
        pid = child->pid();
    }
    EXPECT_TRUE(gone(pid));
}

TEST(ProcessDetached, RunsOnAndIsReapedWithoutAWaiter) {
    support::TempDir dir;
    // Writes to a temporary name and then moves it, so the polling test cannot see the note before
    // its text is complete.
    auto command = shell("echo \"$NOTE\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"", {(dir / "note").string()});
    command.environment["NOTE"] = "relaunched";
    auto pid = platform::start_detached(command);
    ASSERT_TRUE(pid) << pid.error().message();
    // Waits for the note and for the process to be reaped, since the file appears shortly before
    // the shell ends.
    for (int i = 0; i < 500 && !(fs::exists(dir / "note") && gone(*pid)); ++i) std::this_thread::sleep_for(10ms);
    auto note = platform::read_text(dir / "note");
    ASSERT_TRUE(note) << note.error().message();
    EXPECT_EQ(*note, "relaunched\n");
    EXPECT_TRUE(gone(*pid));  // no zombie left behind

    Command missing;
    missing.argv = {"/no/such/program"};
    // Even without a waiter, a program that cannot be started is reported to the caller.
    EXPECT_FALSE(platform::start_detached(missing));
}

TEST(OwnProcesses, ReadsProgramsAndWordsFromAProcFolder) {
    support::TempDir dir;
    const auto proc = dir / "proc";
    fs::create_directories(proc / "42");
    // "self" is not a number, 0 is no process id, and 2147483648 is one more than a signed 32-bit
    // id can hold, so all three are skipped.
    fs::create_directories(proc / "self");
    fs::create_directories(proc / "0");
    fs::create_directories(proc / "2147483648");
    // Linux adds " (deleted)" to this link when the program's file has been removed; the listing
    // must give the path without it.
    fs::create_symlink("/opt/game/torvane-client (deleted)", proc / "42" / "exe");
    // The length is given because the words are separated by NUL bytes, and a string built from
    // the bare literal would stop at the first.
    ASSERT_TRUE(platform::write_atomically(proc / "42" / "cmdline", std::string("client\0--world\0a b\xFF\0", 21)));
    fs::create_directories(proc / "7");

    auto listed = platform::own_processes(proc);
    ASSERT_TRUE(listed) << listed.error().message();
    ASSERT_EQ(listed->size(), 2u);
    // Sorted by number, not by text, where "42" would come before "7". Process 7 has neither exe
    // nor cmdline and is still listed, with empty fields.
    EXPECT_EQ((*listed)[0].pid, 7u);
    EXPECT_EQ((*listed)[0].exe, "");
    EXPECT_TRUE((*listed)[0].argv.empty());
    EXPECT_EQ((*listed)[1].pid, 42u);
    EXPECT_EQ((*listed)[1].exe, "/opt/game/torvane-client");
    EXPECT_EQ((*listed)[1].argv, (std::vector<std::string>{"client", "--world", "a b\uFFFD"}));

    auto missing = platform::own_processes(dir / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), (dir / "none").string() + ": No such file or directory (os error 2)");

    // Without an argument the real process table is read, where at least this process must appear.
    auto real = platform::own_processes();
    ASSERT_TRUE(real);
    EXPECT_TRUE(std::any_of(real->begin(), real->end(),
                            [](const platform::ProcessInfo& p) { return p.pid == platform::own_pid(); }));
}

}  // namespace

namespace {

TEST(ProcessPolled, BothStreamsIntoOneOpenFileAndTheLimitKills) {
    support::TempDir dir;
    const fs::path log = dir.path() / "run.log";
    // Opened with close-on-exec, so this descriptor itself stays out of the child, which should
    // see the file only as its standard streams.
    platform::FileDescriptor file(::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.is_open());
    // Output and errors interleave in the one file, in the order written.
    auto command = shell("echo one; echo two >&2; echo three; exit 3");
    command.out = command.err = Stdio::File;
    // The command only borrows the descriptor; file stays its owner and must remain open until the
    // second run is over.
    command.out_file = command.err_file = file.get();
    auto ran = platform::run_polled(command, 60s, 5ms);
    ASSERT_TRUE(ran) << ran.error().message();
    EXPECT_EQ(ran->status, (platform::ExitStatus{3, 0}));
    EXPECT_FALSE(ran->over_limit);
    EXPECT_EQ(*platform::read_bytes(log), "one\ntwo\nthree\n");

    // A child that outlives the limit is killed and reaped, its output kept.
    auto hung = shell("echo started; exec sleep 60");
    hung.out = Stdio::File;
    // The same open file is used again, and its position is shared with the children, so this
    // output lands behind the three lines already there.
    hung.out_file = file.get();
    const auto before = std::chrono::steady_clock::now();
    auto stopped = platform::run_polled(hung, 200ms, 10ms);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->over_limit);
    // Going over this limit means SIGKILL at once, where run with a time-out ended its child with
    // SIGTERM.
    EXPECT_EQ(stopped->status.signal, SIGKILL);
    // The child would sleep for 60 seconds, so returning in under 20 shows that it was stopped and
    // not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20s);
    EXPECT_EQ(*platform::read_bytes(log), "one\ntwo\nthree\nstarted\n");

    // Asked for a file without giving one, nothing starts.
    auto none = shell("true");
    none.out = Stdio::File;
    EXPECT_FALSE(platform::run_polled(none, 1s));
}

}  // namespace
