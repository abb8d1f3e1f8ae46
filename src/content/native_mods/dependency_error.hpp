// A problem with the native mods' declared dependencies; its text is the
// native build's failure message.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace native_mods {

struct InvalidDependency {
    std::string mod, dep, error;
};
struct DuplicateId {
    std::string id;
};
struct MissingMod {
    std::string mod, dep;
};
struct NoApiPackage {
    std::string mod, dep;
};
struct CargoManifestConflict {
    std::string mod, dep;
};
struct VersionNotMet {
    std::string mod, dep, requirement, installed;
};
struct Cycle {
    std::vector<std::string> ids;
};

using DependencyError =
    std::variant<InvalidDependency, DuplicateId, MissingMod, NoApiPackage, CargoManifestConflict, VersionNotMet, Cycle>;

// One plain sentence (not translated); only a duplicate id is quoted, as the
// id may hold anything.
std::string dependency_error_text(const DependencyError& error);

}  // namespace native_mods
