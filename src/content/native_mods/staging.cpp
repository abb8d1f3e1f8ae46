/*
 * Fills the folders a native build reads from, with two kinds of copy. mirror_dir compares a
 * destination left by an earlier run with its source and rewrites only what differs, while
 * copy_tree_without copies everything below a folder and carries copy_tree, stage_mixin_sources
 * and stage_native_data. Both refuse links instead of following them. Enabled bundles are written
 * out file by file from their archives. staged_mod_id goes the other way and reads a mod's id back
 * out of a path. Nothing is kept in memory between calls, so the folders on disk are the only
 * state.
 */
#include "native_mods/staging.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

#include <fmt/format.h>

#include "native_mods/source_listing.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/folder_lists.hpp"
#include "platform/regular_file.hpp"
#include "platform/walk.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/quoted.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

// Passed to read_bytes as the size cap, so a source file of any length is mirrored.
constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

std::string link_text(const fs::path& path) {
    return fmt::format("{} is a link: copy the file instead.", base::display(path));
}

base::Error system_error(const std::error_code& error) {
    return base::Error(base::system_text(error.value()), error.value());
}

// A parent that already exists is no error, so callers can run this before each write without
// checking first.
base::Result<void> create_parents(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return base::fail(system_error(error));
    return {};
}

// Replaces the file's bytes in place; the write gives it the current time.
base::Result<void> write_over(const fs::path& target, std::string_view bytes) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out || !out.flush()) {
        const int code = errno ? errno : EIO;
        return base::fail(base::file_error(target, code));
    }
    return {};
}

// The copy of a tree, leaving `excluded` (with everything below it) out. Its
// failure is the system's message alone: the callers name the folder.
base::Result<void> copy_tree_without(const fs::path& source, const fs::path& destination,
                                     const std::optional<fs::path>& excluded) {
    std::error_code error;
    fs::create_directories(destination, error);
    if (error) return base::fail(system_error(error));
    // A failed increment also ends the loop, because the iterator then equals `end`. Only the
    // check after the loop tells a complete listing from one that broke off.
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const fs::path from = it->path();
        const fs::path to = destination / from.filename();
        TORVANE_TRY_ASSIGN(auto info, platform::entry_info(from));
        // Checked before the folder case, so a link to a folder fails here and is never descended
        // into, even when it has the excluded path.
        if (info.kind == platform::EntryKind::Link) return base::fail(link_text(from));
        if (info.kind == platform::EntryKind::Folder) {
            // The comparison is on the path's text, not on the file system. The excluded path must
            // therefore be spelled the way the walk spells it: `source` followed by entry names.
            if (excluded && from == *excluded) continue;
            TORVANE_TRY(copy_tree_without(from, to, excluded));
            continue;
        }
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        if (error) return base::fail(system_error(error));
        // The mask drops the file-type bits that a mode can carry and leaves just the permission
        // bits.
        fs::permissions(to, static_cast<fs::perms>(info.mode) & fs::perms::mask, error);
        if (error) return base::fail(system_error(error));
    }
    if (error) return base::fail(system_error(error));
    return {};
}

// A mirrored file is a copy: it carries the source's permission bits, an
// executable script included. Changing them leaves the file's time alone.
base::Result<void> set_mode(const fs::path& target, std::uint32_t mode) {
    std::error_code error;
    fs::permissions(target, static_cast<fs::perms>(mode) & fs::perms::mask, error);
    if (error) return base::fail(base::file_error(target, error.value()));
    return {};
}

// Two pieces of 64 KiB, kept for a whole mirror.
struct Buffers {
    std::vector<char> a = std::vector<char>(64 * 1024);
    std::vector<char> b = std::vector<char>(64 * 1024);
};

// As much of the file as fills the buffer; 0 at its end, none when it fails.
std::optional<std::size_t> fill(int fd, std::vector<char>& buffer, const fs::path& path) {
    // One read may return less than was asked for, so reads repeat until the buffer is full. A
    // count below the buffer's size thus means the end of the file, which lets same_bytes compare
    // counts directly.
    std::size_t got = 0;
    while (got < buffer.size()) {
        auto n = platform::read_some(fd, buffer.data() + got, buffer.size() - got, path);
        if (!n) return std::nullopt;
        if (*n == 0) break;
        got += *n;
    }
    return got;
}

// Whether two files of one size hold the same bytes, compared piece by
// piece with nothing held whole in memory.
bool same_bytes(const fs::path& source, const fs::path& target, Buffers& buffers) {
    // Two files of 150,000 bytes compare as pieces of 65,536, 65,536 and 18,928 bytes, then 0 on
    // both sides gives true. A file that can't be opened or read counts as different, which sends
    // mirror_dir on to its copying path, where a real read error is reported.
    auto a = platform::open_regular(source);
    auto b = platform::open_regular(target);
    if (!a || !b) return false;
    while (true) {
        const auto na = fill(a->get(), buffers.a, source);
        const auto nb = fill(b->get(), buffers.b, target);
        if (!na || !nb || *na != *nb) return false;
        if (*na == 0) return true;
        if (std::memcmp(buffers.a.data(), buffers.b.data(), *na) != 0) return false;
    }
}

// The id is the path component right after `folder`, with either kind of slash and repeated
// slashes accepted. "/w/mods.incoming/abc/src/lib.rs" gives "abc", but "/w/mods.incoming/abc"
// gives none: without a slash after it, the component could be a plain file.
std::optional<std::string> id_after(std::string_view text, std::string_view folder) {
    const auto at = text.find(folder);
    if (at == std::string_view::npos) return std::nullopt;
    auto rest = text.substr(at + folder.size());
    const auto start = rest.find_first_not_of("/\\");
    if (start == std::string_view::npos) return std::nullopt;
    rest = rest.substr(start);
    const auto stop = rest.find_first_of("/\\");
    if (stop == std::string_view::npos || stop == 0) return std::nullopt;
    return std::string(rest.substr(0, stop));
}

}  // namespace

// Both trees are listed before anything is written. Files are then compared, written where needed,
// and finally those found only in the destination's listing are deleted.
base::Result<void> mirror_dir(const fs::path& source, const fs::path& destination) {
    TORVANE_TRY_ASSIGN(auto from, list_source_files(source));
    TORVANE_TRY_ASSIGN(auto at, platform::entry_info(destination));
    if (at.kind == platform::EntryKind::Link) return base::fail(link_text(destination));
    std::vector<SourceFile> existing;
    if (at.kind == platform::EntryKind::Folder) {
        TORVANE_TRY_ASSIGN(auto listed, list_source_files(destination));
        existing = std::move(listed);
    }
    // A binary search, so both listings must be sorted by `rel` in plain byte order. In an
    // unsorted one, files that are present could be missed, then rewritten or deleted.
    auto held = [&](const std::vector<SourceFile>& listing, std::string_view rel) {
        auto it = std::lower_bound(listing.begin(), listing.end(), rel,
                                   [](const SourceFile& file, std::string_view r) { return file.rel < r; });
        return it != listing.end() && it->rel == rel;
    };
    Buffers buffers;
    for (const auto& file : from) {
        const fs::path target = destination / file.rel;
        // Each side's size and mode read once: a size that differs decides at once.
        const auto source_info = platform::entry_info(file.abs);
        if (held(existing, file.rel)) {
            const auto target_info = platform::entry_info(target);
            if (source_info && target_info && source_info->size == target_info->size &&
                same_bytes(file.abs, target, buffers)) {
                // Equal bytes with a different mode need only the mode changed. Going on to the
                // write would give the file a new time and make it look modified.
                if (source_info->mode != target_info->mode) TORVANE_TRY(set_mode(target, source_info->mode));
                continue;
            }
        }
        auto bytes = platform::read_bytes(file.abs, no_limit);
        if (!bytes) {
            if (!platform::read_bytes(target, no_limit)) continue;  // neither side readable: nothing to mirror
            return base::fail(std::move(bytes).error());
        }
        TORVANE_TRY(create_parents(target));
        TORVANE_TRY(write_over(target, *bytes));
        // The mode comes after the write because a file that the stream has just created starts
        // with default permissions.
        if (source_info) TORVANE_TRY(set_mode(target, source_info->mode));
    }
    // This goes through the listing made before the writes, so it looks only at files that were
    // there when the call began.
    for (const auto& file : existing)
        if (!held(from, file.rel)) (void)platform::remove_file(file.abs);
    return {};
}

base::Result<void> copy_tree(const fs::path& source, const fs::path& destination) {
    return copy_tree_without(source, destination, std::nullopt);
}

base::Result<void> stage_mixin_sources(std::span<const NativeModInput> mods, const fs::path& staging) {
    std::error_code error;
    // Starting from an empty folder keeps files of removed or renamed mods out of the build.
    fs::remove_all(staging, error);
    if (error) return base::fail(system_error(error));
    fs::create_directories(staging, error);
    if (error) return base::fail(system_error(error));
    for (const auto& mod : mods) {
        if (!mod.mixin) continue;
        // Resolved so that the paths met in the walk and the excluded path below share one
        // spelling. With a folder reached through a link or "..", the comparison in
        // copy_tree_without would not match and the cargo output would be copied too.
        const fs::path folder = fs::canonical(mod.folder, error);
        if (error) return base::fail(system_error(error));
        std::optional<fs::path> excluded;
        if (mod.crate_dir) {
            auto crate = fs::canonical(folder / *mod.crate_dir, error);
            if (error) return base::fail(system_error(error));
            // Added after resolving the crate folder, since canonical fails on a path that doesn't
            // exist and a crate never built has no such folder.
            excluded = crate / "target";
        }
        TORVANE_TRY(copy_tree_without(folder, staging / mod.id, excluded));
    }
    return {};
}

base::Result<void> stage_native_data(std::span<const NativeModInput> mods, const fs::path& output) {
    for (const auto& mod : mods) {
        if (mod.mixin) continue;
        auto info = platform::entry_info(mod.folder / "data");
        // The data folder is optional: a mod without one is passed over, and so is one whose
        // "data" is a file or a link. A link deeper inside still fails the copy.
        if (!info || info->kind != platform::EntryKind::Folder) continue;
        const fs::path destination = output / "native-data" / mod.id;
        auto copied = copy_tree(mod.folder / "data", destination);
        if (!copied)
            return base::fail(fmt::format("{}: {}", base::display(destination), copied.error().message()));
    }
    return {};
}

void keep_native_mod_archives(std::vector<fs::path>& paths) {
    // The extension starts at the last dot, so "a.tvnmod.part" has ".part" and goes. A file named
    // just ".tvnmod" has no extension at all and goes too.
    std::erase_if(paths, [](const fs::path& path) { return path.extension() != ".tvnmod"; });
}

base::Result<fs::path> unpack_enabled_bundles(const fs::path& instance, const fs::path& native_work,
                                              const ModSwitch& enabled) {
    const fs::path output = native_work / "installed.incoming";
    std::error_code error;
    fs::remove_all(output, error);
    const fs::path bundles = instance / "torvane-native-mods";
    std::vector<fs::path> paths;
    // A bundles folder that is missing or can't be listed leaves `paths` empty, which ends in the
    // "No native mod is turned on" error below.
    if (fs::directory_iterator listing(bundles, error); !error) paths = platform::list_dir_entries(std::move(listing));
    keep_native_mod_archives(paths);
    // Directory order is unspecified; sorting makes the order of unpacking, and which bad bundle
    // gets reported first, the same on each run.
    std::sort(paths.begin(), paths.end());
    std::size_t unpacked = 0;
    for (const auto& path : paths) {
        auto bundle = torvane_mods::read_native_bundle(path);
        if (!bundle) return base::fail(fmt::format("{}: {}", base::display(path), bundle.error().message()));
        const std::string& id = bundle->manifest.id;
        // The id names a folder: it must stay one component.
        if (!is_native_mod_id(id))
            return base::fail(fmt::format("{}: invalid mod id {}", base::display(path), torvane_mods::string_literal(id)));
        // The switch is asked by id, and the id is known only after reading the bundle. An
        // unreadable bundle or one with an invalid id therefore fails the call even if its mod is
        // switched off.
        if (!enabled(id)) continue;
        for (const auto& [name, bytes] : bundle->files) {
            const fs::path target = output / id / name;
            TORVANE_TRY(create_parents(target));
            TORVANE_TRY(platform::write_atomically(target, bytes));
        }
        ++unpacked;
    }
    // Counts bundles, not files, so an enabled bundle that holds no files still counts as
    // unpacked.
    if (unpacked == 0)
        return base::fail(fmt::format("No native mod is turned on in {}: install one from the Mods page first.",
                                      base::display(bundles)));
    return output;
}

std::optional<std::string> staged_mod_id(std::string_view path) {
    if (auto id = id_after(path, "mixins.incoming")) return id;
    return id_after(path, "mods.incoming");
}

}  // namespace native_mods
