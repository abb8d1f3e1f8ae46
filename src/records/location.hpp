// The data-location file, the installed game build's architecture marker and
// the native build records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "json/record.hpp"
#include "shared_enums/shared_enums.hpp"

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

// .torvane-game-architecture.json of an installed game build.
struct InstalledGameArchitecture {
    shared_enums::GameArchitecture requested = shared_enums::GameArchitecture::Auto;
    shared_enums::GameArchitecture binary = shared_enums::GameArchitecture::Auto;
    bool operator==(const InstalledGameArchitecture&) const = default;
};

namespace native {

// What one native build was made of; built.json maps build keys to these.
struct Record {
    std::string torvane;
    std::string mixins;
    std::map<std::string, std::string> mods;
    bool operator==(const Record&) const = default;
};

}  // namespace native

namespace backend {

// One cached reply of the GitHub REST API.
struct Kept {
    std::string url;
    std::string etag;
    std::uint64_t saved = 0;  // seconds since the Unix epoch
    json::Value body;
    bool operator==(const Kept&) const = default;
};

}  // namespace backend

template <>
struct json::Describe<Roots> {
    static constexpr std::string_view name = "Roots";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        field<&Roots::launcher>("launcher"),
        field<&Roots::game>("game"),
        field<&Roots::build>("build"),
    };
};

template <>
struct json::Describe<Location> {
    static constexpr std::string_view name = "Location";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        field<&Location::version>("version"),
        field<&Location::roots>("roots"),
    };
};

template <>
struct json::Describe<InstalledGameArchitecture> {
    static constexpr std::string_view name = "InstalledGameArchitecture";
    static constexpr std::array fields = {
        field<&InstalledGameArchitecture::requested>("requested"),
        field<&InstalledGameArchitecture::binary>("binary"),
    };
};

template <>
struct json::Describe<native::Record> {
    static constexpr std::string_view name = "Record";
    static constexpr std::array fields = {
        field<&native::Record::torvane>("torvane"),
        field<&native::Record::mixins>("mixins"),
        field<&native::Record::mods>("mods"),
    };
};

template <>
struct json::Describe<backend::Kept> {
    static constexpr std::string_view name = "Kept";
    static constexpr std::array fields = {
        field<&backend::Kept::url>("url"),
        field<&backend::Kept::etag>("etag"),
        field<&backend::Kept::saved>("saved"),
        field<&backend::Kept::body>("body", required),
    };
};
