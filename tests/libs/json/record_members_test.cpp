// Reading records' object form: separators and skipped values around known
// and unknown names, names that share a place in the field index, records
// too wide for the one-word set of fields seen, and the member layouts kept
// from earlier records, which must change no outcome.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "json/reader.hpp"
#include "json/record.hpp"

namespace {

// A text may leave out `name` because it is a `std::optional`, and `tags` because its field is
// marked defaulted. `count` is neither, so a text without it fails with "missing field `count`".
struct Item {
    std::uint32_t count = 0;
    std::optional<std::string> name;
    std::vector<std::string> tags;
    // Lets a test compare a whole decoded record with an expected one in a single EXPECT_EQ.
    bool operator==(const Item&) const = default;
};

// "ab_x" and "ac_x" have one length, first and last byte; "" is a name too.
struct Crowd {
    int ab_x = 0;
    int ac_x = 0;
    int blank = 0;
    bool operator==(const Crowd&) const = default;
};
// The same two colliding names as Crowd, but described with `refuse_unknown`, so a name that
// merely resembles them has to come out as an error and not as a skipped value.
struct StrictCrowd {
    int ab_x = 0;
    int ac_x = 0;
};

// A record that holds a list of its own kind.
struct Node {
    std::uint32_t id = 0;
    // A vector may be declared on a type that is still incomplete (since C++17), which is what
    // allows Node to hold Nodes directly.
    std::vector<Node> kids;
    std::optional<std::string> tag;
};

// Twenty-five record types, each inside the next, with the order of their
// fields changing along the chain: more types than the layouts kept at a
// time, so some share one.
template <int N>
struct Chain {
    std::uint32_t v = 0;
    // Held by value, so one Chain<24> contains all 25 levels down to Chain<0>, and decoding it
    // nests 25 record reads.
    Chain<N - 1> next;
};
// Ends the recursion. Without this specialization Chain<0> would ask for Chain<-1>, and so on
// without end.
template <>
struct Chain<0> {
    std::uint32_t v = 0;
};

// A test puts its number in `u`, `i` or `f`, or under an unknown name. `after` comes behind it in
// the text and is required, so it shows that reading resumed at the right byte.
struct Numbers {
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
    std::uint32_t after = 0;
};

// One field more than a 64-bit word has bits: f63 has index 63, the last that fits, and f64 has
// index 64, the first that does not.
struct Wide65 {
    std::uint8_t f00 = 0, f01 = 0, f02 = 0, f03 = 0, f04 = 0, f05 = 0, f06 = 0, f07 = 0;
    std::uint8_t f08 = 0, f09 = 0, f10 = 0, f11 = 0, f12 = 0, f13 = 0, f14 = 0, f15 = 0;
    std::uint8_t f16 = 0, f17 = 0, f18 = 0, f19 = 0, f20 = 0, f21 = 0, f22 = 0, f23 = 0;
    std::uint8_t f24 = 0, f25 = 0, f26 = 0, f27 = 0, f28 = 0, f29 = 0, f30 = 0, f31 = 0;
    std::uint8_t f32 = 0, f33 = 0, f34 = 0, f35 = 0, f36 = 0, f37 = 0, f38 = 0, f39 = 0;
    std::uint8_t f40 = 0, f41 = 0, f42 = 0, f43 = 0, f44 = 0, f45 = 0, f46 = 0, f47 = 0;
    std::uint8_t f48 = 0, f49 = 0, f50 = 0, f51 = 0, f52 = 0, f53 = 0, f54 = 0, f55 = 0;
    std::uint8_t f56 = 0, f57 = 0, f58 = 0, f59 = 0, f60 = 0, f61 = 0, f62 = 0, f63 = 0;
    std::uint8_t f64 = 0;
};

}  // namespace

// An explicit specialization has to be declared in a namespace that encloses the template's own.
// The unnamed namespace does not enclose `json`, so it is closed before these descriptions and
// opened again after them.
template <>
struct json::Describe<Item> {
    static constexpr std::string_view name = "Item";
    static constexpr std::array fields = {
        json::field<&Item::count>("count"),
        json::field<&Item::name>("name"),
        json::field<&Item::tags>("tags", json::defaulted),
    };
};
template <>
struct json::Describe<Crowd> {
    static constexpr std::string_view name = "Crowd";
    // Both colliding names are required, while the field with the empty name may be left out. In
    // messages the empty name appears as a pair of backticks with nothing between them.
    static constexpr std::array fields = {
        json::field<&Crowd::ab_x>("ab_x"),
        json::field<&Crowd::ac_x>("ac_x"),
        json::field<&Crowd::blank>("", json::defaulted),
    };
};
template <>
struct json::Describe<StrictCrowd> {
    static constexpr std::string_view name = "StrictCrowd";
    static constexpr bool refuse_unknown = true;
    // The order here is also the order in which the unknown-field message lists the names:
    // "expected `ab_x` or `ac_x`".
    static constexpr std::array fields = {
        json::field<&StrictCrowd::ab_x>("ab_x", json::defaulted),
        json::field<&StrictCrowd::ac_x>("ac_x", json::defaulted),
    };
};
template <>
struct json::Describe<Node> {
    static constexpr std::string_view name = "Node";
    static constexpr std::array fields = {
        json::field<&Node::id>("id"),
        json::field<&Node::kids>("kids", json::defaulted),
        json::field<&Node::tag>("tag"),
    };
};
template <int N>
struct json::Describe<Chain<N>> {
    static constexpr std::string_view name = "Chain";
    // Levels 24, 21, 18 and so on down to 3 put `v` at place 0, while the levels between them put
    // it at place 1. A layout carried from one level to its neighbour can therefore point at the
    // wrong field. The lambda is needed because the two orders are separate initializers chosen at
    // compile time.
    static constexpr std::array fields = [] {
        if constexpr (N % 3 == 0)
            return std::array{json::field<&Chain<N>::v>("v"), json::field<&Chain<N>::next>("next", json::defaulted)};
        else
            return std::array{json::field<&Chain<N>::next>("next", json::defaulted), json::field<&Chain<N>::v>("v")};
    }();
};
// Level 0 needs its own description: 0 % 3 == 0 would select the branch that names `next`, a
// member Chain<0> does not have.
template <>
struct json::Describe<Chain<0>> {
    static constexpr std::string_view name = "Chain";
    static constexpr std::array fields = {json::field<&Chain<0>::v>("v")};
};
template <>
struct json::Describe<Numbers> {
    static constexpr std::string_view name = "Numbers";
    static constexpr std::array fields = {
        json::field<&Numbers::u>("u", json::defaulted),
        json::field<&Numbers::i>("i", json::defaulted),
        json::field<&Numbers::f>("f", json::defaulted),
        json::field<&Numbers::after>("after"),
    };
};
template <>
struct json::Describe<Wide65> {
    static constexpr std::string_view name = "Wide65";
    // Only f00 and f64 are required, the first index of the first word and the first index past
    // it. A set of seen fields that confused indexes 0 and 64 would take one for the other.
    static constexpr std::array fields = {
        json::field<&Wide65::f00>("f00"), json::field<&Wide65::f01>("f01", json::defaulted), json::field<&Wide65::f02>("f02", json::defaulted),
        json::field<&Wide65::f03>("f03", json::defaulted), json::field<&Wide65::f04>("f04", json::defaulted), json::field<&Wide65::f05>("f05", json::defaulted),
        json::field<&Wide65::f06>("f06", json::defaulted), json::field<&Wide65::f07>("f07", json::defaulted), json::field<&Wide65::f08>("f08", json::defaulted),
        json::field<&Wide65::f09>("f09", json::defaulted), json::field<&Wide65::f10>("f10", json::defaulted), json::field<&Wide65::f11>("f11", json::defaulted),
        json::field<&Wide65::f12>("f12", json::defaulted), json::field<&Wide65::f13>("f13", json::defaulted), json::field<&Wide65::f14>("f14", json::defaulted),
        json::field<&Wide65::f15>("f15", json::defaulted), json::field<&Wide65::f16>("f16", json::defaulted), json::field<&Wide65::f17>("f17", json::defaulted),
        json::field<&Wide65::f18>("f18", json::defaulted), json::field<&Wide65::f19>("f19", json::defaulted), json::field<&Wide65::f20>("f20", json::defaulted),
        json::field<&Wide65::f21>("f21", json::defaulted), json::field<&Wide65::f22>("f22", json::defaulted), json::field<&Wide65::f23>("f23", json::defaulted),
        json::field<&Wide65::f24>("f24", json::defaulted), json::field<&Wide65::f25>("f25", json::defaulted), json::field<&Wide65::f26>("f26", json::defaulted),
        json::field<&Wide65::f27>("f27", json::defaulted), json::field<&Wide65::f28>("f28", json::defaulted), json::field<&Wide65::f29>("f29", json::defaulted),
        json::field<&Wide65::f30>("f30", json::defaulted), json::field<&Wide65::f31>("f31", json::defaulted), json::field<&Wide65::f32>("f32", json::defaulted),
        json::field<&Wide65::f33>("f33", json::defaulted), json::field<&Wide65::f34>("f34", json::defaulted), json::field<&Wide65::f35>("f35", json::defaulted),
        json::field<&Wide65::f36>("f36", json::defaulted), json::field<&Wide65::f37>("f37", json::defaulted), json::field<&Wide65::f38>("f38", json::defaulted),
        json::field<&Wide65::f39>("f39", json::defaulted), json::field<&Wide65::f40>("f40", json::defaulted), json::field<&Wide65::f41>("f41", json::defaulted),
        json::field<&Wide65::f42>("f42", json::defaulted), json::field<&Wide65::f43>("f43", json::defaulted), json::field<&Wide65::f44>("f44", json::defaulted),
        json::field<&Wide65::f45>("f45", json::defaulted), json::field<&Wide65::f46>("f46", json::defaulted), json::field<&Wide65::f47>("f47", json::defaulted),
        json::field<&Wide65::f48>("f48", json::defaulted), json::field<&Wide65::f49>("f49", json::defaulted), json::field<&Wide65::f50>("f50", json::defaulted),
        json::field<&Wide65::f51>("f51", json::defaulted), json::field<&Wide65::f52>("f52", json::defaulted), json::field<&Wide65::f53>("f53", json::defaulted),
        json::field<&Wide65::f54>("f54", json::defaulted), json::field<&Wide65::f55>("f55", json::defaulted), json::field<&Wide65::f56>("f56", json::defaulted),
        json::field<&Wide65::f57>("f57", json::defaulted), json::field<&Wide65::f58>("f58", json::defaulted), json::field<&Wide65::f59>("f59", json::defaulted),
        json::field<&Wide65::f60>("f60", json::defaulted), json::field<&Wide65::f61>("f61", json::defaulted), json::field<&Wide65::f62>("f62", json::defaulted),
        json::field<&Wide65::f63>("f63", json::defaulted), json::field<&Wide65::f64>("f64"),
    };
};

namespace {

// Reduces a decode to "ok" or its full message with line and column. The decoded values are
// dropped, so tests that care about them check them separately. It accepts the result of
// `json::parse_bytes` too.
template <class T>
std::string outcome(const json::Decoded<T>& decoded) {
    return decoded ? std::string("ok") : decoded.error().text();
}

struct Case {
    std::string text;
    std::string expected;
    // Empty means that bytes give the same outcome as text. It is filled in for input that is not
    // valid UTF-8, which the text entry point accepts and the bytes one refuses.
    std::string bytes = {};  // from bytes, where it differs
};

// Runs each case through both entry points. The trace carries the input, since a failure would
// otherwise point at these shared lines without telling which case it was.
template <class T>
void expect_all(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome(json::decode_text<T>(c.text)), c.expected);
        EXPECT_EQ(outcome(json::decode_bytes<T>(c.text)), c.bytes.empty() ? c.expected : c.bytes);
    }
}

// Columns count bytes from 1. An unexpected byte is reported at its own column: in `{"count":}`
// the brace is byte 10. An early end is reported at the last byte present: `{"count":` gives 9. A
// duplicate field is reported at the closing quote of the second name, and a missing field at the
// closing brace of the record.
std::vector<Case> separator_cases() {
    return {
        {"{\"count\":1,\"x\":2,\"name\":\"n\"}", "ok"},
        {"{\"count\" : 1 , \"x\" :\t2 ,\n  \"name\":\n\n\"n\"}", "ok"},
        {"{\"count\":1,\r\n    \"x\":   \"s\"}", "ok"},
        {"{\"count\":}", "expected value at line 1 column 10"},
        {"{\"x\":}", "expected value at line 1 column 6"},
        {"{\"x\": }", "expected value at line 1 column 7"},
        {"{\"count\": ,}", "expected value at line 1 column 11"},
        {"{\"x\": ,}", "expected value at line 1 column 7"},
        {"{\"count\":", "EOF while parsing a value at line 1 column 9"},
        {"{\"x\":", "EOF while parsing a value at line 1 column 5"},
        {"{\"x\":  ", "EOF while parsing a value at line 1 column 7"},
        {"{\"count\"", "EOF while parsing an object at line 1 column 8"},
        {"{\"x\"", "EOF while parsing an object at line 1 column 4"},
        {"{\"x\" 1}", "expected `:` at line 1 column 6"},
        {"{\"count\"::1}", "expected value at line 1 column 10"},
        {"{\"x\"::1}", "expected value at line 1 column 6"},
        {"{\"count\":1", "EOF while parsing an object at line 1 column 10"},
        {"{\"count\":1,", "EOF while parsing a value at line 1 column 11"},
        {"{\"x\":1, ", "EOF while parsing a value at line 1 column 8"},
        {"{\"count\":1,\n  }", "trailing comma at line 2 column 3"},
        {"{\"x\":\"s\",}", "trailing comma at line 1 column 10"},
        {"{\"count\":1,,\"x\":2}", "key must be a string at line 1 column 12"},
        {"{\"x\":1, 2}", "key must be a string at line 1 column 9"},
        {"{\"count\":1 \"x\":2}", "expected `,` or `}` at line 1 column 12"},
        {"{\"x\":\"s\" \"count\":2}", "expected `,` or `}` at line 1 column 10"},
        {"{\"count\":1,\n\"x\" 2}", "expected `:` at line 2 column 5"},
        {"{\"count\":1,\"name\":\"a\",\"name\":\"b\"}", "duplicate field `name` at line 1 column 28"},
        {"{\"name\":\"a\",\"x\":1}", "missing field `count` at line 1 column 18"},
        {"{\"count\":1, \"\xff\":2}", "ok", "invalid unicode code point at line 1 column 15"},
    };
}

TEST(RecordMembers, SeparatorsAroundKnownAndUnknownNames) { expect_all<Item>(separator_cases()); }

// The bad values sit under names Item does not have, so these cases show that skipping still
// validates. `1e999` is well formed but too large for a double, and is refused at its last digit,
// column 10. `01` is refused at the digit after the zero, column 7.
std::vector<Case> skipped_value_cases() {
    return {
        {"{\"a\":\"\",\"b\":\"0123456789abcdefghij\",\"c\":\"q\\\"\\u00e9\",\"count\":3}", "ok"},
        {"{\"a\":0,\"b\":-12,\"c\":1234567890123456789,\"d\":12345678901234567890,\"count\":3}", "ok"},
        {"{\"a\":-0.5e-3,\"b\":1E+2,\"c\":0.25,\"count\":3}", "ok"},
        {"{\"a\":true,\"b\":false,\"c\":null,\"d\":[],\"e\":{},\"count\":3}", "ok"},
        {"{\"a\":[1,[\"x\",{\"y\":null}]],\"b\":{\"c\":{\"d\":[]}},\"count\":3}", "ok"},
        {"{\"a\":\"s", "EOF while parsing a string at line 1 column 7"},
        {"{\"a\":\"\\q\",\"count\":3}", "invalid escape at line 1 column 8"},
        {"{\"a\":\"\x01\",\"count\":3}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"},
        {"{\"a\":\"\xc3\",\"count\":3}", "ok", "invalid unicode code point at line 1 column 8"},
        {"{\"a\":01,\"count\":3}", "invalid number at line 1 column 7"},
        {"{\"a\":-,\"count\":3}", "invalid number at line 1 column 7"},
        {"{\"a\":1.,\"count\":3}", "invalid number at line 1 column 8"},
        {"{\"a\":1e999,\"count\":3}", "number out of range at line 1 column 10"},
        {"{\"a\":12", "EOF while parsing an object at line 1 column 7"},
        {"{\"a\":tru,\"count\":3}", "expected ident at line 1 column 9"},
        {"{\"a\":[1,],\"count\":3}", "trailing comma at line 1 column 9"},
        {"{\"a\":{\"b\" 1},\"count\":3}", "expected `:` at line 1 column 11"},
        {"{\"a\":+1,\"count\":3}", "expected value at line 1 column 6"},
    };
}

// Unknown names' values of every kind are stepped over, and fail as they would read.
TEST(RecordMembers, SkippedValuesOfEveryKind) {
    expect_all<Item>(skipped_value_cases());
    // The skipped object holds a string made of an escaped quote and a closing brace. A skip that
    // matched brackets without following strings and escapes would stop too early and lose the
    // fields behind it.
    auto item = json::decode_text<Item>(
        "{\"x\": [1, {\"y\": \"\\\"}\"}], \"count\": 7,\n  \"z\": -3.5, \"tags\": [\"a\", \"b\"],\"w\":\"t\",\"name\":\"n\"}");
    ASSERT_TRUE(item) << item.error().text();
    // The expected values are in the order the struct declares them, not the order of the text,
    // where `tags` comes before `name`.
    EXPECT_EQ(*item, (Item{7, "n", {"a", "b"}}));
}

// `ad_x` also shares its length, first and last byte with both declared names, so only a
// comparison of the whole name tells that it is unknown and has to be skipped.
std::vector<Case> crowd_cases() {
    return {
        {"{\"ab_x\":1,\"ac_x\":2}", "ok"},
        {"{\"ad_x\":1,\"ac_x\":2,\"ab_x\":1,\"\":3}", "ok"},
        {"{\"ab_x\":1}", "missing field `ac_x` at line 1 column 10"},
        {"{\"ac_x\":1,\"ac_x\":2}", "duplicate field `ac_x` at line 1 column 16"},
        {"{\"\":1,\"ab_x\":1,\"\":2}", "duplicate field `` at line 1 column 17"},
    };
}

std::vector<Case> strict_cases() {
    return {
        {"{\"ac_x\":1,\"ab_x\":2}", "ok"},
        {"{\"ad_x\":1}", "unknown field `ad_x`, expected `ab_x` or `ac_x` at line 1 column 7"},
        {"{\"ab_x\":1,\"\":1}", "unknown field ``, expected `ab_x` or `ac_x` at line 1 column 12"},
    };
}

TEST(RecordMembers, NamesSharingAPlaceInTheIndex) {
    expect_all<Crowd>(crowd_cases());
    // Fields come out of declared order with two unknown names among them. `ad_x` collides with
    // the real names, while `ab_y` differs from `ab_x` in its last byte. If either were matched by
    // mistake, 9 or 8 would turn up in the record or a duplicate would be reported.
    auto crowd = json::decode_text<Crowd>("{\"ac_x\":2,\"ad_x\":9,\"\":3,\"ab_x\":1,\"ab_y\":8}");
    ASSERT_TRUE(crowd) << crowd.error().text();
    EXPECT_EQ(*crowd, (Crowd{1, 2, 3}));
    expect_all<StrictCrowd>(strict_cases());
}

// If index 64 wrapped round to bit 0, `{"f64":2}` would seem to contain f00, and
// `{"f00":1,"f63":2}` would seem to contain f64. Both must fail as missing. The duplicate cases
// check the last index of the first word and the first index of the next, the latter case with f64
// read in between.
std::vector<Case> wide_cases() {
    return {
        {"{\"f00\":1,\"f64\":2}", "ok"},
        {"{\"f64\":2}", "missing field `f00` at line 1 column 9"},
        {"{\"f00\":1,\"f63\":2}", "missing field `f64` at line 1 column 17"},
        {"{\"f00\":1,\"f64\":2,\"f64\":3}", "duplicate field `f64` at line 1 column 22"},
        {"{\"f00\":1,\"f63\":2,\"f64\":3,\"f63\":4}", "duplicate field `f63` at line 1 column 30"},
    };
}

TEST(RecordMembers, RecordsWiderThanOneWordOfFields) {
    expect_all<Wide65>(wide_cases());
    auto wide = json::decode_text<Wide65>("{\"f64\":3,\"f01\":5,\"f00\":1,\"f63\":2}");
    ASSERT_TRUE(wide) << wide.error().text();
    // Compared field by field because Wide65 defines no equality. f01, f63 and f64 hold different
    // values, so a value stored at the wrong place shows.
    EXPECT_EQ(wide->f00, 1);
    EXPECT_EQ(wide->f01, 5);
    EXPECT_EQ(wide->f63, 2);
    EXPECT_EQ(wide->f64, 3);
}

// A decode as text: its error, or the record written back.
template <class T>
std::string result_of(const std::string& text, bool bytes) {
    auto decoded = bytes ? json::decode_bytes<T>(text) : json::decode_text<T>(text);
    // Writing the record back brings its values into the comparison, which a plain "ok" would not.
    return decoded ? json::to_string(*decoded) : "error: " + decoded.error().text();
}

// Each text read by a thread that has read nothing before, and read again
// here after each of the texts (so with the layouts it left): the same
// outcome, message, position and values.
template <class T>
void expect_layouts_change_nothing(const std::vector<std::string>& texts) {
    for (const bool bytes : {false, true}) {
        for (const auto& text : texts) {
            std::string fresh;
            // Joining at once ends the thread before `fresh` is read, so capturing it by reference
            // is sound and the two threads never touch it together.
            std::thread([&] { fresh = result_of<T>(text, bytes); }).join();
            // This loop also pairs each text with itself. Nothing is reset between rounds, so the
            // calling thread carries what earlier pairs left as well as `before`. The number of
            // decodes grows with the square of the number of texts, which matters when adding to
            // the tables.
            for (const auto& before : texts) {
                (void)result_of<T>(before, bytes);
                EXPECT_EQ(result_of<T>(text, bytes), fresh) << "after " << before << "\nreading " << text;
            }
        }
    }
}

// Keeps the inputs and drops the expected outcomes: the layout test compares with a fresh thread's
// result, so malformed texts serve as well as good ones.
std::vector<std::string> texts_of(std::initializer_list<std::vector<Case>> tables) {
    std::vector<std::string> texts;
    for (const auto& table : tables)
        for (const auto& c : table) texts.push_back(c.text);
    return texts;
}

TEST(RecordMembers, LayoutsOfEarlierRecordsChangeNothing) {
    // Runs that differ from one another by a byte: space, a name's length or
    // case, the value's first byte, a name given twice at a kept place.
    std::vector<std::string> item_texts = texts_of({separator_cases(), skipped_value_cases()});
    // Neighbouring texts are near twins, for example one space or two after the colon, `name`
    // against `names` or `Name`, or `count` given twice where `name` stood. The cut-off texts stop
    // partway through a run that an earlier complete text went all the way through.
    for (const char* text : {
             "{\"count\": 1, \"name\": \"n\"}",
             "{\"count\": 1, \"name\":  \"n\"}",
             "{\"count\": 1, \"name\":\"n\"}",
             "{\"count\": 1,\"name\": \"n\"}",
             "{\"count\": 1 , \"name\": \"n\"}",
             "{\"count\": 1, \"names\": \"n\"}",
             "{\"count\": 1, \"Name\": \"n\"}",
             "{\"count\": 1, \"name\": null}",
             "{\"count\": 1, \"name\": 5}",
             "{\"count\": 1, \"count\": 2}",
             "{\"name\": null, \"count\": 1}",
             "{\"name\": null, \"name\": null, \"count\": 1}",
             "{\"x\": 1, \"count\": 1, \"x\": 2}",
             "{\"count\": 1, \"x\": [1, 2], \"tags\": [\"a\"]}",
             "{\"count\": 1, \"x\": \"\\u00e9\", \"tags\": []}",
             "{\"count\": 1, \"\\u0078\": 2}",
             "{\"count\": 1, \"\xc3\xa9\": 2}",
             "{\"count\": 1, \"\xc3\": 2}",
             "{\"count\": 1, \"name\": \"n\"",
             "{\"count\": 1, \"name\": ",
             "{\"count\": 1, \"name\"",
             "{\"count\": 1, ",
             "{\"count\": 1}",
             "{}",
         })
        item_texts.emplace_back(text);
    expect_layouts_change_nothing<Item>(item_texts);
    expect_layouts_change_nothing<Crowd>(texts_of({crowd_cases()}));
    expect_layouts_change_nothing<StrictCrowd>(texts_of({strict_cases()}));
    expect_layouts_change_nothing<Wide65>(texts_of({wide_cases()}));
    // Here inner and outer records are of the same type, and the inner ones are read between two
    // fields of the outer one. They differ from it in field order, in leaving fields out, in
    // repeating `id` and in holding an unknown name, so the outer record has to resume at its own
    // place afterwards.
    expect_layouts_change_nothing<Node>({
        "{\"id\": 1, \"kids\": [{\"id\": 2, \"kids\": [], \"tag\": \"a\"}, {\"id\": 3, \"tag\": null}], \"tag\": \"t\"}",
        "{\"id\": 1, \"kids\": [{\"id\": 2, \"tag\": \"a\", \"kids\": [{\"id\": 4}]}], \"tag\": \"t\"}",
        "{\"id\": 1, \"kids\": [{\"id\": 2, \"id\": 3}], \"tag\": \"t\"}",
        "{\"kids\": [{\"kids\": [{\"id\": 5, \"x\": 1}], \"id\": 2}], \"id\": 1, \"x\": 1}",
    });
}

// Records read inside records whose kept layout they may take over: the
// outer one must not go on with the inner one's runs.
TEST(RecordMembers, NestedRecordsKeepTheirOwnLayouts) {
    // Every level as {"next": ..., "v": N}, so the run before "v" is the same
    // at every level while v's place among the fields is not.
    std::string chain = "{\"v\": 0}";
    // Each round wraps the text so far: n = 1 gives `{"next": {"v": 0}, "v": 1}`. After 24 rounds
    // the level read as Chain<N> holds v = N, so a value that landed at another level can be
    // recognised.
    for (int n = 1; n <= 24; ++n) chain = "{\"next\": " + chain + ", \"v\": " + std::to_string(n) + "}";
    // The same text given twice makes the calling thread read it repeatedly with the layouts of
    // its own earlier readings.
    expect_layouts_change_nothing<Chain<24>>({chain, chain});
    auto read = json::decode_text<Chain<24>>(chain);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(read->v, 24u);
    // Twelve steps down from level 24 is level 12, which checks the middle of the chain as well as
    // its outer end.
    EXPECT_EQ(read->next.next.next.next.next.next.next.next.next.next.next.next.v, 12u);
}

// Integers of every length up to past 64 bits, read and skipped, ending at
// every distance from the end of the input, read as the generic value reads
// them (its own steps): the same values, or the same message.
TEST(RecordMembers, IntegersOfEveryLengthNearTheEnd) {
    const std::string nines = "99999999999999999999";
    const std::string counting = "12345678901234567890";
    for (std::size_t length = 1; length <= 20; ++length) {
        // The three digit patterns fall on different sides of the limits. With 19 digits the nines
        // exceed a signed 64-bit integer but fit an unsigned one, while 1234567890123456789 fits
        // both. With 20 digits the nines exceed both, while 12345678901234567890 and a one with 19
        // zeros still fit unsigned.
        for (const std::string& digits : {nines.substr(0, length), counting.substr(0, length), "1" + std::string(length - 1, '0')}) {
            for (const std::string& number : {digits, "-" + digits}) {
                // The spaces shift the number against the end of the input. `.5` and `e2` turn it
                // into a floating number, and `0` adds a digit, up to 21 in all. `/` and `:` are
                // the bytes directly below '0' and above '9', which a loose digit test would let
                // through.
                for (const char* tail : {"", " ", "       ", "        ", ".5", "e2", "0", "x", ":", "/"}) {
                    // Numbers has no field called "skipped", so under that name the number is
                    // stepped over and not stored.
                    for (const char* field : {"u", "i", "f", "skipped"}) {
                        const std::string text = std::string("{\"") + field + "\": " + number + tail + ", \"after\": 7}";
                        SCOPED_TRACE(text);
                        auto read = json::decode_text<Numbers>(text);
                        auto value = json::parse(text);
                        // Broken text fails either way (a record may first find its own fault).
                        if (!value) {
                            EXPECT_FALSE(read);
                            continue;
                        }
                        // The second route to the same record: parse to a generic value, then
                        // convert. Moving from `value` is fine because it is not used again and
                        // each round makes a new one.
                        auto from_value = json::from_value<Numbers>(std::move(*value));
                        // The streamed part is evaluated only when the two disagree. Then exactly
                        // one of them holds an error, and the condition picks that one.
                        ASSERT_EQ(read.has_value(), from_value.has_value()) << (read ? from_value.error().text() : read.error().text());
                        if (!read) {
                            // Compares the bare message, without the line and column that `text()`
                            // adds.
                            EXPECT_EQ(read.error().message, from_value.error().message);
                            continue;
                        }
                        // At most one of these three was in the text. The others must have kept
                        // their zero, so a number stored in the wrong field is noticed too.
                        EXPECT_EQ(read->u, from_value->u);
                        EXPECT_EQ(read->i, from_value->i);
                        EXPECT_EQ(read->f, from_value->f);
                        EXPECT_EQ(read->after, 7u);
                    }
                }
            }
        }
    }
}

// From bytes, a text is checked to be UTF-8 unless it is all ASCII: a byte
// outside ASCII anywhere in texts of every length is found, read, skipped
// and in the generic value, and a well-formed character passes.
TEST(RecordMembers, BytesOutsideAsciiAnywhereInATextAreChecked) {
    for (std::size_t length = 1; length <= 70; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            // `good` is one byte longer because its character takes two bytes. With `at` at most
            // length - 1, the two bytes replaced below always lie inside it.
            std::string bad(length, 'a'), good(length + 1, 'a');
            // The byte 0xFF occurs nowhere in well-formed UTF-8, so it is invalid whatever stands
            // next to it.
            bad[at] = '\xFF';
            good.replace(at, 2, "\xC3\xA9");
            // `name` is a field and its string is stored; `x` is unknown and its string is
            // skipped. Both must find the bad byte.
            for (const char* name : {"name", "x"}) {
                const std::string prefix = std::string("{\"") + name + "\": \"";
                const std::string bad_text = prefix + bad + "\", \"count\": 1}";
                const std::string good_text = prefix + good + "\", \"count\": 1}";
                SCOPED_TRACE(bad_text);
                // The error is placed at the string's closing quote, wherever in the string the
                // bad byte is, so `at` plays no part. For `x` the prefix is 7 bytes; with length 1
                // the bad byte is column 8 and the message says 9.
                const std::string message =
                    "invalid unicode code point at line 1 column " + std::to_string(prefix.size() + length + 1);
                EXPECT_EQ(outcome(json::decode_bytes<Item>(bad_text)), message);
                // The text entry point takes the same bytes without complaint, so the check
                // belongs to the bytes entry points alone.
                EXPECT_EQ(outcome(json::decode_text<Item>(bad_text)), "ok");
                EXPECT_EQ(outcome(json::parse_bytes(bad_text)), message);
                EXPECT_EQ(outcome(json::decode_bytes<Item>(good_text)), "ok");
                EXPECT_EQ(outcome(json::parse_bytes(good_text)), "ok");
            }
        }
    }
}

}  // namespace
