// .torvane-game-architecture.json in the folder of an installed game build:
// the architecture asked for and the one of the installed client program.
#pragma once

#include "json/record.hpp"
#include "shared_enums/shared_enums.hpp"

namespace backend {

struct InstalledGameArchitecture {
    shared_enums::GameArchitecture requested = shared_enums::GameArchitecture::Auto;
    shared_enums::GameArchitecture binary = shared_enums::GameArchitecture::Auto;
    bool operator==(const InstalledGameArchitecture&) const = default;
};

}  // namespace backend

template <>
struct json::Describe<backend::InstalledGameArchitecture> {
    static constexpr std::string_view name = "InstalledGameArchitecture";
    static constexpr std::array fields = {
        field<&backend::InstalledGameArchitecture::requested>("requested"),
        field<&backend::InstalledGameArchitecture::binary>("binary"),
    };
};
