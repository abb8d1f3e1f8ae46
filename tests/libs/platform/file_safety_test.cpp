// The shared reader and atomic writer against what an unlucky player (or
// another user of the machine) can leave in their way.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller's next step.
void put(const fs::path& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened also comes back as an empty string, so the tests compare the result
// with text that is not empty.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Uses lstat, so a link would give its own mode and not that of the file it leads to. The mask
// drops the file type bits and keeps the permission, set-id and sticky bits. If lstat fails, the
// zeroed struct gives 0 and the test is marked as failed.
std::uint32_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(FileReader, AFifoIsRefusedAtOnceInsteadOfHanging) {
    support::TempDir dir;
    const auto fifo = dir / "settings.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so the read runs on its
    // own thread and this one can time it out. The future from std::async joins that thread when
    // destroyed, so a blocked reader would also hang the test on its way out.
    auto read = std::async(std::launch::async, [&] { return platform::read_bytes(fifo); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Give the hanging reader its end of file so the test can finish.
        int writer = ::open(fifo.c_str(), O_WRONLY);
        ::close(writer);
        FAIL() << "reading a FIFO hung";
    }
    auto bytes = read.get();
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().message(), fifo.string() + ": not a regular file");
    // A refused FIFO must not look like a missing file, since callers can tell the two apart by
    // this flag.
    EXPECT_FALSE(bytes.error().not_found());
}

TEST(FileReader, RefusesDevicesFoldersAndFilesOverTheLimit) {
    support::TempDir dir;
    // /dev/zero has no end and the name is a link, so the reader has to judge what the link leads
    // to, not the link itself.
    fs::create_symlink("/dev/zero", dir / "location.json");
    // 101 and 100 bytes lie on the two sides of a limit of 100: the limit itself is still allowed,
    // one byte more is refused.
    put(dir / "big.json", std::string(101, 'x'));
    put(dir / "fits.json", std::string(100, 'x'));
    struct Case {
        fs::path path;
        std::uint64_t limit;
        std::string error;  // empty: read whole
    };
    const Case cases[] = {
        {dir / "location.json", platform::default_read_limit, ": not a regular file"},
        {dir.path(), platform::default_read_limit, ": Is a directory (os error 21)"},
        {dir / "big.json", 100, ": file is larger than 100 bytes"},
        {dir / "fits.json", 100, ""},
        // Reported as empty but growing past the limit while read.
        {"/proc/self/status", 16, ": file is larger than 16 bytes"},
    };
    for (const auto& c : cases) {
        auto bytes = platform::read_bytes(c.path, c.limit);
        if (c.error.empty()) {
            ASSERT_TRUE(bytes) << bytes.error().message();
            // The one case that is read whole is exactly as long as its limit, so the limit
            // doubles as the expected size.
            EXPECT_EQ(bytes->size(), c.limit);
        } else {
            ASSERT_FALSE(bytes) << c.path;
            EXPECT_EQ(bytes.error().message(), c.path.string() + c.error);
        }
    }
    // The text reader takes the same limit: 101 bytes against 100 fail here too, although every
    // byte is valid text.
    EXPECT_FALSE(platform::read_text(dir / "big.json", 100));
}

// Writers in separate processes at once, each replacing the same file many
// times: none may fail and the file is always one writer's whole text.
TEST(AtomicWriter, ProcessesWritingOneFileAtOnceAllSucceed) {
    support::TempDir dir;
    const auto target = dir / "torvane.desktop";
    // First all four children share one temporary name and so compete for it, then each write runs
    // with the default options.
    for (bool fixed : {true, false}) {
        std::vector<pid_t> children;
        for (int n = 0; n < 4; ++n) {
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // The child reports only through its exit code, as a failed expectation recorded in
            // its memory would be lost to the parent. It leaves with _exit, which skips the
            // destructors and exit handlers copied from the parent, so its copy of the TempDir
            // does nothing to the shared folder.
            if (pid == 0) {
                const std::string text = "writer " + std::to_string(n) + "\n";
                platform::WriteOptions options;
                if (fixed) options.temp = dir / "torvane.torvane-tmp";
                for (int round = 0; round < 100; ++round) {
                    auto written = platform::write_atomically(target, text, options);
                    if (!written) {
                        // stderr is unbuffered, so the message gets out even though _exit flushes
                        // no streams.
                        std::fprintf(stderr, "%s\n", written.error().message().c_str());
                        ::_exit(1);
                    }
                }
                ::_exit(0);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            // The exit code means something only after a normal exit, so WIFEXITED is asked first;
            // a child killed by a signal fails as well.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (fixed ? "fixed" : "own") << " temp names";
        }
        const std::set<std::string> texts{"writer 0\n", "writer 1\n", "writer 2\n", "writer 3\n"};
        EXPECT_TRUE(texts.contains(contents(target)));
        // The target must be the only entry: neither a temporary nor any other helper file may
        // stay behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

TEST(AtomicWriter, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
    support::TempDir dir;
    put(dir / "victim", "precious");
    const auto target = dir / "settings.json";
    struct Case {
        fs::path planted_at;
        fs::path link_to;
        platform::WriteOptions options;
    };
    // The links lead to an existing file, which a careless write would overwrite, and to a missing
    // one, which it would create. The last case names no temporary and plants its link at a name
    // made of the target's name, this process's id and 0.
    const Case cases[] = {
        {dir / "settings.torvane-tmp", dir / "victim", {.temp = dir / "settings.torvane-tmp"}},
        {dir / "settings.torvane-tmp", dir / "nowhere", {.temp = dir / "settings.torvane-tmp"}},
        {dir / ("settings.json." + std::to_string(::getpid()) + ".0.tmp"), dir / "victim", {}},
    };
    // Each round writes a different text, so what an earlier round left in the target cannot
    // satisfy the check.
    int round = 0;
    for (const auto& c : cases) {
        const std::string text = "round " + std::to_string(round++);
        fs::create_symlink(c.link_to, c.planted_at);
        ASSERT_TRUE(platform::write_atomically(target, text, c.options)) << c.planted_at;
        EXPECT_EQ(contents(dir / "victim"), "precious");
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        // symlink_status does not follow links, so this fails if the planted link itself was
        // renamed onto the target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(contents(target), text);
        // Removes the link itself if it is still there and does nothing otherwise. The first two
        // cases use the same name, and create_symlink would throw on one that is taken.
        fs::remove(c.planted_at);
    }
}

TEST(AtomicWriter, ALeftoverTemporaryFromACrashIsReplaced) {
    support::TempDir dir;
    put(dir / "entry.torvane-tmp", "half a file");
    ASSERT_TRUE(platform::write_atomically(dir / "entry.desktop", "whole", dir / "entry.torvane-tmp"));
    EXPECT_EQ(contents(dir / "entry.desktop"), "whole");
    // Asked without following links, so even a dangling link left at the temporary name would
    // count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "entry.torvane-tmp")));
}

TEST(AtomicWriter, AReplacedFileKeepsItsModeAndANewSecretIsPrivate) {
    support::TempDir dir;
    // The mask decides the mode of ordinary new files: 0666 without 022 is 0644, the last case
    // below. It belongs to the whole process, so the old one is put back at the end.
    const auto old_mask = ::umask(022);
    struct Case {
        std::optional<std::uint32_t> before;  // none: no file yet
        bool secret;
        std::uint32_t after;
    };
    // An existing file's mode wins even for a secret, as 0664 stays 0664. Only with no file before
    // does the flag decide: 0600 with it, 0644 without.
    const Case cases[] = {
        {0600, false, 0600},
        {0640, false, 0640},
        {0664, true, 0664},
        {std::nullopt, true, 0600},
        {std::nullopt, false, 0644},
    };
    for (const auto& c : cases) {
        const auto target = dir / "settings.json";
        fs::remove(target);
        if (c.before) {
            put(target, "{}");
            // chmod ignores the umask, so 0664 is set exactly, which creating the file under 022
            // could not do.
            ASSERT_EQ(::chmod(target.c_str(), *c.before), 0);
        }
        ASSERT_TRUE(platform::write_atomically(target, "{\"proxy\":\"u:p@h\"}",
                                               {.temp = dir / "settings.1.tmp", .secret = c.secret}));
        EXPECT_EQ(mode_of(target), c.after) << std::oct << c.before.value_or(0) << " " << c.secret;
    }
    ::umask(old_mask);
}

}  // namespace
