/*
 * Sets up a small Minecraft folder on disk and checks what a launch takes from it: the class path,
 * the unpacked native libraries and the folder the game reads its assets from. Version files are
 * short JSON texts, and the jars and objects they name are written by the tests, so nothing is
 * downloaded. Natives and assets are each prepared more than once, because a repeated launch
 * follows different rules: natives are written anew, while whole asset copies are left alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "json/reader.hpp"
#include "mojang/mojang.hpp"
#include "platform/files.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

// Bad JSON is recorded as a failure and replaced by an empty value, so the test can go on.
json::Value parse(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : json::Value();
}

void write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The struct starts zeroed, so a path that cannot be read gives 0.
ino_t inode(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

TEST(Classpath, RulesDuplicatesAndTheJarLast) {
    support::TempDir mc;
    auto version = parse(R"({"id":"fabric","jar":"1.21","libraries":[
        {"downloads":{"artifact":{"path":"b/b.jar"}}},
        {"downloads":{"artifact":{"path":"a/a.jar"}}},
        {"downloads":{"artifact":{"path":"b/b.jar"}}},
        {"name":"maven:only:1"},
        {"downloads":{"artifact":{"path":"n/n.jar"}},"rules":[{"action":"allow"},{"action":"disallow","os":{"name":"linux"}}]}]})");
    // The repeated b/b.jar keeps its first place, and the library with only a name adds no entry.
    // For n.jar the general allow is overridden by the later disallow for linux. The last entry
    // follows "jar", not "id", so it is 1.21 and not fabric.
    auto entries = mojang::java_classpath(version, mc.path(), "linux");
    ASSERT_TRUE(entries) << entries.error().message();
    const std::vector<std::filesystem::path> expected = {mc / "libraries/b/b.jar", mc / "libraries/a/a.jar",
                                                         mc / "versions/1.21/1.21.jar"};
    EXPECT_EQ(*entries, expected);
    EXPECT_EQ(mojang::java_classpath(parse(R"({"jar":"x"})"), mc.path(), "linux").error().message(),
              "The version file has no id");
}

// Seen from natives/1.21, both climbing entries would land one level up, as natives/escape.so and
// natives/escape2.so. They are skipped, and the remaining entries are still written.
TEST(Natives, OnlyOrdinaryEntriesAreWrittenAndByRename) {
    support::TempDir mc;
    write(mc / "libraries/n/natives.jar",
          support::make_zip({{"META-INF/MANIFEST.MF", "m"},
                             {"linux/", ""},
                             {"linux/x64/liblwjgl.so", "lwjgl"},
                             {"../escape.so", "out"},
                             {"a/../../escape2.so", "out"},
                             {"libglfw.so", "glfw"}}));
    // The number among the excludes is ignored. The second library is for osx only and names a jar
    // that does not exist, so extraction succeeds only if the rules are checked before the jar is
    // opened.
    auto version = parse(R"({"libraries":[
        {"natives":{"linux":"natives-linux"},"extract":{"exclude":["META-INF/",5]},
         "downloads":{"classifiers":{"natives-linux":{"path":"n/natives.jar"}}}},
        {"natives":{"linux":"natives-linux"},"rules":[{"action":"allow","os":{"name":"osx"}}],
         "downloads":{"classifiers":{"natives-linux":{"path":"missing.jar"}}}}]})");
    auto natives = mc / "natives/1.21";
    ASSERT_TRUE(mojang::extract_natives(version, mc.path(), "linux", natives));
    std::vector<std::string> written;
    // The walk covers the whole minecraft folder, not just the natives, so a file written outside
    // its place would show up. Sorting is needed because the walk has no set order.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mc.path()))
        if (entry.is_regular_file() && entry.path().extension() == ".so")
            written.push_back(entry.path().lexically_relative(mc.path()).native());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"natives/1.21/libglfw.so", "natives/1.21/linux/x64/liblwjgl.so"}));
    EXPECT_FALSE(std::filesystem::exists(natives / "META-INF"));

    // A second launch writes them again as new files: a running game keeps
    // the one it mapped.
    auto before = inode(natives / "libglfw.so");
    ASSERT_TRUE(mojang::extract_natives(version, mc.path(), "linux", natives));
    // A replacement written beside the old file and renamed over it must have another inode, as
    // both exist at once. Writing into the old file would keep the number and change the bytes
    // under a running game.
    EXPECT_NE(inode(natives / "libglfw.so"), before);
    EXPECT_EQ(*platform::read_bytes(natives / "libglfw.so"), "glfw");

    write(mc / "libraries/n/natives.jar", "not a zip");
    auto broken = mojang::extract_natives(version, mc.path(), "linux", natives);
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().message().starts_with((mc / "libraries/n/natives.jar").native() + ": "));
}

class Assets : public ::testing::Test {
protected:
    // The flags are pasted in as raw JSON, so they must be empty or end with a comma. Objects lie
    // in a folder named after the first two characters of their hash. The entry bad.ogg has a
    // malformed hash and no object, and the tests expect it not to stop the others.
    void index(std::string_view flags) {
        write(mc / "assets/indexes/legacy.json",
              fmt::format(R"({{{}"objects":{{"a/one.ogg":{{"hash":"{}","size":3}},"two.ogg":{{"hash":"{}","size":3}},)"
                          R"("bad.ogg":{{"hash":"abc"}}}}}})",
                          flags, one, two));
        write(mc / "assets/objects" / one.substr(0, 2) / one, "one");
        write(mc / "assets/objects" / two.substr(0, 2) / two, "two");
    }
    support::TempDir mc;
    support::TempDir game;
    // These hold the hashes of the contents, not the contents themselves.
    std::string one = support::sha1_hex("one");
    std::string two = support::sha1_hex("two");
};

TEST_F(Assets, VirtualCopiesAreMadeOnceAndMendedWhenShort) {
    index(R"("virtual":true,)");
    // The version names no asset index, and legacy is then the one used.
    auto version = parse(R"({"id":"old"})");
    auto folder = mojang::game_assets_dir(version, mc.path(), game.path());
    ASSERT_TRUE(folder) << folder.error().message();
    EXPECT_EQ(*folder, mc / "assets/virtual/legacy");
    EXPECT_EQ(*platform::read_bytes(*folder / "a/one.ogg"), "one");
    EXPECT_EQ(*platform::read_bytes(*folder / "two.ogg"), "two");

    // A deleted copy comes back, a whole one stays as it is, a short one is made again.
    std::filesystem::remove(*folder / "a/one.ogg");
    // "TWO" has the three bytes the index gives, so it passes as whole: copies are judged by size,
    // not by content. The single byte written further down is too short and is replaced.
    write(*folder / "two.ogg", "TWO");
    ASSERT_TRUE(mojang::game_assets_dir(version, mc.path(), game.path()));
    EXPECT_EQ(*platform::read_bytes(*folder / "a/one.ogg"), "one");
    EXPECT_EQ(*platform::read_bytes(*folder / "two.ogg"), "TWO");
    write(*folder / "two.ogg", "t");
    ASSERT_TRUE(mojang::game_assets_dir(version, mc.path(), game.path()));
    EXPECT_EQ(*platform::read_bytes(*folder / "two.ogg"), "two");
}

TEST_F(Assets, ResourcesPlainAndMissingIndexes) {
    auto version = parse(R"({"id":"old"})");
    EXPECT_EQ(*mojang::game_assets_dir(version, mc.path(), game.path()), mc / "assets");  // no index
    index("");
    EXPECT_EQ(*mojang::game_assets_dir(version, mc.path(), game.path()), mc / "assets");
    EXPECT_FALSE(std::filesystem::exists(mc / "assets/virtual"));
    // With this flag the copies go into the game's own folder, not into the shared assets.
    index(R"("map_to_resources":true,)");
    EXPECT_EQ(*mojang::game_assets_dir(version, mc.path(), game.path()), game / "resources");
    EXPECT_EQ(*platform::read_bytes(game / "resources/two.ogg"), "two");
    // An index that exists but cannot be parsed is an error that names the file, while a missing
    // one simply gave the plain assets folder.
    write(mc / "assets/indexes/legacy.json", "{");
    auto broken = mojang::game_assets_dir(version, mc.path(), game.path());
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().message().starts_with((mc / "assets/indexes/legacy.json").native() + ": "));
}

}  // namespace
