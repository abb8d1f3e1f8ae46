// Where port folders live, how they are named, and reading one into a `Port`.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"
#include "torvane-port-pack/pack.hpp"

namespace ports {

struct Port {
    std::string name;  // the folder's own name, invalid UTF-8 shown as U+FFFD
    std::filesystem::path dir;
    torvane_port_pack::Pack pack;

    // `pack.name`, else the folder's name.
    const std::string& display_name() const { return pack.name.empty() ? name : pack.name; }
};

std::filesystem::path ports_dir(const std::filesystem::path& game_home);
std::filesystem::path port_home_dir(const std::filesystem::path& port_folder);

// The runs of ASCII letters and digits, lower-cased and joined with "-";
// "pack" when there is none.
std::string port_folder_name(std::string_view pack_name);

// A port folder: its pack.json must read as a pack.
platform::Result<Port> read_port(const std::filesystem::path& folder);
// Every readable port of the folder, by display name in ASCII lower case;
// an unlistable folder gives none.
std::vector<Port> read_ports_in(const std::filesystem::path& folder);

}  // namespace ports
