// The community links file read field by field over the built-in links.

#include <gtest/gtest.h>

#include "community_links/community_links.hpp"

namespace {

TEST(CommunityLinks, FileFieldsReplaceTheBuiltInOnesOneByOne) {
    const community_links::Links d = community_links::Links::built_in();
    struct Case {
        const char* file;
        community_links::Links want;
    };
    // Starts from a copy of the built-in links and changes one field, so a row also fails when
    // reading that field disturbs another.
    auto with = [&](auto change) {
        community_links::Links l = d;
        change(l);
        return l;
    };
    // One entry that is not text, as in ["a", 1], keeps the whole built-in list, while an empty
    // list replaces it.
    const Case cases[] = {
        {R"({"discord": "  x  "})", with([](auto& l) { l.discord = "x"; })},
        {R"({"website": ""})", with([](auto& l) { l.website = ""; })},
        {R"({"official_server_previous": ["a", 1]})", d},
        {R"({"official_server_previous": [" a ", ""]})", with([](auto& l) { l.official_server_previous = {"a"}; })},
        {R"({"official_server_previous": []})", with([](auto& l) { l.official_server_previous = {}; })},
        {"[1]", d},
        {"5", d},
        {"not json", d},
    };
    // Files that are no JSON object, or no JSON, give the built-in links.
    for (const auto& c : cases) EXPECT_EQ(community_links::parse_links(c.file), c.want) << c.file;
}

}  // namespace
