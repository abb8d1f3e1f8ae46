/*
 * Runs JSON texts through the wardrobe's record types and pins, row by row, the exact JSON written
 * back or the exact error message. A ReadCase pairs an input with that expected result, and a row
 * that names a ReadPath holds for decoding from raw text or from a parsed value alone. Records are
 * read both as objects and as positional arrays, so the order of a record's fields is part of what
 * the tables fix. Larger records nest smaller ones, ending with Catalogue. Three tests build
 * records directly to check the writer.
 */
#include <cmath>
#include <limits>

#include "cases.hpp"
#include "wardrobe/wardrobe.hpp"

using namespace wardrobe_tests;

namespace {

// An absent time or `claimed` is written as null, and an absent flag as false, so a written claim
// has its eight keys whatever was read. Null is accepted for `claimed` but refused for `open`,
// because a flag may be left out yet has no empty value.
TEST(Claim, ReadsAndWritesByItsTable) {
    // Number errors come in two kinds: 1.5 has the wrong type for i64, while 9223372036854775808
    // is an integer but one past the i64 maximum, so its value is at fault. Unknown names such as
    // `extra` are skipped along with whatever they nest. An array with a ninth element fails
    // differently by path: a parsed value has a length to report, while the text reader finds more
    // text where the closing bracket was due.
    const ReadCase cases[] = {
        {R"({"state":"open","items":[]})", bare_claim_written},
        // A state the service added later is no error.
        {R"({"state":"paused","items":["cap"]})",
         R"({"state":"unknown","items":["cap"],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false})"},
        {R"({"state":"unknown","items":[]})",
         R"({"state":"unknown","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false})"},
        {R"({"items":[]})", "missing field `state`"},
        {R"({"state":"open"})", "missing field `items`"},
        {R"({"state":"open","items":null})", "invalid type: null, expected a sequence"},
        {R"({"state":"open","items":[],"claimed":null})", bare_claim_written},
        {R"({"state":"open","items":[],"open":null})", "invalid type: null, expected a boolean"},
        // A parsed value holds each name once, so repeats show only in text.
        {R"({"state":"open","items":[],"open":true,"open":true})", "duplicate field `open`", ReadPath::Text},
        {R"({"state":"open","items":[],"starts_at":1.5})", "invalid type: floating point `1.5`, expected i64"},
        {R"({"state":"open","items":[],"starts_at":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"one_click":true,"state":"closed","items":["a","b"],"starts_at":-5,"ends_at":9223372036854775807,"claimed":false,"open":true,"preview":true,"extra":[{"x":[1]}]})",
         R"({"state":"closed","items":["a","b"],"starts_at":-5,"ends_at":9223372036854775807,"claimed":false,"open":true,"preview":true,"one_click":true})"},
        // The array form must reach `ends_at`; later fields take their defaults.
        {R"(["closed",[],null,null])",
         R"({"state":"closed","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false})"},
        {R"(["closed",[],null])", "invalid length 3, expected struct Claim with 8 elements"},
        {R"(["not_yet",["a"],1,2,true])",
         R"({"state":"not_yet","items":["a"],"starts_at":1,"ends_at":2,"claimed":true,"open":false,"preview":false,"one_click":false})"},
        {R"(["open",[],1,2,true,true,true,true,0])", "invalid length 9, expected fewer elements in array", ReadPath::Value},
        {R"(["open",[],1,2,true,true,true,true,0])", "trailing characters", ReadPath::Text},
        {R"("open")", R"(invalid type: string "open", expected struct Claim)"},
    };
    support::run_read_cases<wardrobe::Claim>(cases);
}

// The sky takes exactly six strings, and both fields are required. The hue is a float, so the
// integer 200 comes back as 200.0 and -1e1 as -10.0. The 16.7 row guards the writer's precision:
// the nearest float is about 16.7000008, and widening it to a double before printing would show
// those extra digits.
TEST(Theme, ReadsAndWritesByItsTable) {
    const ReadCase cases[] = {
        {R"({"sky":["a","b","c","d","e","f"],"accent_hue":200})",
         R"({"sky":["a","b","c","d","e","f"],"accent_hue":200.0})"},
        {R"({"sky":["a","b","c","d","e","f"],"accent_hue":16.7})",
         R"({"sky":["a","b","c","d","e","f"],"accent_hue":16.7})"},
        {R"([["a","b","c","d","e","f"],-1e1])", R"({"sky":["a","b","c","d","e","f"],"accent_hue":-10.0})"},
        {R"({"sky":["a","b","c","d","e","f"],"accent_hue":"200"})", R"(invalid type: string "200", expected f32)"},
        {R"({"sky":["a","b","c","d","e","f"],"accent_hue":null})", "invalid type: null, expected f32"},
        {R"({"sky":["a","b","c","d","e"],"accent_hue":1})", "invalid length 5, expected an array of length 6"},
        {R"({"sky":["a","b","c","d","e","f","g"],"accent_hue":1})", "invalid length 7, expected fewer elements in array",
         ReadPath::Value},
        {R"({"sky":["a","b","c","d","e","f","g"],"accent_hue":1})", "trailing characters", ReadPath::Text},
        {R"({"sky":{},"accent_hue":1})", "invalid type: map, expected an array of length 6"},
        {R"({"sky":["a","b","c","d","e",5],"accent_hue":1})", "invalid type: integer `5`, expected a string"},
        {R"({"accent_hue":1})", "missing field `sky`"},
        {R"([["a","b","c","d","e","f"]])", "invalid length 1, expected struct Theme with 2 elements"},
    };
    support::run_read_cases<wardrobe::Theme>(cases);
}

// JSON has no number for infinity, so the writer puts null in its place. The hue is a required
// number and refuses null, which means such a theme can be written but not read back.
TEST(Theme, NonFiniteHueIsWrittenAsNullAndThenRefused) {
    wardrobe::Theme theme{{"a", "b", "c", "d", "e", "f"}, std::numeric_limits<float>::infinity()};
    const auto text = json::to_string(theme);
    EXPECT_EQ(text, R"({"sky":["a","b","c","d","e","f"],"accent_hue":null})");
    // Decodes the text just written, not a copy of it, so the two halves of the test can't drift
    // apart.
    auto back = json::decode_text<wardrobe::Theme>(text);
    ASSERT_FALSE(back.has_value());
    EXPECT_EQ(back.error().message, "invalid type: null, expected f32");
}

// The first absent field in declaration order is the one named: with both `hash` and `slot` gone,
// the message says `hash`. A wrong type is reported as soon as it is met, so `{"id":5}` never gets
// as far as its missing fields. Optional parts that are null or not given are left out of the
// output, unlike the nulls a claim writes.
TEST(Entry, ReadsAndWritesByItsTable) {
    // A repeated key inside a map is no error, and the last one wins: `en_us` given as Cap and
    // then Hat reads as Hat. That differs from a repeated record field such as a claim's `open`.
    // Prices must be written as integers, so 100.0 is refused although it is whole. The array form
    // may stop after `names`, the fourth and last required field; three elements are too few.
    const ReadCase cases[] = {
        {R"({"id":"cap","hash":"h1","slot":"head","names":{"en_us":"Cap"}})",
         R"({"id":"cap","hash":"h1","slot":"head","names":{"en_us":"Cap"}})"},
        {R"({"id":"cap","hash":"h1","slot":"head","names":{"en_us":"Cap","en_us":"Hat"},"theme":null,"collection":null,"odd":{"a":[null]}})",
         R"({"id":"cap","hash":"h1","slot":"head","names":{"en_us":"Hat"}})"},
        {R"({"id":"cap","hash":"h1","slot":"head"})", "missing field `names`"},
        {R"({"id":"cap","names":{}})", "missing field `hash`"},
        {R"({"id":5})", "invalid type: integer `5`, expected a string"},
        {R"({"id":"c","hash":"h","slot":"s","names":null})", "invalid type: null, expected a map"},
        {R"({"id":"c","hash":"h","slot":"s","names":{"en_us":1}})", "invalid type: integer `1`, expected a string"},
        // Price maps: whole cents from 0 to 4294967295, in key order.
        {R"({"id":"c","hash":"h","slot":"s","names":{},"prices":{"USD":4294967295,"EUR":0}})",
         R"({"id":"c","hash":"h","slot":"s","names":{},"prices":{"EUR":0,"USD":4294967295}})"},
        {R"({"id":"c","hash":"h","slot":"s","names":{},"prices":{"USD":4294967296}})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"id":"c","hash":"h","slot":"s","names":{},"prices":{"USD":-1}})", "invalid value: integer `-1`, expected u32"},
        {R"({"id":"c","hash":"h","slot":"s","names":{},"prices":{"USD":100.0}})",
         "invalid type: floating point `100.0`, expected u32"},
        {R"({"id":"c","hash":"h","slot":"s","names":{},"prices":{"USD":4.99}})",
         "invalid type: floating point `4.99`, expected u32"},
        {R"({"id":"c","hash":"h","slot":"s","names":{},"prices":{"USD":"100"}})",
         R"(invalid type: string "100", expected u32)"},
        {R"(["a","b","c",{}])", R"({"id":"a","hash":"b","slot":"c","names":{}})"},
        {R"(["a","b","c"])", "invalid length 3, expected struct Entry with 8 elements"},
        {R"(["sky","b","c",{"en_us":"Sky"},[["1","2","3","4","5","6"],212],{"en_us":"Blue"},{"USD":499},"looks"])",
         R"({"id":"sky","hash":"b","slot":"c","names":{"en_us":"Sky"},"theme":{"sky":["1","2","3","4","5","6"],"accent_hue":212.0},"lines":{"en_us":"Blue"},"prices":{"USD":499},"collection":"looks"})"},
        {R"(["a","b","c",{},null,{},{},null,1])", "invalid length 9, expected fewer elements in array", ReadPath::Value},
        {R"(["a","b","c",{},null,{},{},null,1])", "trailing characters", ReadPath::Text},
        {R"({"id":"c","hash":"h","slot":"s","names":{},"theme":{"sky":["a"],"accent_hue":1}})",
         "invalid length 1, expected an array of length 6"},
    };
    support::run_read_cases<wardrobe::Entry>(cases);
}

// The array order is id, names, lines, items, prices, collection. With `["s",{}]` the absent
// `lines` takes its default, and the reader fails at `items`, index 3 counted from zero, so the
// message says 3 for an array of two. Moving a field changes these numbers. In the price map the
// repeated USD keeps its last value, 3, and the keys come out sorted.
TEST(Set, ReadsAndWritesByItsTable) {
    const ReadCase cases[] = {
        // `prices` is written even when empty; `lines` only when given.
        {R"({"id":"s","names":{},"items":["a"]})", R"({"id":"s","names":{},"items":["a"],"prices":{}})"},
        {R"(["s",{"en_us":"S"},{},["a"]])", R"({"id":"s","names":{"en_us":"S"},"items":["a"],"prices":{}})"},
        // The count is the position of `items`, not the array's length.
        {R"(["s",{}])", "invalid length 3, expected struct Set with 6 elements"},
        {R"(["s",{},{}])", "invalid length 3, expected struct Set with 6 elements"},
        {R"(["s",{},{},[],{},null,7])", "invalid length 7, expected fewer elements in array", ReadPath::Value},
        {R"({"id":"s","names":{}})", "missing field `items`"},
        {R"({"id":"s","names":{},"lines":{"de_de":"x"},"items":[],"prices":{"USD":1,"EUR":2,"USD":3},"collection":"c"})",
         R"({"id":"s","names":{},"lines":{"de_de":"x"},"items":[],"prices":{"EUR":2,"USD":3},"collection":"c"})"},
        {R"({"id":"s","names":{},"items":[],"prices":{"USD":499.0}})", "invalid type: floating point `499.0`, expected u32"},
    };
    support::run_read_cases<wardrobe::Set>(cases);
}

// `id` and `names` are required, while `lines` and `pack` vanish from the output when absent or
// null. The length 1 reported for `["c"]` is the index of `names`, the first required field not
// found.
TEST(Collection, ReadsAndWritesByItsTable) {
    const ReadCase cases[] = {
        {R"({"id":"c","names":{},"pack":null})", R"({"id":"c","names":{}})"},
        {R"(["c",{},{"en_us":"l"},"p"])", R"({"id":"c","names":{},"lines":{"en_us":"l"},"pack":"p"})"},
        {R"({"names":{}})", "missing field `id`"},
        {R"({"id":"c"})", "missing field `names`"},
        {R"(["c"])", "invalid length 1, expected struct Collection with 4 elements"},
    };
    support::run_read_cases<wardrobe::Collection>(cases);
}

// The three fields are all required, and an empty price map counts as given: `min` and `max` are
// written as `{}` rather than left out. The input's field order doesn't matter; the output's is
// fixed.
TEST(Supporter, ReadsAndWritesByItsTable) {
    const ReadCase cases[] = {
        {R"({"item":"heart","min":{},"max":{}})", R"({"item":"heart","min":{},"max":{}})"},
        {R"({"max":{"USD":5000},"min":{"USD":300},"item":"heart"})",
         R"({"item":"heart","min":{"USD":300},"max":{"USD":5000}})"},
        {R"({"item":"heart","min":{}})", "missing field `max`"},
        {R"({"min":{}})", "missing field `item`"},
        {R"(["heart",{}])", "invalid length 2, expected struct Supporter with 3 elements"},
        {R"("heart")", R"(invalid type: string "heart", expected struct Supporter)"},
        {R"({"item":"heart","min":{"USD":-3},"max":{}})", "invalid value: integer `-3`, expected u32"},
    };
    support::run_read_cases<wardrobe::Supporter>(cases);

    auto object = json::parse(R"({"item":"heart","min":{},"max":{},"note":[1]})");
    ASSERT_TRUE(object.has_value());
    // Reads from an object that is parsed already, the way a caller holding one would. The map is
    // moved from, so `object` must not be relied on after this. The unknown `note` is ignored here
    // too.
    auto offer = wardrobe::Supporter::from_json_object(std::move(*object->as_object()));
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->item, "heart");
}

// `supporter` may be null, but `sets` and `currencies` may not: a list can be left out or empty,
// never null. An error inside a nested record comes out in that record's own words with no path to
// it, so the bad entry's "missing field `names`" doesn't say which item was at fault. The last row
// nests array forms inside array forms and must still be written as objects.
TEST(Catalogue, ReadsAndWritesByItsTable) {
    const ReadCase cases[] = {
        {R"({"items":[],"claim":{"state":"open","items":[]}})",
         R"({"items":[],"claim":{"state":"open","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false}})"},
        {R"({"claim":["open",[],null,null],"supporter":null,"items":[],"currencies":[],"x":{"y":[[]]}})",
         R"({"items":[],"claim":{"state":"open","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false}})"},
        {R"({"items":[],"claim":{"state":"open","items":[]},"sets":null})", "invalid type: null, expected a sequence"},
        {R"({"items":[],"claim":{"state":"open","items":[]},"currencies":null})", "invalid type: null, expected a sequence"},
        // A parsed value holds each name once, so repeats show only in text.
        {R"({"items":[],"claim":{"state":"open","items":[]},"sets":[],"sets":[]})", "duplicate field `sets`", ReadPath::Text},
        {R"({"currencies":["USD"]})", "missing field `items`"},
        {R"({"items":[]})", "missing field `claim`"},
        {R"("catalogue")", R"(invalid type: string "catalogue", expected struct Catalogue)"},
        {R"([[]])", "invalid length 1, expected struct Catalogue with 6 elements"},
        {R"({"items":[{"id":"a","hash":"h","slot":"head"}],"claim":{"state":"open","items":[]}})",
         "missing field `names`"},
        {R"({"items":[],"claim":{"state":"open","items":[]},"sets":[["s",{}]]})",
         "invalid length 3, expected struct Set with 6 elements"},
        {R"([[["cap","h","head",{"en_us":"Cap"}]],["open",["cap"],1,2,false,true,false,true],["USD","EUR"],[{"id":"s","names":{},"items":["cap"],"prices":{}}],[["c",{}]],["cap",{"USD":1},{"USD":9}]])",
         R"({"items":[{"id":"cap","hash":"h","slot":"head","names":{"en_us":"Cap"}}],"claim":{"state":"open","items":["cap"],"starts_at":1,"ends_at":2,"claimed":false,"open":true,"preview":false,"one_click":true},"currencies":["USD","EUR"],"sets":[{"id":"s","names":{},"items":["cap"],"prices":{}}],"collections":[{"id":"c","names":{}}],"supporter":{"item":"cap","min":{"USD":1},"max":{"USD":9}}})"},
    };
    support::run_read_cases<wardrobe::Catalogue>(cases);
}

TEST(Catalogue, OnlyItemsAndClaimAreWrittenForAnEmptyShop) {
    wardrobe::Catalogue catalogue;
    // The claim is written even for an empty shop, so its state appears in the expected text.
    // Empty lists and the absent supporter leave no key behind.
    catalogue.claim.state = wardrobe::ClaimState::closed;
    EXPECT_EQ(json::to_string(catalogue),
              R"({"items":[],"claim":{"state":"closed","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false}})");
}

TEST(Text, WrittenTextsEscapeOnlyWhatJsonNeeds) {
    // A \x escape takes in every hex digit that follows it, so text added straight after \x01
    // could change the byte.
    wardrobe::Collection collection{"c\"\\\b\t\n\f\r\x01", {{"en_us", "Grün ☂"}}, {}, std::nullopt};
    EXPECT_EQ(json::to_string(collection), R"({"id":"c\"\\\b\t\n\f\r\u0001","names":{"en_us":"Grün ☂"}})");
}

}  // namespace
