// A first client copy's files written without a flush: trusted in the boot
// that wrote them, checked by their bytes after another one, whether a later
// copy or the launch finds the note first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "platform/durable.hpp"
#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/stamp_table.hpp"
#include "torvane-prepare/unflushed_copy.hpp"

namespace prep = torvane_prepare;
namespace fs = std::filesystem;

namespace {

class UnflushedCopy : public ::testing::Test {
protected:
    support::TempDir dir;
    fs::path jar_file = dir / "client.jar";
    fs::path out = dir / "out";
    fs::path work = dir / "work";
    fs::path stamps = work / "client-copy.stamps";
    fs::path note_file = work / "client-copy.unflushed";
    support::ScopedEnv env{{{"TORVANE_PREPARE_JOBS", "4"}}};

    void SetUp() override {
        support::put_file(jar_file, support::write_zip({{"assets/a.png", "aaaa"}, {"assets/b.png", "bbbb"}}));
        fs::create_directories(work);
    }
    base::Result<std::size_t> copy() {
        auto jar = prep::open_archive(jar_file);
        return prep::copy_client_resources(**jar, out, nullptr, stamps);
    }
    // What a crash can leave: the file's bytes lost while its stamp, as the
    // table recorded it, still holds (the table dated later so it counts).
    void lose_bytes_behind_the_stamps(const std::string& name) {
        support::put_file(out / name, std::string(4, '\0'));
        auto jar = *prep::open_archive(jar_file);
        auto table = prep::StampTable::load(stamps, out.native());
        table.put(name, *prep::file_stamp(out / name), fmt::format("{:08x}", jar->find(name)->crc));
        ASSERT_TRUE(table.save(stamps));
        fs::last_write_time(stamps, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }
    void note_boot(const std::string& boot) {
        auto note = prep::read_unflushed_note(note_file);
        ASSERT_TRUE(note);
        note->boot_id = boot;
        ASSERT_TRUE(prep::write_unflushed_note(note_file, *note));
    }
};

TEST_F(UnflushedCopy, AFirstCopyIsTrustedInItsBootAndReadAgainAfterAnother) {
    ASSERT_TRUE(platform::boot_id());
    ASSERT_TRUE(copy());
    EXPECT_EQ(support::read_file(out / "assets/a.png"), "aaaa");
    const auto note = prep::read_unflushed_note(note_file);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->boot_id, *platform::boot_id());
    EXPECT_EQ(note->jar, jar_file);
    EXPECT_EQ(note->out, out);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(out)) ++entries;
    EXPECT_EQ(entries, 3u) << "the folder and two files: no temporaries";

    lose_bytes_behind_the_stamps("assets/b.png");
    ASSERT_TRUE(copy());
    EXPECT_EQ(support::read_file(out / "assets/b.png"), std::string(4, '\0')) << "this boot trusts its stamps";

    note_boot("another boot");
    ASSERT_TRUE(copy());
    EXPECT_EQ(support::read_file(out / "assets/b.png"), "bbbb");
    EXPECT_FALSE(fs::exists(note_file)) << "everything read back and the replaced file flushed";

    // A file the crash lost altogether is written straight again, under a note of this boot.
    lose_bytes_behind_the_stamps("assets/b.png");
    fs::remove(out / "assets/a.png");
    ASSERT_TRUE(prep::write_unflushed_note(note_file, {"another boot", jar_file, out}));
    ASSERT_TRUE(copy());
    EXPECT_EQ(support::read_file(out / "assets/a.png"), "aaaa");
    EXPECT_EQ(support::read_file(out / "assets/b.png"), "bbbb");
    ASSERT_TRUE(prep::read_unflushed_note(note_file));
    EXPECT_EQ(prep::read_unflushed_note(note_file)->boot_id, *platform::boot_id());
}

TEST_F(UnflushedCopy, TheLaunchChecksACopyOfAnotherBootOrRefusesIt) {
    ASSERT_TRUE(copy());
    lose_bytes_behind_the_stamps("assets/b.png");
    ASSERT_TRUE(prep::settle_unflushed_copy(work));
    EXPECT_EQ(support::read_file(out / "assets/b.png"), std::string(4, '\0')) << "nothing to check in the same boot";

    note_boot("another boot");
    fs::rename(jar_file, dir / "gone.jar");
    EXPECT_FALSE(prep::settle_unflushed_copy(work));
    EXPECT_TRUE(fs::exists(note_file)) << "still to be checked";
    fs::rename(dir / "gone.jar", jar_file);
    ASSERT_TRUE(prep::settle_unflushed_copy(work));
    EXPECT_EQ(support::read_file(out / "assets/b.png"), "bbbb");
    EXPECT_EQ(support::read_file(out / "assets/a.png"), "aaaa");
    EXPECT_FALSE(fs::exists(note_file));
    // What it read back is trusted again by its stamps: the table was saved with them.
    fs::last_write_time(stamps, fs::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_EQ(prep::StampTable::load(stamps, out.native()).size(), 2u);
}

}  // namespace
