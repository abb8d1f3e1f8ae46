#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instances/names.hpp"

namespace {

TEST(InstanceNames, UniqueNameCountsFromTwoIgnoringAsciiCaseOnly) {
    struct Case {
        std::string proposal;
        std::vector<std::string> names;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"My Torvane", {"My Torvane", "my torvane 2"}, "My Torvane 3"},
        {"My Torvane", {"Torvane", "My Torvane 2"}, "My Torvane"},
        {"Fabric 1.21.4", {"FABRIC 1.21.4", "fabric 1.21.4 3"}, "Fabric 1.21.4 2"},
        // Numbers are added to the proposal itself, never to an earlier candidate.
        {"A", {"a", "A 2", "a 3"}, "A 4"},
        // Only ASCII letters fold: Ä and ä are different names.
        {"\xc3\x84pfel", {"\xc3\xa4pfel"}, "\xc3\x84pfel"},
        {"Name", {"Name "}, "Name"},
    };
    for (const auto& c : cases) EXPECT_EQ(instances::unique_instance_name(c.proposal, c.names), c.expected) << c.proposal;
}

TEST(InstanceNames, LowercaseOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"apple", "Banana", true}, {"Banana", "apple", false}, {"ab", "AB", false}, {"AB", "ab", false},
        {"ab", "abc", true},       {"abc", "ab", false},
        // Full Unicode lowering: Ä equals ä, and sorts after z by its bytes.
        {"\xc3\x84", "\xc3\xa4", false}, {"\xc3\xa4", "\xc3\x84", false}, {"z", "\xc3\x84", true},
    };
    for (const auto& c : cases) EXPECT_EQ(instances::lowercase_less(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
