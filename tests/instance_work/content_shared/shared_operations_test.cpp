/*
 * Checks how a library's Maven name becomes a file path, and how single entries are read from an
 * open zip archive. The first test only compares names with expected paths. The second writes one
 * jar into a temporary folder, opens it once and hands the same archive to the text reader and the
 * JSON reader.
 */
#include <gtest/gtest.h>

#include "content_shared/shared_operations.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

TEST(SharedOperations, LibraryFilesByTheirMavenNames) {
    const fs::path libraries = "/data/libraries";
    // Dots in the group become folders while those in the version stay, so net.x:y:2.0 lands in
    // net/x/y/2.0. A fourth part joins the file name, and the extension is jar unless one follows
    // the @.
    const std::pair<std::string_view, std::string_view> found[] = {
        {"a.b:c:1@zip", "/data/libraries/a/b/c/1/c-1.zip"},
        {"a.b:c:1:natives", "/data/libraries/a/b/c/1/c-1-natives.jar"},
        {"net.x:y:2.0:linux@so", "/data/libraries/net/x/y/2.0/y-2.0-linux.so"},
    };
    for (const auto& [name, path] : found) {
        auto file = content_shared::library_file(libraries, name);
        ASSERT_TRUE(file) << name << ": " << file.error().message();
        EXPECT_EQ(*file, fs::path(path)) << name;
    }
    // Too few or too many parts are refused by name. With the right number of parts the path is
    // built first, which is why the last two messages show a path.
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"a:b", R"(Bad library name "a:b")"},
        {"a:b:c:d:e@zip", R"(Bad library name "a:b:c:d:e@zip")"},
        // A name that climbs out of the libraries folder.
        {"a:..:1", "Unsafe path a/../1/..-1.jar in the version file"},
        {"a:b\\c:1", "Unsafe path a/b\\c/1/b\\c-1.jar in the version file"},
    };
    for (const auto& [name, text] : refused) {
        auto file = content_shared::library_file(libraries, name);
        ASSERT_FALSE(file) << name;
        EXPECT_EQ(file.error().message(), text);
    }
}

TEST(SharedOperations, EntriesOfAnOpenArchive) {
    support::TempDir dir;
    const auto jar = dir / "installer.jar";
    registry_fixture::write_zip(jar, {{"version.json", R"({"id": "x"})"}, {"bad.json", "{\"id\""}, {"data/a", "A"}});
    auto archive = content_shared::open_archive(jar);
    ASSERT_TRUE(archive) << archive.error().message();

    // Leading slashes are dropped before the lookup, so three slashes alone leave no name to find.
    EXPECT_EQ(content_shared::read_zip_entry(*archive, "//data/a"), "A");
    EXPECT_EQ(content_shared::read_zip_entry(*archive, "data/b"), std::nullopt);
    EXPECT_EQ(content_shared::read_zip_entry(*archive, "///"), std::nullopt);

    auto version = content_shared::read_zip_json(*archive, "/version.json");
    ASSERT_TRUE(version) << version.error().message();
    EXPECT_EQ(*version->find("id")->as_string(), "x");
    auto missing = content_shared::read_zip_json(*archive, "/missing.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), jar.string() + ": no /missing.json");
    auto bad = content_shared::read_zip_json(*archive, "bad.json");
    ASSERT_FALSE(bad);
    // bad.json is cut short, so the archive opens and only the parsing fails. The parser's own
    // wording is left open; the size check just asks that some follows.
    EXPECT_TRUE(bad.error().message().starts_with(jar.string() + ": bad.json: ")) << bad.error().message();
    EXPECT_GT(bad.error().message().size(), (jar.string() + ": bad.json: ").size());
}

}  // namespace
