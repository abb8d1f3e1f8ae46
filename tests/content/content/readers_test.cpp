/*
 * Checks the directory-entry filter for pictures and the Cargo.lock package reader against small
 * inputs made on the spot. Real files, a folder and a symlink in a temporary directory go through
 * the first; parsed TOML tables go through the second. Both readers give back an optional, so a
 * skipped entry shows as nullopt, not as an error.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/readers.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Readers, PictureEntries) {
    support::TempDir dir;
    for (auto name : {"Picture.PNG", "photo.JpEg", "notes.txt", "noext"}) registry_fixture::write_file(dir / name, "x");
    // A folder named like a picture and a link to a kept picture are both left out, so the
    // extension alone doesn't decide.
    fs::create_directories(dir / "shots.png");
    fs::create_symlink(dir / "Picture.PNG", dir / "link.png");
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (auto picture = content::picture_entry(entry)) kept.push_back(picture->name);
    // directory_iterator gives no fixed order, so the names are sorted before the comparison.
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"Picture.PNG", "photo.JpEg"}));

    fs::last_write_time(dir / "photo.JpEg", fs::file_time_type::clock::from_sys(
                                                std::chrono::sys_seconds(std::chrono::seconds(0))));
    auto picture = content::picture_entry(fs::directory_entry(dir / "photo.JpEg"));
    ASSERT_TRUE(picture);
    // The two epochs lie 11644473600 seconds apart; times 10,000,000 units a second that is
    // 116444736000000000.
    EXPECT_EQ(picture->modified, 116444736000000000u) << "1970-01-01 in 100-ns units since 1601";
    EXPECT_EQ(picture->size, 1u);
}

TEST(Readers, CargoLockPackages) {
    auto document = torvane_toml::parse(R"(
[[package]]
name = "serde"
version = "1.0"
source = "registry+https://github.com/rust-lang/crates.io-index"
checksum = "abc"

[[package]]
name = "local"
version = "0.1"

[[package]]
name = "git"
version = "0.2"
source = "git+https://example.org/x"
)");
    ASSERT_TRUE(document) << document.error().message();
    std::vector<std::optional<content::LockPackage>> read;
    for (const auto& table : document->find("package")->items) read.push_back(content::lock_package(table));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], (content::LockPackage{"serde", "1.0", "registry+https://github.com/rust-lang/crates.io-index",
                                             "abc"}));
    EXPECT_EQ(read[1], std::nullopt) << "a path dependency has no source";
    ASSERT_TRUE(read[2]);
    // A package with a source but no checksum is still read.
    EXPECT_EQ(read[2]->checksum, std::nullopt);
}

}  // namespace
