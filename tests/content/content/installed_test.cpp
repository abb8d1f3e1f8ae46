/*
 * Checks mod-browser.json, the record in an instance folder of what was installed there. Entries
 * are written as JSON in a fixed layout and read back leniently: a bad entry is left out, while a
 * text that fails as a whole gives an empty list and is kept aside under another name. Writing
 * makes the folder if needed and leaves neither a temporary nor a lock file behind. Lookup and the
 * check of content paths work on values in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/folder_lock.hpp"
#include "content/installed.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

using shared_enums::SourceId;

// Fills the required fields and leaves the optional ones at their defaults. The tolerant reading
// test compares a parsed entry with this one, so a value changed here must be changed in its JSON
// too.
installed::Entry entry(std::string project, std::string file, installed::Kind kind = installed::Kind::ResourcePack) {
    installed::Entry e;
    e.source = SourceId::Modrinth;
    e.project = project;
    e.slug = project + "-slug";
    e.title = "Title " + project;
    e.kind = kind;
    e.version = "v1";
    e.number = "1.0";
    e.file = std::move(file);
    e.checksum = "SHA-512:ab";
    e.page = "https://modrinth.com/x";
    return e;
}

std::string read(const std::filesystem::path& p) { return platform::read_text(p).value(); }

}  // namespace

// The layout is compared as text because a round trip alone would also pass with another one. The
// optional fields are set on the second entry and left alone on the first, which shows both forms.
TEST(InstalledRecord, WrittenExactlyAndReadBack) {
    support::TempDir dir;
    auto instance = dir / "new" / "instance";  // made by the write
    auto a = entry("a", "resourcepacks/a.zip");
    a.title = "Café";
    auto b = entry("b", "torvane-mods/b", installed::Kind::Mod);
    b.dependency = true;
    b.verdict = "Partly";
    b.skipped = {"x"};
    b.namespaces = {"b"};
    ASSERT_TRUE(content::write_installed_entries(std::vector{a, b}, instance));
    const std::string text = read(instance / "mod-browser.json");
    // The 16 characters are the opening brace, the line break, two spaces and the key up to its
    // bracket.
    EXPECT_EQ(text.substr(0, 16), "{\n  \"entries\": [");
    EXPECT_NE(text.find("\"title\": \"Café\""), std::string::npos);  // UTF-8, not escaped
    EXPECT_NE(text.find("\"page\": \"https://modrinth.com/x\",\n      \"dependency\": false\n    },"),
              std::string::npos)
        << text;
    // An unset verdict is left out of the JSON, not written as null.
    EXPECT_EQ(text.find("verdict\": null"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\"namespaces\": [\n        \"b\"\n      ]\n    }\n  ]\n}")) << text;
    EXPECT_EQ(content::read_installed_entries(instance), (std::vector{a, b}));

    // Writing an empty list replaces the record with an empty one; it doesn't delete the file.
    ASSERT_TRUE(content::write_installed_entries({}, instance));
    EXPECT_EQ(read(instance / "mod-browser.json"), "{\n  \"entries\": []\n}");
    // No temporary left, and no lock file: that one lives in the run folder while it is held.
    for (const auto& e : std::filesystem::directory_iterator(instance))
        EXPECT_EQ(e.path().filename(), "mod-browser.json") << e.path();
    EXPECT_FALSE(std::filesystem::exists(content::folder_lock_file(instance)));
}

TEST(InstalledRecord, TolerantReading) {
    support::TempDir dir;
    // The icon has the wrong type. It is ignored and the entry is kept, since an icon isn't
    // required.
    const std::string good = R"({"source": "modrinth", "project": "a", "slug": "a-slug", "title": "Title a",
        "kind": "resource-pack", "version": "v1", "number": "1.0", "file": "resourcepacks/a.zip",
        "checksum": "SHA-512:ab", "page": "https://modrinth.com/x", "icon": 3})";
    // Without a checksum the entry is dropped, and no warning is given for it.
    const std::string no_checksum = R"({"source": "modrinth", "project": "c", "slug": "c", "title": "C",
        "kind": "mod", "version": "v", "number": "1", "file": "mods/c.jar", "page": "p"})";
    // Complete in form, but its file lies outside the content folders. This is the kind of entry
    // that is reported by title.
    const std::string in_saves = R"({"source": "modrinth", "project": "w", "slug": "w", "title": "World pack",
        "kind": "data-pack", "version": "v", "number": "1", "file": "saves/x.zip", "checksum": "SHA-1:00", "page": "p"})";
    struct Case {
        std::string text;
        std::size_t kept;
        std::vector<std::string> warnings;
    };
    // The first row keeps one of three entries and warns about one. A repeated "entries" key or
    // text after the closing brace makes the whole file fail, so even its good entries are lost.
    const Case cases[] = {
        {"{\"entries\": [" + good + ", " + no_checksum + ", " + in_saves + "], \"other\": 1}", 1,
         {"mod-browser.json: left out World pack, whose file saves/x.zip isn't in a pack or mod folder"}},
        {"{\"entries\": [" + good + "], \"entries\": [" + good + "]}", 0, {}},
        {"{\"entries\": [" + good + "]} x", 0, {}},
        // The entries are sorted as soon as they are read, so a text that fails later still tells of those left out.
        {"{\"entries\": [" + in_saves + "], \"entries\": []}", 0,
         {"mod-browser.json: left out World pack, whose file saves/x.zip isn't in a pack or mod folder"}},
        {"{\"entries\": [" + in_saves + "]} x", 0,
         {"mod-browser.json: left out World pack, whose file saves/x.zip isn't in a pack or mod folder"}},
        {"{\"other\": []}", 0, {}},
        {"not json", 0, {}},
        {"{\"entries\": {}}", 0, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_atomically(dir / "mod-browser.json", c.text));
        std::vector<std::string> warnings;
        auto entries = content::read_installed_entries(dir.path(), [&](std::string_view l) { warnings.emplace_back(l); });
        EXPECT_EQ(entries.size(), c.kept) << c.text;
        // Compared as a whole list: the callback hears of entries left out, but not that the file
        // itself failed.
        EXPECT_EQ(warnings, c.warnings) << c.text;
        if (c.kept == 1) {
            EXPECT_EQ(entries[0], entry("a", "resourcepacks/a.zip"));
        }
    }
    // A missing record is the normal state of a new instance and reads as an empty list.
    std::filesystem::remove(dir / "mod-browser.json");
    EXPECT_TRUE(content::read_installed_entries(dir.path()).empty());
}

TEST(InstalledRecord, FailedWritesNameTheirPath) {
    support::TempDir dir;
    // A folder with something in it stands where the record should go, so the write can't put its
    // file there.
    std::filesystem::create_directories(dir / "blocked" / "mod-browser.json" / "inside");
    auto written = content::write_installed_entries({}, dir / "blocked");
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().message().starts_with((dir / "blocked" / "mod-browser.json").string() + ": "))
        << written.error().message();
    // No temporary left, and no lock file either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "blocked"), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(content::folder_lock_file(dir / "blocked")));

    ASSERT_TRUE(platform::write_atomically(dir / "file", "x"));
    // The parent is a plain file, so the instance folder can't be made. The error names that
    // folder, not the record that would have gone into it.
    written = content::write_installed_entries({}, dir / "file" / "instance");
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().message().starts_with((dir / "file" / "instance").string() + ": "))
        << written.error().message();
}

TEST(InstalledRecord, LookupAndContentPaths) {
    const std::vector<installed::Entry> entries = {entry("x", "resourcepacks/x.zip"), entry("a", "resourcepacks/a.zip")};
    auto second = entries;
    second[0].slug = "a";  // a slug of an earlier entry wins over a later project id
    // Both entries answer to "a", the first by slug and the second by project id. The list is
    // walked once and either field counts, so the order decides. The result points into the
    // caller's vector and is valid as long as that is.
    EXPECT_EQ(content::find_installed_entry(second, "a"), &second[0]);
    EXPECT_EQ(content::find_installed_entry(entries, "a-slug"), &entries[1]);
    // Letter case counts in the lookup, and no match gives null.
    EXPECT_EQ(content::find_installed_entry(entries, "A"), nullptr);

    // A content path is relative and names something inside one of the known folders. The bare
    // folder fails with or without its slash, as does a step up with "..", which could lead out of
    // it.
    for (auto yes : {"mods/a.jar", "torvane-native-mods/n.tvnmod", "shaderpacks/s.zip", "torvane-mods/m"})
        EXPECT_TRUE(content::is_content_path(yes)) << yes;
    for (auto no : {"mods", "mods/", "mods/../x", "saves/x.zip", "/mods/a", "config/a", "Mods/a"})
        EXPECT_FALSE(content::is_content_path(no)) << no;
}

TEST(InstalledRecord, UnreadableFileIsKeptAsideBeforeASaveReplacesIt) {
    support::TempDir dir;
    const auto file = dir / "mod-browser.json";
    const auto a = entry("a", "resourcepacks/a.zip");
    // Not JSON, then JSON that is no list of installed content.
    ASSERT_TRUE(platform::write_atomically(file, "{ not json"));
    // Reading is what sets the bad file aside. The save that follows can then replace it without
    // losing the player's text.
    EXPECT_TRUE(content::read_installed_entries(dir.path()).empty());
    EXPECT_EQ(read(dir / "mod-browser.json.broken"), "{ not json");
    ASSERT_TRUE(content::write_installed_entries(std::vector{a}, dir.path()));
    EXPECT_EQ(content::read_installed_entries(dir.path()), std::vector{a});
    EXPECT_EQ(read(dir / "mod-browser.json.broken"), "{ not json");

    ASSERT_TRUE(platform::write_atomically(file, R"({"entries": {}})"));
    // A save without a read first keeps it too.
    ASSERT_TRUE(content::write_installed_entries({}, dir.path()));
    // The earlier copy is untouched: the next free name, with -2 added, takes the new one.
    EXPECT_EQ(read(dir / "mod-browser.json.broken"), "{ not json");
    EXPECT_EQ(read(dir / "mod-browser.json.broken-2"), R"({"entries": {}})");
    EXPECT_EQ(read(file), "{\n  \"entries\": []\n}");
    // A file that reads needs no copy.
    ASSERT_TRUE(content::write_installed_entries(std::vector{a}, dir.path()));
    // The file replaced here was a valid empty record, so no third copy may appear.
    EXPECT_FALSE(std::filesystem::exists(dir / "mod-browser.json.broken-3"));
}

// The entries are read before the text fails, so the player hears of those
// left out first, then of the file that is kept aside.
TEST(InstalledRecord, EntriesLeftOutAreToldBeforeTheUnreadableFile) {
    support::TempDir dir;
    const std::string in_saves = R"({"source": "modrinth", "project": "w", "slug": "w", "title": "World pack",
        "kind": "data-pack", "version": "v", "number": "1", "file": "saves/x.zip", "checksum": "SHA-1:00", "page": "p"})";
    ASSERT_TRUE(platform::write_atomically(dir / "mod-browser.json", "{\"entries\": [" + in_saves + "]} x"));
    // No callback is passed this time, so the messages go to standard error and are caught there.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(content::read_installed_entries(dir.path()).empty());
    const auto err = testing::internal::GetCapturedStderr();
    const auto left_out = err.find("mod-browser.json: left out World pack, whose file saves/x.zip isn't in a pack or "
                                   "mod folder\n");
    const auto kept = err.find("could not be read");
    // Both positions must be real before they are compared: npos is the largest value and would
    // make the order check below pass by accident.
    ASSERT_NE(left_out, std::string::npos) << err;
    ASSERT_NE(kept, std::string::npos) << err;
    EXPECT_LT(left_out, kept) << err;
}
