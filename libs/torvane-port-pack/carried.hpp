// Which carried mods of a port can load together.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace torvane_port_pack {

// What the mod manifest reader says of a torvane-mod.toml text: its id and
// namespaces, and `refused` when it decodes but breaks a manifest rule.
struct CheckedManifest {
    std::string id;
    std::vector<std::string> namespaces;
    std::optional<std::string> refused;
};
// Fails when the text does not decode. The mods library supplies it; the
// launcher's command path does not link that library's archive readers.
using ManifestCheck = std::function<base::Result<CheckedManifest>(std::string_view text)>;

struct CarriedMods {
    std::vector<std::filesystem::path> accepted;  // in the order given
    std::vector<std::string> messages;            // in the order met
};

// Each folder's torvane-mod.toml must read and pass `check`, and its
// namespaces (its id first) must not meet those of a mod accepted before.
// Without a check, every readable manifest is accepted.
CarriedMods load_carried_mods(const std::vector<std::filesystem::path>& folders, const ManifestCheck& check);

}  // namespace torvane_port_pack
