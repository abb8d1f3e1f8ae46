/*
 * Goes through the folders once, in order, and sorts each into accepted or left out with a
 * message. The first mod to claim a namespace keeps it, so the order of the folders decides which
 * of two clashing mods loads. A mod left out claims nothing and cannot block a later one.
 */
#include "torvane-port-pack/carried.hpp"

#include <optional>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "torvane-mods/content.hpp"

namespace torvane_port_pack {

CarriedMods load_carried_mods(const std::vector<std::filesystem::path>& folders, const ManifestCheck& check) {
    struct Accepted {
        std::string id;
        std::vector<std::string> namespaces;
    };
    std::vector<Accepted> accepted;
    CarriedMods out;
    for (const auto& folder : folders) {
        const std::string shown = base::display(folder);
        auto text = platform::read_text(folder / "torvane-mod.toml");
        if (!text) {
            std::string error = text.error().os_code() ? base::system_text(text.error().os_code())
                                                       : text.error().message();
            out.messages.push_back(fmt::format("{}: {}", shown, error));
            continue;
        }
        // Without a check there is no id or namespace to compare, so the clash test is passed over
        // as well.
        if (!check) {
            out.accepted.push_back(folder);
            continue;
        }
        auto manifest = check(*text);
        if (!manifest) {
            out.messages.push_back(fmt::format("{}: {}", shown, manifest.error().message()));
            continue;
        }
        if (manifest->refused) {
            out.messages.push_back(fmt::format("{} not loaded: {}", manifest->id, *manifest->refused));
            continue;
        }
        // The id itself counts as a namespace and goes ahead of the declared ones.
        std::vector<std::string> spaces{manifest->id};
        spaces.insert(spaces.end(), manifest->namespaces.begin(), manifest->namespaces.end());
        std::optional<torvane_mods::NamespaceClash> clash;
        // Stops at the first earlier mod that clashes, so one message names one pair even if there
        // are more.
        for (const auto& earlier : accepted)
            if ((clash = torvane_mods::check_namespace_clash({earlier.id, earlier.namespaces}, {manifest->id, spaces})))
                break;
        if (clash) {
            // The later mod is already left out: there is nothing for the player to turn off.
            out.messages.push_back(fmt::format("{} not loaded: mods {} and {} both use the namespace {}", manifest->id,
                                               clash->first, clash->second, clash->space));
            continue;
        }
        accepted.push_back({manifest->id, std::move(spaces)});
        out.accepted.push_back(folder);
    }
    return out;
}

}  // namespace torvane_port_pack
