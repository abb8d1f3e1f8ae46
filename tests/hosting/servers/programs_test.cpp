// Setting up the server runtime from fixture builds under versions/TAG.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>

#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "servers/programs.hpp"
#include "servers/servers.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Empty text still makes the file, which is enough for markers such as .installed.
void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ServerPrograms : public ::testing::Test {
protected:
    // Makes the least that a setup accepts: the server program and one game file for 26.3. The
    // program's text carries the tag and the resources text can be chosen, so a test can tell
    // which build a copy came from.
    fs::path build(const std::string& tag, const std::string& resources = "[]") const {
        const fs::path folder = home / "versions" / tag;
        put(folder / platform::server_program, "server of " + tag);
        put(folder / ".local/torvane-client/26.3/torvane-resources.json", resources);
        return folder;
    }
    std::string read(const fs::path& path) const { return platform::read_bytes(path).value_or("<missing>"); }

    support::TempDir temp;
    fs::path home = temp / "launcher";
    // Built from home and temp, so it has to be declared after both.
    run_context::Folders folders{nullptr, {home, temp / "game"}};
    fs::path runtime = home / "server-runtime";
};

TEST_F(ServerPrograms, FirstSetupCopiesTheBuildWithoutItsMarkers) {
    const fs::path v1 = build("v1");
    put(v1 / ".installed", "");
    put(v1 / "Torvane.app/x", "");
    put(v1 / "lib/a.so", "A");
    put(temp / "outside", "O");
    // The two links have the same target but different places: one inside lib is left out, while
    // one at the top of the build is followed and copied as a real file.
    fs::create_symlink(temp / "outside", v1 / "lib/inner-link");
    fs::create_symlink(temp / "outside", v1 / "top-link");
    EXPECT_FALSE(servers::installed_server_runtime(home));

    ASSERT_TRUE(servers::ensure_server_programs(folders, "v1"));
    EXPECT_EQ(servers::installed_server_runtime(home), "v1");
    // The program is given by its path through "current", so it stays the same when "current" is
    // pointed at another release.
    EXPECT_EQ(servers::installed_server_program(home), runtime / "current" / platform::server_program);
    const fs::path release = runtime / "releases/v1";
    EXPECT_FALSE(fs::exists(release / ".installed"));
    EXPECT_FALSE(fs::exists(release / "Torvane.app"));
    // symlink_status does not follow links, so a copied link would be seen here even if its target
    // were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(release / "lib/inner-link")));
    EXPECT_FALSE(fs::is_symlink(release / "top-link"));
    EXPECT_EQ(read(release / "top-link"), "O");
    EXPECT_EQ(read(release / ".local/torvane-client/26.3/torvane-resources.json"), "[]");
    // Copies are made under a ".copying" name first; none may be left once the setup has
    // succeeded.
    EXPECT_FALSE(fs::exists(runtime / "releases/.v1.copying"));
    EXPECT_FALSE(fs::exists(runtime / "game-files/torvane-client/26.copying"));

    // Another build later: programs stay, the game files are copied afresh.
    build("v2", R"(["v2"])");
    // "current" still leads to a working release, so v2's programs are not copied and the tag
    // stays v1. The game files do come from v2.
    ASSERT_TRUE(servers::ensure_server_programs(folders, "v2"));
    EXPECT_FALSE(fs::exists(runtime / "releases/v2"));
    EXPECT_EQ(servers::installed_server_runtime(home), "v1");
    EXPECT_EQ(read(runtime / "game-files/torvane-client/26.3/torvane-resources.json"), R"(["v2"])");
    EXPECT_FALSE(fs::exists(runtime / "game-files/torvane-client/26.old"));
}

TEST_F(ServerPrograms, EverySetupCopiesTheGameFilesAfresh) {
    const fs::path v1 = build("v1");
    put(v1 / ".local/torvane-client/26.3/data/a.bin", "first");
    put(v1 / ".local/torvane-client/26.3/data/b.bin", "kept");
    ASSERT_TRUE(servers::ensure_server_programs(folders, "v1"));
    // Returns 0 for a file that cannot be read, and the check on kept_inode below rules that out
    // before any comparison.
    const auto inode = [](const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const fs::path copy = runtime / "game-files/torvane-client/26.3/data/a.bin";
    const fs::path kept = runtime / "game-files/torvane-client/26.3/data/b.bin";
    const auto kept_inode = inode(kept);
    ASSERT_NE(kept_inode, 0u);

    // Rewritten with the same size and time of change: still copied again.
    const fs::path source = v1 / ".local/torvane-client/26.3/data/a.bin";
    const auto before = fs::last_write_time(source);
    // "again" has five letters like "first", and the old time is put back next. A check by size
    // and time would take the file for unchanged and keep the old text.
    put(source, "again");
    fs::last_write_time(source, before);
    ASSERT_TRUE(servers::ensure_server_programs(folders, "v1"));
    EXPECT_EQ(read(copy), "again");
    // An unchanged file is a copy of its own, neither kept nor linked from the previous one.
    EXPECT_NE(inode(kept), kept_inode);
    EXPECT_EQ(read(kept), "kept");
    // A hard link to the build's file would share its inode, and a later change in the build would
    // then show in the server's copy.
    EXPECT_NE(inode(kept), inode(v1 / ".local/torvane-client/26.3/data/b.bin"));

    // A file the copy holds that the build no longer has: copied again without it.
    put(runtime / "game-files/torvane-client/26.3/extra", "x");
    // Copying over the old folder would leave "extra" in place, so the new copy has to replace the
    // folder as a whole.
    ASSERT_TRUE(servers::ensure_server_programs(folders, "v1"));
    EXPECT_FALSE(fs::exists(runtime / "game-files/torvane-client/26.3/extra"));
    EXPECT_EQ(read(copy), "again");
}

TEST_F(ServerPrograms, RefusalsBeforeAnythingIsWritten) {
    // This version is just an empty folder, so the missing program is reported first.
    fs::create_directories(home / "versions/old");
    EXPECT_EQ(servers::ensure_server_programs(folders, "old").error().message(),
              "Torvane old has no server program. Install a newer version on the Versions page.");
    // Here the program is there but the game files are not, which gives the other message.
    put(home / "versions/raw" / platform::server_program, "");
    EXPECT_EQ(servers::ensure_server_programs(folders, "raw").error().message(),
              "Torvane raw isn't prepared yet: press Prepare on the Play page (it uses your own Minecraft 26.3)");
    // Both checks come before the first copy, so a refused setup leaves no half-made release
    // behind.
    EXPECT_FALSE(fs::exists(runtime / "releases"));
}

TEST_F(ServerPrograms, ACurrentLeadingNowhereIsPointedAgain) {
    build("v1");
    ASSERT_TRUE(servers::ensure_server_programs(folders, "v1"));
    // "current" now leads to a folder that is gone, so no runtime counts as installed and the next
    // setup has to choose a release again.
    fs::rename(runtime / "releases/v1", temp / "moved");
    build("v2");
    // A release folder of that tag is already there, with a text unlike the build's "server of
    // v2". Finding this text afterwards shows that the release was used as it was and not copied
    // over.
    put(runtime / "releases/v2" / platform::server_program, "copied before");
    ASSERT_TRUE(servers::ensure_server_programs(folders, "v2"));
    EXPECT_EQ(servers::installed_server_runtime(home), "v2");
    EXPECT_EQ(read(runtime / "current" / platform::server_program), "copied before");
    // The release had no game files of its own; the setup adds a link to the shared ones.
    EXPECT_TRUE(fs::is_symlink(runtime / "releases/v2/.local/torvane-client"));
}

TEST_F(ServerPrograms, AFailedGameFilesCopyKeepsThePreviousOnes) {
    const fs::path v1 = build("v1");
    ASSERT_TRUE(servers::ensure_server_programs(folders, "v1"));
    // A FIFO cannot be copied as a file: the copy fails midway.
    put(v1 / ".local/torvane-client/26.3/torvane-resources.json", R"(["new"])");
    // The new resources file is in place beside the pipe, so a copy made straight over the old
    // files could already have replaced some of them.
    ASSERT_EQ(::mkfifo((v1 / ".local/torvane-client/26.3/pipe").c_str(), 0600), 0);
    auto again = servers::install_server_programs(runtime, v1, "v1", "26.3");
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().message().starts_with("copying the game files: "));
    // Still "[]" and not ["new"]: the old folder is given up only after the new copy is complete.
    EXPECT_EQ(read(runtime / "game-files/torvane-client/26.3/torvane-resources.json"), "[]");
}

TEST_F(ServerPrograms, APinnedVersionThatIsNoFolderNameTouchesNothingOutside) {
    const fs::path v1 = build("v1");
    // "../../../victim" from game-files/torvane-client is the launcher folder's victim.
    put(home / "victim/keep", "K");
    // The same pin, counted from the build's .local/torvane-client, leads to versions/victim. This
    // gives the copy a real source, so the refusal cannot come from a missing folder.
    put(home / "versions/victim/x", "X");
    // Besides climbing out, a pin may be "..", empty or two folders deep. None of these is a
    // single folder name, so each is refused.
    for (const std::string pin : {"../../../victim", "..", "", "a/b"}) {
        auto set_up = servers::install_server_programs(runtime, v1, "v1", pin);
        ASSERT_FALSE(set_up) << pin;
        EXPECT_TRUE(set_up.error().message().starts_with("copying the game files: ")) << pin;
    }
    EXPECT_EQ(read(home / "victim/keep"), "K");
    // Had the pin been followed, the victim folder would have been replaced by a copy holding "x",
    // and "keep" would be gone.
    EXPECT_FALSE(fs::exists(home / "victim/x"));
}

}  // namespace
