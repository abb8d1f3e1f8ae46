/*
 * Feeds hand-assembled NBT bytes to `nbt_read` and checks the tree, the bytes consumed, or the
 * message and offset of a failure. The small document `int_in_compound` is shared by the cases
 * that count limits and offsets. Later tests walk, copy and edit Compounds and write trees back
 * with `nbt_write`, to show that names keep their order and their owner. The last test converts
 * Java strings to and from UTF-8 without reading NBT.
 */
#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <string>

#include "torvane-world/nbt.hpp"

namespace {

using nbt::Tag;

// Takes ints so that values above 127, such as 0xFF, can be listed beside characters without a
// narrowing error. Zero bytes are kept.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
}

// Lists nested `depth` deep, the innermost one empty.
std::string nested_lists(int depth) {
    // The root header is kind 9 and an empty name. Each further level adds element kind 9 and
    // count 1, and the last five bytes are kind 0 and count 0. The payload of level n thus starts
    // at 3 + 5 * (n - 1).
    std::string out = bytes({9, 0, 0});
    for (int i = 1; i < depth; ++i) out += bytes({9, 0, 0, 0, 1});
    out += bytes({0, 0, 0, 0, 0});
    return out;
}

// Offset 3 is the Int's kind, 4 its name's length, 6 the name, 7 to 10 the value and 11 the End
// byte. The limit cases below count on this layout.
const std::string int_in_compound = bytes({0x0A, 0, 0, 0x03, 0, 1, 0x61, 0, 0, 0, 5, 0});

TEST(NbtRead, FailuresGiveTheirMessageAndOffset) {
    struct Case {
        const char* what;
        std::string input;
        // Bytes, nodes and depth, in that order. `{}` takes the defaults, with a depth limit of
        // 512: 513 nested Lists fail here and 512 pass in the next test.
        nbt::NbtLimits limits;
        std::string_view message;
        std::uint64_t offset;
    };
    // A number is reported at its start: with 10 bytes allowed, the Int at 7 needs four and fails
    // at 7. Invalid text is reported just past its end: the long plain run starts at 5 and has 11
    // bytes, giving 16. An unknown kind is reported after the name that follows it, and a bad List
    // after its kind and count, at 8.
    const Case cases[] = {
        {"empty input", "", {}, "truncated input", 0},
        {"byte limit 0", bytes({0}), {0, 10, 10}, "byte limit exceeded", 0},
        {"root name length cut", bytes({0x0A, 0}), {}, "truncated input", 1},
        {"root name cut", bytes({0x0A, 0, 5, 'a'}), {}, "truncated input", 3},
        {"byte limit inside the Int", int_in_compound, {10, 1000, 512}, "byte limit exceeded", 7},
        {"byte limit at the End byte", int_in_compound, {11, 1000, 512}, "byte limit exceeded", 11},
        {"node limit at the first value", int_in_compound, {1000, 1, 512}, "node limit exceeded", 7},
        {"entry name not modified UTF-8", bytes({0x0A, 0, 0, 0x01, 0, 1, 0xFF, 7, 0}), {}, "invalid Java modified UTF-8", 7},
        {"cut three-byte sequence", bytes({0x08, 0, 0, 0, 2, 0xE0, 0x80}), {}, "invalid Java modified UTF-8", 7},
        {"bad continuation", bytes({0x08, 0, 0, 0, 2, 0xC3, 0x41}), {}, "invalid Java modified UTF-8", 7},
        {"four-byte lead", bytes({0x08, 0, 0, 0, 4, 0xF0, 0x9F, 0x98, 0x80}), {}, "invalid Java modified UTF-8", 9},
        {"bad continuation after a long plain run",
         bytes({0x08, 0, 0, 0, 11, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xC3, 0x41}), {}, "invalid Java modified UTF-8", 16},
        {"string past the end", bytes({0x08, 0, 0, 0, 9, 'a'}), {}, "truncated input", 5},
        {"negative IntArray count", bytes({0x0B, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), {}, "negative collection length", 7},
        {"IntArray beyond the input", bytes({0x0B, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1}), {}, "collection exceeds available bytes", 7},
        {"ByteArray beyond the allowance", bytes({0x07, 0, 0, 0, 0, 0, 3, 1, 2, 3}), {9, 10, 10}, "collection exceeds available bytes", 7},
        {"unknown root kind", bytes({0x0D, 0, 0}), {}, "unknown tag type", 3},
        {"unknown entry kind", bytes({0x0A, 0, 0, 0x0D, 0, 0, 0}), {}, "unknown tag type", 6},
        {"List of kind 0F", bytes({0x09, 0, 0, 0x0F, 0, 0, 0, 1, 0}), {}, "invalid list element type", 8},
        {"List of End with items", bytes({0x09, 0, 0, 0x00, 0, 0, 0, 1, 0}), {}, "invalid list element type", 8},
        {"List count above the nodes left", bytes({0x09, 0, 0, 0x01, 0, 0, 0, 3, 1, 2, 3}), {100, 3, 10}, "node limit exceeded", 8},
        {"List count above the bytes left", bytes({0x09, 0, 0, 0x01, 0, 0, 0, 5, 1}), {}, "truncated list", 8},
        {"Lists 513 deep", nested_lists(513), {}, "depth limit exceeded", 3 + 512 * 5},
        {"Compound at the depth limit", bytes({0x0A, 0, 0, 0x0A, 0, 0, 0, 0}), {100, 10, 1}, "depth limit exceeded", 6},
    };
    for (const auto& c : cases) {
        auto read = nbt::nbt_read(c.input, c.limits);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().message, c.message) << c.what;
        EXPECT_EQ(read.error().offset, c.offset) << c.what;
    }
    EXPECT_EQ(nbt::nbt_read(int_in_compound, {10, 1000, 512}).error().display(), "NBT at byte 7: byte limit exceeded");
}

TEST(NbtRead, ReadsRootsAndValues) {
    // An End root has no name, so it takes one byte and 0x55 stays unread. Bytes after the root
    // are no error; `consumed` tells where they begin.
    auto end = nbt::nbt_read(bytes({0, 0x55}));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->consumed, 1u);
    EXPECT_EQ(end->root.tag.kind(), nbt::Kind::End);

    auto empty = nbt::nbt_read(bytes({0x0A, 0, 0, 0, 0x0A, 0x0B}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->consumed, 4u);
    EXPECT_EQ(empty->root.tag, Tag(nbt::Compound{}));

    auto five = nbt::nbt_read(int_in_compound);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->consumed, 12u);
    ASSERT_NE(nbt::nbt_compound_get(five->root.tag, "a"), nullptr);
    EXPECT_EQ(*nbt::nbt_compound_get(five->root.tag, "a"), Tag(std::int32_t{5}));
    EXPECT_EQ(nbt::nbt_compound_get(five->root.tag, "A"), nullptr);
    EXPECT_EQ(nbt::nbt_compound_get(Tag(std::int32_t{5}), "a"), nullptr);

    // A damaged root name is dropped rather than refused.
    auto bad_name = nbt::nbt_read(bytes({0x01, 0, 1, 0xFF, 7}));
    ASSERT_TRUE(bad_name);
    EXPECT_TRUE(bad_name->root.name.empty());
    EXPECT_EQ(bad_name->root.tag, Tag(std::int8_t{7}));

    // The later of two equal names wins.
    auto twice = nbt::nbt_read(bytes({0x0A, 0, 0, 1, 0, 1, 'x', 1, 1, 0, 1, 'x', 2, 0}));
    ASSERT_TRUE(twice);
    EXPECT_EQ(*nbt::nbt_compound_get(twice->root.tag, "x"), Tag(std::int8_t{2}));

    EXPECT_TRUE(nbt::nbt_read(nested_lists(512)));
    // Element kind 0F passes with a count of 0, though the failure cases refuse it with a count of
    // 1. The result equals a plain empty List.
    auto empty_list = nbt::nbt_read(bytes({0x09, 0, 0, 0x0F, 0, 0, 0, 0}));
    ASSERT_TRUE(empty_list);
    EXPECT_EQ(empty_list->root.tag, Tag(nbt::List{}));
}

TEST(NbtRead, TextsAreModifiedUtf8Units) {
    struct Case {
        std::string encoded;
        std::u16string units;
    };
    // A zero unit may come raw or as C0 80, so the second case gives two. ED A0 80 gives 0xD000 +
    // 0x20 * 64 = 0xD800, a lone surrogate that is kept as it is.
    const Case cases[] = {
        {bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}), u"abcdefghi"},
        {bytes({0x00, 0xC0, 0x80}), std::u16string(2, u'\0')},
        {bytes({0xC3, 0xA9, 'x'}), u"\u00E9x"},
        {bytes({0xED, 0xA0, 0x80, 'A'}), std::u16string{char16_t(0xD800), u'A'}},
        {bytes({0xE0, 0x80, 0x80}), std::u16string(1, u'\0')},  // overlong, accepted
        {bytes({'L', 'e', 'v', 'e', 'l', 'N', 'a', 'm', 'e', 0xE2, 0x82, 0xAC, 0xC3, 0xA9, 'z'}), u"LevelName\u20AC\u00E9z"},
    };
    for (const auto& c : cases) {
        // The high byte of the length is fixed at 0, so an encoded text in this table must stay
        // under 256 bytes.
        std::string input = bytes({0x08, 0, 0, 0, static_cast<int>(c.encoded.size())}) + c.encoded;
        auto read = nbt::nbt_read(input);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->root.tag, Tag(c.units));
    }
}

TEST(NbtRead, FloatsKeepBitsButNotTheSignOfZero) {
    // Bits are compared because `==` takes -0.0 and 0.0 as equal and a NaN as unequal to itself.
    auto negative_zero = nbt::nbt_read(bytes({0x05, 0, 0, 0x80, 0, 0, 0}));
    ASSERT_TRUE(negative_zero);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*negative_zero->root.tag.get<float>()), 0u);
    auto nan = nbt::nbt_read(bytes({0x05, 0, 0, 0x7F, 0xC0, 0, 1}));
    ASSERT_TRUE(nan);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*nan->root.tag.get<float>()), 0x7FC00001u);
    auto double_zero = nbt::nbt_read(bytes({0x06, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(double_zero);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*double_zero->root.tag.get<double>()), 0u);
}

TEST(NbtRead, ListsUnwrapCompoundsOfOneUnnamedValue) {
    // List of Compound: {"" : Int 5}, {"" : Int 5}.
    auto wrapped = nbt::nbt_read(bytes({0x09, 0, 0, 0x0A, 0, 0, 0, 2,
                                        0x03, 0, 0, 0, 0, 0, 5, 0,
                                        0x03, 0, 0, 0, 0, 0, 5, 0}));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->root.tag, Tag(nbt::List{Tag(std::int32_t{5}), Tag(std::int32_t{5})}));

    // {"n": Int 5} and {"": Int 5, "b": Int 5} stay Compounds.
    auto kept = nbt::nbt_read(bytes({0x09, 0, 0, 0x0A, 0, 0, 0, 2,
                                     0x03, 0, 1, 'n', 0, 0, 0, 5, 0,
                                     0x03, 0, 0, 0, 0, 0, 5, 0x03, 0, 1, 'b', 0, 0, 0, 5, 0}));
    ASSERT_TRUE(kept);
    // The first element stays a Compound because its name is not empty, the second because it has
    // two entries.
    const auto& list = *kept->root.tag.get<nbt::List>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get<nbt::Compound>()->size(), 1u);
    EXPECT_EQ(list[1].get<nbt::Compound>()->size(), 2u);

    // A Compound's own values are never unwrapped.
    auto inner = nbt::nbt_read(bytes({0x0A, 0, 0, 0x0A, 0, 0, 0x03, 0, 0, 0, 0, 0, 5, 0, 0}));
    ASSERT_TRUE(inner);
    // The inner Compound has the shape a List would unwrap, one value under an empty name, but its
    // parent is a Compound.
    EXPECT_EQ(nbt::nbt_compound_get(inner->root.tag, "")->kind(), nbt::Kind::Compound);
}

// The game writes a Compound's names in hash order, and a name may come twice.
TEST(NbtRead, CompoundsInAnyNameOrderComeOutInNameOrder) {
    const auto entry = [](char name, int value) { return bytes({1, 0, 1, name, value}); };
    const std::string shuffled = bytes({0x0A, 0, 0}) + entry('c', 3) + entry('a', 1) + entry('B', 5) + entry('b', 2) +
                                 entry('a', 4) + bytes({0});
    auto read = nbt::nbt_read(shuffled);
    ASSERT_TRUE(read);
    const auto& map = *read->root.tag.get<nbt::Compound>();
    std::u16string names;
    for (const auto& [name, value] : map) names += name;
    // Code units decide the order, so `B` (0x42) comes before `a` (0x61). Five entries were read,
    // but `a` came twice, which leaves four names.
    EXPECT_EQ(names, u"Babc");
    EXPECT_EQ(*nbt::nbt_compound_get(read->root.tag, "a"), Tag(std::int8_t{4}));
    EXPECT_EQ(*nbt::nbt_compound_get(read->root.tag, "c"), Tag(std::int8_t{3}));
    EXPECT_EQ(*nbt::nbt_write(read->root),
              bytes({0x0A, 0, 0}) + entry('B', 5) + entry('a', 4) + entry('b', 2) + entry('c', 3) + bytes({0}));

    // Edits keep the order: a new name goes in its place, a removed one leaves no gap.
    nbt::Compound edited = map;
    edited[u"ab"] = Tag(std::int8_t{9});
    edited.insert_or_assign(u"c", Tag(std::int8_t{7}));
    EXPECT_EQ(edited.erase(u"b"), 1u);
    EXPECT_EQ(edited.erase(u"zz"), 0u);
    names.clear();
    for (const auto& [name, value] : edited) names += name;
    // The names `B`, `a`, `ab` and `c`, run together.
    EXPECT_EQ(names, u"Baabc");
    EXPECT_EQ(edited.at(u"c"), Tag(std::int8_t{7}));
    EXPECT_EQ(edited.find(u"b"), edited.end());
}

// A read stores each member name once and hands it to every Compound that
// carries it; copies, edits and a read that fails half-way must all leave each
// tree its own names (the sanitizers see a block freed twice or kept).
TEST(NbtRead, MemberNamesSharedWithinAReadStayEachTreesOwn) {
    // Two Byte entries of equal value, named `n` and U+00E9. Having two also keeps the List from
    // unwrapping its elements.
    const auto member = [](int value) { return bytes({1, 0, 1, 'n', value}) + bytes({1, 0, 2, 0xC3, 0xA9, value}); };
    std::string list = bytes({0x0A, 0, 0, 0x09, 0, 1, 'L', 0x0A, 0, 0, 0, 3});
    for (int i = 0; i < 3; ++i) list += member(i) + bytes({0});
    list += bytes({0});

    nbt::Compound copy;
    {
        auto read = nbt::nbt_read(list);
        ASSERT_TRUE(read);
        const auto& items = *nbt::nbt_compound_get(read->root.tag, "L")->get<nbt::List>();
        ASSERT_EQ(items.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const auto& map = *items[i].get<nbt::Compound>();
            ASSERT_EQ(map.size(), 2u);
            EXPECT_EQ(map.begin()->first, u"n");
            EXPECT_EQ(std::u16string(std::next(map.begin())->first), u"\u00E9");
            EXPECT_EQ(*nbt::nbt_compound_get(items[i], "\xC3\xA9"), Tag(std::int8_t(i)));
        }
        copy = *items[1].get<nbt::Compound>();
        EXPECT_EQ(*nbt::nbt_write(read->root), list);
    }
    // The copy outlived its tree; a new name beside the shared ones is its own.
    copy.insert_or_assign(u"\u00E9", Tag(std::int8_t{9}));
    copy[u"o"] = Tag(std::int8_t{8});
    std::u16string names;
    for (const auto& [name, value] : copy) names += name;
    EXPECT_EQ(names, u"no\u00E9");
    EXPECT_EQ(copy.at(u"\u00E9"), Tag(std::int8_t{9}));

    // Cut inside the third element: the names the first two got go with them.
    const std::string cut = list.substr(0, list.size() - 6);
    auto failed = nbt::nbt_read(cut);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "truncated input");
}

TEST(JavaString, ConvertsToAndFromText) {
    // A surrogate without its partner has no UTF-8 form, so it becomes U+FFFD. The `A` is a
    // literal of its own because the hex escape before it would otherwise take it in as a digit.
    EXPECT_EQ(nbt::java_string_to_text(std::u16string{char16_t(0xD800), u'A'}), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(nbt::java_string_to_text(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    // U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D give D83D and lower ten 0x200 give
    // DE00. The four-byte form is accepted here, though `nbt_read` refuses it.
    EXPECT_EQ(nbt::java_string_from_text("\xF0\x9F\x98\x80"), (std::u16string{char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(nbt::java_string_to_text(nbt::java_string_from_text("Caf\xC3\xA9 \xF0\x9F\x98\x80")),
              "Caf\xC3\xA9 \xF0\x9F\x98\x80");
}

}  // namespace
