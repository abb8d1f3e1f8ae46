// The reader's grammar, messages and positions, case by case.
#include <gtest/gtest.h>

#include <cmath>

#include "json/reader.hpp"
#include "json/record.hpp"

namespace {

// The three enums cover the three ways a name can be refused or taken. Arch has three names, so
// its error lists them after `expected one of`; Model has two, joined by `or`; Claim has a
// fallback, so an unlisted name is no error at all.
enum class Arch { Auto, X64, Arm64 };
enum class Model { Classic, Slim };
enum class Claim { NotYet, Open, Closed, Unknown };

// One field of each kind of need: `count` must be present, `name` may be absent or null because it
// is optional, and `tags` may be absent because it is described as defaulted, but may not be null.
struct Sample {
    std::uint32_t count = 0;
    std::optional<std::string> name;
    std::vector<std::string> tags;
    // Lets a test compare a whole decoded record, or a list of them, with one EXPECT_EQ.
    bool operator==(const Sample&) const = default;
};

// The list holds plain json::Value, so its contents can nest to any shape; the nesting tests use
// it to see how the record's own level adds to those of the list inside it.
struct Deep {
    std::vector<json::Value> list;
};

// Decoded with unknown keys refused, where the other records here skip them.
struct Strict {
    std::uint32_t version = 0;
    std::string roots;
};

// A single field, for the singular `1 element` in the length message.
struct One {
    std::string only;
};

// Sample's count with `x` read as a value, where Sample skips it.
struct Kept {
    std::uint32_t count = 0;
    // Takes a value of any kind, so an error met under this key comes from the syntax and never
    // from a type that does not fit.
    json::Value x;
};

// One field for each remaining kind of target: signed, narrow and floating numbers, a fixed array,
// a pair, a map, an enum, a path and json::Usize. Each has its own `expected ...` wording in the
// messages.
struct Wide {
    std::int64_t big = 0;
    std::uint8_t small = 0;
    double ratio = 0;
    std::array<std::string, 6> six{};
    std::pair<std::uint32_t, std::uint32_t> window{};
    std::map<std::string, std::uint32_t> counts;
    std::optional<Arch> arch;
    std::filesystem::path dir;
    json::Usize size;
};

}  // namespace

template <>
struct json::EnumNames<Arch> {
    // A name's place is its enumerator's value: Arch::X64 is 1 and names[1] is "x64". A new
    // enumerator needs its name at the same place, or texts decode to the wrong one. The order
    // here is also the order in which the unknown variant message lists them.
    static constexpr std::array<std::string_view, 3> names = {"auto", "x64", "arm64"};
};
template <>
struct json::EnumNames<Model> {
    static constexpr std::array<std::string_view, 2> names = {"classic", "slim"};
};
template <>
struct json::EnumNames<Claim> {
    static constexpr std::array<std::string_view, 4> names = {"not_yet", "open", "closed", "unknown"};
    // An index into names, here 3 for "unknown". With it "paused" decodes to Claim::Unknown, while
    // Arch, which has none, fails on an unlisted name. It has to move along if the names change
    // places.
    static constexpr int fallback = 3;
};
template <>
struct json::Describe<Sample> {
    static constexpr std::string_view name = "Sample";
    // The order counts, because a record can also be written as an array, which fills the fields
    // from first to last: `[5, "n", ["t", "t"]]` gives count 5, name "n" and two tags.
    static constexpr std::array fields = {
        json::field<&Sample::count>("count"),
        json::field<&Sample::name>("name"),
        json::field<&Sample::tags>("tags", json::defaulted),
    };
};
template <>
struct json::Describe<Deep> {
    static constexpr std::string_view name = "Deep";
    // Defaulted, so that a document with only an unknown key still reads; the tests of skipped
    // depth rely on that.
    static constexpr std::array fields = {json::field<&Deep::list>("list", json::defaulted)};
};
template <>
struct json::Describe<Strict> {
    static constexpr std::string_view name = "Strict";
    // Turns an unknown key from a skipped one into an error that names the known fields.
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        json::field<&Strict::version>("version"),
        json::field<&Strict::roots>("roots"),
    };
};
template <>
struct json::Describe<Kept> {
    static constexpr std::string_view name = "Kept";
    static constexpr std::array fields = {
        json::field<&Kept::count>("count"),
        json::field<&Kept::x>("x"),
    };
};
template <>
struct json::Describe<One> {
    static constexpr std::string_view name = "One";
    static constexpr std::array fields = {json::field<&One::only>("only")};
};
template <>
struct json::Describe<Wide> {
    static constexpr std::string_view name = "Wide";
    // Everything is defaulted except `arch`, which is optional, so a case can give a single field,
    // such as `{"small": 256}`, and get that field's own error, not one about an absent neighbour.
    static constexpr std::array fields = {
        json::field<&Wide::big>("big", json::defaulted),     json::field<&Wide::small>("small", json::defaulted),
        json::field<&Wide::ratio>("ratio", json::defaulted), json::field<&Wide::six>("six", json::defaulted),
        json::field<&Wide::window>("window", json::defaulted), json::field<&Wide::counts>("counts", json::defaulted),
        json::field<&Wide::arch>("arch"),                    json::field<&Wide::dir>("dir", json::defaulted),
        json::field<&Wide::size>("size", json::defaulted),
    };
};

namespace {

// Decodes straight from text and gives "ok" or the message with its line and column. T picks the
// grammar under test: json::Value takes any document, a record or an enum adds its own rules.
template <class T>
std::string error_of(std::string_view text) {
    auto decoded = json::decode_text<T>(text);
    return decoded ? std::string("ok") : decoded.error().text();
}

// Takes the longer way round: text to json::Value, then the value to T. The second step no longer
// knows where anything stood, so its messages end without a position. The "parse: " prefix keeps a
// failure of the first step from passing as one of the second. The value is moved out, as it is
// not needed again.
template <class T>
std::string value_error_of(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return "parse: " + value.error().text();
    auto decoded = json::from_value<T>(std::move(*value));
    return decoded ? std::string("ok") : decoded.error().text();
}

// Repeats `open` and `close` depth times each around `middle`: nested(2, "{\"k\":", "}", "1")
// gives `{"k":{"k":1}}`. With an empty `close` the containers stay open, and with an empty
// `middle` the innermost object has a key but no value; both are used on purpose.
std::string nested(int depth, std::string_view open, std::string_view close, std::string_view middle = "") {
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    out += middle;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

struct Case {
    std::string text;
    std::string expected;
};

// Takes a plain function pointer, so the lambdas passed in may not capture. A case that does not
// match is reported with its input and the rest still run.
void expect_all(const std::vector<Case>& cases, std::string (*run)(std::string_view)) {
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.expected) << "input: " << c.text;
}

TEST(Syntax, ErrorsAndPositions) {
    expect_all(
        {
            {"", "EOF while parsing a value at line 1 column 0"},
            {"   ", "EOF while parsing a value at line 1 column 3"},
            {"{} x", "trailing characters at line 1 column 4"},
            {"{}x", "trailing characters at line 1 column 3"},
            {"{} \t\r\n ", "ok"},
            {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
            {"\f{}", "expected value at line 1 column 1"},
            {"[1,]", "trailing comma at line 1 column 4"},
            {"{\"a\":1,}", "trailing comma at line 1 column 8"},
            {"{\"a\" 1}", "expected `:` at line 1 column 6"},
            {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
            {"[1 2]", "expected `,` or `]` at line 1 column 4"},
            {"nul", "EOF while parsing a value at line 1 column 3"},
            {"nulx", "expected ident at line 1 column 4"},
            {"tru", "EOF while parsing a value at line 1 column 3"},
            {"fals3", "expected ident at line 1 column 5"},
            {"{1:2}", "key must be a string at line 1 column 2"},
            {"\"\\x\"", "invalid escape at line 1 column 3"},
            {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
            {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
            {"01", "invalid number at line 1 column 2"},
            {"-", "EOF while parsing a value at line 1 column 1"},
            {"-x", "invalid number at line 1 column 2"},
            {"1.", "EOF while parsing a value at line 1 column 2"},
            {"1.x", "invalid number at line 1 column 3"},
            {"1e", "EOF while parsing a value at line 1 column 2"},
            {"1ex", "invalid number at line 1 column 3"},
            {"1e400", "number out of range at line 1 column 5"},
            {"1e-400", "ok"},
            {"+1", "expected value at line 1 column 1"},
            {"NaN", "expected value at line 1 column 1"},
            {"\"abc", "EOF while parsing a string at line 1 column 4"},
            {"[", "EOF while parsing a list at line 1 column 1"},
            {"{", "EOF while parsing an object at line 1 column 1"},
            {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
            {"[1,", "EOF while parsing a value at line 1 column 3"},
            {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
            {"\"\\uDE00\"", "lone leading surrogate in hex escape at line 1 column 7"},
            {"\"\\uD83D\"", "unexpected end of hex escape at line 1 column 8"},
            {"\"\\uD83D\\n\"", "unexpected end of hex escape at line 1 column 9"},
            {"\"\\uD83D\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
            {"\"\\uD83D\\uDE00\"", "ok"},
            {"{\n  \"a\": x\n}", "expected value at line 2 column 8"},
            {"[\n\n", "EOF while parsing a list at line 3 column 0"},
        },
        [](std::string_view t) { return error_of<json::Value>(t); });
}

// Commas and colons with and without white space around them, and what
// follows them, in the forms indented and compact text take.
TEST(Syntax, SeparatorsAndTheSpaceAroundThem) {
    expect_all(
        {
            {"{\"a\":1,\"b\":[1,2],\"c\":{}}", "ok"},
            {"{\"a\" : 1 , \"b\" :\t[ 1 ,2 ] ,\n \"c\":\n\n{}}", "ok"},
            {"{\"a\":  1,\r\n\"b\":   \"x\"}", "ok"},
            {"{\"a\":}", "expected value at line 1 column 6"},
            {"{\"a\": }", "expected value at line 1 column 7"},
            {"{\"a\": ,}", "expected value at line 1 column 7"},
            {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
            {"{\"a\": ", "EOF while parsing a value at line 1 column 6"},
            {"{\"a\":  ", "EOF while parsing a value at line 1 column 7"},
            {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
            {"{\"a\"::1}", "expected value at line 1 column 6"},
            {"{\"a\" :}", "expected value at line 1 column 7"},
            {"{\"a\" : }", "expected value at line 1 column 8"},
            {"{\"a\" :", "EOF while parsing a value at line 1 column 6"},
            {"{\"a\" :  ", "EOF while parsing a value at line 1 column 8"},
            {"{\"a\" ::1}", "expected value at line 1 column 7"},
            {"{\"a\" x}", "expected `:` at line 1 column 6"},
            {"{\"a\" ", "EOF while parsing an object at line 1 column 5"},
            {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
            {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
            {"{\"a\":1, ", "EOF while parsing a value at line 1 column 8"},
            {"{\"a\":1,\n  }", "trailing comma at line 2 column 3"},
            {"{\"a\":1,,\"b\":2}", "key must be a string at line 1 column 8"},
            {"{\"a\":1, 2}", "key must be a string at line 1 column 9"},
            {"{\"a\":1,\n\"b\" 2}", "expected `:` at line 2 column 5"},
            {"{\"a\":{\"b\":1,},\"c\":2}", "trailing comma at line 1 column 13"},
            {"[1, ]", "trailing comma at line 1 column 5"},
            {"[1,\n\n]", "trailing comma at line 3 column 1"},
            {"[1,", "EOF while parsing a value at line 1 column 3"},
            {"[1,   ", "EOF while parsing a value at line 1 column 6"},
            {"[1,,2]", "expected value at line 1 column 4"},
            {"[1 ,2 ,]", "trailing comma at line 1 column 8"},
            {"[[1],[2],]", "trailing comma at line 1 column 10"},
            {"[\"a\",\n  x]", "expected value at line 2 column 3"},
        },
        [](std::string_view t) { return error_of<json::Value>(t); });
}

TEST(Syntax, BytesAreCheckedInsideStrings) {
    // decode_bytes checks that strings are valid UTF-8, which decode_text does not. The bad byte
    // stands in column 3, but the error names column 4, the closing quote, because the check comes
    // when the string has been read to its end.
    auto bad = json::decode_bytes<json::Value>("[\"\xFF\"]");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().text(), "invalid unicode code point at line 1 column 4");
    EXPECT_TRUE(json::decode_bytes<json::Value>("[\"caf\xC3\xA9\"]"));
}

// Escapes in long texts take the same steps as in short ones: the same
// decoded text, and the same message moved on by the bytes before it.
TEST(Syntax, EscapesReadTheSameInLongTexts) {
    // One string body and what must come of it. The columns are those of the body right after the
    // opening quote, without padding: in `"ab\q"` the `q` is the fifth byte, so 5.
    struct Escape {
        std::string body;      // after the opening quote
        bool closed;           // the closing quote follows
        std::string expected;  // the decoded text, or the message
        int column = 0;        // of the message; -1: the end (bytes are checked once the text is read)
    };
    const std::vector<Escape> cases = {
        {R"(\"\\\/\b\f\n\r\t)", true, "\"\\/\b\f\n\r\t"},
        {R"(a=\"b\" c=\"d\")", true, "a=\"b\" c=\"d\""},
        {R"(\u00e9\n\uD83D\uDE00)", true, "\xC3\xA9\n\xF0\x9F\x98\x80"},
        {"caf\xC3\xA9\\\"", true, "caf\xC3\xA9\""},
        {R"(ab\q)", true, "invalid escape", 5},
        {R"(ab\u12G4)", true, "invalid escape", 8},
        {R"(ab\uDE00)", true, "lone leading surrogate in hex escape", 9},
        {R"(ab\)", false, "EOF while parsing a string", 4},
        {R"(ab\")", false, "EOF while parsing a string", 5},
        {"ab\\\"\x01", true, "control character (\\u0000-\\u001F) found while parsing a string", 6},
        {"ab\\\"\xFF", true, "invalid unicode code point", -1},
        {"ab\\\"\xC3", true, "invalid unicode code point", -1},
        {"\xFF" "ab\\n", true, "invalid unicode code point", -1},
    };
    // Each body runs twice, bare and with 40 bytes of padding, so that it is met both at the very
    // start of a string and far into one.
    for (const auto& c : cases) {
        for (const std::string pad : {"", "0123456789abcdefghijklmnopqrstuvwxyz0123"}) {
            // The padding also follows a closed body, which shows that reading goes on rightly
            // after an escape. An unclosed body gets nothing after it, since the case is about the
            // text ending at that point.
            const std::string text = "\"" + pad + c.body + (c.closed ? pad + "\"" : "");
            auto value = json::parse_bytes(text);
            if (c.column == 0) {
                ASSERT_TRUE(value) << text << ": " << value.error().text();
                EXPECT_EQ(*value->as_string(), pad + c.expected + pad) << text;
            } else {
                ASSERT_FALSE(value) << text;
                // A fixed column moves on by the padding before the body: 5 for the bad escape
                // becomes 45. With -1 the error stands at the closing quote, the last byte, so the
                // length of the text is the column: 7 for `ab\"` and one bad byte between quotes,
                // 87 when it is padded on both sides.
                const std::size_t column = c.column < 0 ? text.size() : c.column + pad.size();
                EXPECT_EQ(value.error().text(), c.expected + " at line 1 column " + std::to_string(column)) << text;
            }
        }
    }
}

// The two halves join into one code point: 0x10000 plus 0x3D shifted left by ten plus 0x200 is
// U+1F600, four bytes in UTF-8. Written out one by one, the halves would not be valid UTF-8. The
// escaped slash reads as a plain one.
TEST(Syntax, SurrogatePairDecodesToOneCharacter) {
    auto value = json::parse("\"\\uD83D\\uDE00 \\u00e9\\/\"");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value->as_string(), "\xF0\x9F\x98\x80 \xC3\xA9/");
}

TEST(Nesting, AllowanceIs127OpenContainers) {
    // The limit is met on opening a container, so the error stands at the 128th opening bracket
    // and not at the end. For objects each level takes the five bytes of `{"a":`, which puts the
    // 128th brace at 127 * 5 + 1 = 636.
    EXPECT_EQ(error_of<json::Value>(nested(127, "[", "]")), "ok");
    EXPECT_EQ(error_of<json::Value>(nested(128, "[", "]")), "recursion limit exceeded at line 1 column 128");
    EXPECT_EQ(error_of<json::Value>(nested(200, "{\"a\":", "}")),
              "recursion limit exceeded at line 1 column 636");
    // A list field: the record takes one level, the list the next.
    EXPECT_EQ(error_of<Deep>("{\"list\": " + nested(126, "[", "]") + "}"), "ok");
    // The record itself is the first open container, so the 127th bracket of the list is one too
    // many. Nine bytes come before the list, and 9 + 127 = 136.
    EXPECT_EQ(error_of<Deep>("{\"list\": " + nested(128, "[", "]") + "}"),
              "recursion limit exceeded at line 1 column 136");
    // Skipped values keep their own count, so any depth reads.
    EXPECT_EQ(error_of<Deep>("{\"x\": " + nested(500, "[", "]") + "}"), "ok");
    // Depth is no error here, but the syntax still is. In the next case the innermost `"k":` has
    // no value: 6 bytes of prefix and 500 * 5 of nesting put the first closing brace at column
    // 2507.
    EXPECT_EQ(error_of<Deep>("{\"x\": " + nested(500, "{\"k\":", "}", "1") + "}"), "ok");
    EXPECT_EQ(error_of<Deep>("{\"x\": " + nested(500, "{\"k\":", "}") + "}"), "expected value at line 1 column 2507");
    // The brackets stay open, so the record's own closing brace turns up where an element should
    // start: 6 + 500 + 1 = 507. With a 1 before it, in the case below, the element is there and a
    // comma or bracket is wanted instead.
    EXPECT_EQ(error_of<Deep>("{\"x\": " + nested(500, "[", "") + "}"), "expected value at line 1 column 507");
    EXPECT_EQ(error_of<Deep>("{\"x\": " + nested(2, "[", "") + "1}"), "expected `,` or `]` at line 1 column 10");
}

// Sample has no field `x`, so its value is read past and dropped. Each kind of mistake inside it
// must still fail the whole document, or a broken text would decode as a good record.
TEST(Skipping, UnknownValuesAreStillChecked) {
    expect_all(
        {
            {"{\"count\": 1, \"x\": [1, {\"a\": [true, null, \"s\\n\"]}, -2.5e3]}", "ok"},
            {"{\"count\": 1, \"x\": [1,]}", "trailing comma at line 1 column 22"},
            {"{\"count\": 1, \"x\": {\"a\":1,}}", "trailing comma at line 1 column 26"},
            {"{\"count\": 1, \"x\": [1 2]}", "expected `,` or `]` at line 1 column 22"},
            {"{\"count\": 1, \"x\": {\"a\" 1}}", "expected `:` at line 1 column 24"},
            {"{\"count\": 1, \"x\": \"\\q\"}", "invalid escape at line 1 column 21"},
            {"{\"count\": 1, \"x\": 01}", "invalid number at line 1 column 20"},
            {"{\"count\": 1, \"x\": tru}", "expected ident at line 1 column 22"},
            {"{\"count\": 1, \"x\": [", "EOF while parsing a list at line 1 column 19"},
        },
        [](std::string_view t) { return error_of<Sample>(t); });
}

// A value under an unknown key is skipped, under a known one read: both fail
// with the same text at the same place, from text and from bytes.
TEST(Skipping, FailsLikeAReadValue) {
    // One ending of a document that begins `{"count": 1, "x": `. Those are 18 bytes, so the value
    // under `x` starts in column 19 and the columns below can be counted from there.
    struct Tail {
        std::string after_key;  // the rest of the document after `"x": `
        std::string text;       // expected from text
        // Left empty where both ways agree. They differ only for bytes that are not UTF-8, which
        // reading from text lets through.
        std::string bytes = {};  // expected from bytes, where it differs
    };
    // Most tails carry the closing brace of the record as their last byte. Those without it end
    // early on purpose, to reach the end of the input inside the value. Bad UTF-8 is reported at
    // the closing quote, for names as well as for values: in `"\xff"` the string starts in column
    // 19 and the error is in column 21.
    const std::vector<Tail> tails = {
        // arrays
        {"[1,]}", "trailing comma at line 1 column 22"},
        {"[[1,]]}", "trailing comma at line 1 column 23"},
        {"[1 2]}", "expected `,` or `]` at line 1 column 22"},
        {"[,1]}", "expected value at line 1 column 20"},
        {"[1,,2]}", "expected value at line 1 column 22"},
        {"[1}", "expected `,` or `]` at line 1 column 21"},
        {"[1,", "EOF while parsing a value at line 1 column 21"},
        {"[1", "EOF while parsing a list at line 1 column 20"},
        // objects
        {"{\"a\":1,}}", "trailing comma at line 1 column 26"},
        {"[{\"a\":{\"b\":1,}}]}", "trailing comma at line 1 column 32"},
        {"{\"a\":1 \"b\":2}}", "expected `,` or `}` at line 1 column 26"},
        {"{\"a\" 1}}", "expected `:` at line 1 column 24"},
        {"{1:2}}", "key must be a string at line 1 column 20"},
        {"{\"a\":1,", "EOF while parsing a value at line 1 column 25"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 22"},
        {"{\"a\":", "EOF while parsing a value at line 1 column 23"},
        {"{\"a\":1]}", "expected `,` or `}` at line 1 column 25"},
        // strings
        {"\"a\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 21"},
        {"\"\\q\"}", "invalid escape at line 1 column 21"},
        {"\"\\u12G4\"}", "invalid escape at line 1 column 24"},
        {"\"\\uDE00\"}", "lone leading surrogate in hex escape at line 1 column 25"},
        {"\"\\uD83D\"}", "unexpected end of hex escape at line 1 column 26"},
        {"\"\\uD83D\\u0041\"}", "lone leading surrogate in hex escape at line 1 column 31"},
        {"\"abc", "EOF while parsing a string at line 1 column 22"},
        {"\"\xff\"}", "ok", "invalid unicode code point at line 1 column 21"},
        {"\"\xC3\\n\xA9\"}", "ok", "invalid unicode code point at line 1 column 24"},
        {"{\"\xff\":1}}", "ok", "invalid unicode code point at line 1 column 22"},
        {"\"\\uD83D\\uDE00 \xC3\xA9\"}", "ok"},
        // numbers and literals
        {"01}", "invalid number at line 1 column 20"},
        {"-}", "invalid number at line 1 column 20"},
        {"-", "EOF while parsing a value at line 1 column 19"},
        {"1.}", "invalid number at line 1 column 21"},
        {"1.", "EOF while parsing a value at line 1 column 20"},
        {"1e", "EOF while parsing a value at line 1 column 20"},
        {"1e+}", "invalid number at line 1 column 22"},
        {"1e400}", "number out of range at line 1 column 23"},
        {"1e99999999999}", "number out of range at line 1 column 30"},
        {"1e-400}", "ok"},
        {"18446744073709551616}", "ok"},
        {"+1}", "expected value at line 1 column 19"},
        {"tru}", "expected ident at line 1 column 22"},
        {"nul", "EOF while parsing a value at line 1 column 21"},
    };
    auto outcome = [](const auto& decoded) { return decoded ? std::string("ok") : decoded.error().text(); };
    // Four runs for each tail: Sample skips the value and Kept reads it, once from text and once
    // from bytes. If skipping and reading drift apart in a message or a column, the trace shows
    // the document that did it.
    for (const auto& t : tails) {
        const std::string text = "{\"count\": 1, \"x\": " + t.after_key;
        SCOPED_TRACE(text);
        EXPECT_EQ(outcome(json::decode_text<Sample>(text)), t.text);
        EXPECT_EQ(outcome(json::decode_text<Kept>(text)), t.text);
        const std::string& bytes = t.bytes.empty() ? t.text : t.bytes;
        EXPECT_EQ(outcome(json::decode_bytes<Sample>(text)), bytes);
        EXPECT_EQ(outcome(json::decode_bytes<Kept>(text)), bytes);
    }
}

TEST(Records, ObjectAndArrayForms) {
    expect_all(
        {
            {"{\"count\": 5}", "ok"},
            {"{\"count\": 5, \"name\": null, \"tags\": [\"a\"]}", "ok"},
            {"{}", "missing field `count` at line 1 column 2"},
            {"{\"Count\": 1}", "missing field `count` at line 1 column 12"},
            {"{\"c\\u006funt\": 1, \"count\": 2}", "duplicate field `count` at line 1 column 25"},
            {"{\"count\": 1, \"count\": 1}", "duplicate field `count` at line 1 column 20"},
            {"{\"count\": 1, \"count\" : 1}", "duplicate field `count` at line 1 column 21"},
            {"[]", "invalid length 0, expected struct Sample with 3 elements at line 1 column 2"},
            {"[5]", "invalid length 1, expected struct Sample with 3 elements at line 1 column 3"},
            {"[5, null]", "ok"},
            {"[5, \"n\", [\"t\"]]", "ok"},
            {"[5, null, [], 1]", "trailing characters at line 1 column 15"},
            {"[5, null, [],]", "trailing comma at line 1 column 14"},
            {"[5, null, [] 1]", "trailing characters at line 1 column 14"},
            {"[5, null, [],", "trailing characters at line 1 column 13"},
            {"[5, null, []", "EOF while parsing a list at line 1 column 12"},
            {"\"x\"", "invalid type: string \"x\", expected struct Sample at line 1 column 3"},
            {"7", "invalid type: integer `7`, expected struct Sample at line 1 column 1"},
            {"null", "invalid type: null, expected struct Sample at line 1 column 4"},
            {"nul", "EOF while parsing a value at line 1 column 3"},
            {"{\"count\": 1, \"tags\": {}}", "invalid type: map, expected a sequence at line 1 column 21"},
            {"{\"count\": 1, \"tags\": null}", "invalid type: null, expected a sequence at line 1 column 25"},
            {"{\"count\": 1, \"tags\": [1]}", "invalid type: integer `1`, expected a string at line 1 column 23"},
            {"{\"count\": 1, \"name\": 2}", "invalid type: integer `2`, expected a string at line 1 column 22"},
            {"{\"count\": 1, \"name\": [\"x\"]}", "invalid type: sequence, expected a string at line 1 column 21"},
        },
        [](std::string_view t) { return error_of<Sample>(t); });
    // In the array form only defaulted fields may be left off the end. `[5, null]` reads because
    // `tags` is defaulted, but `[5]` does not, although an object may leave out `name`. Here all
    // three places are filled and compared.
    auto sample = json::decode_text<Sample>("[5, \"n\", [\"t\", \"t\"]]");
    ASSERT_TRUE(sample);
    EXPECT_EQ(*sample, (Sample{5, "n", {"t", "t"}}));
}

// A refused key fails as soon as its name is read, in column 18, before `roots` is looked for. A
// space before the colon moves the column on by one. The same refusal from a value has no
// position.
TEST(Records, OneFieldAndRefusedKeys) {
    EXPECT_EQ(error_of<One>("[]"), "invalid length 0, expected struct One with 1 element at line 1 column 2");
    EXPECT_EQ(error_of<One>("[\"a\", \"b\"]"), "trailing characters at line 1 column 7");
    EXPECT_EQ(error_of<Strict>("{\"version\": 1, \"x\": 2, \"roots\": \"r\"}"),
              "unknown field `x`, expected `version` or `roots` at line 1 column 18");
    EXPECT_EQ(error_of<Strict>("{\"version\": 1, \"x\" : 2}"),
              "unknown field `x`, expected `version` or `roots` at line 1 column 19");
    EXPECT_EQ(value_error_of<Strict>("{\"version\": 1, \"x\": 2}"), "unknown field `x`, expected `version` or `roots`");
}

TEST(Numbers, IntegerRangesAndFloats) {
    // The way a number is written decides its type before the range is looked at. `1e3` is a whole
    // number but floating point in form, so it is an invalid type, while 4294967296, one more than
    // a u32 holds, is an invalid value. `-0` counts as floating point, and so does 2 to the power
    // of 64, which fits no integer type.
    expect_all(
        {
            {"{\"count\": 4294967295}", "ok"},
            {"{\"count\": 4294967296}", "invalid value: integer `4294967296`, expected u32 at line 1 column 20"},
            {"{\"count\": -1}", "invalid value: integer `-1`, expected u32 at line 1 column 12"},
            {"{\"count\": 1e3}", "invalid type: floating point `1000.0`, expected u32 at line 1 column 13"},
            {"{\"count\": 1.5}", "invalid type: floating point `1.5`, expected u32 at line 1 column 13"},
            {"{\"count\": -0}", "invalid type: floating point `-0.0`, expected u32 at line 1 column 12"},
            {"{\"count\": 1e300}", "invalid type: floating point `1e300`, expected u32 at line 1 column 15"},
            {"{\"count\": 18446744073709551616}",
             "invalid type: floating point `1.8446744073709552e19`, expected u32 at line 1 column 30"},
            {"{\"count\": \"5\"}", "invalid type: string \"5\", expected u32 at line 1 column 13"},
            {"{\"count\": true}", "invalid type: boolean `true`, expected u32 at line 1 column 14"},
            {"{\"count\": null}", "invalid type: null, expected u32 at line 1 column 14"},
        },
        [](std::string_view t) { return error_of<Sample>(t); });
    // The two sides of i64 fail differently. 9223372036854775808 still fits an unsigned 64-bit
    // integer, so it is an integer out of range. One below the lowest i64 fits neither type and
    // has become floating point, so the type is wrong. In the other direction a double takes an
    // integer such as 3.
    expect_all(
        {
            {"{\"big\": 9223372036854775807}", "ok"},
            {"{\"big\": -9223372036854775808}", "ok"},
            {"{\"big\": 9223372036854775808}",
             "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 27"},
            {"{\"big\": -9223372036854775809}",
             "invalid type: floating point `-9.223372036854776e18`, expected i64 at line 1 column 28"},
            {"{\"small\": 256}", "invalid value: integer `256`, expected u8 at line 1 column 13"},
            {"{\"ratio\": 3}", "ok"},
            {"{\"ratio\": \"3\"}", "invalid type: string \"3\", expected f64 at line 1 column 13"},
            {"{\"size\": -3}", "invalid value: integer `-3`, expected usize at line 1 column 11"},
            {"{\"dir\": 3}", "invalid type: integer `3`, expected path string at line 1 column 9"},
        },
        [](std::string_view t) { return error_of<Wide>(t); });
}

TEST(Numbers, ValuesKeepTheirKind) {
    // An unsigned kind for whole numbers from zero up, a signed one below zero, and floating point
    // for the rest. `5.0` stays floating point although it is whole.
    auto value = json::parse("[5, -5, 5.0, 18446744073709551615, 18446744073709551616, -0]");
    ASSERT_TRUE(value);
    const auto& a = *value->as_array();
    EXPECT_EQ(a[0].kind(), json::Value::Kind::U64);
    EXPECT_EQ(a[1].kind(), json::Value::Kind::I64);
    EXPECT_EQ(a[2].kind(), json::Value::Kind::F64);
    EXPECT_EQ(*a[3].as_u64(), UINT64_MAX);
    EXPECT_EQ(a[4].kind(), json::Value::Kind::F64);
    // Equality cannot tell -0.0 from 0.0, so the sign bit is asked for.
    EXPECT_TRUE(std::signbit(*a[5].as_f64()));
}

// Integers of up to nineteen digits read one way, longer ones and floats
// another; both give the same kinds and values, alone, in a list and as a
// member.
TEST(Numbers, IntegersAtTheEdgesOfTheirRanges) {
    // `written` is the number turned back into text, which shows the value that was kept as well
    // as its kind: `12e1` comes back as `120.0`.
    struct Number {
        std::string text;
        json::Value::Kind kind;
        std::string written;
    };
    // The lengths fall around nineteen digits. Nineteen nines still fit U64, but with a minus sign
    // they lie below the lowest I64 and become -1e19. Twenty digits are U64 up to
    // 18446744073709551615 and F64 from the next number on.
    const std::vector<Number> numbers = {
        {"0", json::Value::Kind::U64, "0"},
        {"7", json::Value::Kind::U64, "7"},
        {"-7", json::Value::Kind::I64, "-7"},
        {"-0", json::Value::Kind::F64, "-0.0"},
        {"1234567890123456789", json::Value::Kind::U64, "1234567890123456789"},
        {"9999999999999999999", json::Value::Kind::U64, "9999999999999999999"},
        {"10000000000000000000", json::Value::Kind::U64, "10000000000000000000"},
        {"18446744073709551615", json::Value::Kind::U64, "18446744073709551615"},
        {"18446744073709551616", json::Value::Kind::F64, "1.8446744073709552e19"},
        {"-9223372036854775807", json::Value::Kind::I64, "-9223372036854775807"},
        {"-9223372036854775808", json::Value::Kind::I64, "-9223372036854775808"},
        {"-9223372036854775809", json::Value::Kind::F64, "-9.223372036854776e18"},
        {"-9999999999999999999", json::Value::Kind::F64, "-1e19"},
        {"12.5", json::Value::Kind::F64, "12.5"},
        {"12e1", json::Value::Kind::F64, "120.0"},
        {"12E1", json::Value::Kind::F64, "120.0"},
    };
    for (const auto& n : numbers) {
        // What follows the number differs in each form: the end of the text, a closing bracket, a
        // closing brace and a comma. All of them must end the number without changing it.
        for (const std::string& text : {n.text, "[" + n.text + "]", "{\"n\": " + n.text + "}", "[" + n.text + ",1]"}) {
            auto value = json::parse(text);
            ASSERT_TRUE(value) << text << ": " << value.error().text();
            const json::Value* number = &*value;
            // Finds the number again whatever it was wrapped in: the value itself, the first
            // element, or the value of the first member.
            if (const auto* list = value->as_array()) number = &list->front();
            if (const auto* object = value->as_object()) number = &object->front().second;
            EXPECT_EQ(number->kind(), n.kind) << text;
            EXPECT_EQ(json::to_string(*number), n.written) << text;
        }
    }
    // A wrong byte after complete digits is the list's error, as in `[12x]`. Where the number
    // itself is unfinished or has a leading zero, as in `[1.]` and `[012]`, it is the number's
    // error.
    expect_all(
        {
            {"[12x]", "expected `,` or `]` at line 1 column 4"},
            {"[012]", "invalid number at line 1 column 3"},
            {"[-]", "invalid number at line 1 column 3"},
            {"[1.]", "invalid number at line 1 column 4"},
            {"{\"n\": 5e}", "invalid number at line 1 column 9"},
            {"{\"n\": -", "EOF while parsing a value at line 1 column 7"},
        },
        [](std::string_view t) { return error_of<json::Value>(t); });
}

TEST(Containers, MapsArraysAndTuples) {
    // The name `b` comes twice and the last value, 3, stays. The std::map orders its keys, so `a`
    // is first although it was written second.
    auto wide = json::decode_text<Wide>(
        "{\"counts\": {\"b\": 1, \"a\": 2, \"b\": 3}, \"window\": [1280, 720], \"six\": [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"]}");
    ASSERT_TRUE(wide) << wide.error().text();
    ASSERT_EQ(wide->counts.size(), 2u);
    EXPECT_EQ(wide->counts.begin()->first, "a");
    EXPECT_EQ(wide->counts.at("b"), 3u);
    EXPECT_EQ(wide->window, (std::pair<std::uint32_t, std::uint32_t>{1280, 720}));
    // Too few elements are noticed at the closing bracket, where the count is known: column 17 for
    // `[1280]`. Too many are noticed at the first one beyond the size, as trailing characters,
    // without reading the rest.
    expect_all(
        {
            {"{\"window\": [1280]}", "invalid length 1, expected a tuple of size 2 at line 1 column 17"},
            {"{\"window\": [1, 2, 3]}", "trailing characters at line 1 column 19"},
            {"{\"window\": 5}", "invalid type: integer `5`, expected a tuple of size 2 at line 1 column 12"},
            {"{\"six\": [\"1\",\"2\",\"3\",\"4\",\"5\"]}",
             "invalid length 5, expected an array of length 6 at line 1 column 29"},
            {"{\"counts\": []}", "invalid type: sequence, expected a map at line 1 column 11"},
        },
        [](std::string_view t) { return error_of<Wide>(t); });
    // A parsed value knows its whole length, so one element too many gives `invalid length 7`
    // here, where reading from text says `trailing characters`.
    expect_all(
        {
            {"{\"window\": [1280]}", "invalid length 1, expected a tuple of size 2"},
            {"{\"six\": [\"1\",\"2\",\"3\",\"4\",\"5\"]}", "invalid length 5, expected an array of length 6"},
            {"{\"six\": [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"]}", "invalid length 7, expected fewer elements in array"},
            {"{\"counts\": {\"b\": 1, \"a\": \"x\"}}", "invalid type: string \"x\", expected u32"},
        },
        [](std::string_view t) { return value_error_of<Wide>(t); });
}

TEST(Duplicates, ValueKeepsFirstPlaceAndLastValue) {
    auto value = json::parse("{\"a\": 1, \"b\": 2, \"a\": 3}");
    ASSERT_TRUE(value);
    // The first `a` gives the place and the last one gives the value.
    EXPECT_EQ(json::to_string(*value), "{\"a\":3,\"b\":2}");
    // Large objects find repeated names through an index.
    std::string big = "{";
    // Every member ends in a comma because two more follow the loop. These repeat k3 and k39, one
    // from early on and the very last, so 42 written members make 40.
    for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    big += "\"k3\": 99, \"k39\": 100}";
    auto large = json::parse(big);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->as_object()->size(), 40u);
    EXPECT_EQ(*large->find("k3")->as_u64(), 99u);
    EXPECT_EQ(*large->find("k39")->as_u64(), 100u);
}

// Containers inside containers: each object finds repeats among its own
// members only, and a repeated name whose new value is a container keeps its place.
TEST(Duplicates, NestedContainersKeepTheirOwnMembers) {
    // `big` is the input and `big_out` what it must turn into. The repeats of k3 and k0 come after
    // all twenty names, but their containers have to appear at the places of the first ones, so k0
    // is `[]` at the front and k3 is the object between k2 and k4.
    std::string big = "{", big_out = "{\"k0\":[]";
    for (int i = 0; i < 20; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    for (int i = 1; i < 20; ++i) big_out += ",\"k" + std::to_string(i) + "\":" + (i == 3 ? "{\"n\":[5]}" : std::to_string(i));
    big += "\"k3\":{\"n\":[5]},\"k0\":[],\"a\":7}";
    big_out += ",\"a\":7}";
    // The name `a` is used at several levels: in the outer object, in its first value, in the
    // objects below that and in `big`. Only the two in the outer object repeat each other, so the
    // whole first value goes and the last one takes its place, before `c`. The `a` in `big` stays.
    auto value = json::parse("{\"a\":{\"a\":1,\"b\":[{\"a\":2,\"a\":[3,{\"a\":4}]},[]]},\"c\":" + big +
                             ",\"a\":{\"x\":[1,{\"x\":2,\"y\":3,\"x\":4}]}}");
    ASSERT_TRUE(value) << value.error().text();
    EXPECT_EQ(json::to_string(*value), "{\"a\":{\"x\":[1,{\"x\":4,\"y\":3}]},\"c\":" + big_out + "}");
    // The repeat also works the other way: in the second object a list under `b` is replaced by a
    // plain 0, and the `b` inside that list counts for nothing.
    auto inner = json::parse("[{\"a\":1,\"b\":{\"a\":2,\"a\":5,\"b\":3}},{\"b\":[{\"b\":1}],\"b\":0}]");
    ASSERT_TRUE(inner);
    EXPECT_EQ(json::to_string(*inner), "[{\"a\":1,\"b\":{\"a\":5,\"b\":3}},{\"b\":0}]");
}

// Large objects inside large objects each keep their own index, also once the
// inner one has closed; names of 1 to 21 bytes tell apart.
TEST(Duplicates, LargeObjectsInsideLargeObjectsKeepTheirOwnIndex) {
    // Gives an object that is still open and ends in a comma, so the caller can add members and
    // must close it. A name is i % 20 letters and then i, so no two are equal within one object.
    // Values are depth * 1000 + i, which tells an outer member from an inner one with the same
    // name.
    auto object = [](int depth, int width) {
        std::string text = "{", name;
        for (int i = 0; i < width; ++i) {
            name = std::string(static_cast<std::size_t>(i % 20), static_cast<char>('a' + depth)) + std::to_string(i);
            text += "\"" + name + "\":" + std::to_string(depth * 1000 + i) + ",";
        }
        return text;
    };
    // Outer names are "0", "a1", "aa2"...; inner ones "0", "b1", "bb2"...
    std::string doc = object(0, 50) + "\"inner\":" + object(1, 70) + "\"bbbbb5\":7},";
    // Both members come after the inner object has closed and must be looked up among the outer
    // names again. `a7` is new, since the outer name for 7 has seven letters. Fifteen letters and
    // 15 repeat an outer name.
    doc += "\"a7\":{\"x\":1},\"aaaaaaaaaaaaaaa15\":2}";
    auto value = json::parse(doc);
    ASSERT_TRUE(value) << value.error().text();
    const auto& outer = *value->as_object();
    // The 50 made by the loop, `inner` and `a7`; the repeated name adds none.
    ASSERT_EQ(outer.size(), 52u);
    // Both objects have a member "0". The outer one holds 0 and the inner one 1000, so a mixed-up
    // index would show here or below.
    EXPECT_EQ(*value->find("0")->as_u64(), 0u);
    EXPECT_EQ(outer[15].first.view(), "aaaaaaaaaaaaaaa15");
    // The late value 2 has replaced 15 at the old place, index 15, and `a7` has gone to the end,
    // index 51.
    EXPECT_EQ(*outer[15].second.as_u64(), 2u);
    EXPECT_EQ(outer[51].first.view(), "a7");
    EXPECT_EQ(*value->find("a7")->find("x")->as_u64(), 1u);
    const auto* inner = value->find("inner");
    ASSERT_TRUE(inner && inner->as_object());
    EXPECT_EQ(inner->as_object()->size(), 70u);
    EXPECT_EQ(*inner->find("0")->as_u64(), 1000u);
    EXPECT_EQ(*inner->find("bbbbb5")->as_u64(), 7u);
    EXPECT_EQ(*inner->find("bbbbbbbbbbbbbbbbbbb19")->as_u64(), 1019u);
    // `a7` belongs to the outer object alone and must not be found in the inner one.
    EXPECT_EQ(inner->find("a7"), nullptr);
}

// Every container is of its exact size, whatever the shape of its siblings:
// a list whose objects and arrays grow, shrink and empty reads whole.
namespace {
// Walks the whole tree and is false as soon as one array or object has room for more than it
// holds. A scalar has no capacity to compare and passes.
bool exact_sizes(const json::Value& v) {
    if (auto* a = v.as_array()) {
        if (a->capacity() != a->size()) return false;
        for (const auto& e : *a)
            if (!exact_sizes(e)) return false;
    }
    if (auto* o = v.as_object()) {
        if (o->capacity() != o->size()) return false;
        for (const auto& [name, member] : *o)
            if (!exact_sizes(member)) return false;
    }
    return true;
}
}  // namespace

TEST(Containers, SiblingsOfOtherShapesReadWhole) {
    // Names of every length from 0 to 24 bytes, arrays of 0 to 6 elements.
    std::string doc = "[";
    // The counts jump up and down and include 0, so an object that follows a larger or smaller one
    // shows whether anything was carried over from it.
    for (int n : {3, 5, 1, 0, 8, 2, 25, 2, 0, 17}) {
        doc += "{";
        for (int k = 0; k < n; ++k) {
            // Member k has a name of k letters and a list of k % 7 numbers. For n = 3 the object
            // is `{"":[],"b":[0],"cc":[0,1]}`; the empty name is a valid one.
            doc += (k ? ",\"" : "\"") + std::string(static_cast<std::size_t>(k), static_cast<char>('a' + k % 26)) + "\":[";
            for (int e = 0; e < k % 7; ++e) doc += (e ? "," : "") + std::to_string(e);
            doc += "]";
        }
        doc += "},";
    }
    // Every object was followed by a comma, and the last of these becomes the closing bracket.
    doc.back() = ']';
    auto value = json::parse(doc);
    ASSERT_TRUE(value) << value.error().text();
    // The document was built without white space, so writing the value must give back the same
    // bytes. This covers the contents and their order, and the next check covers the sizes.
    EXPECT_EQ(json::to_string(*value), doc);
    EXPECT_TRUE(exact_sizes(*value));
}

// Typed lists make room for the length of the last list of their type: lists
// that grow, shrink, empty and fail in turn still read whole and alone.
TEST(Containers, TypedListsOfChangingLengthReadWhole) {
    std::vector<std::vector<std::uint32_t>> expected;
    std::string doc = "[";
    // The same length twice, then shorter, empty, much longer and short again, so a length
    // remembered from the list before is right at times, too small at others and too large at
    // others.
    for (std::size_t n : {12u, 12u, 3u, 0u, 70u, 65u, 1u, 12u, 200u, 2u}) {
        std::vector<std::uint32_t> list;
        // The document starts as a lone bracket, so a size above 1 means that a list has been
        // written and a comma is due.
        doc += doc.size() > 1 ? ",[" : "[";
        for (std::uint32_t e = 0; e < n; ++e) {
            list.push_back(e);
            doc += (e ? "," : "") + std::to_string(e);
        }
        doc += "]";
        expected.push_back(list);
    }
    doc += "]";
    auto lists = json::decode_text<std::vector<std::vector<std::uint32_t>>>(doc);
    ASSERT_TRUE(lists) << lists.error().text();
    EXPECT_EQ(*lists, expected);
    // A list that fails part way leaves nothing behind for the next read.
    auto failed = json::decode_text<std::vector<std::uint32_t>>("[1,2,3,\"x\"]");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text(), "invalid type: string \"x\", expected u32 at line 1 column 10");
    auto after = json::decode_text<std::vector<std::uint32_t>>("[7]");
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, std::vector<std::uint32_t>{7});
    // Records are read in their place in the list; one that fails is not kept.
    auto samples = json::decode_text<std::vector<Sample>>(R"([{"count":1,"tags":["a"]},{"count":2}])");
    ASSERT_TRUE(samples) << samples.error().text();
    EXPECT_EQ(*samples, (std::vector<Sample>{{1, std::nullopt, {"a"}}, {2, std::nullopt, {}}}));
    // The first record is complete when the second fails, yet the result is an error as a whole
    // and no shorter list.
    auto broken = json::decode_text<std::vector<Sample>>(R"([{"count":1},{"count":-1}])");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().text(), "invalid value: integer `-1`, expected u32 at line 1 column 24");
    // std::vector<bool> hands out proxies and not references to bool, so an element of it cannot
    // be read in its place as a record can.
    auto flags = json::decode_text<std::vector<bool>>("[true,false,true]");
    ASSERT_TRUE(flags);
    EXPECT_EQ(*flags, (std::vector<bool>{true, false, true}));
}

// A value may take (or be copied from) one of its own members.
TEST(Duplicates, AValueTakesOneOfItsOwnMembers) {
    auto value = json::parse("[[1,{\"a\":\"a text longer than a small string\"}],2]");
    ASSERT_TRUE(value);
    json::Value v = *value;
    // The source lives inside the value that is assigned to. It has to be taken out before the old
    // contents are destroyed, or the assignment would read freed memory.
    v = std::move(v.as_array()->front());
    EXPECT_EQ(json::to_string(v), "[1,{\"a\":\"a text longer than a small string\"}]");
    // The same with a copy: the member must be copied in full before the list that holds it goes.
    v = v.as_array()->back();
    EXPECT_EQ(json::to_string(v), "{\"a\":\"a text longer than a small string\"}");
    v = std::move(*v.find("a"));
    // The last step moves a string out of its own object, so what remains is the text without the
    // object around it.
    EXPECT_EQ(v, json::Value("a text longer than a small string"));
}

TEST(Enumerations, FromText) {
    expect_all(
        {
            {"\"arm64\"", "ok"},
            {"{\"x64\": null}", "ok"},
            {"{ \"x64\" : null }", "ok"},
            {"\"ARM64\"", "unknown variant `ARM64`, expected one of `auto`, `x64`, `arm64` at line 1 column 7"},
            {"\"x86_64\"", "unknown variant `x86_64`, expected one of `auto`, `x64`, `arm64` at line 1 column 8"},
            {"\"\"", "unknown variant ``, expected one of `auto`, `x64`, `arm64` at line 1 column 2"},
            {"{\"x64\": 1}", "invalid type: integer `1`, expected unit at line 1 column 9"},
            {"{\"arm64\": false}", "invalid type: boolean `false`, expected unit at line 1 column 15"},
            {"{\"arm64\": nil}", "expected ident at line 1 column 12"},
            {"{\"arm64\": nu", "EOF while parsing a value at line 1 column 12"},
            {"{}", "expected value at line 1 column 2"},
            {"{1: null}", "key must be a string at line 1 column 2"},
            {"{", "EOF while parsing an object at line 1 column 1"},
            {"{\"x64\"", "EOF while parsing an object at line 1 column 6"},
            {"{\"x64\" null}", "expected `:` at line 1 column 8"},
            {"{\"auto\": null, \"x64\": null}", "expected value at line 1 column 14"},
            {"{\"auto\": null", "EOF while parsing an object at line 1 column 13"},
            {"{\"bogus\": null}", "unknown variant `bogus`, expected one of `auto`, `x64`, `arm64` at line 1 column 8"},
            {"null", "expected value at line 1 column 1"},
            {"1", "expected value at line 1 column 1"},
            {"[\"auto\"]", "expected value at line 1 column 1"},
            {"\"\\u0061uto\"", "ok"},
        },
        [](std::string_view t) { return error_of<Arch>(t); });
    EXPECT_EQ(error_of<Model>("\"Slim\""), "unknown variant `Slim`, expected `classic` or `slim` at line 1 column 6");
    // The fallback works for both forms. The text itself is not kept: a Claim read from "paused"
    // is written as "unknown".
    EXPECT_EQ(*json::decode_text<Claim>("\"paused\""), Claim::Unknown);
    EXPECT_EQ(*json::decode_text<Claim>("{\"pending\": null}"), Claim::Unknown);
    EXPECT_EQ(*json::decode_text<Claim>("\"open\""), Claim::Open);
    EXPECT_EQ(json::to_string(Claim::Unknown), "\"unknown\"");
}

// The rules are those of reading from text, but the messages can name what was found, because the
// value is already complete: null is an invalid type here and only `expected value` there. An
// object with no member or with two fails on its size before a name is looked at.
TEST(Enumerations, FromValues) {
    expect_all(
        {
            {"\"x64\"", "ok"},
            {"{\"x64\": null}", "ok"},
            {"\"ARM64\"", "unknown variant `ARM64`, expected one of `auto`, `x64`, `arm64`"},
            {"null", "invalid type: null, expected string or map"},
            {"true", "invalid type: boolean `true`, expected string or map"},
            {"3", "invalid type: integer `3`, expected string or map"},
            {"[\"x64\"]", "invalid type: sequence, expected string or map"},
            {"{}", "invalid value: map, expected map with a single key"},
            {"{\"auto\": null, \"x64\": null}", "invalid value: map, expected map with a single key"},
            {"{\"x64\": {}}", "invalid type: map, expected unit"},
            {"{\"bogus\": 5}", "unknown variant `bogus`, expected one of `auto`, `x64`, `arm64`"},
        },
        [](std::string_view t) { return value_error_of<Arch>(t); });
    // A fallback covers the name only. What stands under it must still be null.
    EXPECT_EQ(value_error_of<Claim>("{\"pending\": 1}"), "invalid type: integer `1`, expected unit");
    EXPECT_EQ(json::parse_name<Arch>("x64"), Arch::X64);
    // Looking up a name alone gives an empty optional when there is no exact match, without an
    // error message.
    EXPECT_EQ(json::parse_name<Arch>("X64"), std::nullopt);
    EXPECT_EQ(json::name_of(Arch::Arm64), "arm64");
}

// A record can be decoded from text or from a parsed value, and a caller may meet the errors of
// either. They agree apart from the position, with one difference here: a fourth element is an
// invalid length, not trailing characters.
TEST(ValueDriver, SameMessagesWithoutPositions) {
    expect_all(
        {
            {"{\"count\": 5}", "ok"},
            {"{\"count\": \"5\"}", "invalid type: string \"5\", expected u32"},
            {"{\"count\": 4294967296}", "invalid value: integer `4294967296`, expected u32"},
            {"{\"count\": -1}", "invalid value: integer `-1`, expected u32"},
            {"{\"count\": 7.0}", "invalid type: floating point `7.0`, expected u32"},
            {"{}", "missing field `count`"},
            {"{\"Count\": 5, \"junk\": [[{}]]}", "missing field `count`"},
            {"[]", "invalid length 0, expected struct Sample with 3 elements"},
            {"[5]", "invalid length 1, expected struct Sample with 3 elements"},
            {"[5, null]", "ok"},
            {"[5, null, [], 1]", "invalid length 4, expected fewer elements in array"},
            {"null", "invalid type: null, expected struct Sample"},
            {"\"s\"", "invalid type: string \"s\", expected struct Sample"},
            {"{\"count\": 1, \"tags\": null}", "invalid type: null, expected a sequence"},
        },
        [](std::string_view t) { return value_error_of<Sample>(t); });
    // A value keeps the kind its number was read with, so a u64 above the i64 range is still an
    // integer out of range here, and 1.5 still a wrong type.
    expect_all(
        {
            {"{\"big\": 9223372036854775807}", "ok"},
            {"{\"big\": 9223372036854775808}", "invalid value: integer `9223372036854775808`, expected i64"},
            {"{\"big\": 1.5}", "invalid type: floating point `1.5`, expected i64"},
        },
        [](std::string_view t) { return value_error_of<Wide>(t); });
}

TEST(Strings, FoundTextsEscape) {
    EXPECT_EQ(json::found_string("a\"b\\c\n\t\x01"), "string \"a\\\"b\\\\c\\n\\t\\u{1}\"");
    // The text is decoded first and then escaped again for the message. The column still counts
    // the bytes of the input: ten before the string and six for it make 16.
    EXPECT_EQ(error_of<Sample>("{\"count\": \"a\\\"b\"}"),
              "invalid type: string \"a\\\"b\", expected u32 at line 1 column 16");
}

}  // namespace
