/*
 * Checks the toast slot, the copy and open helpers that report through it, and the small path,
 * environment and menu helpers next to them. A hand-moved clock drives the slot, so expiry is
 * tested to the nanosecond without waiting. Recording doubles replace the system clipboard and
 * path opener, so a test can compare what reached the system with the message the slot then holds.
 * Each fixture test wires slot, clipboard and opener into one Desktop and sets its optional
 * clipboard file or home where the case needs it.
 */
#include "glass_toast/glass_toast.hpp"

#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "support/scoped.hpp"

namespace glass_toast {
namespace {

using namespace std::chrono_literals;

// Time stands still until a test adds to `at`. The returned function captures `this`, so the clock
// must outlive the slot that reads it and must not be moved or copied in between.
struct FakeClock {
    Clock::time_point at{};
    std::function<Clock::time_point()> fn() {
        return [this] { return at; };
    }
};

struct RecordingClipboard : SystemClipboard {
    void put(const ClipItem& item) override { items.push_back(item); }
    std::vector<ClipItem> items;
};

struct RecordingOpener : PathOpener {
    // The path is recorded before the answer is given, so a refused request counts in `opened` as
    // well.
    bool open(const std::filesystem::path& path) override {
        opened.push_back(path);
        return accept;
    }
    bool accept = true;
    std::vector<std::filesystem::path> opened;
};

// Binary mode keeps line ends as written, so the comparison is byte for byte. A file that cannot
// be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ToastSlot, ExpiresAtItsLifetimeAndRestartsTheGeneration) {
    FakeClock clock;
    ToastSlot slot(clock.fn());
    EXPECT_EQ(slot.current(), std::nullopt);
    slot.show("a");
    clock.at += 1s;
    slot.show("b");  // replaces at once and its own lifetime counts
    // "b" was shown at 1 s, so its age here is 4.1 s while "a" would be 5.1 s old. Its generation
    // is 2 because "a" was still up when it was replaced.
    clock.at += 4100ms;
    auto shown = slot.current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message, "b");
    EXPECT_EQ(shown->generation, 2u);
    // Brings the age of "b" to 4.2 s less 1 ns, the last instant it is still held. The next
    // nanosecond reaches the 4.2 s lifetime, and the limit itself already counts as expired.
    clock.at += 100ms - 1ns;
    EXPECT_TRUE(slot.current());
    clock.at += 1ns;
    EXPECT_EQ(slot.current(), std::nullopt);
    // Nothing is on show any more, so counting starts again at 1 instead of going on to 3.
    slot.show("c");
    EXPECT_EQ(slot.current()->generation, 1u);
}

TEST(ToastSlot, BackToBackToastsCountUp) {
    FakeClock clock;
    ToastSlot slot(clock.fn());
    ToastWatch watch;
    // An empty slot is no change for a watch that has seen nothing yet.
    EXPECT_FALSE(watch.changed(slot.current()));
    // The message is the same each time and the clock does not move, so the generation is what
    // lets the watch tell one toast from the next. Asking again without a new show reports no
    // change.
    for (std::uint64_t g = 1; g <= 3; ++g) {
        slot.show("t");
        auto shown = slot.current();
        EXPECT_EQ(shown->generation, g);
        EXPECT_TRUE(watch.changed(shown));
        EXPECT_FALSE(watch.changed(slot.current()));
    }
    clock.at += 5s;
    EXPECT_TRUE(watch.changed(slot.current()));  // gone: the row is redrawn once more
}

// A resting reader woken by a show finds that toast already held.
TEST(ToastSlot, TheWakeFollowsEachShowWithTheToastInPlace) {
    FakeClock clock;
    ToastSlot slot(clock.fn());
    std::vector<std::uint64_t> seen;
    // The callback reads the slot from inside show(), so the new toast has to be stored before the
    // wake runs, and current() must be callable at that point.
    slot.add_wake([&] { seen.push_back(slot.current()->generation); });
    slot.show("a");
    slot.show("b");
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2}));
}

// Member order matters: the slot is built from the clock and the desktop from the slot, clipboard
// and opener, so each has to be declared after what it uses. The two nullopts leave clipboard file
// and home unset until a test assigns them.
struct DesktopFixture : ::testing::Test {
    FakeClock clock;
    ToastSlot slot{clock.fn()};
    RecordingClipboard clipboard;
    RecordingOpener opener;
    Desktop desktop{slot, clipboard, opener, std::nullopt, std::nullopt};
    support::TempDir dir;
};

TEST_F(DesktopFixture, CopyGoesToTheSystemClipboardWithoutAFile) {
    copy_to_clipboard_with_toast(desktop, ClipItem{std::string("hello")});
    EXPECT_EQ(slot.current()->message, "Copied hello");
    copy_to_clipboard_with_toast(desktop, ClipItem{Picture{1, 1, {0, 0, 0, 255}}});
    EXPECT_EQ(slot.current()->message, "Copied the picture");
    // With no clipboard file set, both the text and the picture arrive here. The size is asserted
    // first because the next line indexes the list.
    ASSERT_EQ(clipboard.items.size(), 2u);
    EXPECT_EQ(std::get<std::string>(clipboard.items[0]), "hello");
}

// A set clipboard file takes the place of the system clipboard. The old content is longer than the
// new text, so a write that did not replace the whole file would leave a tail behind.
TEST_F(DesktopFixture, CopyWithAFileWritesExactlyTheTextAndLeavesTheClipboard) {
    desktop.clipboard_file = dir / "clip.txt";
    { std::ofstream(dir / "clip.txt") << "older and longer content"; }
    copy_to_clipboard_with_toast(desktop, ClipItem{std::string("a\nb")});
    EXPECT_EQ(read_file(dir / "clip.txt"), "a\nb");
    // A picture has no text to write, so the file ends up empty, yet the toast still names the
    // picture.
    copy_to_clipboard_with_toast(desktop, ClipItem{Picture{}});
    EXPECT_EQ(read_file(dir / "clip.txt"), "");
    EXPECT_EQ(slot.current()->message, "Copied the picture");
    EXPECT_TRUE(clipboard.items.empty());
}

// The toast says "Copied" all the same: the failure is one line on standard
// error naming the clipboard file itself, not the write's temporary sibling.
TEST_F(DesktopFixture, AFailedFileWriteIsOnlyALineOnStandardError) {
    desktop.clipboard_file = dir / "missing" / "clip.txt";
    // Capture has to start before the copy, and fetching the text ends it. The parent directory
    // does not exist, which is what makes the write fail.
    testing::internal::CaptureStderr();
    copy_to_clipboard_with_toast(desktop, ClipItem{std::string("x")});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(slot.current()->message, "Copied x");
    EXPECT_EQ(err, (dir / "missing" / "clip.txt").string() + ": No such file or directory (os error 2)\n");
    EXPECT_TRUE(clipboard.items.empty());
}

TEST_F(DesktopFixture, OpenedOnlyWhenTheSystemAcceptedTheRequest) {
    desktop.home = "/home/al";
    open_path_with_toast(desktop, "/home/al/worlds");
    EXPECT_EQ(slot.current()->message, "Opened ~/worlds");
    // From here the opener refuses. The message changes to the failure wording, and the path stays
    // whole because /tmp/x does not lie under the home.
    opener.accept = false;
    open_path_with_toast(desktop, "/tmp/x");
    EXPECT_EQ(slot.current()->message, "Could not open /tmp/x");
    EXPECT_EQ(opener.opened.size(), 2u);
}

// The home must match up to a component border: /home/al is a prefix of /home/alice/x as text but
// does not shorten it. A trailing slash on the home makes no difference, the home itself becomes
// "~/", and an unset, empty or "/" home leaves the path alone.
TEST(ShortenHome, MatchesWholeComponents) {
    struct Case {
        std::string path;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/home/al/x", "/home/al", "~/x"},
        {"/home/al", "/home/al", "~/"},
        {"/home/al/", "/home/al", "~/"},
        {"/home/alice/x", "/home/al", "/home/alice/x"},
        {"/home/al/x", "/home/al/", "~/x"},
        {"/home/al/x", std::nullopt, "/home/al/x"},
        {"/home/al/x", "", "/home/al/x"},
        {"/etc/x", "/", "/etc/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(shorten_home(c.path, c.home), c.expected) << c.path;
}

TEST(DesktopEnvironment, EmptyValuesCountAsUnset) {
    support::ScopedEnv env({{"TORVANE_LAUNCHER_CLIPBOARD", "/tmp/clip"}, {"HOME", ""}});
    EXPECT_EQ(clipboard_file_from_environment(), std::filesystem::path("/tmp/clip"));
    EXPECT_EQ(home_from_environment(), std::nullopt);
    // The variable held a path just before, so this also shows that the environment is read again
    // on each call.
    env.set("TORVANE_LAUNCHER_CLIPBOARD", "");
    EXPECT_EQ(clipboard_file_from_environment(), std::nullopt);
}

TEST(ToggleOpenId, SecondClickClosesAnotherMoves) {
    EXPECT_EQ(toggle_open_id(OpenMenu{"a", 3}, "a"), std::nullopt);
    auto moved = toggle_open_id(OpenMenu{"a", 3}, "b");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, "b");
    // Moving to another id starts at state 0; the 3 of the menu that was open is not carried over.
    EXPECT_EQ(moved->state, 0);
    EXPECT_EQ(toggle_open_id(std::nullopt, "a")->id, "a");
}

}  // namespace
}  // namespace glass_toast
