/*
 * Measures and empties cargo's output folders, and works out the key under which a patched source
 * is kept. The report, the trim and the step after a build all go through one sweep, which locks,
 * measures and lists both profile folders before it deletes from either. The report takes the
 * build lock itself, while trim_after_build counts on its caller holding it. The key is a hash fed
 * field by field in a fixed order, and it names the folder that touch_patched_source marks as used
 * before it prunes the others.
 */
#include "native_mods/build_cache.hpp"

#include <array>
#include <vector>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "native_mods/build_lock.hpp"
#include "native_mods/cache_order.hpp"
#include "native_mods/crate_download.hpp"
#include "native_mods/source_listing.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/walk.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view data_folder = "data";

NativeCacheError io_text(std::string text) { return {NativeCacheError::Io{std::move(text)}}; }
NativeCacheError io(const std::error_code& ec) { return io_text(base::system_text(ec.value())); }
// A nonzero OS code is shown as the system's text alone, without what the error's own message
// adds; code 0 has no such text, so the message is used.
NativeCacheError io(const base::Error& error) {
    return io_text(error.os_code() ? base::system_text(error.os_code()) : error.message());
}

// The cleanup only walks paths that are their own canonical form, so no link
// on the way can lead it elsewhere.
CacheResult<void> require_canonical(const fs::path& path) {
    std::error_code ec;
    const auto canonical = fs::canonical(path, ec);
    // canonical() needs the path to exist, so a missing one ends here as Io and not as
    // UnexpectedEntry.
    if (ec) return base::unexpected(io(ec));
    // canonical() gives an absolute path, so a relative one is refused even when no link lies on
    // it.
    if (canonical.lexically_normal() != path.lexically_normal())
        return base::unexpected(NativeCacheError{NativeCacheError::UnexpectedEntry{path}});
    return {};
}

// Each field goes in behind its length, so "ab" then "c" hashes differently from "a" then "bc".
// The length is written low byte first by shifting, whatever the machine's byte order: for "file"
// that is 4 and seven zero bytes, then the four letters.
void feed(platform::digest::Hasher& hasher, std::string_view field) {
    std::array<std::uint8_t, 8> length{};
    auto n = static_cast<std::uint64_t>(field.size());
    for (auto& byte : length) {
        byte = static_cast<std::uint8_t>(n & 0xff);
        n >>= 8;
    }
    hasher.update(std::span<const std::uint8_t>(length));
    hasher.update(field);
}

std::string shown(const base::Error& error) { return error.message(); }

// Whole components: a/bc does not lie under a/b. The listing's paths are
// below the canonical mod folder, as the crate folder is.
bool under(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;
        // Running out of inner first means it lies above outer, so a is not under a/b. Equal paths
        // count as under.
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

// Works in two passes, so a second profile that is Busy or cannot be measured stops the sweep
// while the first is still untouched. A failure during the second pass leaves the entries before
// it already removed.
CacheResult<std::uint64_t> sweep_native_target(const fs::path& native_dir, std::optional<std::uint64_t> limit,
                                               bool clear) {
    // Just an error stops here; the answer itself is not looked at. A native_dir that is not there
    // therefore fails at the canonical check below, while a missing target counts as 0 bytes.
    if (auto checked = metadata_of_kind(native_dir, true); !checked) return base::unexpected(checked.error());
    if (auto canonical = require_canonical(native_dir); !canonical) return base::unexpected(canonical.error());
    const auto target = native_dir / "target";
    auto present = metadata_of_kind(target, true);
    if (!present) return base::unexpected(present.error());
    if (!*present) return 0;
    if (auto canonical = require_canonical(target); !canonical) return base::unexpected(canonical.error());

    // Declared outside the loop so that the locks outlast the measuring and still stand while the
    // entries are removed.
    std::vector<platform::LockFile> cargo_locks;
    std::vector<fs::path> entries;
    std::uint64_t total = 0;
    for (const char* name : {"fast", "release"}) {
        const auto profile = target / name;
        auto there = metadata_of_kind(profile, true);
        if (!there) return base::unexpected(there.error());
        if (!*there) continue;
        if (auto canonical = require_canonical(profile); !canonical) return base::unexpected(canonical.error());
        const auto lock_path = profile / ".cargo-lock";
        if (auto checked = metadata_of_kind(lock_path, false); !checked) return base::unexpected(checked.error());
        auto lock = platform::open_locked(lock_path, platform::LockMode::Exclusive);
        if (!lock) {
            if (platform::lock_would_block(lock.error())) return base::unexpected(NativeCacheError{NativeCacheError::Busy{}});
            return base::unexpected(io(lock.error()));
        }
        cargo_locks.push_back(std::move(*lock));
        auto folder = platform::Folder::open(profile);
        if (!folder) return base::unexpected(io(folder.error()));
        auto names = folder->names();
        if (!names) return base::unexpected(io(names.error()));
        for (const auto& entry : *names) {
            // Deleting the lock file would let another cargo create and lock a new one while this
            // lock is held on the old, so it is neither counted nor listed.
            if (entry == ".cargo-lock") continue;
            auto size = build_cache_entry_size(profile / entry);
            if (!size) return base::unexpected(size.error());
            // Adds without wrapping: with total at UINT64_MAX - 5 and a size of 10, 10 is more
            // than the 5 left, so the total stays at UINT64_MAX. A wrapped total would look small
            // and pass under the limit.
            total = *size > UINT64_MAX - total ? UINT64_MAX : total + *size;
            entries.push_back(profile / entry);
        }
    }
    if (!clear) return total;
    // A size equal to the limit is kept. With a limit of 100, 100 bytes give 0, and 101 bytes
    // empty both profiles, not just the one byte too many.
    if (limit && total <= *limit) return 0;
    const auto built = native_dir / "built.json";
    // Looked at before the first removal, so something unexpected in its place stops the sweep
    // with the compiled output still whole.
    auto built_there = metadata_of_kind(built, false);
    if (!built_there) return base::unexpected(built_there.error());
    for (const auto& entry : entries) {
        // The earlier checks covered the folders above; this one covers the entry itself. An entry
        // that is a link resolves to another path and ends the sweep as UnexpectedEntry.
        if (auto canonical = require_canonical(entry); !canonical) return base::unexpected(canonical.error());
        std::error_code ec;
        fs::remove_all(entry, ec);  // a link is removed as itself, never followed
        if (ec) return base::unexpected(io(ec));
    }
    // Goes last, so a sweep that fails partway through the entries leaves it in place.
    if (*built_there) {
        std::error_code ec;
        fs::remove(built, ec);
        if (ec) return base::unexpected(io(ec));
    }
    return total;
}

CacheResult<std::uint64_t> trim_native_cache(const fs::path& native_dir, std::uint64_t limit) {
    // The sweep would read a limit of 0 as "empty whatever is there", so the setting's 0 has to be
    // caught before it.
    if (limit == 0) return 0;
    return sweep_native_target(native_dir, limit, true);
}

std::uint64_t native_cache_limit(std::optional<std::uint64_t> gib) {
    const auto value = gib.value_or(30);
    // The shift multiplies by 2^30, so 30 gives 32212254720 bytes, but 2^34 would reach 2^64 and
    // wrap to 0. UINT64_MAX works as no limit because the sweep's total cannot exceed it.
    if (value >= (1ull << 34)) return UINT64_MAX;
    return value << 30;
}

CacheResult<NativeCacheReport> native_cache_report(const fs::path& build_root, bool clear,
                                                   std::optional<std::uint64_t> gib) {
    auto lock = take_native_build_lock(build_root);
    if (!lock) return base::unexpected(lock.error());
    NativeCacheReport report{.path = build_root / "native" / "target", .limit_gib = gib.value_or(30)};
    // Measured first in either case, so `bytes` is the size before any clearing. The clearing
    // sweep then measures again for itself, as cargo's locks are not held between the two.
    auto bytes = sweep_native_target(lock->native_dir, std::nullopt, false);
    if (!bytes) return base::unexpected(bytes.error());
    report.bytes = *bytes;
    if (clear) {
        // No limit is passed, so clearing on request ignores the setting; limit_gib is just
        // reported.
        auto cleared = sweep_native_target(lock->native_dir, std::nullopt, true);
        if (!cleared) return base::unexpected(cleared.error());
        report.cleared_bytes = *cleared;
    }
    release_file_lock(*lock);
    return report;
}

void trim_after_build(const fs::path& build_root, const fs::path& native_dir, std::optional<std::uint64_t> gib) {
    auto cleared = trim_native_cache(native_dir, native_cache_limit(gib));
    if (!cleared) {
        log_build_warning(build_root, cleared.error().display());
        return;
    }
    // 0 stands for trimming turned off, for a size within the limit and for nothing to clear
    // alike, and none of them is worth a log line.
    if (*cleared == 0) return;
    // The build itself has succeeded: a log that cannot be written is no reason to say otherwise.
    (void)append_build_log_line(
        build_root, i18n::translate_with("Cleared {bytes} bytes of native build cache. The next changed build will "
                                         "compile from scratch.",
                                         {{"bytes", fmt::format("{}", *cleared)}}));
}

// The order of `mods` is part of the key: the same mods in another order give another key. A file
// that cannot be read or a manifest that does not parse fails the whole key, so no key stands for
// a partial input.
base::Result<std::string> patched_source_key(std::string_view game_revision, std::string_view mixins_revision,
                                             shared_enums::Profile profile, std::span<const NativeModInput> mods) {
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    // A change to one of these literals or to their order changes every key, and patched sources
    // kept under the old keys are no longer found.
    for (std::string_view field : {std::string_view("trait-injection-v3"), game_revision, mixins_revision,
                                   std::string_view(profile == shared_enums::Profile::Release ? "release" : "fast"),
                                   std::string_view("torvane-client/mods"), pinned_rust_version})
        feed(hasher, field);
    for (const auto& mod : mods) {
        // The "bundle" and "file" markers show where a mod and a file begin, so the last file of
        // one mod cannot pass for part of the next.
        feed(hasher, "bundle");
        feed(hasher, mod.id);
        std::optional<fs::path> crate;
        if (mod.crate_dir) {
            std::error_code ec;
            crate = fs::canonical(mod.folder / *mod.crate_dir, ec);
            if (ec) return base::fail(base::system_text(ec.value()));
        }
        const auto manifest_path = mod.folder / "torvane-mixin.toml";
        auto text = platform::read_text(manifest_path);
        if (!text) return base::fail(shown(text.error()));
        auto manifest = torvane_toml::parse(*text);
        if (!manifest) return base::fail(fmt::format("{}: {}", base::display(manifest_path), manifest.error().message()));
        // Starts true for a mod with a crate. One manifest value that overlaps the crate folder,
        // or a data folder that does, turns it off and brings all the crate's files into the key.
        // The "api" entry is not consulted.
        bool leave_crate_out = crate.has_value();
        if (crate) {
            std::error_code ec;
            const auto base_folder = fs::canonical(mod.folder, ec);
            for (const auto& entry : manifest->entries)
                if (entry.key != "api" && !ec && toml_value_overlaps_path(entry.get(), base_folder, *crate))
                    leave_crate_out = false;
            // The mod's data folder counts as a path its manifest names.
            torvane_toml::Value data;
            data.kind = torvane_toml::Value::Kind::String;
            data.text = std::string(data_folder);
            if (!ec && toml_value_overlaps_path(data, base_folder, *crate)) leave_crate_out = false;
        }
        TORVANE_TRY_ASSIGN(auto files, list_source_files(mod.folder, mod.crate_dir));
        for (const auto& file : files) {
            // An edit to these files alone leaves the key as it was, so the same patched source is
            // found again.
            if (leave_crate_out && under(file.abs, *crate)) continue;
            auto bytes = platform::read_bytes(file.abs, UINT64_MAX);
            if (!bytes) return base::fail(shown(bytes.error()));
            feed(hasher, "file");
            feed(hasher, file.rel);
            feed(hasher, *bytes);
        }
    }
    return hasher.finish_hex();
}

fs::path patched_source_entry(const fs::path& native_dir, std::string_view key) {
    return native_dir / "patched" / std::string(key);
}

base::Result<void> touch_patched_source(const fs::path& native_dir, std::string_view key) {
    const auto entry = patched_source_entry(native_dir, key);
    std::error_code ec;
    fs::create_directories(entry, ec);
    if (ec) return base::fail(base::path_error_text(entry, ec.value()));
    auto log = platform::open_log(entry / ".last-used");  // created or emptied: its time is now
    if (!log) return base::fail(std::move(log).error());
    // The listing is finished before anything is removed, since deleting while iterating leaves it
    // open what the iterator still returns.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(native_dir / "patched", ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec) return base::fail(base::path_error_text(native_dir / "patched", ec.value()));
    sort_build_cache_entries(key, entries);
    // The first three places after sorting stay: the entry for `key` and two others. With five
    // entries, those at 3 and 4 are removed.
    for (std::size_t i = 3; i < entries.size(); ++i) {
        fs::remove_all(entries[i], ec);
        if (ec) return base::fail(base::path_error_text(entries[i], ec.value()));
    }
    return {};
}

}  // namespace native_mods
