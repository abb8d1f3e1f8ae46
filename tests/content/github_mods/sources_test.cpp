/*
 * Checks packing a native mod's source folder into a bundle and unpacking a downloaded source
 * archive. The packing tests build a small mod on disk, pack it and read the bundle back, or
 * expect a refusal. The archive tests feed tar.gz bytes built in memory through a read callback,
 * then look at the destination folder and at the files around it. They cover entries that are
 * skipped, paths that make the whole unpack fail, and the size limit.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "github_mods/sources.hpp"
#include "native_mods/source_tarball.hpp"
#include "support/build_archives.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "torvane-mods/bundle.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;
// Packing wants 40 lower-case hex digits, and this value meets that.
const std::string revision = "0123456789abcdef0123456789abcdef01234567";

// Writes a mod with id "m" and returns it as read from disk. It throws on failure because gtest's
// ASSERT macros can't be used in a function that returns a value.
github_mods::NativeSource mod_folder(const fs::path& folder) {
    fs::create_directories(folder);
    rf::write_file(folder / "torvane-mixin.toml",
                   "[mod]\nid = \"m\"\nversion = \"2.0\"\n[compatibility]\ntorvane_revision = \"" + revision + "\"\n");
    // The icon and the `target` file are there to be left out of the bundle. Each file holds its
    // own path as content.
    for (auto file : {"src/main.rs", "Cargo.toml", "README.md", "assets/icon.png", "target/x.rlib"}) {
        fs::create_directories((folder / file).parent_path());
        rf::write_file(folder / file, file);
    }
    // There are two layers: the outer result fails on an error, and the inner optional is empty
    // when the folder isn't a mod.
    auto read = github_mods::read_native_source(folder);
    if (!read || !*read) throw std::runtime_error(read ? "not a mod" : read.error().message());
    return **read;
}

TEST(NativePacking, TheSameFolderPacksToTheSameBundle) {
    support::TempDir dir;
    auto source = mod_folder(dir / "m");
    EXPECT_EQ(source.hooks, std::nullopt);
    auto first = github_mods::pack_native_mod_source(source);
    ASSERT_TRUE(first) << first.error().message();
    // Moves one file's time back by 50 hours; a bundle that recorded file times would now differ
    // from the first.
    fs::last_write_time(dir / "m/src/main.rs", fs::file_time_type::clock::now() - std::chrono::hours(50));
    auto second = github_mods::pack_native_mod_source(source);
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, *second);

    rf::write_file(dir / "m.tvnmod", *first);
    auto bundle = torvane_mods::read_native_bundle(dir / "m.tvnmod");
    ASSERT_TRUE(bundle) << bundle.error().message();
    EXPECT_EQ(bundle->manifest.mixins, github_mods::pinned_mixins_revision);
    // The pin packed for a source that names none is the revision the native build installs.
    EXPECT_EQ(bundle->manifest.mixins, "5a64af938ec86b00d53d16a408aabc0038fb3e57");
    EXPECT_EQ(bundle->manifest.hooks, std::nullopt);
    // The names are compared in the order the bundle gives them, so the order is part of the
    // check.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : bundle->files) names.push_back(name);
    const std::vector<std::string> want = {"mixins/m/Cargo.toml", "mixins/m/README.md", "mixins/m/src/main.rs",
                                           "mixins/m/torvane-mixin.toml", "torvane-native.json"};
    EXPECT_EQ(names, want) << "the icon and the build output stay out";
}

TEST(NativePacking, Refusals) {
    support::TempDir dir;
    auto source = mod_folder(dir / "m");
    // The link is in `assets`, whose icon isn't packed, so a link is refused even beside files
    // that would not go into the bundle.
    fs::create_symlink("README.md", dir / "m/assets/link.png");
    auto linked = github_mods::pack_native_mod_source(source);
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().message(), (dir / "m/assets/link.png").string() + " is a link: not allowed in a mod.");
    // The link is still in the folder here, yet the message is about the revision, so that check
    // comes before the one for links. The last value has the right length but upper-case digits,
    // which are refused.
    for (std::optional<std::string> torvane : {std::optional<std::string>(), std::optional<std::string>("ABC"),
                                               std::optional<std::string>(std::string(40, 'A'))}) {
        source.torvane = torvane;
        auto refused = github_mods::pack_native_mod_source(source);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(),
                  "m has no [compatibility] torvane_revision (40 hex digits): add the Torvane commit it was made for.");
    }
}

TEST(SourceTarball, OnlyFilesAndFoldersInsideTheDestination) {
    using K = support::ArchiveEntry::Kind;
    // The callback hands out the next bytes and returns 0 at the end. `at` belongs to one call, so
    // each archive is read from its start, and UINT64_MAX leaves the size in effect unlimited.
    auto unpack = [](const std::string& bytes, const fs::path& to) {
        std::size_t at = 0;
        return native_mods::unpack_source_tarball(
            [&](std::span<char> buffer) -> base::Result<std::size_t> {
                const auto n = std::min(buffer.size(), bytes.size() - at);
                std::copy_n(bytes.data() + at, n, buffer.data());
                at += n;
                return n;
            },
            to, UINT64_MAX);
    };
    support::TempDir dir;
    rf::write_file(dir / "outside.txt", "kept");
    // Links and the FIFO are skipped without an error, so the unpack succeeds and returns the
    // archive's top folder.
    auto root = unpack(support::make_tar_gz({{"top/", K::Folder},
                                             {"top/a.txt", K::File, "a"},
                                             {"top/link", K::Symlink, "/etc/passwd"},
                                             {"top/hard", K::Hardlink, (dir / "outside.txt").string()},
                                             {"top/fifo", K::Fifo}}),
                       dir / "one");
    ASSERT_TRUE(root) << root.error().message();
    EXPECT_EQ(*root, dir / "one/top");
    EXPECT_EQ(rf::read_file(dir / "one/top/a.txt"), "a");
    // symlink_status looks at the link itself, so a link would be noticed even if its target were
    // missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "one/top/link")));
    EXPECT_EQ(rf::read_file(dir / "outside.txt"), "kept");
    // A count of 1 shows that no hard link to the outside file was made.
    EXPECT_EQ(fs::hard_link_count(dir / "outside.txt"), 1u);

    // A file without a folder around it gives no top folder to return, and that is reported as an
    // empty archive.
    auto empty = unpack(support::make_tar_gz({{"a.txt", K::File, "a"}}), dir / "two");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message(), "The source archive is empty.");
    // Unlike a link, a path with `..` in it is not skipped: it fails the whole unpack.
    auto escaping = unpack(support::make_tar_gz({{"top/../../out.txt", K::File, "x"}}), dir / "three/in");
    ASSERT_FALSE(escaping);
    EXPECT_TRUE(escaping.error().message().starts_with("Could not unpack the source: ")) << escaping.error().message();
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
    auto absolute = unpack(support::make_tar_gz({{(dir / "abs.txt").string(), K::File, "x"}}), dir / "five");
    ASSERT_FALSE(absolute);
    EXPECT_TRUE(absolute.error().message().starts_with("Could not unpack the source: ")) << absolute.error().message();
    EXPECT_FALSE(fs::exists(dir / "abs.txt"));
    // The first 40 bytes end inside the compressed data, so the reader runs out before the archive
    // is complete.
    auto cut = unpack(support::make_tar_gz({{"top/a.txt", K::File, std::string(5000, 'a')}}).substr(0, 40), dir / "four");
    ASSERT_FALSE(cut);
}

TEST(SourceTarball, PastTheLimitFailsAndLeavesNothing) {
    using K = support::ArchiveEntry::Kind;
    constexpr std::uint64_t mib = 1024 * 1024;
    // Zeros compress to very little, so the archive is far smaller than either limit; what counts
    // is the unpacked size.
    const auto bytes = support::make_tar_gz({{"top/", K::Folder},
                                             {"top/first.txt", K::File, "kept until the limit"},
                                             {"top/zeros.bin", K::File, std::string(3 * mib, '\0')}});
    support::TempDir dir;
    // The zeros alone are exactly 3 MiB, so at the second limit it is the rest of the archive,
    // such as `first.txt`, that takes it over.
    for (const std::uint64_t limit : {2 * mib, 3 * mib}) {
        std::size_t at = 0;
        auto unpacked = native_mods::unpack_source_tarball(
            [&](std::span<char> buffer) -> base::Result<std::size_t> {
                const auto n = std::min(buffer.size(), bytes.size() - at);
                std::copy_n(bytes.data() + at, n, buffer.data());
                at += n;
                return n;
            },
            dir / "out", limit);
        ASSERT_FALSE(unpacked) << limit;
        EXPECT_EQ(unpacked.error().kind(), base::ErrorKind::TooLarge);
        EXPECT_EQ(unpacked.error().message(),
                  fmt::format("Could not unpack the source: it is larger than {} MiB", limit / mib));
        // `first.txt` comes before the zeros in the archive and must be gone as well. The folder
        // itself stays, and the next round unpacks into it again.
        EXPECT_TRUE(fs::is_empty(dir / "out"));
    }
}

}  // namespace
