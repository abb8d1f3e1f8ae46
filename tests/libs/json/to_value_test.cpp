/*
 * Checks that turning a C++ value directly into a json::Value gives the same result as writing it
 * to text and parsing that text. The helpers do the round trip: expect_same compares values and
 * their compact and indented text, and expect_same_bits runs it first, then walks both trees to
 * tell -0 from 0. The tests feed them integers, floats, strings, records and hand-made objects,
 * and add direct checks where agreement between the two paths would not prove the result right.
 * The two record types and the enum exist to be described to the library by the specialisations
 * that follow them.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "json/reader.hpp"
#include "json/record.hpp"

namespace {

enum class Tint { Red, Green, Blue };

struct Inner {
    std::string name;
    std::optional<float> scale;
    std::vector<Tint> tints;
};

struct Outer {
    std::uint64_t id = 0;
    std::int32_t offset = 0;
    std::optional<std::string> note;
    // Same type as `note`; the two differ only in the write rule given in the description, so an
    // empty record shows both outcomes for an absent optional.
    std::optional<std::string> kept;
    Inner inner;
    std::vector<Inner> more;
    std::map<std::string, double> weights;
    std::map<Tint, std::int64_t> counts;
    std::set<std::string> tags;
    std::pair<std::uint8_t, std::string> pair;
    std::array<std::int8_t, 2> pairs{};
    std::filesystem::path path;
    json::Usize size;
    json::Value extra;
    std::uint32_t quiet = 0;
};

}  // namespace

// A specialisation must stand in a namespace that encloses the template, so the unnamed namespace
// is closed before this and reopened after the descriptions.
template <>
struct json::EnumNames<Tint> {
    // Listed in the order of the enumerators: Red, Green, Blue.
    static constexpr std::array<std::string_view, 3> names = {"red", "green", "blue"};
};

template <>
struct json::Describe<Inner> {
    static constexpr std::string_view name = "Inner";
    // The array's length is deduced from the entries, which works only while every json::field
    // call yields the same type.
    static constexpr std::array fields = {
        json::field<&Inner::name>("name"),
        json::field<&Inner::scale>("scale"),
        json::field<&Inner::tints>("tints", json::defaulted),
    };
};

template <>
struct json::Describe<Outer> {
    static constexpr std::string_view name = "Outer";
    static constexpr std::array fields = {
        json::field<&Outer::id>("id"),
        json::field<&Outer::offset>("offset"),
        json::field<&Outer::note>("note"),
        json::field<&Outer::kept>("kept", {.write = json::Write::Always}),
        json::field<&Outer::inner>("inner"),
        json::field<&Outer::more>("more", json::defaulted),
        json::field<&Outer::weights>("weights", json::defaulted),
        json::field<&Outer::counts>("counts", json::defaulted),
        json::field<&Outer::tags>("tags", json::defaulted),
        json::field<&Outer::pair>("pair", json::defaulted),
        json::field<&Outer::pairs>("pairs", json::defaulted),
        json::field<&Outer::path>("path", json::defaulted),
        json::field<&Outer::size>("size", json::defaulted),
        json::field<&Outer::extra>("extra", json::defaulted),
        json::field<&Outer::quiet>("quiet", {.presence = json::Presence::Defaulted, .write = json::Write::NotDefault}),
    };
};

namespace {

// The value built directly must be the value its text reads back as, and
// write the same text again.
// Its text is the one the value read back writes; that is `x`'s own text
// except where reading changes it (`read_changes_text`): a name repeated in a
// hand-made object is read once, and a float whose own layout is an exponent
// ("1e+13") writes as the double it reads back as.
template <class T>
void expect_same(const T& x, const std::string& label, bool read_changes_text = false) {
    const std::string text = json::to_string(x);
    auto read = json::parse(text);
    // A failed ASSERT leaves only this helper, not the test that called it, and keeps `*read` from
    // being used without a value.
    ASSERT_TRUE(read) << label << ": " << text;
    const json::Value built = json::to_value(x);
    EXPECT_EQ(built, *read) << label << ": " << text;
    // Comparing text as well catches what equality lets through, such as 0 against -0.
    EXPECT_EQ(json::to_string(built), json::to_string(*read)) << label;
    if (!read_changes_text) {
        EXPECT_EQ(json::to_string(built), text) << label;
    }
    EXPECT_EQ(json::to_string_pretty(built), json::to_string_pretty(*read)) << label;
}

// Equality of values counts -0 as 0 and needs the kinds to match; this also
// tells the sign of zeros apart, down the whole tree.
bool same_bits(const json::Value& a, const json::Value& b) {
    // With the kinds known to match, the accessors used on `b` below fit whichever branch `a`
    // takes.
    if (a.kind() != b.kind()) return false;
    // -0.0 == 0.0 holds, so the sign is compared on its own. A NaN would never match here, but
    // to_value gives null for non-finite numbers.
    if (auto* f = a.as_f64()) return std::signbit(*f) == std::signbit(*b.as_f64()) && *f == *b.as_f64();
    if (auto* array = a.as_array()) {
        for (std::size_t i = 0; i < array->size(); ++i)
            if (!same_bits((*array)[i], (*b.as_array())[i])) return false;
        return array->size() == b.as_array()->size();
    }
    if (auto* object = a.as_object()) {
        if (object->size() != b.as_object()->size()) return false;
        // Members are compared by position, so the same names in another order count as different.
        for (std::size_t i = 0; i < object->size(); ++i)
            if ((*object)[i].first != (*b.as_object())[i].first ||
                !same_bits((*object)[i].second, (*b.as_object())[i].second))
                return false;
        return true;
    }
    // Kinds that hold neither a float nor other values need no more than plain equality.
    return a == b;
}

template <class T>
void expect_same_bits(const T& x, const std::string& label, bool read_changes_text = false) {
    expect_same(x, label, read_changes_text);
    auto read = json::parse(json::to_string(x));
    // Needed again because a failed parse inside expect_same returns from that call alone.
    ASSERT_TRUE(read);
    EXPECT_TRUE(same_bits(json::to_value(x), *read)) << label;
}

TEST(ToValue, IntegersAtTheirLimitsKeepTheReadersKinds) {
    using L8 = std::numeric_limits<std::int8_t>;
    using L16 = std::numeric_limits<std::int16_t>;
    using L32 = std::numeric_limits<std::int32_t>;
    using L64 = std::numeric_limits<std::int64_t>;
    expect_same(L8::min(), "i8 min");
    expect_same(L8::max(), "i8 max");
    expect_same(L16::min(), "i16 min");
    expect_same(L16::max(), "i16 max");
    expect_same(L32::min(), "i32 min");
    expect_same(L32::max(), "i32 max");
    expect_same(L64::min(), "i64 min");
    expect_same(L64::max(), "i64 max");
    expect_same(std::int64_t{0}, "i64 zero");
    expect_same(std::int32_t{-1}, "i32 -1");
    expect_same(std::uint8_t{255}, "u8 max");
    expect_same(std::uint16_t{65535}, "u16 max");
    expect_same(std::numeric_limits<std::uint32_t>::max(), "u32 max");
    expect_same(std::numeric_limits<std::uint64_t>::max(), "u64 max");
    expect_same(std::uint64_t{0}, "u64 zero");
    expect_same(json::Usize{SIZE_MAX}, "usize max");
    expect_same(true, "bool");
    // A signed zero or positive number reads back unsigned, a negative one signed.
    EXPECT_EQ(json::to_value(std::int64_t{7}).kind(), json::Value::Kind::U64);
    EXPECT_EQ(json::to_value(std::int64_t{0}).kind(), json::Value::Kind::U64);
    EXPECT_EQ(json::to_value(L64::min()).kind(), json::Value::Kind::I64);
}

TEST(ToValue, FloatsAreTheNumbersTheirShortestTextReadsAs) {
    // The last entry is a float widened to double, so its shortest text is 16.700000762939453,
    // whereas 16.7f in the float list is written as a float.
    const double doubles[] = {0.0, -0.0, 0.1, -1.5, 200.0, 1e300, 1e-7, 1e16, 1e15, 2.5e-10,
                              DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(),
                              123456789012345680.0, static_cast<double>(16.7f)};
    for (double d : doubles) expect_same_bits(d, fmt::format("f64 {}", d));
    const float floats[] = {0.0f, -0.0f, 0.1f, 16.7f, -2.75f, 1e-7f, FLT_MIN,
                            std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f, 100.0f, 123456.78f};
    for (float f : floats) expect_same_bits(f, fmt::format("f32 {}", f));
    for (float f : {1e13f, 3.4028235e38f, -1e20f}) expect_same_bits(f, fmt::format("f32 {}", f), true);
    // The nearest float to 1e13 is 9999999827968, so simply widening it would fail here.
    EXPECT_EQ(*json::to_value(1e13f).as_f64(), 1e13);
    // 0.1f is read back as the double nearest 0.1, not as the float widened.
    EXPECT_EQ(*json::to_value(0.1f).as_f64(), 0.1);
    const double non_finite[] = {NAN, INFINITY, -INFINITY};
    for (double d : non_finite) {
        expect_same(d, fmt::format("f64 {}", d));
        expect_same(static_cast<float>(d), fmt::format("f32 {}", d));
        EXPECT_TRUE(json::to_value(d).is_null());
        EXPECT_TRUE(json::to_value(static_cast<float>(d)).is_null());
    }
}

TEST(ToValue, StringsKeepTheirBytes) {
    // The length 10 keeps the zero byte and what follows it; without it the string would stop at
    // "nul".
    const std::string texts[] = {
        "",
        "plain",
        "\"\\\b\f\n\r\t\x01\x1f\x7f/",
        std::string("nul\0inside", 10),
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
        "</script>\u2028",
    };
    for (const auto& text : texts) expect_same(text, "string");
    // expect_same would still pass if both paths cut the string at the zero byte, so the result is
    // also held against the original.
    EXPECT_EQ(*json::to_value(texts[3]).as_string(), texts[3]);
    expect_same(std::filesystem::path("/home/\xC3\xA9/a b"), "path");
    expect_same(std::monostate{}, "monostate");
    // On its own an absent optional has no member to leave out, so it must still write text that
    // parses.
    expect_same(std::optional<std::string>{}, "absent optional");
}

TEST(ToValue, RecordsAndContainersInWrittenOrder) {
    Outer full;
    full.id = UINT64_MAX;
    full.offset = INT32_MIN;
    full.note = "tab\there";
    full.inner = {"in", 0.1f, {Tint::Blue, Tint::Red}};
    full.more = {{"a", std::nullopt, {}}, {"b", -0.0f, {Tint::Green}}};
    // The map sorts by bytes, so the members come out as "a", "m", "z", "\xC3\xA9", not as listed
    // here. NAN must become null and -0.0 keep its sign.
    full.weights = {{"z", 1.5}, {"a", -0.0}, {"\xC3\xA9", NAN}, {"m", 1e-300}};
    full.counts = {{Tint::Blue, -3}, {Tint::Red, 4}};
    full.tags = {"b", "a", ""};
    full.pair = {255, "p"};
    full.pairs = {-128, 127};
    full.path = "dir/file.json";
    full.size = 12;
    // Puts a non-finite number inside a hand-made tree, so the conversion has to reach below the
    // top level of a json::Value.
    full.extra = json::Value(json::Object{{"n", json::Value(INFINITY)}, {"list", json::Value(json::Array{1, -1, 2.5, nullptr})}});
    // Differs from the default 0, so this record and the empty one meet both sides of the
    // NotDefault rule.
    full.quiet = 3;
    expect_same_bits(full, "full record");
    expect_same_bits(Outer{}, "empty record");
    expect_same(std::vector<Outer>{full, Outer{}}, "records in a list");
    // An empty optional in a list, unlike one in a record, must keep its place.
    expect_same(std::map<std::string, std::vector<std::optional<Inner>>>{{"k", {std::nullopt, full.inner}}}, "nested");
    expect_same(std::vector<std::vector<int>>{{}, {1}, {}}, "empty lists");

    // Absent optionals are left out, a written-always one is null, the order is the record's.
    const json::Value empty = json::to_value(Outer{});
    ASSERT_TRUE(empty.is_object());
    EXPECT_EQ(empty.find("note"), nullptr);
    // Stops the test before the next line would dereference a null pointer.
    ASSERT_NE(empty.find("kept"), nullptr);
    EXPECT_TRUE(empty.find("kept")->is_null());
    EXPECT_EQ(empty.as_object()->front().first, "id");
}

TEST(ToValue, ARepeatedKeyKeepsItsFirstPlaceAndTheLaterValue) {
    // A hand-made object may repeat a name; reading its text keeps one member.
    for (std::size_t size : {3u, 40u}) {
        json::Object members;
        for (std::size_t k = 0; k < size; ++k) members.emplace_back(fmt::format("k{}", k), json::Value(std::uint64_t{k}));
        members.emplace_back("k1", json::Value("later"));
        // The last value for "k1" repeats "x" inside an array, so repeats must be merged at depth
        // too.
        members.emplace_back("k1", json::Value(json::Array{json::Value(json::Object{{"x", nullptr}, {"x", true}})}));
        members.emplace_back("last", json::Value(-0.0));
        const json::Value value(std::move(members));
        // The written text still holds the repeats, so it cannot equal the text of the merged
        // value; hence the flag.
        expect_same_bits(value, fmt::format("repeated name in {} members", size), true);
        const json::Value built = json::to_value(value);
        // For size 3 the six members k0, k1, k2, k1, k1, last become four: k0, k1, k2, last.
        EXPECT_EQ(built.as_object()->size(), size + 1);
        EXPECT_EQ((*built.as_object())[1].first, "k1");
        // An array here shows that the third "k1" won over the string "later".
        EXPECT_TRUE((*built.as_object())[1].second.is_array());
    }
}

}  // namespace
