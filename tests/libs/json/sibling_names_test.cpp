// Objects that repeat the names of the object before them read exactly as
// objects after one with other names: same values, same messages, same places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

// The outcome of a list whose first element is `first`: the elements after
// the first written back, or the error.
std::string after_first(const std::string& first, const std::string& rest, bool bytes) {
    const std::string doc = "[" + first + "," + rest + "]";
    auto value = bytes ? json::parse_bytes(doc) : json::parse(doc);
    if (!value) return "error: " + value.error().text();
    std::string out;
    const auto& list = *value->as_array();
    for (std::size_t i = 1; i < list.size(); ++i) out += json::to_string(list[i]) + ";";
    return out;
}

struct Pair {
    // Two first objects of the same length: one whose names the rest
    // repeats, and one whose names it does not.
    std::string repeated, other;
    std::string rest;
};

TEST(SiblingNames, ReadAsAfterAnObjectOfOtherNames) {
    std::string seventeen_a = "{", seventeen_b = "{", seventeen_rest = "{";
    for (int i = 0; i < 17; ++i) {
        const std::string k = std::to_string(i + 10);
        seventeen_a += (i ? ",\"a" : "\"a") + k + "\":0";
        seventeen_b += (i ? ",\"b" : "\"b") + k + "\":0";
        seventeen_rest += (i ? ",\"a" : "\"a") + k + "\":" + k;
    }
    seventeen_a += "}";
    seventeen_b += "}";
    const std::vector<Pair> pairs = {
        // A name met again after the repeated ones keeps its first place.
        {R"({"n":0,"m":0})", R"({"q":0,"r":0})", R"({"n":1,"m":"x","n":2},{"n":3})"},
        {R"({"n":0,"m":0})", R"({"q":0,"r":0})", R"({"n":{"n":1,"m":2},"m":[{"n":0}],"m":4})"},
        // More members than the object before: the first ones move on.
        {R"({"n":0,"m":0})", R"({"q":0,"r":0})", R"({"n":1,"m":2,"k":3,"n":4,"m":[5]},{"n":6,"m":7,"j":8})"},
        // Inner objects repeat the names of the inner objects before them.
        {R"({"n":{"a":0,"bc":0}})", R"({"q":{"b":0,"de":0}})", R"({"n":{"a":1,"bc":{"a":2},"a":3}},{"n":{"a":4}})"},
        // Past sixteen names repeats are found through the index.
        {seventeen_a, seventeen_b, seventeen_rest.substr(0, seventeen_rest.size()) + ",\"a12\":99,\"z\":1}"},
        // Names from escapes may hold what ends or escapes a name in text.
        {R"({"a\\":0})", R"({"b\\":0})", R"({"a\":1})"},
        {R"({"a\"":0})", R"({"b\"":0})", R"({"a"":1})"},
        {R"({"a\n":0})", R"({"b\n":0})", "{\"a\n\":1}"},
        {R"({"\u00e9":0,"":0})", R"({"\u00e8":0,"":0})", "{\"\xC3\xA9\":1,\"\":2,\"\":3}"},
        {"{\"\xC3\xA9t\xC3\xA9\":0}", "{\"\xC3\xA8t\xC3\xA8\":0}", "{\"\xC3\xA9t\xC3\xA9\":1}"},
        {R"({"name":0,"size":0})", R"({"nome":0,"sire":0})", "{ \"name\" : 1 ,\n  \"size\":\t2 }"},
        // The bytes before each value repeat those of the object before.
        {"{ \"name\" : 0 ,\n  \"size\":\t0 }", "{ \"nome\" : 0 ,\n  \"sire\":\t0 }",
         "{ \"name\" : 1 ,\n  \"size\":\t2 },{ \"name\" : 3 ,\n  \"size\":\t4 , \"name\": 5}"},
        // An object whose names are not kept leaves nothing for the next one.
        {R"({"a":0,"b":0},{"a":0,"\u0063":0})", R"({"q":0,"r":0},{"a":0,"\u0063":0})", R"({"a":1,"\u0063":2})"},
    };
    const std::string replacements = std::string("\"\\\n\x01:,}{[ 0an\xC3\x80", 16);
    for (const auto& p : pairs) {
        ASSERT_EQ(p.repeated.size(), p.other.size());
        std::vector<std::string> rests;
        for (std::size_t n = 0; n <= p.rest.size(); ++n) rests.push_back(p.rest.substr(0, n));
        for (std::size_t i = 0; i < p.rest.size(); ++i)
            for (char c : replacements) {
                std::string changed = p.rest;
                changed[i] = c;
                rests.push_back(changed);
            }
        for (const auto& rest : rests)
            for (bool bytes : {false, true})
                EXPECT_EQ(after_first(p.repeated, rest, bytes), after_first(p.other, rest, bytes))
                    << "first: " << p.repeated << " rest: " << rest << (bytes ? " (bytes)" : "");
    }
    // Objects that keep breaking the shape of the one before read whole.
    std::string wide = "{", alternating = "[";
    for (int i = 0; i < 16; ++i) wide += (i ? ",\"" : "\"") + std::string(static_cast<std::size_t>(i + 1), 'w') + "\":" + std::to_string(i);
    wide += "}";
    for (int i = 0; i < 300; ++i) alternating += (i ? "," : "") + (i % 2 ? std::string("{\"w\":[]}") : wide);
    alternating += "]";
    auto value = json::parse(alternating);
    ASSERT_TRUE(value) << value.error().text();
    EXPECT_EQ(json::to_string(*value), alternating);
    // An object far deeper in between, whatever place it takes among the
    // depths, leaves the names of the objects around it as they are.
    for (int depth = 28; depth <= 36; ++depth) {
        const std::string between = std::string(static_cast<std::size_t>(depth), '[') + R"({"x":0,"y":0})" +
                                    std::string(static_cast<std::size_t>(depth), ']');
        const std::string doc = R"([{"a":0,"b":0},)" + between + R"(,{"a":1,"b":1}])";
        EXPECT_EQ(json::to_string(*json::parse(doc)), doc) << depth;
    }
    // The cases themselves read as expected where they are whole.
    EXPECT_EQ(after_first(pairs[0].repeated, pairs[0].rest, false), R"({"n":2,"m":"x"};{"n":3};)");
    EXPECT_EQ(after_first(pairs[2].repeated, pairs[2].rest, false), R"({"n":4,"m":[5],"k":3};{"n":6,"m":7,"j":8};)");
    EXPECT_EQ(after_first(pairs[3].repeated, pairs[3].rest, false), R"({"n":{"a":3,"bc":{"a":2}}};{"n":{"a":4}};)");
    EXPECT_EQ(after_first(pairs[5].repeated, pairs[5].rest, false),
              "error: EOF while parsing a string at line 1 column 20");
    EXPECT_EQ(after_first(pairs[7].repeated, pairs[7].rest, false),
              "error: control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0");
}

// Objects that share their names' storage change one at a time.
TEST(SiblingNames, ChangingOneObjectLeavesTheOthers) {
    auto value = json::parse(R"([{"name":"x","size":1},{"name":"y","size":2},{"name":"z","size":3}])");
    ASSERT_TRUE(value);
    auto& list = *value->as_array();
    list[1].as_object()->front().first = "renamed";
    list[1].set("size", json::Value("big"));
    list[2].as_object()->erase(list[2].as_object()->begin());
    list[2].set("extra", json::Value(true));
    json::Value copy = list[0];
    EXPECT_EQ(json::to_string(*value),
              R"([{"name":"x","size":1},{"renamed":"y","size":"big"},{"size":3,"extra":true}])");
    value = json::parse("[]");
    EXPECT_EQ(json::to_string(copy), R"({"name":"x","size":1})");
}

}  // namespace
