/*
 * Checks three small pieces the pages share: the heading made from a build tag, the scope that
 * turns settings cards on, and the base style of a server row.
 */
#include "page_handlers/page_pieces.hpp"

#include <gtest/gtest.h>


#include "glass_ui/glass_ui.hpp"

namespace page_handlers {
namespace {

TEST(BuildTagHeading, LabelsOrTheTagWithoutItsVs) {
    struct Case {
        const char* tag;
        const char* text;
    };
    const Case cases[] = {
        {"nightly-2026-10-14", "Nightly"},
        {"nightly-2026-10-14-a1b2c3d", "Nightly \xc2\xb7 a1b2c3d"},
        {"imported-2026-12-15-3f9a0c2", "Imported \xc2\xb7 2026-12-15"},
        {"v1.2", "1.2"},
        {"vv1.2", "1.2"},
        {"vvv", ""},
        {"1.21.4", "1.21.4"},
    };
    // Each leading v is dropped, so "vvv" leaves nothing. A nightly tag shows its suffix without
    // the date, an imported one its date without the suffix.
    for (const auto& c : cases) EXPECT_EQ(build_tag_heading(c.tag).text, c.text) << c.tag;
    EXPECT_EQ(build_tag_heading("v1").font_family, "Geist Mono");
}

TEST(SettingsCards, RestoredNotCleared) {
    auto& flag = glass_ui::look_state().settings_cards_on;
    // The flag is shared by the whole process, so its value is kept here and put back at the end
    // for other tests.
    const bool saved = flag;
    flag = false;
    {
        SettingsCardsOn page;
        EXPECT_TRUE(flag);
        {
            SettingsCardsOn accounts;
            EXPECT_TRUE(flag);
        }
        EXPECT_TRUE(flag);  // the inner scope put back the page's value
    }
    EXPECT_FALSE(flag);
    flag = saved;
}

TEST(ServerRowBase, SelectedFillsOtherwiseHovers) {
    const auto on = server_row_base("row-1", true);
    ASSERT_TRUE(on.background);
    EXPECT_EQ(*on.background, glass_ui::ink(0.1f));
    // A selected row has its fill and no hover style; the other row is the reverse.
    EXPECT_FALSE(on.hover_style);
    const auto off = server_row_base("row-2", false);
    EXPECT_FALSE(off.background);
    EXPECT_TRUE(off.hover_style);
}

}  // namespace
}  // namespace page_handlers
