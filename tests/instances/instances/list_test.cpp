// The instance list over real folders: order, lookup, pruning, the file's
// exact bytes and what a broken or failed save leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "i18n/i18n.hpp"
#include "instances/instances.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

using namespace instances;
namespace fs = std::filesystem;

namespace {

// Creates neither the game folder nor the launcher folder. Tests depend on that: one checks that a
// listing leaves the launcher folder missing, another needs the instances folder to be absent.
struct Homes {
    support::TempDir dir;
    Roots roots{dir / "game", dir / "launcher"};
    fs::path file() const { return roots.launcher_home / "instances.json"; }
    void folder(const std::string& name) const { fs::create_directories(roots.game_home / "instances" / name); }
    void write(const fs::path& path, const std::string& text) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be read gives a marker text, so a comparison fails with something
    // readable and does not dereference an empty result.
    std::string read(const fs::path& path) const {
        auto text = platform::read_bytes(path);
        return text ? *text : "<missing>";
    }
    // Writes the record of an imported pack. The folder decides the id, "port:" plus its name,
    // while the name inside the record is what the list shows.
    void port(const std::string& folder, const std::string& name) const {
        write(roots.game_home / "ports" / folder / "pack.json",
              R"({"name":")" + name + R"(","format":"mrpack","minecraft":"1.20.1","loader":"fabric",)"
                  R"("loader_version":"0.15","files":[],"overrides":{},"curseforge_files":0})");
    }
};

std::vector<std::string> ids(const std::vector<ListedInstance>& list) {
    std::vector<std::string> out;
    for (const auto& l : list) out.push_back(l.id);
    return out;
}

// Tells whether a file was replaced: a save that puts a new file in place changes the number, even
// when the bytes are the same. It is 0 when the file is missing, and a link is not followed.
ino_t inode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST(InstanceList, FreshRootsHoldOnlyTheGameHomeAndWriteNothing) {
    Homes h;
    auto list = list_instances(h.roots).instances;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, "torvane");
    EXPECT_EQ(list[0].name, "Torvane");
    EXPECT_EQ(list[0].kind, InstanceKind::Home);
    EXPECT_EQ(list[0].folder, h.roots.game_home);
    // Listing is a read here: with nothing to prune it must not even create the launcher's folder.
    EXPECT_FALSE(fs::exists(h.roots.launcher_home));
}

TEST(InstanceList, SortedByGroupThenLowerCasedNameWithHomeFirst) {
    Homes h;
    for (auto name : {"a", "b", "c", "d", "e"}) h.folder(name);
    h.port("hillside", "Hillside");
    // An installed registry modpack, listed under its record's id and name,
    // and a folder there whose pack.json is no such record.
    const fs::path pack = h.roots.game_home / "torvane-packs" / "folder-of-cove";
    h.write(pack / "pack.json", R"({"id":"cove","name":"Cove","version":"1","sha256":"00","mods":[]})");
    h.write(h.roots.game_home / "torvane-packs" / "junk" / "pack.json", R"({"id":"junk"})");
    // The home is named "zzz" and put in group "a" to show that it comes first whatever its record
    // says. The pack gets a group but no name, so it keeps the name from its own pack.json.
    h.write(h.file(), R"({"instances":{"b":{"name":"alpha"},"c":{"name":"Zeta"},"d":{"group":"x"},)"
                      R"("e":{"name":"Ärger"},"torvane":{"name":"zzz","group":"a"},"pack:cove":{"group":"x"}}})");
    auto list = list_instances(h.roots).instances;
    // Those without a group come first, by name: a, alpha, Hillside, Zeta, Ärger. Lower case puts
    // "alpha" before "Hillside" and "Zeta", and ä sorts after z. Then group x holds Cove before d.
    EXPECT_EQ(ids(list), (std::vector<std::string>{"torvane", "a", "b", "port:hillside", "c", "e", "pack:cove", "d"}));
    EXPECT_EQ(list[2].name, "alpha");
    EXPECT_EQ(list[3].kind, InstanceKind::Port);
    EXPECT_EQ(list[3].folder, h.roots.game_home / "ports" / "hillside" / "home");
    EXPECT_EQ(list[6].kind, InstanceKind::Pack);
    EXPECT_EQ(list[6].name, "Cove");
    EXPECT_EQ(list[6].path, pack);
    // The path is the pack's own folder, while the game plays in the "home" folder inside it.
    // Neither this nor the port's home exists in the test, and both are listed all the same.
    EXPECT_EQ(list[6].folder, pack / "home");
}

TEST(InstanceList, Lookup) {
    Homes h;
    for (auto name : {"alpha", "beta", "gamma"}) h.folder(name);
    h.port("hillside", "Hill Side");
    // beta's name is the id of gamma: the id wins.
    h.write(h.file(), R"({"instances":{"beta":{"name":"gamma"},"alpha":{"name":"Mine Craft"}}})");
    auto list = list_instances(h.roots).instances;
    // The text is trimmed and names match in either case. A port answers to its folder name
    // without the "port:" prefix as well as to its shown name.
    struct Case {
        const char* asked;
        const char* id;
    } cases[] = {
        {"gamma", "gamma"},  {"  mINE cRAFT ", "alpha"},     {"hillside", "port:hillside"},
        {"hill side", "port:hillside"}, {"TORVANE", "torvane"}, {"torvane", "torvane"},
    };
    for (const auto& c : cases) {
        auto found = find_instance(list, c.asked);
        ASSERT_TRUE(found) << c.asked;
        EXPECT_EQ(found->id, c.id) << c.asked;
    }
    auto missing = find_instance(list, "  nope ");
    ASSERT_FALSE(missing);
    // The message repeats the trimmed text, not the text with its spaces.
    EXPECT_EQ(missing.error().message(), "No instance nope: torvane-launcher instance list shows them");
}

TEST(InstanceList, StaleRecordsArePrunedOnceAndOnlyAfterAFullListing) {
    Homes h;
    // Of these five, just "gone" is a plain instance id whose folder will be missing. The port and
    // the pack have no folder either, but their records must stay, and so must the home's.
    const std::string stored =
        R"({"instances":{"gone":{},"kept":{},"port:lost":{},"pack:lost":{},"torvane":{"group":"g"}}})";
    h.write(h.file(), stored);
    list_instances(h.roots);  // no instances folder: nothing is pruned
    // Compared as exact bytes: a save of the same records would lay the text out over several
    // lines and fail here.
    EXPECT_EQ(h.read(h.file()), stored);

    h.folder("kept");
    list_instances(h.roots);
    auto after = read_instances_file(h.roots.launcher_home);
    EXPECT_EQ(after.count("gone"), 0u);
    for (auto id : {"kept", "port:lost", "pack:lost", "torvane"}) EXPECT_EQ(after.count(id), 1u) << id;
    // Taken after the pruning save, so the next listing has nothing left to remove and should
    // leave the file alone.
    auto saved = inode(h.file());
    list_instances(h.roots);
    EXPECT_EQ(inode(h.file()), saved) << "the second listing saved again";
}

TEST(InstanceList, AListingReturnsWhatItPrunedAndLeavesSayingAFailedSaveToItsCaller) {
    Homes h;
    h.folder("kept");
    h.write(h.file(), R"({"instances":{"gone":{},"kept":{},"port:lost":{}}})");
    // The capture runs over both listings, the one that saves and the one that is blocked.
    testing::internal::CaptureStderr();
    const auto pruned = list_instances(h.roots);
    EXPECT_EQ(pruned.pruned, std::vector<std::string>{"gone"});
    EXPECT_FALSE(pruned.not_saved);

    // Another launcher holds the store past this listing's wait: nothing is saved.
    h.write(h.file(), R"({"instances":{"gone":{},"kept":{}}})");
    // Held until the end of the test, so the file stays locked while the blocked listing runs and
    // while its failure is reported.
    auto held = lock_instances_file(h.roots.launcher_home);
    ASSERT_TRUE(held);
    Roots hurried = h.roots;
    // A short wait keeps the test quick, since the lock is not going to be released.
    hurried.wait = LockWait{std::chrono::milliseconds(30), std::chrono::milliseconds(5)};
    auto blocked = list_instances(hurried);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a listing prints nothing";
    ASSERT_TRUE(blocked.not_saved);
    EXPECT_EQ(blocked.not_saved->message(), "Another launcher is changing instances.json: try again in a moment.");
    // The list itself is complete although the file still holds the stale record: a failed save
    // costs the pruning, not the listing.
    EXPECT_EQ(ids(blocked.instances), (std::vector<std::string>{"torvane", "kept"}));

    // The caller's one step says it, in the listing's own words, and keeps the list.
    testing::internal::CaptureStderr();
    // Takes the listing over by move, prints the failed save if there is one and returns the
    // instances, so blocked must not be used afterwards.
    const auto list = reported(std::move(blocked));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Torvane: instances.json is not saved: Another launcher is changing instances.json: try again in a "
              "moment.\n");
    EXPECT_EQ(ids(list), (std::vector<std::string>{"torvane", "kept"}));
}

TEST(InstanceList, UnreadableInstancesFolderPrunesNothing) {
    Homes h;
    h.folder("kept");
    // No folder matches "elsewhere", and the instances folder does exist, so a listing that read
    // it in full would drop this record.
    const std::string stored = R"({"instances":{"elsewhere":{}}})";
    h.write(h.file(), stored);
    // A dangling entry that cannot be classified stops pruning: a link loop.
    fs::create_symlink("loop", h.roots.game_home / "instances" / "loop");
    list_instances(h.roots);
    // A record is dropped on proof that its folder is gone; an entry that cannot be read leaves
    // that open, so the file keeps its bytes.
    EXPECT_EQ(h.read(h.file()), stored);
}

TEST(InstanceStore, GoldenFile) {
    Homes h;
    Records records;
    records["b"];  // an empty record
    records["a"].name = "Überlebende 🌲";
    records["a"].icon = InstanceIcon::texture("grass_block");
    // Put in as B then A but written as A then B, so the same settings give the same bytes
    // whatever the order of the edits.
    records["a"].launch.env = {{"B", "2"}, {"A", "1"}};
    records["torvane"].played_secs = 90;
    records["torvane"].last_played = 1700000000;
    ASSERT_TRUE(save_instances_file(records, h.roots.launcher_home));
    // Unset fields are left out, so an empty record becomes {}. Letters outside ASCII are written
    // as they are, not escaped, and the file has no newline at its end.
    EXPECT_EQ(h.read(h.file()),
              "{\n"
              "  \"instances\": {\n"
              "    \"a\": {\n"
              "      \"name\": \"Überlebende 🌲\",\n"
              "      \"icon\": {\n"
              "        \"texture\": \"grass_block\"\n"
              "      },\n"
              "      \"launch\": {\n"
              "        \"env\": {\n"
              "          \"A\": \"1\",\n"
              "          \"B\": \"2\"\n"
              "        }\n"
              "      }\n"
              "    },\n"
              "    \"b\": {},\n"
              "    \"torvane\": {\n"
              "      \"played_secs\": 90,\n"
              "      \"last_played\": 1700000000\n"
              "    }\n"
              "  }\n"
              "}");
    EXPECT_EQ(read_instances_file(h.roots.launcher_home), records);
    // With no records the "instances" key is still written, holding an empty object.
    ASSERT_TRUE(save_instances_file({}, h.roots.launcher_home));
    EXPECT_EQ(h.read(h.file()), "{\n  \"instances\": {}\n}");
}

TEST(InstanceStore, BrokenFileIsKeptAsideBeforeASaveReplacesIt) {
    Homes h;
    h.write(h.file(), "{ not json");
    EXPECT_TRUE(read_instances_file(h.roots.launcher_home).empty());
    // Adding play time reads the file, changes the records and saves. A file that reads as empty
    // because it is broken would be lost in that save, so its bytes are moved aside first.
    ASSERT_TRUE(record_play_time(h.roots, "torvane", 30));
    EXPECT_EQ(h.read(h.roots.launcher_home / "instances.json.broken"), "{ not json");
    EXPECT_EQ(read_instances_file(h.roots.launcher_home).at("torvane").played_secs, 30u);

    // This is valid JSON, but one record that does not fit makes the whole file count as broken.
    h.write(h.file(), R"({"instances":{"x":{"java":{}}}})");  // a Java part without minecraft
    EXPECT_TRUE(read_instances_file(h.roots.launcher_home).empty());
    ASSERT_TRUE(record_play_time(h.roots, "torvane", 30));
    EXPECT_EQ(h.read(h.roots.launcher_home / "instances.json.broken"), "{ not json");
    // The second broken file takes the next free name, so the first one kept aside is not
    // overwritten.
    EXPECT_EQ(h.read(h.roots.launcher_home / "instances.json.broken-2"), R"({"instances":{"x":{"java":{}}}})");
}

TEST(InstanceStore, FailedSaveLeavesTheOldFile) {
    Homes h;
    const std::string stored = R"({"instances":{"a":{"name":"A"}}})";
    h.write(h.file(), stored);
    auto failed = update_instances_file(h.roots.launcher_home, [](Records& r) -> base::Result<bool> {
        r["a"].java = JavaGame{};
        r["a"].java->minecraft = "1.21";
        // A lone 0xff byte is not valid UTF-8 and cannot be stored as JSON text. The change itself
        // succeeds and the save then fails, before it has touched the old file.
        r["a"].java->home = fs::path(std::string("/\xff"));
        return true;
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(h.read(h.file()), stored);
    // A change that fails writes nothing either.
    auto refused = update_instances_file(h.roots.launcher_home, [](Records& r) -> base::Result<bool> {
        // The records are emptied before the error is returned, to show that changes made to them
        // in memory are thrown away.
        r.clear();
        return base::fail("no");
    });
    EXPECT_FALSE(refused);
    EXPECT_EQ(h.read(h.file()), stored);
}

TEST(InstanceStore, LockWaitIsBoundedAndTheLockIsPerOpenFile) {
    Homes h;
    auto held = lock_instances_file(h.roots.launcher_home);
    ASSERT_TRUE(held);
    // Asked for from the same process that already holds the lock. A lock owned by the process
    // would be granted again; here the second opening of the file has to wait and gives up.
    auto second = update_instances_file(
        h.roots.launcher_home, [](Records&) -> base::Result<bool> { return true; },
        LockWait{std::chrono::milliseconds(30), std::chrono::milliseconds(5)});
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().message(), "Another launcher is changing instances.json: try again in a moment.");
}

TEST(InstanceStore, PlayTimeAddsSaturatesAndStamps) {
    Homes h;
    // The large number is 6 below 2^64, so adding 30 would wrap round to 24. The sum stops at
    // 18446744073709551615 instead.
    h.write(h.file(), R"({"instances":{"torvane":{"played_secs":5400},"max":{"played_secs":18446744073709551610}}})");
    auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1700000123));
    ASSERT_TRUE(record_play_time(h.roots, "torvane", 30, now));
    ASSERT_TRUE(record_play_time(h.roots, "max", 30, now));
    // A clock set before 1970 has no unsigned timestamp, so the time of the last play stays unset
    // while the play time is still added.
    auto before_1970 = std::chrono::system_clock::time_point(std::chrono::seconds(-5));
    // There is no record under this id yet, so adding play time has to create one.
    ASSERT_TRUE(record_play_time(h.roots, "new:one", 1, before_1970));
    auto records = read_instances_file(h.roots.launcher_home);
    EXPECT_EQ(records.at("torvane").played_secs, 5430u);
    EXPECT_EQ(records.at("torvane").last_played, 1700000123u);
    EXPECT_EQ(records.at("max").played_secs, 18446744073709551615u);
    EXPECT_EQ(records.at("new:one").last_played, std::nullopt);
}

TEST(InstanceStore, PlayTimeText) {
    // Parts of a minute are dropped: 3599 seconds are 59 min, and 5430 are 1 h 30 min. Minutes
    // have two digits after an hour, as in 1 h 05 min, and from 100 hours on they are left out.
    struct Case {
        std::uint64_t secs;
        const char* text;
    } cases[] = {{0, "under a minute"}, {59, "under a minute"}, {60, "1 min"},       {3599, "59 min"},
                 {3600, "1 h 00 min"},  {3900, "1 h 05 min"},  {5430, "1 h 30 min"},   {359999, "99 h 59 min"}, {360000, "100 h"}};
    for (const auto& c : cases) EXPECT_EQ(format_play_time(c.secs), c.text) << c.secs;

    // Only the words go through the window's language; the numbered forms stay as built.
    constexpr i18n::Language german = 3;
    i18n::set_language(german);
    EXPECT_EQ(format_play_time(30), "unter einer Minute");
    EXPECT_EQ(format_play_time(3900), "1 h 05 min");
    // The language is shared by the whole process, so it is set back for the tests that compare
    // English text.
    i18n::set_language(i18n::english);
}
