// The `worlds`, `packs` and `screenshots` commands run through the built
// launcher over fixture worlds, packs and pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "json/reader.hpp"
#include "process.hpp"
#include "support/fake_mojang.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;
using nbt::Compound;
using nbt::Tag;

// Missing parent folders are created first, because an ofstream opens a file but never makes its
// folder. The stream is a temporary, so the file is closed when the statement ends, and a launcher
// process started next sees every byte.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file shows up as a failed comparison and not as an exception.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
nbt::JavaString j(std::string_view text) { return nbt::java_string_from_text(text); }

// Wraps the given tags as "Data" inside a root compound with an empty name and gzips the result,
// the shape the tests later read back through world::read_level_dat. The result of nbt_write is
// dereferenced unchecked, so the tags passed in must be writable.
std::string level_dat_bytes(Compound data) {
    Compound root;
    root[j("Data")] = Tag(std::move(data));
    return world::gzip_deflate(*nbt::nbt_write(nbt::NamedTag{u"", Tag(std::move(root))}));
}

// The temporary folder every path of a test lives under, with the launcher's environment pointed
// into it. Members are initialised in the order they are declared: env and game are built from
// dir, and saves from game, so moving dir or game down would read a member that does not exist
// yet.
struct Roots {
    cli_test::TempDir dir;
    // HOME is redirected along with the three Torvane variables, so a path derived from the home
    // folder also lands in the temporary folder and not in the account that runs the tests.
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path game = dir / "game";
    fs::path saves = game / "saves";
    Ran run(std::vector<std::string> args) const { return cli_test::run_program(cli_test::launcher_path(), args, env); }
    // Returns standard output even when the exit code is wrong. The check is an EXPECT because an
    // ASSERT returns without a value and does not compile in a function that returns a string;
    // standard error is printed with the failure.
    std::string ok(std::vector<std::string> args) const {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.out;
    }
    // Expects exit code 1 and silent standard output, then returns the bare message. The 8 taken
    // off the length are the 7 characters of "error: " and the final newline: "error: x\n" has 9
    // characters, so substr(7, 1) gives "x". Output without that prefix comes back whole in angle
    // brackets, which matches no expected message and shows the raw text in the failure.
    std::string error(std::vector<std::string> args) const {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_EQ(r.out, "");
        return r.err.starts_with("error: ") ? r.err.substr(7, r.err.size() - 8) : "<" + r.err + ">";
    }
    // A world of exactly `size` bytes.
    void world(const std::string& folder, Compound data, std::uint64_t size) const {
        // The level is compressed first because its length decides how much padding the region
        // file gets. `size` must be at least that length: the subtraction is unsigned and would
        // wrap to a huge count. With a level of 200 bytes and a size of 5'000, the region file
        // holds 4'800 bytes.
        const std::string level = level_dat_bytes(std::move(data));
        put(saves / folder / "level.dat", level);
        put(saves / folder / "region" / "r.0.0.mca", std::string(size - level.size(), 'r'));
    }
};

// The world name differs from the folder name the tests use, "New World", so a test shows which of
// the two a command accepts or prints. The hardcore flag is set beside GameType 1, and the listing
// is expected to say Hardcore, so the flag wins over the game type.
Compound castle_data() {
    Compound settings;
    settings[j("hardcore")] = Tag(std::int8_t{1});
    Compound version;
    version[j("Name")] = Tag(j("1.21.4"));
    return {{j("LevelName"), Tag(j("Castle"))},
            {j("GameType"), Tag(std::int32_t{1})},
            {j("difficulty_settings"), Tag(settings)},
            {j("Version"), Tag(version)},
            {j("LastPlayed"), Tag(std::int64_t{1'714'000'000'000})}};
}

TEST(WorldsCommand, ListsWorldsAsTextAndJson) {
    Roots r;
    // The saves folder has not been created at this point. That counts as having no worlds: exit
    // code 0 and a message, not an error.
    EXPECT_EQ(r.ok({"worlds"}), "No worlds in " + r.saves.string() + "\n");
    // Sizes are shown in millions of bytes with one decimal: 1'550'000 is 1.55 and prints as 1.6
    // MB. Units of 1024 * 1024 would give about 1.48 and print 1.5.
    r.world("New World", castle_data(), 1'550'000);
    // This world takes the fallbacks. Without LevelName the folder name serves as the name, and
    // without Version the text says unknown version. GameType is a 16-bit tag here, not the 32-bit
    // one of castle_data, and its 1 is not taken up: the mode reads Survival. 49'999 bytes is just
    // under 0.05 million, so it prints as 0.0 MB.
    r.world("Plain", {{j("GameType"), Tag(std::int16_t{1})}, {j("LastPlayed"), Tag(std::int64_t{1000})}}, 49'999);
    EXPECT_EQ(r.ok({"worlds"}), "Castle (New World)\n    Hardcore, 1.21.4, 1.6 MB\n"
                                "Plain (Plain)\n    Survival, unknown version, 0.0 MB\n");
    EXPECT_EQ(r.ok({"worlds", "list"}), r.ok({"worlds"}));
    const std::string json = r.ok({"--json", "worlds"});
    // Searching for the whole indented object pins the field names, their order and their types
    // without tying the test to where the world stands in the array. The size is the exact byte
    // count here, not the rounded text figure.
    EXPECT_NE(json.find("  {\n    \"folder\": \"New World\",\n    \"name\": \"Castle\",\n    \"mode\": \"Hardcore\",\n"
                        "    \"version\": \"1.21.4\",\n    \"last_played_ms\": 1714000000000,\n"
                        "    \"size\": 1550000,\n    \"path\": \"" + (r.saves / "New World").string() +
                        "\",\n    \"icon\": null\n  }"),
              std::string::npos)
        << json;
    // A missing version is null in JSON, where the text output has the words "unknown version".
    EXPECT_NE(json.find("\"version\": null,\n    \"last_played_ms\": 1000,"), std::string::npos) << json;
}

TEST(WorldsCommand, CopiesBacksUpAndTrashes) {
    Roots r;
    r.world("New World", castle_data(), 100'000);
    // The world is found by its name in a different case. The new folder is named after the
    // world's name with a number, not after the source folder "New World"; the output gives the
    // name first and the folder in parentheses.
    EXPECT_EQ(r.ok({"worlds", "copy", "castle"}), "Copied to Castle (1) (Castle (1))\n");
    auto copied = world::read_level_dat(r.saves / "Castle (1)" / "level.dat");
    ASSERT_TRUE(copied);
    // The copy's own level.dat carries the numbered name as well, so the two worlds can be told
    // apart in a list that shows names.
    EXPECT_EQ(*nbt::nbt_compound_get(*nbt::nbt_compound_get(*copied, "Data"), "LevelName"), Tag(j("Castle (1)")));

    // Here the folder name finds the world. The output is the archive's path and a newline, which
    // is cut off before the text is used as a path.
    const std::string backup = r.ok({"worlds", "backup", "New World"});
    const fs::path archive = backup.substr(0, backup.size() - 1);
    EXPECT_EQ(archive.parent_path(), r.game / "backups");
    EXPECT_TRUE(archive.filename().string().ends_with("_New World.zip")) << archive;
    // unzip -t reads every entry and checks its checksum, so an exit code of 0 means a separate
    // program can read the whole archive.
    EXPECT_EQ(cli_test::run_program("/usr/bin/unzip", {"-tq", archive.string()}).exit_code, 0);
    // The first 16 characters run up to and include the slash that opens the path, so this checks
    // that the path is absolute without depending on the rest of the file name.
    EXPECT_EQ(r.ok({"--json", "worlds", "backup", "Castle (1)"}).substr(0, 16), "{\n  \"backup\": \"/");

    EXPECT_TRUE(r.ok({"--json", "worlds", "delete", "Castle (1)"}).starts_with("{\n  \"trashed\": {\n    \"folder\": \"Castle (1)\","));
    // The folder is moved under its own name into the folder that TORVANE_LAUNCHER_TRASH names,
    // with its contents intact.
    EXPECT_TRUE(fs::exists(r.dir / "trash" / "Castle (1)" / "level.dat"));
    EXPECT_EQ(r.error({"worlds", "copy", "Nowhere"}), "No world Nowhere in " + r.saves.string());
}

// Runs `holder` until the world's session.lock is held, then the commands
// that must all refuse the world.
void expect_locked_out(const Roots& r, const std::function<void()>& hold, const std::function<void()>& release) {
    // `hold` must return only once the lock is really taken, otherwise the first command could
    // slip in before it. The world has to be in the folder "New World" with the name "Castle",
    // since the checks below use both.
    hold();
    for (const char* command : {"backup", "copy", "delete"})
        EXPECT_EQ(r.error({"worlds", command, "Castle"}), "lock acquisition failed because the operation would block")
            << command;
    release();
    // A refusal must come before any side effect: no backups folder, no half-made copy, no trash
    // folder, and the world still in its place.
    EXPECT_FALSE(fs::exists(r.game / "backups"));
    EXPECT_FALSE(fs::exists(r.saves / "Castle (1)"));
    EXPECT_TRUE(fs::exists(r.saves / "New World" / "level.dat"));
    EXPECT_FALSE(fs::exists(r.dir / "trash"));
}

TEST(WorldsCommand, AWorldTheGameHoldsIsLeftAlone) {
    Roots r;
    r.world("New World", castle_data(), 10'000);
    // The fixture does not write this file. The Java holder creates it by opening it in "rw" mode,
    // and the flock half of the test relies on it being there.
    const fs::path lock = r.saves / "New World" / "session.lock";

    // The game's own way: Java's FileChannel.lock on the file.
    put(r.dir / "java" / "Holder.java",
        "import java.io.*; import java.nio.channels.*; import java.nio.file.*;\n"
        "public class Holder { public static void main(String[] a) throws Exception {\n"
        "  try (RandomAccessFile f = new RandomAccessFile(a[0], \"rw\"); FileLock l = f.getChannel().lock()) {\n"
        "    System.out.println(\"locked\"); System.out.flush();\n"
        "    while (!Files.exists(Paths.get(a[1]))) Thread.sleep(20); } } }\n");
    // Without -d, javac puts Holder.class next to its source, which is why the class path below is
    // the same folder.
    ASSERT_EQ(cli_test::run_program("/usr/bin/javac", {(r.dir / "java" / "Holder.java").string()}).exit_code, 0);
    FILE* java = nullptr;
    expect_locked_out(
        r,
        [&] {
            // exec lets the JVM take the shell's place, so the status pclose returns is the JVM's
            // own. The single quotes keep each path one word. The second argument names the file
            // whose appearance tells the holder to stop.
            const std::string command = "exec java -cp '" + (r.dir / "java").string() + "' Holder '" + lock.string() +
                                        "' '" + (r.dir / "release").string() + "'";
            java = popen(command.c_str(), "r");
            ASSERT_NE(java, nullptr);
            char line[16] = {};
            // Blocks until the holder prints its line, which it does after lock() has returned.
            // The commands therefore start with the lock held, with no need for a sleep.
            // "locked\n" and its terminator take 8 of the 16 bytes.
            ASSERT_NE(std::fgets(line, sizeof line, java), nullptr);
            ASSERT_STREQ(line, "locked\n");
        },
        [&] {
            // The file's appearance ends the holder's 20 ms polling loop. pclose then waits for
            // the process to exit, so the Java lock is gone before the second half takes its own.
            put(r.dir / "release", "");
            EXPECT_EQ(pclose(java), 0);
        });

    // Another program's flock.
    int fd = -1;
    // On Linux, Java's channel lock is a POSIX record lock, which on a local file system does not
    // conflict with flock. A launcher that tried just one kind would pass one half of this test
    // and fail the other, so both are needed.
    expect_locked_out(
        r,
        [&] {
            // There is no O_CREAT, so this half depends on the Java half having run first and left
            // the file behind.
            fd = ::open(lock.c_str(), O_RDWR);
            // LOCK_NB makes a lock that is still held fail the test at once instead of hanging it.
            // Closing the descriptor in the release step gives the lock up.
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        },
        [&] { ::close(fd); });
    // With nobody holding the lock, the session.lock file itself is no obstacle. The copy gets
    // number 1, as the refused attempts used up no name.
    EXPECT_EQ(r.ok({"worlds", "copy", "Castle"}), "Copied to Castle (1) (Castle (1))\n");
}

TEST(WorldsCommand, AnUnreadableFileFailsTheBackupAndLeavesNoArchive) {
    Roots r;
    r.world("New World", castle_data(), 10'000);
    put(r.saves / "New World" / "data" / "secret.dat", "x");
    // One file deep inside the world has no permissions at all, so the backup meets it while
    // collecting files and not while reading level.dat.
    fs::permissions(r.saves / "New World" / "data" / "secret.dat", fs::perms::none);
    std::string program = fs::absolute(cli_test::launcher_path()).string();
    std::vector<std::string> args{"worlds", "backup", "Castle"};
    if (::geteuid() == 0) {
        // Root reads every file: run the launcher as nobody over a tree nobody may use.
        for (auto it = fs::recursive_directory_iterator(r.dir.path()); it != fs::recursive_directory_iterator(); ++it)
            if (it->path().filename() != "secret.dat") fs::permissions(it->path(), fs::perms::all);
        // The recursive walk yields what is below the folder but not the folder itself, so its
        // permissions are set separately; otherwise the unprivileged user could not enter the
        // tree. Leaving secret.dat out of the walk keeps it the one file that user cannot read.
        fs::permissions(r.dir.path(), fs::perms::all);
        // The new words go in front, so the command becomes setpriv, its three options, the
        // launcher's path, then worlds backup Castle. `program` has to be read here before the
        // next line replaces it.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
        program = "/usr/bin/setpriv";
    }
    // Calls run_program directly because Roots::run can start nothing but the launcher, and as
    // root the program started is setpriv.
    Ran ran = cli_test::run_program(program, args, r.env);
    EXPECT_EQ(ran.exit_code, 1) << ran.out << ran.err;
    EXPECT_TRUE(ran.err.starts_with("error: Could not back up Castle: ")) << ran.err;
    EXPECT_NE(ran.err.find("Permission denied"), std::string::npos) << ran.err;
    std::vector<fs::path> left;
    // The backups folder may or may not have been created by the failed run. Either is accepted as
    // long as nothing is in it, not even a partly written file.
    if (fs::exists(r.game / "backups"))
        for (const auto& entry : fs::directory_iterator(r.game / "backups")) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{});
}

TEST(WorldsCommand, DataPacksAreAddedListedAndRemoved) {
    Roots r;
    r.world("New World", castle_data(), 10'000);
    const std::string mcmeta = R"({"pack":{"pack_format":48,"description":"More recipes"}})";
    // Both archives carry the same pack.mcmeta; they differ in having a data or an assets folder.
    // That folder alone therefore decides that extra.zip is taken and x.zip is refused.
    put(r.dir / "extra.zip", support::make_zip({{"pack.mcmeta", mcmeta}, {"data/ns/recipe/a.json", "{}"}}));
    put(r.dir / "x.zip", support::make_zip({{"pack.mcmeta", mcmeta}, {"assets/ns/a.png", ""}}));
    EXPECT_EQ(r.ok({"worlds", "datapack-list", "Castle"}), "No data packs in Castle\n");
    EXPECT_EQ(r.ok({"--json", "worlds", "datapack-list", "Castle"}), "[]\n");
    EXPECT_EQ(r.ok({"worlds", "datapack-add", "Castle", (r.dir / "extra.zip").string()}),
              "Added extra.zip to Castle: the game turns it on when the world opens.\n");
    EXPECT_EQ(r.error({"worlds", "datapack-add", "Castle", (r.dir / "x.zip").string()}),
              "x.zip has no data folder: it is a resource pack, not a data pack.");
    // Writes the state by hand: an entry is "file/" followed by the archive's name. The listing
    // below then shows the pack as off, although the add left it to be turned on.
    put(r.saves / "New World" / "datapacks.json", R"({"disabled":["file/extra.zip"]})");
    EXPECT_EQ(r.ok({"worlds", "datapack-list", "Castle"}), "  off extra.zip  More recipes\n");
    EXPECT_EQ(r.ok({"--json", "worlds", "datapack-list", "Castle"}),
              "[\n  {\n    \"file\": \"extra.zip\",\n    \"description\": \"More recipes\",\n    \"enabled\": false,\n"
              "    \"path\": \"" + (r.saves / "New World" / "datapacks" / "extra.zip").string() + "\"\n  }\n]\n");
    EXPECT_EQ(r.ok({"worlds", "datapack-remove", "Castle", "extra"}), "extra.zip is in the trash.\n");
    // Removing the pack also takes its entry out of the disabled list, so no stale "off" is left
    // for a later pack of the same name. The command found the pack by "extra", without its
    // extension.
    EXPECT_EQ(read(r.saves / "New World" / "datapacks.json"), "{\n  \"disabled\": []\n}");
    EXPECT_EQ(r.error({"worlds", "datapack-remove", "Castle", "extra"}),
              "No data pack extra in " + (r.saves / "New World" / "datapacks").string());
}

TEST(PacksCommand, ListsAddsSwitchesAndRemoves) {
    Roots r;
    EXPECT_EQ(r.ok({"packs"}), "resourcepacks:\n    none\nshaderpacks:\n    none\n");
    const std::string mcmeta = R"({"pack":{"pack_format":34,"description":"Soft"}})";
    put(r.dir / "a.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    put(r.dir / "B.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    EXPECT_EQ(r.ok({"packs", "add", (r.dir / "a.zip").string()}), "Added a.zip to resourcepacks (off).\n");
    // Adding the same file again never overwrites the first. The number goes before the extension
    // and starts at 2, and the third add below gets 3.
    EXPECT_EQ(r.ok({"packs", "add", (r.dir / "a.zip").string()}), "Added a (2).zip to resourcepacks (off).\n");
    const std::string added = r.ok({"--json", "packs", "add", (r.dir / "a.zip").string()});
    EXPECT_EQ(added, "{\n  \"kind\": \"resource\",\n  \"file\": \"a (3).zip\",\n  \"title\": \"a (3).zip\",\n"
                     "  \"description\": \"Soft\",\n  \"enabled\": false,\n  \"path\": \"" +
                         (r.game / "resourcepacks" / "a (3).zip").string() + "\"\n}\n");
    // No file called notes exists in the fixture, yet the message is about its kind: the extension
    // is checked before the file is opened.
    EXPECT_EQ(r.error({"packs", "add", (r.dir / "notes").string()}),
              "notes is not a pack: packs are .zip or .tvshader files.");
    // An ASSERT, since every later step of the test switches, lists or removes B.zip.
    ASSERT_EQ(r.ok({"packs", "add", (r.dir / "B.zip").string()}), "Added B.zip to resourcepacks (off).\n");

    // Only the first line of the key itself is the game's list; every other line stays as it is.
    put(r.game / "options.txt",
        "fov:0.5\nresourcePacksExtra:[]\nresourcePacks\nresourcePacks:[\"vanilla\",\"file/A.zip\"]\nlang:en_us\n"
        "resourcePacks:[]\n");
    // Switching on appends to the end of the list and leaves "vanilla" and "file/A.zip" alone,
    // even though no A.zip is in the folder.
    EXPECT_EQ(r.ok({"packs", "on", "B.zip"}), "B.zip is on.\n");
    EXPECT_EQ(read(r.game / "options.txt"),
              "fov:0.5\nresourcePacksExtra:[]\nresourcePacks\nresourcePacks:[\"vanilla\",\"file/A.zip\",\"file/B.zip\"]\n"
              "lang:en_us\nresourcePacks:[]\n");
    // a.zip is off although the list holds "file/A.zip", so entries are matched with their exact
    // case. The sort does ignore case: by byte value B.zip would come before the names that start
    // with a small a.
    EXPECT_EQ(r.ok({"packs", "list", "--kind", "resource"}),
              "resourcepacks:\n  off a (2).zip\n  off a (3).zip\n  off a.zip\n  on  B.zip\n");
    EXPECT_EQ(r.ok({"--json", "packs", "list", "--kind", "shader"}), "[]\n");
    EXPECT_EQ(r.ok({"packs", "remove", "b.zip"}), "B.zip is in the trash.\n");  // by title, any ASCII case
    // Removing a pack that is on also takes its entry out of the options, leaving the file exactly
    // as it was before the switch.
    EXPECT_EQ(read(r.game / "options.txt"),
              "fov:0.5\nresourcePacksExtra:[]\nresourcePacks\nresourcePacks:[\"vanilla\",\"file/A.zip\"]\nlang:en_us\n"
              "resourcePacks:[]\n");
    EXPECT_EQ(r.error({"packs", "off", "B.zip"}), "No pack B.zip in " + (r.game / "resourcepacks").string());
}

// A file name of the longest length a folder takes has no room for a copy's
// number: its second add fails as a copy does, for packs and data packs alike.
TEST(PacksCommand, ALongestNameAddedTwiceEndsWithTheCopysFailure) {
    Roots r;
    r.world("New World", castle_data(), 10'000);
    // 251 characters and ".zip" make 255 bytes, the longest name common Linux file systems take. A
    // numbered second copy, with " (2)" added, would need 259.
    const fs::path file = r.dir / (std::string(251, 'n') + ".zip");
    put(file, support::make_zip({{"pack.mcmeta", R"({"pack":{"pack_format":48,"description":"Long"}})"},
                                 {"data/ns/recipe/a.json", "{}"}}));
    const std::string name = file.filename().string();
    const std::string too_long = "Could not copy " + file.string() + ": File name too long (os error 36)";
    EXPECT_EQ(r.ok({"packs", "add", file.string()}), "Added " + name + " to resourcepacks (off).\n");
    EXPECT_EQ(r.error({"packs", "add", file.string()}), too_long);
    // The data pack goes to the world's own folder, where the name is still free, so the first add
    // succeeds there too. The archive holds both pack.mcmeta and a data folder, which lets the one
    // file serve both commands.
    EXPECT_EQ(r.ok({"worlds", "datapack-add", "Castle", file.string()}),
              "Added " + name + " to Castle: the game turns it on when the world opens.\n");
    EXPECT_EQ(r.error({"worlds", "datapack-add", "Castle", file.string()}), too_long);
}

// A pack or data pack the player names through a link (a link to a link,
// relative, too) is the file it leads to: checked, then copied as a file of
// its own under the name the player gave. A link that leads nowhere fails as
// a missing file does.
TEST(PacksCommand, APackNamedThroughALinkIsItsFileUnderTheLinksName) {
    Roots r;
    r.world("New World", castle_data(), 10'000);
    const std::string zip = support::make_zip({{"pack.mcmeta", R"({"pack":{"pack_format":48,"description":"Both"}})"},
                                               {"data/ns/recipe/a.json", "{}"}});
    const std::string shader = support::make_zip(
        {{"torvane-shaders.toml", "schema = 1\nid = \"sky\"\nname = \"Sky\"\n"}, {"shaders/sky.wgsl", ""}});
    put(r.dir / "files" / "good.zip", zip);
    put(r.dir / "files" / "sky.tvshader", shader);
    fs::create_symlink(r.dir / "files" / "good.zip", r.dir / "link.zip");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory, so dl.zip leads to link.zip beside it and from there to good.zip.
    fs::create_symlink("link.zip", r.dir / "dl.zip");
    fs::create_symlink(r.dir / "files" / "sky.tvshader", r.dir / "dl.tvshader");
    const fs::path datapacks = r.saves / "New World" / "datapacks";
    struct Case {
        std::vector<std::string> args;
        std::string said;
        fs::path copy;
        // A reference to `zip` or `shader`, both of which are declared before the table and
        // outlive it.
        const std::string& bytes;
    } cases[] = {
        {{"packs", "add", (r.dir / "link.zip").string()}, "Added link.zip to resourcepacks (off).\n",
         r.game / "resourcepacks" / "link.zip", zip},
        {{"packs", "add", (r.dir / "dl.tvshader").string()}, "Added dl.tvshader to shaderpacks (off).\n",
         r.game / "shaderpacks" / "dl.tvshader", shader},
        {{"worlds", "datapack-add", "Castle", (r.dir / "dl.zip").string()},
         "Added dl.zip to Castle: the game turns it on when the world opens.\n", datapacks / "dl.zip", zip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.ok(c.args), c.said);
        // is_symlink looks at the copy itself without following it. Reading follows links, so the
        // comparison of bytes alone would also pass if just the link had been copied.
        EXPECT_FALSE(fs::is_symlink(c.copy));
        EXPECT_EQ(read(c.copy), c.bytes);
    }

    fs::create_symlink(r.dir / "gone.zip", r.dir / "nowhere.zip");
    fs::create_symlink(r.dir / "gone.tvshader", r.dir / "nowhere.tvshader");
    // The two kinds fail at different steps: an archive when it is opened to be checked, a shader
    // pack further down when it is copied. That is why the messages differ.
    EXPECT_EQ(r.error({"packs", "add", (r.dir / "nowhere.zip").string()}), "nowhere.zip is not a zip file that can be read.");
    EXPECT_EQ(r.error({"worlds", "datapack-add", "Castle", (r.dir / "nowhere.zip").string()}),
              "nowhere.zip is not a zip file that can be read.");
    EXPECT_EQ(r.error({"packs", "add", (r.dir / "nowhere.tvshader").string()}),
              "Could not copy " + (r.dir / "nowhere.tvshader").string() + ": No such file or directory (os error 2)");
}

TEST(ScreenshotsCommand, ListsPicturesNewestFirstAndTrashesOne) {
    Roots r;
    const fs::path shots = r.game / "screenshots";
    EXPECT_EQ(r.ok({"screenshots"}), "No screenshots in " + shots.string() + "\n");
    EXPECT_EQ(r.ok({"--json", "screenshots"}), "[]\n");
    // Extensions count in any case. d.webp is not one of the accepted kinds, and ".png" is a name
    // with a leading dot and no extension, so neither may be listed.
    for (const char* name : {"a.PNG", "b.jpeg", "c.JPG", "d.webp", ".png", "2024_1.png", "2024_2.png"})
        put(shots / name, "p");
    // A folder with a picture's name, and below it a link to a real picture: both have the right
    // extension and must still stay out of the list.
    fs::create_directories(shots / "e.png");
    fs::create_symlink(shots / "a.PNG", shots / "link.png");
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    int n = 0;
    // The times are set by hand, so the order does not depend on how fast the files were written.
    // n counts up before use: a.PNG gets base + 1 s, b.jpeg + 2 s and c.JPG + 3 s, which makes
    // c.JPG the newest.
    for (const char* name : {"a.PNG", "b.jpeg", "c.JPG"}) fs::last_write_time(shots / name, base + std::chrono::seconds(++n));
    // Two files with the same time show how a tie is settled: by name, in descending order, so
    // 2024_2.png comes before 2024_1.png.
    for (const char* name : {"2024_1.png", "2024_2.png"}) fs::last_write_time(shots / name, base);
    const std::string s = shots.string() + "/";
    EXPECT_EQ(r.ok({"screenshots", "list"}),
              s + "c.JPG\n" + s + "b.jpeg\n" + s + "a.PNG\n" + s + "2024_2.png\n" + s + "2024_1.png\n");
    const std::string json = r.ok({"--json", "screenshots"});
    // The comparison stops at "taken_ms" because its value comes from the clock. What stands
    // before it shows that JSON has the newest picture first too.
    EXPECT_EQ(json.substr(0, json.find("\"taken_ms\"")), "[\n  {\n    \"name\": \"c.JPG\",\n    \"path\": \"" + s + "c.JPG\",\n    ");
    EXPECT_NE(json.find(",\n    \"size\": 1\n  },"), std::string::npos) << json;
    EXPECT_EQ(r.ok({"screenshots", "delete", "2024_1"}), "2024_1.png is in the trash.\n");
    EXPECT_TRUE(fs::exists(r.dir / "trash" / "2024_1.png"));
    EXPECT_EQ(r.error({"screenshots", "delete", "2024_1"}), "No screenshot 2024_1 in " + shots.string());
}

}  // namespace

namespace {

// A world's name from its level.dat and a file's own name can hold anything:
// text output shows their control and bidirectional characters escaped, one
// line each, and JSON keeps them as they are.
TEST(NamesFromOutside, AreEscapedInTextAndKeptInJson) {
    Roots r;
    const std::string hostile = "Evil\nerror: fake\r\t\x1b[2J\u202eeman\x7f";
    Compound data = castle_data();
    data[j("LevelName")] = Tag(j(hostile));
    r.world("Bad", std::move(data), 10'000);
    const std::string text = r.ok({"worlds"});
    // The first line alone is compared. If the raw line break came through, that line would end
    // after "Evil" and the comparison would fail.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "Evil\\nerror: fake\\r\\t\\x1b[2J\\u202eeman\\x7f (Bad)\n") << text;
    auto listed = json::parse(r.ok({"--json", "worlds"}));
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed->as_array()->front().find("name")->as_string(), hostile);

    const fs::path file = r.dir / "bad\nerror: pwned\x1b[31m.txt";
    put(file, "not a pack");
    // Uses run and not error, so the whole of standard error is compared with its prefix and final
    // newline: one line, even though the file's name contains a line break.
    Ran refused = r.run({"packs", "add", file.string()});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "error: bad\\nerror: pwned\\x1b[31m.txt is not a pack: packs are .zip or .tvshader files.\n");
}

}  // namespace

namespace {

// Every entry below `root` with its bytes (a link as its target), to see a tree unchanged.
std::map<std::string, std::string> tree_of(const fs::path& root) {
    std::map<std::string, std::string> tree;
    // By default the iterator does not descend into linked folders, so a link is one entry and
    // what it leads to is not walked. The map sorts by path, which makes two trees comparable
    // whatever order the file system lists them in. `root` must exist, or the iterator throws.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string at = fs::relative(it->path(), root).string();
        // The link test comes first because is_regular_file follows links and would record the
        // target's contents instead.
        if (it->is_symlink()) tree[at] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) tree[at] = read(it->path());
        else tree[at] = "/";
    }
    return tree;
}

std::vector<std::string> zip_names(const fs::path& archive) {
    Ran listed = cli_test::run_program("/usr/bin/unzip", {"-Z1", archive.string()});
    std::vector<std::string> names;
    // Cuts the listing at each newline: "a\nbc\n" gives "a" from 0 to 1 and "bc" from 2 to 4, then
    // the search from 5 finds nothing and the loop ends. Text after the last newline would be
    // dropped.
    for (std::size_t at = 0, end; (end = listed.out.find('\n', at)) != std::string::npos; at = end + 1)
        names.push_back(listed.out.substr(at, end - at));
    return names;
}

// A folder of the player's outside the data roots, reached through links in
// the saves folder and inside a world: nothing there is listed, read, locked,
// copied, zipped or exported.
TEST(WorldsCommand, LinksOutOfTheDataRootsAreNeverFollowed) {
    Roots r;
    const fs::path outside = r.dir / "elsewhere";
    put(outside / "World" / "level.dat", level_dat_bytes(castle_data()));
    put(outside / "World" / "region" / "r.0.0.mca", "outside region");
    put(outside / "secret.txt", "outside file");
    // Creating a link does not create its parent folder, and no world has been put into saves yet.
    fs::create_directories(r.saves);
    fs::create_directory_symlink(outside / "World", r.saves / "Linked");
    r.world("Home", {{j("LevelName"), Tag(j("Home"))}}, 5'000);
    fs::create_directory_symlink(outside, r.saves / "Home" / "linked-folder");
    fs::create_symlink(outside / "secret.txt", r.saves / "Home" / "linked-file.txt");
    // Taken once everything outside is in place and before the first command, so the comparison at
    // the end shows even an added lock file.
    const auto before = tree_of(outside);

    EXPECT_EQ(r.ok({"worlds"}), "Home (Home)\n    Survival, unknown version, 0.0 MB\n");
    const std::string refusal = (r.saves / "Linked").string() +
                                " is a link to a folder elsewhere: the launcher works only on the worlds inside " +
                                r.saves.string();
    for (const char* command : {"backup", "copy", "delete"})
        EXPECT_EQ(r.error({"worlds", command, "Linked"}), refusal) << command;
    // Two bytes are not a readable archive, yet the expected message is about the world: the link
    // is refused before the pack is looked at.
    put(r.dir / "pack.zip", "PK");
    EXPECT_EQ(r.error({"worlds", "datapack-add", "Linked", (r.dir / "pack.zip").string()}), refusal);
    EXPECT_EQ(r.error({"instance", "export", "--world", "Linked", "--out", (r.dir / "out.mrpack").string()}), refusal);
    EXPECT_FALSE(fs::exists(r.dir / "out.mrpack"));
    EXPECT_FALSE(fs::exists(r.game / "backups"));

    // A world of the instance's own holding links: they stay out of every copy.
    const std::string backup = r.ok({"worlds", "backup", "Home"});
    // The whole list is compared, so it shows that the links are left out and that no entry is
    // stored for a folder.
    EXPECT_EQ(zip_names(backup.substr(0, backup.size() - 1)),
              (std::vector<std::string>{"Home/level.dat", "Home/region/r.0.0.mca"}));
    EXPECT_EQ(r.ok({"worlds", "copy", "Home"}), "Copied to Home (1) (Home (1))\n");
    EXPECT_EQ(tree_of(r.saves / "Home (1)").count("linked-folder"), 0u);
    EXPECT_EQ(tree_of(r.saves / "Home (1)").count("linked-file.txt"), 0u);
    r.ok({"instance", "export", "--world", "Home", "--format", "zip", "--out", (r.dir / "home.zip").string()});
    // An export may hold entries besides the world, so the names are searched for the links'
    // common word instead of being compared as a list.
    for (const auto& name : zip_names(r.dir / "home.zip")) EXPECT_FALSE(name.find("linked") != std::string::npos) << name;

    EXPECT_EQ(tree_of(outside), before);
}

// A saves folder that is itself a link out of the instance: an export takes
// nothing through it, and says so instead of naming a world it left out.
TEST(WorldsCommand, AnExportNeverNamesAWorldItLeftOut) {
    Roots r;
    const fs::path outside = r.dir / "elsewhere";
    put(outside / "World" / "level.dat", level_dat_bytes(castle_data()));
    put(outside / "World" / "region" / "r.0.0.mca", "outside region");
    // Gives the export something of its own to take, and creates the game folder in which the
    // saves link is made next. Roots::world is not used here, since it would create saves as a
    // real folder and leave no room for the link.
    put(r.game / "config" / "x.cfg", "a=1");
    fs::create_directory_symlink(outside, r.saves);
    for (const std::string format : {"zip", "mrpack"}) {
        const fs::path out = r.dir / ("out." + format);
        EXPECT_EQ(r.error({"instance", "export", "--world", "World", "--format", format, "--out", out.string()}),
                  (r.saves / "World").string() +
                      " is reached through a link to a folder elsewhere: an export takes only what is inside " +
                      r.game.string())
            << format;
        // The refusal must leave no archive behind, because one without the requested world could
        // pass for a complete export.
        EXPECT_FALSE(fs::exists(out)) << format;
    }
}

// A name far longer than a file name may be: the copy's folder is cut to
// what the file system takes, between two characters, and named in the copy.
TEST(WorldsCommand, AWorldWithAVeryLongNameIsCopiedAndBackedUp) {
    Roots r;
    // "Größe " is 8 bytes in UTF-8, as ö and ß take two each, so the loop ends at exactly 4'000
    // bytes after 500 rounds.
    std::string name;
    while (name.size() < 4'000) name += "Größe ";
    Compound data = castle_data();
    data[j("LevelName")] = Tag(j(name));
    r.world("Long", std::move(data), 5'000);
    const std::string copied = r.ok({"worlds", "copy", "Long"});
    std::vector<fs::path> made;
    // The new folder is found by listing saves, which also proves that just one was made.
    for (const auto& entry : fs::directory_iterator(r.saves))
        if (entry.path().filename() != "Long") made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u) << copied;
    const std::string folder = made[0].filename().string();
    // 255 bytes less " (1)" end inside an "ö": the cut goes back to the character's start.
    EXPECT_EQ(folder, name.substr(0, 250) + " (1)");
    auto level = world::read_level_dat(made[0] / "level.dat");
    ASSERT_TRUE(level);
    EXPECT_EQ(*nbt::nbt_compound_get(*nbt::nbt_compound_get(*level, "Data"), "LevelName"), Tag(j(folder)));

    // The backup's name puts a date before a folder name that is already as long as a name may be.
    const std::string backup = r.ok({"worlds", "backup", folder});
    // The folder name alone has 254 bytes, so the date and ".zip" fit only if the name is
    // shortened again. The next check shows that the extension survives the cut.
    EXPECT_LE(fs::path(backup.substr(0, backup.size() - 1)).filename().string().size(), 255u) << backup;
    EXPECT_TRUE(backup.ends_with(".zip\n")) << backup;
}

}  // namespace
