#include <gtest/gtest.h>

#include "line_edit/text_fields.hpp"

namespace line_edit {

// A field is made once and kept, so edits through one holder show in the next;
// only the access token is masked; the pending select-all belongs to the focused field.
TEST(TextFields, FieldsAreMadeOnceAndTheSelectAllFollowsTheFocus) {
    TextFields fields;
    auto search = fields.field(3);
    EXPECT_EQ(search->max_chars, 256U);
    EXPECT_EQ(search->visible, 60U);
    EXPECT_FALSE(search->masked);
    search->insert("abc");
    EXPECT_EQ(fields.field(3)->text, "abc");
    EXPECT_TRUE(fields.field(ACCESS_TOKEN_FIELD)->masked);

    fields.focus(3, true);
    EXPECT_TRUE(fields.shows_all_selected(3));
    fields.focus(13, false);
    EXPECT_FALSE(fields.shows_all_selected(3));  // not focused any more
    fields.focus(3, false);
    EXPECT_FALSE(fields.shows_all_selected(3));  // focused again without select-all
    fields.focus(3, true);
    fields.blur(3);
    EXPECT_FALSE(fields.focused);
    EXPECT_FALSE(fields.select_all_pending);
}

}  // namespace line_edit
