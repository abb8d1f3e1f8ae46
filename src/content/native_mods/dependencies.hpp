// What native mods declare they need of each other (their `dependencies`
// table), checked against one build's mods and put in an order that builds
// every mod after the mods it uses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/expected.hpp"
#include "native_mods/dependency_error.hpp"
#include "native_mods/version_req.hpp"

namespace torvane_toml {
struct Value;
}

namespace native_mods {

struct Dependency {
    std::string id;
    semver::Requirement requirement;
    bool optional = false;
};

template <class T>
using DependencyResult = base::expected<T, DependencyError>;

// The entries of the manifest's `dependencies` value (none: no such key), in key order.
DependencyResult<std::vector<Dependency>> parse_dependency_table(const std::string& mod,
                                                                 const torvane_toml::Value* value);

struct DependencyNode {
    std::string id;
    std::string version;
    std::vector<Dependency> dependencies;
    bool has_api = false;
};

// Positions into `nodes`, each mod after every mod it depends on; ties go to
// the lowest position.
DependencyResult<std::vector<std::size_t>> resolve_dependency_order(const std::vector<DependencyNode>& nodes);

}  // namespace native_mods
