/*
 * Checks that the four switches of a choices record are written as JSON in declaration order and
 * that a mixed record survives a write and a read.
 */
#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "support/round_trip.hpp"
#include "torvane-telemetry/choices.hpp"

using telemetry::Choices;

TEST(Choices, EveryKeyIsWrittenInOrder) {
    EXPECT_EQ(json::to_string(Choices{true, false, true, false}),
              R"({"performance":true,"crashes":false,"bugs":true,"benchmarks":false})");
}

TEST(Choices, ReadBack) {
    const support::RoundTrip cases[] = {
        support::pretty("choices", Choices{true, false, true, true}),
    };
    support::expect_round_trips(cases);
}
