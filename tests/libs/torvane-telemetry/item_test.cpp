/*
 * Pins down how a telemetry item is written, read back and checked before it is queued. Reading is
 * tested through item_from_json, mostly by rewriting the result with to_json_compact and comparing
 * text, which covers the nested fields at once. Reading and checking are separate stages: the
 * reader judges the form of the JSON, while check_item applies the size and content limits to an
 * item already built. The payload's type decides the kind, so an item built in code names none.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <limits>
#include <string>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "torvane-telemetry/item.hpp"

using telemetry::Item;

namespace {

Item bug_item(std::string text) {
    telemetry::Bug bug;
    bug.text = std::move(text);
    return Item{20437, telemetry::Source::Launcher, "1.2.0", bug};
}

TEST(TelemetryJson, ThirtyTwoBitFloatsByTheirShortestDigits) {
    struct Case {
        float value;
        const char* written;
    };
    // The digits are the fewest that give back the same 32-bit value; 16.7f widened to a double
    // first would show a long tail. Plain notation reaches down to 0.000001 and one step smaller
    // turns to an exponent. JSON has no NaN, so it becomes null.
    const Case cases[] = {{60.0f, "60.0"},       {0.0000001f, "1e-7"},  {0.000001f, "0.000001"},
                          {1e13f, "1e+13"},      {2.5e13f, "2.5e+13"},  {16.7f, "16.7"},
                          {std::numeric_limits<float>::quiet_NaN(), "null"}};
    for (const auto& c : cases) {
        telemetry::Display display{1, 2, 3, c.value};
        EXPECT_EQ(json::to_string(display),
                  std::string(R"({"width":1,"height":2,"refresh_hz":3,"scale":)") + c.written + "}")
            << c.written;
    }
    // Display has four fields, so an array with a fifth value is refused rather than cut short.
    auto five = json::decode_text<telemetry::Display>("[1,2,3,4,5]");
    EXPECT_FALSE(five);
}

TEST(TelemetryItem, ReadsInAnyKeyOrderAndDropsUnknownKeys) {
    const std::string written =
        R"({"day":20437,"source":"launcher","version":"1.2.0","kind":"bug","data":{"system":{"os":"linux"},"text":"x"}})";
    // Here the data comes before the kind that says how to read it, and the system is given as an
    // array whose single value fills its first field, os. The unknown keys hold nested values,
    // which must be skipped whole.
    const std::string data_first =
        R"({"data":{"text":"x","extra":[1,{"a":2}],"system":["linux"]},"kind":"bug","x":null,"day":20437,)"
        R"("source":"launcher","version":"1.2.0"})";
    auto a = telemetry::item_from_json(written);
    // A newline after the object is allowed, while a second value there is refused in
    // RefusedFiles.
    auto b = telemetry::item_from_json(data_first + "\n");
    ASSERT_TRUE(a) << a.error().message();
    ASSERT_TRUE(b) << b.error().message();
    EXPECT_EQ(telemetry::to_json_compact(*b), telemetry::to_json_compact(*a));
    // A missing text field is written as an empty string, but a missing display is left out
    // altogether.
    EXPECT_NE(telemetry::to_json_compact(*a).find(R"("os":"linux","os_version":"")"), std::string::npos);
    EXPECT_EQ(telemetry::to_json_compact(*a).find("display"), std::string::npos);
}

TEST(TelemetryItem, RefusedFiles) {
    const std::string good = R"({"day":1,"source":"game","version":"v","kind":"benchmark","data":{"b":1,"a":2}})";
    struct Case {
        std::string text;
        std::string error;  // the start of the reader's sentence
    };
    // An empty error matches any message, so those rows require only that the text is refused.
    const Case cases[] = {
        {"\xEF\xBB\xBF" + good, ""},
        {good + " {}", "trailing characters"},
        {R"({"day":1,"source":"game","version":"v","kind":"metrics","data":{}})", "unknown variant `metrics`"},
        {R"({"day":1,"source":"game","version":"v","kind":"Perf","data":{}})", "unknown variant `Perf`"},
        {R"({"day":1,"source":"game","kind":"perf","data":{}})", "missing field `version`"},
        {R"({"day":1,"day":1,"source":"game","version":"v","kind":"perf","data":{}})", "duplicate field `day`"},
        {R"({"day":1,"source":"game","version":"v","kind":"perf","data":{"seconds":2.5}})", ""},
        {R"({"data":{"settings":{"render_distance":300}},"day":1,"source":"game","version":"v","kind":"perf"})", ""},
        {"[1]", ""},
    };
    // The plain text has to be accepted first, or the rows that add a byte order mark or a second
    // value to it would prove nothing.
    ASSERT_TRUE(telemetry::item_from_json(good));
    // The generic report keeps its keys in the order read.
    EXPECT_EQ(telemetry::to_json_compact(*telemetry::item_from_json(good)), good);
    for (const auto& c : cases) {
        auto item = telemetry::item_from_json(c.text);
        ASSERT_FALSE(item) << c.text;
        EXPECT_TRUE(item.error().message().starts_with(c.error)) << item.error().message();
    }
}

// The kind's object form and where `data` stands change nothing: what one
// order reads, the other reads; what one refuses, the other refuses alike.
TEST(TelemetryItem, OneRuleWhateverTheKindsFormAndTheKeyOrder) {
    // Doubled braces are fmt's escape for a literal one. The envelope ends in a comma, so it can
    // stand before the kind in both orders; with data first the result is
    // {"data":...,"day":1,...,"kind":...}.
    const auto item = [](std::string_view kind, std::string_view data, bool data_first) {
        const std::string envelope = R"("day":1,"source":"launcher","version":"v",)";
        return data_first ? fmt::format(R"({{"data":{},{}"kind":{}}})", data, envelope, kind)
                          : fmt::format(R"({{{}"kind":{},"data":{}}})", envelope, kind, data);
    };
    struct Case {
        std::string_view kind, data;
        std::string_view error;  // empty: read as a bug report with text "x"
    };
    // As an object, the kind is a single key whose value must be null or an empty map. The name is
    // matched case-sensitively in this form too.
    const Case cases[] = {
        {R"("bug")", R"({"text":"x"})", ""},
        {R"({"bug":null})", R"({"text":"x"})", ""},
        {R"({"bug":{}})", R"({"text":"x"})", ""},
        {R"({ "bug" : { } })", R"({"text":"x"})", ""},
        {R"({"bug":1})", R"({"text":"x"})", "invalid type: integer `1`, expected unit"},
        {R"({"bug":{"a":1}})", R"({"text":"x"})", "invalid type: map, expected unit"},
        {R"({"Bug":{}})", R"({"text":"x"})", "unknown variant `Bug`"},
        {R"("bug")", R"({"text":"x","text":"y"})", "duplicate field `text`"},
        {R"("bug")", R"({"text":"x","system":{"os":"a","os":"b"}})", "duplicate field `os`"},
        {R"("bug")", R"({"text":1})", "invalid type: integer `1`, expected a string"},
    };
    for (const auto& c : cases) {
        for (const bool data_first : {false, true}) {
            const auto text = item(c.kind, c.data, data_first);
            auto read = telemetry::item_from_json(text);
            if (c.error.empty()) {
                ASSERT_TRUE(read) << text << ": " << read.error().message();
                // The test stops here on another kind, because std::get on the wrong alternative
                // would throw.
                ASSERT_EQ(read->kind(), telemetry::Kind::Bug) << text;
                EXPECT_EQ(std::get<telemetry::Bug>(read->payload).text, "x") << text;
            } else {
                ASSERT_FALSE(read) << text;
                EXPECT_TRUE(read.error().message().starts_with(c.error)) << text << ": " << read.error().message();
            }
        }
    }
    // Held back, `data` keeps the nesting allowance of where it stood.
    const std::string deep = std::string(126, '[') + std::string(126, ']');
    const std::string deeper = std::string(127, '[') + std::string(127, ']');
    for (const bool data_first : {false, true}) {
        // The item's own object is one level, so 126 arrays inside it make 127, which passes, and
        // 127 make 128, which does not. The reader takes an array as benchmark data; that it must
        // be an object is left to check_item.
        EXPECT_TRUE(telemetry::item_from_json(item(R"("benchmark")", deep, data_first))) << data_first;
        auto over = telemetry::item_from_json(item(R"("benchmark")", deeper, data_first));
        ASSERT_FALSE(over) << data_first;
        EXPECT_TRUE(over.error().message().starts_with("recursion limit exceeded")) << over.error().message();
    }
}

TEST(TelemetryItem, ChecksBeforeQueueing) {
    telemetry::Perf perf;
    Item base{20437, telemetry::Source::Game, "1", perf};
    // The cpu field is empty in the base item and each plain x adds exactly one byte, so this
    // padding brings the compact text to 4096 bytes and one more x to 4097.
    const auto padding = 4096 - telemetry::to_json_compact(base).size();
    perf.system.cpu.assign(padding, 'x');
    // The item holds its own copy of the payload, so the x added next does not change it.
    Item exact{20437, telemetry::Source::Game, "1", perf};
    perf.system.cpu.push_back('x');
    Item over{20437, telemetry::Source::Game, "1", perf};
    telemetry::Perf spans;
    spans.slow_frames.resize(16, telemetry::SlowFrames{std::string(64, 's'), 1, 2, 3});
    telemetry::Perf long_span;
    long_span.slow_frames.push_back({std::string(65, 's'), 1, 2, 3});
    telemetry::Perf seventeen;
    // These spans have empty names, so only their number can be the reason for refusal.
    seventeen.slow_frames.resize(17);

    struct Case {
        Item item;
        const char* message;  // empty: queued
    };
    const Case cases[] = {
        {exact, ""},
        {over, "a perf item of 4097 bytes is over its 4096 bytes"},
        {Item{1, telemetry::Source::Game, std::string(64, 'v'), spans}, ""},
        {Item{1, telemetry::Source::Game, std::string(65, 'v'), seventeen}, "the version is too long"},
        {Item{1, telemetry::Source::Game, "1", seventeen}, "at most 16 slow-frame spans of 64 bytes"},
        {Item{1, telemetry::Source::Game, "1", long_span}, "at most 16 slow-frame spans of 64 bytes"},
        {bug_item(" \t\n\u3000"), "a bug report needs text"},
        {bug_item(std::string(4000, 'a')), ""},
        {[] {
             std::string text;
             // Each of these characters takes two bytes in UTF-8, so the text is 8000 bytes long
             // and still passes: the limit counts characters.
             for (int i = 0; i < 4000; ++i) text += "\u00e9";
             return bug_item(text);
         }(),
         ""},
        {bug_item(std::string(4001, 'a')), "a bug report is at most 4000 characters"},
        {Item{1, telemetry::Source::Game, "1", json::Value(3.0)}, "a benchmark report is a JSON object"},
    };
    for (const auto& c : cases) {
        const auto message = telemetry::check_item(c.item);
        EXPECT_EQ(message.value_or(""), c.message) << telemetry::to_json_compact(c.item).substr(0, 80);
    }
}

}  // namespace
