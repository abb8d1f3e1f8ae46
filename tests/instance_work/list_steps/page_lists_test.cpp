/*
 * Checks the rows of a version list, and a few fixed lists and matches used by pages. The version
 * tests build a short manifest and a request with the helpers below, then compare the titles or
 * whole rows that come back. Rows keep the manifest's order, so the sample lists are left unsorted
 * on purpose to show it.
 */
#include "list_steps/page_lists.hpp"

#include <gtest/gtest.h>

#include "json/reader.hpp"

namespace list_steps {
namespace {

using minecraft_versions::ManifestVersion;
using minecraft_versions::VersionKind;

ManifestVersion version(std::string id, VersionKind kind, std::string released = "2024-04-03T12:00:00+00:00") {
    ManifestVersion v;
    v.id = std::move(id);
    v.kind = kind;
    v.released = std::move(released);
    return v;
}

// The defaults let a case name only what it tests: up to 60 rows and no chosen version.
VersionRowRequest ask(std::string search, bool snapshots, bool old, std::size_t limit = 60,
                      std::optional<std::string> chosen = std::nullopt) {
    VersionRowRequest r;
    r.search = std::move(search);
    r.snapshots = snapshots;
    r.old = old;
    r.limit = limit;
    r.chosen = std::move(chosen);
    return r;
}

// A row's title is the bare version id, without the mc- prefix that its own id carries.
std::vector<std::string> ids(const std::vector<VersionRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.title);
    return out;
}

}  // namespace

TEST(VersionRows, KindsSearchAndTheLimit) {
    const std::vector<ManifestVersion> list = {
        version("24w14a", VersionKind::snapshot), version("1.20.5", VersionKind::release),
        version("24W14B", VersionKind::snapshot), version("b1.7.3", VersionKind::old_beta),
        version("a1.2.6", VersionKind::old_alpha), version("1.14", VersionKind::release),
    };
    struct Case {
        const char* name;
        VersionRowRequest request;
        std::vector<std::string> listed;
    };
    // Releases are listed whatever the switches say. Snapshots and old versions each have their
    // own switch, and old covers both beta and alpha. A search narrows what the switches let
    // through and never brings a hidden kind back, so w14 finds nothing while snapshots are off.
    const Case cases[] = {
        {"releases only", ask("", false, false), {"1.20.5", "1.14"}},
        {"old ones in their places", ask("", false, true), {"1.20.5", "b1.7.3", "a1.2.6", "1.14"}},
        {"w14 needs snapshots", ask("w14", false, true), {}},
        {"w14 with snapshots, any case", ask("w14", true, false), {"24w14a", "24W14B"}},
        {"the id alone is searched", ask("release", true, true), {}},
        {"1.14 is in 1.14 only", ask("1.14", false, false), {"1.14"}},
        {"the limit counts rows kept", ask("", true, true, 3), {"24w14a", "1.20.5", "24W14B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(version_rows(list, c.request)), c.listed) << c.name;

    std::vector<ManifestVersion> many;
    // Seventy releases against the request's limit of 60: the rows stop at 1.59.
    for (int i = 0; i < 70; ++i) many.push_back(version("1." + std::to_string(i), VersionKind::release));
    const auto rows = version_rows(many, ask("", false, false));
    ASSERT_EQ(rows.size(), 60U);
    EXPECT_EQ(rows.back().title, "1.59");
}

TEST(VersionRows, EachRowReadsItsKindAndDate) {
    // A row shows the first ten bytes of the release time. An empty text and the four bytes of
    // 2010 are too short. In the beta's text nine bytes come before a two-byte letter, so a cut at
    // ten would split it. All three rows show no date but keep the separator.
    const std::vector<ManifestVersion> list = {
        version("1.20.5", VersionKind::release), version("24w14a", VersionKind::snapshot, ""),
        version("b1.7.3", VersionKind::old_beta, "2011-07-0\xc3\xa9"), version("a1.2.6", VersionKind::old_alpha, "2010"),
    };
    const auto rows = version_rows(list, ask("", true, true, 60, "1.20.5"));
    const std::vector<VersionRow> expected = {
        {"mc-1.20.5", "1.20.5", "Release \u00b7 2024-04-03", true},
        {"mc-24w14a", "24w14a", "Snapshot \u00b7 ", false},
        {"mc-b1.7.3", "b1.7.3", "Beta \u00b7 ", false},  // the tenth byte is inside a character
        {"mc-a1.2.6", "a1.2.6", "Alpha \u00b7 ", false},
    };
    EXPECT_EQ(rows, expected);
    // Only the very id is chosen.
    EXPECT_FALSE(version_rows(list, ask("", false, false))[0].selected);
    // Snapshots are on so that row 1 is 24w14a. Letter case is ignored when searching but counts
    // for the chosen id.
    EXPECT_FALSE(version_rows(list, ask("", true, false, 60, "24W14A"))[1].selected);
}

TEST(PageLists, LoadersPlacesAndPaletteMatches) {
    using shared_enums::LoaderKind;
    EXPECT_EQ(offered_loaders(),
              (std::vector<LoaderKind>{LoaderKind::Fabric, LoaderKind::Quilt, LoaderKind::Neoforge, LoaderKind::Forge}));

    // Items stand 1.5 apart and are centred on 0: three give -1.5, 0 and 1.5, two give -0.75 and
    // 0.75. Only the middle one of three gets a depth of -0.4; a pair has no middle, so both stay
    // at 0.
    EXPECT_EQ(set_thumbnail_places(3), (std::vector<ItemPlace>{{-1.5F, 0, 0}, {0, 0, -0.4F}, {1.5F, 0, 0}}));
    EXPECT_EQ(set_thumbnail_places(2), (std::vector<ItemPlace>{{-0.75F, 0, 0}, {0.75F, 0, 0}}));
    EXPECT_TRUE(set_thumbnail_places(0).empty());

    // An empty query fits everything. The title and the detail are lower-cased for the comparison
    // but the query is not, so a caller must pass it in lower case already.
    EXPECT_TRUE(palette_entry_matches("Open Versions", "Go to the page", ""));
    EXPECT_TRUE(palette_entry_matches("Open Versions", "Go to the page", "versions"));
    EXPECT_TRUE(palette_entry_matches("Open Versions", "Go to the page", "page"));  // the detail alone
    EXPECT_FALSE(palette_entry_matches("Open Versions", "Go to the page", "zzz"));
    EXPECT_FALSE(palette_entry_matches("Open Versions", "", "VERSIONS"));  // the palette lower-cases the query
}

}  // namespace list_steps
