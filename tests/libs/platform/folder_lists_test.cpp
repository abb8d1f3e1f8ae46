/*
 * Checks how names from an archive are split into path components, and which entries each kind of
 * folder listing returns. The listings take a directory iterator, and their results are reduced to
 * sorted file names before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files.hpp"
#include "platform/folder_lists.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

TEST(FolderLists, PathNormalComponents) {
    using V = std::vector<std::string_view>;
    struct Case {
        std::string_view name;
        std::optional<V> parts;
    };
    // An empty name gives an empty list, while nullopt means refused. Both slashes separate, and a
    // dot inside is dropped, but a leading dot or any ".." is refused, even in "a/b/..", which
    // would stay inside. A colon is refused only after a single first letter: "a:b/c" is, "ab:c/d"
    // is not.
    const Case cases[] = {
        {"bin/gcc.exe", V{"bin", "gcc.exe"}},
        {"bin//gcc.exe", V{"bin", "gcc.exe"}},
        {"bin\\gcc.exe", V{"bin", "gcc.exe"}},
        {"a/./b", V{"a", "b"}},
        {"lib/", V{"lib"}},
        {"", V{}},
        {"../evil", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\\\server\\share\\x", std::nullopt},
        {"C:evil", std::nullopt},
        {"C:\\evil", std::nullopt},
        {"./bin", std::nullopt},
        {"a/../../b", std::nullopt},
        {"a/b/..", std::nullopt},
        {"a:b/c", std::nullopt},  // a drive-relative name ("a:" and "b") wherever the archive was made
        {"ab:c/d", V{"ab:c", "d"}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::path_normal_components(c.name), c.parts) << c.name;
}

std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.filename().string());
    // The order of a directory iterator is unspecified, so the names are sorted to make comparison
    // possible.
    std::ranges::sort(out);
    return out;
}

TEST(FolderLists, ListingsPickTheirEntries) {
    support::TempDir dir;
    fs::create_directory(dir / "src");
    fs::create_directory(dir / ".git");
    fs::create_directory(dir / "elsewhere");
    ASSERT_TRUE(platform::write_atomically(dir / "file.txt", "x"));
    fs::create_directory_symlink(dir / "elsewhere", dir / "link");
    fs::create_symlink(dir / "missing", dir / "dangling");

    // A directory iterator can be walked only once, so each listing gets a new one.
    auto open = [&] { return fs::directory_iterator(dir.path()); };
    EXPECT_EQ(names(platform::list_dir_entries(open())),
              (std::vector<std::string>{".git", "dangling", "elsewhere", "file.txt", "link", "src"}));
    // A link to a folder counts as a subfolder; the dangling link and the plain file do not.
    EXPECT_EQ(names(platform::subfolder_paths(open())),
              (std::vector<std::string>{".git", "elsewhere", "link", "src"}));
    std::vector<fs::path> visible;
    for (const auto& entry : platform::visible_subfolders(open())) visible.push_back(entry.path());
    // Compared with the list above, only the name starting with a dot is gone.
    EXPECT_EQ(names(visible), (std::vector<std::string>{"elsewhere", "link", "src"}));

    support::TempDir empty;
    EXPECT_TRUE(platform::list_dir_entries(fs::directory_iterator(empty.path())).empty());
}

}  // namespace
