/*
 * Tries the process checks on real children: copies of sleep, renamed to look like launchers or
 * games, are listed, signalled and matched against data roots. The listing itself is also read
 * from a hand-made proc folder, where names and command lines are fixed.
 * TORVANE_TEST_PROCESS_ANCESTOR limits the search to processes started under the given id, and the
 * fixture sets it to this test's own.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class Processes : public ::testing::Test {
protected:
    // Runs a copy of `sleep` named `name` from `folder`.
    platform::Process& start(const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        const auto program = folder / name;
        // A copy and not a link, because the system reports the resolved program and a link would
        // show up as sleep.
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        fs::permissions(program, fs::perms::owner_all);
        platform::Command command;
        command.argv = {program.string(), "30"};
        auto child = platform::start(command);
        // Throws because gtest's ASSERT macros only work in functions that return void.
        if (!child) throw std::runtime_error(child.error().message());
        // The reference points into the vector, so the next start() may leave it dangling.
        return children.emplace_back(std::move(*child));
    }
    support::TempDir dir;
    // Other tests' stand-in games must not count here.
    support::ScopedEnv env{{"TORVANE_TEST_PROCESS_ANCESTOR", std::to_string(platform::own_pid())}};
    // Declared after dir, so the children are ended before their folder goes.
    std::vector<platform::Process> children;  // killed and reaped when dropped
};

TEST_F(Processes, ListsNamesAndCommandLinesFromAProcFolder) {
    // A stand-in for /proc: entries that are not process ids are skipped.
    fs::create_directories(dir / "proc" / "42");
    fs::create_directories(dir / "proc" / "self");
    // Linux adds " (deleted)" to the link once the program file is gone; the name and text
    // expected below are without it.
    fs::create_symlink("/opt/game/torvane-client (deleted)", dir / "proc" / "42" / "exe");
    // The length is spelled out because a plain C string would end at the first NUL. The 28 bytes
    // include the literal's own closing NUL, and no trailing blanks may come of it.
    platform::write_atomically(dir / "proc" / "42" / "cmdline", std::string("torvane-client\0--world\0a b\0", 28))
        .value();
    fs::create_directories(dir / "proc" / "7");
    platform::write_atomically(dir / "proc" / "7" / "cmdline", std::string("/usr/bin/java\0-jar\0", 19)).value();

    auto processes = desktop_seams::own_processes(dir / "proc");
    ASSERT_TRUE(processes) << processes.error().message();
    ASSERT_EQ(processes->size(), 2u);
    // Ids are ordered as numbers: as text, "42" would come before "7".
    EXPECT_EQ((*processes)[0].pid, 7u);
    EXPECT_EQ((*processes)[0].row.name, "java");  // no program link: the first word
    EXPECT_EQ((*processes)[0].row.text, " /usr/bin/java -jar");
    EXPECT_EQ((*processes)[1].row.name, "torvane-client");
    EXPECT_EQ((*processes)[1].row.text, "/opt/game/torvane-client torvane-client --world a b");

    // An unreadable process folder is an error, not an empty list.
    auto missing = desktop_seams::own_processes(dir / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), (dir / "none").string() + ": No such file or directory (os error 2)");
}

TEST_F(Processes, FindsOtherLaunchersButNeverTheCaller) {
    const std::uint32_t other = start(dir / "bin", "torvane-launcher").pid();
    const auto pids = desktop_seams::running_launcher_pids();
    EXPECT_NE(std::find(pids.begin(), pids.end(), other), pids.end());
    EXPECT_EQ(std::find(pids.begin(), pids.end(), platform::own_pid()), pids.end());
    EXPECT_TRUE(std::is_sorted(pids.begin(), pids.end()));
}

// Tests run the same program side by side: an uninstall in one must not stop another's launchers.
TEST_F(Processes, AnotherTestsLaunchersAreNeverCounted) {
    const std::uint32_t ours = start(dir / "bin", "torvane-launcher").pid();
    // Plays the other test: our launcher was not started under this process, so a search limited
    // to it must not find ours.
    const std::uint32_t other_test = start(dir / "other", "sleeper").pid();
    support::ScopedEnv theirs{{"TORVANE_TEST_PROCESS_ANCESTOR", std::to_string(other_test)}};
    const auto pids = desktop_seams::running_launcher_pids();
    EXPECT_EQ(std::find(pids.begin(), pids.end(), ours), pids.end());
}

TEST_F(Processes, EndsPolitelyThenByForce) {
    struct Case { bool force; int signal; };
    for (const Case c : {Case{false, SIGTERM}, Case{true, SIGKILL}}) {
        auto& child = start(dir / "bin", "torvane-launcher");
        desktop_seams::end_process(child.pid(), c.force);
        // Waiting also reaps the child, which the next round needs: it copies over the same
        // program file, and Linux refuses to write to one that is still running.
        auto ended = child.wait(std::chrono::seconds(10));
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->status, (platform::ExitStatus{0, c.signal}));
    }

    // Ids that would reach a whole process group, or the caller, are never signalled.
    desktop_seams::end_process(0, true);
    // As a signed id this is -1, which kill() takes as every process the caller may signal.
    desktop_seams::end_process(0xFFFFFFFFu, true);
    desktop_seams::end_process(platform::own_pid(), true);
}

TEST_F(Processes, AJavaRunningFromARootBlocksItsMove) {
    const auto root = dir / "Game Root";
    start(root / "runtime", "java");
    // The root is spelled in other letter case than the folder java runs from, and must still
    // match.
    const std::vector<fs::path> roots = {dir / "launcher", dir / "GAME ROOT"};
    auto blocked = desktop_seams::check_running_for_move(roots);
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message(), "Close games, servers and native builds before moving data (java is running).");

    // Java is still running here, so this passes only because its text mentions none of these
    // roots.
    const std::vector<fs::path> others = {dir / "elsewhere"};
    EXPECT_TRUE(desktop_seams::check_running_for_move(others));
}

}  // namespace
