/*
 * These tests check how a Minecraft install is found in another launcher's folder and staged into
 * Torvane's own, along with the path, removal and message helpers around that. Each test that
 * needs files builds a small tree in a temporary folder with put. The long test runs in order on
 * one tree: find the jar, add a version json, find again, stage twice, then try folders that must
 * be refused. A refusal comes back as a string in the same variant as the result, so the expected
 * sentences are compared word for word.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sources/sources.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// next line can hash or link it. An existing file is overwritten. Binary mode keeps the bytes
// equal to the string that the pins are hashed from.
void put(const fs::path& file, std::string_view content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

TEST(MavenPath, Table) {
    // The dots of the group become folders, then come name, version and file:
    // a.b:c:1.0:natives@zip gives a/b/c/1.0/ and c-1.0-natives.zip, with jar as the extension when
    // no @ is given. The refused rows have too few parts, an empty part, a part that would climb
    // out or add a folder, an empty extension, and one part too many.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"a.b:c:1.0", "a/b/c/1.0/c-1.0.jar"},
        {"a.b:c:1.0:natives@zip", "a/b/c/1.0/c-1.0-natives.zip"},
        {"a:b", std::nullopt},
        {"a::1", std::nullopt},
        {"a:..:1", std::nullopt},
        {"a:b/c:1", std::nullopt},
        {"a:b:1@", std::nullopt},
        {"a:b:1:c:d", std::nullopt},
    };
    for (const auto& [coordinate, path] : cases) EXPECT_EQ(sources::maven_path(coordinate), path) << coordinate;
}

TEST(FoundVersion, PrismLibrariesJarIsFoundAndStagedByLinks) {
    support::TempDir dir;
    const std::string jar = "the client jar";
    // The hashes are taken from the same strings that are written below, so the tree matches the
    // pins without a real client jar.
    const mojang::MinecraftPins pins{"1.21.1", mojang::bytes_sha1_hex(jar), {mojang::bytes_sha1_hex("{}")}};
    const fs::path prism = dir / "PrismLauncher";
    const fs::path client = prism / "libraries/com/mojang/minecraft/1.21.1/minecraft-1.21.1-client.jar";
    put(client, jar);
    put(prism / "assets" / "indexes" / "17.json", "{}");
    // A jar with other bytes under versions must not hide the matching one under libraries.
    put(prism / "versions/1.21.1-fabric/1.21.1-fabric.jar", "other");

    auto found = sources::find_version_in_folder(prism, pins);
    // The streamed std::get runs only when the assertion fails, so it does not throw on a good
    // result.
    ASSERT_TRUE(std::holds_alternative<sources::FoundVersion>(found)) << std::get<std::string>(found);
    EXPECT_EQ(std::get<sources::FoundVersion>(found), (sources::FoundVersion{prism, client, std::nullopt}));

    put(prism / "versions/1.21.1/1.21.1.json", "{}");
    const fs::path staged = dir / "staged";
    // A file already stands where the staged jar goes, so staging has to replace it.
    put(staged / "versions/1.21.1/1.21.1.jar", "stale");
    auto again = std::get<sources::FoundVersion>(sources::find_version_in_folder(prism, pins));
    ASSERT_TRUE(again.json);
    ASSERT_TRUE(sources::stage_found_version(staged, again, pins, {}, {}));
    EXPECT_TRUE(fs::equivalent(staged / "versions/1.21.1/1.21.1.jar", client));
    EXPECT_TRUE(fs::is_symlink(staged / "libraries"));
    EXPECT_TRUE(fs::is_symlink(staged / "assets"));
    // Staging again replaces the links; the other launcher's files stay as they were.
    ASSERT_TRUE(sources::stage_found_version(staged, again, pins, {}, {}));
    // If the second staging wrote through the links instead of replacing them, the launcher's own
    // jar would have changed here.
    std::ifstream in(client);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), jar);
    // Unlike the jar, the staged json must not be the same file as the launcher's.
    EXPECT_FALSE(fs::equivalent(staged / "versions/1.21.1/1.21.1.json", prism / "versions/1.21.1/1.21.1.json"));

    const fs::path other = dir / "other";
    put(other / "versions/1.21.1/1.21.1.jar", "not it");
    EXPECT_EQ(std::get<std::string>(sources::find_version_in_folder(other, pins)),
              "versions/1.21.1/1.21.1.jar is not the 1.21.1 release Torvane was made for");
    EXPECT_EQ(std::get<std::string>(sources::find_version_in_folder(dir / "none", pins)), "the folder doesn't exist");
    // The folder exists but holds nothing like a client jar, which gives a different reason from a
    // missing folder.
    put(dir / "empty" / "x", "");
    EXPECT_EQ(std::get<std::string>(sources::find_version_in_folder(dir / "empty", pins)), "no Minecraft 1.21.1 client jar");
}

TEST(RemoveExisting, ALinkGoesNotItsTarget) {
    support::TempDir dir;
    put(dir / "target" / "kept", "k");
    fs::create_directory_symlink(dir / "target", dir / "link");
    ASSERT_TRUE(sources::remove_existing(dir / "link"));
    EXPECT_TRUE(fs::exists(dir / "target" / "kept"));
    // A real folder with something in it is refused, while a missing path on the next line counts
    // as removed.
    EXPECT_FALSE(sources::remove_existing(dir / "target"));
    EXPECT_TRUE(sources::remove_existing(dir / "missing"));
}

TEST(NotFoundMessage, NamesTheLauncherOfTheChosenFolder) {
    const std::vector<sources::Searched> searched{{"/h/.dawn/x", "no Minecraft 1.21.1 client jar"}};
    EXPECT_EQ(sources::minecraft_not_found_message("1.21.1", searched, "/h/.dawn/instances/a"),
              "Minecraft 1.21.1 was not found. Torvane looked in:\n  /h/.dawn/x (no Minecraft 1.21.1 client jar)\n"
              "To fix it:\n  \u2022 Launch the 1.21.1 instance once in Dawn Client so it downloads the game, then "
              "prepare again.\n  \u2022 Or choose the folder Dawn Client keeps Minecraft 1.21.1 in (Minecraft folder "
              "\u203a Choose\u2026 in the launcher, --minecraft on the command line).");
    // A folder that belongs to no known launcher gets the advice for the official one, even with
    // an empty search list.
    EXPECT_NE(sources::minecraft_not_found_message("1.21.1", {}, "/h/games").find("Play 1.21.1 once in the official"),
              std::string::npos);
}

}  // namespace
