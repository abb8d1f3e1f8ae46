// Entry names as the archive stores them: libzip shows a NUL byte of a name
// as a space, which must neither cut the name nor pass for a space.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/zip_archive.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ZipNames, ANulByteInANameIsKeptAndRefusedWhereAPathIsMade) {
    support::TempDir dir;
    const std::string nul_name("mods/a.jar\0.txt", 15);
    for (const bool zip64 : {false, true}) {
        SCOPED_TRACE(zip64);
        const fs::path path = dir / "names.zip";
        std::ofstream(path, std::ios::binary) << support::write_zip(
            {{"with space.txt", "a"}, {nul_name, "b"}, {"plain.txt", "c"}, {"two  spaces \x82.txt", "d", false, false}},
            zip64);
        auto archive = platform::zip::Archive::open(path);
        ASSERT_TRUE(archive) << archive.error().message();
        ASSERT_EQ(archive->count(), 4u);
        EXPECT_EQ(archive->name(0).value(), "with space.txt");
        EXPECT_EQ(archive->stored_name(1).value(), nul_name);
        auto refused = archive->name(1);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), "mods/a.jar\\0.txt: the name holds a NUL byte");
        EXPECT_EQ(archive->name(2).value(), "plain.txt");
        // Not UTF-8: code page 437, its spaces kept.
        EXPECT_EQ(archive->name(3).value(), "two  spaces \xC3\xA9.txt");
    }
}

}  // namespace
