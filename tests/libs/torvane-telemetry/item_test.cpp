#include <gtest/gtest.h>

#include <cmath>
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
    const Case cases[] = {{60.0f, "60.0"},       {0.0000001f, "1e-7"},  {0.000001f, "0.000001"},
                          {1e13f, "1e+13"},      {2.5e13f, "2.5e+13"},  {16.7f, "16.7"},
                          {std::numeric_limits<float>::quiet_NaN(), "null"}};
    for (const auto& c : cases) {
        telemetry::Display display{1, 2, 3, c.value};
        EXPECT_EQ(json::to_string(display),
                  std::string(R"({"width":1,"height":2,"refresh_hz":3,"scale":)") + c.written + "}")
            << c.written;
    }
    auto five = json::decode_text<telemetry::Display>("[1,2,3,4,5]");
    EXPECT_FALSE(five);
}

TEST(TelemetryItem, ReadsInAnyKeyOrderAndDropsUnknownKeys) {
    const std::string written =
        R"({"day":20437,"source":"launcher","version":"1.2.0","kind":"bug","data":{"system":{"os":"linux"},"text":"x"}})";
    const std::string data_first =
        R"({"data":{"text":"x","extra":[1,{"a":2}],"system":["linux"]},"kind":"bug","x":null,"day":20437,)"
        R"("source":"launcher","version":"1.2.0"})";
    auto a = telemetry::item_from_json(written);
    auto b = telemetry::item_from_json(data_first + "\n");
    ASSERT_TRUE(a) << a.error().message();
    ASSERT_TRUE(b) << b.error().message();
    EXPECT_EQ(telemetry::to_json_compact(*b), telemetry::to_json_compact(*a));
    EXPECT_NE(telemetry::to_json_compact(*a).find(R"("os":"linux","os_version":"")"), std::string::npos);
    EXPECT_EQ(telemetry::to_json_compact(*a).find("display"), std::string::npos);
}

TEST(TelemetryItem, RefusedFiles) {
    const std::string good = R"({"day":1,"source":"game","version":"v","kind":"benchmark","data":{"b":1,"a":2}})";
    struct Case {
        std::string text;
        std::string error;  // the start of the reader's sentence
    };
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
    ASSERT_TRUE(telemetry::item_from_json(good));
    // The generic report keeps its keys in the order read.
    EXPECT_EQ(telemetry::to_json_compact(*telemetry::item_from_json(good)), good);
    for (const auto& c : cases) {
        auto item = telemetry::item_from_json(c.text);
        ASSERT_FALSE(item) << c.text;
        EXPECT_TRUE(item.error().message().starts_with(c.error)) << item.error().message();
    }
}

TEST(TelemetryItem, ChecksBeforeQueueing) {
    telemetry::Perf perf;
    Item base{20437, telemetry::Source::Game, "1", perf};
    const auto padding = 4096 - telemetry::to_json_compact(base).size();
    perf.system.cpu.assign(padding, 'x');
    Item exact{20437, telemetry::Source::Game, "1", perf};
    perf.system.cpu.push_back('x');
    Item over{20437, telemetry::Source::Game, "1", perf};
    telemetry::Perf spans;
    spans.slow_frames.resize(16, telemetry::SlowFrames{std::string(64, 's'), 1, 2, 3});
    telemetry::Perf long_span;
    long_span.slow_frames.push_back({std::string(65, 's'), 1, 2, 3});
    telemetry::Perf seventeen;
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
