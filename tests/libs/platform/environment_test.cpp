/*
 * Checks what the program learns from its surroundings: environment variables, its own path, and
 * the AppImage it may run from. It also covers the FileDescriptor owner, by asking the system
 * whether a number is still open. The environment cases set real variables of this process through
 * ScopedEnv, so they must not run beside threads that read them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/descriptor.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* probe = "TORVANE_PLATFORM_PROBE";

TEST(Environment, OneRuleForUnsetEmptyNonUtf8AndRelativeValues) {
    // The readers differ in what they treat as absent. text drops empty and non-UTF-8 values,
    // text_if_set drops only non-UTF-8 ones, bytes drops only empty ones, and absolute_path also
    // wants a leading slash. For example, "/abs/\xff" has no text but is a valid path.
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> text, bytes, absolute, if_set;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt, ""},
        {"word", "word", "word", std::nullopt, "word"},
        {"rel/dir", "rel/dir", "rel/dir", std::nullopt, "rel/dir"},
        {"/abs/dir", "/abs/dir", "/abs/dir", "/abs/dir", "/abs/dir"},
        {"/abs/\xff", std::nullopt, "/abs/\xff", "/abs/\xff", std::nullopt},
    };
    for (const auto& c : cases) {
        support::ScopedEnv env{{probe, c.value}};
        const auto shown = c.value.value_or("(unset)");
        EXPECT_EQ(platform::env::text(probe), c.text) << shown;
        EXPECT_EQ(platform::env::text_if_set(probe), c.if_set) << shown;
        EXPECT_EQ(platform::env::bytes_if_set(probe), c.value) << shown;  // set, its bytes as they are
        EXPECT_EQ(platform::env::bytes(probe), c.bytes) << shown;
        const auto path = platform::env::path(probe);
        // A path follows the same rule as bytes, so it shares that column; native() compares the
        // raw bytes, including those that are not UTF-8.
        EXPECT_EQ(path ? std::optional(path->native()) : std::nullopt, c.bytes) << shown;
        const auto absolute = platform::env::absolute_path(probe);
        EXPECT_EQ(absolute ? std::optional(absolute->native()) : std::nullopt, c.absolute) << shown;
    }
}

TEST(Executable, IsThisTestProgram) {
    const auto& path = platform::executable_path();
    ASSERT_TRUE(path) << path.error().message();
    EXPECT_TRUE(path->is_absolute());
    // This is the name of the built test binary, so renaming that target means changing it here
    // too.
    EXPECT_EQ(path->filename(), "platform_tests");
    EXPECT_GT(platform::process_id(), 0);
}

TEST(AppImage, OnlyWhenTheProgramRunsInsideAppdirAndTheImageIsAFile) {
    support::TempDir dir;
    const auto image = dir / "Torvane.AppImage";
    ASSERT_TRUE(platform::write_atomically(image, "elf"));
    // The test never creates this folder, so the cases that succeed do not depend on a real mount.
    const std::string mount = "/tmp/.mount_x";
    struct Case {
        std::optional<std::string> appdir, appimage;
        fs::path running;
        bool found;
    };
    // A trailing slash on APPDIR makes no difference. "/../opt" begins with the mount path but
    // resolves to /tmp/opt, outside it. The remaining refusals are a relative APPDIR or APPIMAGE,
    // an image that is a folder or missing, and either variable unset.
    const Case cases[] = {
        {mount, image.string(), mount + "/usr/bin/torvane-launcher", true},
        {mount + "/", image.string(), mount + "/usr/bin/torvane-launcher", true},
        {mount, image.string(), "/opt/torvane-launcher", false},
        // A sibling whose name only starts like APPDIR is not inside it.
        {mount, image.string(), mount + "y/usr/bin/torvane-launcher", false},
        {mount, image.string(), mount + "/../opt/torvane-launcher", false},
        {"relative", image.string(), "relative/usr/bin/torvane-launcher", false},
        {mount, "Torvane.AppImage", mount + "/usr/bin/torvane-launcher", false},
        {mount, dir.path().string(), mount + "/usr/bin/torvane-launcher", false},
        {mount, (dir / "missing").string(), mount + "/usr/bin/torvane-launcher", false},
        {std::nullopt, image.string(), mount + "/usr/bin/torvane-launcher", false},
        {mount, std::nullopt, mount + "/usr/bin/torvane-launcher", false},
    };
    for (const auto& c : cases) {
        support::ScopedEnv env{{"APPDIR", c.appdir}, {"APPIMAGE", c.appimage}};
        auto found = platform::appimage_file(c.running);
        EXPECT_EQ(found.has_value(), c.found) << c.appdir.value_or("-") << " " << c.running;
        if (found) {
            EXPECT_EQ(*found, image);
        }
    }
}

// F_GETFD changes nothing and fails on a number that is not open, which makes it a harmless probe.
bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesOnceWhateverPathItTakes) {
    int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        platform::FileDescriptor held(raw);
        platform::FileDescriptor moved(std::move(held));
        // The moved-from owner must hold nothing, or both destructors would close the same number
        // and the second could hit a file opened since.
        EXPECT_FALSE(held.is_open());
        EXPECT_EQ(moved.get(), raw);
    }
    EXPECT_FALSE(is_open(raw));

    raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    platform::FileDescriptor kept(raw);
    // release gives the number back without closing it, so from here until reset takes it again
    // the test itself owns it.
    EXPECT_EQ(kept.release(), raw);
    EXPECT_TRUE(is_open(raw));
    kept.reset(raw);
    // Assigning an empty owner must close the descriptor held before; otherwise it would leak.
    kept = platform::FileDescriptor();
    EXPECT_FALSE(is_open(raw));
}

}  // namespace
