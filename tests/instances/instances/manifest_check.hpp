// The mods library's manifest reader as the check carried mods go through.
#pragma once

#include "torvane-mods/mod_manifest.hpp"
#include "torvane-port-pack/carried.hpp"

namespace instances_test {

inline base::Result<torvane_port_pack::CheckedManifest> check_manifest(std::string_view text) {
    auto decoded = torvane_mods::parse_mod_manifest(text);
    if (!decoded) return base::fail(decoded.error());
    torvane_port_pack::CheckedManifest out{decoded->id, decoded->namespaces, std::nullopt};
    if (auto checked = torvane_mods::check_mod_manifest(text); !checked) out.refused = checked.error().message();
    return out;
}

}  // namespace instances_test
