#include <gtest/gtest.h>

#include <fstream>

#include "base/error.hpp"
#include "base/utf8.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void put(const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    support::TempDir temp;
    const fs::path dir = temp.path();
};

TEST(SystemText, NamesTheSystemMessageAndCode) {
    EXPECT_EQ(base::system_text(2), "No such file or directory (os error 2)");
    EXPECT_EQ(base::file_error_text("/x/y", 13), "/x/y: Permission denied (os error 13)");
}

TEST(Utf8, AcceptsValidAndRefusesMalformed) {
    struct Case { std::string_view bytes; bool valid; };
    const Case cases[] = {
        {"", true},
        {"plain ascii text that is longer than eight bytes", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"\xFF", false},
        {"\xC3", false},                  // cut short
        {"\xC0\xAF", false},              // overlong
        {"\xED\xA0\x80", false},          // surrogate
        {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
        {"abcdefgh\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(base::is_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST_F(Files, ReadTextRefusesInvalidUtf8WithThePath) {
    put(dir / "bad.json", "{\"a\": \"\xFF\"}");
    auto text = platform::read_text(dir / "bad.json");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message(), (dir / "bad.json").string() + ": stream did not contain valid UTF-8");
    EXPECT_TRUE(platform::read_bytes(dir / "bad.json"));
}

TEST_F(Files, MissingFileIsToldApart) {
    auto text = platform::read_text(dir / "missing");
    ASSERT_FALSE(text);
    EXPECT_TRUE(text.error().not_found());
    EXPECT_EQ(text.error().message(), (dir / "missing").string() + ": No such file or directory (os error 2)");
}

TEST_F(Files, WriteAtomicallyReplacesAndLeavesNoTemporary) {
    put(dir / "settings.json", "old");
    ASSERT_TRUE(platform::write_atomically(dir / "settings.json", "new"));
    EXPECT_EQ(*platform::read_text(dir / "settings.json"), "new");
    ASSERT_TRUE(platform::write_atomically(dir / "settings.json", "named", dir / "settings.42.tmp"));
    EXPECT_EQ(*platform::read_text(dir / "settings.json"), "named");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(Files, WriteAtomicallyIntoMissingFolderFailsAndKeepsNothing) {
    auto written = platform::write_atomically(dir / "no" / "file", "x");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message().find("No such file or directory (os error 2)"), std::string::npos);
}

}  // namespace

namespace {

TEST(FolderSize, CountsFilesBelowWithoutFollowingLinks) {
    support::TempDir temp;
    const auto dir = temp / "tree";
    const auto outside = temp / "outside";
    fs::create_directories(dir / "a" / "b");
    fs::create_directories(outside);
    std::ofstream(dir / "one", std::ios::binary) << std::string(10, 'x');
    std::ofstream(dir / "a" / "b" / "two", std::ios::binary) << std::string(1000, 'y');
    std::ofstream(outside / "big", std::ios::binary) << std::string(5000, 'z');
    fs::create_directory_symlink(outside, dir / "a" / "link");
    const auto link_size = fs::read_symlink(dir / "a" / "link").string().size();
    EXPECT_EQ(platform::folder_size(dir), 1010 + link_size);
    EXPECT_EQ(platform::folder_size(dir / "missing"), 0u);
    EXPECT_EQ(platform::folder_size(dir / "a" / "link"), 0u);  // a link to a folder is not entered
}

}  // namespace
