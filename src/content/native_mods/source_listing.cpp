/*
 * Lists a mod's files in a fixed order and hashes them, alone for a mod's digest or after the
 * build's settings for a build tag. A recursive walk gathers the files, the listing sorts them,
 * and the hashing helpers then feed them one by one into a SHA-256 hasher. The result depends on
 * the order of everything fed, so moving or rewording a fed value changes the tags and digests
 * built from it.
 */
#include "native_mods/source_listing.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/walk.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

// What one recursive walk shares between its levels: the folder to leave out, if there is one, and
// the files found so far.
struct Walk {
    std::optional<fs::path> excluded;
    std::vector<SourceFile> found;
};

// Goes depth first and adds to `state.found` in the order the names come; the caller sorts
// afterwards. `rel` is empty at the root, so a file there is listed as "a.rs" and not "/a.rs".
base::Result<void> walk(const platform::Folder& folder, const std::string& rel, Walk& state) {
    TORVANE_TRY_ASSIGN(auto names, folder.names());
    for (const auto& name : names) {
        auto info = folder.entry(name);
        if (!info) continue;  // an entry that cannot be read is passed over
        const fs::path abs = folder.path() / name;
        const std::string child = rel.empty() ? name : rel + "/" + name;
        // This comes before the check for the left-out folder, so a link standing in that folder's
        // place fails the listing too. Links inside the left-out folder are not met, because it is
        // not opened.
        if (info->kind == platform::EntryKind::Link)
            return base::fail(fmt::format("{} is a link: copy the file instead.", base::display(abs)));
        if (info->kind == platform::EntryKind::Folder) {
            if (state.excluded && abs == *state.excluded) continue;
            TORVANE_TRY_ASSIGN(auto sub, folder.open_folder(name));
            TORVANE_TRY(walk(sub, child, state));
            continue;
        }
        state.found.push_back(SourceFile{child, abs});
    }
    return {};
}

// Writes the lowest byte first whatever the machine's own byte order, so the digest is the same
// across platforms: 258 becomes 02 01 00 00 00 00 00 00.
void feed_u64(platform::digest::Hasher& hasher, std::uint64_t n) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(n >> (8 * i));
    hasher.update(std::span<const std::uint8_t>(bytes));
}

// Each file's relative path, its length and its bytes, one file in memory at a time.
base::Result<void> feed_files(platform::digest::Hasher& hasher, const std::vector<SourceFile>& files) {
    for (const auto& file : files) {
        TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(file.abs, std::numeric_limits<std::uint64_t>::max()));
        // The relative path is hashed and not the absolute one, so the same tree in another place
        // gives the same digest. The length goes in before the bytes to mark where this file ends
        // and the next path begins.
        hasher.update(file.rel);
        feed_u64(hasher, bytes.size());
        hasher.update(bytes);
    }
    return {};
}

// Ends each text with a NUL byte, so that "ab" then "c" hashes differently from "a" then "bc". The
// view needs its explicit length of 1, since one made from the bare literal would stop at the NUL
// and be empty.
void feed_text(platform::digest::Hasher& hasher, std::string_view text) {
    hasher.update(text);
    hasher.update(std::string_view("\0", 1));
}

base::Result<std::string> digest_of(const fs::path& root, const std::optional<std::string>& crate_dir) {
    TORVANE_TRY_ASSIGN(auto files, list_source_files(root, crate_dir));
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    TORVANE_TRY(feed_files(hasher, files));
    return hasher.finish_hex();
}

}  // namespace

base::Result<std::vector<SourceFile>> list_source_files(const fs::path& root, const std::optional<std::string>& crate_dir) {
    std::error_code error;
    const fs::path canonical_root = fs::canonical(root, error);
    if (error) return base::fail(base::file_error(root, error.value()));
    Walk state;
    if (crate_dir) {
        auto crate = fs::canonical(canonical_root / *crate_dir, error);
        if (error) return base::fail(base::Error(base::system_text(error.value()), error.value()));
        // "target" is added after canonicalising, because `fs::canonical` fails on a path that
        // does not exist and a mod not built yet has no such folder. The walk compares whole
        // paths, so this one starts from the canonical root as well.
        state.excluded = crate / "target";
    }
    TORVANE_TRY_ASSIGN(auto folder, platform::Folder::open(canonical_root, true));
    TORVANE_TRY(walk(folder, "", state));
    // Folder order differs between file systems, and the digests need one order. The comparison is
    // of the full relative path: "src-x/a" comes before "src/a", as "-" is a lower byte than "/".
    std::sort(state.found.begin(), state.found.end(), [](const SourceFile& a, const SourceFile& b) {
        return a.rel != b.rel ? a.rel < b.rel : a.abs < b.abs;
    });
    return std::move(state.found);
}

base::Result<std::string> native_build_tag(std::string_view game_rev, std::string_view mixins_rev,
                                           shared_enums::Profile profile, bool server,
                                           const std::optional<std::string>& cross_target,
                                           std::span<const NativeModInput> mods) {
    using shared_enums::Profile;
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    feed_text(hasher, mixins_rev);
    feed_text(hasher, profile == Profile::Release ? "release" : "fast");
    if (profile == Profile::Dev) feed_text(hasher, "profile.fast.package.torvane-client.opt-level=0");
    feed_text(hasher, server ? "--no-default-features" : "torvane-client/mods");
    feed_text(hasher, pinned_rust_version);
    feed_text(hasher, game_rev);
    if (cross_target) feed_text(hasher, *cross_target);
    if (server) feed_text(hasher, "server");
    for (const auto& mod : mods) {
        feed_text(hasher, mod.id);
        TORVANE_TRY_ASSIGN(auto files, list_source_files(mod.folder, mod.crate_dir));
        TORVANE_TRY(feed_files(hasher, files));
    }
    const auto digest = hasher.finish();
    // The first 6 digest bytes make the 12 hex digits. `substr` takes a revision shorter than 7
    // characters whole.
    return fmt::format("native-{}-{}", game_rev.substr(0, 7),
                       platform::digest::to_hex(std::span<const std::uint8_t>(digest).first(6)));
}

base::Result<std::string> native_mod_source_digest(const NativeModInput& mod) {
    // A trailing separator survives normalising and leaves an empty file name, so "b/mixins/foo/"
    // is cut to "b/mixins/foo" before its parts are compared.
    fs::path folder = mod.folder.lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();
    const fs::path mixins = folder.parent_path();
    const fs::path bundle = mixins.parent_path();
    std::error_code error;
    // A mod counts as bundled when it lies at <bundle>/mixins/<id>, with its own id as the folder
    // name, and the bundle's manifest is a regular file. A manifest that cannot be examined counts
    // as absent, and the mod's own folder is hashed instead.
    const bool in_bundle = folder.has_parent_path() && mixins.has_parent_path() && mixins.filename() == "mixins" &&
                           folder.filename() == mod.id && fs::is_regular_file(bundle / bundle_manifest_file, error);
    return in_bundle ? digest_of(bundle, std::nullopt) : digest_of(mod.folder, mod.crate_dir);
}

base::Result<std::string> native_mod_digest(const NativeModInput& mod) {
    return digest_of(mod.folder, mod.crate_dir);
}

}  // namespace native_mods
