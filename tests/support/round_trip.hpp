// A table of records that each writer's output must read back as: one row per
// writer, checked in one loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "json/codec.hpp"
#include "json/reader.hpp"

namespace support {

struct RoundTrip {
    std::string name;
    std::function<std::string()> check;  // empty when the record came back equal
};

template <class T>
RoundTrip round_trip(std::string name, T value, std::function<std::string(const T&)> write) {
    return {std::move(name), [value = std::move(value), write = std::move(write)] {
                const std::string text = write(value);
                auto back = json::decode_text<T>(text);
                if (!back) return text + "\n-> " + back.error().text();
                if (!(*back == value)) return text + "\n-> read back differently";
                return std::string();
            }};
}

// Through the generic pretty writer.
template <class T>
RoundTrip pretty(std::string name, T value) {
    return round_trip<T>(std::move(name), std::move(value), [](const T& v) { return json::to_string_pretty(v); });
}

inline void expect_round_trips(std::span<const RoundTrip> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        ASSERT_NO_THROW(problem = c.check());
        EXPECT_EQ(problem, "");
    }
}

}  // namespace support
