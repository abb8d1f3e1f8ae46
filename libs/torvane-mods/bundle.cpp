/*
 * Reads a native mod bundle into memory and accepts it only as a whole. One pass over the archive
 * refuses bad names, checks the optional torvane-mod.toml, passes over content and gathers the
 * remaining files under a count and a size limit. The native manifest is then parsed and checked,
 * and its id fixes the one folder where sources may lie. Last, the mixin file must agree with that
 * manifest on id, version and revision.
 */
#include "torvane-mods/bundle.hpp"

#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/utf8_error.hpp"
#include "toml/value.hpp"
#include "torvane-mods/mod_manifest.hpp"
#include "torvane-mods/path_parts.hpp"
#include "torvane-mods/zip.hpp"

namespace torvane_mods {

namespace {

using base::fail;

constexpr auto split = detail::split_path;

// True for a name with a backslash or a colon, a leading slash, or an empty, `.` or `..` part.
// Both separators matter because the platforms differ in what they treat as one.
bool unsafe_name(std::string_view name) {
    if (name.find('\\') != std::string_view::npos || name.starts_with('/') || name.find(':') != std::string_view::npos)
        return true;
    for (auto part : split(name))
        if (part.empty() || part == "." || part == "..") return true;
    return false;
}

// A null table, a missing key and a value that is no string all count as different, so a lookup
// can be passed in unchecked.
bool same_text(const torvane_toml::Value* table, std::string_view key, std::string_view want) {
    if (!table || table->kind != torvane_toml::Value::Kind::Table) return false;
    const auto* v = table->find(key);
    return v && v->kind == torvane_toml::Value::Kind::String && v->text == want;
}

}  // namespace

bool is_native_source_path(std::string_view path) {
    if (path.ends_with(".rs") || path.ends_with(".toml")) return true;
    auto parts = split(path);
    if (parts.size() >= 2 && parts[0] == "data") return true;
    // Allows `data` one folder down, as in `sub/data/x.json`. Three parts are required, so a plain
    // file at `sub/data` does not match.
    if (parts.size() >= 3 && parts[1] == "data") return true;
    if (parts.size() <= 2) {
        auto name = parts.back();
        return name.starts_with("README") || name.starts_with("NOTICE") || name.starts_with("LICENSE") ||
               name.starts_with("LICENCE") || name.starts_with("COPYING") || name == ".gitignore";
    }
    return false;
}

base::Result<NativeBundle> read_native_bundle(const std::filesystem::path& path) {
    auto archive = Archive::open(path);
    if (!archive)
        return fail(archive.error().os_code() ? base::system_text(archive.error().os_code()) : archive.error().message());
    NativeBundle bundle;
    std::optional<std::string> mod_id;
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < archive->count(); ++i) {
        // Every entry is opened before its name is judged, so a damaged or
        // encrypted one refuses the bundle wherever it lies, content included.
        TORVANE_TRY_ASSIGN(auto entry, archive->open_entry(i));
        TORVANE_TRY_ASSIGN(auto name, archive->name(i));
        if (name.ends_with('/') || name.ends_with('\\')) continue;
        if (archive->special_entry(i) || unsafe_name(name)) return fail(fmt::format("invalid native bundle path: {}", name));
        if (name == "mod.wasm")
            return fail("mod.wasm: WebAssembly mods don't run any more, port the code to a native mod (docs/native-mods.md)");
        // Only the id is kept, for comparison with the native manifest. The file stays out of
        // `bundle.files`, where the source check would refuse it.
        if (name == mod_manifest_file) {
            auto text = entry.read(1024 * 1024);
            if (!text) return fail(fmt::format("{}: {}", name, text.error().message()));
            if (!base::is_utf8(*text)) return fail(fmt::format("{}: stream did not contain valid UTF-8", name));
            TORVANE_TRY_ASSIGN(auto manifest, check_mod_manifest(*text));
            mod_id = manifest.id;
            continue;
        }
        // Content is not read here and counts towards neither limit.
        if (name.starts_with("assets/") || name.starts_with("data/")) continue;
        if (bundle.files.size() >= max_bundle_entries) return fail("native bundle has too many entries");
        // Asking for one byte more than the limit lets an entry that is too large by itself push
        // `total` over it, instead of looking exactly full.
        TORVANE_TRY_ASSIGN(auto bytes, entry.read(max_bundle_size + 1));
        total += bytes.size();
        if (total > max_bundle_size) return fail("native bundle expands beyond 64 MiB");
        if (!bundle.files.emplace(std::move(name), std::move(bytes)).second) return fail("duplicate native bundle path");
    }
    auto manifest_entry = bundle.files.find(std::string(native::manifest_file));
    if (manifest_entry == bundle.files.end()) return fail("missing torvane-native.json");
    auto manifest = native::parse_native_manifest(manifest_entry->second);
    if (!manifest) return fail(manifest.error().text());
    TORVANE_TRY(native::check_native_manifest(*manifest));
    // torvane-mod.toml is optional, so the ids are compared only when it was present.
    if (mod_id && *mod_id != manifest->id)
        return fail(fmt::format("its torvane-mod.toml is mod {}, its torvane-native.json {}: one file is one mod", *mod_id,
                                manifest->id));
    // The closing slash matters: for the id `foo`, the name `mixins/foobar/lib.rs` must not count
    // as inside the mod's folder.
    const std::string prefix = "mixins/" + manifest->id + "/";
    for (const auto& [name, bytes] : bundle.files) {
        if (name == native::manifest_file) continue;
        if (!name.starts_with(prefix) || !is_native_source_path(std::string_view(name).substr(prefix.size())))
            return fail(fmt::format("unexpected native source: {}", name));
    }
    auto mixin = bundle.files.find(prefix + "torvane-mixin.toml");
    if (mixin == bundle.files.end()) return fail("missing torvane-mixin.toml");
    // Checked before parsing, so bytes that are not UTF-8 get their own message and never reach
    // the TOML parser.
    if (auto bad = base::utf8_error(mixin->second)) return fail(*bad);
    TORVANE_TRY_ASSIGN(auto document, torvane_toml::parse(mixin->second));
    if (!same_text(document.find("mod"), "id", manifest->id) ||
        !same_text(document.find("mod"), "version", manifest->version) ||
        !same_text(document.find("compatibility"), "torvane_revision", manifest->torvane))
        return fail("native manifest and mixin identity/revision differ");
    bundle.manifest = std::move(*manifest);
    return bundle;
}

}  // namespace torvane_mods
