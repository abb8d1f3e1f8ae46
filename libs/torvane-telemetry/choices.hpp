// The telemetry consent choices, kept in the telemetry status object.
#pragma once

#include "json/record.hpp"

namespace telemetry {

// The telemetry consent choices, one per kind of report.
struct Choices {
    bool performance = false;
    bool crashes = false;
    bool bugs = false;
    bool benchmarks = false;
    bool operator==(const Choices&) const = default;
};

}  // namespace telemetry

template <>
struct json::Describe<telemetry::Choices> {
    static constexpr std::string_view name = "Choices";
    static constexpr std::array fields = {
        field<&telemetry::Choices::performance>("performance"),
        field<&telemetry::Choices::crashes>("crashes"),
        field<&telemetry::Choices::bugs>("bugs"),
        field<&telemetry::Choices::benchmarks>("benchmarks"),
    };
};
