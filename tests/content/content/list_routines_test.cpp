// The list steps of installed content, the registry's search and pages, and
// Modrinth's replies, each against a table of the cases its rule decides.
#include <gtest/gtest.h>

#include <memory>

#include "content/installed_lists.hpp"
#include "content/modrinth_lists.hpp"
#include "content/registry_lists.hpp"
#include "content/registry_source.hpp"
#include "json/reader.hpp"
#include "support/registry_fixture/registry_fixture.hpp"

namespace {

using shared_enums::SourceId;
using torvane_mods::Capability;

// A text that doesn't parse is reported without ending the test, as ASSERT can't be used in a
// function that returns a value. The caller then goes on with a default value.
json::Value parse(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    return value ? std::move(*value) : json::Value();
}

// Sets the source, the project and the file and leaves the rest at its defaults, so entries
// compare equal exactly when these three do.
installed::Entry entry(SourceId source, std::string project, std::string file) {
    installed::Entry e;
    e.source = source;
    e.project = std::move(project);
    e.file = std::move(file);
    return e;
}

// The id abc occurs under two sources and in two folders, so a removal that looked at too little
// would take too much. Each step works on a fresh copy of the list.
TEST(InstalledLists, RemovalsTakeOnlyTheirProjectAndKeepTheRestInOrder) {
    const std::vector<installed::Entry> start = {entry(SourceId::Modrinth, "abc", "mods/1.jar"),
                                                 entry(SourceId::Torvane, "abc", "mods/2.tvmod"),
                                                 entry(SourceId::Modrinth, "xyz", "mods/3.jar"),
                                                 entry(SourceId::Torvane, "abc", "resourcepacks/4.zip")};
    auto by_source = start;
    // Source and project both have to match: entry 0 goes, while entries 1 and 3 have the same id
    // from another source and stay.
    content::drop_entries_of_project(by_source, SourceId::Modrinth, "abc");
    EXPECT_EQ(by_source, (std::vector{start[1], start[2], start[3]}));

    auto registry = start;
    // The counterpart for the registry takes the Torvane entries of the id in whatever folder they
    // lie, here mods and resourcepacks, and leaves the Modrinth one.
    content::drop_registry_entries(registry, "abc");
    EXPECT_EQ(registry, (std::vector{start[0], start[2]}));

    auto nothing = start;
    // No entry comes from this source, so the list must come out as it went in.
    content::drop_entries_of_project(nothing, SourceId::CurseForge, "abc");
    EXPECT_EQ(nothing, start);

    // Kept copies are matched by project alone: a came from Modrinth and c from Torvane, and both
    // go because both belong to abc.
    std::vector<installed::auto_::Kept> kept = {{start[0], "a", 1}, {start[2], "b", 2}, {start[1], "c", 3}};
    content::drop_kept_of_project(kept, "abc");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].copy, "b");
}

TEST(InstalledLists, ModsFileLinesDropOnlyTheKeyOfTheMod) {
    // The key is what stands before the first colon, without the white space around it. mod.abcd
    // and mod.ab only resemble it, and the bare mod.abc has no colon and so no key. The text also
    // has a line ending in CR LF and a last line without an end.
    const std::string text = "mod.abc:true\n  mod.abc : false\nmod.abcd:true\nmod.ab:true\nmod.abc\n# a note\n"
                             "other:1\r\nlast";
    // The lines come back as views, so the text is kept in a variable that outlives them.
    const auto lines = content::mods_file_lines_except(text, "abc");
    EXPECT_EQ(lines, (std::vector<std::string_view>{"mod.abcd:true", "mod.ab:true", "mod.abc", "# a note", "other:1",
                                                    "last"}));
    // An empty text has no lines at all, not one empty line.
    EXPECT_TRUE(content::mods_file_lines_except("", "abc").empty());
    // A value with a colon of its own is judged by the first colon only.
    EXPECT_TRUE(content::mods_file_lines_except("mod.abc:a:b\n", "abc").empty());
    // White space beyond ASCII around the key is trimmed as well (no-break and ideographic spaces).
    EXPECT_TRUE(content::mods_file_lines_except("\u00a0mod.abc\u3000:true\n\tmod.abc\v:false", "abc").empty());
    // U+00E9 is a letter and not white space, so it makes the first key a different one. The
    // ideographic space is trimmed, and that line goes. Trimming serves only the comparison: the
    // lines that stay keep their inner and leading spaces.
    EXPECT_EQ(content::mods_file_lines_except("mod.abc\u00e9:true\nmod.abc\u3000:x\nmod.abcd :x\n mod.abc\nmod.xbc:1", "abc"),
              (std::vector<std::string_view>{"mod.abc\u00e9:true", "mod.abcd :x", " mod.abc", "mod.xbc:1"}));
}

// The text is split at its dots and each part is read as an unsigned 32-bit number with at most
// one plus sign in front. A part that can't be read becomes 0, so the number of parts stays right.
TEST(InstalledLists, VersionNumberParts) {
    struct Case {
        std::string_view text;
        std::vector<std::uint32_t> parts;
    };
    // In "1..2" the empty middle part counts as 0. 4294967295 is the largest value that fits, and
    // 9999999999 becomes 0 and doesn't wrap round. "12a" is 0 and not 12, because the whole part
    // has to be a number.
    const Case cases[] = {
        {"1.21.4", {1, 21, 4}}, {"26.3", {26, 3}}, {"1.x", {1, 0}},    {"1..2", {1, 0, 2}},
        {"", {0}},              {"9999999999", {0}}, {"+7", {7}},      {"+", {0}},
        {"-1", {0}},            {"4294967295", {4294967295u}},           {"12a.3", {0, 3}},
        {"++7", {0}},           {"1.", {1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(content::version_number_parts(c.text), c.parts) << c.text;
}

TEST(RegistryLists, RatingsKeepOnlyAveragesFromOneToFiveWithWholeCountsAndModIds) {
    // Averages of exactly 1 and 5 still count. A count has to be a positive integer as written, so
    // 3.0 is refused although its value is whole, and numbers in quotes don't count. The last
    // three keys fail as ids: a capital letter, a hyphen and too great a length.
    const auto document = parse(R"({
        "low": {"average": 0.5, "count": 3},
        "one": {"average": 1, "count": 3},
        "five": {"average": 5.0, "count": 2},
        "high": {"average": 5.5, "count": 3},
        "zero": {"average": 3, "count": 0},
        "fraction": {"average": 3, "count": 3.0},
        "negative": {"average": 3, "count": -1},
        "text": {"average": "4", "count": 3},
        "no_count": {"average": 4},
        "Ab": {"average": 4, "count": 3},
        "a-b": {"average": 4, "count": 3},
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa": {"average": 4, "count": 3}
    })");
    // The table holds the count first and the average second, the reverse of the document. The
    // entry for one is there beforehand to show that a new rating replaces the old: {1, 2.0}
    // becomes {3, 1.0}.
    content::RatingTable table = {{"one", {1, 2.0f}}};
    content::fold_registry_ratings(*document.as_object(), table);
    EXPECT_EQ(table, (content::RatingTable{{"one", {3, 1.0f}}, {"five", {2, 5.0f}}}));
    // A 64-character id is still a mod id.
    content::RatingTable longest;
    // The parsed document is a temporary that lasts until the end of this statement, which is long
    // enough for the call that reads its object.
    content::fold_registry_ratings(
        *parse(R"({"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa": {"average": 4, "count": 1}})")
             .as_object(),
        longest);
    EXPECT_EQ(longest.size(), 1u);
}

// The same date is given to versions unless a test asks for another, so dates play no part where
// they aren't the subject.
torvane_mods::Version version(std::string game, std::string file, std::vector<Capability> capabilities = {},
                              std::string published = "2025-01-01") {
    torvane_mods::Version v;
    v.version = "1.0";
    v.game = std::move(game);
    v.file.name = std::move(file);
    v.capabilities = std::move(capabilities);
    v.published = std::move(published);
    return v;
}

// The name is the id again, so a text search can find a project by its id.
torvane_mods::Project project(std::string id, std::string kind, std::vector<torvane_mods::Version> versions) {
    torvane_mods::Project p;
    p.id = std::move(id);
    p.name = p.id;
    p.kind = torvane_mods::ContentKind::from_text(std::move(kind));
    p.versions = std::move(versions);
    return p;
}

// Turns the found pointers into ids, which can be compared with a plain list and are readable when
// a test fails.
std::vector<std::string> ids_of(const std::vector<const torvane_mods::Project*>& found) {
    std::vector<std::string> ids;
    for (const auto* p : found) ids.push_back(p->id);
    return ids;
}

// One index holds a project for each reason to be let in or left out, and the searches differ only
// in kind, text and categories.
TEST(RegistryLists, FilterFindsWhatTheGameLoadsOfTheAskedKind) {
    auto index = std::make_shared<torvane_mods::Index>();
    // For mods, storage is left out for its capability, though the native mod with the same one is
    // let in. elsewhere has no version for 26.3, while later_fits needs only one that fits among
    // its two. texture is of a kind that none of the searches below returns.
    index->projects = {
        project("native", "native-mod", {version("26.3", "native.tvnmod", {Capability::Storage})}),
        project("texture", "texture", {version("26.3", "t.zip")}),
        project("storage", "mod", {version("26.3", "s.tvmod", {Capability::Storage})}),
        project("registries", "mod", {version("26.3", "r.tvmod", {Capability::Registries})}),
        project("plain", "mod", {version("26.3", "p.tvmod")}),
        project("elsewhere", "mod", {version("26.2", "e.tvmod"), version("1.21", "e.tvmod")}),
        project("later_fits", "mod", {version("26.2", "l.tvmod"), version("26.3", "l.tvmod")}),
        project("pack", "resourcepack", {version("26.3", "pack.zip")}),
    };
    // Positions 2 and 3 are storage and registries. The categories are set before the search texts
    // are folded, so the texts are made from the finished index.
    index->projects[2].categories = {"tech"};
    index->projects[3].categories = {"tech", "magic"};
    const content::SearchableIndex searchable{index, content::fold_search_texts(*index)};

    auto mods = content::new_mod_search("", installed::Kind::Mod);
    EXPECT_EQ(ids_of(content::filter_registry_projects(searchable, mods)),
              (std::vector<std::string>{"native", "registries", "plain", "later_fits"}));
    // The switch must not change this result: what the game can't load stays out.
    mods.show_everything = true;
    EXPECT_EQ(ids_of(content::filter_registry_projects(searchable, mods)),
              (std::vector<std::string>{"native", "registries", "plain", "later_fits"}));

    // registries has both categories. storage has only tech and is out for its capability in any
    // case, and the other mods have none.
    auto both = content::new_mod_search("", installed::Kind::Mod);
    both.categories = {"tech", "magic"};
    EXPECT_EQ(ids_of(content::filter_registry_projects(searchable, both)), std::vector<std::string>{"registries"});

    // The search text is in capitals and the name is not, so the match has to ignore case.
    auto packs = content::new_mod_search("PACK", installed::Kind::ResourcePack);
    EXPECT_EQ(ids_of(content::filter_registry_projects(searchable, packs)), std::vector<std::string>{"pack"});
    for (auto kind : {installed::Kind::Modpack, installed::Kind::Shader, installed::Kind::DataPack})
        for (const auto* p : content::filter_registry_projects(searchable, content::new_mod_search("", kind)))
            EXPECT_NE(p->id, "texture");
}

TEST(RegistryLists, DateKeysCompareAsBytesThenDownloadsThenPlace) {
    // As bytes "2025-10-01" is the smaller text: '1' comes before '9'.
    auto both = project("both", "mod", {version("26.3", "a", {}, "2025-9-30"), version("26.3", "a", {}, "2025-10-01")});
    // Of one project's two dates, the first is the smaller text and the last is the larger,
    // whatever the calendar says.
    EXPECT_EQ(content::first_published_keys(std::vector<const torvane_mods::Project*>{&both})[0].published,
              "2025-10-01");
    EXPECT_EQ(content::last_published_keys(std::vector<const torvane_mods::Project*>{&both})[0].published, "2025-9-30");

    auto october = project("october", "mod", {version("26.3", "o", {}, "2025-10-01")});
    auto b = project("b", "mod", {version("26.3", "b", {}, "2025-9-30")});
    auto c = project("c", "mod", {version("26.3", "c", {}, "2025-9-30")});
    auto more = project("more", "mod", {version("26.3", "m", {}, "2025-9-30")});
    auto none = project("none", "mod", {});
    b.downloads = 5;
    c.downloads = 5;
    more.downloads = 9;
    // A key's position is the index in this list: none 0, october 1, b 2, c 3, more 4.
    const std::vector<const torvane_mods::Project*> selected = {&none, &october, &b, &c, &more};
    auto keys = content::first_published_keys(selected);
    // Without versions the date is empty text, which is smaller than every other text, so the
    // project ends up behind those with a date.
    EXPECT_EQ(keys[0].published, "");
    // std::sort may swap elements that compare equal. It can't here, because the position decides
    // when date and downloads are the same, as for b and c with 5 each.
    std::ranges::sort(keys, content::newer_key);
    std::vector<std::size_t> order;
    for (const auto& k : keys) order.push_back(k.position);
    // 2025-9-30 first (more downloads first, then the selection's order), then 2025-10-01, then no versions.
    EXPECT_EQ(order, (std::vector<std::size_t>{4, 2, 3, 1, 0}));
}

TEST(RegistryLists, TagsAndOwnerLinksFollowTheirNameRules) {
    // A tag may end in a hyphen but not start with one. It has lower-case letters and digits, no
    // underscore, and is at most 24 characters long, so the one with 25 is dropped.
    const std::vector<std::string> tags = {"-fun", "fun-", "Fun", std::string(24, 'a'), std::string(25, 'a'), "",
                                           "a_b", "ok9"};
    EXPECT_EQ(content::valid_registry_tags(tags),
              (std::vector<std::string_view>{"fun-", std::string_view(tags[3]), "ok9"}));

    // Owners follow a different rule from tags: no hyphen at either end and no two in a row, at
    // most 39 characters, and neither underscores nor dots.
    const std::vector<std::string> owners = {"a-b", "-ab", "ab-", "a--b", std::string(39, 'x'), std::string(40, 'y'),
                                             "", "a_b", "a.b"};
    // The project's own links come first in their order, followed by one for each valid owner,
    // with @ in front of the name. Invalid owners are left out without an error.
    const auto links = content::registry_project_links({{"Source", "s"}, {"Page", "p"}}, owners);
    const auto& github = content::registry_addresses().github;
    EXPECT_EQ(links, (std::vector<content::Link>{{"Source", "s"},
                                                 {"Page", "p"},
                                                 {"@a-b", github + "/a-b"},
                                                 {"@" + owners[4], github + "/" + owners[4]}}));
    // Without owners only the project's own links remain.
    EXPECT_EQ(content::registry_project_links({{"Source", "s"}}, {}), (std::vector<content::Link>{{"Source", "s"}}));
}

TEST(RegistryLists, CapabilityLinesAndVersionGames) {
    // The vector starts with a line because capability_lines adds to what is there and doesn't
    // clear it.
    std::vector<std::string> lines = {"Made by Torvane"};
    // A capability asked for twice gives its line twice: repeats aren't merged at this step.
    const Capability asked[] = {Capability::Render, Capability::Chat, Capability::Chat};
    content::capability_lines(lines, asked);
    EXPECT_EQ(lines, (std::vector<std::string>{"Made by Torvane", "May draw on your screen, shake and zoom the camera",
                                               "May show you chat messages", "May show you chat messages"}));

    const std::vector<torvane_mods::Version> versions = {version("26.3", "a"), version("26.3", "b"),
                                                         version("26.3", "c")};
    // There is one game for each version, repeats included, so the result can be matched to the
    // versions by index.
    EXPECT_EQ(content::version_games(versions), (std::vector<std::string>{"26.3", "26.3", "26.3"}));
    torvane_mods::Version needs;
    // Only the first field of each requirement, its id, ends up in the list.
    needs.requires_ = {{"x", "1", ""}, {"y", "2", ""}};
    EXPECT_EQ(content::requirement_ids(needs.requires_), (std::vector<std::string>{"x", "y"}));
}

TEST(ModrinthLists, ListedVersionsByStatus) {
    // A status that is absent or isn't text counts as listed. One that is text has to match
    // exactly, so "Listed" with a capital is dropped like a draft. A version also needs its list
    // of files and an id that is text.
    const auto reply = parse(R"([
        {"id": "listed", "status": "listed", "files": []},
        {"id": "absent", "files": []},
        {"id": "capital", "status": "Listed", "files": []},
        {"id": "number", "status": 5, "files": []},
        {"id": "draft", "status": "draft", "files": []},
        {"id": "no_files", "status": "listed"},
        {"id": 7, "files": []}
    ])");
    std::vector<std::string> ids;
    for (const auto& v : content::modrinth_listed_versions(&reply)) ids.push_back(v.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"listed", "absent", "number"}));
    // No reply at all gives an empty list, and so does the single object below, since only an
    // array is read as versions.
    EXPECT_TRUE(content::modrinth_listed_versions(nullptr).empty());
    const auto object = parse(R"({"id": "x", "files": []})");
    EXPECT_TRUE(content::modrinth_listed_versions(&object).empty());
}

TEST(ModrinthLists, TeamMembersOwnersFirstOnceSorted) {
    // Only "Owner" spelt this way ranks as an owner, so bob is sorted with the ordinary members. A
    // member without a role still counts, but one without a user or with a name that isn't text is
    // left out.
    const auto reply = parse(R"([
        {"role": "Maintainer", "user": {"username": "alice"}},
        {"role": "Owner", "user": {"username": "zed"}},
        {"role": "owner", "user": {"username": "bob"}},
        {"role": "Owner", "user": {"username": "carl"}},
        {"role": "Owner"},
        {"user": {"username": 3}},
        {"user": {"username": "dora"}}
    ])");
    auto members = content::modrinth_team_members(&reply);
    // Each member is a pair whose first part puts owners in front, so plain sorting gives carl and
    // zed, then alice, bob and dora, by name within each group.
    std::ranges::sort(members);
    std::vector<std::string> names;
    for (auto& [_, name] : members) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"carl", "zed", "alice", "bob", "dora"}));
}

TEST(ModrinthLists, CategoriesIconsAndFacets) {
    // Only tech passes. fabric is a loader, pixel belongs to another type, lost has no type, and
    // the type of odd is not text.
    const auto categories = parse(R"([
        {"name": "tech", "project_type": "mod", "header": "categories"},
        {"name": "fabric", "project_type": "mod", "header": "loaders"},
        {"name": "pixel", "project_type": "resourcepack"},
        {"name": "lost"},
        {"name": "odd", "project_type": 2}
    ])");
    const std::vector<std::string> loaders = {"fabric"};
    const auto mod = content::modrinth_categories_of_type(&categories, "mod", loaders);
    ASSERT_EQ(mod.size(), 1u);
    EXPECT_EQ(mod[0].name, "tech");

    // A pair needs an id and an address that are both text and not empty. Each of the other four
    // entries breaks this in one way.
    const auto icons = parse(R"([
        {"id": "a", "icon_url": "https://i/a.png"}, {"id": "b", "icon_url": null}, {"icon_url": "https://i/c.png"},
        {"id": "", "icon_url": "https://i/d.png"}, {"id": "e", "icon_url": ""}
    ])");
    EXPECT_EQ(content::modrinth_icon_pairs(&icons), (std::vector<std::pair<std::string, std::string>>{
                                                        {"a", "https://i/a.png"}}));

    const std::string_view two[] = {"quilt", "fabric"};
    // The order of the loaders is kept, and each becomes a facet of its own.
    EXPECT_EQ(content::loader_category_facets(two), (std::vector<std::string>{"categories:quilt", "categories:fabric"}));
    EXPECT_TRUE(content::loader_category_facets({}).empty());
}

TEST(ModrinthLists, DataPackSearchPointsHitsAtTheirDataPackPage) {
    // The reply calls the project a mod in both searches below. The second hit has no project id
    // and is dropped, as there would be nothing to install it by.
    const auto hits = parse(R"([
        {"project_id": "p1", "project_type": "mod", "slug": "abc"},
        {"project_type": "mod", "slug": "no-id"}
    ])");
    // The kind searched for decides the page: the same hit leads to /datapack/abc here and to
    // /mod/abc in the mod search.
    const auto datapacks = content::modrinth_search_hits(&hits, content::new_mod_search("", installed::Kind::DataPack));
    ASSERT_EQ(datapacks.size(), 1u);
    EXPECT_TRUE(datapacks[0].page.ends_with("/datapack/abc")) << datapacks[0].page;
    const auto mods = content::modrinth_search_hits(&hits, content::new_mod_search("", installed::Kind::Mod));
    ASSERT_EQ(mods.size(), 1u);
    EXPECT_TRUE(mods[0].page.ends_with("/mod/abc")) << mods[0].page;
}

}  // namespace

TEST(RegistrySource, AHitKeepsOnlyAnIconAddressTheImageRuleAccepts) {
    // An address is kept if it uses https, is on an accepted host and has no space in it. The
    // second, third and fourth rows each break one of these, and an empty address is treated like
    // none.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"https://cdn.modrinth.com/data/a/icon.png", "https://cdn.modrinth.com/data/a/icon.png"},
        {"http://cdn.modrinth.com/data/a/icon.png", std::nullopt},
        {"https://example.com/icon.png", std::nullopt},
        {"https://cdn.modrinth.com/data/a b.png", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [icon, kept] : cases) {
        auto project = registry_fixture::project("a", "mod");
        project.icon = icon;
        const auto hit = content::registry_hit(project);
        // A refused icon costs the project only its picture: the hit itself is still returned.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->icon_url, kept) << icon.value_or("none");
    }
}
