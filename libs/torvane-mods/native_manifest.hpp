// torvane-native.json, the manifest at the root of every native mod bundle:
// which mod it holds and the exact game and mixin revisions it was made for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace torvane_mods::native {

inline constexpr std::string_view manifest_file = "torvane-native.json";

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

// The file's bytes decoded; only the form is checked.
json::Decoded<Manifest> parse_native_manifest(std::string_view bytes);
// The value rules: schema 1, a mod id, a version and game, two exact revisions, hooks not 0.
base::Result<void> check_native_manifest(const Manifest& manifest);

}  // namespace torvane_mods::native

template <>
struct json::Describe<torvane_mods::native::Manifest> {
    using R = torvane_mods::native::Manifest;
    static constexpr std::string_view name = "Manifest";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        field<&R::schema>("schema"),
        field<&R::id>("id"),
        field<&R::version>("version"),
        field<&R::game>("game"),
        field<&R::torvane>("torvane"),
        field<&R::mixins>("mixins"),
        field<&R::hooks>("hooks", json::FieldOptions{json::Presence::Optional, true}),
    };
};
