/*
 * Builds small folder trees in a temporary directory and checks which mods find_native_mod_folders
 * reports, in what order, and how it fails. The search calls read_mod on folders, which answers
 * with a name, with nothing or with an error, and collects the names in a vector passed by
 * reference.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped.hpp"
#include "torvane-protocol/torvane-protocol.hpp"

using namespace torvane_protocol;
namespace fs = std::filesystem;

namespace {

// A folder with a file "manifest" is a mod named after the folder; one whose
// manifest says "broken" is a broken manifest.
base::Result<std::optional<std::string>> read_mod(const fs::path& folder) {
    std::ifstream in(folder / "manifest");
    // No manifest is an empty success, not an error, so the search goes on into the subfolders.
    if (!in) return std::optional<std::string>{};
    std::string text;
    std::getline(in, text);
    if (text == "broken") return base::fail("broken manifest in " + folder.filename().string());
    return std::optional<std::string>{folder.filename().string()};
}

// Parent folders are created as needed but get no manifest, so they are not mods themselves.
void make_mod(const fs::path& folder, const char* text = "ok") {
    fs::create_directories(folder);
    std::ofstream(folder / "manifest") << text;
}

std::vector<std::string> search(const fs::path& root, unsigned depth = 6) {
    std::vector<std::string> found;
    auto done = find_native_mod_folders<std::string>(root, depth, read_mod, found);
    EXPECT_TRUE(done) << done.error().message();
    return found;
}

}  // namespace

TEST(NativeModFolders, DepthSkippedNamesLinksAndOrder) {
    support::TempDir dir;
    const auto root = dir / "tree";
    // six lies six levels below root, just within the default depth; seven lies one deeper.
    make_mod(root / "1/2/3/4/5/six");
    make_mod(root / "a/b/c/d/e/f/seven");
    make_mod(root / ".git/hidden");
    make_mod(root / "node_modules/npm");
    make_mod(root / "target/built");
    make_mod(root / "Target/upper");
    make_mod(root / "outer");
    make_mod(root / "outer/inner");
    fs::create_directories(dir / "elsewhere");
    make_mod(dir / "elsewhere/linked");
    fs::create_directory_symlink(dir / "elsewhere", root / "link");
    // Names are visited in byte order: 1, Target, a, outer. Target is not the skipped target,
    // inner is missed because a mod's own subfolders are not searched, and the symlink is not
    // followed.
    EXPECT_EQ(search(root), (std::vector<std::string>{"six", "upper", "outer"}));
    EXPECT_EQ(search(root, 7), (std::vector<std::string>{"six", "upper", "seven", "outer"}));
}

TEST(NativeModFolders, FailuresEndTheSearch) {
    support::TempDir dir;
    make_mod(dir / "tree/a/bad", "broken");
    make_mod(dir / "tree/b/good");
    std::vector<std::string> found;
    auto broken = find_native_mod_folders<std::string>(dir / "tree", 6, read_mod, found);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message(), "broken manifest in bad");

    // A missing root is an error, not an empty result.
    auto missing = find_native_mod_folders<std::string>(dir / "none", 6, read_mod, found);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), (dir / "none").string() + ": No such file or directory (os error 2)");
}
