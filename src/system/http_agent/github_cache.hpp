// The record of one cached GitHub REST reply: a file per requested address in
// the github folder of the launcher's cache.
#pragma once

#include <cstdint>
#include <string>

#include "json/record.hpp"
#include "json/value.hpp"

namespace http_agent {

// One cached reply of the GitHub REST API.
struct Kept {
    std::string url;
    std::string etag;
    std::uint64_t saved = 0;  // seconds since the Unix epoch
    json::Value body;
    bool operator==(const Kept&) const = default;
};

}  // namespace http_agent

template <>
struct json::Describe<http_agent::Kept> {
    static constexpr std::string_view name = "Kept";
    static constexpr std::array fields = {
        field<&http_agent::Kept::url>("url"),
        field<&http_agent::Kept::etag>("etag"),
        field<&http_agent::Kept::saved>("saved"),
        field<&http_agent::Kept::body>("body", required),
    };
};
