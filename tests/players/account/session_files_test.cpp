/*
 * Checks the short-lived files that hand a token to a running game: their name, content and
 * permissions, and the ways they disappear. Creating a file sweeps old ones out of its folder by
 * name and age, while files made through write_session_file are also kept on a list for the whole
 * process, which the janitor works through until it is empty. Both go by the modification time, so
 * the tests set it by hand and pass in a fixed or stepped clock.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "account/account.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

using namespace account;
namespace fs = std::filesystem;

namespace {
const Account steve{"0123456789abcdef0123456789abcdef", "Steve", {}, {}};
// The quote inside the token makes the content test prove that JSON escaping is done.
const Secrets secrets{"r", false, "token\"1", 5, std::nullopt};

// Sets access and modification time to the nanosecond. The time is split into whole seconds and a
// rest: 120 s and 1 ns before 2'000'000'000 s becomes 1'999'999'879 s and 999'999'999 ns. Times
// before 1970 would give a negative rest, so callers must not pass them.
void set_modified(const fs::path& path, std::chrono::system_clock::time_point when) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    const timespec times[2] = {{ns / 1'000'000'000, ns % 1'000'000'000}, {ns / 1'000'000'000, ns % 1'000'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}
}  // namespace

TEST(SessionFiles, NameContentAndPermissions) {
    support::TempDir dir;
    const auto folder = dir / "game/sessions";
    auto path = create_session_file(folder, steve, secrets);
    ASSERT_TRUE(path) << path.error().message();
    const auto name = path->filename().string();
    // 8 characters for session-, 24 hex digits and 5 for .json.
    EXPECT_EQ(name.size(), 37u);
    EXPECT_TRUE(is_session_file_name(name)) << name;
    EXPECT_EQ(platform::read_text(*path).value(),
              R"({"name":"Steve","uuid":"0123456789abcdef0123456789abcdef","access_token":"token\"1","user_type":"msa","xuid":null})");
    // The file holds a usable token, so only its owner may read it or enter the folder.
    EXPECT_EQ(fs::status(*path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    // The same account and secrets still get a new file each time, so two games do not share one.
    EXPECT_NE(create_session_file(folder, steve, secrets).value(), *path);
}

TEST(SessionFiles, TheSweepDeletesOnlyOldSessionFiles) {
    support::TempDir dir;
    const auto folder = dir / "sessions";
    const auto now = std::chrono::system_clock::now();
    SessionClock clock{[&] { return now; }};
    struct Case {
        const char* name;
        std::chrono::seconds age;
        bool kept;
    };
    // A file must be more than 120 s old to go, so exactly 120 s stays, as does one dated 30 s
    // ahead. Upper-case hex digits do not make a session file name, however old the file is.
    const Case cases[] = {
        {"session-000000000000000000000121.json", std::chrono::seconds(121), false},
        {"session-000000000000000000000120.json", std::chrono::seconds(120), true},
        {"session-00000000000000000000future.json", std::chrono::seconds(500), true},  // not our name
        {"session-0000000000000000000000ff.json", std::chrono::seconds(-30), true},
        {"notes.txt", std::chrono::seconds(9999), true},
        {"session-0000000000000000000000AB.json", std::chrono::seconds(9999), true},
    };
    fs::create_directories(folder);
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_atomically(folder / c.name, "x"));
        // The date is set after the write, which would otherwise replace it with the current time.
        set_modified(folder / c.name, now - c.age);
    }
    // Nothing here calls the sweep directly: creating a file in the folder sets it off.
    ASSERT_TRUE(create_session_file(folder, steve, secrets, clock));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(folder / c.name), c.kept) << c.name;
}

TEST(SessionFiles, ListedFilesGoWithTheJanitorOrAtTheEndOfACommand) {
    support::TempDir dir;
    // The list belongs to the process, so entries left by an earlier test must be cleared first.
    remove_session_files();
    auto first = write_session_file(dir / "sessions", steve, secrets).value();
    auto second = write_session_file(dir / "sessions", steve, secrets).value();
    const auto now = std::chrono::system_clock::now();
    set_modified(first, now - std::chrono::seconds(121));
    // True means that files are still listed, and false that the list is empty and the janitor can
    // stop.
    EXPECT_TRUE(sweep_listed_session_files(SessionClock{[&] { return now; }}));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    // A listed file dated in the future is deleted by the janitor, unlike the sweep.
    set_modified(second, now + std::chrono::seconds(60));
    EXPECT_FALSE(sweep_listed_session_files(SessionClock{[&] { return now; }}));
    EXPECT_FALSE(fs::exists(second));

    auto third = write_session_file(dir / "sessions", steve, secrets).value();
    // Unlike the sweeps, this deletes regardless of age: the third file was only just written.
    remove_session_files();
    EXPECT_FALSE(fs::exists(third));
    EXPECT_FALSE(sweep_listed_session_files());
}

TEST(SessionFiles, TheJanitorPassesEveryFiveSecondsUntilTheListIsEmptyAndTheNextWriteStartsIt) {
    support::TempDir dir;
    remove_session_files();
    int started = 0;
    // Only counts the starts and runs nothing. The janitor is run by hand below, on this thread.
    const JanitorStart count = [&] { ++started; };
    auto first = write_session_file(dir / "sessions", steve, secrets, count).value();
    auto second = write_session_file(dir / "sessions", steve, secrets, count).value();
    EXPECT_EQ(started, 1) << "a janitor is started only by the write that finds the list empty";

    // An injected clock: the first file is 121 s old when the janitor starts,
    // the second ages with each pass of five seconds.
    auto now = std::chrono::system_clock::now();
    set_modified(first, now - std::chrono::seconds(121));
    set_modified(second, now);
    std::vector<std::chrono::seconds> slept;
    std::vector<bool> first_there;
    // Each sleep notes whether the first file is still there before it moves time on, so entry 1
    // shows the state after the first five seconds.
    run_session_janitor(SessionClock{[&] { return now; }}, [&](std::chrono::seconds period) {
        slept.push_back(period);
        first_there.push_back(fs::exists(first));
        now += period;
    });
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    // Gone on the first pass; the second file went on the pass after it turned 120 s old.
    ASSERT_EQ(first_there.size(), 25u);
    EXPECT_FALSE(first_there[1]);
    // After 24 sleeps the second file is exactly 120 s old and stays. The 25th makes it 125 s, it
    // is deleted, and the empty list ends the run.
    EXPECT_EQ(slept, std::vector<std::chrono::seconds>(25, std::chrono::seconds(5)));

    auto third = write_session_file(dir / "sessions", steve, secrets, count).value();
    EXPECT_EQ(started, 2) << "the list was empty: the next write starts a janitor again";
    remove_session_files();
    EXPECT_FALSE(fs::exists(third));
}

TEST(SessionFiles, KeepingRecentFilesComparesToTheNanosecond) {
    support::TempDir dir;
    // A fixed time makes every age exact, with no drift between writing a file and checking it.
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(2'000'000'000));
    struct Case {
        const char* name;
        std::chrono::nanoseconds age;
        bool kept;
    };
    // Kept means an age from 0 to 120 s, both included. One nanosecond outside either end deletes
    // the file.
    const Case cases[] = {
        {"exact", std::chrono::seconds(120), true},
        {"just-over", std::chrono::seconds(120) + std::chrono::nanoseconds(1), false},
        {"young", std::chrono::seconds(3), true},
        {"future", -std::chrono::nanoseconds(1), false},
    };
    std::vector<fs::path> paths;
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_atomically(dir / c.name, "x"));
        set_modified(dir / c.name, now - c.age);
        paths.push_back(dir / c.name);
    }
    // A listed path whose file is gone is dropped from the list and does not stop the ones after
    // it.
    paths.insert(paths.begin() + 1, dir / "already-gone");
    keep_recent_session_files(paths, std::chrono::seconds(120), SessionClock{[&] { return now; }});
    // The list is changed in place and the files that stay keep their order.
    EXPECT_EQ(paths, (std::vector<fs::path>{dir / "exact", dir / "young"}));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
}
