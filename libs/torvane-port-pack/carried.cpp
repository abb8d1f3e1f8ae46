#include "torvane-port-pack/carried.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/files.hpp"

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
        std::vector<std::string> spaces{manifest->id};
        spaces.insert(spaces.end(), manifest->namespaces.begin(), manifest->namespaces.end());
        std::string clash;
        for (const auto& earlier : accepted) {
            for (const auto& space : earlier.namespaces)
                if (std::find(spaces.begin(), spaces.end(), space) != spaces.end()) {
                    clash = fmt::format("mods {} and {} both use the namespace {}", earlier.id, manifest->id, space);
                    break;
                }
            if (!clash.empty()) break;
        }
        if (!clash.empty()) {
            out.messages.push_back(fmt::format("{} not loaded: {}", manifest->id, clash));
            continue;
        }
        accepted.push_back({manifest->id, std::move(spaces)});
        out.accepted.push_back(folder);
    }
    return out;
}

}  // namespace torvane_port_pack
