// location.json: where the three data roots are.
#pragma once

#include <cstdint>
#include <filesystem>

#include "json/record.hpp"

namespace data_location {

// The three data roots named by location.json.
struct Roots {
    std::filesystem::path launcher;
    std::filesystem::path game;
    std::filesystem::path build;
    bool operator==(const Roots&) const = default;
};

// location.json; the reader takes any version, the caller judges it.
struct Location {
    std::uint32_t version = 0;
    Roots roots;
    bool operator==(const Location&) const = default;
};

}  // namespace data_location

template <>
struct json::Describe<data_location::Roots> {
    static constexpr std::string_view name = "Roots";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        field<&data_location::Roots::launcher>("launcher"),
        field<&data_location::Roots::game>("game"),
        field<&data_location::Roots::build>("build"),
    };
};

template <>
struct json::Describe<data_location::Location> {
    static constexpr std::string_view name = "Location";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        field<&data_location::Location::version>("version"),
        field<&data_location::Location::roots>("roots"),
    };
};
