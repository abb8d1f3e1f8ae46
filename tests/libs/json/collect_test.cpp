/*
 * Checks that the collectors return an array's own string elements in order, skipping other kinds
 * and the texts inside nested containers, and that an object or a null pointer gives an empty
 * list.
 */
#include <gtest/gtest.h>

#include "json/collect.hpp"
#include "json/reader.hpp"

namespace {

TEST(CollectJsonStrings, OptionalArrayGivesItsTextsOnly) {
    auto array = json::parse(R"(["a", 3, null, true, ["x"], {"k": "y"}, "b"])");
    ASSERT_TRUE(array);
    EXPECT_EQ(json::collect_json_strings_opt(&*array), (std::vector<std::string>{"a", "b"}));
    auto object = json::parse(R"({"a": "b"})");
    ASSERT_TRUE(object);
    EXPECT_TRUE(json::collect_json_strings_opt(&*object).empty());
    EXPECT_TRUE(json::collect_json_strings_opt(static_cast<const json::Value*>(nullptr)).empty());
    EXPECT_TRUE(json::collect_json_strings_opt(static_cast<const json::Array*>(nullptr)).empty());
}

TEST(CollectJsonStrings, TrimmedTextsWithoutTheEmptyOnes) {
    // The no-break space is trimmed like plain white space, though it takes two bytes in UTF-8.
    auto array = json::parse(R"([" a ", "", 3, " ", "\u00a0b\t", null])");
    ASSERT_TRUE(array && array->as_array());
    EXPECT_EQ(json::trimmed_json_strings(*array->as_array()), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
