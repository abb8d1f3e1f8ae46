/*
 * Prepares Cargo manifests so that the mods' API crates build together with the game's client. The
 * main function first collects the package name of every API crate, then copies each crate into
 * the prepared source, points it at the client there and links it to the API crates it depends on.
 * Each crate also becomes a dependency of a generated game crate, and the root workspace gains all
 * of them as members last. The manifests are edited as TOML values in memory, so a change reaches
 * the disk only when its table is written back.
 */
#include "native_mods/api_workspace.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "native_mods/game_entry.hpp"
#include "native_mods/staging.hpp"
#include "native_mods/toml_edit.hpp"
#include "native_mods/toolchain.hpp"
#include "platform/files.hpp"
#include "toml/writer.hpp"

namespace native_mods {
namespace fs = std::filesystem;
using Toml = torvane_toml::Value;
using namespace toml_edit;
namespace {

std::optional<std::string> package_name(const Toml& manifest) {
    const Toml* package = manifest.find("package");
    const Toml* name = package && package->kind == Toml::Kind::Table ? package->find("name") : nullptr;
    if (!name || name->kind != Toml::Kind::String) return std::nullopt;
    return name->text;
}

// Rust code sees a dependency key with its hyphens as underscores, so "my-mod" and "my_mod" would
// name the same crate. Comparing the normalized forms finds that clash.
std::string normalized(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '-', '_');
    return out;
}

// The pointers lead into the table itself, so they hold only while its entries are not added to,
// removed or moved. The sorting makes a search for the first match independent of the order in the
// file.
std::vector<const torvane_toml::Entry*> by_key(const Toml& table) {
    std::vector<const torvane_toml::Entry*> entries;
    for (const auto& entry : table.entries) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->key < b->key; });
    return entries;
}

// The API crate's dependency on the game's client, now a path into the workspace.
base::Result<void> point_at_client(Toml& manifest, const fs::path& path) {
    Toml* dependencies = member(manifest, "dependencies");
    const torvane_toml::Entry* client = nullptr;
    if (dependencies && dependencies->kind == Toml::Kind::Table)
        for (const auto* entry : by_key(*dependencies)) {
            const Toml& value = entry->get();
            const Toml* package = value.kind == Toml::Kind::Table ? value.find("package") : nullptr;
            // The client may also be listed under another key, as in game = { package =
            // "torvane-client" }, so the package field is looked at as well as the key.
            if (entry->key == "torvane-client" ||
                (package && package->kind == Toml::Kind::String && package->text == "torvane-client")) {
                client = entry;
                break;
            }
        }
    if (!client) return base::fail(fmt::format("{}: missing torvane-client dependency", base::display(path)));
    // The path counts from native-api/<mod id>, where the copied manifest lies: two levels up is
    // the root of the prepared source.
    Toml replaced = path_dependency("../../crates/torvane-client");
    // Version, git or registry fields of the old entry are dropped, since the path takes their
    // place. The package field has to survive, because Cargo would otherwise look for a package
    // named after the key. A plain version string has nothing to carry over.
    const Toml& old = client->get();
    if (old.kind == Toml::Kind::Table)
        for (std::string_view kept : {"package", "features", "default-features"})
            if (const Toml* value = old.find(kept)) set(replaced, kept, *value);
    set(replaced, "default-features", bool_value(false));
    set(*dependencies, client->key, std::move(replaced));
    return {};
}

// For the id "foo" the items "foo", "dep:foo", "foo/x" and "foo?/x" count as a mention, while
// "foobar" does not. Feature values that are not arrays and items that are not strings are passed
// over.
bool names_feature_of(const Toml& features, std::string_view id) {
    for (const auto& entry : features.entries) {
        const Toml& list = entry.get();
        if (list.kind != Toml::Kind::Array) continue;
        for (const auto& item : list.items) {
            if (item.kind != Toml::Kind::String) continue;
            const std::string_view text = item.text;
            if (text == id || text == fmt::format("dep:{}", id) || text.starts_with(fmt::format("{}/", id)) ||
                text.starts_with(fmt::format("{}?/", id)))
                return true;
        }
    }
    return false;
}

// Describes a package with its own name whose binary is still called torvane-client, so the
// compiled program keeps the client's file name. The package and build script paths are relative
// to crates/native-game.
Toml game_crate_manifest(const Toml& client, Toml dependencies) {
    Toml manifest;
    Toml package;
    set(package, "name", string_value("torvane-native-game"));
    set(package, "version", string_value("0.1.0"));
    set(package, "edition", string_value("2024"));
    set(package, "publish", bool_value(false));
    set(package, "build", string_value("../torvane-client/build.rs"));
    set(manifest, "package", std::move(package));
    // The build script is the client's own file, so the crates it uses must be listed here as
    // well.
    if (const Toml* build = client.find("build-dependencies")) set(manifest, "build-dependencies", *build);
    // The program's Windows resources. Cargo resolves a target's dependencies
    // on every host, so elsewhere the entry would ask for a crate an offline
    // or distribution registry need not have; only a Windows launcher names it.
    if constexpr (exe_suffix == ".exe") {
        Toml windows;
        set(windows, "winresource", string_value("0.1"));
        Toml cfg;
        set(cfg, "build-dependencies", std::move(windows));
        Toml target;
        set(target, "cfg(windows)", std::move(cfg));
        set(manifest, "target", std::move(target));
    }
    Toml bin;
    set(bin, "name", string_value("torvane-client"));
    set(bin, "path", string_value("src/main.rs"));
    set(manifest, "bin", array_value({std::move(bin)}));
    set(manifest, "dependencies", std::move(dependencies));
    // The dependency entry for the client has its default features off, so this feature is what
    // turns them on; a build without default features leaves them out.
    Toml features;
    set(features, "default", array_value({string_value("torvane-client/default")}));
    set(manifest, "features", std::move(features));
    return manifest;
}

}  // namespace

base::Result<Toml> read_toml_file(const fs::path& path) {
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(path));
    auto parsed = torvane_toml::parse(text);
    if (!parsed) return base::fail(fmt::format("{}: {}", base::display(path), parsed.error().message()));
    return std::move(*parsed);
}

base::Result<void> write_toml_file(const fs::path& path, const Toml& table) {
    return platform::write_atomically(path, torvane_toml::write_document(table));
}

Toml path_dependency(std::string_view path) {
    Toml table;
    set(table, "path", string_value(path));
    return table;
}

base::Result<void> strip_mixin_api_tables(const NativeModInput& mod) {
    const fs::path path = mod.folder / mixin_manifest_file;
    TORVANE_TRY_ASSIGN(auto document, read_toml_file(path));
    // Both removals run before the test. Joined in a single condition, the second would be skipped
    // whenever the first had found its table.
    const bool api = remove(document, "api");
    const bool dependencies = remove(document, "dependencies");
    if (!api && !dependencies) return {};
    return write_toml_file(path, document);
}

// A required dependency with a package gets a path entry, and an optional one also gets a feature
// of the same name, which is returned. Without a package, an optional dependency leaves just an
// empty feature that is not returned, and a required one fails with MissingMod. On failure the
// manifest may already hold the entries of earlier dependencies, so the caller must not write it.
DependencyResult<std::vector<std::string>> link_api_dependencies(const std::string& mod, Toml& manifest,
                                                                 std::span<const ApiDependency> dependencies) {
    using Fail = base::unexpected<DependencyError>;
    std::vector<std::string> features;
    for (const auto& dependency : dependencies) {
        Toml* table = member(manifest, "dependencies");
        if (!table) table = &set(manifest, "dependencies", table_value());
        if (table->kind != Toml::Kind::Table) return Fail(CargoManifestConflict{mod, dependency.id});
        const auto wanted = normalized(dependency.id);
        // Entries added in earlier rounds are compared too, so a repeated id with a package is
        // refused like a clash with the crate's own dependencies.
        if (std::any_of(table->entries.begin(), table->entries.end(),
                        [&](const torvane_toml::Entry& e) { return normalized(e.key) == wanted; }))
            return Fail(CargoManifestConflict{mod, dependency.id});
        if (dependency.package) {
            // The copied crates lie side by side under native-api, each in a folder named by its
            // mod id. The id is also the key here, so the crate's real name has to go into the
            // package field.
            Toml entry = path_dependency("../" + dependency.id);
            set(entry, "package", string_value(*dependency.package));
            if (dependency.optional) set(entry, "optional", bool_value(true));
            set(*table, dependency.id, std::move(entry));
            if (!dependency.optional) continue;
        } else if (!dependency.optional) {
            return Fail(MissingMod{mod, dependency.id});
        }
        // Just optional dependencies get this far. The feature is declared even when the other mod
        // has no package here, so the crate's code can test for it either way.
        Toml* feature_table = member(manifest, "features");
        if (!feature_table) feature_table = &set(manifest, "features", table_value());
        // A feature that has this name or mentions it already gives the id a meaning in the
        // crate's manifest, which the generated feature would change.
        if (feature_table->kind != Toml::Kind::Table || feature_table->find(dependency.id) ||
            names_feature_of(*feature_table, dependency.id))
            return Fail(CargoManifestConflict{mod, dependency.id});
        std::vector<Toml> switched;
        // The "dep:" form ties the feature to the optional dependency itself: switching on "foo"
        // with the list ["dep:foo"] brings in the crate foo.
        if (dependency.package) switched.push_back(string_value("dep:" + dependency.id));
        set(*feature_table, dependency.id, array_value(std::move(switched)));
        if (dependency.package) features.push_back(dependency.id);
    }
    return features;
}

std::vector<std::string_view> api_crate_mod_ids(std::span<const NativeModInput> mods) {
    std::vector<std::string_view> ids;
    for (const auto& mod : mods)
        if (mod.crate_dir) ids.push_back(mod.id);
    return ids;
}

// Positions are used as indices without a check, so each must be below mods.size(). The returned
// pointers lead into the caller's mods and last no longer than they do.
std::vector<std::pair<std::size_t, const NativeModInput*>> api_crate_mod_indices(std::span<const std::size_t> order,
                                                                                 std::span<const NativeModInput> mods) {
    std::vector<std::pair<std::size_t, const NativeModInput*>> listed;
    for (const auto position : order)
        if (mods[position].crate_dir) listed.emplace_back(position, &mods[position]);
    return listed;
}

base::Result<bool> generate_mod_api_workspace(const fs::path& prepared, std::span<const NativeModInput> mods,
                                              std::span<const std::vector<Dependency>> dependencies,
                                              std::span<const std::size_t> order) {
    std::vector<std::size_t> api_mods;
    for (const auto& [position, mod] : api_crate_mod_indices(order, mods)) api_mods.push_back(position);
    if (api_mods.empty()) return false;
    // The names of all API crates are gathered before any is linked, because a manifest needs the
    // package names of the crates it depends on. This pass only reads, so a bad manifest found
    // here leaves the prepared source unchanged.
    std::map<std::string, std::string> packages;
    for (const auto position : api_mods) {
        const auto& mod = mods[position];
        const fs::path path = mod.folder / *mod.crate_dir / "Cargo.toml";
        TORVANE_TRY_ASSIGN(auto manifest, read_toml_file(path));
        auto name = package_name(manifest);
        if (!name) return base::fail(fmt::format("{}: missing package name", base::display(path)));
        packages[mod.id] = *name;
    }
    // These become the dependencies of crates/native-game, so "../torvane-client" leads to its
    // neighbour in crates.
    Toml crates;
    for (std::string_view name : {"torvane-client", "torvane-threads", "torvane-mods"})
        set(crates, name, path_dependency(fmt::format("../{}", name)));
    set(*member(crates, "torvane-client"), "default-features", bool_value(false));
    std::vector<std::string> members, ids;
    for (std::size_t k = 0; k < api_mods.size(); ++k) {
        const auto& mod = mods[api_mods[k]];
        const std::string rel = "native-api/" + mod.id;
        // From here on the copy is edited, and the manifest in the mod's own folder stays as it
        // was.
        TORVANE_TRY(mirror_dir(mod.folder / *mod.crate_dir, prepared / rel));
        const fs::path path = prepared / rel / "Cargo.toml";
        TORVANE_TRY_ASSIGN(auto manifest, read_toml_file(path));
        const auto name = package_name(manifest);
        if (!name) return base::fail(fmt::format("{}: missing package name", base::display(path)));
        TORVANE_TRY(point_at_client(manifest, path));
        std::vector<ApiDependency> linked;
        // The dependency lists follow the positions in mods, not the build order: with order {2,
        // 0} and API crates in both, k = 0 reads dependencies[2]. A dependency whose id is not in
        // packages is passed on without a package, and the linking decides whether that is an
        // error.
        for (const auto& dependency : dependencies[api_mods[k]]) {
            const auto found = packages.find(dependency.id);
            linked.push_back({dependency.id, dependency.optional,
                              found == packages.end() ? std::nullopt : std::optional<std::string>(found->second)});
        }
        auto features = link_api_dependencies(mod.id, manifest, linked);
        if (!features) return base::fail(dependency_error_text(features.error()));
        TORVANE_TRY(write_toml_file(path, manifest));
        Toml entry = path_dependency("../../" + rel);
        set(entry, "package", string_value(*name));
        // The returned features belong to optional dependencies that are in the build, so the game
        // crate switches them on here.
        if (!features->empty()) {
            std::vector<Toml> names;
            for (const auto& feature : *features) names.push_back(string_value(feature));
            set(entry, "features", array_value(std::move(names)));
        }
        set(crates, fmt::format("mod_{}", k), std::move(entry));
        members.push_back(rel);
        // ids[k] belongs to the dependency key mod_k, since both grow once a round. Skipping a mod
        // in one of them alone would shift the generated main file against the manifest.
        ids.push_back(mod.id);
    }
    std::error_code error;
    fs::create_directories(prepared / "crates/native-game/src", error);
    if (error) return base::fail(base::Error(base::system_text(error.value()), error.value()));
    // The client's manifest is read just for its build dependencies; the game crate takes nothing
    // else from it.
    TORVANE_TRY_ASSIGN(auto client, read_toml_file(prepared / "crates/torvane-client/Cargo.toml"));
    TORVANE_TRY(write_toml_file(prepared / "crates/native-game/Cargo.toml", game_crate_manifest(client, std::move(crates))));
    TORVANE_TRY(platform::write_atomically(prepared / "crates/native-game/src/main.rs",
                                           native_game_main(ids, client_has_name_mods(prepared))));
    const fs::path workspace_path = prepared / "Cargo.toml";
    TORVANE_TRY_ASSIGN(auto workspace, read_toml_file(workspace_path));
    Toml* table = member(workspace, "workspace");
    Toml* list = table && table->kind == Toml::Kind::Table ? member(*table, "members") : nullptr;
    // The root manifest must already have a members array, as none is created. New members are
    // appended without looking for equal ones, so the prepared source should be a fresh one.
    if (!list || list->kind != Toml::Kind::Array) return base::fail("workspace has no members");
    members.push_back("crates/native-game");
    for (const auto& rel : members) list->items.push_back(string_value(rel));
    TORVANE_TRY(write_toml_file(workspace_path, workspace));
    return true;
}

}  // namespace native_mods
