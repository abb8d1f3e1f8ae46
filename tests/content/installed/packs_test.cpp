/*
 * Writes small pack folders under a temporary root and checks how they are listed and read back.
 * TempRoot owns the directory for the length of one test, and its pack method puts a pack.json
 * where list_installed_packs and read_installed_pack look for it. The listing skips folders it
 * cannot read, while reading one such folder directly reports an error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "base/text.hpp"
#include "installed/packs.hpp"

using namespace installed;

namespace {

struct TempRoot {
    // The process id and the test's name keep runs and tests that overlap in separate directories.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("records-packs-" + std::to_string(::getpid()) + "-" +
                                  testing::UnitTest::GetInstance()->current_test_info()->name());
    TempRoot() { std::filesystem::create_directories(path); }
    ~TempRoot() { std::filesystem::remove_all(path); }

    void pack(const std::string& folder, const std::string& text) const {
        auto dir = path / "torvane-packs" / folder;
        std::filesystem::create_directories(dir);
        // Empty text leaves a folder without pack.json, which is a different case from a file that
        // does not parse.
        if (!text.empty()) std::ofstream(dir / "pack.json") << text;
    }
};

std::string pack_json(const std::string& name) {
    return json::to_string_pretty(auto_::Installed{"id-" + name, name, "1", "00", {}});
}

}  // namespace

TEST(InstalledPacks, ListedByLowerCasedName) {
    TempRoot root;
    root.pack("b", pack_json("beta"));
    root.pack("a", pack_json("Alpha"));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    root.pack("e1", pack_json("\xc3\x89" "b"));  // Éb
    root.pack("e2", pack_json("\xc3\xa9" "a"));  // éa
    root.pack("broken", "{\"id\": 1}");
    root.pack("empty", "");
    std::vector<std::string> names;
    for (const auto& p : list_installed_packs(root.path)) names.push_back(p.record.name);
    // Compared as raw bytes, the capital (c3 89) would put its pack before the small letter (c3
    // a9). Lower-cased, both names start alike, so a before b decides. The broken and empty
    // folders are absent.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "\xc3\xa9" "a", "\xc3\x89" "b"}));
    EXPECT_EQ(base::lower_text("\xc3\x89T\xd0\x96"), "\xc3\xa9t\xd0\xb6");
}

TEST(InstalledPacks, MissingFolderAndRefusedPack) {
    TempRoot root;
    EXPECT_TRUE(list_installed_packs(root.path).empty());
    // Well-formed JSON of the wrong shape, so the refusal does not depend on a syntax error.
    root.pack("broken", "[\"i\", \"n\", \"v\", \"s\"]");
    auto folder = root.path / "torvane-packs" / "broken";
    auto pack = read_installed_pack(folder);
    ASSERT_FALSE(pack);
    EXPECT_EQ(pack.error().message(), folder.string() + " is not an installed modpack.");
    root.pack("good", pack_json("Good"));
    EXPECT_EQ(read_installed_pack(root.path / "torvane-packs" / "good")->name, "Good");
}
