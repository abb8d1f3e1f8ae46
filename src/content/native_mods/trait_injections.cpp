/*
 * Turns the `trait_method` entries of the mods' mixin manifests into Rust dispatch helpers and
 * records, then passes the records to the client crate. The first public function numbers the mods
 * that have a crate, walks the manifests and lets prepare_one check an entry, write its helper and
 * name that helper in the entry; the edited manifest is then written back. One set of generated
 * method names spans the whole run, so two mods can't claim the same one. The second function
 * takes the finished records and puts them where the workspace expects them.
 */
#include "native_mods/trait_injections.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "native_mods/api_workspace.hpp"
#include "native_mods/revisions.hpp"
#include "native_mods/toml_edit.hpp"
#include "platform/files.hpp"
#include "rust_syntax/items.hpp"
#include "rust_syntax/types.hpp"
#include "torvane-mod-api-gen/injection.hpp"
#include "torvane-mods/quoted.hpp"

namespace native_mods {
namespace fs = std::filesystem;
using Toml = torvane_toml::Value;
using mod_api_gen::TraitInjection;

namespace {

// Spelled with an underscore, as in Rust paths; the folder in the paths below has a hyphen.
constexpr std::string_view client_crate = "torvane_client";
constexpr std::string_view client_manifest = "crates/torvane-client/Cargo.toml";
constexpr std::string_view generated_api = "crates/torvane-client/src/mod_api/generated.rs";
constexpr std::string_view injections_file = ".torvane-mod-api-injections.json";

// A value of another type counts as absent, so callers report it as missing. The pointer leads
// into `table` and is good only while that table is unchanged.
const Toml* text_member(const Toml& table, std::string_view key) {
    const Toml* value = table.find(key);
    return value && value->kind == Toml::Kind::String ? value : nullptr;
}

// The target of a hook point named in the game's catalog, read afresh each time.
base::Result<std::string> catalog_target(const fs::path& game_source, const std::string& hook) {
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(game_source / hooks_catalog_file));
    auto catalog = json::parse(text);
    if (!catalog) return base::fail(catalog.error().text());
    const auto* hooks = catalog->find("hooks");
    const auto* list = hooks ? hooks->as_array() : nullptr;
    // A catalog without a `hooks` array isn't an error of its own: it ends in the unknown hook
    // failure below.
    if (list)
        for (const auto& entry : *list) {
            if (!entry.as_object()) continue;
            const auto* name = entry.find("name");
            if (!name || !name->as_string() || name->as_string()->str() != hook) continue;
            // Only the first entry of a name counts.
            const auto* target = entry.find("target");
            if (target && target->as_string()) return target->as_string()->str();
            break;
        }
    return base::fail(fmt::format("unknown catalog hook {}", hook));
}

// The list keeps the order of the manifest; `value` holds the name of a binding, not its type.
struct Bindings {
    std::vector<mod_api_gen::Binding> list;
    std::optional<std::string> value;  // the `$value` binding, the last one written
};

// A missing `bindings` key gives an empty list. Whether a `$value` binding is needed depends on
// the injection's kind, so prepare_one decides that.
base::Result<Bindings> read_bindings(const Toml& injection) {
    Bindings out;
    const Toml* bindings = injection.find("bindings");
    if (!bindings) return out;
    if (bindings->kind != Toml::Kind::Array) return base::fail("bindings must be an array");
    std::set<std::string> names;
    for (const Toml& binding : bindings->items) {
        if (binding.kind != Toml::Kind::Table) return base::fail("binding must be a table");
        const Toml* name = text_member(binding, "name");
        if (!name) return base::fail("binding needs a name");
        if (!rust_syntax::is_identifier(name->text)) return base::fail("invalid binding name");
        if (!names.insert(name->text).second) return base::fail(fmt::format("duplicate binding {}", name->text));
        const Toml* ty = text_member(binding, "ty");
        if (!ty) return base::fail("binding needs a type");
        auto type = rust_syntax::parse_type(ty->text);
        if (!type) return base::fail(fmt::format("invalid binding type: {}", type.error().message()));
        const Toml* value = text_member(binding, "value");
        if (value && value->text == "$value") out.value = name->text;
        out.list.push_back({name->text, std::move(*type)});
    }
    return out;
}

// Made anew for each mod and built on references, so it must not outlive its turn of the loop.
// `used_methods` is shared by all mods of the run. `api_index` is 0 for a mod without a crate,
// which prepare_one refuses before using the number.
struct ModStep {
    const NativeModInput& mod;
    std::size_t api_index;
    const fs::path& game_source;
    std::set<std::string>& used_methods;
    std::string manifest;  // the manifest's path as shown
};

// One element of the `injection` array that names a trait method; its record, its helper
// written and `helper` set.
base::Result<TraitInjection> prepare_one(ModStep& step, Toml& injection, std::size_t position) {
    if (!step.mod.crate_dir) return base::fail(fmt::format("{}: trait_method requires [api]", step.manifest));
    std::string target;
    const Toml* hook = text_member(injection, "hook");
    // A text `hook` wins: when both keys are there, `target` isn't read.
    if (hook) {
        TORVANE_TRY_ASSIGN(target, catalog_target(step.game_source, hook->text));
    } else {
        const Toml* own = text_member(injection, "target");
        if (!own) return base::fail("trait_method needs a target or catalog hook");
        target = own->text;
    }
    // Without a "::", find gives npos and min cuts that down to the full length:
    // "torvane_client::a::b" yields "torvane_client", and "other" yields "other".
    const std::string crate = target.substr(0, std::min(target.find("::"), target.size()));
    if (crate != client_crate)
        return base::fail(fmt::format("trait injection target {} is in crate {}; only torvane-client targets are supported",
                                      torvane_mods::string_literal(target), torvane_mods::string_literal(crate)));
    // The key is set at the end of this function, so a value already there, of whatever type,
    // would be overwritten.
    if (injection.find("helper"))
        return base::fail(fmt::format("{}: trait_method cannot also specify helper", step.manifest));
    const Toml* method = text_member(injection, "trait_method");
    if (!method || !rust_syntax::is_identifier(method->text)) return base::fail("trait_method must be a Rust identifier");
    // Hyphens can't stand in a Rust identifier. The id "my-mod" with the method "tick" gives
    // inject_my_mod_tick; the id "my_mod" gives the same name, and the set below refuses whichever
    // comes second.
    std::string id = step.mod.id;
    std::replace(id.begin(), id.end(), '-', '_');
    const std::string name = fmt::format("inject_{}_{}", id, method->text);
    if (!rust_syntax::is_identifier(name)) return base::fail("invalid generated trait method");
    if (!step.used_methods.insert(name).second) return base::fail(fmt::format("duplicate generated trait method {}", name));

    bool cancellable = false;
    // Here a wrong type is an error, while text_member would pass it off as absent.
    if (const Toml* value = injection.find("cancellable")) {
        if (value->kind != Toml::Kind::Boolean) return base::fail("cancellable must be a boolean");
        cancellable = value->boolean;
    }
    TORVANE_TRY_ASSIGN(Bindings bindings, read_bindings(injection));
    const Toml* kind_value = text_member(injection, "kind");
    // A missing or non-text `kind` becomes the empty string and falls through to one of the
    // failures below.
    const std::string kind = kind_value ? kind_value->text : std::string();
    mod_api_gen::ReturnKind returns;
    // HEAD picks its return by `cancellable` alone and needs no `$value`. The other kinds return
    // by way of the `$value` binding, so they fail without one. The `cancellable` test stands
    // before the test of the kind's name, so a cancellable entry of an unknown kind is told that
    // it needs HEAD.
    if (kind == "HEAD") {
        returns = cancellable ? mod_api_gen::ReturnKind::flow() : mod_api_gen::ReturnKind::unit();
    } else if (cancellable) {
        return base::fail(fmt::format("{}: cancellable trait_method needs HEAD", step.manifest));
    } else if (kind != "RETURN" && kind != "MODIFY_ARG" && kind != "MODIFY_EXPRESSION_VALUE") {
        return base::fail(
            fmt::format("{}: trait_method supports HEAD, RETURN, MODIFY_ARG and MODIFY_EXPRESSION_VALUE", step.manifest));
    } else if (!bindings.value) {
        return base::fail(fmt::format("{}: a {} trait_method needs a `$value` binding", step.manifest, kind));
    } else {
        returns = mod_api_gen::ReturnKind::of_binding(*bindings.value);
    }
    TraitInjection record = TraitInjection::make(name, std::move(bindings.list), std::move(returns));

    // The position counts all elements of the array, also those without `trait_method`, so names
    // don't clash within a manifest: the third element gets torvane-trait-injection-2.rs even if
    // it is the first one handled here.
    const std::string file = fmt::format("torvane-trait-injection-{}.rs", position);
    const fs::path helper = step.mod.folder / file;
    // Passed so that symlink_status doesn't throw; its value isn't read. The file type decides: a
    // status that can't be had comes back as `none`, not `not_found`, and is refused as well.
    std::error_code error;
    // Anything there, a dangling link too, is refused rather than written through.
    if (fs::symlink_status(helper, error).type() != fs::file_type::not_found)
        return base::fail(fmt::format("{} is reserved for generated helpers", base::display(helper)));
    TORVANE_TRY(platform::write_atomically(helper, mod_api_gen::dispatch_function(record, step.api_index)));
    // Changes the document in memory only; the caller writes it out once the whole array is done.
    toml_edit::set(injection, "helper", toml_edit::string_value(file));
    return record;
}

}  // namespace

base::Result<std::vector<TraitInjection>> prepare_trait_injections(std::span<const NativeModInput> mods,
                                                                   const fs::path& game_source) {
    std::map<std::string, std::size_t> api_index;
    // The index counts just the mods with a crate: if A and C have one and B has none, A gets 0
    // and C gets 1. A repeated id keeps its first index and uses up no number.
    for (const auto& mod : mods)
        if (mod.crate_dir) api_index.emplace(mod.id, api_index.size());
    std::set<std::string> used_methods;
    std::vector<TraitInjection> records;
    for (const auto& mod : mods) {
        // Has to come before the read: the document read below is written back whole, so a change
        // made to the file in between would be lost.
        TORVANE_TRY(strip_mixin_api_tables(mod));
        const fs::path path = mod.folder / mixin_manifest_file;
        TORVANE_TRY_ASSIGN(Toml document, read_toml_file(path));
        const auto index = api_index.find(mod.id);
        ModStep step{mod, index == api_index.end() ? 0 : index->second, game_source, used_methods, base::display(path)};
        // A missing `injection`, or one that isn't an array, means no records rather than a
        // failure. `list` points into `document`, so what prepare_one sets is part of what gets
        // written below.
        if (Toml* list = toml_edit::member(document, "injection"); list && list->kind == Toml::Kind::Array) {
            for (std::size_t n = 0; n < list->items.size(); ++n) {
                Toml& injection = list->items[n];
                if (injection.kind != Toml::Kind::Table) return base::fail("injection must be a table");
                if (!injection.find("trait_method")) continue;  // the mixins tool's
                TORVANE_TRY_ASSIGN(auto record, prepare_one(step, injection, n));
                records.push_back(std::move(record));
            }
        }
        // Rewritten for every mod: keys sorted, as the mixins tool reads every manifest.
        TORVANE_TRY(write_toml_file(path, document));
    }
    return records;
}

base::Result<void> hand_injections_to_mod_api(const fs::path& workspace, std::span<const TraitInjection> records) {
    TORVANE_TRY_ASSIGN(Toml manifest, read_toml_file(workspace / client_manifest));
    const Toml* build = manifest.find("build-dependencies");
    // The presence of the key decides; its value isn't looked at.
    const bool generates_own = build && build->kind == Toml::Kind::Table && build->find("torvane-mod-api-gen");
    std::vector<mod_api_gen::Injection> injections;
    injections.reserve(records.size());
    for (const auto& record : records) injections.push_back(mod_api_gen::injection_record(record));
    const std::string text = mod_api_gen::injections_json(injections);
    // Written even when there are no records, so an empty list replaces whatever the file held. On
    // the other route, no records means that generated.rs isn't even read.
    if (generates_own) return platform::write_atomically(workspace / injections_file, text);
    if (records.empty()) return {};
    const fs::path generated = workspace / generated_api;
    TORVANE_TRY_ASSIGN(auto source, platform::read_text(generated));
    TORVANE_TRY_ASSIGN(auto changed, mod_api_gen::apply_trait_injections(source, text));
    return platform::write_atomically(generated, changed);
}

}  // namespace native_mods
