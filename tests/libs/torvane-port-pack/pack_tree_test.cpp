// Path, link, size and case checks of resource packs that come from outside.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/scoped.hpp"
#include "torvane-port-pack/pack_tree.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Folds success and failure into one string, so a single EXPECT_EQ checks both whether a call
// succeeded and the exact wording of its error.
std::string error_of(const base::Result<void>& r) { return r ? "ok" : r.error().message(); }

// Builds a path of exactly `length` bytes with slashes + 1 components: deep(64, 200) is 128 bytes
// of "a/" followed by 72 of "b". `length` must be at least 2 * slashes, because below that the
// unsigned subtraction wraps round and asks for a huge string.
std::string deep(std::size_t slashes, std::size_t length) {
    std::string path;
    for (std::size_t i = 0; i < slashes; ++i) path += "a/";
    path += std::string(length - path.size(), 'b');
    return path;
}

TEST(PackPaths, OnlyPlainPortableComponents) {
    struct Case {
        std::string path;
        std::string error;  // "ok" when accepted
    };
    // The accepted auxiliary.json, com10.png and console.txt begin like Windows device names but
    // go on before the first dot. The refused ones show that the comparison ignores case (Com1),
    // looks at a component rather than the whole path (x/Com1.png) and stops at the first dot
    // (nul.tar.gz). The last three rows sit on the limits: 64 components and 4096 bytes pass,
    // while 4097 bytes, or 65 components in only 200 bytes, fail.
    const std::vector<Case> cases = {
        {"example/assets/minecraft/textures/block/stone.png", "ok"},
        {"a b/c.d", "ok"},
        {"auxiliary.json", "ok"},
        {"com10.png", "ok"},
        {"console.txt", "ok"},
        {"a//b", "unsafe resource-pack path: a//b"},
        {"/a", "unsafe resource-pack path: /a"},
        {"a/", "unsafe resource-pack path: a/"},
        {"", "unsafe resource-pack path: "},
        {"a/./b", "unsafe resource-pack path: a/./b"},
        {"../b", "unsafe resource-pack path: ../b"},
        {"a /b", "unsafe resource-pack path: a /b"},
        {"a./b", "unsafe resource-pack path: a./b"},
        {"a\\b", "unsafe resource-pack path: a\\b"},
        {"c:d", "unsafe resource-pack path: c:d"},
        {"tab\there", "unsafe resource-pack path: tab\there"},
        {"c1\xc2\x85", "unsafe resource-pack path: c1\xc2\x85"},  // U+0085, a C1 control
        {"aux.json", "unsafe resource-pack path: aux.json"},
        {"x/Com1.png", "unsafe resource-pack path: x/Com1.png"},
        {"lpt0", "unsafe resource-pack path: lpt0"},
        {"nul.tar.gz", "unsafe resource-pack path: nul.tar.gz"},
        {deep(63, 4096), "ok"},
        {deep(63, 4097), "resource-pack path is too deep or long"},
        {deep(64, 200), "resource-pack path is too deep or long"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(check_resource_pack_path(c.path)), c.error) << c.path;
}

TEST(PackTree, CollectsInByteOrderAndRefusesWhatIsNotAPlainFile) {
    support::TempDir dir;
    const fs::path root = dir / "resourcepacks";
    // The three files hold 2 + 2 + 1 = 5 bytes. Both the check of `used` and the budget case at
    // the end depend on that sum.
    write(root / "pack" / "pack.mcmeta", "{}");
    write(root / "pack" / "assets" / "b.png", "bb");
    write(root / "pack" / "Assets.txt", "a");
    PackTree tree;
    std::uint64_t used = 0;
    ASSERT_EQ(error_of(collect_pack_tree(root, "pack", tree, used)), "ok");
    std::vector<std::string> keys;
    for (const auto& [k, v] : tree) keys.push_back(k);
    // 'A' (0x41) sorts before 'a' (0x61), so Assets.txt comes ahead of assets/. The extra
    // parentheses keep the preprocessor from splitting the macro argument at the commas inside the
    // braces.
    EXPECT_EQ(keys, (std::vector<std::string>{"pack/Assets.txt", "pack/assets/b.png", "pack/pack.mcmeta"}));
    EXPECT_EQ(used, 5u);
    // The tree still holds the first pass, so the second pass is refused at the first key instead
    // of overwriting it.
    EXPECT_EQ(error_of(collect_pack_tree(root, "pack", tree, used)), "duplicate resource-pack entry: pack/Assets.txt");

    // With a file as the root and an empty prefix there is no component left to name the entry, so
    // the path check is given an empty string.
    PackTree root_file;
    used = 0;
    EXPECT_EQ(error_of(collect_pack_tree(root / "pack" / "pack.mcmeta", "", root_file, used)),
              "unsafe resource-pack path: ");

    // A link anywhere ends the collection; a FIFO is refused without waiting for a writer.
    fs::create_symlink("/etc/passwd", root / "pack" / "z-link");
    PackTree linked;
    used = 0;
    EXPECT_EQ(error_of(collect_pack_tree(root, "pack", linked, used)),
              (root / "pack" / "z-link").string() + ": expected a regular file or directory, not a link");
    // Each refused entry is removed before the next case, which would otherwise report this error
    // instead of its own.
    fs::remove(root / "pack" / "z-link");
    ASSERT_EQ(::mkfifo((root / "pack" / "z-fifo").c_str(), 0600), 0);
    PackTree fifo;
    used = 0;
    EXPECT_EQ(error_of(collect_pack_tree(root, "pack", fifo, used)),
              (root / "pack" / "z-fifo").string() + ": not a regular file or directory");
    fs::remove(root / "pack" / "z-fifo");

    // The budget is checked against the recorded size before anything is read.
    PackTree full;
    // Four bytes are left for a tree of five, so the collection fails by a single byte.
    used = pack_budget - 4;
    EXPECT_EQ(error_of(collect_pack_tree(root, "pack", full, used)), "resource packs exceed 512 MiB");
}

TEST(PackTree, ArchiveEntriesStopOneBytePastTheBudget) {
    std::size_t served = 0;
    // Fills whatever buffer it is given and never reports an end, so only the caller's own limit
    // can stop the reading.
    auto endless = [&](char* buffer, std::size_t size) -> base::Result<std::size_t> {
        std::fill(buffer, buffer + size, 'x');
        served += size;
        return size;
    };
    PackTree tree;
    std::uint64_t used = pack_budget - 10;
    EXPECT_EQ(error_of(add_archive_entry(tree, "a.png", endless, used)), "resource packs exceed 512 MiB");
    // Ten bytes were left in the budget. One more has to be requested to tell an entry that just
    // fits from one that runs over, hence 10 + 1 = 11.
    EXPECT_EQ(served, 11u) << "a reader that lies about its size is cut off";
    EXPECT_TRUE(tree.empty());

    std::string body = "abc";
    // Hands out the body in pieces, erasing what it has given, and then returns 0 as the end of
    // the entry.
    auto once = [&](char* buffer, std::size_t size) -> base::Result<std::size_t> {
        auto n = std::min(size, body.size());
        std::copy_n(body.data(), n, buffer);
        body.erase(0, n);
        return n;
    };
    used = 0;
    ASSERT_EQ(error_of(add_archive_entry(tree, "a.png", once, used)), "ok");
    EXPECT_EQ(tree.at("a.png"), "abc");
    // The reader is drained by now, so this refusal rests on the name alone.
    EXPECT_EQ(error_of(add_archive_entry(tree, "a.png", once, used)), "duplicate resource-pack entry: a.png");
    EXPECT_EQ(error_of(add_archive_entry(tree, "../a.png", once, used)), "unsafe resource-pack path: ../a.png");
}

TEST(PackTree, CaseConflicts) {
    struct Case {
        std::vector<std::string> paths;
        std::string error;
    };
    // Only the keys matter here. The expected messages follow the tree's byte order, not the order
    // of the lists: "A/b" is visited before "a", and of a/B.png and a/b.png the later one is
    // named.
    const std::vector<Case> cases = {
        {{"a/b.png", "a/c.png", "b"}, "ok"},
        {{"a/B.png", "a/b.png"}, "case-conflicting resource-pack path: a/b.png"},
        {{"Straße.png", "STRASSE.png"}, "ok"},  // full lower-casing keeps ß
        {{"Ä/x", "ä/x"}, "case-conflicting resource-pack path: ä/x"},
        {{"a", "A/b"}, "file is also a resource-pack directory: A"},
        {{"x/y", "x/Y/z"}, "file is also a resource-pack directory: x/Y"},
        {{"A/b", "a/c"}, "case-conflicting resource-pack directories: A/b and a/c"},
        {{"p/Q/r", "p/q/s"}, "case-conflicting resource-pack directories: p/Q/r and p/q/s"},
    };
    for (const auto& c : cases) {
        PackTree tree;
        for (const auto& p : c.paths) tree.emplace(p, "");
        EXPECT_EQ(error_of(check_case_conflicts(tree)), c.error) << c.paths.front();
    }
}

TEST(PackTree, EnsureDirWithinMakesOnlyPlainFoldersInsideTheBase) {
    support::TempDir dir;
    const fs::path base = dir / "port" / "home";
    // Neither "port" nor "home" exists yet, so this call has to create the base as well as the
    // folders below it.
    EXPECT_EQ(error_of(ensure_dir_within(base, base / "resourcepacks" / "a" / "b")), "ok");
    EXPECT_TRUE(fs::is_directory(base / "resourcepacks" / "a" / "b"));
    EXPECT_EQ(error_of(ensure_dir_within(base.string() + "/", base / "t")), "ok") << "a base ending in a separator";
    EXPECT_TRUE(fs::is_directory(base / "t"));
    EXPECT_EQ(error_of(ensure_dir_within(base, dir / "elsewhere")),
              (dir / "elsewhere").string() + ": not inside " + base.string());
    EXPECT_EQ(error_of(ensure_dir_within(base, base / ".." / "x")),
              (base / ".." / "x").string() + ": not a plain path");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", base / "jump");
    // The error names the link rather than the requested folder, since the link is the component
    // that is not an ordinary directory. The next check shows that nothing was created through it.
    EXPECT_EQ(error_of(ensure_dir_within(base, base / "jump" / "in")),
              (base / "jump").string() + ": not an ordinary directory");
    EXPECT_FALSE(fs::exists(dir / "outside" / "in"));
    write(base / "file", "x");
    EXPECT_EQ(error_of(ensure_dir_within(base, base / "file" / "in")),
              (base / "file").string() + ": not an ordinary directory");
}

// A central directory of `headers` copies of one header, then the end record.
fs::path zip_directory(const fs::path& dir, int headers, bool good_signature = true) {
    // A central directory header has 46 fixed bytes before the name, with a little-endian name
    // length at offset 28. The extra and comment lengths stay zero, so the next header starts 46 +
    // 5 = 51 bytes later.
    std::string header(46, '\0');
    header.replace(0, 4, good_signature ? std::string("PK\x01\x02", 4) : std::string("PK\x03\x04", 4));
    header[28] = 5;  // name length
    std::string bytes;
    for (int i = 0; i < headers; ++i) bytes += header + "a.png";
    bytes += std::string("PK\x05\x06", 4) + std::string(18, '\0');
    write(dir / "p.zip", bytes);
    return dir / "p.zip";
}

TEST(PackTree, RepeatedZipNamesAreRefused) {
    support::TempDir dir;
    EXPECT_EQ(error_of(refuse_duplicate_zip_entries(zip_directory(dir.path(), 2), 2, 0)), "ok");
    // The same two headers pass with a count of 2 and fail with a count of 1: more headers than
    // the given count means that a name is repeated.
    EXPECT_EQ(error_of(refuse_duplicate_zip_entries(zip_directory(dir.path(), 2), 1, 0)),
              "duplicate ZIP archive entries refused");
    EXPECT_EQ(error_of(refuse_duplicate_zip_entries(zip_directory(dir.path(), 1, false), 1, 0)),
              "invalid ZIP central directory");
}

}  // namespace
