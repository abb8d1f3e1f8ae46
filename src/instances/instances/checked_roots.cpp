/*
 * Builds the instance roots with a manifest check that fails only on text that can't be parsed; a
 * manifest that parses but breaks a rule still succeeds, with the reason in `refused`.
 */
#include "instances/list.hpp"
#include "torvane-mods/mod_manifest.hpp"

namespace instances {

Roots checked_roots(std::filesystem::path game_home, std::filesystem::path launcher_home) {
    Roots roots{std::move(game_home), std::move(launcher_home)};
    roots.check_manifest = [](std::string_view text) -> base::Result<torvane_port_pack::CheckedManifest> {
        auto decoded = torvane_mods::parse_mod_manifest(text);
        if (!decoded) return base::fail(decoded.error());
        torvane_port_pack::CheckedManifest out{decoded->id, decoded->namespaces, std::nullopt};
        if (auto checked = torvane_mods::check_mod_manifest(text); !checked) out.refused = checked.error().message();
        return out;
    };
    return roots;
}

}  // namespace instances
