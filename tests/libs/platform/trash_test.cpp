/*
 * Moves files and folders to the trash and checks where they land, what they are named there and
 * what is reported when a move fails. An environment variable picks between a plain folder and the
 * system trash, so the fixture sets variables per test and puts them back afterwards. The files
 * live in a temporary directory made for the test. The last tests need no fixture: one runs jobs
 * on the trash worker and watches the fault hook, the other checks the escaping used for the info
 * file's path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/files.hpp"
#include "platform/threads.hpp"
#include "platform/trash.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class Trash : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a changed variable does not leak into later tests of the
    // same process. Values are put back in the order they were saved, so a test sets a given
    // variable once.
    void TearDown() override {
        for (auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void env(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // Null is kept apart from an empty string so that TearDown can unset the variable.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    fs::path put(const fs::path& path, std::string_view bytes = "x") {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    support::TempDir temp;
    // Initialised from temp, so it has to stay declared after it.
    const fs::path dir = temp.path();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(Trash, FolderModeNumbersRepeatedNamesAfterTheWholeName) {
    const fs::path trash = dir / "made" / "on" / "demand";
    env("TORVANE_LAUNCHER_TRASH", trash.string());
    // The move takes a.png away, so put writes a fresh one in each round, with the round's number
    // as its content to tell the three apart.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(platform::move_to_trash(put(dir / "a.png", std::to_string(i))));
    EXPECT_EQ(*platform::read_bytes(trash / "a.png"), "0");
    EXPECT_EQ(*platform::read_bytes(trash / "a.png 2"), "1");
    EXPECT_EQ(*platform::read_bytes(trash / "a.png 3"), "2");

    put(dir / "world" / "level.dat", "nbt");
    // With the trailing slash the path's filename() is empty, yet the folder must still arrive
    // under the name world.
    ASSERT_TRUE(platform::move_to_trash(dir / "world/"));
    EXPECT_EQ(*platform::read_bytes(trash / "world" / "level.dat"), "nbt");
    EXPECT_FALSE(fs::exists(dir / "world"));
}

TEST_F(Trash, FolderModeFailuresLeaveThePathInPlace) {
    auto missing = platform::move_to_trash_folder(dir / "gone", dir / "t");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "No such file or directory (os error 2)");
    EXPECT_EQ(platform::move_to_trash_folder("..", dir / "t").error().message(), "Nothing to move");
    put(dir / "blocker");
    // blocker is a regular file, so no folder t can be made below it. The message has to begin
    // with the folder that failed, not with the file being moved.
    auto blocked = platform::move_to_trash_folder(put(dir / "f"), dir / "blocker" / "t");
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().message().starts_with((dir / "blocker" / "t").string() + ": "));
    EXPECT_TRUE(fs::exists(dir / "f"));
}

TEST_F(Trash, SystemTrashWritesTheEntryAndItsInfo) {
    env("TORVANE_LAUNCHER_TRASH", "");  // empty counts as unset
    env("XDG_DATA_HOME", (dir / "data").string());
    const fs::path file = put(dir / "My World (Torvane).desktop", "entry");
    ASSERT_TRUE(platform::move_to_trash(file));
    // The first move took the file away, so put creates it again at the same path to force a
    // second entry of that name.
    ASSERT_TRUE(platform::move_to_trash(put(file, "again")));
    const fs::path trash = dir / "data" / "Trash";
    EXPECT_EQ(*platform::read_bytes(trash / "files" / "My World (Torvane).desktop"), "entry");
    EXPECT_EQ(*platform::read_bytes(trash / "files" / "My World (Torvane).desktop 2"), "again");
    auto info = platform::read_text(trash / "info" / "My World (Torvane).desktop.trashinfo");
    ASSERT_TRUE(info);
    const std::string path_line = "Path=" + platform::trash_info_escape(file.string()) + "\n";
    EXPECT_TRUE(info->starts_with("[Trash Info]\n" + path_line + "DeletionDate=")) << *info;
    // The date depends on the clock, so only its length is checked, against a sample of the same
    // shape.
    EXPECT_EQ(info->size(), std::string("[Trash Info]\n").size() + path_line.size() +
                                std::string("DeletionDate=2026-12-21T21:00:00\n").size());
    EXPECT_FALSE(fs::exists(file));
}

TEST(TrashWorker, RunsTheJobOnItsOwnThreadAndTurnsAFaultIntoItsMessage) {
    std::vector<std::string> reported;
    // The hook captures a local by reference, so the previous hook is put back before the test
    // ends.
    auto previous = platform::set_fault_hook([&](const platform::Fault& f) { reported.push_back(f.thread); });
    std::string ran_on;
    EXPECT_TRUE(platform::on_trash_worker([&]() -> base::Result<void> {
        ran_on = platform::thread_name();
        return {};
    }));
    // Reading ran_on here relies on on_trash_worker returning only once the job has finished.
    EXPECT_EQ(ran_on, "trash");
    auto refused = platform::on_trash_worker([]() -> base::Result<void> { return base::fail("busy"); });
    EXPECT_EQ(refused.error().message(), "busy");
    auto faulted = platform::on_trash_worker([]() -> base::Result<void> { platform::fault("gio went away"); });
    EXPECT_EQ(faulted.error().message(), "gio went away");
    // An int carries no text, so a fixed message stands in for it.
    auto wordless = platform::on_trash_worker([]() -> base::Result<void> { throw 7; });
    EXPECT_EQ(wordless.error().message(), "it panicked");
    platform::set_fault_hook(previous);
    // Two reports for four jobs: the fault and the thrown int count, while the job that returned
    // an error is an ordinary result.
    EXPECT_EQ(reported, (std::vector<std::string>{"trash", "trash"}));
}

TEST(TrashInfo, EscapesAllButUnreservedCharactersAndSlashes) {
    // The é is two bytes in UTF-8, C3 and A9, and each is escaped on its own.
    EXPECT_EQ(platform::trash_info_escape("/home/a b/100%/é~_-."), "/home/a%20b/100%25/%C3%A9~_-.");
}

}  // namespace
