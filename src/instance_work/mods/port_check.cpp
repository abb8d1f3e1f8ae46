#include "mods/mods.hpp"
#include "torvane-port-pack/mod_check.hpp"

namespace mods {

// The check runs in the program itself, in every build.
content::CheckModFile port_check() {
    return [](const std::filesystem::path& jar, const std::filesystem::path& out) {
        return torvane_port_pack::check_mod(jar, out);
    };
}

}  // namespace mods
