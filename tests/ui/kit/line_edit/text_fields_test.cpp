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

namespace line_edit {
namespace {

class NoClipboard : public Clipboard {
public:
    void put_text(const std::string&) override {}
    std::optional<std::string> text() override { return std::nullopt; }
};

KeyOutcome type(TextFields& fields, std::uint8_t id, std::string_view key) {
    NoClipboard clip;
    return shared_field_key(fields, id, key, key.size() == 1 ? std::optional(key) : std::nullopt, {}, clip);
}

}  // namespace

TEST(TextFields, NamesAreTheElementIdsOfTheFields) {
    EXPECT_EQ(field_element_id(id_of(TextField::Name)), "field-Name");
    EXPECT_EQ(field_element_id(id_of(TextField::Port)), "field-Port");
    EXPECT_EQ(field_element_id(id_of(TextField::ShopGift)), "field-ShopGift");
    EXPECT_EQ(field_element_id(FIELD_COUNT), "");
    EXPECT_EQ(field_element_id(NO_FIELD), "");
    for (std::uint8_t id = 0; id < FIELD_COUNT; ++id) EXPECT_EQ(field_by_name(field_name(id)), id);
}

// The first key into a prefilled field replaces its whole text; a key in another
// field drops the mark; any key but Enter ends the field's error look.
TEST(TextFields, TheFirstKeyUsesUpTheMarksOfTheFields) {
    const auto name = id_of(TextField::InstanceName);
    const auto port = id_of(TextField::Port);
    {
        TextFields fields;
        fields.field(name)->insert("New instance");
        fields.focus(name, true);
        EXPECT_EQ(type(fields, name, "x"), KeyOutcome::Edited);
        EXPECT_EQ(fields.field(name)->text, "x");
        type(fields, name, "y");
        EXPECT_EQ(fields.field(name)->text, "xy");
    }
    {
        TextFields fields;
        fields.field(name)->insert("New instance");
        fields.focus(name, true);
        type(fields, port, "1");
        EXPECT_FALSE(fields.select_all_pending);
        type(fields, name, "!");
        EXPECT_EQ(fields.field(name)->text, "New instance!");
    }
    {
        TextFields fields;
        fields.set_error(port, "Use a number");
        EXPECT_EQ(type(fields, port, "enter"), KeyOutcome::Submit);
        EXPECT_TRUE(fields.in_error(port));
        type(fields, name, "a");  // another field's key leaves it
        EXPECT_TRUE(fields.in_error(port));
        type(fields, port, "left");
        EXPECT_FALSE(fields.field_error);
        EXPECT_EQ(fields.field_error_message, "");
    }
}

TEST(TextFields, EmptyKeepsTheLimitsAndTheObject) {
    TextFields fields;
    auto state = fields.field(3);
    state->max_chars = 40;
    state->insert("say hi");
    fields.empty(3);
    EXPECT_EQ(state, fields.field(3));
    EXPECT_EQ(state->text, "");
    EXPECT_EQ(state->max_chars, 40U);
    EXPECT_TRUE(state->undo_list.empty());
    EXPECT_FALSE(fields.find(4));
}

}  // namespace line_edit
