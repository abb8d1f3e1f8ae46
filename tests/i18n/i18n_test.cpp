/*
 * Sets languages by number around the end of the list, where 86 is kept and 87 becomes English,
 * and checks untranslated and empty texts.
 */
#include <gtest/gtest.h>

#include "i18n/i18n.hpp"

TEST(Translation, LanguagesOutsideTheListSelectEnglishAndTextsFallBackToTheirSource) {
    i18n::set_language(86);
    EXPECT_EQ(i18n::current_language(), 86);
    i18n::set_language(87);
    EXPECT_EQ(i18n::current_language(), i18n::english);
    i18n::set_language(255);
    EXPECT_EQ(i18n::current_language(), i18n::english);
    EXPECT_EQ(i18n::translate("Removed {name}."), "Removed {name}.");
    EXPECT_EQ(i18n::lookup_translation(42, ""), "");
}
