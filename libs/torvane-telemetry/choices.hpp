// The telemetry consent choices, kept in the telemetry status object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/record.hpp"

namespace telemetry {

// The kinds of telemetry items, in their fixed order; each answers to the
// consent switch at the same position.
enum class Kind : std::uint8_t { Perf, Crash, Bug, Benchmark };
inline constexpr std::array<std::string_view, 4> kind_names = {"perf", "crash", "bug", "benchmark"};
constexpr std::string_view kind_name(Kind kind) { return kind_names[static_cast<std::size_t>(kind)]; }

// The telemetry consent choices, one per kind of report.
struct Choices {
    bool performance = false;
    bool crashes = false;
    bool bugs = false;
    bool benchmarks = false;
    bool operator==(const Choices&) const = default;
    bool any() const { return performance || crashes || bugs || benchmarks; }
    bool on(Kind kind) const {
        switch (kind) {
            case Kind::Perf: return performance;
            case Kind::Crash: return crashes;
            case Kind::Bug: return bugs;
            case Kind::Benchmark: return benchmarks;
        }
        return false;
    }
};

}  // namespace telemetry

template <>
struct json::Describe<telemetry::Choices> {
    static constexpr std::string_view name = "Choices";
    static constexpr bool counts_surplus = true;
    static constexpr std::array fields = {
        field<&telemetry::Choices::performance>("performance"),
        field<&telemetry::Choices::crashes>("crashes"),
        field<&telemetry::Choices::bugs>("bugs"),
        field<&telemetry::Choices::benchmarks>("benchmarks"),
    };
};
