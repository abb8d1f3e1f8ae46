// .torvane-game-architecture.json in the folder of an installed game build:
// the architecture asked for and the one of the installed client program.
#pragma once

#include "json/record.hpp"
#include "shared_enums/shared_enums.hpp"

namespace game_builds {

struct InstalledGameArchitecture {
    shared_enums::GameArchitecture requested = shared_enums::GameArchitecture::Auto;
    shared_enums::GameArchitecture binary = shared_enums::GameArchitecture::Auto;
    bool operator==(const InstalledGameArchitecture&) const = default;
};

}  // namespace game_builds

template <>
struct json::Describe<game_builds::InstalledGameArchitecture> {
    static constexpr std::string_view name = "InstalledGameArchitecture";
    static constexpr std::array fields = {
        field<&game_builds::InstalledGameArchitecture::requested>("requested"),
        field<&game_builds::InstalledGameArchitecture::binary>("binary"),
    };
};
