/*
 * Parses TOML text and checks the values, their kinds and the byte ranges they were read from.
 * Ranges are tested by cutting them out of the source and comparing the piece with the literal as
 * it was written, which catches offsets that drift after multi-byte characters or long numbers.
 * Integers beyond 64 bits are refused by default, but kept and labelled when the second argument
 * of parse_document is true. The remaining tests cover newer syntax forms, the placing of errors
 * and malformed table headers.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "toml/value.hpp"

namespace {

using torvane_toml::Range;
using torvane_toml::Value;

// Ranges are byte offsets with an exclusive end. The result is a view, so the text passed in must
// outlive it.
std::string_view cut(std::string_view text, Range r) { return text.substr(r.begin, r.end - r.begin); }

// Follows keys through tables and decimal indexes through arrays.
const Value* at_path(const Value& root, std::initializer_list<std::string_view> path) {
    // A missing key gives null, which callers check. An array step that is no number or lies past
    // the end throws instead, and gtest reports that as a failure of the test.
    const Value* v = &root;
    for (auto step : path) {
        if (v->kind == Value::Kind::Array) v = &v->items.at(std::stoul(std::string(step)));
        else if (!(v = v->find(step))) return nullptr;
    }
    return v;
}

TEST(TomlReader, KeysAndValuesKeepTheBytesTheyWereReadFrom) {
    const std::string text =
        "title = \"h\xC3\xA9llo\" # note\n"
        "\"\xC3\xA9t\xC3\xA9\" = [1, 22, { x = 333 }]\n"
        "[sky]\n"
        "file = 'sky.wgsl'\n"
        "[[post]]\n"
        "scale = 0.5\n"
        "inline = {\n  a = 4444,\n}\n";
    auto doc = torvane_toml::parse_document(text);
    ASSERT_TRUE(doc) << doc.error().message;
    // The root table is written nowhere as a literal, so its range is empty.
    EXPECT_EQ(doc->range, (Range{0, 0}));

    struct Case {
        std::initializer_list<std::string_view> path;
        std::string_view value;
    };
    // Strings are compared with their quotes, because a value's range covers the whole literal and
    // not only its content.
    const Case cases[] = {
        {{"title"}, "\"h\xC3\xA9llo\""},
        {{"\xC3\xA9t\xC3\xA9", "1"}, "22"},  // after characters of two bytes on its line
        {{"\xC3\xA9t\xC3\xA9", "2", "x"}, "333"},
        {{"sky", "file"}, "'sky.wgsl'"},
        {{"post", "0", "scale"}, "0.5"},
        {{"post", "0", "inline", "a"}, "4444"},
    };
    for (const auto& c : cases) {
        const Value* v = at_path(*doc, c.path);
        ASSERT_NE(v, nullptr) << c.value;
        EXPECT_EQ(cut(text, v->range), c.value);
    }
    for (const auto& e : doc->entries) {
        std::string_view key = cut(text, e.key_range);
        // The key's range may include its quotes, as for the second entry, so the decoded key is
        // searched for within the cut text rather than compared with it.
        EXPECT_NE(key.find(e.key), std::string_view::npos) << key;
    }
}

TEST(TomlReader, ReadsTomlOneOneForms) {
    struct Case {
        std::string_view text;
        std::string_view key;
        std::string_view expected;  // the string, or a date or time as written
    };
    // The forms covered are line breaks and a trailing comma in an inline table, the \e and \x
    // escapes, a time without seconds and a bare key outside ASCII. The time comes back completed:
    // 07:32 gives 07:32:00.
    const Case cases[] = {
        {"t = {\n  a = 'x',\n  b = 'y',\n}\n", "t", ""},
        {"s = \"\\e[0m\"\n", "s", "\x1b[0m"},
        {"s = \"\\x41\\x7e\"\n", "s", "A~"},
        {"t = 07:32\n", "t", "07:32:00"},
        {"\xC3\xA9 = 'bare'\n", "\xC3\xA9", "bare"},
    };
    for (const auto& c : cases) {
        auto doc = torvane_toml::parse_document(c.text);
        ASSERT_TRUE(doc) << c.text << ": " << doc.error().message;
        const Value* v = doc->find(c.key);
        ASSERT_NE(v, nullptr) << c.text;
        // A table has no text to compare, so its two entries are counted and the expected column
        // is not used.
        if (v->kind == Value::Kind::Table) EXPECT_EQ(v->entries.size(), 2u);
        else EXPECT_EQ(v->text, c.expected) << c.text;
    }
}

TEST(TomlReader, NumbersBeyondSixtyFourBitsAreRefusedAtTheLiteral) {
    struct Case {
        std::string_view text;
        std::string_view message;
        std::string_view literal;
    };
    // The third case is one below the smallest 64-bit integer, so the sign has to be part of the
    // check as well as of the reported range. Eighteen hexadecimal digits make 72 bits.
    const Case cases[] = {
        {"x = 1234567890123456789012345678901234567890\n", "integer number overflowed",
         "1234567890123456789012345678901234567890"},
        {"x = [1,0xffffffffffffffffff]\n", "integer number overflowed", "0xffffffffffffffffff"},
        {"x = -9_223_372_036_854_775_809\n", "integer number overflowed", "-9_223_372_036_854_775_809"},
        {"x = 1e400\n", "floating-point number overflowed", "1e400"},
    };
    for (const auto& c : cases) {
        auto doc = torvane_toml::parse_document(c.text);
        ASSERT_FALSE(doc) << c.text;
        EXPECT_EQ(doc.error().message, c.message);
        EXPECT_EQ(cut(c.text, doc.error().range), c.literal);
    }
    auto plain = torvane_toml::parse("a = 1\nx = 1e400\n");
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().message(), "line 2 column 5: floating-point number overflowed");
    // The widest integers still read.
    auto edge = torvane_toml::parse_document("a = 9223372036854775807\nb = -9223372036854775808\n");
    ASSERT_TRUE(edge);
    // The smallest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating them afterwards in a signed integer would overflow.
    EXPECT_EQ(edge->find("b")->integer, INT64_MIN);
}

// A reader that asks for them keeps integers of up to 128 bits, each where it
// was written, and what follows them where it was.
TEST(TomlReader, WideIntegersAreKeptWhenAsked) {
    using Wide = torvane_toml::Value::Wide;
    // The first value is 2^63, one more than a signed 64-bit integer holds. Ordinary values stand
    // next to and after the wide ones, to show that these do not disturb their neighbours.
    const std::string text =
        "a = 9_223_372_036_854_775_808\n"
        "b = [1, 0xffffffffffffffffff, -9223372036854775809]\n"
        "[t]\nc = 0xffffffffffffffffffffffffffffffff\nd = 'after'\n";
    auto doc = torvane_toml::parse_document(text, true);
    ASSERT_TRUE(doc) << doc.error().message;
    struct Case {
        const torvane_toml::Value* value;
        Wide wide;
        std::string_view decimal, literal;
    };
    const auto& b = doc->find("b")->items;
    const auto* t = doc->find("t");
    // A value gets the first kind that can hold it, tried as U64, I128 and then U128. So 2^72 - 1
    // is I128 although it is positive, and only 2^128 - 1, too large for a signed 128-bit integer,
    // needs U128.
    const Case cases[] = {
        {doc->find("a"), Wide::U64, "9223372036854775808", "9_223_372_036_854_775_808"},
        {&b[1], Wide::I128, "4722366482869645213695", "0xffffffffffffffffff"},
        {&b[2], Wide::I128, "-9223372036854775809", "-9223372036854775809"},
        {t->find("c"), Wide::U128, "340282366920938463463374607431768211455", "0xffffffffffffffffffffffffffffffff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value->kind, torvane_toml::Value::Kind::Integer) << c.literal;
        EXPECT_EQ(c.value->wide, c.wide) << c.literal;
        // The text is the number in plain decimal, without underscores and converted from
        // hexadecimal; the literal as written is found through the range.
        EXPECT_EQ(c.value->text, c.decimal);
        EXPECT_EQ(cut(text, c.value->range), c.literal);
    }
    EXPECT_EQ(doc->find("a")->unsigned_integer, 9223372036854775808u);
    // An integer that fits in 64 signed bits is not marked as wide, even with wide reading
    // switched on.
    EXPECT_EQ(b[0].wide, Wide::No);
    EXPECT_EQ(cut(text, t->find("d")->range), "'after'");
    EXPECT_EQ(t->find("d")->text, "after");
    // Past 128 bits, or past the double range, a literal is kept as written
    // and marked, for whoever reads it to refuse; a plain read refuses it.
    using Kind = torvane_toml::Value::Kind;
    // The value of y is one below the smallest signed 128-bit integer, -2^127, and a negative
    // number cannot move on to U128. The first element is above 2^128.
    const std::string far = "x = [1234567890123456789012345678901234567890, -1e400]\n"
                            "y = -170141183460469231731687303715884105729\nz = 'after'\n";
    auto kept = torvane_toml::parse_document(far, true);
    ASSERT_TRUE(kept) << kept.error().message;
    struct Far {
        const torvane_toml::Value* value;
        Kind kind;
        std::string_view literal;
    };
    const auto& x = kept->find("x")->items;
    for (const Far& c : {Far{&x[0], Kind::Integer, "1234567890123456789012345678901234567890"},
                         Far{&x[1], Kind::Float, "-1e400"},
                         Far{kept->find("y"), Kind::Integer, "-170141183460469231731687303715884105729"}}) {
        EXPECT_EQ(c.value->kind, c.kind) << c.literal;
        EXPECT_TRUE(c.value->overflowed) << c.literal;
        // Here the text is the literal itself, unlike a wide integer's, since there is no
        // converted number to give.
        EXPECT_EQ(c.value->text, c.literal);
        EXPECT_EQ(cut(far, c.value->range), c.literal);
    }
    EXPECT_FALSE(doc->find("a")->overflowed);
    EXPECT_EQ(kept->find("z")->text, "after");
    // Without the second argument both texts are refused, the one whose integers would fit in 128
    // bits included.
    EXPECT_FALSE(torvane_toml::parse_document(far));
    EXPECT_FALSE(torvane_toml::parse_document(text));
}

// However many there are, each wide literal is read as one, and only values
// are taken for literals: keys, strings and comments that look like one stay.
TEST(TomlReader, EveryWideIntegerIsKeptHoweverMany) {
    using Wide = torvane_toml::Value::Wide;
    // After the line break the string holds an escaped quote followed by four more: the first of
    // those is content and the other three close it, so the value ends in two quotes. A scanner
    // that stopped at the wrong quote would take the rest of the document for string content, or
    // the digits inside for a value.
    std::string text = "s = \"\"\"x = 18446744073709551615\n\\\"\"\"\"\"\n# n = 18446744073709551615\nlist = [''";
    for (int n = 0; n < 200; ++n) text += ", 18446744073709551615";
    // The bare key is spelled with the digits of 2^64, and its value is the same number in
    // hexadecimal. Only the value may be treated as a wide integer; the key must still be found by
    // its text.
    text += "]\n18446744073709551616 = 0x1_0000_0000_0000_0000\nt = { 'k' = -9223372036854775809, m = [[1], 2] }\n"
            "[h]\nbig = 1234567890123456789012345678901234567890\n";
    auto doc = torvane_toml::parse_document(text, true);
    ASSERT_TRUE(doc) << doc.error().message;
    EXPECT_EQ(doc->find("s")->text, "x = 18446744073709551615\n\"\"");
    const auto& list = doc->find("list")->items;
    ASSERT_EQ(list.size(), 201u);
    // Starts at 1 because the list opens with a string, which also makes its size 201 and not 200.
    for (std::size_t n = 1; n < list.size(); ++n) {
        ASSERT_EQ(list[n].wide, Wide::U64) << n;
        EXPECT_EQ(list[n].unsigned_integer, 18446744073709551615u);
    }
    const auto* keyed = doc->find("18446744073709551616");
    ASSERT_NE(keyed, nullptr);
    // 2^64 is one more than an unsigned 64-bit integer can hold, so this is I128, while the list's
    // 2^64 - 1 is still U64.
    EXPECT_EQ(keyed->wide, Wide::I128);
    EXPECT_EQ(keyed->text, "18446744073709551616");
    EXPECT_EQ(doc->find("t")->find("k")->wide, Wide::I128);
    EXPECT_EQ(doc->find("t")->find("k")->text, "-9223372036854775809");
    EXPECT_EQ(doc->find("t")->find("m")->items[1].integer, 2);
    EXPECT_TRUE(doc->find("h")->find("big")->overflowed);
}

TEST(TomlReader, AHeaderWithoutAKeyIsRefusedNotAssumedAway) {
    // toml++ assumes a header's key starts with a key character; these are
    // its own error instead of an abort (or, in a release build, a wrong guess).
    for (std::string_view text : {"[#\n#", "[=]\n", "[[{]]\n", "a = 1\n[ ,x]\n"}) {
        auto doc = torvane_toml::parse_document(text);
        ASSERT_FALSE(doc) << text;
        EXPECT_NE(doc.error().message.find("expected bare key starting character or string delimiter"), std::string::npos)
            << doc.error().message;
    }
}

}  // namespace
