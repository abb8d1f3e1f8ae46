// The `packs` commands on one pack named by the player.
#include "packs/pack_folders.hpp"
#include "packs/pack_settings.hpp"

namespace packs {

// Found first, so an unknown name changes nothing.
base::Result<PackRow> switch_pack(const std::filesystem::path& instance, PackKind kind, std::string_view name, bool on) {
    TORVANE_TRY_ASSIGN(auto pack, find_pack(instance, kind, name));
    TORVANE_TRY(set_pack_enabled(instance, pack, on));
    return pack;
}

base::Result<PackRow> remove_pack(const std::filesystem::path& instance, PackKind kind, std::string_view name) {
    TORVANE_TRY_ASSIGN(auto pack, find_pack(instance, kind, name));
    TORVANE_TRY(trash_pack(instance, pack));
    return pack;
}

}  // namespace packs
