/*
 * Opens a registry file by its content kind, checks its contents and reduces what it declares to a
 * PackageSummary, which is then compared with the index entry. Each kind fills only the summary
 * fields it can declare, and the rest stay empty. The comparison depends on that: some empty
 * fields are skipped, while others must be empty in the index too. Errors are returned as text,
 * and the first one ends the check, except that a shader pack's problems are gathered into one
 * message.
 */
#include "torvane-mods/archive.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/content.hpp"
#include "torvane-mods/modpack.hpp"
#include "torvane-mods/package.hpp"
#include "torvane-mods/quoted.hpp"
#include "torvane-mods/wasm.hpp"
#include "torvane-shader-api/check.hpp"

namespace torvane_mods {

namespace {

using base::fail;
using Named = ContentKind::Named;

// Compares whole segments, so `a/../b` is refused while `a..b/c` passes. Absolute names and
// backslashes are refused outright, the latter because some platforms treat them as separators.
bool plain_path(std::string_view name) {
    if (name.starts_with('/') || name.find('\\') != std::string_view::npos) return false;
    for (std::size_t at = 0;;) {
        auto slash = name.find('/', at);
        if (name.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at) == "..") return false;
        if (slash == std::string_view::npos) return true;
        at = slash + 1;
    }
}

bool any_starts_with(const std::vector<std::string>& names, std::string_view prefix) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(prefix); });
}

base::Result<PackageSummary> check_mod(const std::filesystem::path& path) {
    // A package with a native manifest is turned away before anything else is read, so native code
    // can't be listed under the plain mod kind.
    if (has_native_manifest(path)) return fail("it has native code (torvane-native.json): it is a native-mod");
    TORVANE_TRY_ASSIGN(auto package, read_mod_package(path));
    TORVANE_TRY(check_mod_content(path, package.manifest));
    PackageSummary s;
    s.api = package.manifest.api;
    s.id = package.manifest.id;
    s.version = package.manifest.version;
    s.side = package.manifest.side;
    s.capabilities = package.manifest.capabilities;
    // A mod without code leaves api_level empty; otherwise the level is worked out from the
    // module's imports and not taken from the manifest.
    if (package.code) {
        TORVANE_TRY_ASSIGN(auto imports, read_wasm_imports(*package.code));
        s.api_level = wasm_api_level(imports);
    }
    return s;
}

base::Result<PackageSummary> check_native_mod(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto bundle, read_native_bundle(path));
    // The mod manifest is optional in a native bundle. If there is one, its package and content
    // must pass the same checks as a plain mod's, yet the summary below is filled from the native
    // manifest alone.
    if (has_mod_manifest(path)) {
        TORVANE_TRY_ASSIGN(auto package, read_mod_package(path));
        TORVANE_TRY(check_mod_content(path, package.manifest));
    }
    PackageSummary s;
    const auto& m = bundle.manifest;
    // The two versions are folded into the one api text that the index is compared with: torvane 2
    // and mixins 5 give `native-1/2/5`.
    s.api = fmt::format("native-1/{}/{}", m.torvane, m.mixins);
    s.id = m.id;
    s.version = m.version;
    s.game = m.game;
    s.hooks = m.hooks;
    return s;
}

base::Result<PackageSummary> check_modpack(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto pack, modpack::read_modpack_archive(path));
    PackageSummary s;
    s.api = std::to_string(pack.manifest.format);
    s.id = pack.manifest.id;
    s.version = pack.manifest.version;
    s.game = pack.manifest.game;
    // Kept in manifest order, which matters: check_package_summary compares the requirements as
    // lists, so the index must name them in the same order.
    for (const auto& mod : pack.manifest.mods) s.requires_.push_back({mod.id, mod.version, mod.sha256});
    return s;
}

// The game's own shader pack: read, every stage and texture checked, and
// only the stable shader API taken.
base::Result<PackageSummary> check_shader(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto pack, torvane_shader_api::read_shader_pack(path));
    auto checked = torvane_shader_api::check_shader_pack(pack);
    if (!checked) {
        std::string problems;
        // All issues are joined, one per line, so that an author sees every problem at once.
        for (const auto& issue : checked.error()) problems += (problems.empty() ? "" : "\n") + issue.text();
        return fail("the shader pack fails its check:\n" + problems);
    }
    const auto& manifest = pack.manifest;
    // Tested only after the pack has passed its check, so a broken pack for this API reports its
    // problems first.
    if (manifest.api == torvane_shader_api::ShaderApi::V0_2)
        return fail(fmt::format("it is written for shader API {}, which is experimental: the registry takes such packs "
                                "once the game draws them without a switch",
                                torvane_shader_api::to_text(manifest.api)));
    PackageSummary s;
    s.api = std::string(torvane_shader_api::to_text(manifest.api));
    s.id = manifest.id;
    s.version = manifest.version;
    return s;
}

std::string side_text(const std::optional<Side>& side) {
    if (!side) return "None";
    // Indexed by the enum's numeric value, so this order must follow Side's declaration; a new
    // side needs a name here, or the lookup runs past the array.
    static constexpr std::string_view names[] = {"Client", "Server", "Both"};
    return fmt::format("Some({})", names[static_cast<std::size_t>(*side)]);
}

}  // namespace

base::Result<std::pair<Archive, std::vector<std::string>>> list_archive_entries(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto archive, Archive::open(path));
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < archive.count(); ++i) {
        TORVANE_TRY_ASSIGN(auto name, archive.name(i));
        // One bad name refuses the whole archive, so callers can match names by prefix without
        // normalising them.
        if (!plain_path(name)) return fail(fmt::format("{} is not a plain path", string_literal(name)));
        names.push_back(std::move(name));
    }
    return std::pair<Archive, std::vector<std::string>>(std::move(archive), std::move(names));
}

base::Result<std::string> read_pack_format(const Archive& archive) {
    auto at = archive.find("pack.mcmeta");
    if (!at) return fail("pack.mcmeta: missing");
    // The read is capped at 1 MiB, so an oversized entry can't use up memory.
    auto bytes = archive.read(*at, 1024 * 1024);
    if (!bytes) return fail("pack.mcmeta: " + bytes.error().message());
    if (!base::is_utf8(*bytes)) return fail("pack.mcmeta: stream did not contain valid UTF-8");
    auto value = json::parse(*bytes);
    if (!value) return fail(json::to_error(value.error(), "pack.mcmeta: {}"));
    const json::Value* pack = value->is_object() ? value->find("pack") : nullptr;
    if (!pack || !pack->is_object()) return fail("pack.mcmeta: no \"pack\" object");
    const json::Value* format = pack->find("pack_format");
    // `pack_format` wins when both keys are present; a null counts as absent, so `min_format` is
    // then tried.
    if (!format || format->is_null()) format = pack->find("min_format");
    // Having neither key is not an error: the empty text goes into the summary and must match an
    // empty api in the index.
    if (!format || format->is_null()) return std::string();
    // A list is joined with dots: [69, 0] gives `69.0`, and a plain 15 gives `15`.
    if (const auto* items = format->as_array()) {
        std::string out;
        for (std::size_t i = 0; i < items->size(); ++i) out += (i ? "." : "") + json::to_string((*items)[i]);
        return out;
    }
    return json::to_string(*format);
}

base::Result<PackageSummary> check_archive(const ContentKind& kind, const std::filesystem::path& path) {
    switch (kind.named()) {
        case Named::Mod: return check_mod(path);
        case Named::NativeMod: return check_native_mod(path);
        case Named::Modpack: return check_modpack(path);
        case Named::Shader: return check_shader(path);
        case Named::Resourcepack: {
            TORVANE_TRY_ASSIGN(auto listed, list_archive_entries(path));
            auto& [archive, names] = listed;
            PackageSummary s;
            TORVANE_TRY_ASSIGN(s.api, read_pack_format(archive));
            return s;
        }
        case Named::Shaderpack: {
            TORVANE_TRY_ASSIGN(auto listed, list_archive_entries(path));
            auto& [archive, names] = listed;
            if (!any_starts_with(names, "shaders/")) return fail("no shaders/ folder at the zip's root: not a shader pack");
            // A shader pack of this kind declares nothing about itself, so the empty summary
            // agrees only with an index entry whose api, side, capabilities and requirements are
            // empty as well.
            return PackageSummary{};
        }
        case Named::Datapack: {
            TORVANE_TRY_ASSIGN(auto listed, list_archive_entries(path));
            auto& [archive, names] = listed;
            if (!any_starts_with(names, "data/")) return fail("no data/ folder at the zip's root: not a data pack");
            PackageSummary s;
            TORVANE_TRY_ASSIGN(s.api, read_pack_format(archive));
            return s;
        }
        case Named::Other: break;
    }
    return fail(fmt::format("this Torvane can't install a {} yet", kind.name()));
}

base::Result<void> check_package_summary(const PackageSummary& s, const Project& project, const Version& v) {
    // Takes its list by value, so the sorting leaves the caller's summary and version as they
    // were.
    auto sorted = [](std::vector<Capability> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    // The id, version and game are compared only if the file declares them, and api_level and
    // hooks only if the index lists them. The api, side, capabilities and requirements must always
    // be equal. Capabilities may come in another order, but a repeated one counts: [a, a, b] does
    // not match [a, b, b].
    bool agrees = (!s.id || *s.id == project.id) && (!s.version || *s.version == v.version) && s.api == v.api &&
                  s.side == v.side && s.capabilities.size() == v.capabilities.size() &&
                  sorted(s.capabilities) == sorted(v.capabilities) && (!v.api_level || s.api_level == v.api_level) &&
                  (!v.hooks || s.hooks == v.hooks) && (!s.game || *s.game == v.game) && s.requires_ == v.requires_;
    if (agrees) return {};
    switch (project.kind.named()) {
        case Named::Mod: {
            std::string capabilities;
            for (std::size_t i = 0; i < s.capabilities.size(); ++i)
                capabilities += fmt::format("{}{}", i ? ", " : "", name_of(s.capabilities[i]));
            return fail(fmt::format("its torvane-mod.toml ({} {}, API {}, {}, [{}]) isn't what the index lists",
                                    s.id.value_or("?"), s.version.value_or("?"), s.api, side_text(s.side), capabilities));
        }
        case Named::Modpack: return fail("its torvane-modpack.toml isn't what the index lists");
        case Named::Shader:
            return fail(fmt::format("its torvane-shaders.toml ({} {}, shader API {}) isn't what the index lists",
                                    s.id.value_or("?"), s.version.value_or("?"), s.api));
        default: break;
    }
    return fail(fmt::format("its pack format {} isn't what the index lists", s.api));
}

}  // namespace torvane_mods
