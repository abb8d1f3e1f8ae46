/*
 * Checks the picker for mod sources and the comparator that orders mod rows. The picker is built
 * once for each selected value, and a pick is followed back through the callback. The order test
 * sorts rows that carry their input position, then compares the positions.
 */
#include "mods_page/mods_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace mods_page {
namespace {

TEST(SourcePicker, TwoSourcesAndAnInertChip) {
    struct Case {
        std::uint8_t selected;
        bool torvane, modrinth;
    };
    // Value 1 belongs to neither option (they hold 2 and 0), so that case expects none selected.
    for (const Case c : {Case{2, true, false}, Case{0, false, true}, Case{1, false, false}}) {
        std::optional<std::uint8_t> picked;
        const auto picker = mods_source_picker(c.selected, [&](std::uint8_t v) { picked = v; });
        ASSERT_EQ(picker.options.size(), 2u);
        EXPECT_EQ(picker.options[0].id, "mods-source-Torvane");
        EXPECT_EQ(picker.options[0].value, 2);
        EXPECT_EQ(picker.options[1].id, "mods-source-Modrinth");
        EXPECT_EQ(picker.options[1].value, 0);
        EXPECT_EQ(picker.options[0].selected, c.torvane) << int(c.selected);
        EXPECT_EQ(picker.options[1].selected, c.modrinth) << int(c.selected);
        // The chip is drawn whatever is selected.
        EXPECT_EQ(picker.chip.label, "CurseForge (coming soon)");
        EXPECT_DOUBLE_EQ(picker.chip.opacity, 0.4);
        picker.pick(picker.options[1].value);
        EXPECT_EQ(picked, 0);
    }
}

// The comparator is used with this local type; seen is the input index and shows where equal rows
// ended up.
struct Row {
    std::uint8_t kind;
    std::string name;
    int seen;
};

TEST(KindOrder, KindThenNameBytesAndStable) {
    std::vector<Row> rows = {{1, "b", 0}, {0, "z", 1}, {1, "a", 2}, {1, "ab", 3}, {1, "B", 4}, {1, "a", 5}};
    std::ranges::stable_sort(rows, sort_by_kind_then_name);
    std::vector<int> order;
    for (const auto& r : rows) order.push_back(r.seen);
    // "B" before "a" by bytes; "a" before "ab"; the two equal rows keep their order.
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 5, 3, 0}));
}

}  // namespace
}  // namespace mods_page
