// torvane-mod.toml, the manifest of a mod package, and the rules every reader
// of one goes through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "toml/record.hpp"
#include "torvane-mods/enums.hpp"

namespace torvane_mods {

inline constexpr std::string_view mod_manifest_file = "torvane-mod.toml";
inline constexpr std::array<std::string_view, 3> supported_apis = {"0.1", "0.2", "0.3"};

struct Manifest {
    std::string id;
    std::string name;
    std::string version;
    std::string description;
    std::vector<std::string> authors;
    std::string api;
    Side side = Side::Client;
    std::vector<Capability> capabilities;
    std::vector<std::string> namespaces;
    std::vector<Capability> experimental;
    bool operator==(const Manifest&) const = default;

    bool has(Capability c) const;
};

// The decoding alone: the record or the reader's positioned description.
base::Result<Manifest> parse_mod_manifest(std::string_view text);
// Decoding and the manifest rules: the record, or one message for the player.
base::Result<Manifest> check_mod_manifest(std::string_view text);

}  // namespace torvane_mods

template <>
struct torvane_toml::Describe<torvane_mods::Manifest> {
    using R = torvane_mods::Manifest;
    static constexpr std::string_view name = "Manifest";
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::name>("name"),
        field<&R::version>("version"),
        field<&R::description>("description", optional),
        field<&R::authors>("authors", optional),
        field<&R::api>("api"),
        field<&R::side>("side", optional),
        field<&R::capabilities>("capabilities", optional),
        field<&R::namespaces>("namespaces", optional),
        field<&R::experimental>("experimental", optional),
    };
};
