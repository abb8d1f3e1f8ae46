/*
 * Tests how desktop_seams lists, finds and ends processes, and how a running program blocks a move
 * of data. Apart from the listing test, which reads a made-up proc folder, the tests start real
 * children: copies of `sleep` under the names the library looks for. The fixture records each
 * child so that TearDown can kill and reap it before the folder it runs from is removed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/files.hpp"

namespace fs = std::filesystem;

namespace {

class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that happen at the same time out of each other's folders.
        dir = fs::temp_directory_path() / ("desktop-seams-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        for (pid_t child : children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        fs::remove_all(dir);
    }
    // Runs a copy of `sleep` named `name` from `folder`.
    pid_t start(const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        const auto program = folder / name;
        // Overwriting lets one test start the same name twice. The earlier child must have ended
        // by then, since Linux refuses to write to a program that is running.
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        fs::permissions(program, fs::perms::owner_all);
        pid_t child = ::fork();
        if (child == 0) {
            ::execl(program.c_str(), name.c_str(), "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children.push_back(child);
        // The listing only shows the new program once exec has happened.
        for (int i = 0; i < 500; ++i) {
            // Waits up to about a second (500 times 2 ms). Until exec, the link still names the
            // test program. The error code keeps a failed read from throwing, and the child is
            // returned even if the wait runs out.
            std::error_code error;
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", error) == program) break;
            ::usleep(2000);
        }
        return child;
    }
    fs::path dir;
    std::vector<pid_t> children;
};

TEST_F(Processes, ListsNamesAndCommandLinesFromAProcFolder) {
    // A stand-in for /proc: entries that are not process ids are skipped.
    fs::create_directories(dir / "proc" / "42");
    fs::create_directories(dir / "proc" / "self");
    // Linux adds " (deleted)" to the link once the program file is gone; the name and text
    // expected below come without it. The link may dangle, as only its text is read.
    fs::create_symlink("/opt/game/torvane-client (deleted)", dir / "proc" / "42" / "exe");
    // The explicit length keeps the NUL bytes that separate the arguments; without it the string
    // would end after the first word.
    platform::write_atomically(dir / "proc" / "42" / "cmdline", std::string("torvane-client\0--world\0a b\0", 28))
        .value();
    fs::create_directories(dir / "proc" / "7");
    platform::write_atomically(dir / "proc" / "7" / "cmdline", std::string("/usr/bin/java\0-jar\0", 19)).value();

    auto processes = desktop_seams::own_processes(dir / "proc");
    ASSERT_TRUE(processes) << processes.error().message();
    ASSERT_EQ(processes->size(), 2u);
    // Sorted as numbers: as text, "42" would come before "7".
    EXPECT_EQ((*processes)[0].pid, 7u);
    EXPECT_EQ((*processes)[0].row.name, "java");  // no program link: the first word
    // The text is the program's path, a space and the arguments. With no path, the space is still
    // there.
    EXPECT_EQ((*processes)[0].row.text, " /usr/bin/java -jar");
    EXPECT_EQ((*processes)[1].row.name, "torvane-client");
    EXPECT_EQ((*processes)[1].row.text, "/opt/game/torvane-client torvane-client --world a b");

    auto missing = desktop_seams::own_processes(dir / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), (dir / "none").string() + ": No such file or directory (os error 2)");
}

TEST_F(Processes, FindsOtherLaunchersButNeverTheCaller) {
    const pid_t other = start(dir / "bin", "torvane-launcher");
    const auto pids = desktop_seams::running_launcher_pids();
    EXPECT_NE(std::find(pids.begin(), pids.end(), static_cast<std::uint32_t>(other)), pids.end());
    EXPECT_EQ(std::find(pids.begin(), pids.end(), static_cast<std::uint32_t>(::getpid())), pids.end());
    EXPECT_TRUE(std::is_sorted(pids.begin(), pids.end()));
}

TEST_F(Processes, EndsPolitelyThenByForce) {
    const pid_t polite = start(dir / "bin", "torvane-launcher");
    desktop_seams::end_process(static_cast<std::uint32_t>(polite), false);
    int status = 0;
    // Blocks until the child has ended, so the status is ready without polling.
    ASSERT_EQ(::waitpid(polite, &status, 0), polite);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);

    const pid_t forced = start(dir / "bin", "torvane-launcher");
    desktop_seams::end_process(static_cast<std::uint32_t>(forced), true);
    ASSERT_EQ(::waitpid(forced, &status, 0), forced);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Both children are reaped, so their ids may be given to other processes, which TearDown would
    // then kill.
    children.clear();

    // Ids that would reach a whole process group, or the caller, are never signalled.
    desktop_seams::end_process(0, true);
    desktop_seams::end_process(0xFFFFFFFFu, true);
    // Nothing is asserted: the test passes by still running after these calls.
    desktop_seams::end_process(static_cast<std::uint32_t>(::getpid()), true);
}

TEST_F(Processes, AJavaRunningFromARootBlocksItsMove) {
    const auto root = dir / "Game Root";
    start(root / "runtime", "java");
    // The second root is written in another case than the folder on disk, so the match has to
    // ignore case.
    const std::vector<fs::path> roots = {dir / "launcher", dir / "GAME ROOT"};
    auto blocked = desktop_seams::check_running_for_move(roots);
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message(), "Close games, servers and native builds before moving data (java is running).");

    const std::vector<fs::path> others = {dir / "elsewhere"};
    EXPECT_TRUE(desktop_seams::check_running_for_move(others));
}

}  // namespace
