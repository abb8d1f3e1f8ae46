/*
 * Packs small archives, unpacks them with unpack_build_archive and looks at what lands on disk.
 * The fixture keeps the archive and the target folder side by side in a "stage" folder, so an
 * entry that climbs out of the target would show up in a place the tests can look at. A good
 * archive is compared as a whole tree, a bad one by its error text and by the absence of stray
 * files. Zip archives and unreadable data go through the same function at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_builds/build_archive.hpp"
#include "platform/files.hpp"
#include "support/build_archives.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using support::ArchiveEntry;
using K = ArchiveEntry::Kind;

namespace {

// Everything under `root`, links shown as "name -> target".
std::vector<std::string> tree(const fs::path& root) {
    // Folder links are listed but not entered, as the iterator does not follow them by default.
    // With the error code a missing root gives an empty list instead of an exception.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        auto name = it->path().lexically_relative(root).string();
        if (it->is_symlink()) name += " -> " + fs::read_symlink(it->path()).string();
        names.push_back(name);
    }
    // The order in which a folder is read is unspecified, so the names are sorted before they are
    // compared.
    std::ranges::sort(names);
    return names;
}

class Unpack : public ::testing::Test {
protected:
    support::TempDir dir;
    // The file on disk has no extension; the name ending in .tar.gz or .zip is only in the URL
    // passed along with it.
    fs::path archive = dir / "stage" / "download";
    fs::path unpacked = dir / "stage" / "unpacked";

    base::Result<void> unpack(const std::vector<ArchiveEntry>& entries) {
        fs::create_directories(archive.parent_path());
        platform::write_atomically(archive, support::make_tar_gz(entries)).value();
        return game_builds::unpack_build_archive(archive, "https://github.com/x/torvane-linux-x86_64.tar.gz", unpacked);
    }
};

// The folder torvane/packs has no entry of its own and is made for the files in it. A hard link
// names its target from the archive's root, a symbolic link from its own folder, so
// "../torvane-client" inside packs still stays within the build.
TEST_F(Unpack, ATarGzKeepsFoldersFilesModesAndInsideLinks) {
    ASSERT_TRUE(unpack({{"./torvane/", K::Folder, "", 0755},
                        {"torvane/torvane-client", K::File, "client", 0755},
                        {"torvane/packs/a.pack", K::File, "pack"},
                        {"torvane/packs/b.pack", K::Hardlink, "torvane/packs/a.pack"},
                        {"torvane/current", K::Symlink, "packs/a.pack"},
                        {"torvane/packs/up", K::Symlink, "../torvane-client"}}));
    EXPECT_EQ(tree(unpacked), (std::vector<std::string>{"torvane", "torvane/current -> packs/a.pack", "torvane/packs",
                                                        "torvane/packs/a.pack", "torvane/packs/b.pack",
                                                        "torvane/packs/up -> ../torvane-client",
                                                        "torvane/torvane-client"}));
    EXPECT_EQ(platform::read_text(unpacked / "torvane/packs/b.pack").value(), "pack");
    EXPECT_TRUE((fs::status(unpacked / "torvane/torvane-client").permissions() & fs::perms::owner_exec) != fs::perms::none);
}

// From the target folder "../x" and "torvane/../../x" both lead to stage/x, as does "out/x" once
// "out" points to "..". A file written through a link is refused even when the link stays inside,
// as with "in" and "packs".
TEST_F(Unpack, HostileEntriesAreRefusedAndNothingLandsOutside) {
    struct Case {
        std::string name;
        std::vector<ArchiveEntry> entries;
    };
    const Case cases[] = {
        {"a parent step", {{"../x", K::File, "out"}}},
        {"a deeper parent step", {{"torvane/../../x", K::File, "out"}}},
        {"an absolute name", {{(std::string(dir.path()) + "/x"), K::File, "out"}}},
        {"a link out and a file through it", {{"out", K::Symlink, ".."}, {"out/x", K::File, "out"}}},
        {"an absolute link", {{"out", K::Symlink, dir.path().string()}}},
        {"a link inside, then a file through it", {{"packs/", K::Folder}, {"in", K::Symlink, "packs"}, {"in/x", K::File, "x"}}},
        {"a hard link out", {{"x", K::Hardlink, "../stage/download"}}},
        {"an absolute hard link", {{"x", K::Hardlink, archive.string()}}},
        {"a FIFO", {{"pipe", K::Fifo}}},
    };
    for (const auto& c : cases) {
        // Each case starts without the leftovers of the one before; unpack makes the folder again.
        fs::remove_all(dir / "stage");
        auto result = unpack(c.entries);
        ASSERT_FALSE(result) << c.name;
        // The start of the message shows that an entry was refused, and that the archive did not
        // fail for being unreadable.
        EXPECT_TRUE(result.error().message().starts_with("The archive's entry \"")) << c.name << ": " << result.error().message();
        EXPECT_FALSE(fs::exists(dir / "x")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "stage" / "x")) << c.name;
        EXPECT_FALSE(fs::exists(unpacked / "packs" / "x")) << c.name;
        // Beyond the places checked by name, the temporary folder may hold nothing but "stage",
        // which also catches a file written under another name.
        std::vector<std::string> top;
        for (const auto& entry : fs::directory_iterator(dir.path())) top.push_back(entry.path().filename());
        EXPECT_EQ(top, std::vector<std::string>{"stage"}) << c.name;
    }
}

TEST_F(Unpack, AZipUnpacksAndABrokenArchiveGivesTheReadersText) {
    fs::create_directories(archive.parent_path());
    platform::write_atomically(archive, support::make_zip({{"build/", ""}, {"build/torvane-client", "client"}})).value();
    ASSERT_TRUE(game_builds::unpack_build_archive(archive, "https://github.com/x/torvane-windows-x64.zip", unpacked));
    EXPECT_EQ(platform::read_text(unpacked / "build/torvane-client").value(), "client");

    platform::write_atomically(archive, "not an archive").value();
    // Unpacks to a folder of its own, so the files from the zip play no part. Only the presence of
    // an error text is checked, not its wording.
    auto broken = game_builds::unpack_build_archive(archive, "https://github.com/x/b.tar.gz", dir / "other");
    ASSERT_FALSE(broken);
    EXPECT_FALSE(broken.error().message().empty());
}

}  // namespace
