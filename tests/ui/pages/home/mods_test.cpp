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
