// The build cache's folder measures over a real folder with links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "i18n/i18n.hpp"
#include "native_mods/folder_measures.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::NativeCacheError;

void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder's size is the sum of the files below it at any depth, 5 + 3 = 8 bytes here, and folders
// add nothing themselves. A path to a single file gives that file's size.
TEST(FolderMeasures, SizesRefuseLinksAndMissingEntries) {
    support::TempDir dir;
    put(dir / "build" / "a.bin", "12345");
    put(dir / "build" / "deep" / "b.bin", "123");
    fs::create_directories(dir / "empty");
    EXPECT_EQ(native_mods::build_cache_entry_size(dir / "build"), 8u);
    EXPECT_EQ(native_mods::build_cache_entry_size(dir / "empty"), 0u);
    EXPECT_EQ(native_mods::build_cache_entry_size(dir / "build" / "a.bin"), 5u);
    // The link is made only now because the folder can't be measured once it holds one. Its target
    // is an empty folder, so following it would still give 8; the error shows that links are
    // refused, and it names the link, not the target.
    fs::create_symlink(dir / "empty", dir / "build" / "deep" / "link");
    auto linked = native_mods::build_cache_entry_size(dir / "build");
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().display(),
              "Refusing native cache cleanup at an unexpected file or link: " + (dir / "build" / "deep" / "link").string());
    // A missing entry is an error, unlike an empty folder, which measures 0.
    auto missing = native_mods::build_cache_entry_size(dir / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(),
              "Could not access the native build cache: No such file or directory (os error 2)");
}

// The window shows the three failures in the player's language, placeholders filled.
TEST(FolderMeasures, FailuresReadInTheCurrentLanguage) {
    struct Case {
        NativeCacheError error;
        std::string french;
    };
    const Case cases[] = {
        {{NativeCacheError::Busy{}},
         "Une compilation native ou un nettoyage du cache est en cours. Réessayez quand il sera terminé."},
        {{NativeCacheError::UnexpectedEntry{"/b/native/target"}},
         "Nettoyage du cache natif refusé sur un fichier ou un lien inattendu : /b/native/target"},
        {{NativeCacheError::Io{"Permission denied (os error 13)"}},
         "Impossible d'accéder au cache de compilation native : Permission denied (os error 13)"},
    };
    for (const auto& c : cases) {
        i18n::set_language(*i18n::language_from_code("fr"));
        // The text is built in the language set at the time of the call, so it is taken before the
        // switch back. The language is shared by the whole process, so English is restored before
        // the check, and tests that expect English texts aren't disturbed.
        const auto french = c.error.display();
        i18n::set_language(i18n::english);
        EXPECT_EQ(french, c.french);
    }
}

TEST(FolderMeasures, MetadataOfTheAskedKindOnly) {
    support::TempDir dir;
    put(dir / "file", "x");
    fs::create_directories(dir / "folder");
    fs::create_directory_symlink(dir / "folder", dir / "link");
    // A missing path is a success without a value, so callers can tell it from an entry of the
    // wrong kind, which is an error.
    EXPECT_EQ(native_mods::metadata_of_kind(dir / "none", true).value(), std::nullopt);
    EXPECT_TRUE(native_mods::metadata_of_kind(dir / "folder", true).value());
    EXPECT_TRUE(native_mods::metadata_of_kind(dir / "file", false).value());
    // The link leads to a folder and is still refused when a folder is asked for, so links aren't
    // followed.
    for (auto [path, folder] : {std::pair{dir / "folder", false}, {dir / "link", true}, {dir / "file", true}}) {
        auto result = native_mods::metadata_of_kind(path, folder);
        ASSERT_FALSE(result) << path;
        EXPECT_TRUE(std::holds_alternative<NativeCacheError::UnexpectedEntry>(result.error().value));
    }
}

TEST(FolderMeasures, TomlTextsOverlapWholeComponents) {
    support::TempDir dir;
    // The temporary folder's own path may run through links, so base and cache are both taken in
    // resolved form.
    const fs::path cache = fs::canonical(dir.path()) / "cache";
    put(cache / "inside.txt", "");
    // cachex starts with the same letters as cache but is another folder, so comparing paths as
    // plain text would wrongly match it.
    fs::create_directories(fs::canonical(dir.path()) / "cachex");
    auto doc = [&](const std::string& text) { return *torvane_toml::parse(text); };
    struct Case {
        std::string toml;
        bool overlaps;
    };
    // Texts are resolved against the base folder. Both a path inside the cache and one that holds
    // it overlap, but a path that doesn't exist doesn't count. Keys are ignored, so a key named
    // cache with the value cachex doesn't match, while arrays are searched past values that aren't
    // text.
    const Case cases[] = {
        {"a = \"cache\"", true},
        {"a = \"cache/inside.txt\"", true},
        {"a = \".\"", true},  // holds it
        {"a = \"cache/missing.txt\"", false},
        {"a = \"cachex\"", false},
        {"a = 3", false},
        {"[t]\ncache = \"cachex\"", false},
        {"a = [1, \"cache\"]", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(native_mods::toml_value_overlaps_path(doc(c.toml), fs::canonical(dir.path()), cache), c.overlaps)
            << c.toml;
}

}  // namespace
