// Why a native mod was left out of a build, as native-mods.json keeps it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.hpp"

namespace native_mods {

struct LeftOut {
    enum class Kind : std::uint8_t { OtherVersion, Clash, Needs };
    std::string id;
    std::string version;
    Kind kind = Kind::OtherVersion;
    std::optional<std::string> other;  // the mod it clashes with, or needs and was left out
    bool operator==(const LeftOut&) const = default;

    // The translated sentence the player sees.
    std::string message() const;
};

}  // namespace native_mods

template <>
struct json::EnumNames<native_mods::LeftOut::Kind> {
    static constexpr std::array<std::string_view, 3> names = {"other-version", "clash", "needs"};
};

template <>
struct json::Describe<native_mods::LeftOut> {
    using R = native_mods::LeftOut;
    static constexpr std::string_view name = "LeftOut";
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::version>("version"),
        field<&R::kind>("why"),
        field<&R::other>("with", json::FieldOptions{json::Presence::Optional, false, json::Write::Always}),
    };
};
