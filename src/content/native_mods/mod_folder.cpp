/*
 * Turns a folder on disk into the NativeModInput records of a build, and writes a revision back
 * into a manifest. find_native_mod_root tries the folder itself and then its subfolders through
 * read_native_mod_folder, which picks the mixin manifest or the bundle manifest. Both ways end in
 * read_mixin_manifest, as a bundle only points to a mixin folder and adds its own fields to the
 * result. The first rule a manifest breaks ends the whole read with an error, while an unusable
 * injection entry is just passed over.
 */
#include "native_mods/mod_folder.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "native_mods/source_listing.hpp"
#include "platform/files.hpp"
#include "platform/folder_lists.hpp"
#include "toml/value.hpp"
#include "toml/writer.hpp"
#include "torvane-mods/quoted.hpp"

namespace native_mods {
namespace fs = std::filesystem;
using Toml = torvane_toml::Value;
namespace {

// The pointer leads into `table`, so it is good only while that table lives and stays unchanged.
// Null covers three cases alike: not a table, no such key, or a value that is not a string.
const std::string* toml_text(const Toml& table, std::string_view key) {
    const auto* value = table.kind == Toml::Kind::Table ? table.find(key) : nullptr;
    return value && value->kind == Toml::Kind::String ? &value->text : nullptr;
}

const std::int64_t* toml_integer(const Toml& table, std::string_view key) {
    const auto* value = table.kind == Toml::Kind::Table ? table.find(key) : nullptr;
    return value && value->kind == Toml::Kind::Integer ? &value->integer : nullptr;
}

std::optional<std::string> optional_text(const Toml& table, std::string_view key) {
    const auto* text = toml_text(table, key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// A parse error gets the path put in front here; an error from reading the file is passed on as it
// came.
base::Result<Toml> read_toml(const fs::path& path) {
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(path));
    auto parsed = torvane_toml::parse(text);
    if (!parsed) return base::fail(fmt::format("{}: {}", base::display(path), parsed.error().message()));
    return std::move(*parsed);
}

base::Result<fs::path> canonical_of(const fs::path& path) {
    std::error_code error;
    auto resolved = fs::canonical(path, error);
    if (error) return base::fail(base::file_error(path, error.value()));
    return resolved;
}

// The `[api]` table: exactly one key, `path`, naming a folder inside the mod
// that holds a Cargo.toml.
base::Result<std::string> checked_api_path(const Toml& api, const fs::path& folder, const std::string& shown) {
    if (api.kind != Toml::Kind::Table || api.entries.size() != 1 || api.entries.front().key != "path")
        return base::fail(fmt::format("{}: [api] accepts only path", shown));
    const Toml& path = api.entries.front().get();
    if (path.kind != Toml::Kind::String) return base::fail(fmt::format("{}: [api] needs a path", shown));
    // Joining an absolute path to `folder` would drop `folder` altogether, so it is refused before
    // the join below.
    if (path.text.starts_with('/'))
        return base::fail(fmt::format("{}: invalid [api] path {}", shown, torvane_mods::string_literal(path.text)));
    // Both sides are resolved first because path_within compares components as they are written.
    // With links and ".." gone, "../other" lands outside the mod and is refused, while
    // "sub/../api" passes as "api". fs::canonical also fails for a folder that does not exist.
    TORVANE_TRY_ASSIGN(auto mod_folder, canonical_of(folder));
    TORVANE_TRY_ASSIGN(auto api_folder, canonical_of(folder / path.text));
    std::error_code error;
    if (!path_within(mod_folder, api_folder) || !fs::is_regular_file(api_folder / "Cargo.toml", error))
        return base::fail(fmt::format("{}: [api] path must be a folder in the bundle with Cargo.toml", shown));
    // Callers get the text as written, not the resolved path, so it stays relative to the mod's
    // folder.
    return path.text;
}

// Looks at the entry itself and not at what a link leads to, so a manifest that is a broken link
// counts as present. Reading it then gives an error, where otherwise the folder would pass for one
// without a mod.
bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

base::Result<NativeModInput> read_bundle(const fs::path& folder) {
    const fs::path manifest = folder / bundle_manifest_file;
    const std::string shown = base::display(manifest);
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(manifest));
    auto parsed = json::parse(text);
    if (!parsed) return base::fail(fmt::format("{}: {}", shown, parsed.error().text()));
    const auto* id_value = parsed->find("id");
    const auto* id = id_value ? id_value->as_string() : nullptr;
    if (!id) return base::fail(fmt::format("{} has no id.", shown));
    // The id becomes a folder name under "mixins" below, so it must pass this check first: without
    // "/" or "." it can name only a direct child.
    if (!is_native_mod_id(*id))
        return base::fail(fmt::format("{}: invalid mod id {}", shown, torvane_mods::string_literal(*id)));
    auto text_member = [&](std::string_view key) -> std::optional<std::string> {
        const auto* value = parsed->find(key);
        const auto* member = value ? value->as_string() : nullptr;
        return member ? std::optional<std::string>(member->str()) : std::nullopt;
    };
    TORVANE_TRY_ASSIGN(auto mod, read_mixin_manifest(folder / "mixins" / id->str(), text_member("mixins")));
    const auto torvane = text_member("torvane");
    // When both manifests pin a revision, the two must match byte for byte. When just one does,
    // that one counts; the line after this check fills in the bundle's pin if the mixin manifest
    // has none.
    if (torvane && mod.pinned_revision && *torvane != *mod.pinned_revision)
        return base::fail(fmt::format("{}: {} pins Torvane {}, its {} {}.", id->view(), bundle_manifest_file, *torvane,
                                      mixin_manifest_file, *mod.pinned_revision));
    if (!mod.pinned_revision) mod.pinned_revision = torvane;
    const auto* hooks_value = parsed->find("hooks");
    const auto* hooks = hooks_value ? hooks_value->as_u64() : nullptr;
    // A number over 4294967295 leaves `hooks_api` absent; the cast alone would wrap 4294967296 to
    // 0.
    if (hooks && *hooks <= std::numeric_limits<std::uint32_t>::max()) mod.hooks_api = static_cast<std::uint32_t>(*hooks);
    return mod;
}

}  // namespace

// Plain ranges are used so that the result does not depend on the locale, as std::isalnum would.
bool is_native_mod_id(std::string_view id) {
    if (id.empty() || id.size() > 100) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// The pointers lead into `mods`, which must outlive the result and must not be resized meanwhile.
// For revision "r2", a mod pinned to "r1" is listed, one pinned to "r2" or to nothing is not, and
// one with `hooks_api` is listed whatever its pin.
std::vector<const NativeModInput*> mods_to_stamp(std::span<const NativeModInput> mods, std::string_view revision) {
    std::vector<const NativeModInput*> stamped;
    for (const auto& mod : mods)
        if (mod.hooks_api || (mod.pinned_revision && *mod.pinned_revision != revision)) stamped.push_back(&mod);
    return stamped;
}

base::Result<void> pin_mixin_revision(const NativeModInput& mod, std::string_view revision) {
    const fs::path manifest = mod.folder / mixin_manifest_file;
    TORVANE_TRY_ASSIGN(auto document, read_toml(manifest));
    for (auto& entry : document.entries) {
        if (entry.key != "compatibility" || entry.value.front().kind != Toml::Kind::Table) continue;
        Toml pin;
        pin.kind = Toml::Kind::String;
        pin.text = std::string(revision);
        auto& table = entry.value.front();
        // An existing pin is replaced in place, whatever its type, and a missing one is appended,
        // so the table never gets the key twice.
        auto found = std::find_if(table.entries.begin(), table.entries.end(),
                                  [](const torvane_toml::Entry& e) { return e.key == "torvane_revision"; });
        if (found != table.entries.end()) {
            found->value.front() = std::move(pin);
        } else {
            torvane_toml::Entry added;
            added.key = "torvane_revision";
            added.value.push_back(std::move(pin));
            table.entries.push_back(std::move(added));
        }
    }
    // The write happens even when no [compatibility] table was found; the file then changes in
    // form alone.
    return platform::write_atomically(manifest, torvane_toml::write_document(document));
}

// Compares text and does not touch the disk, so callers must resolve links and ".." beforehand.
// Equal paths count as within.
bool path_within(const fs::path& outer, const fs::path& inner) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        // A trailing separator leaves an empty last component behind.
        if (o->empty() && std::next(o) == outer.end()) break;
        // `inner` running out first means it lies above `outer`: "/a" is not within "/a/mod".
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

std::optional<NativeHook> read_injection_summary(const Toml& entry, std::int64_t default_priority) {
    if (entry.kind != Toml::Kind::Table) return std::nullopt;
    const auto* id = toml_text(entry, "id");
    if (!id) return std::nullopt;
    NativeHook hook;
    // `hook` wins when an entry has both keys, and `target` is then ignored.
    if (const auto* named = toml_text(entry, "hook")) {
        hook.point = *named;
        hook.named = true;
    } else if (const auto* target = toml_text(entry, "target")) {
        hook.point = *target;
    } else {
        return std::nullopt;
    }
    hook.id = *id;
    // A version outside 0 to 4294967295 is treated as absent and the hook is kept.
    if (const auto* version = toml_integer(entry, "hook_version");
        version && *version >= 0 && *version <= std::numeric_limits<std::uint32_t>::max())
        hook.hook_version = static_cast<std::uint32_t>(*version);
    hook.kind = optional_text(entry, "kind");
    hook.selector = optional_text(entry, "selector");
    if (const auto* ordinal = toml_integer(entry, "ordinal")) hook.ordinal = *ordinal;
    const auto* priority = toml_integer(entry, "priority");
    hook.priority = priority ? *priority : default_priority;
    const auto* cancellable = entry.find("cancellable");
    hook.cancellable = cancellable && cancellable->kind == Toml::Kind::Boolean && cancellable->boolean;
    return hook;
}

// The order of the steps decides which error is reported when several rules are broken: [api]
// first, then the source listing, then the id and the version.
base::Result<NativeModInput> read_mixin_manifest(const fs::path& folder, std::optional<std::string> mixins) {
    const fs::path manifest = folder / mixin_manifest_file;
    const std::string shown = base::display(manifest);
    TORVANE_TRY_ASSIGN(auto document, read_toml(manifest));
    const Toml* mod_table = document.find("mod");
    const std::int64_t* priority = mod_table ? toml_integer(*mod_table, "priority") : nullptr;
    NativeModInput mod;
    // The mod's own priority is the default for its injections, and 0 stands in when it has none.
    // With priority 5 in [mod], an entry without one gets 5 and an entry with 2 keeps 2.
    if (const auto* injections = document.find("injection"); injections && injections->kind == Toml::Kind::Array)
        for (const auto& entry : injections->items)
            if (auto hook = read_injection_summary(entry, priority ? *priority : 0)) mod.hooks.push_back(std::move(*hook));
    if (const auto* api = document.find("api")) {
        TORVANE_TRY_ASSIGN(auto crate_dir, checked_api_path(*api, folder, shown));
        mod.crate_dir = std::move(crate_dir);
    }
    // A top-level key outside these four marks the mod as work for the mixins tool. A manifest
    // with just [mod] and [api] leaves the flag false, while one more table such as `injection`
    // sets it.
    mod.mixin = std::any_of(document.entries.begin(), document.entries.end(), [](const torvane_toml::Entry& entry) {
        return entry.key != "mod" && entry.key != "compatibility" && entry.key != "api" && entry.key != "dependencies";
    });
    // The listing itself is dropped; the call is made so that a folder whose sources cannot be
    // listed fails here.
    TORVANE_TRY(list_source_files(folder, mod.crate_dir));
    const auto* id = mod_table ? toml_text(*mod_table, "id") : nullptr;
    if (!id) return base::fail(fmt::format("{} has no [mod] id.", shown));
    if (!is_native_mod_id(*id))
        return base::fail(fmt::format("{}: invalid mod id {}", shown, torvane_mods::string_literal(*id)));
    // `mod_table` cannot be null from here on, since an id was found in it.
    const auto* version = toml_text(*mod_table, "version");
    if (!version) return base::fail(fmt::format("{} has no [mod] version.", shown));
    if (const auto* compatibility = document.find("compatibility"))
        mod.pinned_revision = optional_text(*compatibility, "torvane_revision");
    mod.id = *id;
    mod.version = *version;
    mod.folder = folder;
    mod.mixins = std::move(mixins);
    return mod;
}

// The mixin manifest wins when both are there. An empty result means neither manifest exists; a
// manifest that exists but is broken gives an error instead.
base::Result<std::optional<NativeModInput>> read_native_mod_folder(const fs::path& folder) {
    if (present(folder / mixin_manifest_file)) {
        TORVANE_TRY_ASSIGN(auto mod, read_mixin_manifest(folder));
        return std::optional<NativeModInput>(std::move(mod));
    }
    if (!present(folder / bundle_manifest_file)) return std::optional<NativeModInput>();
    TORVANE_TRY_ASSIGN(auto mod, read_bundle(folder));
    return std::optional<NativeModInput>(std::move(mod));
}

base::Result<std::vector<NativeModInput>> find_native_mod_root(const fs::path& folder) {
    TORVANE_TRY_ASSIGN(auto itself, read_native_mod_folder(folder));
    if (itself) return std::vector<NativeModInput>{std::move(*itself)};
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error)
        return base::fail(fmt::format("Could not read {}: {}", base::display(folder), base::system_text(error.value())));
    auto entries = platform::subfolder_paths(std::move(listing));
    // Directory listings come in no set order, so sorting keeps the build order the same from run
    // to run.
    std::sort(entries.begin(), entries.end());
    std::vector<NativeModInput> mods;
    for (const auto& entry : entries) {
        // One broken mod fails the whole search, while subfolders without a manifest are skipped.
        TORVANE_TRY_ASSIGN(auto mod, read_native_mod_folder(entry));
        if (mod) mods.push_back(std::move(*mod));
    }
    if (mods.empty())
        return base::fail(fmt::format("{} holds no native mod ({} or {}).", base::display(folder), mixin_manifest_file,
                                      bundle_manifest_file));
    return mods;
}

}  // namespace native_mods
