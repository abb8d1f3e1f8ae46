/*
 * Works out a jar's identity, licence and required dependencies from the first kind of manifest it
 * finds, then counts its content by entry name. census_archive drives this: both TOML manifests
 * are gathered before either is judged, fabric.mod.json is looked for only without them, and
 * mcmod.info only without that. Afterwards a placeholder version is replaced from
 * META-INF/MANIFEST.MF, and an empty id by the jar's file name. A missing manifest is no error,
 * but one that doesn't parse or is too large can end the census.
 */
#include "torvane-port-pack/census.hpp"

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/text.hpp"
#include "json/reader.hpp"
#include "toml/value.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/modpack.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

// Ids of the game, the loaders and Java itself. The dependency lists leave them out, so depends
// names other mods.
constexpr std::string_view platform_ids[] = {"java", "forge", "neoforge", "minecraft", "fabricloader"};

bool is_platform_id(std::string_view id) {
    for (std::string_view known : platform_ids)
        if (id == known) return true;
    return false;
}

// "${" marks a build placeholder that was never filled in: "${mod_id}" is refused, and
// read_mods_toml goes on to its next candidate.
bool usable_id(std::string_view id) { return !id.empty() && id.find("${") == std::string_view::npos; }

// A null table, a missing key and a value that is no string all give an empty string; callers
// can't tell them apart.
std::string toml_string(const torvane_toml::Value* table, std::string_view key) {
    const torvane_toml::Value* found = table ? table->find(key) : nullptr;
    return found && found->kind == torvane_toml::Value::Kind::String ? found->text : std::string();
}

// A plain range test, so neither the locale nor a negative char affects the result.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// A string "type" decides alone and "mandatory" is read only without one: type = "optional" beside
// mandatory = true is not required. With neither key the dependency isn't required.
bool required_dependency(const torvane_toml::Value& dependency) {
    const torvane_toml::Value* type = dependency.find("type");
    if (type && type->kind == torvane_toml::Value::Kind::String) return equals_ignoring_case(type->text, "required");
    const torvane_toml::Value* mandatory = dependency.find("mandatory");
    return mandatory && mandatory->kind == torvane_toml::Value::Kind::Boolean && mandatory->boolean;
}

// The pointer leads into value and is good only as long as value lives unchanged.
const json::String* json_string(const json::Value& value, std::string_view key) {
    const json::Value* found = value.is_object() ? value.find(key) : nullptr;
    return found ? found->as_string() : nullptr;
}

std::string json_text(const json::Value& value, std::string_view key) {
    const json::String* found = json_string(value, key);
    return found ? found->str() : std::string();
}

bool ends_with(std::string_view name, std::string_view ending) { return name.ends_with(ending); }

}  // namespace

base::Result<std::optional<std::string>> read_manifest_entry(const fs::path& jar, const platform::zip::Archive& archive,
                                                             std::string_view entry) {
    const auto index = archive.find(entry);
    // Missing, unopenable and undecodable entries all come back as a successful none, so the
    // census carries on as if the manifest weren't there.
    if (!index) return std::optional<std::string>();
    auto opened = archive.open_entry(*index);
    if (!opened) return std::optional<std::string>();
    const EntryReader read = entry_reader(*opened);
    auto text = read_entry_text_once(read, archive.declared_size(*index), entry_cap);
    if (text) return std::optional<std::string>(std::move(*text));
    // Size is the one refusal passed on as an error; the jar and entry are put in front of the
    // message because the reader's own error is given neither here.
    if (is_entry_too_large(text.error()))
        return base::fail(text.error().with_message(fmt::format("{}: {}: {}", base::display(jar), entry, text.error().message())));
    return std::optional<std::string>();
}

std::optional<std::string> manifest_implementation_version(std::string_view manifest) {
    constexpr std::string_view attribute = "Implementation-Version:";
    for (std::string_view line : base::split_lines(manifest)) {
        // A blank line ends a manifest's main section. Stopping here keeps an
        // Implementation-Version from a later per-entry section from being taken for the jar's
        // own.
        if (base::trim_ascii(line).empty()) return std::nullopt;
        if (!line.starts_with(attribute)) continue;
        const std::string_view version = base::trim_ascii(line.substr(attribute.size()));
        if (version.empty()) return std::nullopt;
        return std::string(version);
    }
    return std::nullopt;
}

// Reads only the first [[mods]] table. Valid TOML without one still succeeds, with an empty
// mod_id, so the caller has to test the id.
base::Result<JarInfo> parse_mods_toml(std::string_view text) {
    auto document = torvane_toml::parse(text);
    if (!document) return base::fail(fmt::format("mods.toml: {}", document.error().message()));
    JarInfo info;
    const torvane_toml::Value* mods = document->find("mods");
    // The order of the tests matters: front() may be looked at only once the value is known to be
    // an array with something in it.
    if (mods && mods->kind == torvane_toml::Value::Kind::Array && !mods->items.empty() &&
        mods->items.front().kind == torvane_toml::Value::Kind::Table) {
        const torvane_toml::Value& mod = mods->items.front();
        info.mod_id = toml_string(&mod, "modId");
        info.name = toml_string(&mod, "displayName");
        info.version = toml_string(&mod, "version");
    }
    // The licence is a key of the whole document, not of the [[mods]] table.
    info.license = toml_string(&*document, "license");
    const torvane_toml::Value* dependencies = document->find("dependencies");
    // Dependencies are grouped by the mod that has them, as in [[dependencies.mymod]]; only the
    // group under this mod's own id is read.
    const torvane_toml::Value* own = dependencies && dependencies->kind == torvane_toml::Value::Kind::Table
                                         ? dependencies->find(info.mod_id)
                                         : nullptr;
    if (own && own->kind == torvane_toml::Value::Kind::Array)
        for (const torvane_toml::Value& dependency : own->items) {
            if (dependency.kind != torvane_toml::Value::Kind::Table || !required_dependency(dependency)) continue;
            const std::string id = toml_string(&dependency, "modId");
            if (!id.empty() && !is_platform_id(id)) info.depends.push_back(id);
        }
    return info;
}

// Fallback for text that gave no usable id when parsed. It goes line by line and skips what it
// can't read, so it can't fail; it fills in no dependencies.
JarInfo scan_mods_toml_lines(std::string_view text) {
    JarInfo info;
    int headers = 0;
    bool in_mod = false;
    for (std::string_view raw : base::split_lines(text)) {
        const std::string_view line = base::trim_ascii(raw);
        if (line.starts_with('[')) {
            ++headers;
            // Only the first table is read. Going on past a second header would let a later table,
            // such as a dependency with its own modId, overwrite this mod's fields.
            if (headers > 1) break;
            std::string_view name = line;
            while (name.starts_with('[')) name.remove_prefix(1);
            while (name.ends_with(']')) name.remove_suffix(1);
            // "[[mods]]" is down to "mods" here. Any other first header ends the scan, leaving
            // just a licence found above it.
            if (base::trim_ascii(name) != "mods") break;
            in_mod = true;
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = base::trim_ascii(line.substr(0, equals));
        const std::string_view value = base::trim_ascii(line.substr(equals + 1));
        // Only quoted values count; numbers, booleans and arrays are passed over.
        if (value.empty() || (value.front() != '"' && value.front() != '\'')) continue;
        // The search starts at 1, past the opening quote, and looks for the same kind of quote.
        // For "1.2" # beta it finds position 4, so the three characters 1.2 are kept and the
        // trailing comment falls away.
        const auto close = value.find(value.front(), 1);
        if (close == std::string_view::npos) continue;
        const std::string unquoted(value.substr(1, close - 1));
        if (!in_mod) {
            // Before the first header, keys belong to the whole document, which is where
            // parse_mods_toml looks for the licence too.
            if (key == "license") info.license = unquoted;
        } else if (key == "modId") {
            if (info.mod_id.empty()) info.mod_id = unquoted;
        } else if (key == "version") {
            info.version = unquoted;
        } else if (key == "displayName") {
            info.name = unquoted;
        }
    }
    return info;
}

// Two full passes, so a parsed id in the second text wins over a scanned one in the first. The
// first parse error is held back and returned only when the scan finds no id either.
base::Result<JarInfo> read_mods_toml(const std::vector<std::string>& texts) {
    std::optional<base::Error> first_error;
    for (const std::string& text : texts) {
        auto parsed = parse_mods_toml(text);
        if (!parsed) {
            if (!first_error) first_error = parsed.error();
            continue;
        }
        if (usable_id(parsed->mod_id)) return parsed;
    }
    for (const std::string& text : texts) {
        JarInfo scanned = scan_mods_toml_lines(text);
        if (usable_id(scanned.mod_id)) return scanned;
    }
    if (first_error) return base::fail(*first_error);
    return base::fail("mods.toml: no [[mods]] modId");
}

base::Result<JarInfo> parse_fabric_mod_json(std::string_view text) {
    auto value = json::parse(text);
    // Text that isn't JSON is an error, but a document that isn't an object passes through the
    // lookups below and leaves each field empty.
    if (!value) return base::fail(json::to_error(value.error(), "fabric.mod.json: {}"));
    JarInfo info;
    info.mod_id = json_text(*value, "id");
    info.name = json_text(*value, "name");
    info.version = json_text(*value, "version");
    if (const json::Value* license = value->is_object() ? value->find("license") : nullptr) {
        if (const json::String* one = license->as_string()) {
            info.license = one->str();
        } else if (const json::Array* many = license->as_array()) {
            // A list of licences is joined into one text: ["MIT", "Apache-2.0"] becomes "MIT OR
            // Apache-2.0". Elements that aren't strings are skipped.
            for (const json::Value& element : *many)
                if (const json::String* name = element.as_string())
                    info.license += (info.license.empty() ? "" : " OR ") + name->str();
        }
    }
    if (const json::Value* depends = value->is_object() ? value->find("depends") : nullptr)
        if (const json::Object* keys = depends->as_object())
            for (const json::Member& member : *keys) {
                // The ids are the object's keys; the version ranges they map to aren't read. The
                // prefix test also drops "fabric-api" and every other id starting with "fabric".
                const std::string_view id = member.first;
                if (!is_platform_id(id) && !id.starts_with("fabric")) info.depends.emplace_back(id);
            }
    return info;
}

base::Result<JarInfo> parse_mcmod_info(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return base::fail(json::to_error(value.error(), "mcmod.info: {}"));
    // The mod list is either the document itself or the "modList" member of an object; both are
    // accepted.
    const json::Array* list = value->as_array();
    if (!list && value->is_object())
        if (const json::Value* mods = value->find("modList")) list = mods->as_array();
    JarInfo info;
    // No usable first mod is a success with nothing filled in, and census_archive then names the
    // mod after its jar.
    if (!list || list->empty() || !list->front().is_object()) return info;
    const json::Value& mod = list->front();
    info.mod_id = json_text(mod, "modid");
    info.name = json_text(mod, "name");
    info.version = json_text(mod, "version");
    return info;
}

Census count_census(const std::vector<std::string>& names) {
    Census census;
    for (const std::string& name : names) {
        // The else keeps a class file out of the mixin count. Other names count when they end in
        // ".mixins.json" anywhere, or contain "mixins" at the jar's root with whatever ending.
        if (ends_with(name, ".class"))
            ++census.classes;
        else if (ends_with(name, ".mixins.json") ||
                 (name.find('/') == std::string::npos && name.find("mixins") != std::string::npos))
            ++census.mixin_configs;
        // "assets/foo/models/item/x.json" splits into five views, the third being "models" and the
        // fourth "item". They point into name and last for this turn of the loop only.
        std::vector<std::string_view> segments;
        std::string_view rest = name;
        while (true) {
            const auto slash = rest.find('/');
            // Without a further slash the position is npos, so substr takes all that is left and
            // the loop ends after it.
            segments.push_back(rest.substr(0, slash));
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        // Content lies under assets or data, then a namespace, then its kind. The test also guards
        // segments[2] below.
        if (segments.size() < 3) continue;
        const std::string_view first = segments[0], third = segments[2];
        if (first == "assets") {
            if (third == "blockstates" && ends_with(name, ".json")) ++census.blockstates;
            if (third == "models" && segments.size() >= 4 && segments[3] == "item" && ends_with(name, ".json"))
                ++census.item_models;
            if (third == "lang") ++census.languages;
            if (third == "textures" && ends_with(name, ".png")) ++census.textures;
            if (third == "sounds.json") ++census.sounds;
        } else if (first == "data") {
            // Recipe, loot table and structure folders occur in singular and plural; either
            // spelling counts.
            if ((third == "recipe" || third == "recipes") && ends_with(name, ".json")) ++census.recipes;
            if ((third == "loot_table" || third == "loot_tables") && ends_with(name, ".json")) ++census.loot_tables;
            if (third == "tags" && ends_with(name, ".json")) ++census.tags;
            if (third == "worldgen" && ends_with(name, ".json")) ++census.worldgen;
            if ((third == "structure" || third == "structures") && ends_with(name, ".nbt")) ++census.structures;
        }
    }
    return census;
}

base::Result<JarInfo> census_jar(const fs::path& jar) {
    TORVANE_TRY_ASSIGN(const platform::zip::Archive archive, open_archive(jar));
    return census_archive(jar, archive);
}

base::Result<JarInfo> census_archive(const fs::path& jar, const platform::zip::Archive& archive) {
    std::vector<std::string> tomls;
    // The order is a preference: read_mods_toml takes the first text with a usable id, so the
    // NeoForge manifest comes first.
    for (std::string_view entry : {"META-INF/neoforge.mods.toml", "META-INF/mods.toml"}) {
        TORVANE_TRY_ASSIGN(auto text, read_manifest_entry(jar, archive, entry));
        if (text) tomls.push_back(std::move(*text));
    }
    JarInfo info;
    if (!tomls.empty()) {
        // Once a TOML manifest is present its failure is final; the Fabric and old manifests
        // aren't tried instead.
        TORVANE_TRY_ASSIGN(info, read_mods_toml(tomls));
    } else {
        TORVANE_TRY_ASSIGN(auto fabric, read_manifest_entry(jar, archive, "fabric.mod.json"));
        if (fabric) {
            TORVANE_TRY_ASSIGN(info, parse_fabric_mod_json(*fabric));
        } else {
            TORVANE_TRY_ASSIGN(auto mcmod, read_manifest_entry(jar, archive, "mcmod.info"));
            if (mcmod) TORVANE_TRY_ASSIGN(info, parse_mcmod_info(*mcmod));
        }
    }
    // "${file.jarVersion}" is filled in by the loader from the jar's manifest, so the same is done
    // here. With no such attribute the version becomes empty and the placeholder isn't shown.
    if (info.version.size() >= 2 && info.version.starts_with("${")) {
        TORVANE_TRY_ASSIGN(auto manifest, read_manifest_entry(jar, archive, "META-INF/MANIFEST.MF"));
        auto version = manifest ? manifest_implementation_version(*manifest) : std::nullopt;
        info.version = version.value_or(std::string());
    }
    auto names = archive_entry_names(archive);
    if (!names) return base::fail(fmt::format("{}: {}", base::display(jar), names.error().message()));
    info.census = count_census(*names);
    // Last resort for the Fabric, old or manifest-free jars, since the TOML path either yields an
    // id or has failed by now: "foo-1.2.jar" becomes "foo-1.2".
    if (info.mod_id.empty()) info.mod_id = base::lossy_text(jar.stem().string());
    return info;
}

}  // namespace torvane_port_pack
