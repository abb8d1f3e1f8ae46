// What a mod asks to do and where it runs: shared by the registry index, the
// archive check and the mod manifests.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "json/codec.hpp"
#include "toml/record.hpp"

namespace torvane_mods {

// The value of an enumerator is its index in capability_names: GameRead is 0 and "game-read",
// Recipes is 11 and "recipes". Insert or reorder in both places together.
enum class Capability : std::uint8_t {
    GameRead, Chat, Hud, Storage, Command, Registries, Ui, Render, Input, Players, World, Recipes,
};

enum class Side : std::uint8_t { Client, Server, Both };

// The length is fixed at 12: one name too many doesn't compile, but one too few leaves an empty
// name at the end.
inline constexpr std::array<std::string_view, 12> capability_names = {
    "game-read", "chat", "hud", "storage", "command", "registries",
    "ui", "render", "input", "players", "world", "recipes",
};
inline constexpr std::array<std::string_view, 3> side_names = {"client", "server", "both"};

// The index isn't checked, so the value must be a declared enumerator.
inline std::string_view name_of(Capability c) { return capability_names[static_cast<std::size_t>(c)]; }
inline std::string_view name_of(Side s) { return side_names[static_cast<std::size_t>(s)]; }

}  // namespace torvane_mods

// JSON and TOML take the same array, so a capability is spelt alike in both.
template <>
struct json::EnumNames<torvane_mods::Capability> {
    static constexpr auto names = torvane_mods::capability_names;
};
template <>
struct json::EnumNames<torvane_mods::Side> {
    static constexpr auto names = torvane_mods::side_names;
};
template <>
struct torvane_toml::EnumNames<torvane_mods::Capability> {
    static constexpr auto names = torvane_mods::capability_names;
};
template <>
struct torvane_toml::EnumNames<torvane_mods::Side> {
    static constexpr auto names = torvane_mods::side_names;
};
