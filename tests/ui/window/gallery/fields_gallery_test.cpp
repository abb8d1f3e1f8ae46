#include <gtest/gtest.h>

#include <string>

#include "gallery_support.hpp"

// The shared fields drawn by id in every look: the glass frames by kind, the
// flat look's one frame, the secret drawn as bullets, and the focused port's ring.
TEST(FieldsGallery, EachFieldIsFramedByItsIdAndLook) {
    for (const std::string look : gallery::looks) {
        SCOPED_TRACE(look);
        const auto shown = gallery::show("fields", look);
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        const bool glass = look.ends_with("glass");
        struct Height {
            const char* id;
            double glass, flat;
        };
        // Command, Players and OfflineName fill the 40 px frame their page draws.
        const Height heights[] = {{"field-Name", 48, 36},    {"field-InstanceVersion", 48, 36},
                                  {"field-Email", 44, 36},   {"field-ShopGift", 44, 36},
                                  {"field-Port", 36, 36},    {"field-AccentHex", 36, 36},
                                  {"field-Command", 40, 36}, {"field-Players", 40, 36},
                                  {"field-OfflineName", 40, 36}};
        for (const auto& h : heights) EXPECT_EQ(shown.element(h.id).height, glass ? h.glass : h.flat) << h.id;
        EXPECT_EQ(shown.element("field-Name").width, 400);
        EXPECT_EQ(shown.element("field-Port").width, 100);

        const auto& token = shown.element("field-Token-before");
        ASSERT_TRUE(token.text);
        EXPECT_EQ(*token.text, "•••••••••");
        EXPECT_EQ(shown.element("field-Port-ring").visible, glass);
        EXPECT_FALSE(shown.element("field-Name-ring").visible);
    }
}

// Enter in the port field checks the number: a refused one shows the message and
// the error look until the next key other than Enter.
TEST(FieldsGallery, EnterChecksThePortUntilTheNextKey) {
    const std::string message = "Use a number from 1024 to 65535 (25565 is Minecraft's own).";
    struct Case {
        const char* keys;
        bool refused;
    };
    const Case cases[] = {
        {"type:1023,key:Return", true},
        {"type:1023,key:Return,key:Return", true},
        {"type:1023,key:Return,type:4", false},
        {"type:+2000,key:Return", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto shown = gallery::show("fields", "dark-glass", {{"TORVANE_TEST_KIT_KEYS", c.keys}});
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        const auto& note = shown.element("field-error-message");
        EXPECT_EQ(note.text.value_or(""), c.refused ? message : "");
        // The error look has no focus ring; the field keeps its text either way.
        EXPECT_EQ(shown.element("field-Port-ring").visible, !c.refused);
        EXPECT_TRUE(shown.element("field-Port-before").visible);
    }
}
