// The strict reading of item files: every refusal is a reading error, the
// array form stops only where every later field may be left off.
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using torvane_cosmetics::ItemError;
using torvane_cosmetics::parse_item_file;

// The table below also puts white space, a stray letter and a byte order mark next to this text,
// to show what may surround the object.
constexpr const char* minimal = R"({"format": 1, "id": "a", "slot": "head", "parts": []})";

TEST(ItemReading, AMinimalFileTakesEveryDefault) {
    auto file = parse_item_file(minimal);
    ASSERT_TRUE(file) << file.error().text();
    EXPECT_FALSE(file->bone);
    EXPECT_EQ(float(file->attach.offset[1]), 0.0f);
    EXPECT_EQ(float(file->attach.scale), 1.0f);
    EXPECT_FALSE(file->texture || file->tag || file->emote || file->companion || file->trail || file->aura);
    EXPECT_TRUE(file->animations.empty());
}

TEST(ItemReading, MalformedFilesAreRefusedAndOthersRead) {
    struct Case {
        std::string text;
        bool reads;
    };
    // Builds a chain of parts, with p1 inside p0 and so on. It opens 2 * levels + 1 brackets: the
    // file, its parts list, the parts, and the children lists between them. So 63 levels reach
    // depth 127 and read, while 64 reach 129 and are refused. Cubes in the innermost part add
    // depth, so with them 62 levels are already too many.
    auto nest = [](int levels, bool cubes) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "{\"name\": \"p" + std::to_string(i) + "\"";
            // The innermost part gets no children list, so the single brace added at the end
            // closes it. For the levels above, "]}" closes the list and then the part that holds
            // it.
            if (i + 1 < levels) open += ", \"children\": [";
            close = (i + 1 < levels ? "]}" : "") + close;
        }
        if (cubes) open += ", \"cubes\": [" + fixtures::cube(0, 0, 0, 1, 1, 1) + "]";
        return R"({"format": 1, "id": "a", "slot": "head", "parts": [)" + open + "}" + close + "]}";
    };
    // null does for bone but not for attach or animations. Format 2 reads, because the number is
    // judged later, by load_item. 1e39 is above the largest float, about 3.4e38. Of the two
    // whole-file arrays, the one with ten elements is refused and the one with eleven reads.
    const Case cases[] = {
        {R"({"format": 1, "id": "a", "slot": "head"})", false},
        {R"({"format": 1, "id": "a", "slot": "head", "parts": [{"name": "p", "cubes": [{"origin": [0,0,0], "size": [1,1,1], "uv": [0,0], "colour": 1}]}]})", false},
        {R"({"Format": 1, "id": "a", "slot": "head", "parts": []})", false},
        {R"({"format": 1, "id": "a", "id": "a", "slot": "head", "parts": []})", false},
        {R"({"format": 1, "id": "a", "slot": "head", "bone": null, "parts": []})", true},
        {R"({"format": 1, "id": "a", "slot": "head", "attach": null, "parts": []})", false},
        {R"({"format": 1, "id": "a", "slot": "head", "animations": null, "parts": []})", false},
        {R"({"format": 1, "id": "a", "slot": "Head", "parts": []})", false},
        {R"({"format": 1, "id": "a", "slot": {"head": null}, "parts": []})", true},
        {R"({"format": 1.0, "id": "a", "slot": "head", "parts": []})", false},
        {R"({"format": -1, "id": "a", "slot": "head", "parts": []})", false},
        {R"({"format": 2, "id": "a", "slot": "head", "parts": []})", true},
        {R"({"format": 1, "id": "a", "slot": "head", "attach": {"scale": 1e39}, "parts": []})", false},
        {R"({"format": 1, "id": "a", "slot": "head", "attach": {"offset": [0, 0]}, "parts": []})", false},
        {R"({"format": 1, "id": "a", "slot": "head", "parts": [{"name": "p", "cubes": [[[0,0,0],[1,1,1],[0,0]]]}]})", true},
        {R"({"format": 1, "id": "a", "slot": "head", "parts": [{"name": "p", "cubes": [[[0,0,0],[1,1,1],[0,0,0]]]}]})", false},
        {R"({"format": 1, "id": "a", "slot": "head", "parts": [{"name": "p", "cubes": [{"origin": [0,0,0], "size": [1,1,1], "uv": [0,0], "inflate": 1}]}]})", true},
        {R"({"format": 1, "id": "a", "slot": "head", "parts": [], "animations": [{"part": "p", "motion": "spin", "axis": "x"}]})", false},
        {R"({"format": 1, "id": "a", "slot": "head", "parts": [], "animations": [{"part": "p", "motion": "spin", "axis": "X", "period": 4}]})", false},
        {R"([1, "a", "head", null, {}, null, [], [], null, null])", false},
        {R"([1, "a", "head", null, [], null, [], [], null, null, null])", true},
        {std::string(minimal) + " \r\n\t", true},
        {std::string(minimal) + "x", false},
        {"\xEF\xBB\xBF" + std::string(minimal), false},
        {"", false},
        {nest(61, true), true},
        {nest(62, true), false},
        {nest(63, false), true},
        {nest(64, false), false},
    };
    for (const auto& c : cases) {
        auto file = parse_item_file(c.text);
        // The error text is asked for only when there is no value, and the input is cut to 160
        // characters because the nested cases are long.
        EXPECT_EQ(bool(file), c.reads) << c.text.substr(0, 160) << (file ? "" : " : " + file.error().text());
    }
}

TEST(ItemReading, ErrorsNameTheRecordAndWhereReadingStopped) {
    const std::string text = R"({"format": 1, "id": "a", "slot": "emote", "parts": [],
  "emote": {"length": 10, "tracks": [{"part": "head", "keys": [[]]}]}})";
    auto file = parse_item_file(text);
    ASSERT_FALSE(file);
    EXPECT_NE(file.error().message.find("struct KeyFile with 5 elements"), std::string::npos) << file.error().text();
    EXPECT_EQ(file.error().line, 2u);
    EXPECT_GT(file.error().column, 0u);

    // load_item passes a reading failure on under its own kind, so a caller can tell it from a
    // refused format.
    auto loaded = torvane_cosmetics::load_item(text);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind, ItemError::Kind::Reading);
}

TEST(ItemReading, TheFormatIsCheckedBeforeTheId) {
    // Format and id are both wrong here, so the kind of the error shows which is checked first.
    // parse_item_file accepts format 2, as the table above shows; load_item refuses it and gives
    // the number in count.
    auto loaded = torvane_cosmetics::load_item(R"({"format": 2, "id": "Bad Id", "slot": "head", "parts": []})");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind, ItemError::Kind::Format);
    EXPECT_EQ(loaded.error().count, 2u);
}

}  // namespace
