/*
 * Turns a mod's dependency table into typed requirements, then orders a set of mods so that each
 * comes after those it depends on. Parsing covers one mod at a time and looks only at the form of
 * its entries. Resolving needs all the mods together: it checks presence, API packages and
 * versions while recording who waits on whom, and only then places them. Both stop at the first
 * problem and return it as a typed error naming the mods involved.
 */
#include "native_mods/dependencies.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "native_mods/mod_folder.hpp"
#include "toml/value.hpp"
#include "torvane-mods/quoted.hpp"

namespace native_mods {
namespace {

using Toml = torvane_toml::Value;

// Accepts a plain version string or a table with "version" and, if wanted, "optional". `out` may
// be partly filled when this fails, so the caller must use it only on success.
base::expected<void, std::string> read_entry(const std::string& key, const Toml& value, Dependency& out) {
    if (!is_native_mod_id(key)) return base::unexpected<std::string>("invalid mod id");
    std::string text;
    if (value.kind == Toml::Kind::String) {
        text = value.text;
    } else if (value.kind == Toml::Kind::Table) {
        std::vector<std::string> keys;
        for (const auto& entry : value.entries) keys.push_back(entry.key);
        std::sort(keys.begin(), keys.end());
        // Unknown keys are refused before the version is looked at, so a misspelt "optional" is an
        // error rather than silently ignored.
        for (const auto& k : keys)
            if (k != "version" && k != "optional")
                return base::unexpected<std::string>("only version and optional are accepted");
        const Toml* version = value.find("version");
        if (!version || version->kind != Toml::Kind::String)
            return base::unexpected<std::string>("version must be a string");
        text = version->text;
        if (const Toml* optional = value.find("optional")) {
            if (optional->kind != Toml::Kind::Boolean)
                return base::unexpected<std::string>("optional must be a boolean");
            out.optional = optional->boolean;
        }
    } else {
        return base::unexpected<std::string>("expected a version string or table");
    }
    auto requirement = semver::parse_requirement(text);
    if (!requirement) return base::unexpected<std::string>(requirement.error().message());
    out.id = key;
    out.requirement = std::move(*requirement);
    return {};
}

// "2" reads as 2.0.0 and "2.1" as 2.1.0.
std::string completed(const std::string& version) {
    const auto dots = std::count(version.begin(), version.end(), '.');
    if (dots == 0) return version + ".0.0";
    if (dots == 1) return version + ".0";
    return version;
}

}  // namespace

DependencyResult<std::vector<Dependency>> parse_dependency_table(const std::string& mod, const Toml* value) {
    std::vector<Dependency> dependencies;
    // A null value means the mod has no dependency table, which is valid and gives an empty list.
    if (!value) return dependencies;
    if (value->kind != Toml::Kind::Table)
        return base::unexpected<DependencyError>(InvalidDependency{mod, "[dependencies]", "expected a table"});
    std::vector<const torvane_toml::Entry*> entries;
    for (const auto& entry : value->entries) entries.push_back(&entry);
    // Sorting by key makes the result, and which bad entry is reported first, independent of the
    // order in the file. Only pointers are sorted, so `value` must stay alive meanwhile.
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->key < b->key; });
    for (const auto* entry : entries) {
        Dependency dependency;
        auto read = read_entry(entry->key, entry->get(), dependency);
        if (!read) return base::unexpected<DependencyError>(InvalidDependency{mod, entry->key, read.error()});
        dependencies.push_back(std::move(dependency));
    }
    return dependencies;
}

DependencyResult<std::vector<std::size_t>> resolve_dependency_order(const std::vector<DependencyNode>& nodes) {
    using Fail = base::unexpected<DependencyError>;
    std::map<std::string, std::size_t> position;
    // emplace does not replace an existing id, so a failed insertion reveals a duplicate.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!position.emplace(nodes[i].id, i).second) return Fail(DuplicateId{nodes[i].id});
    // edges[i] lists the positions of the mods that must be placed before mod i.
    std::vector<std::vector<std::size_t>> edges(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& node = nodes[i];
        for (const auto& dependency : node.dependencies) {
            const auto found = position.find(dependency.id);
            if (found == position.end()) {
                // Optional excuses only absence: an optional mod that is present must pass the
                // same checks and also affects the order.
                if (dependency.optional) continue;
                return Fail(MissingMod{node.id, dependency.id});
            }
            const auto& other = nodes[found->second];
            if (!node.has_api || !other.has_api) return Fail(NoApiPackage{node.id, dependency.id});
            auto version = semver::parse_version(completed(other.version));
            if (!version)
                return Fail(InvalidDependency{node.id, dependency.id,
                                              fmt::format("invalid installed version {}: {}",
                                                          torvane_mods::string_literal(other.version),
                                                          version.error().message())});
            // The comparison uses the completed version, so an installed "2.1" is tested as 2.1.0,
            // while the error shows the version as it was written.
            if (!dependency.requirement.matches(*version))
                return Fail(VersionNotMet{node.id, dependency.id, dependency.requirement.to_string(), other.version});
            edges[i].push_back(found->second);
        }
    }
    std::vector<bool> placed(nodes.size(), false);
    std::vector<std::size_t> order;
    while (order.size() < nodes.size()) {
        bool took = false;
        // The scan restarts after each placement, so the earliest ready mod always goes next and
        // the input order decides ties. If mod 0 needs mod 2 and mod 1 needs nothing, the order is
        // 1, 2, 0.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (placed[i]) continue;
            if (std::all_of(edges[i].begin(), edges[i].end(), [&](std::size_t e) { return placed[e]; })) {
                placed[i] = true;
                order.push_back(i);
                took = true;
                break;
            }
        }
        if (took) continue;
        // Every unplaced mod waits on another unplaced one: walk until the path meets itself.
        std::size_t current = 0;
        while (placed[current]) ++current;
        std::vector<std::size_t> path;
        std::map<std::size_t, std::size_t> index;
        while (true) {
            index[current] = path.size();
            path.push_back(current);
            // The search always finds one: a mod whose dependencies were all placed would have
            // been taken by the scan above.
            const auto next = *std::find_if(edges[current].begin(), edges[current].end(),
                                            [&](std::size_t e) { return !placed[e]; });
            if (auto seen = index.find(next); seen != index.end()) {
                Cycle cycle;
                // The lead-in to the cycle is left out. For the path A, B, C where C needs B,
                // `seen` points at 1 and the ids become B, C, B. A mod that depends on itself
                // gives its id twice.
                for (auto k = seen->second; k < path.size(); ++k) cycle.ids.push_back(nodes[path[k]].id);
                cycle.ids.push_back(nodes[next].id);
                return Fail(std::move(cycle));
            }
            current = next;
        }
    }
    return order;
}

}  // namespace native_mods
