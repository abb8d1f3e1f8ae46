#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "settings/writer.hpp"

namespace {

settings::Settings state(std::string name) {
    settings::Settings s;
    s.selected = std::move(name);
    return s;
}

// A disk that holds every write until let go, and records what reached it.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = true;
    bool started = false;
    std::vector<std::string> written;
    std::vector<std::thread::id> threads;
    std::string refused;  // the state whose write fails

    base::Result<void> write(const settings::Settings& s) {
        std::unique_lock lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !held; });
        threads.push_back(std::this_thread::get_id());
        if (*s.selected == refused) return base::fail("settings.json: Read-only file system");
        written.push_back(*s.selected);
        return {};
    }
    void wait_started() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });
    }
    void let_go() {
        std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }
};

// While one write is on the disk, newer states replace each other in the
// queue: the disk gets the first and the last, in order, nothing in between.
TEST(SettingsWriter, WritesInOrderAndANewerStateReplacesAWaitingOne) {
    HeldDisk disk;
    std::vector<bool> outcomes;
    settings::Writer writer([&](const settings::Settings& s) { return disk.write(s); },
                            [&](const base::Result<void>& r) { outcomes.push_back(r.has_value()); });
    writer.submit(state("a"));
    disk.wait_started();
    for (const auto* name : {"b", "c", "d"}) writer.submit(state(name));
    ASSERT_TRUE(writer.unwritten());
    EXPECT_EQ(writer.unwritten()->selected, "d") << "the window reads the newest state, not the disk's";
    disk.let_go();
    EXPECT_TRUE(writer.wait_until_written());
    EXPECT_EQ(disk.written, (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_FALSE(writer.unwritten());
}

// A failed write is told, and its state stays the unwritten one until a later
// write succeeds.
TEST(SettingsWriter, AFailedWriteIsToldAndKeptUntilALaterOneLands) {
    HeldDisk disk;
    disk.refused = "bad";
    disk.let_go();
    std::vector<std::string> errors;
    std::mutex errors_mutex;
    settings::Writer writer([&](const settings::Settings& s) { return disk.write(s); },
                            [&](const base::Result<void>& r) {
                                std::lock_guard lock(errors_mutex);
                                errors.push_back(r ? "" : r.error().message());
                            });
    writer.submit(state("bad"));
    const auto outcome = writer.wait_until_written();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message(), "settings.json: Read-only file system");
    ASSERT_TRUE(writer.unwritten());
    EXPECT_EQ(writer.unwritten()->selected, "bad");
    writer.submit(state("good"));
    EXPECT_TRUE(writer.wait_until_written());
    EXPECT_FALSE(writer.unwritten());
    EXPECT_EQ(errors, (std::vector<std::string>{"settings.json: Read-only file system", ""}));
}

// Finishing writes what is still queued before it returns; a state submitted
// after that is written at once by the caller.
TEST(SettingsWriter, FinishingWritesTheQueuedStateThenWritesInline) {
    HeldDisk disk;
    settings::Writer writer([&](const settings::Settings& s) { return disk.write(s); }, nullptr);
    writer.submit(state("a"));
    disk.wait_started();
    writer.submit(state("b"));
    std::thread releaser([&] { disk.let_go(); });
    writer.finish();
    releaser.join();
    EXPECT_EQ(disk.written, (std::vector<std::string>{"a", "b"}));

    writer.submit(state("c"));
    EXPECT_EQ(disk.written.back(), "c");
    EXPECT_EQ(disk.threads.back(), std::this_thread::get_id());
    EXPECT_FALSE(writer.unwritten());
}

}  // namespace
