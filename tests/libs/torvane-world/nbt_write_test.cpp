/*
 * Builds trees in memory and checks the exact bytes `nbt_write` gives for them, or the message and
 * offset when a limit or a rule of the format stops it. The helpers `root` and `compound` keep the
 * trees short enough to list in tables. The last test sends one large value through `nbt_write`
 * and `nbt_read` and expects it back unchanged.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>

#include "torvane-world/nbt.hpp"

namespace {

using nbt::Tag;

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
}

nbt::NamedTag root(Tag tag) { return nbt::NamedTag{u"", std::move(tag)}; }

// Names are C strings, so one holding a zero unit can't be given here and is inserted into the map
// directly. Of two equal names the later wins, and the order of the list has no effect on the
// output.
Tag compound(std::initializer_list<std::pair<const char16_t*, Tag>> entries) {
    nbt::Compound map;
    for (const auto& [name, value] : entries) map.insert_or_assign(name, value);
    return Tag(std::move(map));
}

TEST(NbtWrite, WritesTheEncodedForm) {
    struct Case {
        const char* what;
        nbt::NamedTag value;
        std::string encoded;
    };
    // A List has one element kind, so mixed values are each wrapped as a Compound under an empty
    // name: Int 1 becomes 03, 00 00, 00 00 00 01, 00. A Compound that already has this shape gets
    // a second wrapper, since a read takes one off; its neighbour with `n` is written as it is.
    // NaNs lose their sign and payload, while -0 keeps its sign here and loses it on reading.
    const Case cases[] = {
        {"End root", root(Tag()), bytes({0})},
        {"empty Compound", root(Tag(nbt::Compound{})), bytes({0x0A, 0, 0, 0})},
        {"empty List", root(Tag(nbt::List{})), bytes({0x09, 0, 0, 0, 0, 0, 0, 0})},
        {"mixed List",
         root(Tag(nbt::List{Tag(std::int32_t{1}), Tag(std::u16string(u"a"))})),
         bytes({0x09, 0, 0, 0x0A, 0, 0, 0, 2, 0x03, 0, 0, 0, 0, 0, 1, 0, 0x08, 0, 0, 0, 1, 0x61, 0})},
        {"Compounds, one wrapper-shaped",
         root(Tag(nbt::List{compound({{u"n", Tag(std::int8_t{1})}}), compound({{u"", Tag(std::int8_t{2})}})})),
         bytes({0x09, 0, 0, 0x0A, 0, 0, 0, 2, 0x01, 0, 1, 'n', 1, 0, 0x0A, 0, 0, 0x01, 0, 0, 2, 0, 0})},
        {"Float NaN", root(Tag(std::bit_cast<float>(0xFFC01234u))), bytes({0x05, 0, 0, 0x7F, 0xC0, 0, 0})},
        {"Double NaN", root(Tag(std::bit_cast<double>(0xFFF0000000000001ull))),
         bytes({0x06, 0, 0, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0})},
        {"Double -0", root(Tag(-0.0)), bytes({0x06, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"unit 0", root(Tag(std::u16string(1, u'\0'))), bytes({0x08, 0, 0, 0, 2, 0xC0, 0x80})},
        {"lone surrogate", root(Tag(std::u16string(1, char16_t(0xD800)))), bytes({0x08, 0, 0, 0, 3, 0xED, 0xA0, 0x80})},
        {"names in code-unit order",
         root(compound({{u"b", Tag(std::int8_t{1})}, {u"a", Tag(std::int8_t{2})},
                        {u"aa", Tag(std::int8_t{3})}, {u"B", Tag(std::int8_t{4})}})),
         bytes({0x0A, 0, 0, 1, 0, 1, 'B', 4, 1, 0, 1, 'a', 2, 1, 0, 2, 'a', 'a', 3, 1, 0, 1, 'b', 1, 0})},
        {"named root, arrays",
         nbt::NamedTag{u"r", compound({{u"i", Tag(nbt::IntArray{-1})}, {u"l", Tag(nbt::LongArray{2})},
                                       {u"y", Tag(nbt::ByteArray{9})}})},
         bytes({0x0A, 0, 1, 'r', 0x0B, 0, 1, 'i', 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF,
                0x0C, 0, 1, 'l', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0x07, 0, 1, 'y', 0, 0, 0, 1, 9, 0})},
    };
    for (const auto& c : cases) {
        auto written = nbt::nbt_write(c.value);
        ASSERT_TRUE(written) << c.what << ": " << written.error().display();
        EXPECT_EQ(*written, c.encoded) << c.what;
    }
    auto whole = nbt::nbt_write(root(Tag(std::u16string(21845, u'\u0800'))));
    ASSERT_TRUE(whole);
    // U+0800 takes three bytes, so 21845 of them fill 65535, the most a two-byte length can state.
    // The other 5 bytes are the kind, the empty name's length and the text's length.
    EXPECT_EQ(whole->size(), 5u + 65535u);
    EXPECT_EQ(whole->substr(3, 2), bytes({0xFF, 0xFF}));
}

TEST(NbtWrite, FailuresGiveTheirMessageAndOffset) {
    const auto five = root(compound({{u"a", Tag(std::int32_t{5})}}));
    Tag deep = Tag(nbt::List{});
    // Starts from an empty List and wraps it twice, which makes three levels. The third starts at
    // 3 + 2 * 5 = 13, the offset expected below.
    for (int i = 0; i < 2; ++i) deep = Tag(nbt::List{deep});
    struct Case {
        const char* what;
        nbt::NamedTag value;
        nbt::NbtLimits limits;
        std::string_view message;
        std::uint64_t offset;
    };
    // Offsets are positions in the output. An Int that does not fit is reported at its start, 7,
    // but a text at the byte where the limit falls, 6. An End value is refused before its entry is
    // begun: `a` takes bytes 3 to 7, so `b` fails at 8. An over-long text fails before its length
    // is written, at 3 for the root's value and at 4 for a name, which follows its kind.
    const Case cases[] = {
        {"byte limit 0", root(Tag()), {0, 10, 10}, "byte limit exceeded", 0},
        {"one byte short", five, {11, 10, 10}, "byte limit exceeded", 11},
        {"inside the Int", five, {9, 10, 10}, "byte limit exceeded", 7},
        {"inside a text", root(Tag(std::u16string(u"abc\u00E9"))), {6, 10, 10}, "byte limit exceeded", 6},
        {"node limit", five, {100, 1, 10}, "node limit exceeded", 7},
        {"wrapper counts as a node", root(Tag(nbt::List{Tag(std::int8_t{1}), Tag(std::u16string())})), {100, 1, 10},
         "node limit exceeded", 8},
        {"wrapper at the depth limit", root(Tag(nbt::List{Tag(std::int8_t{1}), Tag(std::u16string())})), {100, 10, 1},
         "depth limit exceeded", 8},
        {"Lists 3 deep under a limit of 2", root(deep), {100, 10, 2}, "depth limit exceeded", 13},
        {"End in a Compound", root(compound({{u"a", Tag(std::int8_t{1})}, {u"b", Tag()}})), {}, "End cannot be a named value", 8},
        {"End in a List", root(compound({{u"a", Tag(nbt::List{Tag()})}})), {}, "End cannot be a list element", 7},
        // One encoded byte past what the two-byte length holds: refused, never written empty.
        {"over-long text", root(Tag(std::u16string(21846, u'\u0800'))), {}, "text longer than 65535 bytes", 3},
        {"over-long name", root(compound({{std::u16string(65536, u'a').c_str(), Tag(std::int8_t{1})}})), {},
         "text longer than 65535 bytes", 4},
    };
    for (const auto& c : cases) {
        auto written = nbt::nbt_write(c.value, c.limits);
        ASSERT_FALSE(written) << c.what;
        EXPECT_EQ(written.error().message, c.message) << c.what;
        EXPECT_EQ(written.error().offset, c.offset) << c.what;
    }
    // The exact needs of `five` pass: 12 bytes, 2 nodes and a depth of 1.
    EXPECT_TRUE(nbt::nbt_write(five, {12, 2, 1}));
}

TEST(NbtWrite, ReadingTheOutputGivesTheValueBack) {
    nbt::Compound level;
    level.insert_or_assign(u"LevelName", Tag(std::u16string(u"Caf\u00E9 \U0001F600")));
    level.insert_or_assign(u"GameType", Tag(std::int32_t{-1}));
    level.insert_or_assign(u"LastPlayed", Tag(std::numeric_limits<std::int64_t>::min()));
    level.insert_or_assign(u"Short", Tag(std::int16_t{-2}));
    level.insert_or_assign(u"Spawn", Tag(nbt::List{Tag(1.5), Tag(-2.25)}));
    // The middle element is itself wrapper-shaped, so it comes back as a Compound only if writing
    // adds a wrapper for reading to remove.
    level.insert_or_assign(u"Mixed", Tag(nbt::List{Tag(std::int8_t{1}), compound({{u"", Tag(nbt::List{})}}),
                                                   compound({{u"k", Tag(0.5f)}})}));
    level.insert_or_assign(u"Lists", Tag(nbt::List{Tag(nbt::List{Tag(std::int8_t{1})}), Tag(nbt::List{})}));
    level.insert_or_assign(std::u16string{u'O', u'\0', char16_t(0xDC00)}, Tag(std::u16string{char16_t(0xDBFF), u'\0'}));
    level.insert_or_assign(u"Bytes", Tag(nbt::ByteArray{-128, 0, 127}));
    const nbt::NamedTag value{u"root", compound({{u"Data", Tag(std::move(level))}})};

    auto written = nbt::nbt_write(value);
    ASSERT_TRUE(written);
    auto read = nbt::nbt_read(*written);
    ASSERT_TRUE(read);
    // Equal sizes show that the read stopped at the last byte written, with nothing left over.
    EXPECT_EQ(read->consumed, written->size());
    EXPECT_EQ(read->root.name, value.name);
    EXPECT_EQ(read->root.tag, value.tag);
}

}  // namespace
