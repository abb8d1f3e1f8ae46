/*
 * Checks small helpers that sort file names, folder entries, pack names and version numbers, using
 * plain lists and no files on disk.
 */
#include <gtest/gtest.h>

#include <set>

#include "instances/lists.hpp"

using namespace instances;

TEST(Lists, ArchiveHasAnyFile) {
    const std::set<std::string, std::less<>> entries = {"instance.cfg", "mmc-pack.json"};
    auto has = [&](std::string_view name) { return entries.contains(name); };
    const std::string_view hit[] = {"manifest.json", "mmc-pack.json"};
    // Names are compared with their case.
    const std::string_view other_case[] = {"Instance.cfg"};
    EXPECT_TRUE(archive_has_any_file(has, hit));
    EXPECT_FALSE(archive_has_any_file(has, other_case));
    // Nothing asked for means nothing found.
    EXPECT_FALSE(archive_has_any_file(has, std::span<const std::string_view>{}));
}

TEST(Lists, EntriesHaveAnyFolder) {
    const std::string_view config[] = {"config"};
    EXPECT_TRUE(entries_have_any_folder(std::vector<std::string>{"a", "config/x.toml"}, config));
    // A bare "config" is no folder, and "configs/x" only shares its first letters.
    EXPECT_FALSE(entries_have_any_folder(std::vector<std::string>{"config", "configs/x"}, config));
    EXPECT_FALSE(entries_have_any_folder(std::vector<std::string>{"Config/x"}, config));
}

TEST(Lists, UserPackNamesAndVersionStability) {
    // Entries without the "file/" prefix are dropped; the prefix alone leaves an empty name.
    EXPECT_EQ(user_pack_names(std::vector<std::string>{"vanilla", "file/MyPack.zip", "file/"}),
              (std::vector<std::string>{"MyPack.zip", ""}));
    EXPECT_EQ(version_stability(std::vector<std::string>{"21.1.77", "21.1.0-beta"}),
              (std::vector<std::pair<std::string, bool>>{{"21.1.77", true}, {"21.1.0-beta", false}}));
}
