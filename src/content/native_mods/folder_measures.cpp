/*
 * Measures and checks file-system entries, and tests whether paths written in a TOML value touch a
 * given path. Both entry functions look at the entry's kind before using it, so a link is refused
 * rather than followed, and they report failures as a `NativeCacheError`, which `display` turns
 * into translated text. The overlap test has no error result: a path that cannot be resolved
 * counts as no overlap.
 */
#include "native_mods/folder_measures.hpp"

#include "base/error.hpp"
#include "i18n/i18n.hpp"
#include "platform/walk.hpp"

namespace native_mods {
namespace {

// An OS code of zero means the error has no system cause, so its own message is used instead.
NativeCacheError io(const base::Error& error) {
    return {NativeCacheError::Io{error.os_code() ? base::system_text(error.os_code()) : error.message()}};
}
NativeCacheError unexpected_entry(const std::filesystem::path& path) {
    return {NativeCacheError::UnexpectedEntry{path}};
}

// Whole components from the front: a/b lies under a, a/bc does not lie under a/b.
bool at_or_under(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        // `inner` running out first means it is the shorter path: a is not under a/b, while a/b is
        // under itself.
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

std::string NativeCacheError::display() const {
    if (std::holds_alternative<Busy>(value))
        return std::string(i18n::translate("A native build or cache cleanup is running. Try again when it finishes."));
    if (const auto* entry = std::get_if<UnexpectedEntry>(&value))
        return i18n::translate_with("Refusing native cache cleanup at an unexpected file or link: {path}",
                                    {{"path", base::display(entry->path)}});
    return i18n::translate_with("Could not access the native build cache: {error}", {{"error", std::get<Io>(value).error}});
}

CacheResult<std::uint64_t> build_cache_entry_size(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    if (!info) return base::unexpected(io(info.error()));
    // 2 is the system's file-not-found code. An entry that vanishes after its folder was listed
    // also ends here, and fails the whole measure.
    if (info->kind == platform::EntryKind::Missing)
        return base::unexpected(NativeCacheError{NativeCacheError::Io{base::system_text(2)}});
    if (info->kind == platform::EntryKind::Link) return base::unexpected(unexpected_entry(path));
    if (info->kind != platform::EntryKind::Folder) return info->size;
    auto folder = platform::Folder::open(path);
    if (!folder) return base::unexpected(io(folder.error()));
    auto names = folder->names();
    if (!names) return base::unexpected(io(names.error()));
    std::uint64_t total = 0;
    for (const auto& name : *names) {
        auto size = build_cache_entry_size(path / name);
        // The first failure below ends the sum, so a partial total is never returned.
        if (!size) return size;
        // The room left is compared before adding, because unsigned addition would wrap: with
        // `total` 5 below the maximum and a size of 10, 10 > 5 gives the maximum.
        total = *size > UINT64_MAX - total ? UINT64_MAX : total + *size;
    }
    return total;
}

CacheResult<std::optional<platform::EntryInfo>> metadata_of_kind(const std::filesystem::path& path, bool folder) {
    auto info = platform::entry_info(path);
    if (!info) return base::unexpected(io(info.error()));
    if (info->kind == platform::EntryKind::Missing) return std::optional<platform::EntryInfo>{};
    // A folder where a file was asked for, or the reverse, is refused just like a link; absence
    // was already answered above as an empty optional, not an error.
    if (info->kind == platform::EntryKind::Link || (info->kind == platform::EntryKind::Folder) != folder)
        return base::unexpected(unexpected_entry(path));
    return std::optional<platform::EntryInfo>{*info};
}

bool toml_value_overlaps_path(const torvane_toml::Value& value, const std::filesystem::path& base,
                              const std::filesystem::path& path) {
    using Kind = torvane_toml::Value::Kind;
    switch (value.kind) {
        case Kind::String: {
            std::error_code ec;
            // `canonical` needs an existing target, so text that names nothing on disk sets `ec`
            // and gives false. An absolute text replaces `base` in the join. `path` itself is
            // compared as passed, so it has to be canonical already for a match.
            const auto canonical = std::filesystem::canonical(base / value.text, ec);
            return !ec && (at_or_under(canonical, path) || at_or_under(path, canonical));
        }
        case Kind::Array:
            for (const auto& item : value.items)
                if (toml_value_overlaps_path(item, base, path)) return true;
            return false;
        case Kind::Table:
            for (const auto& entry : value.entries)
                if (toml_value_overlaps_path(entry.get(), base, path)) return true;
            return false;
        default: return false;
    }
}

}  // namespace native_mods
