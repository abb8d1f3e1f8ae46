/*
 * Checks the wording of system errors, the UTF-8 test, reading and atomic writing of files, and
 * the size count of a folder tree. The Files tests work in a temporary folder of their own and
 * mostly set up files with a plain stream, so the starting state does not depend on the writer
 * being tested. Failures are compared by their whole message, which ties down both the path named
 * and the system's wording. One test needs permission bits that root would ignore, so it runs its
 * checks in a child process and gets the result back as an exit code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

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
    // Must stay above dir: members are initialised in the order they are declared, and dir takes
    // its value from this one.
    support::TempDir temp;
    const fs::path dir = temp.path();
};

TEST(SystemText, NamesTheSystemMessageAndCode) {
    EXPECT_EQ(base::system_text(2), "No such file or directory (os error 2)");
    EXPECT_EQ(base::path_error_text("/x/y", 13), "/x/y: Permission denied (os error 13)");
}

TEST(Utf8, AcceptsValidAndRefusesMalformed) {
    struct Case { std::string_view bytes; bool valid; };
    // The refused sequences would decode to forbidden values: C0 AF gives 0x2F, a slash that fits
    // in one byte; ED A0 80 gives U+D800; F4 90 80 80 gives 0x110000, one past the last code
    // point. The final row puts its bad byte after eight good ones, where a check that steps eight
    // bytes at a time must still look at the rest.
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
    // PrintToString escapes the malformed bytes, so a failure message stays readable.
    for (const auto& c : cases) EXPECT_EQ(base::is_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST_F(Files, ReadTextRefusesInvalidUtf8WithThePath) {
    put(dir / "bad.json", "{\"a\": \"\xFF\"}");
    auto text = platform::read_text(dir / "bad.json");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message(), (dir / "bad.json").string() + ": stream did not contain valid UTF-8");
    // Only the text reader checks the encoding; the same file is fine as bytes.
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
    // One entry left means that both temporaries, the default one and the named one, are gone.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

// The exit code of `body` run in a child process; as root, the child first
// becomes the unprivileged user 65534, so permission bits hold for it.
int in_unprivileged_child(const std::function<int()>& body) {
    // Giving up root cannot be undone and holds for the whole process, so it happens in a child.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Exit
        // code 100 keeps a failed switch apart from the codes of the body.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    // -1 stands for no child, a failed wait or a child ended by a signal, so none of these can
    // pass for a result of the body.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A folder its writer may write in but not open: a fixed temporary name
// needs the folder's lock, so that write fails and leaves the file; a
// temporary of the write's own name needs no lock.
TEST_F(Files, AFixedTemporaryFailsWhereTheFolderCannotBeLocked) {
    const auto folder = dir / "unlisted";
    fs::create_directories(folder);
    put(folder / "settings.json", "old");
    if (::geteuid() == 0) {
        // The child will run as 65534, so that user must own the folder and the file for the owner
        // bits set below to apply to it.
        for (const auto& path : {folder, folder / "settings.json"}) ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        // The unprivileged child passes through the test's own folder to reach it.
        fs::permissions(dir, fs::perms::others_exec, fs::perm_options::add);
    }
    // Write and execute without read: names in the folder can be created, renamed and opened, but
    // opening the folder itself for reading fails with EACCES.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    // Expectations that fail in the child would not reach the parent, so each step has its own
    // code: 1 to 5 name the step that failed, 0 is success.
    const int code = in_unprivileged_child([&] {
        auto fixed = platform::write_atomically(folder / "settings.json", "new", folder / "settings.7.tmp");
        if (fixed) return 1;
        // The error names the folder, since that is what could not be opened, not the file to be
        // written.
        if (fixed.error().message() != folder.string() + ": " + base::system_text(EACCES)) return 2;
        if (platform::read_text(folder / "settings.json").value_or("") != "old") return 3;
        if (!platform::write_atomically(folder / "settings.json", "own")) return 4;
        return platform::read_text(folder / "settings.json").value_or("") == "own" ? 0 : 5;
    });
    // Gives read permission back so the folder can be listed and cleared again.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(code, 0);
}

TEST_F(Files, WriteAtomicallyIntoMissingFolderFailsAndKeepsNothing) {
    // The parent folder is missing, and the writer must report that and not create it.
    auto written = platform::write_atomically(dir / "no" / "file", "x");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message().find("No such file or directory (os error 2)"), std::string::npos);
    // The failure names the caller's file, not the temporary beside it.
    EXPECT_EQ(written.error().message(), (dir / "no" / "file").string() + ": No such file or directory (os error 2)");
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
    // A link's own size is the length of the path it stores, which depends on where the temporary
    // folder lies, so it is measured here.
    const auto link_size = fs::read_symlink(dir / "a" / "link").string().size();
    // 10 + 1000 bytes from the two files plus the link itself; the 5000 bytes behind the link do
    // not count.
    EXPECT_EQ(platform::folder_size(dir), 1010 + link_size);
    // A missing folder counts as 0 and is not an error.
    EXPECT_EQ(platform::folder_size(dir / "missing"), 0u);
    EXPECT_EQ(platform::folder_size(dir / "a" / "link"), 0u);  // a link to a folder is not entered
}

}  // namespace
