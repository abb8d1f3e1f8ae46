#include <gtest/gtest.h>

#include "http_agent/github_cache.hpp"
#include "json/reader.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;

TEST(GithubCacheRecord, Reading) {
    auto kept = decoded<http_agent::Kept>(R"({"url": "u", "etag": "", "saved": 18446744073709551615, "body": null})");
    EXPECT_TRUE(kept.body.is_null());
    EXPECT_EQ(kept.saved, 18446744073709551615u);
    EXPECT_EQ(decoded<http_agent::Kept>(R"(["u", "e", 1, {"a": [1, 2.5]}])").body, *json::parse(R"({"a": [1, 2.5]})"));
    EXPECT_EQ(text_message<http_agent::Kept>(R"({"url": "u", "etag": "", "saved": 1})"), "missing field `body`");
    EXPECT_EQ(text_message<http_agent::Kept>(R"({"url": "u", "etag": "", "saved": -1, "body": 1})"),
              "invalid value: integer `-1`, expected u64");
}

TEST(GithubCacheRecord, WrittenReplyReadsBack) {
    http_agent::Kept cached{"https://api.github.com/x", "W/\"1\"", 5, *json::parse(R"({"b": [1, -2, 2.5, null, "t"]})")};
    const RoundTrip cases[] = {
        pretty("github cache", cached),
    };
    expect_round_trips(cases);
}
