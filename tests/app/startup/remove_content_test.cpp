// The window's removal of installed content ("remove-content"), as the window
// calls it: it takes the instance's folder without waiting, refuses while an
// install or another operation holds it, and holds it to its end.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>

#include "content/folder_lock.hpp"
#include "platform/files.hpp"
#include "platform/named_lock.hpp"
#include "window_side.hpp"

namespace {

namespace fs = std::filesystem;

class RemoveContent : public startup_test::CallsFixture {
protected:
    void SetUp() override {
        CallsFixture::SetUp();
        fs::create_directories(game / "torvane-mods");
        std::ofstream(game / "torvane-mods" / "ore.tvmod") << "ore";
        std::ofstream(game / "torvane-mods.txt") << "mod.ore:true\n";
        std::ofstream(game / "mod-browser.json")
            << R"({"entries": [{"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod",
              "version": "v1", "number": "1.0", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    }
    // The reply, or the refusal's sentence prefixed with "refused: ".
    std::string remove(const char* project) {
        const std::string request = std::string(R"({"instance": "torvane", "project": ")") + project + "\"}";
        std::string reply;
        const bool done = start.call(start.program, "remove-content", request.data(), request.size(), startup_test::keep,
                                     &reply);
        return done ? reply : "refused: " + reply;
    }
};

// While another thread holds the folder (an install, the updates before a
// game starts) the removal is refused at once and nothing is touched; once
// it is free the item goes.
TEST_F(RemoveContent, ABusyFolderIsRefusedAndTheFilesStay) {
    std::latch held(1), done(1);
    std::thread holder([&] {
        auto lock = content::FolderLock::acquire(game);
        held.count_down();
        done.wait();
    });
    held.wait();
    EXPECT_EQ(remove("ore"), "refused: Wait for the current operation to finish.");
    done.count_down();
    holder.join();
    EXPECT_TRUE(fs::exists(game / "torvane-mods" / "ore.tvmod"));
    EXPECT_EQ(platform::read_text(game / "torvane-mods.txt").value(), "mod.ore:true\n");

    EXPECT_EQ(remove("ore"), R"({"title":"Ore"})");
    EXPECT_FALSE(fs::exists(game / "torvane-mods" / "ore.tvmod"));
    EXPECT_EQ(platform::read_text(game / "mod-browser.json").value().find("\"ore\""), std::string::npos);
}

// The folder is taken once, from the check to the end: let go in between, an
// install or a game's updates could take it and the window's thread would
// wait out their whole run. Each first hold in the process makes the
// folder's lock file in the run folder anew, so one removal makes it once.
TEST_F(RemoveContent, TheFolderIsHeldFromTheCheckToTheEnd) {
    const auto lock_file = platform::folder_lock_path(game);
    ASSERT_TRUE(lock_file) << lock_file.error().message();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Deletions watched too: two creations in a row would be told as one.
    ASSERT_GE(::inotify_add_watch(watch, lock_file->parent_path().c_str(), IN_CREATE | IN_DELETE), 0);
    EXPECT_EQ(remove("ore"), R"({"title":"Ore"})");
    int made = 0;
    alignas(inotify_event) std::array<char, 16384> events{};
    for (ssize_t got; (got = ::read(watch, events.data(), events.size())) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            if ((event->mask & IN_CREATE) && event->len > 0 && lock_file->filename() == event->name) ++made;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(fs::exists(game / "torvane-mods" / "ore.tvmod"));
}

}  // namespace
