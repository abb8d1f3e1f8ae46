/*
 * Checks the filters that pick records out of a list: imports by name, packs by kind, installed
 * entries by project or slug, and new search hits, along with the tabs of a project page. These
 * record filters return pointers into the caller's list, not copies, so the list has to stay alive
 * and unchanged while a result is in use. Only the pack test reads the disk, from a temporary
 * folder; the others build their records in memory.
 */
#include "list_steps/selections.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "support/scoped.hpp"

namespace list_steps {
namespace {

namespace fs = std::filesystem;

// The field comes as a member pointer, so one helper serves imports, packs and installed entries
// alike. It follows the pointers, so the list they point into must still exist.
template <class T>
std::vector<std::string> names_of(const std::vector<const T*>& kept, std::string T::*field) {
    std::vector<std::string> out;
    for (const auto* item : kept) out.push_back(item->*field);
    return out;
}

TEST(Selections, EntriesNamedMatchBytesExactly) {
    const auto of = [](std::string name, std::string source) {
        imports::FoundInstance f;
        f.name = std::move(name);
        f.source = std::move(source);
        return f;
    };
    // Two records share a name and differ in source, so comparing the sources shows which were
    // kept and in what order. The last name ends in a blank and must not match "Pack".
    const std::vector<imports::FoundInstance> found = {of("Pack", "Prism Launcher"), of("pack", "MultiMC"),
                                                       of("Pack", "ATLauncher"), of("Pack ", "MultiMC")};
    struct Case {
        std::string name;
        std::vector<std::string> sources;
    } cases[] = {
        {"Pack", {"Prism Launcher", "ATLauncher"}},  // both of the same name, in order
        {"pack", {"MultiMC"}},                       // letter case counts
        {"PACK", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names_of(entries_named(found, c.name), &imports::FoundInstance::source), c.sources) << c.name;
    // The references are the input's own records.
    EXPECT_EQ(entries_named(found, "pack").front(), &found[1]);
}

TEST(Selections, PacksByKindsThenOfKind) {
    support::TempDir dir;
    // The parent folders are made first because a stream doesn't create them. The unnamed stream
    // closes at the end of its statement, so the bytes are written before the folder is listed.
    const auto put = [](const fs::path& file, std::string_view bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    };
    // Written before a-ground but expected after it: the listing goes by name, not by creation.
    put(dir / "resourcepacks" / "b-sky" / "pack.mcmeta", R"({"pack":{"description":"x"}})");
    put(dir / "resourcepacks" / "a-ground" / "pack.mcmeta", R"({"pack":{"description":"x"}})");
    // For a shader pack a folder named shaders inside is enough; it needs no pack.mcmeta.
    fs::create_directories(dir / "shaderpacks" / "glow" / "shaders");
    using packs::PackKind;
    const auto listed = [&](std::vector<PackKind> kinds) {
        std::vector<std::string> out;
        for (const auto& row : packs_by_kinds(dir.path(), kinds)) out.push_back(row.name);
        return out;
    };
    // Each kind in the order asked, each as its folder lists it.
    EXPECT_EQ(listed({every_pack_kind[0], every_pack_kind[1]}), (std::vector<std::string>{"a-ground", "b-sky", "glow"}));
    EXPECT_EQ(listed({PackKind::Shader, PackKind::Resource}), (std::vector<std::string>{"glow", "a-ground", "b-sky"}));
    EXPECT_EQ(listed({PackKind::Shader}), (std::vector<std::string>{"glow"}));
    EXPECT_TRUE(listed({}).empty());
    // A missing instance folder gives an empty list, not an error.
    EXPECT_TRUE(packs_by_kinds(dir / "missing", every_pack_kind).empty());

    // Kept in a variable because packs_of_kind returns pointers into it.
    const auto all = packs_by_kinds(dir.path(), every_pack_kind);
    EXPECT_EQ(names_of(packs_of_kind(all, PackKind::Resource), &packs::PackRow::name),
              (std::vector<std::string>{"a-ground", "b-sky"}));
    EXPECT_EQ(names_of(packs_of_kind(all, PackKind::Shader), &packs::PackRow::name), (std::vector<std::string>{"glow"}));
    // The first two rows are both resource packs, so the shader pack lies outside the span.
    EXPECT_TRUE(packs_of_kind(std::span(all).first(2), PackKind::Shader).empty());
}

TEST(Selections, InstalledMatchingProjectOrSlug) {
    const auto entry = [](std::string project, std::string slug) {
        installed::Entry e;
        e.project = std::move(project);
        e.slug = std::move(slug);
        return e;
    };
    // The third entry has the first one's slug as its project, so a search for sodium must find
    // both.
    const std::vector<installed::Entry> entries = {entry("AANobbMI", "sodium"), entry("P7dR8mSH", "fabric-api"),
                                                   entry("sodium", "other")};
    // No text and an empty text differ: the first keeps all entries, the second is compared like
    // other texts and fits none.
    struct Case {
        std::optional<std::string> text;
        std::vector<std::string> projects;
    } cases[] = {
        {std::nullopt, {"AANobbMI", "P7dR8mSH", "sodium"}},  // no text: every entry
        {"sodium", {"AANobbMI", "sodium"}},                  // the slug of one, the project of another
        {"fabric-api", {"P7dR8mSH"}},                        // the slug alone
        {"P7dR8mSH", {"P7dR8mSH"}},
        {"Sodium", {}},                                      // exactly
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names_of(installed_matching(entries, c.text), &installed::Entry::project), c.projects)
            << c.text.value_or("(none)");
}

// A search page's hits that a jar check settles: mods of Modrinth or
// CurseForge that work or port, none of the registry whatever its fit, none
// already listed, each once.
TEST(Selections, NewSearchHitsAreModsAJarCheckSettles) {
    using content::SourceId;
    // The loaders travel in the hit's categories, which is also where the resource pack's
    // "minecraft" and the "datapack" entry go.
    const auto hit = [](std::string id, SourceId source, installed::Kind kind, std::vector<std::string> loaders,
                        std::vector<std::string> versions) {
        content::ModrinthHit h;
        h.id = std::move(id);
        h.source = source;
        h.kind = kind;
        h.categories = std::move(loaders);
        h.versions = std::move(versions);
        return h;
    };
    const auto mod = installed::Kind::Mod;
    // Dropped are the hit for 1.16.5, the one whose only category is datapack, both registry hits,
    // the resource pack, the one already listed and the second Modrinth "ports". The CurseForge
    // "ports" stays, because a hit is known by its source and id together.
    const std::vector<content::ModrinthHit> page = {
        hit("ports", SourceId::Modrinth, mod, {"fabric"}, {"1.21.4"}),
        hit("works", SourceId::Modrinth, mod, {"torvane"}, {"26.3"}),
        hit("old", SourceId::Modrinth, mod, {"fabric"}, {"1.16.5"}),
        hit("no-loader", SourceId::Modrinth, mod, {"datapack"}, {"1.21.4"}),
        hit("curse", SourceId::CurseForge, mod, {"forge"}, {"1.21.1"}),
        hit("registry-ports", SourceId::Torvane, mod, {"fabric"}, {"1.21.4"}),
        hit("registry-works", SourceId::Torvane, mod, {"torvane"}, {"26.3"}),
        hit("pack", SourceId::Modrinth, installed::Kind::ResourcePack, {"minecraft"}, {"1.21.4"}),
        hit("listed", SourceId::Modrinth, mod, {"fabric"}, {"1.21.4"}),
        hit("ports", SourceId::Modrinth, mod, {"fabric"}, {"1.21.4"}),
        hit("ports", SourceId::CurseForge, mod, {"fabric"}, {"1.21.4"}),
    };
    // The CurseForge key matches nothing on this page, which must not disturb the result.
    const auto kept = new_search_hits(page, {{SourceId::Modrinth, "listed"}, {SourceId::CurseForge, "other"}});
    std::vector<SearchHitKey> keys;
    for (const auto* k : kept) keys.emplace_back(k->source, k->id);
    EXPECT_EQ(keys, (std::vector<SearchHitKey>{{SourceId::Modrinth, "ports"},
                                               {SourceId::Modrinth, "works"},
                                               {SourceId::CurseForge, "curse"},
                                               {SourceId::CurseForge, "ports"}}));
    EXPECT_EQ(kept.front(), &page.front()) << "the page's own records";
    // Feeding the kept keys back, plus the one listed before, must leave nothing new. A caller
    // that adds its keys after a page can therefore meet the same page again without doubling its
    // hits.
    std::set<SearchHitKey> all(keys.begin(), keys.end());
    all.insert({SourceId::Modrinth, "listed"});
    EXPECT_TRUE(new_search_hits(page, all).empty()) << "a page whose hits are all listed adds nothing";
}

TEST(Selections, ProjectTabsKeepGalleryUntilDetailsSayNone) {
    using T = ProjectTab;
    // An absent count means not known yet and keeps the gallery, so the tab doesn't appear late;
    // only a known 0 removes it.
    struct Case {
        std::optional<std::size_t> pictures;
        std::vector<ProjectTab> tabs;
    } cases[] = {
        {std::nullopt, {T::Description, T::Gallery, T::Versions}},  // details not arrived yet
        {0, {T::Description, T::Versions}},
        {1, {T::Description, T::Gallery, T::Versions}},
        {12, {T::Description, T::Gallery, T::Versions}},
    };
    // The 99 only labels the case without a count in a failure message; no other case uses that
    // number.
    for (const auto& c : cases) EXPECT_EQ(project_tabs(c.pictures), c.tabs) << c.pictures.value_or(99);
    EXPECT_EQ(project_tab_label(T::Description), "Description");
    EXPECT_EQ(project_tab_label(T::Gallery), "Gallery");
    EXPECT_EQ(project_tab_label(T::Versions), "Versions");
}

}  // namespace
}  // namespace list_steps
