/*
 * Checks the life of the server list on disk: reading servers.dat into entries, finding, adding
 * and removing them, and saving with the previous file kept as servers.dat_old. The helpers build
 * NBT entries and write raw bytes into a temporary folder, so that a test can start from an
 * intact, damaged or blocked file and compare exact bytes afterwards. Later tests cover the
 * official server, whose last merged address is remembered in a marker file beside the list, and
 * the steps on entries that need no disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.hpp"
#include "server_list/server_list.hpp"
#include "support/scoped.hpp"

namespace server_list {
namespace {

namespace fs = std::filesystem;

// The flag is a whole tag rather than a bool so that tests can pass one of another type. The
// default, a byte of 0, makes a visible entry.
nbt::Tag entry(std::string_view name, std::string_view ip, nbt::Tag hidden = std::int8_t{0}) {
    nbt::Tag out = new_server_compound(name, ip);
    (*out.get<nbt::Compound>())[u"hidden"] = std::move(hidden);
    return out;
}

// The root is called "root", whereas a save writes an empty name, so a test can tell the two files
// apart.
std::string encode(nbt::List servers) {
    nbt::Compound root;
    root.emplace(u"servers", std::move(servers));
    return *nbt::nbt_write({u"root", nbt::Tag(std::move(root))});
}

// Replaces the file's content; the folder must exist. The stream closes at the end of the
// statement, so the next read sees the bytes.
void put(const fs::path& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> names(const Entries& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(entry_text(e, "name"));
    return out;
}

class ServerList : public ::testing::Test {
protected:
    fs::path dat() const { return dir / "servers.dat"; }
    support::TempDir dir;
};

TEST_F(ServerList, ReadingKeepsCompoundsAndRefusesOnlyDamage) {
    EXPECT_EQ(read_server_list(dir.path())->size(), 0u) << "no file is an empty list";
    put(dat(), "");
    EXPECT_EQ(read_server_list(dir.path())->size(), 0u);
    put(dat(), "\x0a\x00");  // cut short
    // The same damage through three readers: read_server_list fails, load_server_list turns the
    // failure into an empty list, and load_server_list_for_edit fails with a readable message.
    EXPECT_FALSE(read_server_list(dir.path()));
    EXPECT_TRUE(load_server_list(dir.path()).empty());
    EXPECT_EQ(load_server_list_for_edit(dir.path()).error().message(), "The server list can't be read.");
    put(dat(), *nbt::nbt_write({u"", nbt::Tag(nbt::java_string_from_text("x"))}));
    EXPECT_EQ(read_server_list(dir.path())->size(), 0u) << "a root of another type";

    // The stray string is skipped without failing the read, and as the save writes just the
    // entries it is given, it is gone from the file afterwards.
    put(dat(), encode({entry("A", "a"), nbt::Tag(nbt::java_string_from_text("stray")), entry("B", "b")}));
    auto entries = *read_server_list(dir.path());
    EXPECT_EQ(names(entries), (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(save_server_list(entries, dir.path()));
    auto again = nbt::nbt_read(*platform::read_bytes(dat())).value();
    EXPECT_EQ(again.root.name, u"");
    EXPECT_EQ(nbt::nbt_compound_get(again.root.tag, "servers")->get<nbt::List>()->size(), 2u) << "the stray is gone";
}

// The player's edits read a damaged list as an empty one: a remove finds
// nothing and writes nothing; an add replaces the file, kept as servers.dat_old.
TEST_F(ServerList, EditsOfADamagedListStartEmptyAndKeepItAsTheOldFile) {
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    const std::string damaged("\x0a\x00\x00\x09", 4);
    put(dat(), damaged);
    auto removed = remove_server(dir.path(), "1");
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().message(), "No server 1 in the list");
    EXPECT_EQ(*platform::read_bytes(dat()), damaged);
    EXPECT_FALSE(fs::exists(dir / "servers.dat_old"));
    auto added = add_server(dir.path(), "", " x.example ");
    ASSERT_TRUE(added) << added.error().message();
    EXPECT_EQ(added->ip, "x.example");
    EXPECT_EQ(names(load_server_list(dir.path())), std::vector<std::string>{"Minecraft Server"});
    // The old file is a copy of the raw bytes, so even a list that can't be parsed is preserved.
    EXPECT_EQ(*platform::read_bytes(dir / "servers.dat_old"), damaged);
}

TEST_F(ServerList, EditsCountVisibleEntriesAndKeepEverythingElse) {
    nbt::Tag hidden = entry("H", "h", std::int8_t{1});
    (*hidden.get<nbt::Compound>())[u"acceptTextures"] = std::int8_t{1};
    nbt::Tag a = entry("A", "a");
    (*a.get<nbt::Compound>())[u"icon"] = nbt::java_string_from_text("aGk=");
    nbt::Tag b = entry("B", "b", std::int32_t{1});  // a hidden flag of another type is no flag
    (*b.get<nbt::Compound>())[u"icon"] = nbt::java_string_from_text("aGl=");  // trailing bits set
    const std::string old_bytes = encode({a, b, hidden});
    put(dat(), old_bytes);

    auto entries = *read_server_list(dir.path());
    // The new entry goes in ahead of the hidden one: C becomes the third visible entry and H moves
    // to index 3.
    ASSERT_TRUE(add_server_to_list(entries, "  C ", " c.example "));
    ASSERT_TRUE(save_server_list(entries, dir.path()));
    EXPECT_EQ(*platform::read_bytes(dir / "servers.dat_old"), old_bytes);
    entries = *read_server_list(dir.path());
    EXPECT_EQ(names(entries), (std::vector<std::string>{"A", "B", "C", "H"}));
    EXPECT_EQ(entries[3], hidden) << "extra tags survive";
    const auto shown = copy_server_list(entries);
    ASSERT_EQ(shown.size(), 3u);
    // "aGk=" decodes to "hi". In "aGl=" the last letter carries a bit that belongs to no byte (l
    // is 37, binary 100101, and the low two bits must be 0), so B is shown without an icon.
    EXPECT_EQ(shown[0], (ServerListEntry{"A", "a", "hi"}));
    EXPECT_EQ(shown[1], (ServerListEntry{"B", "b", std::nullopt}));
    EXPECT_EQ(shown[2], (ServerListEntry{"C", "c.example", std::nullopt}));

    // Positions passed in count visible entries from 0, messages count from 1. Index 3 exists in
    // the vector but is the hidden H, so it is refused as server 4.
    EXPECT_EQ(remove_server_from_list(entries, 3).error().message(), "There is no server 4.");
    EXPECT_EQ(remove_server_from_list(entries, 2)->name, "C");
    EXPECT_EQ(names(entries), (std::vector<std::string>{"A", "B", "H"}));

    Entries only_hidden{hidden};
    ASSERT_TRUE(add_server_to_list(only_hidden, "", "x"));
    EXPECT_EQ(names(only_hidden), (std::vector<std::string>{"Minecraft Server", "H"}));
    EXPECT_EQ(add_server_to_list(only_hidden, "N", " \t ").error().message(), "A server needs an address.");
}

TEST_F(ServerList, FindTakesPositionsThenNamesThenAddresses) {
    // The hidden entry is fourth, so both "4" and its own name find nothing.
    const Entries entries{entry("Alpha", "one"), entry("B", "two"), entry("", "3"), entry("hidden", "h", std::int8_t{1})};
    struct Case {
        // Queries are trimmed and matched without regard to case, and typed positions count from
        // 1: "+2" gives index 1. A number too long for an integer finds nothing, like "0" and
        // "-1".
        std::string query;
        std::optional<std::size_t> position;
    } cases[] = {
        {"2", 1},         {"+2", 1},   {" b ", 1},      {"ALPHA", 0}, {"TWO", 1},
        {"3", 2},         {"0", std::nullopt},          {"-1", std::nullopt},
        {"4", std::nullopt},           {"99999999999999999999999", std::nullopt},
        {"hidden", std::nullopt},      {"", 2},  // the first empty name
    };
    for (const auto& c : cases) {
        auto found = find_server_in_list(entries, c.query);
        if (!c.position) {
            EXPECT_FALSE(found) << c.query;
            continue;
        }
        ASSERT_TRUE(found) << c.query;
        EXPECT_EQ(found->position, *c.position) << c.query;
    }
    EXPECT_EQ(find_server_in_list(entries, " nope ").error().message(), "No server nope in the list");
}

TEST_F(ServerList, SavingFailsWithoutTouchingTheOldFile) {
    ASSERT_TRUE(save_server_list({entry("A", "a")}, dir / "new/folder"));
    EXPECT_FALSE(fs::exists(dir / "new/folder/servers.dat_old")) << "nothing to keep on a first save";

    put(dat(), "old");
    // The child x keeps the directory from being empty, so a plain remove can't clear the name
    // either.
    fs::create_directories(dir / "servers.dat_new/x");  // the new file cannot be put in place
    auto refused = save_server_list({entry("A", "a")}, dir.path());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with("Could not save the server list: ")) << refused.error().message();
    EXPECT_EQ(*platform::read_bytes(dat()), "old");
    EXPECT_FALSE(fs::exists(dir / "servers.dat_old"));

    // A regular file stands where a parent folder is needed, so the folder can't be made.
    put(dir / "file", "");
    auto blocked = save_server_list({}, dir / "file/sub");
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().message().starts_with("Could not save the server list: ")) << blocked.error().message();
}

// Links planted at the save's names are replaced as names, never written
// through: the file they point at keeps its bytes.
TEST_F(ServerList, SavingNeverWritesThroughAPlantedLink) {
    put(dir / "victim", "mine");
    ASSERT_TRUE(save_server_list({entry("A", "a")}, dir.path()));
    for (const char* name : {"servers.dat_new", "servers.dat_old", "servers.dat_old.copying"})
        fs::create_symlink(dir / "victim", dir / name);
    ASSERT_TRUE(change_server_list(dir.path(), [](Entries& entries) -> base::Result<bool> {
        TORVANE_TRY(add_server_to_list(entries, "B", "b"));
        return true;
    }));
    EXPECT_EQ(*platform::read_bytes(dir / "victim"), "mine");
    EXPECT_EQ(names(load_server_list(dir.path())), (std::vector<std::string>{"A", "B"}));
    // Holds the list from before the change, not the victim's bytes, so a real copy took the
    // link's place.
    EXPECT_EQ(names(*decode_server_list(*platform::read_bytes(dir / "servers.dat_old"))), std::vector<std::string>{"A"});
    EXPECT_FALSE(fs::is_symlink(dir / "servers.dat_old"));
}

// The normal form trims, lower-cases and drops a single ":25565" from the end: "alpha:25565:25565"
// becomes "alpha:25565", which is not "alpha".
TEST(ServerAddress, SameServerByNormalForm) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Alpha", " alpha:25565 ", true}, {"alpha:25565", "alpha:25566", false},
        {":25565", "", true},             {"ALPHA.example", "alpha.EXAMPLE", true},
        {"alpha:25565:25565", "alpha", false},  // one suffix only
    };
    for (const auto& c : cases) EXPECT_EQ(same_server_address(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(normalize_server_address(" Host:25565\n"), "host");
}

TEST_F(ServerList, OfficialServerMergesOnceAndFollowsItsAddress) {
    const fs::path marker = dir / "torvane_official_server.txt";
    // With no marker this is a first merge: the trimmed address is added to the list and written
    // to the marker with a newline.
    ASSERT_TRUE(merge_official_server(dir.path(), " play.lumeric.net ", {}));
    auto entries = load_server_list(dir.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], new_server_compound("Lumeric", "play.lumeric.net"));
    EXPECT_EQ(*platform::read_bytes(marker), "play.lumeric.net\n");

    // Removed by the player: the same address does not come back, nothing is read.
    ASSERT_TRUE(save_server_list({entry("Mine", "mine")}, dir.path()));
    // The damage is a probe: a merge that read the list would fail, as the one below does. Success
    // shows that the marker alone settled it, with both spellings normalized.
    put(dat(), "damaged");
    ASSERT_TRUE(merge_official_server(dir.path(), "PLAY.lumeric.net:25565", {}));
    EXPECT_EQ(*platform::read_bytes(dat()), "damaged");

    // A damaged list on a later merge: refused, nothing changes.
    auto refused = merge_official_server(dir.path(), "new.lumeric.net", {"play.lumeric.net"});
    EXPECT_EQ(refused.error().message(), "The server list can't be read.");
    // The marker keeps the old address, so the next merge still sees a move to make.
    EXPECT_EQ(*platform::read_bytes(marker), "play.lumeric.net\n");

    // The address moved: the first visible old entry follows it, the second goes, hidden ones follow.
    nbt::Tag named = entry("Ours", "play.lumeric.net");
    (*named.get<nbt::Compound>())[u"icon"] = nbt::java_string_from_text("aGk=");
    // Ours keeps its own name and icon. Again matches despite its capitals and default port; Port,
    // on 25566, is a different server and keeps its address.
    ASSERT_TRUE(save_server_list({entry("X", "x"), named, entry("Again", "PLAY.LUMERIC.NET:25565"),
                                  entry("Hid", "play.lumeric.net", std::int8_t{1}), entry("Port", "play.lumeric.net:25566")},
                                 dir.path()));
    ASSERT_TRUE(merge_official_server(dir.path(), "new.lumeric.net", {" ", "play.lumeric.net"}));
    entries = load_server_list(dir.path());
    EXPECT_EQ(names(entries), (std::vector<std::string>{"X", "Ours", "Hid", "Port"}));
    EXPECT_EQ(entry_text(entries[1], "ip"), "new.lumeric.net");
    EXPECT_EQ(entry_text(entries[1], "icon"), "aGk=");
    EXPECT_EQ(entry_text(entries[2], "ip"), "new.lumeric.net");
    EXPECT_EQ(entry_text(entries[3], "ip"), "play.lumeric.net:25566");
    EXPECT_EQ(*platform::read_bytes(marker), "new.lumeric.net\n");

    // Blank official address: nothing at all happens.
    fs::remove(marker);
    ASSERT_TRUE(merge_official_server(dir.path(), "  ", {}));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ServerList, FirstMergeAddsNothingWhenTheServerIsListed) {
    // The listed address differs just in a capital letter, so it counts as present. The marker is
    // still written, which lets a later merge with this address stop early.
    ASSERT_TRUE(save_server_list({entry("Mine", "a"), entry("Official", "Official.example")}, dir.path()));
    const std::string before = *platform::read_bytes(dat());
    ASSERT_TRUE(merge_official_server(dir.path(), "official.example", {}));
    EXPECT_EQ(*platform::read_bytes(dat()), before);
    EXPECT_FALSE(fs::exists(dir / "servers.dat_old")) << "no save when nothing changed";
    EXPECT_EQ(*platform::read_bytes(dir / "torvane_official_server.txt"), "official.example\n");
}

TEST(ServerListSteps, CompoundsInTagsOutAndTheVisibleViews) {
    const nbt::List strings{nbt::Tag(nbt::java_string_from_text("a")), nbt::Tag(nbt::java_string_from_text("b"))};
    EXPECT_TRUE(server_list_compounds(strings).empty());
    const Entries entries{entry("A", "a"), entry("H", "h", std::int8_t{1})};
    EXPECT_EQ(server_list_compounds(server_list_tags(entries)), entries);

    auto with = [](nbt::Tag e, std::u16string_view tag, nbt::Tag value) {
        (*e.get<nbt::Compound>())[std::u16string(tag)] = std::move(value);
        return e;
    };
    nbt::Tag nameless = entry("", "n");
    // Erased rather than left empty, to cover a missing tag; it is shown as an empty name.
    nameless.get<nbt::Compound>()->erase(u"name");
    struct Case {
        const char* what;
        nbt::Tag entry;
        // No value means the entry isn't shown at all. A bad icon is milder: "a*k=" has a
        // character outside Base64 and "aGk" lacks its padding, yet both entries are shown,
        // without an icon.
        std::optional<ServerListEntry> shown;
    } cases[] = {
        {"hidden", entry("H", "h", std::int8_t{1}), std::nullopt},
        {"no name", nameless, ServerListEntry{"", "n", std::nullopt}},
        {"icon", with(entry("I", "i"), u"icon", nbt::java_string_from_text("aGk=")), ServerListEntry{"I", "i", "hi"}},
        {"icon not Base64", with(entry("I", "i"), u"icon", nbt::java_string_from_text("a*k=")),
         ServerListEntry{"I", "i", std::nullopt}},
        {"icon without padding", with(entry("I", "i"), u"icon", nbt::java_string_from_text("aGk")),
         ServerListEntry{"I", "i", std::nullopt}},
        {"hidden as text", entry("S", "s", nbt::java_string_from_text("1")), ServerListEntry{"S", "s", std::nullopt}},
    };
    for (const auto& c : cases) {
        const auto shown = read_server_entries({c.entry});
        if (!c.shown) {
            EXPECT_TRUE(shown.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0], *c.shown) << c.what;
    }
}

TEST(ServerListSteps, OfficialEntriesFollowTheNewAddress) {
    struct Listed {
        const char* name;
        const char* ip;
        bool hidden = false;
    };
    struct Case {
        const char* what;
        std::vector<Listed> entries;
        std::vector<std::string> previous;
        // Whether the official server is already visible when the step starts. It decides the fate
        // of a visible old entry: moved to the new address if false, removed if true, so that the
        // player doesn't see it twice.
        bool shown_before;
        std::vector<std::pair<std::string, std::string>> after;  // name, ip
        bool changed;
        // Turns true when a visible entry is moved; a hidden one is rewritten but leaves it as it
        // was.
        bool shown_after;
    };
    // Blank previous addresses are skipped, or "  " would match the entry whose address is empty.
    // An entry already on the new address keeps its own spelling and counts as no change.
    const Case cases[] = {
        {"case and default port", {{"A", "PLAY.Old:25565"}}, {"play.old"}, false, {{"A", "New.Example"}}, true, true},
        {"another port", {{"A", "play.old:25566"}}, {"play.old"}, false, {{"A", "play.old:25566"}}, false, false},
        {"two visible", {{"A", "play.old"}, {"B", "older"}}, {"play.old", "older"}, false, {{"A", "New.Example"}},
         true, true},
        {"shown already", {{"A", "play.old"}, {"X", "x"}}, {"play.old"}, true, {{"X", "x"}}, true, true},
        {"hidden kept", {{"H", "play.old", true}}, {"play.old"}, false, {{"H", "New.Example"}}, true, false},
        {"hidden while shown", {{"H", "play.old", true}}, {"play.old"}, true, {{"H", "New.Example"}}, true, true},
        {"blank previous", {{"E", ""}}, {"  "}, false, {{"E", ""}}, false, false},
        {"on the address already", {{"A", "NEW.example:25565"}}, {"play.old"}, false,
         {{"A", "NEW.example:25565"}}, false, false},
    };
    for (const auto& c : cases) {
        Entries entries;
        // Cast to a byte, the type the hidden flag must have to count.
        for (const auto& e : c.entries) entries.push_back(entry(e.name, e.ip, static_cast<std::int8_t>(e.hidden)));
        bool shown = c.shown_before;
        bool changed = false;
        retarget_official_server_entries(entries, "New.Example", c.previous, shown, changed);
        std::vector<std::pair<std::string, std::string>> after;
        for (const auto& e : entries) after.emplace_back(entry_text(e, "name"), entry_text(e, "ip"));
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ(shown, c.shown_after) << c.what;
    }
}

}  // namespace
}  // namespace server_list
