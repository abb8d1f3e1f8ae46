// The order-keeping JSON against Python's json module itself, run as a child
// on the same documents, and the few rules where it deliberately differs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/process.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace pyjson = torvane_prepare::pyjson;

namespace {

// For each document, what Python's json module makes of it: the three dump
// styles of what json.loads read, or its error's message and offset.
const char* reference_script = R"(
import json, sys
out = []
for line in open(sys.argv[1], encoding="utf-8"):
    doc = json.loads(line)
    try:
        value = json.loads(doc)
    except json.JSONDecodeError as e:
        out.append({"error": e.msg, "pos": e.pos})
        continue
    out.append({"pretty": json.dumps(value, indent=2),
                "spaced": json.dumps(value),
                "compact": json.dumps(value, separators=(",", ":"))})
print(json.dumps(out))
)";

// Runs all documents through one python3 process, which must be on the path, and returns one
// object per document in the same order. Any trouble with the child or its reply is thrown, so it
// shows as a failed test and not as a difference in JSON. The project's own writer and reader
// carry the data both ways, so a fault in them can show up here too.
std::vector<pyjson::Value> python_reference(const std::vector<std::string>& docs) {
    support::TempDir dir;
    {
        // The inner block closes both streams, which flushes them to disk before the child opens
        // the files.
        std::ofstream script(dir / "reference.py");
        script << reference_script;
        std::ofstream lines(dir / "docs.jsonl", std::ios::binary);
        for (const auto& doc : docs) {
            std::string line;
            // Each document is written as a JSON string, so one that holds line breaks or tabs
            // still takes a single line. The script decodes twice: once to get the document back,
            // once to read it.
            pyjson::write_str(line, doc);
            lines << line << '\n';
        }
    }
    auto ran = support::run_program("python3", {(dir / "reference.py").native(), (dir / "docs.jsonl").native()});
    if (ran.exit_code != 0) throw std::runtime_error("python3: " + ran.err);
    auto parsed = pyjson::parse_document(ran.out);
    if (!parsed) throw std::runtime_error(parsed.error().message());
    return *parsed->as_array();
}

TEST(Pyjson, ReadsAndWritesAsPythonDoes) {
    const std::vector<std::string> docs = {
        R"({"b": 1, "a": [true, false, null], "c": {}})",
        R"({"a": 1, "b": 2, "a": 3})",
        "12345678901234567890123",
        "-0",
        "[1E5, 1e22, 1.0, -0.0, 0.1, 1e-05, 0.0001, 123.456, 1e15, 1e16, 5e-324, 1.7976931348623157e308]",
        "[1e400, -1e400, 1e-400, NaN, Infinity, -Infinity, 2.5e-7, 100, 12.0e3]",
        "\"\\u00e9 \\ud83d\\ude00 caf\xc3\xa9 \xf0\x9f\x98\x80 \\u001f \\u007f\"",
        R"("\" \\ \/ \b \f \n \r \t")",
        R"({"a": [1, 2], "b": {}, "c": [], "d": [[[]], {"e": {"f": null}}]})",
        " \t\r\n [ 1 , 2 ] \n",
        "[1,]",
        R"({"a":1,})",
        "01",
        "",
        "   ",
        "[1 2]",
        R"({"a" 1})",
        "[1, 2",
        R"({"a": 1 "b": 2})",
        "-NaN",
        "{1: 2}",
        "nul",
        "-",
        "1.",
    };
    const auto reference = python_reference(docs);
    ASSERT_EQ(reference.size(), docs.size());
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const auto& expected = reference[i];
        auto ours = pyjson::parse_document(docs[i]);
        // Each reference object wraps the outcome, so the key "error" is the script's own and
        // cannot be confused with a key of the document.
        if (const auto* message = expected.get("error")) {
            ASSERT_FALSE(ours) << docs[i];
            // Python counts characters and this reader counts bytes. The two offsets agree here
            // because the documents that fail are plain ASCII.
            EXPECT_EQ(ours.error().message(),
                      fmt::format("{} at byte {}", *message->as_str(), expected.get("pos")->as_int()->text))
                << docs[i];
            continue;
        }
        ASSERT_TRUE(ours) << docs[i] << ": " << ours.error().message();
        EXPECT_EQ(pyjson::dumps(*ours, pyjson::PRETTY), *expected.get("pretty")->as_str()) << docs[i];
        EXPECT_EQ(pyjson::dumps(*ours, pyjson::SPACED), *expected.get("spaced")->as_str()) << docs[i];
        EXPECT_EQ(pyjson::dumps(*ours, pyjson::COMPACT), *expected.get("compact")->as_str()) << docs[i];
    }
}

// Pins the reader's messages without Python, among them those for lone surrogates, which Python
// would accept.
TEST(Pyjson, ExactTextsOfTheReader) {
    struct Case {
        std::string doc, error;
    };
    const Case cases[] = {
        {"[1,]", "Expecting value at byte 3"},
        {R"({"a":1,})", "Expecting property name enclosed in double quotes at byte 7"},
        {"01", "Extra data at byte 1"},
        // Python keeps a lone surrogate; the game's files never hold one.
        {R"("\ud800x")", "Lone surrogate (Python keeps it; Torvane's files have none) at byte 7"},
        {R"("\udc00")", "Lone surrogate (Python keeps it; Torvane's files have none) at byte 7"},
        {R"("\ud800\u0041")", "Lone surrogate (Python keeps it; Torvane's files have none) at byte 7"},
        {"\"abc", "Unterminated string or control character at byte 4"},
        {"\"a\tb\"", "Unterminated string or control character at byte 2"},
        {"\"\\", "Unterminated string at byte 2"},
        {R"("\q")", "Invalid \\escape at byte 3"},
        {R"("\u12")", "Invalid \\uXXXX escape at byte 3"},
        {R"("\ud800\u12")", "Invalid \\uXXXX escape at byte 9"},
    };
    for (const auto& c : cases) {
        auto parsed = pyjson::parse_document(c.doc);
        ASSERT_FALSE(parsed) << c.doc;
        EXPECT_EQ(parsed.error().message(), c.error) << c.doc;
    }
}

TEST(Pyjson, NestingIsBoundedWithoutExhaustingTheStack) {
    // Exactly max_depth levels must still be read; the limit is broken only by one level more.
    const std::string deepest(pyjson::max_depth, '[');
    auto fine = pyjson::parse_document(deepest + std::string(pyjson::max_depth, ']'));
    ASSERT_TRUE(fine) << fine.error().message();

    // Arrays and objects share the same limit. The documents are never closed, so the depth error
    // has to come before the reader reaches the end of the text.
    for (const std::string open : {"[", "{\"a\":"}) {
        std::string doc;
        for (int i = 0; i < 600; ++i) doc += open;
        auto refused = pyjson::parse_document(doc);
        ASSERT_FALSE(refused);
        // The offset is that of the first opening past the limit. With 512 levels that is byte 512
        // for "[", and byte 2560 for the object opening, which is five bytes long.
        const std::size_t at = (pyjson::max_depth) * open.size();
        EXPECT_EQ(refused.error().message(), fmt::format("Nesting deeper than 512 levels at byte {}", at));
    }
}

TEST(Pyjson, RepeatedKeysOfABigObjectKeepTheirFirstPlace) {
    std::string doc = "{";
    // Every pair ends in a comma, so the text is only complete once the closing part is added
    // below.
    for (int i = 0; i < 30000; ++i) doc += fmt::format("\"k{}\": {},", i, i);
    doc += R"("k7": "again", "k29999": "last", "new": 1})";
    auto parsed = pyjson::parse_document(doc);
    ASSERT_TRUE(parsed) << parsed.error().message();
    const auto& entries = parsed->as_object()->entries();
    // 30000 different keys and "new" make 30001. The two repeated keys add no entry: they replace
    // the value where the key first stood, k7 at index 7 and k29999 at index 29999.
    ASSERT_EQ(entries.size(), 30001u);
    EXPECT_EQ(entries[7].key, "k7");
    EXPECT_EQ(*entries[7].value.as_str(), "again");
    EXPECT_EQ(*entries[29999].value.as_str(), "last");
    EXPECT_EQ(entries[30000].key, "new");
}

TEST(Pyjson, EqualityAsPythonComparesWhatItRead) {
    // Dereferences the parse result unchecked, so it is only for documents known to be valid.
    auto v = [](std::string_view doc) { return *pyjson::parse_document(doc); };
    struct Case {
        std::string a, b;
        bool equal;
    };
    // Numbers compare by value across integer and float, and NaN is unequal even to itself. 1e400
    // is read as infinity, so it differs from the integer of 401 digits. The order of keys does
    // not matter, that of array elements does. true and 1 are held unequal, although Python's True
    // == 1 holds.
    const Case cases[] = {
        {"3", "3.0", true},
        {"3.0", "3", true},
        {"3", "3.5", false},
        {"-0", "0.0", true},
        {"0.0", "-0.0", true},
        {"NaN", "NaN", false},
        {"1e400", "1" + std::string(400, '0'), false},
        {R"({"a": 1, "b": [2, {"c": 3}]})", R"({"b": [2, {"c": 3.0}], "a": 1})", true},
        {R"({"a": 1})", R"({"a": 1, "b": 2})", false},
        {"[1, 2]", "[2, 1]", false},
        {R"("1")", "1", false},
        {"true", "1", false},
        {"null", "null", true},
    };
    for (const auto& c : cases) EXPECT_EQ(v(c.a).eq(v(c.b)), c.equal) << c.a << " vs " << c.b;

    // Objects big enough for the look-up table compare the same way.
    std::string forward = "{", backward = "{";
    // The comma goes before every pair but the first one written, which is k0 here and k99 in the
    // backward text.
    for (int i = 0; i < 100; ++i) forward += fmt::format("{}\"k{}\": {}", i ? "," : "", i, i);
    for (int i = 99; i >= 0; --i) backward += fmt::format("{}\"k{}\": {}", i != 99 ? "," : "", i, i);
    EXPECT_TRUE(v(forward + "}").eq(v(backward + "}")));
    // The backward text ends in the value 0 of k0. Cutting that digit and adding 1 changes a
    // single value out of a hundred, which must be enough to make the objects differ.
    EXPECT_FALSE(v(forward + "}").eq(v(backward.substr(0, backward.size() - 1) + "1}")));
}

TEST(Pyjson, IntegersAsMachineNumbersOnlyWhenTheyFit) {
    struct Case {
        pyjson::Value value;
        std::optional<std::int64_t> expected;
    };
    // An Int keeps its digits as text, so it can hold numbers of any size; the conversion gives
    // nothing when they do not fit. The smallest 64-bit value passes, while one above the largest
    // does not. One leading sign is allowed, but a sign alone or two signs are not. A float or a
    // string gives nothing, even when it reads as 25.
    const Case cases[] = {
        {pyjson::Int{"25"}, 25},
        {pyjson::Int{"-9223372036854775808"}, INT64_MIN},
        {pyjson::Int{"9223372036854775808"}, std::nullopt},
        {pyjson::Int{"+7"}, 7},
        {pyjson::Int{"-"}, std::nullopt},
        {pyjson::Int{"+"}, std::nullopt},
        {pyjson::Int{"+-7"}, std::nullopt},
        {pyjson::Int{"-+7"}, std::nullopt},
        {pyjson::Value(25.0), std::nullopt},
        {pyjson::Value("25"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.as_i64(), c.expected) << pyjson::dumps(c.value, pyjson::COMPACT);
}

TEST(Pyjson, InsertKeepsAKeysPlace) {
    pyjson::Value object = pyjson::Object();
    object.insert("b", pyjson::Value::integer(std::int64_t{1}));
    object.insert("a", pyjson::Value::integer(std::int64_t{2}));
    // Replaces the value of b but leaves it ahead of a, the same rule the reader follows for
    // repeated keys.
    object.insert("b", pyjson::Value("x"));
    EXPECT_EQ(pyjson::dumps(object, pyjson::SPACED), R"({"b": "x", "a": 2})");
    pyjson::Value text("not an object");
    // Inserting into a value that is no object does nothing: the text stays as it was and no error
    // is raised.
    text.insert("a", pyjson::Value(true));
    EXPECT_EQ(pyjson::dumps(text, pyjson::SPACED), R"("not an object")");
}

}  // namespace
