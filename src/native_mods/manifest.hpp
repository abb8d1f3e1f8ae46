// torvane-native.json, the manifest that installing a native mod from a
// GitHub release writes beside the mod.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.hpp"

namespace native_mods {

// torvane-native.json of a native mod installed from a GitHub release.
struct Manifest {
    std::uint32_t schema = 0;
    std::string id;
    std::string version;
    std::string game;
    std::string torvane;
    std::string mixins;
    std::optional<std::uint32_t> hooks;
    bool operator==(const Manifest&) const = default;
};

}  // namespace native_mods

template <>
struct json::Describe<native_mods::Manifest> {
    static constexpr std::string_view name = "Manifest";
    static constexpr std::array fields = {
        field<&native_mods::Manifest::schema>("schema"),
        field<&native_mods::Manifest::id>("id"),
        field<&native_mods::Manifest::version>("version"),
        field<&native_mods::Manifest::game>("game"),
        field<&native_mods::Manifest::torvane>("torvane"),
        field<&native_mods::Manifest::mixins>("mixins"),
        field<&native_mods::Manifest::hooks>("hooks"),
    };
};
