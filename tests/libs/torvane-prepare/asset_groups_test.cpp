// The asset index and the five groups copied from the player's asset store,
// the groups a prepared folder lacks, the completion marker and the run lock,
// over the synthetic install's index "17" and its objects.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/asset_index.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/resource_groups.hpp"
#include "torvane-prepare/run_lock.hpp"

namespace prep = torvane_prepare;
namespace fs = std::filesystem;

namespace {

// Tests take this install as read-only: they spoil the files a World lays out, or an edited copy
// of one of its strings, and compare the results with the untouched originals held here.
const support::MinecraftInstall& mc() { return support::minecraft_install(); }

// Searching resumes after the inserted text, so a replacement that contains the pattern does not
// loop: "aa" with "a" to "ab" gives "abab". The pattern must not be empty, since an empty one
// would match forever. A pattern that is not found leaves the text as it was, so patterns have to
// follow the fixture's exact spelling and spacing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// Gives a reference into the shared install's own list, so callers may keep it for a whole test.
// An unknown key throws, which fails the test at once instead of comparing against empty bytes.
const std::string& asset(std::string_view key) {
    auto found = std::ranges::find(mc().assets, key, &support::InstallAsset::key);
    if (found == mc().assets.end()) throw std::runtime_error("no asset " + std::string(key));
    return found->bytes;
}

// The path of an object below assets/objects: the first two hex digits of its SHA-1 name the
// folder and the full digest names the file, so a digest beginning "ab" gives "ab/ab...".
std::string object_of(const std::string& bytes) {
    const auto hash = support::sha1_hex(bytes);
    return hash.substr(0, 2) + "/" + hash;
}

// A player's ~/.minecraft in the official layout and a game version pinned to it.
struct World {
    // Must stay the first member: the environment and the paths below are built from it in
    // declaration order, and it is destroyed after them.
    support::TempDir dir;
    // Points the home and data folders into the temporary folder, so that a lookup through them
    // does not reach the real player's files, and gives the explicit Minecraft folder variable no
    // value.
    support::ScopedEnv env{{"HOME", dir.path().string()},
                           {"XDG_DATA_HOME", (dir / "data").string()},
                           {"TORVANE_MINECRAFT_DIR", std::nullopt}};
    fs::path minecraft = dir / ".minecraft";
    fs::path assets = minecraft / "assets";
    fs::path version = dir / "versions/b";
    // Where the groups arrive: copy() returns this folder on success, with the objects under
    // assets/ and the kept index as asset-index.json.
    fs::path data = version / ".local/torvane-client/1.21.4";
    // Guards log, because one test lets a second thread write through the sink while the test
    // thread searches the lines.
    std::mutex log_lock;
    std::vector<std::string> log;
    // Captures this, so the sink must not outlive its World. The line arrives as a view and is
    // stored as a string of its own.
    prep::Log sink = [this](std::string_view line) {
        std::lock_guard guard(log_lock);
        log.emplace_back(line);
    };

    // Runs once every member is set, so the environment already points into the temporary folder
    // when the install and the version are written.
    World() {
        mc().lay_out_official(minecraft);
        mc().lay_out_game_version(version);
    }
    fs::path operator/(const fs::path& name) const { return dir / name; }

    // Reads the index from disk on each call, so a test can change a file and load again to see
    // the effect. What one loaded index has learnt about files in place does not pass to the next.
    base::Result<prep::AssetIndex> load() { return prep::load_asset_index(version, std::nullopt, std::nullopt, {}, sink); }
    // Loads a fresh index and copies one group with it, handing back the load error unchanged if
    // that step fails. The group name must be one that find_asset_group knows, because the result
    // is dereferenced unchecked.
    base::Result<fs::path> copy(std::string_view group) {
        auto index = load();
        if (!index) return base::unexpected(index.error());
        return prep::copy_asset_group(*index, *prep::find_asset_group(group), sink);
    }
    // The version file (and the lock's pin of it) with its text changed.
    void pin_version_json(const std::string& text) {
        // Both files change together: the lock's digest of the version JSON is swapped for that of
        // the new text. Without this the mismatch with the pin could be reported before the fault
        // a test wants to reach.
        support::put_file(minecraft / "versions/1.21.4/1.21.4.json", text);
        support::put_file(version / "research-lock.json",
                          replaced(mc().research_lock(), mc().manifest_sha1, support::sha1_hex(text)));
    }
    // Changes only the index and leaves the digests that pin it alone, so a changed text also
    // counts as an unknown index and loading it logs a warning.
    void put_index(const std::string& text) { support::put_file(assets / "indexes/17.json", text); }
};

// Lists temporaries left by a copy, at any depth. A folder that does not exist counts as having
// none; without that check the iterator would throw.
std::vector<std::string> partials_under(const fs::path& folder) {
    std::vector<std::string> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".partial-") != std::string::npos) found.push_back(entry.path().string());
    return found;
}

// Maps relative path to content, so one comparison with an expected map checks names, bytes and
// the absence of extra files. Empty folders do not show up.
std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = support::read_file(entry.path());
    return files;
}

// Keeps the order of the groups, so comparisons with a list of names also check the order in which
// missing groups are reported.
std::vector<std::string> names_of(const std::vector<prep::ResourceGroup>& groups) {
    std::vector<std::string> names;
    for (const auto& group : groups) names.emplace_back(group.name);
    return names;
}

// All five groups go into the same World one after another, which is why the closing check can
// expect no missing group. The keys are samples of each group; the file counts in the log lines
// cover the rest.
TEST(AssetGroups, EachGroupCopiesItsObjectsByNameAndSaysHowMany) {
    World world;
    struct Case {
        std::string group, line;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"sounds", "Sound assets ready: 12 files, 0.0 MB", {"minecraft/sounds.json", "minecraft/sounds/ambient/cave/cave11.ogg"}},
        {"panorama", "Panorama assets ready: 7 files, 0.0 MB",
         {"minecraft/textures/gui/title/background/panorama_0.png", "minecraft/textures/gui/title/background/panorama_overlay.png"}},
        {"fonts", "Font assets ready: 2 files, 0.0 MB", {"minecraft/font/unifont.zip", "minecraft/font/include/unifont.json"}},
        {"packs", "Built-in pack assets ready: 2 files, 0.0 MB", {"minecraft/resourcepacks/high_contrast.zip"}},
        {"languages", "Language assets ready: 4 files, 0.0 MB", {"pack.mcmeta", "minecraft/lang/ja_jp.json"}},
    };
    for (const auto& c : cases) {
        // Cleared for each group so that the comparison below demands exactly one line per copy,
        // with no warning beside it.
        world.log.clear();
        auto copied = world.copy(c.group);
        ASSERT_TRUE(copied) << c.group << ": " << copied.error().message();
        EXPECT_EQ(*copied, world.data);
        EXPECT_EQ(world.log, std::vector<std::string>{c.line});
        for (const auto& key : c.keys) {
            EXPECT_EQ(support::read_file(world.data / "assets" / key), asset(key)) << key;
        }
    }
    // The index itself is kept beside the groups, byte for byte.
    EXPECT_EQ(support::read_file(world.data / "asset-index.json"), mc().asset_index);
    EXPECT_TRUE(partials_under(world.data).empty());
    EXPECT_TRUE(prep::missing_resource_groups(world.data).empty());
}

// An unchanged write time on sounds.json shows that the second copy recognised the file by its
// content and did not put a new one over it, although world.copy loads a new index that remembers
// nothing of the first run.
TEST(AssetGroups, ASecondCopyReplacesNothing) {
    World world;
    ASSERT_TRUE(world.copy("sounds"));
    const auto sounds = world.data / "assets/minecraft/sounds.json";
    const auto before = fs::last_write_time(sounds);
    const auto inode = fs::hard_link_count(sounds);
    ASSERT_TRUE(world.copy("sounds"));
    EXPECT_EQ(fs::last_write_time(sounds), before);
    EXPECT_EQ(fs::hard_link_count(sounds), inode);
    EXPECT_TRUE(partials_under(world.data).empty());
}

TEST(AssetGroups, TheIndexComesFromTheInstallElseTheLocalCopy) {
    World world;
    ASSERT_TRUE(world.copy("languages"));
    // The languages copy above stored asset-index.json in the data folder. With the launcher's
    // index gone, the sounds copy can only get its list from there.
    fs::remove(world.assets / "indexes/17.json");
    auto local = world.copy("sounds");
    ASSERT_TRUE(local) << local.error().message();

    // With both sources gone the load has to fail, and the message names the install's path, not
    // the local copy's, since that is the one the player can restore by playing.
    fs::remove(world.data / "asset-index.json");
    auto missing = world.load();
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with(
        fmt::format("Missing {}. Torvane does not download the game: play 1.21.4 once",
                    (world.assets / "indexes/17.json").string())))
        << missing.error().message();
}

TEST(AssetGroups, AnIndexNeitherPinnedNorAcceptedIsUsedWithAWarning) {
    World world;
    // One added newline keeps the JSON's meaning but changes its SHA-1, which makes it an index
    // that no pin matches.
    const std::string republished = mc().asset_index + "\n";
    world.put_index(republished);
    ASSERT_TRUE(world.load());
    EXPECT_EQ(world.log,
              std::vector<std::string>{fmt::format(
                  "{} is an asset index Torvane does not know yet (sha1 {}); Mojang may have republished it. Using it: "
                  "every file is still checked against its own SHA-1.",
                  (world.assets / "indexes/17.json").string(), support::sha1_hex(republished))});

    world.log.clear();
    // Listing the new digest as accepted in the lock makes the same index load silently, hence the
    // empty log below.
    support::put_file(world.version / "research-lock.json",
                      replaced(mc().research_lock(), "\"accepted_asset_index_sha1\": []",
                               fmt::format("\"accepted_asset_index_sha1\": [\"{}\"]", support::sha1_hex(republished))));
    ASSERT_TRUE(world.load());
    EXPECT_TRUE(world.log.empty());
}

// Each case spoils a fresh World and gives the full error text. The messages are functions because
// some contain a path that exists only once the case's World has been made.
TEST(AssetGroups, BadIndexesAndVersionFilesAreRefusedWithTheirReason) {
    struct Case {
        std::string name;
        std::function<void(World&)> spoil;
        std::function<std::string(World&)> message;
    };
    const std::string& sounds = asset("minecraft/sounds.json");
    // Stops just before the size's number, so a case can swap the name or the hash and leave the
    // number standing. The negative size case adds the number to the pattern to replace it as
    // well.
    const std::string sounds_entry =
        fmt::format(R"("minecraft/sounds.json": {{"hash": "{}", "size": )", support::sha1_hex(sounds));
    const std::size_t sounds_size = sounds.size();
    // The cases go from the version file to the index as a whole and then to single entries. In
    // the climbing name, two of the three ".." steps undo minecraft/sounds and the third leaves
    // the assets folder.
    const std::vector<Case> cases = {
        {"an id of two parts",
         [](World& w) { w.pin_version_json(replaced(mc().version_json, R"("id": "17")", R"("id": "a/b")")); },
         [](World&) { return std::string(R"(Unsafe asset index id "a/b")"); }},
        {"an id climbing out",
         [](World& w) { w.pin_version_json(replaced(mc().version_json, R"("id": "17")", R"("id": "..")")); },
         [](World&) { return std::string(R"(Unsafe asset index id "..")"); }},
        {"no assetIndex",
         [](World& w) { w.pin_version_json(replaced(mc().version_json, R"("assetIndex": {"id")", R"("assetIndexes": {"id")")); },
         [](World&) { return std::string("The version JSON has no assetIndex"); }},
        {"no sha1",
         [](World& w) { w.pin_version_json(replaced(mc().version_json, R"("id": "17", "sha1")", R"("id": "17", "sha")")); },
         [](World&) { return std::string("The version JSON's assetIndex has no sha1"); }},
        {"no objects", [](World& w) { w.put_index(R"({"object": {}})"); },
         [](World& w) { return fmt::format("{} has no objects", (w.assets / "indexes/17.json").string()); }},
        {"not UTF-8", [](World& w) { w.put_index("{\"objects\": {\"\xff\": {}}}"); },
         [](World& w) {
             // The offset counts bytes from zero: the text {"objects": {" takes up bytes 0 to 13,
             // so the stray 0xff sits at 14.
             return fmt::format("{}: invalid utf-8 sequence of 1 bytes from index 14", (w.assets / "indexes/17.json").string());
         }},
        {"sounds.json not listed",
         [&](World& w) { w.put_index(replaced(mc().asset_index, sounds_entry, R"("minecraft/sounds.jsonx": {"hash": "0", "size": )")); },
         [](World&) { return std::string("minecraft/sounds.json is missing from the asset index"); }},
        {"a name climbing out",
         [](World& w) { w.put_index(replaced(mc().asset_index, "minecraft/sounds/ambient/cave/cave1.ogg", "minecraft/sounds/../../../x")); },
         [](World&) { return std::string(R"(Unsafe asset name "minecraft/sounds/../../../x" in the asset index)"); }},
        {"a hash too short",
         [&](World& w) { w.put_index(replaced(mc().asset_index, sounds_entry, R"("minecraft/sounds.json": {"hash": "abc", "size": )")); },
         [](World&) { return std::string(R"(Bad asset hash "abc" in the asset index)"); }},
        {"a negative size",
         [&](World& w) { w.put_index(replaced(mc().asset_index, sounds_entry + std::to_string(sounds_size), sounds_entry + "-1")); },
         [](World&) { return std::string("minecraft/sounds.json has no size in the asset index"); }},
    };
    for (const auto& c : cases) {
        // A new World per case keeps one spoiled file from deciding the outcome of the next.
        World world;
        c.spoil(world);
        auto copied = world.copy("sounds");
        ASSERT_FALSE(copied) << c.name;
        EXPECT_EQ(copied.error().message(), c.message(world)) << c.name;
        // Nothing of the group was copied before the refusal.
        EXPECT_TRUE(files_under(world.data / "assets").empty()) << c.name;
    }
}

// Runs the same copy against an object that is gone and one whose bytes do not match its name.
// Both must end with the data folder's assets just as they were before the call.
TEST(AssetGroups, AMissingOrCorruptObjectReplacesNothingAndLeavesNoTemporary) {
    const std::string& cave3 = asset("minecraft/sounds/ambient/cave/cave3.ogg");
    for (bool corrupt : {false, true}) {
        World world;
        // The object's path is worked out from the original bytes, so it stays right after the
        // file there has been overwritten or removed.
        const fs::path source = world.assets / "objects" / object_of(cave3);
        if (corrupt)
            support::put_file(source, "not the sound");
        else
            fs::remove(source);
        // A sound already there from an older copy stays as it was.
        support::put_file(world.data / "assets/minecraft/sounds/ambient/cave/cave1.ogg", "older");
        auto copied = world.copy("sounds");
        ASSERT_FALSE(copied);
        if (corrupt)
            EXPECT_EQ(copied.error().message(),
                      fmt::format("Corrupt asset object {0}; let the launcher repair it: {0} is not the pinned file: "
                                  "expected sha1 {1}, got {2}",
                                  source.string(), support::sha1_hex(cave3), support::sha1_hex("not the sound")));
        else
            EXPECT_EQ(copied.error().message(),
                      fmt::format("Missing asset object {}. Play the pinned version once in your launcher.", source.string()));
        EXPECT_TRUE(partials_under(world.data).empty());
        // Compares the whole tree: besides keeping the older cave1.ogg, the failed copy must not
        // have put in any of the objects that were fine. They go in only once every object of the
        // group has been checked.
        const auto files = files_under(world.data / "assets");
        EXPECT_EQ(files, (std::map<std::string, std::string>{{"minecraft/sounds/ambient/cave/cave1.ogg", "older"}}));
    }
}

// Each entry is judged before the next one: whichever comes first in the
// index, a missing object or a malformed hash, is the reason given.
TEST(AssetGroups, EntriesAreJudgedInIndexOrder) {
    const std::string& cave1 = asset("minecraft/sounds/ambient/cave/cave1.ogg");
    const std::string& cave3 = asset("minecraft/sounds/ambient/cave/cave3.ogg");
    struct Case {
        const std::string* missing;  // its object is removed
        const std::string* unfit;    // its hash in the index becomes "nothex"
        // Selects the expected message: true when the entry with the missing object stands before
        // the one with the malformed hash.
        bool missing_first;
    };
    // The two cases swap the roles of cave1 and cave3, and cave1 comes first in the index. With
    // cave1 missing the answer is the missing object; with cave1's hash malformed it is the hash,
    // though cave3 is missing too.
    for (const Case c : {Case{&cave1, &cave3, true}, Case{&cave3, &cave1, false}}) {
        World world;
        const fs::path source = world.assets / "objects" / object_of(*c.missing);
        fs::remove(source);
        // Only the index text changes, so the object file of this sound is still in the store. The
        // malformed hash is its sole defect.
        world.put_index(replaced(mc().asset_index, support::sha1_hex(*c.unfit), "nothex"));
        auto copied = world.copy("sounds");
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.error().message(),
                  c.missing_first
                      ? fmt::format("Missing asset object {}. Play the pinned version once in your launcher.", source.string())
                      : std::string(R"(Bad asset hash "nothex" in the asset index)"));
        EXPECT_TRUE(partials_under(world.data).empty());
        EXPECT_TRUE(files_under(world.data / "assets").empty());
    }
}

// The object files keep their lower-case names, so where names are case-sensitive they are found
// only if the hash from the index is lowered before the path is built and the digest compared.
TEST(AssetGroups, AnIndexInUpperCaseFindsTheObjects) {
    World world;
    std::string index = mc().asset_index;
    for (const auto& asset : mc().assets) {
        const auto hash = support::sha1_hex(asset.bytes);
        std::string upper = hash;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char can hold.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        index = replaced(index, hash, upper);
    }
    world.put_index(index);
    auto copied = world.copy("sounds");
    ASSERT_TRUE(copied) << copied.error().message();
    EXPECT_TRUE(fs::is_regular_file(world.data / "assets/minecraft/sounds.json"));
}

TEST(AssetGroups, ACommitCutShortLeavesTheGroupMissingAndTheNextCopyFinishesIt) {
    World world;
    // A folder where one sound goes: its rename fails after others went in.
    const auto blocked = world.data / "assets/minecraft/sounds/ambient/cave/cave5.ogg";
    // The file inside makes the target a folder with content, which a rename of a regular file
    // cannot replace.
    support::put_file(blocked / "inside", "x");
    auto copied = world.copy("sounds");
    ASSERT_FALSE(copied);
    EXPECT_TRUE(copied.error().message().starts_with(blocked.string() + ": ")) << copied.error().message();
    // sounds.json must be absent although other sounds may already be in place: it goes in last,
    // so its presence tells that the group is complete.
    EXPECT_FALSE(fs::exists(world.data / "assets/minecraft/sounds.json"));
    // The other four are listed because this World never copied them; the one that matters here is
    // "sounds" at the end.
    EXPECT_EQ(names_of(prep::missing_resource_groups(world.data)),
              (std::vector<std::string>{"packs", "panorama", "fonts", "languages", "sounds"}));
    fs::remove_all(blocked);
    auto again = world.copy("sounds");
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(names_of(prep::missing_resource_groups(world.data)),
              (std::vector<std::string>{"packs", "panorama", "fonts", "languages"}));
}

TEST(AssetGroups, ACopyKilledMidObjectLeavesNoHalfObjectAndTheNextOneFinishes) {
    World world;
    // One sound far bigger than the copy gets through before it is killed
    // (sparse, so cheap to make); the index pins its real digest.
    const auto big = world / "big.ogg";
    // The temporary stream closes at the end of this statement, so the byte is on file before the
    // next line extends it to 128 MiB, that is 134217728 bytes.
    std::ofstream(big).put('x');
    fs::resize_file(big, std::uintmax_t{128} << 20);
    const auto digest = *prep::digest(big, "sha1");
    fs::create_directories(world.assets / "objects" / digest.substr(0, 2));
    // The object has to lie under its own digest, as the store expects. A rename within the
    // temporary folder moves it without rewriting the data.
    fs::rename(big, world.assets / "objects" / digest.substr(0, 2) / digest);
    const auto size = fs::file_size(world.assets / "objects" / digest.substr(0, 2) / digest);
    const std::string& cave2 = asset("minecraft/sounds/ambient/cave/cave2.ogg");
    // Gives cave2.ogg the big object's digest and size. The pattern repeats the index's spacing
    // exactly; if it did not match, cave2 would stay small and the kill would come too late.
    world.put_index(replaced(mc().asset_index,
                             fmt::format(R"({{"hash": "{}", "size": {}}})", support::sha1_hex(cave2), cave2.size()),
                             fmt::format(R"({{"hash": "{}", "size": {}}})", digest, size)));
    // A real process is needed, since SIGKILL ends it with no chance to clean up. The child leaves
    // through _exit so that it never runs the World's destructors, which belong to the parent, nor
    // the rest of the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)prep::prepare_sounds(world.version, std::nullopt, {});
        ::_exit(0);
    }
    const auto folder = world.data / "assets/minecraft/sounds/ambient/cave";
    // The temporary's name carries the process id of the copier, so only a file made by this child
    // can match.
    const std::string prefix = fmt::format(".cave2.ogg.partial-{}-", child);
    // True once the child's temporary for cave2 has some bytes in it. The error code covers the
    // time before the child has created the folder: the loop then simply sees no entries.
    auto started = [&] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().filename().string().starts_with(prefix) && entry.file_size(error) > 0) return true;
        return false;
    };
    // Polls every half millisecond, at most 40000 times, so it gives up after some 20 seconds. The
    // short step leaves most of the big copy still to do when the kill comes.
    for (int waited = 0; waited < 40000 && !started(); ++waited) std::this_thread::sleep_for(std::chrono::microseconds(500));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Guards the premise of the test: a child that had already exited would report an exit status,
    // not a signal, and the checks below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before it was killed";
    EXPECT_FALSE(fs::exists(folder / "cave2.ogg"));
    EXPECT_FALSE(fs::exists(world.data / "assets/minecraft/sounds.json"));

    // Also shows that the killed run does not block the next one: prepare_sounds waits for the
    // folder's run lock, so a lock left held would stop it here.
    auto finished = prep::prepare_sounds(world.version, std::nullopt, world.sink);
    ASSERT_TRUE(finished) << finished.error().message();
    // The size is that of the big object, so the sound was copied whole and not continued from a
    // partial one.
    EXPECT_EQ(fs::file_size(folder / "cave2.ogg"), size);
    EXPECT_TRUE(fs::is_regular_file(world.data / "assets/minecraft/sounds.json"));
}

TEST(AssetGroups, AFileAlreadyInPlaceIsTrustedForTheRestOfTheRun) {
    World world;
    // A listed file outside the data folder is never looked at.
    const std::string climbing = "minecraft/lang/../../../../outside.txt";
    // The four ".." steps climb from lang past minecraft, assets and the data folder, so the file
    // lands beside the data folder. The path is normalised first because the folders it passes
    // through do not exist yet.
    support::put_file((world.data / "assets" / climbing).lexically_normal(), "outside");
    // Puts the climbing entry at the head of the list, with the true digest and the true size of 7
    // bytes, so that its name is the only thing wrong with it.
    world.put_index(replaced(mc().asset_index, "{\"objects\": {",
                             fmt::format(R"({{"objects": {{"{}": {{"hash": "{}", "size": 7}}, )", climbing,
                                         support::sha1_hex("outside"))));
    ASSERT_FALSE(world.copy("languages"));
    // Lays the install's own index out again, so the languages group can now be copied.
    mc().lay_out_assets(world.assets);
    ASSERT_TRUE(world.copy("languages"));
    // This one index is kept to the end of the test, because the files it has found in place are
    // remembered in it.
    auto index = world.load();
    ASSERT_TRUE(index);
    // The check hashes de_de.json and records it as in place, which the last copy below depends
    // on.
    auto lang = index->in_place("assets/minecraft/lang/de_de.json");
    ASSERT_TRUE(lang);
    EXPECT_TRUE(*lang);
    // Not a group's key, or a file the index pins otherwise: never in place.
    support::put_file(world.data / "assets/minecraft/textures/block/stone.png", "x");
    EXPECT_FALSE(*index->in_place("assets/minecraft/textures/block/stone.png"));
    support::put_file(world.data / "assets/minecraft/lang/fr_fr.json", "changed");
    EXPECT_FALSE(*index->in_place("assets/minecraft/lang/fr_fr.json"));
    // Paths are taken relative to the data folder and must begin with assets/; the same key under
    // data/ does not count.
    EXPECT_FALSE(*index->in_place("data/minecraft/lang/de_de.json"));
    world.put_index(replaced(mc().asset_index, "{\"objects\": {",
                             fmt::format(R"({{"objects": {{"{}": {{"hash": "{}", "size": 7}}, )", climbing,
                                         support::sha1_hex("outside"))));
    auto climbing_index = world.load();
    ASSERT_TRUE(climbing_index);
    // The file exists and its content matches the digest, yet the answer is no, because its path
    // leaves the data folder.
    EXPECT_FALSE(*climbing_index->in_place("assets/" + climbing));
    // The languages group then skips de_de.json unhashed: a change made now is not seen.
    support::put_file(world.data / "assets/minecraft/lang/de_de.json", "changed after the check");
    // Uses the kept index directly. world.copy would load a new one, hash de_de.json again and
    // replace it.
    ASSERT_TRUE(prep::copy_asset_group(*index, *prep::find_asset_group("languages"), world.sink));
    EXPECT_EQ(support::read_file(world.data / "assets/minecraft/lang/de_de.json"), "changed after the check");
    // fr_fr.json failed its check earlier, so it was never recorded as in place and the copy puts
    // the pinned content back.
    EXPECT_NE(support::read_file(world.data / "assets/minecraft/lang/fr_fr.json"), "changed");
}

TEST(AssetGroups, AFailedIndexReportsEachClientGroupAndGoesOn) {
    World world;
    fs::remove(world.assets / "indexes/17.json");
    auto index = world.load();
    ASSERT_FALSE(index);
    const std::string reason = index.error().message();
    // Accepts the failed load as it is and turns its reason into one line for each of four groups.
    // Sounds are not among them.
    prep::import_client_groups(index, world.sink);
    EXPECT_EQ(world.log, (std::vector<std::string>{
                             fmt::format("Title panorama not imported: {}; run torvane-prepare panorama later", reason),
                             fmt::format("Unifont glyphs not imported: {}; run torvane-prepare fonts later", reason),
                             fmt::format("Programmer Art and High Contrast not imported: {}; run torvane-prepare packs later", reason),
                             fmt::format("Languages not imported: {}; run torvane-prepare languages later", reason),
                         }));

    // With the index, a group that fails is reported and the others still come in.
    mc().lay_out_assets(world.assets);
    fs::remove(world.assets / "objects" / object_of(asset("minecraft/font/unifont.zip")));
    world.log.clear();
    auto loaded = world.load();
    prep::import_client_groups(loaded, world.sink);
    // Four lines again, one per group: three copies that are ready and the failed fonts, which
    // stand second in the order.
    ASSERT_EQ(world.log.size(), 4u);
    EXPECT_TRUE(world.log[1].starts_with("Unifont glyphs not imported: Missing asset object ")) << world.log[1];
    // fonts is missing because its object was removed, sounds because this import does not cover
    // it.
    EXPECT_EQ(names_of(prep::missing_resource_groups(world.data)), (std::vector<std::string>{"fonts", "sounds"}));
    EXPECT_EQ(prep::prepare_asset_group("music", world.version, std::nullopt, std::nullopt, {}, world.sink).error().message(),
              "no assets called music");
}

TEST(AssetGroups, ASecondLauncherWaitsForTheFirstAndFindsTheSoundsInPlace) {
    World world;
    // The first launcher holds the folder's run lock while it copies.
    auto first = std::make_optional(prep::lock_folder(world.data, {}));
    ASSERT_TRUE(*first);
    std::atomic<bool> done = false;
    // Starts as an error because a Result needs some value. The thread overwrites it, and it is
    // read only after the join.
    base::Result<fs::path> second = base::fail("not run");
    std::thread other([&] {
        second = prep::prepare_sounds(world.version, std::nullopt, world.sink);
        done = true;
    });
    const std::string waiting = fmt::format("Waiting for another torvane-prepare to finish with {}", world.data.string());
    // Searches under the same mutex the sink takes, since the other thread may be adding a line at
    // that moment.
    auto logged = [&] {
        std::lock_guard guard(world.log_lock);
        return std::ranges::find(world.log, waiting) != world.log.end();
    };
    for (int waited = 0; waited < 20000 && !logged(); ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(logged());
    EXPECT_FALSE(done);
    {
        // Plays the first launcher's part while it holds the lock: these two calls do not take the
        // lock themselves, so they do not wait on it. Their empty sinks keep the shared log to the
        // second launcher's lines.
        auto index = prep::load_asset_index(world.version, std::nullopt, std::nullopt, {}, {});
        ASSERT_TRUE(index);
        ASSERT_TRUE(prep::copy_asset_group(*index, *prep::find_asset_group("sounds"), {}));
    }
    const auto copied_at = fs::last_write_time(world.data / "assets/minecraft/sounds.json");
    // Releasing the lock lets the waiting thread go on; joining it before the lock was released
    // would never return.
    first.reset();
    other.join();
    ASSERT_TRUE(second) << second.error().message();
    // An unchanged write time shows that the second launcher found the sounds in place and did not
    // copy them again. It still reports them as ready.
    EXPECT_EQ(fs::last_write_time(world.data / "assets/minecraft/sounds.json"), copied_at);
    EXPECT_EQ(world.log.back(), "Sound assets ready: 12 files, 0.0 MB");
}

TEST(RunLock, TwoHandlesInOneProcessExcludeEachOtherAndTheFileIsKept) {
    support::TempDir dir;
    const auto folder = dir / "a/b";
    // The lock file exists beforehand with content of its own, so the last check on it can tell
    // that locking neither empties nor deletes it.
    support::put_file(folder / ".torvane-prepare.lock", "kept");
    std::vector<std::string> log;
    // A free lock is taken without a word; the waiting line appears only when somebody else holds
    // it.
    auto held = std::make_optional(prep::lock_folder(folder, [&](std::string_view line) { log.emplace_back(line); }));
    ASSERT_TRUE(*held);
    EXPECT_TRUE(log.empty());
    std::atomic<bool> taken = false;
    std::thread second([&] {
        auto lock = prep::lock_folder(folder, [&](std::string_view line) { log.emplace_back(line); });
        taken = lock.has_value();
    });
    for (int waited = 0; waited < 20000 && log.empty(); ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(taken);
    // Lets the second handle through. The join then makes it certain that the result and the log
    // are final before they are compared.
    held.reset();
    second.join();
    EXPECT_TRUE(taken);
    // The exact list shows that the wait is announced once, however long it lasts.
    EXPECT_EQ(log, std::vector<std::string>{"Waiting for another torvane-prepare to finish with " + folder.string()});
    EXPECT_EQ(support::read_file(folder / ".torvane-prepare.lock"), "kept");

    // A regular file where a parent folder is needed means that the lock's folder cannot be
    // created, and the error begins with the folder asked for.
    support::put_file(dir / "file", "x");
    auto refused = prep::lock_folder(dir / "file/sub", {});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with((dir / "file/sub").string() + ": ")) << refused.error().message();
}

TEST(ResourceGroups, EachGroupIsToldByItsOwnFiles) {
    World world;
    // Copies every group once, as a complete starting point. Each case then works on its own
    // duplicate of it.
    for (const auto& group : prep::asset_groups()) ASSERT_TRUE(world.copy(group.name)) << group.name;
    auto background = [](const fs::path& d) { return d / "assets/minecraft/textures/gui/title/background"; };
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> change;
        std::vector<std::string> missing;
    };
    // The panorama is judged by the images' sizes as well as their presence. The cut file keeps 23
    // bytes, one short of the 24 that a PNG needs to reach the end of its height: 8 of signature,
    // 8 of chunk length and type, 4 of width and 4 of height. The language case shows that
    // pack.mcmeta alone stands for that group.
    const std::vector<Case> cases = {
        {"all there", [](const fs::path&) {}, {}},
        {"one pack zip alone", [](const fs::path& d) { fs::remove(d / "assets/minecraft/resourcepacks/high_contrast.zip"); }, {"packs"}},
        {"a bigger panorama_3",
         [&](const fs::path& d) { support::put_file(background(d) / "panorama_3.png", support::png_bytes(32, 32)); }, {"panorama"}},
        {"a panorama_5 not square",
         [&](const fs::path& d) { support::put_file(background(d) / "panorama_5.png", support::png_bytes(16, 8)); }, {"panorama"}},
        {"every panorama of one pixel",
         [&](const fs::path& d) {
             // All six faces are square and of equal size here, so this case shows that agreement
             // is not enough: a single pixel is refused too.
             for (int i = 0; i < 6; ++i) support::put_file(background(d) / fmt::format("panorama_{}.png", i), support::png_bytes(1, 1));
         },
         {"panorama"}},
        {"a panorama cut short",
         [&](const fs::path& d) { support::put_file(background(d) / "panorama_2.png", support::png_bytes(16, 16).substr(0, 23)); },
         {"panorama"}},
        {"a panorama that is not a PNG",
         [&](const fs::path& d) { support::put_file(background(d) / "panorama_0.png", std::string(40, 'x')); }, {"panorama"}},
        {"no overlay", [&](const fs::path& d) { fs::remove(background(d) / "panorama_overlay.png"); }, {"panorama"}},
        {"pack.mcmeta without languages", [](const fs::path& d) { fs::remove_all(d / "assets/minecraft/lang"); }, {}},
        {"no pack.mcmeta", [](const fs::path& d) { fs::remove(d / "assets/pack.mcmeta"); }, {"languages"}},
        {"sounds.json a folder",
         [](const fs::path& d) {
             fs::remove(d / "assets/minecraft/sounds.json");
             // A folder of that name must not pass for the file, so a test for mere existence
             // would not do.
             fs::create_directory(d / "assets/minecraft/sounds.json");
         },
         {"sounds"}},
        {"fonts and sounds gone",
         [](const fs::path& d) {
             fs::remove(d / "assets/minecraft/font/unifont.zip");
             fs::remove(d / "assets/minecraft/sounds.json");
         },
         {"fonts", "sounds"}},
    };
    for (const auto& c : cases) {
        const auto copy = world / "copy";
        // Clears the previous case's duplicate, so changes do not add up from one case to the
        // next. On the first pass there is nothing to remove, which is not an error.
        fs::remove_all(copy);
        fs::copy(world.data, copy, fs::copy_options::recursive);
        c.change(copy);
        EXPECT_EQ(names_of(prep::missing_resource_groups(copy)), c.missing) << c.name;
    }
    // A folder that does not exist lacks every group, and asking about it does not fail.
    EXPECT_EQ(names_of(prep::missing_resource_groups(world / "empty")),
              (std::vector<std::string>{"packs", "panorama", "fonts", "languages", "sounds"}));
    EXPECT_EQ(prep::missing_resource_groups(world / "empty").front().label, "the built-in packs");
}

TEST(ResourceGroups, TheCompletionMarkerIsWrittenExactlyAndRemovedTwice) {
    support::TempDir dir;
    ASSERT_TRUE(prep::write_completion_marker(dir.path()));
    // Compared byte for byte, including the CRLF line ends, so another writer of the marker has to
    // keep them.
    EXPECT_EQ(support::read_file(dir / "torvane-prepare.json"), "{\r\n  \"output_version\": 3\r\n}\r\n");
    EXPECT_TRUE(prep::remove_completion_marker(dir.path()));
    EXPECT_FALSE(fs::exists(dir / "torvane-prepare.json"));
    // Removing a marker that is already gone counts as success, so callers need not check for it
    // first.
    EXPECT_TRUE(prep::remove_completion_marker(dir.path()));
    // A folder with content in the marker's place cannot be removed as a file, which forces a real
    // failure and shows that it is reported with the path.
    fs::create_directories(dir / "torvane-prepare.json/inside");
    auto refused = prep::remove_completion_marker(dir.path());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with((dir / "torvane-prepare.json").string() + ": "));
}

}  // namespace
