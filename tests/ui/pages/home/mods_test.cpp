#include <gtest/gtest.h>

#include "home/mods.hpp"

namespace home {
namespace {

TEST(HomeMods, HeaderCountsEveryRow) {
    EXPECT_EQ(mods_header(1, "Pack"), "1 mod in Pack");
    EXPECT_EQ(mods_header(2, "Pack"), "2 mods in Pack");
    EXPECT_EQ(mods_header(0, "Pack"), "0 mods in Pack");
}

// The filter is trimmed and compared in lower case on both sides (Unicode
// rules); the rows it keeps stay in their order.
TEST(HomeMods, FilterKeepsTitlesHoldingItInAnyCase) {
    const std::vector<std::string> titles{"Fabric API", "Sodium", "fabric api addons", "ÜBER Mod"};
    struct Case {
        std::string_view filter;
        std::vector<std::size_t> kept;
    };
    for (const auto& c : {Case{"", {0, 1, 2, 3}}, Case{" FaB ", {0, 2}}, Case{"über", {3}}, Case{"\t \n", {0, 1, 2, 3}},
                          Case{"none", {}}})
        EXPECT_EQ(mods_matching(titles, c.filter), c.kept) << c.filter;
}

// The line under a title says where the mod came from, its version first.
TEST(HomeMods, EachRowSaysWhereItsModCameFrom) {
    struct Case {
        std::string_view version;
        ModOrigin origin;
        std::string_view detail;
    };
    const Case cases[] = {
        // A jar the player put in: its name without the folder; a bundle keeps its whole path.
        {"", {"mods/example.jar"}, "Local file \u00b7 example.jar"},
        {"2.1", {"mods/example.jar"}, "2.1 \u00b7 Local file \u00b7 example.jar"},
        {"", {"torvane-native-mods/x.tvnmod"}, "Local file \u00b7 torvane-native-mods/x.tvnmod"},
        {"1.0", {"mods/a.jar", "Modrinth", true}, "1.0 \u00b7 Modrinth \u00b7 needed by another mod"},
        {"1.0", {"mods/a.jar", "Modrinth"}, "1.0 \u00b7 Modrinth"},
        {"", {"torvane-mods/g.tvmod", "Torvane"}, "Torvane"},
        {"1.0.0", {"torvane-native-mods/demo.tvnmod", std::nullopt, false, "owner/repo @ v1.0.0"},
         "1.0.0 \u00b7 from GitHub: owner/repo @ v1.0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(mod_row_detail(c.version, c.origin), c.detail) << c.origin.path;
    EXPECT_EQ(mods_title(std::nullopt), "Torvane mods");
    EXPECT_EQ(mods_title(0), "Fabric mods");
    EXPECT_EQ(mods_title(3), "NeoForge mods");
}

// The list goes back to its top when the rows kept or the filter change, so
// one more letter that keeps as many rows still starts it again; the same
// pair keeps the scroll across redraws.
TEST(HomeMods, TheListStartsAgainForAnotherCountOrFilter) {
    ModsListPlace place;
    struct Step {
        std::size_t kept;
        std::string_view filter;
        bool renewed;
    };
    for (const auto& s : {Step{3, "", true}, Step{3, "", false}, Step{2, "fab", true}, Step{2, "fabr", true},
                          Step{2, "fabr", false}, Step{3, "fabr", true}})
        EXPECT_EQ(renew_mods_list(place, s.kept, s.filter), s.renewed) << s.kept << " " << s.filter;
    EXPECT_EQ(place.renewed, 4u);
}

}  // namespace
}  // namespace home
