/*
 * Feeds `read_modpack` the kinds of input it accepts, which are pack archives, mod list files and
 * instance folders, and checks the `Pack` it returns or the exact error text. Inputs are written
 * into a temporary folder per test, with archives going through `zip_at`. Several cases give two
 * sources that disagree, so that the result shows which one wins. The others cover size limits,
 * nesting depth, symbolic links, fifos and file names that aren't UTF-8, along with the
 * neighbouring `find_game_folder`, `count_files` and `write_pack`.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <fmt/format.h>

#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "torvane-port-pack/port_files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;
using support::ZipEntry;

// Creates missing parent folders and replaces an existing file, which the instance test uses to
// swap mmc-pack.json between reads. Binary mode keeps zip bytes and byte order marks as given.
void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Returns the path it was given so that a call can be nested directly in `read_modpack`.
fs::path zip_at(const fs::path& path, const std::vector<ZipEntry>& entries) {
    write(path, support::write_zip(entries));
    return path;
}

// Turns success into a fixed text, so a comparison with an expected message fails readably instead
// of asking a successful result for its error.
std::string error_of(const base::Result<Pack>& pack) { return pack ? "no error" : pack.error().message(); }

constexpr std::string_view cozy_index = R"({"name": "Cozy", "dependencies": {"minecraft": "1.21.1", "fabric-loader": "0.16.10"},
  "files": [{"path": "mods/ruby-1.0.jar", "hashes": {"sha1": "aa"}}, {"path": "resourcepacks/x.zip"}]})";

TEST(ReadModpack, ChoosesTheManifestOfAnArchive) {
    support::TempDir dir;
    const std::string manifest = R"({"name": "Cf", "minecraft": {"version": "1.20.1"}, "files": []})";
    // manifest.json comes first in the archive and the file is named .zip, yet the Modrinth index
    // must win: neither entry order nor extension decides between the two formats.
    auto both = read_modpack(zip_at(dir / "both.zip", {{"manifest.json", manifest}, {"modrinth.index.json", std::string(cozy_index)},
                                                        {"overrides/config/a.toml", "x"}}));
    ASSERT_TRUE(both) << error_of(both);
    EXPECT_EQ(both->format, "mrpack");
    EXPECT_EQ(both->name, "Cozy");
    // Overrides are tallied by the first folder below the overrides root, so
    // overrides/config/a.toml counts under "config".
    EXPECT_EQ(both->overrides.at("config"), 1u);

    // A broken Modrinth index is an error even with a valid manifest.json beside it; there is no
    // falling back to the other format.
    auto bad = read_modpack(zip_at(dir / "bad.mrpack", {{"modrinth.index.json", "{"}, {"manifest.json", manifest}}));
    EXPECT_TRUE(error_of(bad).starts_with("modrinth.index.json: ")) << error_of(bad);

    // Manifests count only at the root of the archive, so one folder level above them makes the
    // pack unrecognised.
    const fs::path nested = zip_at(dir / "nested.zip", {{"pack/manifest.json", manifest}});
    EXPECT_EQ(error_of(read_modpack(nested)),
              fmt::format("{}: neither modrinth.index.json nor manifest.json", nested.string()));

    // A file that cannot be opened or is no zip: its path and the system's or the archive reader's words.
    write(dir / "not.zip", "plain text");
    EXPECT_EQ(error_of(read_modpack(dir / "not.zip")), (dir / "not.zip").string() + ": Not a zip archive");
    EXPECT_EQ(error_of(read_modpack(dir / "gone.mrpack")),
              (dir / "gone.mrpack").string() + ": No such file or directory (os error 2)");

    // Read as an archive, not as a mod list: the extension is compared exactly.
    write(dir / "pack.JSON", "{}");
    EXPECT_EQ(error_of(read_modpack(dir / "pack.JSON")), (dir / "pack.JSON").string() + ": Not a zip archive");
}

TEST(ReadModpack, CapsAJsonEntryAtSixteenMebibytes) {
    support::TempDir dir;
    const std::size_t cap = 16 * 1024 * 1024;
    std::string exact = std::string(cozy_index);
    // Trailing spaces keep the JSON valid, so size alone decides: 16,777,216 bytes are read, and
    // the one extra space added below is refused.
    exact.resize(cap, ' ');
    auto read = read_modpack(zip_at(dir / "exact.mrpack", {{"modrinth.index.json", exact}}));
    ASSERT_TRUE(read) << error_of(read);
    EXPECT_EQ(read->name, "Cozy");

    auto refused = read_modpack(zip_at(dir / "over.mrpack", {{"modrinth.index.json", exact + " "}}));
    EXPECT_EQ(error_of(refused), "modrinth.index.json: an entry unpacks to more than 16 MiB: refused");

    // The same when the directory claims less than the entry holds.
    auto lied = read_modpack(zip_at(dir / "lied.mrpack", {{"modrinth.index.json", exact + " ", true, true, 10}}));
    // The limit therefore has to count the bytes as they are unpacked; trusting the claimed size
    // would let this entry through.
    EXPECT_EQ(error_of(lied), "modrinth.index.json: an entry unpacks to more than 16 MiB: refused");
}

TEST(ReadModpack, ACrashAssistantListReplacesTheCurseForgeFiles) {
    support::TempDir dir;
    std::string files, mods;
    // The manifest lists 120 files and the Crash Assistant list 95 mods, two different numbers
    // that show below which list ended up in `files`.
    for (int i = 0; i < 120; ++i) files += fmt::format("{}{{\"projectID\": {}, \"fileID\": 1}}", i ? "," : "", i);
    for (int i = 0; i < 95; ++i) mods += fmt::format("{}\"m{}.jar\": {{\"modId\": \"m{}\"}}", i ? "," : "", i, i);
    const std::string manifest = fmt::format(
        R"({{"name": "Big", "overrides": "extra", "minecraft": {{"version": "1.20.1", "modLoaders": [{{"id": "forge-47.2.0"}}]}}, "files": [{}]}})",
        files);
    // The list lies under "extra", the overrides folder this manifest names, and starts with a
    // byte order mark that must be skipped. Its additional "nf" entry describes the loader and
    // isn't counted as a mod. The raw string needs its own delimiter because the text contains a
    // parenthesis followed by a quote.
    auto listed = read_modpack(zip_at(dir / "big.zip", {{"manifest.json", manifest},
                                                        {"extra/config/crash_assistant/modlist.json",
                                                         "\xEF\xBB\xBF{" + mods + R"j(, "nf": {"jarName": "x (modloader)", "version": "neoforge-21.1.77"}})j"}}));
    ASSERT_TRUE(listed) << error_of(listed);
    EXPECT_EQ(listed->format, "curseforge");
    EXPECT_EQ(listed->name, "Big");
    // The manifest decides the loader: the neoforge version in the "nf" entry doesn't override
    // forge.
    EXPECT_EQ(listed->loader, "forge");
    EXPECT_EQ(listed->minecraft, "1.20.1");
    EXPECT_EQ(listed->files.size(), 95u);
    // Keeps the length of the manifest's list once another list has replaced it; without a
    // replacement it stays 0, as the next case shows.
    EXPECT_EQ(listed->curseforge_files, 120u);
    EXPECT_EQ(listed->overrides.at("config"), 1u);

    // The list sits in overrides/ while the manifest names "extra", so it is ignored. Had it been
    // read, its array would have failed as in the case after this one.
    auto plain = read_modpack(zip_at(dir / "plain.zip", {{"manifest.json", manifest},
                                                         {"overrides/config/crash_assistant/modlist.json", "[]"}}));
    ASSERT_TRUE(plain) << error_of(plain);
    EXPECT_EQ(plain->files.size(), 120u);
    EXPECT_EQ(plain->curseforge_files, 0u);

    // An "overrides" value that isn't a string falls back to the folder name "overrides". The list
    // there is found, and a list that isn't an object is an error, not a reason to use the
    // manifest's files.
    auto wrong = read_modpack(zip_at(dir / "wrong.zip", {{"manifest.json", R"({"overrides": 3})"},
                                                         {"overrides/config/crash_assistant/modlist.json", "[]"}}));
    EXPECT_EQ(error_of(wrong), "modlist.json: not an object");
}

TEST(ReadModpack, AJsonFileIsAModList) {
    support::TempDir dir;
    // Two byte order marks in a row are both skipped.
    write(dir / "modlist.json", "\xEF\xBB\xBF\xEF\xBB\xBF" R"({"a.jar": {"modId": "a"}})");
    auto pack = read_modpack(dir / "modlist.json");
    ASSERT_TRUE(pack) << error_of(pack);
    EXPECT_EQ(pack->format, "modlist");
    ASSERT_EQ(pack->files.size(), 1u);

    // Brackets nested 200 deep must end in an ordinary error from the parser's depth limit rather
    // than exhaust the stack.
    write(dir / "deep.json", std::string(200, '[') + std::string(200, ']'));
    EXPECT_NE(error_of(read_modpack(dir / "deep.json")).find("recursion limit exceeded"), std::string::npos);
}

TEST(ReadModpack, AnInstanceFolderListsItsJarsInByteOrder) {
    support::TempDir dir;
    const fs::path instance = dir / "My Pack";
    // Only names ending in exactly ".jar" are taken, which leaves out c.JAR and d.jar.disabled.
    // Each file contains its own name, so its digest can be worked out below.
    for (std::string_view name : {"b.jar", "A.jar", "a.jar", "c.JAR", "d.jar.disabled"}) write(instance / ".minecraft/mods" / name, name);
    // Lists both Forge and NeoForge, of which NeoForge is expected, and a component whose uid is a
    // number, which must be passed over without an error.
    write(instance / "mmc-pack.json", R"({"components": [{"uid": "net.minecraft", "version": "1.20.1"},
        {"uid": "net.minecraftforge", "version": "47.1.0"}, {"uid": "net.neoforged", "version": "20.1.5"}, {"uid": 5}]})");
    // Disagrees on purpose about version and loader; it loses for as long as mmc-pack.json names a
    // Minecraft version.
    write(instance / "minecraftinstance.json", R"({"gameVersion": "1.19.2", "baseModLoader": {"name": "fabric-1"}})");
    auto pack = read_modpack(instance);
    ASSERT_TRUE(pack) << error_of(pack);
    EXPECT_EQ(pack->name, "My Pack");
    EXPECT_EQ(pack->format, "instance");
    EXPECT_EQ(pack->minecraft, "1.20.1");
    EXPECT_EQ(pack->loader, "neoforge");
    EXPECT_EQ(pack->loader_version, "20.1.5");
    std::vector<std::string> paths;
    for (const PackFile& file : pack->files) paths.push_back(file.path);
    // Upper case sorts before lower case in byte order, hence A, a, b. The recorded paths start at
    // mods/ and drop the .minecraft part, while `jar` keeps the full location.
    EXPECT_EQ(paths, (std::vector<std::string>{"mods/A.jar", "mods/a.jar", "mods/b.jar"}));
    EXPECT_EQ(pack->files[2].sha1, sha1_hex("b.jar"));
    EXPECT_EQ(pack->files[2].jar, instance / ".minecraft/mods/b.jar");

    // Without a Minecraft component the CurseForge app's file decides.
    write(instance / "mmc-pack.json", R"({"components": []})");
    auto app = read_modpack(instance);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->minecraft, "1.19.2");
    EXPECT_EQ(app->loader, "fabric");

    // A byte order mark is skipped in a mod list but not here, where it makes the JSON invalid.
    // The error names the file and doesn't fall through to minecraftinstance.json.
    write(instance / "mmc-pack.json", "\xEF\xBB\xBF{}");
    EXPECT_TRUE(error_of(read_modpack(instance)).starts_with("mmc-pack.json: expected value")) << error_of(read_modpack(instance));
}

// A jar whose name is not UTF-8 (Linux allows any bytes) can't be put in pack.json as a
// path: the import says so instead of writing a file no later step can read.
TEST(ReadModpack, AJarNameThatIsNotUtf8StopsThePackFileBeingWritten) {
    support::TempDir dir;
    const fs::path instance = dir / "Odd";
    // A lone 0xE9 byte is "é" in Latin-1 but not valid UTF-8.
    write(instance / "mods" / "caf\xE9.jar", "jar");
    auto pack = read_modpack(instance);
    ASSERT_TRUE(pack) << error_of(pack);
    // Reading succeeds, with the bad byte shown as the replacement character. That path no longer
    // names the real file, so `write_pack` has to refuse it and leave no pack.json behind.
    EXPECT_EQ(pack->files.at(0).path, "mods/caf\uFFFD.jar");
    auto written = write_pack(instance, dir / "port", {});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message(), "path contains invalid UTF-8 characters");
    EXPECT_FALSE(fs::exists(dir / "port" / "pack.json"));
}

TEST(ReadModpack, FindsTheGameFolderAndTalliesOverrides) {
    support::TempDir dir;
    fs::create_directories(dir / "empty");
    auto empty = read_modpack(dir / "empty");
    ASSERT_TRUE(empty) << error_of(empty);
    EXPECT_EQ(empty->name, "empty");
    EXPECT_TRUE(empty->files.empty());
    EXPECT_TRUE(empty->overrides.empty());

    // A .minecraft with resource packs but no mods holds the jars itself.
    const fs::path instance = dir / "inst";
    fs::create_directories(instance / ".minecraft/resourcepacks");
    write(instance / ".minecraft/x.jar", "x");
    for (std::string_view name : {"a", "b", "c", "sub/d", "sub/e"}) write(instance / ".minecraft/config" / name, "1");
    // The link is resolved from config/sub and so leads back to config, which is already being
    // walked. Cutting it there leaves the five real files a, b, c, sub/d and sub/e.
    fs::create_directory_symlink("..", instance / ".minecraft/config/sub/loop");
    // Holds no files, so it must not show up in the tally with a count of zero.
    fs::create_directories(instance / ".minecraft/kubejs");
    EXPECT_EQ(*find_game_folder(instance), instance / ".minecraft");
    auto pack = read_modpack(instance);
    ASSERT_TRUE(pack) << error_of(pack);
    ASSERT_EQ(pack->files.size(), 1u);
    EXPECT_EQ(pack->files[0].path, "mods/x.jar");
    EXPECT_EQ(pack->overrides, (decltype(pack->overrides){{"config", 5}}));

    EXPECT_EQ(find_game_folder(dir / "none").error().message(), (dir / "none").string() + ": no game folder");
}

// Links are followed like what they lead to: a folder reached by two links
// counts twice, and only a link back up the way is cut.
TEST(ReadModpack, CountsWhatEachLinkLeadsToAndCutsOnlyLoops) {
    support::TempDir dir;
    write(dir / "shared/x", "1");
    write(dir / "shared/y", "1");
    fs::create_directories(dir / "top");
    fs::create_directory_symlink("../shared", dir / "top/a");
    fs::create_directory_symlink("../shared", dir / "top/b");
    fs::create_symlink("../shared/x", dir / "top/f");
    // Back to the folder above: its shared folder counts, top itself does not again.
    fs::create_directory_symlink("..", dir / "top/loop");
    // a and b give 2 files each and f gives 1, which makes 5. The loop leads to the parent folder,
    // where shared adds 2 more and top is cut, for 7 in total.
    EXPECT_EQ(count_files(dir / "top"), 7u);
    // A folder that doesn't exist counts as zero and isn't an error.
    EXPECT_EQ(count_files(dir / "none"), 0u);
}

TEST(ReadModpack, AFifoNamedLikeAJarFailsAtOnce) {
    support::TempDir dir;
    fs::create_directories(dir / "inst/mods");
    // Opening a fifo for reading blocks until something opens it for writing, so the file type
    // must be checked first or the import would hang. The same holds for the pack file itself
    // further down.
    ASSERT_EQ(::mkfifo((dir / "inst/mods/x.jar").c_str(), 0600), 0);
    EXPECT_EQ(error_of(read_modpack(dir / "inst")), (dir / "inst/mods/x.jar").string() + ": not a regular file");
    ASSERT_EQ(::mkfifo((dir / "pack.mrpack").c_str(), 0600), 0);
    EXPECT_EQ(error_of(read_modpack(dir / "pack.mrpack")), (dir / "pack.mrpack").string() + ": not a regular file");
}

// The player's own files are read whole, unlike a JSON entry of an archive:
// a mod list given as a file and the instance files beside the jars.
TEST(ReadModpack, FilesOutsideAnArchiveAreReadWholeHoweverLarge) {
    support::TempDir dir;
    // One byte more than an archive's JSON entry may hold, so applying that limit to these files
    // would fail the three reads.
    const std::string padding(16 * 1024 * 1024 + 1, ' ');
    write(dir / "big.json", R"({"a.jar": {"modId": "a"}})" + padding);
    auto listed = read_modpack(dir / "big.json");
    ASSERT_TRUE(listed) << error_of(listed);
    EXPECT_EQ(listed->files.size(), 1u);

    write(dir / "mmc/mmc-pack.json", R"({"components": [{"uid": "net.minecraft", "version": "1.20.1"}]})" + padding);
    auto mmc = read_modpack(dir / "mmc");
    ASSERT_TRUE(mmc) << error_of(mmc);
    EXPECT_EQ(mmc->minecraft, "1.20.1");

    write(dir / "app/minecraftinstance.json",
          R"({"gameVersion": "1.19.2", "baseModLoader": {"name": "fabric-0.15.11-1.19.2"}})" + padding);
    auto app = read_modpack(dir / "app");
    ASSERT_TRUE(app) << error_of(app);
    EXPECT_EQ(app->minecraft, "1.19.2");
    // The version is the middle part of "fabric-0.15.11-1.19.2", with the loader's name in front
    // and the trailing game version removed.
    EXPECT_EQ(app->loader_version, "0.15.11");
}

}  // namespace
