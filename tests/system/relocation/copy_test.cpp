/*
 * Runs copy_verified_tree on real files in a temporary folder and compares content, permission
 * bits, progress lines and exact error texts. Each test builds a source tree with put(), copies it
 * with the fixture's observer, and turns the result into text with error(). The observer collects
 * progress in lines, and its after_copy hook lets a test disturb the source or the copy between
 * the writing of a file and its verification. The tests need POSIX calls such as lstat, mkfifo and
 * utimensat.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "relocation/relocation.hpp"
#include "platform/files.hpp"

namespace fs = std::filesystem;

namespace {

class Copy : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the name, so TearDown must empty it before the next one starts.
        dir = fs::temp_directory_path() / ("relocation-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        src = dir / "src";
        dst = dir / "dst";
    }
    // A folder gets its write bit back before the iterator descends into it, and without that bit
    // remove_all could not delete its entries. Links are skipped because chmod follows them and
    // would change the target, which for some tests lies outside the temporary folder.
    void TearDown() override {
        // Read-only copies must not stop the clean-up.
        for (auto& entry : fs::recursive_directory_iterator(dir))
            if (!entry.is_symlink()) ::chmod(entry.path().c_str(), 0755);
        fs::remove_all(dir);
    }
    void put(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        platform::write_atomically(path, bytes).value();
    }
    // Success reads as "ok", so a failed comparison prints the error message itself.
    std::string error(const base::Result<void>& result) { return result ? "ok" : result.error().message(); }
    static std::uint32_t mode(const fs::path& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        // Drops the file type and keeps the permission, set-id and sticky bits: 0100444 becomes
        // 0444.
        return info.st_mode & 07777;
    }
    // SetUp names src and dst but creates neither; the copy has to create dst itself.
    fs::path dir, src, dst;
    std::vector<std::string> lines;
    // Captures this so that progress lands in lines. The second member, after_copy, stays empty
    // until a test sets it.
    relocation::Observer observer{[this](std::string_view line) { lines.emplace_back(line); }, {}};
};

TEST_F(Copy, CopiesContentAndPermissionBitsAndVerifiesEachFile) {
    put(src / "settings.json", "{}");
    put(src / "instances" / "a" / "world.dat", std::string(100000, '\x07'));
    put(src / "readonly.txt", "keep");
    ::chmod((src / "readonly.txt").c_str(), 0444);
    fs::create_directories(src / "empty");
    ::chmod((src / "empty").c_str(), 0750);
    ::chmod((src / "instances").c_str(), 0500);  // read-only folder still gets its content

    ASSERT_EQ(error(relocation::copy_verified_tree(src, dst, dir / "cfg" / "location.json", observer)), "ok");
    EXPECT_EQ(*platform::read_bytes(dst / "settings.json"), "{}");
    EXPECT_EQ(*platform::read_bytes(dst / "instances" / "a" / "world.dat"), std::string(100000, '\x07'));
    EXPECT_EQ(mode(dst / "readonly.txt"), 0444u);
    EXPECT_EQ(mode(dst / "empty"), 0750u);
    // With mode 0500 an ordinary user cannot create entries in the folder, so its final mode can
    // only be set once its content is in place.
    EXPECT_EQ(mode(dst / "instances"), 0500u);
    EXPECT_TRUE(fs::is_empty(dst / "empty"));
    // One line for each of the three files, and none for folders.
    EXPECT_EQ(lines, std::vector<std::string>(3, "Verified file"));
    EXPECT_EQ(*platform::read_bytes(src / "readonly.txt"), "keep");  // the source is never written
}

TEST_F(Copy, AMissingSourceBecomesAnEmptyFolder) {
    // The empty third argument names no location file, so nothing is left out of the copy.
    ASSERT_EQ(error(relocation::copy_verified_tree(src, dst, {}, observer)), "ok");
    EXPECT_TRUE(fs::is_directory(dst));
    EXPECT_TRUE(fs::is_empty(dst));
}

TEST_F(Copy, RefusesLinksAndSpecialFilesAnywhere) {
    // refused is the offending path relative to the source; when empty, the source itself is the
    // link.
    struct Case { std::string name; std::function<void(const fs::path&)> make; std::string refused; };
    const Case cases[] = {
        {"link-root", [](const fs::path& s) { fs::create_symlink("/tmp", s); }, ""},
        {"link-inside", [](const fs::path& s) { fs::create_directories(s / "a"); fs::create_symlink("/etc", s / "a" / "l"); }, "a/l"},
        {"dangling", [](const fs::path& s) { fs::create_directories(s); fs::create_symlink(s / "none", s / "d"); }, "d"},
        {"fifo", [](const fs::path& s) { fs::create_directories(s); ::mkfifo((s / "f").c_str(), 0600); }, "f"},
    };
    for (const auto& c : cases) {
        const auto source = dir / c.name;
        c.make(source);
        // The error names the link or special file as found in the source, neither its target nor
        // the place of the copy.
        const auto named = c.refused.empty() ? source : source / c.refused;
        EXPECT_EQ(error(relocation::copy_verified_tree(source, dir / (c.name + "-copy"), {}, observer)),
                  "Symbolic links and reparse points cannot be relocated: " + named.string()) << c.name;
    }
    // A partial copy may stay behind after a refusal, but the link is not recreated in it.
    EXPECT_FALSE(fs::exists(dir / "link-inside-copy" / "a" / "l"));
}

TEST_F(Copy, LeavesOutTheBootstrapFilesInsideTheTree) {
    put(src / "loc" / "location.json", "{}");
    put(src / "loc" / "migration.lock", "");
    put(src / "loc" / "location.json.new", "x");
    put(src / "loc" / "location.json.old", "old");
    // Only the folder that holds the location file is special; the same name elsewhere is ordinary
    // data and is copied.
    put(src / "other" / "location.json", "copied");
    // File names are case-sensitive here: names like the bootstrap files' are the player's.
    for (const char* mine : {"LOCATION.JSON", "Migration.Lock", "location.json.NEW"}) put(src / "loc" / mine, mine);
    ASSERT_EQ(error(relocation::copy_verified_tree(src, dst, src / "loc" / "location.json", observer)), "ok");
    EXPECT_FALSE(fs::exists(dst / "loc" / "location.json"));
    EXPECT_FALSE(fs::exists(dst / "loc" / "migration.lock"));
    EXPECT_FALSE(fs::exists(dst / "loc" / "location.json.new"));
    // The names left out are a fixed set, not everything starting with "location.json", so ".old"
    // is kept.
    EXPECT_TRUE(fs::exists(dst / "loc" / "location.json.old"));
    EXPECT_EQ(*platform::read_bytes(dst / "other" / "location.json"), "copied");
    for (const char* mine : {"LOCATION.JSON", "Migration.Lock", "location.json.NEW"})
        EXPECT_EQ(*platform::read_bytes(dst / "loc" / mine), mine) << mine;
}

TEST_F(Copy, NeverOverwritesAnExistingTarget) {
    put(src / "a", "new");
    // Even an empty folder counts as an existing target, because the copy insists on creating dst
    // itself.
    fs::create_directories(dst);
    EXPECT_EQ(error(relocation::copy_verified_tree(src, dst, {}, observer)),
              dst.string() + ": File exists (os error 17)");

    // The source may also be a single file; the same rule then protects an existing file.
    put(dir / "file", "new");
    put(dir / "kept", "old");
    EXPECT_EQ(error(relocation::copy_verified_tree(dir / "file", dir / "kept", {}, observer)),
              (dir / "kept").string() + ": File exists (os error 17)");
    EXPECT_EQ(*platform::read_bytes(dir / "kept"), "old");

    // Missing parents of the target are not created; the caller has to provide them.
    EXPECT_EQ(error(relocation::copy_verified_tree(src, dir / "no" / "parent", {}, observer)),
              (dir / "no" / "parent").string() + ": No such file or directory (os error 2)");
}

TEST_F(Copy, CatchesWritersDuringTheCopy) {
    put(src / "log.txt", "line 1\n");
    // A copy altered after its flush no longer matches its source.
    observer.after_copy = [](const fs::path&, const fs::path& target) {
        platform::write_atomically(target, "tampered").value();
    };
    EXPECT_EQ(error(relocation::copy_verified_tree(src, dst, {}, observer)),
              "Copy verification failed for " + (src / "log.txt").string());

    // A source touched while it was copied, though its bytes read the same.
    observer.after_copy = [](const fs::path& source, const fs::path&) {
        // The first entry, the access time, is left alone; only the modification time changes, so
        // comparing contents would not notice it.
        const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
        ::utimensat(AT_FDCWD, source.c_str(), times, 0);
    };
    // A fresh target is needed, since the failed attempt above may have left dst behind and an
    // existing target is refused.
    EXPECT_EQ(error(relocation::copy_verified_tree(src, dir / "dst2", {}, observer)),
              "Source changed during copying: " + (src / "log.txt").string() + "; stop all writers and retry");
    // "Verified file" is reported only after both checks pass, so neither attempt logged a line.
    EXPECT_TRUE(lines.empty());
}

TEST_F(Copy, AFolderSwappedForALinkMidCopyIsNeverFollowed) {
    put(src / "d" / "f1", "one");
    put(src / "d" / "f2", "two");
    put(dir / "precious" / "f1", "PRECIOUS");
    put(dir / "precious" / "f2", "PRECIOUS");
    // After the first file, the folder being copied is moved away and a link takes its name.
    bool swapped = false;
    observer.after_copy = [&](const fs::path&, const fs::path&) {
        // std::exchange returns the old value, so the swap happens on the first call only and
        // later files are copied undisturbed.
        if (std::exchange(swapped, true)) return;
        fs::rename(src / "d", src / "d-moved");
        fs::create_directory_symlink(dir / "precious", src / "d");
    };
    // The copy succeeds because it goes on reading from the folder it had already entered instead
    // of looking up the path again, which would now lead to dir/precious.
    ASSERT_EQ(error(relocation::copy_verified_tree(src, dst, {}, observer)), "ok");
    ASSERT_TRUE(swapped);
    EXPECT_EQ(*platform::read_bytes(dst / "d" / "f1"), "one");
    // Whichever of the two files came first, the other was read after the swap, so the pair
    // together shows that no "PRECIOUS" got in.
    EXPECT_EQ(*platform::read_bytes(dst / "d" / "f2"), "two");
    EXPECT_EQ(*platform::read_bytes(dir / "precious" / "f1"), "PRECIOUS");
}

}  // namespace
