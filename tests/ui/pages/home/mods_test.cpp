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

}  // namespace
}  // namespace home
