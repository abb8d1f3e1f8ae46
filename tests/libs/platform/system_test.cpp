/*
 * Checks the platform layer against the real system: locks, staging folders, the user's folders,
 * directory entries, durable renames, text folding, thread names and faults. Many tests work in a
 * temporary folder and compare the state left on disk or the exact error text. Environment
 * variables and the fault hook are shared by the whole process, so a scoped guard and a fixture
 * put the former ones back. Locks are tried through separate handles in one process, and a
 * waiter's mark also from a forked child.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/locks.hpp"
#include "platform/named_lock.hpp"
#include "platform/path_steps.hpp"
#include "platform/staging.hpp"
#include "platform/threads.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class InTempDir : public ::testing::Test {
protected:
    support::TempDir temp;
    const fs::path dir = temp.path();
};

// Sets or clears a variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    // An empty optional unsets the variable, while an empty string sets it to "", a case the
    // folder tests tell apart. The old value is copied because setenv may invalidate what getenv
    // returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the guard; a string literal does.
    const char* name_;
    // Empty when the variable wasn't set, so that the destructor removes it instead of leaving it
    // as "".
    std::optional<std::string> old_;
};

using Locks = InTempDir;

TEST_F(Locks, SharedLocksCoexistAndExcludeAnExclusiveOne) {
    const auto path = dir / "migration.lock";
    auto first = platform::open_locked(path, platform::LockMode::Shared);
    ASSERT_TRUE(first) << first.error().message();
    auto second = platform::open_locked(path, platform::LockMode::Shared);
    ASSERT_TRUE(second) << second.error().message();

    // flock is per open file: a second handle of this process is refused too.
    auto exclusive = platform::open_locked(path, platform::LockMode::Exclusive);
    ASSERT_FALSE(exclusive);
    EXPECT_EQ(exclusive.error().message(), "lock acquisition failed because the operation would block");
    EXPECT_TRUE(platform::lock_would_block(exclusive.error()));

    // Assigning an empty LockFile closes the old handle and drops its lock. Both shared locks have
    // to go before the exclusive one is granted.
    first = platform::LockFile();
    second = platform::LockFile();
    auto now = platform::open_locked(path, platform::LockMode::Exclusive);
    ASSERT_TRUE(now);
    EXPECT_FALSE(platform::open_locked(path, platform::LockMode::Shared));
}

TEST_F(Locks, OpeningNeverTruncatesAndReportsThePath) {
    const auto path = dir / "migration.lock";
    // The temporary stream is flushed and closed at the end of this statement, so the text is in
    // the file before the lock is opened.
    std::ofstream(path) << "kept";
    ASSERT_TRUE(platform::open_locked(path, platform::LockMode::Exclusive));
    EXPECT_EQ(*platform::read_bytes(path), "kept");

    // A missing lock file is created, but its folder isn't. That failure must not look like a held
    // lock, or a caller might wait for something that never comes free.
    auto missing = platform::open_locked(dir / "no" / "migration.lock", platform::LockMode::Shared);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              (dir / "no" / "migration.lock").string() + ": No such file or directory (os error 2)");
    EXPECT_FALSE(platform::lock_would_block(missing.error()));
}

// A waiter's mark is seen by every other open of the file, in this process
// or another, never by its own; it goes with the waiter; and it leaves the
// whole-file lock alone.
TEST_F(Locks, WaitersMarksAreSeenByOthersAndLeaveTheLockAlone) {
    const auto path = dir / "instances.lock";
    auto waiter = platform::open_lock_file(path).value();
    auto other = platform::open_lock_file(path).value();
    EXPECT_FALSE(platform::others_wait(other.get()));
    {
        platform::WaitMark mark(waiter.get());
        EXPECT_TRUE(platform::others_wait(other.get()));
        EXPECT_FALSE(platform::others_wait(waiter.get()));
        pid_t child = ::fork();
        // The child opens the file itself, because a descriptor inherited through fork shares the
        // parent's open file and wouldn't count as another one. _exit keeps the child from running
        // on into the rest of the test.
        if (child == 0) ::_exit(platform::others_wait(platform::open_lock_file(path).value().get()) ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process sees the mark";
        // The mark doesn't stop another handle from taking the whole-file lock. The waiter is then
        // refused by that lock, not by its own mark.
        ASSERT_TRUE(platform::lock_fd(other.get(), platform::LockMode::Exclusive));
        EXPECT_FALSE(platform::lock_fd(waiter.get(), platform::LockMode::Exclusive));
    }
    EXPECT_FALSE(platform::others_wait(other.get()));
}

TEST_F(Locks, ANamedLockExcludesAndLeavesNothingWhenLetGo) {
    const auto path = dir / "folder.lock";
    // Held in an optional so that reset() can let go in the middle of the test. With false, a lock
    // already taken is reported at once instead of waited for.
    std::optional<platform::NamedLock> held = platform::NamedLock::take(path, false).value();
    EXPECT_TRUE(fs::exists(path));
    auto refused = platform::NamedLock::take(path, false);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(platform::lock_would_block(refused.error()));
    // A handle opened while it was held stands for a taker that waited: it
    // still locks the file that went, which no longer keeps anyone out.
    auto stale = platform::open_file(path, platform::Access::ReadWrite).value();
    held.reset();
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(platform::lock_fd(stale.get(), platform::LockMode::Exclusive));
    // The path no longer leads to the file that `stale` has locked, so this take makes a new file
    // and locks that. The next attempt is refused because of `next`.
    auto next = platform::NamedLock::take(path, false);
    ASSERT_TRUE(next) << next.error().message();
    EXPECT_FALSE(platform::NamedLock::take(path, false));
    // The link points at nothing: an open that followed it and created the file would make
    // `elsewhere`, so its absence is checked as well as the refusal.
    fs::create_symlink(dir / "elsewhere", dir / "planted.lock");
    EXPECT_FALSE(platform::NamedLock::take(dir / "planted.lock", false));
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST_F(Locks, TheRunFolderIsThisUsersAlone) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.string());
    auto folder = platform::run_folder();
    ASSERT_TRUE(folder) << folder.error().message();
    EXPECT_EQ(*folder, dir / "torvane-launcher");
    // The mask leaves the nine read, write and execute bits, which must be exactly 0700.
    EXPECT_EQ(fs::status(*folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Turns 0700 into 0750. A folder that already exists with wider access is refused, not quietly
    // tightened.
    fs::permissions(*folder, fs::perms::group_exec | fs::perms::group_read, fs::perm_options::add);
    EXPECT_EQ(platform::run_folder().error().message(), folder->string() + " isn't a private folder of this user");
    fs::remove(*folder);
    fs::create_directory_symlink(dir, *folder);
    EXPECT_FALSE(platform::run_folder());

    // With no runtime folder the temporary one is used, and the user id in the name keeps users of
    // a shared one apart. Guards go in reverse order, so `none` first restores the value that
    // `runtime` set, and `runtime` then the original.
    ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt), temp_dir("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    EXPECT_EQ(platform::run_folder().value(), dir / "tmp" / ("torvane-launcher-" + std::to_string(::geteuid())));
}

TEST_F(Locks, AStagingFolderIsPlacedWholeOrGoesAndOnlyStaleOnesAreSwept) {
    std::optional<platform::StagingFolder> staged = platform::StagingFolder::make(dir).value();
    EXPECT_TRUE(platform::is_staging_name(staged->path().filename().string()));
    std::ofstream(staged->path() / "file") << "x";
    fs::create_directories(dir / "taken");
    // "taken" is an empty folder, which a plain rename would silently replace. The name must be
    // refused with EEXIST instead.
    auto refused = staged->place("taken");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().os_code(), EEXIST);
    EXPECT_TRUE(fs::exists(staged->path() / "file")) << "still staged after a refused name";
    ASSERT_TRUE(staged->place("made"));
    staged.reset();
    EXPECT_TRUE(fs::exists(dir / "made" / "file")) << "a placed folder is the caller's";

    std::optional<platform::StagingFolder> dropped = platform::StagingFolder::make(dir).value();
    const auto gone = dropped->path();
    dropped.reset();
    EXPECT_FALSE(fs::exists(gone)) << "one never placed goes";

    // A held one stays through a sweep; one whose maker ended (made by hand here) and links do not count.
    auto held = platform::StagingFolder::make(dir).value();
    // Bears a staging name but nobody holds it, so the sweep may take it. The folder inside shows
    // that removal goes all the way down.
    fs::create_directories(dir / ".torvane-staging-left" / "inside");
    fs::create_directory_symlink(dir / "made", dir / ".torvane-staging-link");
    // Hidden like a staging folder but without the staging name, so the sweep has to leave it.
    fs::create_directories(dir / ".player-folder");
    platform::sweep_staging_folders(dir);
    EXPECT_TRUE(fs::exists(held.path()));
    EXPECT_FALSE(fs::exists(dir / ".torvane-staging-left"));
    EXPECT_TRUE(fs::is_symlink(dir / ".torvane-staging-link")) << "a link is never followed nor swept";
    EXPECT_TRUE(fs::exists(dir / "made" / "file"));
    EXPECT_TRUE(fs::exists(dir / ".player-folder"));
}

TEST_F(Locks, ABadDescriptorIsAnIoError) {
    // A failure other than a held lock gets its own text, so it can't be mistaken for a reason to
    // wait.
    auto locked = platform::lock_fd(-1, platform::LockMode::Shared);
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error().message(), "lock acquisition failed due to I/O error");
}

TEST(Folders, FollowTheXdgRules) {
    struct Case {
        // Among the inputs an empty optional means an unset variable; among the wanted results it
        // means that no folder is given. The temporary folder is a plain string because it falls
        // back to /tmp.
        std::optional<std::string> home, data, config, cache, tmp;
        std::optional<std::string> want_data, want_config, want_cache;
        std::string want_tmp;
    };
    const Case cases[] = {
        {"/h", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         "/h/.local/share", "/h/.config", "/h/.cache", "/tmp"},
        {"/h", "/d", "/c", "/k", "/t", "/d", "/c", "/k", "/t"},
        // Empty and relative values are ignored, as the XDG rules say.
        {"/h", "", "rel", "", "rel", "/h/.local/share", "/h/.config", "/h/.cache", "/tmp"},
        // A relative HOME gives no folder at all rather than one below the working folder.
        {"rel", std::nullopt, "/c", std::nullopt, std::nullopt, std::nullopt, "/c", std::nullopt, "/tmp"},
    };
    for (const auto& c : cases) {
        // Made anew for each row and undone at its end, so no row sees the variables of the one
        // before.
        ScopedEnv home("HOME", c.home), data("XDG_DATA_HOME", c.data), config("XDG_CONFIG_HOME", c.config),
            cache("XDG_CACHE_HOME", c.cache), tmp("TMPDIR", c.tmp);
        // Turns paths into text while keeping "no folder" as an empty optional, so both outcomes
        // go through one comparison.
        auto text = [](const std::optional<fs::path>& p) { return p ? std::optional(p->string()) : std::nullopt; };
        EXPECT_EQ(text(platform::data_folder()), c.want_data) << *c.home;
        EXPECT_EQ(text(platform::config_folder()), c.want_config) << *c.home;
        EXPECT_EQ(text(platform::cache_folder()), c.want_cache) << *c.home;
        EXPECT_EQ(platform::temp_folder().string(), c.want_tmp) << *c.home;
    }
}

using Entries = InTempDir;

TEST_F(Entries, TellsEveryKindWithoutFollowingLinks) {
    std::ofstream(dir / "file") << "12345";
    ::chmod((dir / "file").c_str(), 0640);
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "folder", dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto socket_path = (dir / "sock").string();
    // sun_path is a fixed array. Being strictly shorter leaves room for the closing zero, which
    // address{} has already put there.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    // Binding alone creates the socket's entry in the folder; nothing has to listen or connect.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    using K = platform::EntryKind;
    // A missing path is a kind of its own, returned as a success and not special, so callers
    // needn't read an error to learn that nothing is there.
    struct Case { fs::path path; K kind; bool special; };
    const Case cases[] = {
        {dir / "file", K::File, false},     {dir / "folder", K::Folder, false},
        {dir / "link", K::Link, true},      {dir / "dangling", K::Link, true},
        {dir / "fifo", K::Fifo, true},      {dir / "sock", K::Socket, true},
        {"/dev/null", K::Device, true},     {dir / "missing", K::Missing, false},
    };
    for (const auto& c : cases) {
        auto info = platform::entry_info(c.path);
        ASSERT_TRUE(info) << c.path;
        EXPECT_EQ(info->kind, c.kind) << c.path;
        EXPECT_EQ(platform::is_special(info->kind), c.special) << c.path;
    }
    ::close(sock);
    auto file = *platform::entry_info(dir / "file");
    EXPECT_EQ(file.size, 5u);
    // Permission bits only, without the file type that st_mode also carries. The chmod above makes
    // the value independent of the umask.
    EXPECT_EQ(file.mode, 0640u);
    EXPECT_GT(file.modified_ns, 0);

    // Unlike a missing last name, a plain file in the middle of the path is a real error (ENOTDIR,
    // 20).
    auto below_file = platform::entry_info(dir / "file" / "x");
    ASSERT_FALSE(below_file);
    EXPECT_EQ(below_file.error().message(), (dir / "file" / "x").string() + ": Not a directory (os error 20)");
}

TEST_F(Entries, FlushesAndRenamesDurably) {
    std::ofstream(dir / "a") << "new";
    EXPECT_TRUE(platform::sync_file(dir / "a"));
    EXPECT_TRUE(platform::sync_folder(dir));
    fs::create_directory(dir / "sub");
    // Source and target lie in different folders, so the move changes two directories and not just
    // one.
    ASSERT_TRUE(platform::rename_durably(dir / "a", dir / "sub" / "b"));
    EXPECT_EQ(*platform::read_bytes(dir / "sub" / "b"), "new");

    auto missing = platform::rename_durably(dir / "a", dir / "c");
    ASSERT_FALSE(missing);
    // The error names the target, although it is the source that doesn't exist.
    EXPECT_EQ(missing.error().message(), (dir / "c").string() + ": No such file or directory (os error 2)");
    EXPECT_FALSE(platform::sync_folder(dir / "sub" / "b"));
}

TEST(PathWithin, ComparesLowerCasedComponents) {
    struct Case { const char* a; const char* b; bool within; };
    // A path counts as within itself, and a closing slash changes nothing. "/data/rootless" fails
    // because its second component, "rootless", isn't "root", though the text begins the same.
    const Case cases[] = {
        {"/data/root", "/data/root", true},
        {"/data/root/inner", "/data/root", true},
        {"/data/root", "/data/root/inner", false},
        {"/Data/ROOT/x", "/data/root", true},
        {"/data/rootless", "/data/root", false},  // components, not text prefixes
        {"/data/root/", "/data/root", true},
        {"/DATA/\xC3\x89T\xC3\x89", "/data/\xC3\xA9t\xC3\xA9", true},  // beyond ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(base::path_within(c.a, c.b), c.within) << c.a << " in " << c.b;
}

TEST(LowerText, LowersUnicodeAndReplacesBadBytes) {
    EXPECT_EQ(base::lower_text("C:\\Users\\\xC3\x84RGER"), "c:\\users\\\xC3\xA4rger");
    // Each bad byte becomes U+FFFD (EF BF BD): 0xFF can't occur in UTF-8, and the last 0xC3 lacks
    // its second byte. The literal is split because "\xFFB" would be read as one longer hex
    // escape.
    EXPECT_EQ(base::lower_text("a\xFF" "B\xC3"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(base::lower_text("\xD0\x9F\xD0\xA0"), "\xD0\xBF\xD1\x80");  // Cyrillic ПР
    // lossy_text keeps the case and only replaces: E2 82 is the start of a three-byte character,
    // and its two bytes give two marks.
    EXPECT_EQ(base::lossy_text("Ok \xC3\x89\xE2\x82"), "Ok \xC3\x89\xEF\xBF\xBD\xEF\xBF\xBD");
}

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this fixture, so TearDown has to put the former one back before the
        // object goes. Nothing guards `seen`; a test with its own thread joins it before looking.
        previous = platform::set_fault_hook([this](const platform::Fault& f) { seen.push_back(f); });
    }
    void TearDown() override { platform::set_fault_hook(previous); }
    platform::FaultHook previous;
    std::vector<platform::Fault> seen;
};

TEST_F(Faults, AnEscapingExceptionReachesTheHookWithItsThreadAndPlace) {
    // The + 1 means the very next line, so nothing may be put between the two statements.
    const auto line = std::source_location::current().line() + 1;
    auto thread = platform::start_thread("worker", [] { platform::fault("index out of range"); });
    thread.join();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, "index out of range");
    EXPECT_EQ(seen[0].thread, "worker");
    EXPECT_EQ(seen[0].line, line);
    EXPECT_NE(seen[0].file.find("system_test.cpp"), std::string::npos);
    EXPECT_FALSE(seen[0].frames.empty());
}

// The system's tools (ps, top, a debugger) see a thread's name cut to the
// 15 bytes the kernel keeps; a longer one must not leave it unnamed.
TEST(Threads, TheSystemSeesAThreadsNameCutTo15Bytes) {
    // The file describes whichever thread reads it, so this has to be called inside the thread
    // being checked.
    const auto seen_name = [] {
        std::string line;
        std::getline(std::ifstream("/proc/thread-self/comm"), line);
        return line;
    };
    std::string started;
    platform::start_thread("window job: a long name", [&] { started = seen_name(); }).join();
    // "window job: a l" is exactly 15 characters, the last of them the first letter of "long".
    EXPECT_EQ(started, "window job: a l");
    std::string renamed;
    std::thread([&] {
        platform::name_thread("pictures");
        renamed = seen_name();
    }).join();
    EXPECT_EQ(renamed, "pictures");
}

TEST_F(Faults, ForeignExceptionsNameTheStartingPlace) {
    const auto line = std::source_location::current().line() + 1;
    // False tells that the body threw, and the exception goes no further. It carries no place of
    // its own, so the fault reports the line of this call.
    EXPECT_FALSE(platform::run_guarded("main", [] { throw std::runtime_error("bad state"); }));
    // An int isn't a std::exception and has no text to show, hence "unknown exception" below.
    EXPECT_FALSE(platform::run_guarded("main", [] { throw 42; }));
    EXPECT_TRUE(platform::run_guarded("main", [] {}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, "bad state");
    EXPECT_EQ(seen[0].thread, "main");
    EXPECT_EQ(seen[0].line, line);
    EXPECT_EQ(seen[1].message, "unknown exception");
    // The name given to run_guarded stays on the calling thread after it has returned.
    EXPECT_EQ(platform::thread_name(), "main");
}

TEST_F(Faults, AHookCanPassFaultsToTheOneBefore) {
    std::vector<std::string> order;
    platform::set_fault_hook([&order](const platform::Fault&) { order.push_back("first"); });
    // Declared first and captured by reference because the former hook is known only once
    // set_fault_hook returns, when the lambda has already been handed over. It is read only when a
    // fault comes, after the assignment.
    platform::FaultHook earlier;
    earlier = platform::set_fault_hook([&order, &earlier](const platform::Fault& f) {
        order.push_back("second");
        earlier(f);
    });
    platform::run_guarded("t", [] { platform::fault("x"); });
    // The newest hook runs first and passes the fault on itself; "first" is reached only through
    // that call.
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

TEST(DefaultFaultHook, PrintsTheThreadAndPlace) {
    // The 3 and 7 are line and column, printed as "3:7". The last field, the frames, is empty
    // here, so nothing follows the message in the expected text.
    platform::Fault f{"boom", "src/a.cpp", 3, 7, "worker", {}};
    testing::internal::CaptureStderr();
    platform::default_fault_hook(f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "thread 'worker' panicked at src/a.cpp:3:7:\nboom\n");
}

}  // namespace
