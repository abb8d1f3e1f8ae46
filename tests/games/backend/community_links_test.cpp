// The community links file read field by field over the built-in links.

#include <gtest/gtest.h>

#include "backend/community_links.hpp"

namespace {

TEST(CommunityLinks, FileFieldsReplaceTheBuiltInOnesOneByOne) {
    const backend::Links d = backend::Links::built_in();
    struct Case {
        const char* file;
        backend::Links want;
    };
    // Changes one field in a copy of the built-in links. As whole structs are compared below, each
    // case also proves that the other fields kept their built-in values.
    auto with = [&](auto change) {
        backend::Links l = d;
        change(l);
        return l;
    };
    // Text is trimmed, and an empty string or list still replaces the built-in value. One entry
    // that is not a string rejects the whole list, while blank entries are merely dropped.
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
    for (const auto& c : cases) EXPECT_EQ(backend::parse_links(c.file), c.want) << c.file;
}

}  // namespace
