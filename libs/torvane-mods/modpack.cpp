/*
 * Reads a modpack archive, decides which of its files may be placed in a game folder, and places
 * them. Reading checks the manifest first, because the list of mods in it decides which override
 * paths are allowed, and then goes through every entry by name and declared size. Extraction
 * starts with that same reading, so nothing is written for a pack that fails it. It then works in
 * two phases, writing all files under temporary names and renaming them afterwards, and counts the
 * real bytes against the same limits.
 */
#include "torvane-mods/modpack.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fmt/format.h>

#include "platform/part_file.hpp"
#include "base/utf8.hpp"
#include "platform/walk.hpp"
#include "torvane-mods/index.hpp"
#include "torvane-mods/quoted.hpp"
#include "torvane-mods/path_parts.hpp"
#include "torvane-mods/zip.hpp"

namespace torvane_mods::modpack {

namespace {

using base::fail;
constexpr std::string_view prefix = "overrides/";
constexpr std::string_view mod_data = ".torvane-mod-data";

constexpr auto split = detail::split_path;

// Refusing a leading dot rules out "." and ".." as well as hidden names, and the character list
// leaves out both slashes and the colon, so a name can't lead to another folder.
bool plain_name(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '+' ||
               c == '-' || c == '.' || c == '_';
    });
}

// The number of path parts picks the rule. A mod's data needs at least four:
// "torvane-mods/.torvane-mod-data/gems/a.txt" passes if the manifest lists gems, while the same
// path ending at gems has three and is refused. The data folder is compared exactly, since
// plain_name would refuse its leading dot.
bool override_allowed(std::string_view path, const Manifest& manifest) {
    auto parts = split(path);
    if (parts.size() == 1) return path == "options.txt" || path == "torvane-graphics.txt" || path == "torvane-extras.txt";
    if (parts.size() == 2) return parts[0] == "resourcepacks" && plain_name(parts[1]) && parts[1].ends_with(".zip");
    if (parts.size() < 4 || parts[0] != "torvane-mods" || parts[1] != mod_data) return false;
    bool listed = std::any_of(manifest.mods.begin(), manifest.mods.end(), [&](const PackMod& m) { return m.id == parts[2]; });
    return listed && std::all_of(parts.begin() + 3, parts.end(), plain_name);
}

base::Result<Archive> open_archive(const std::filesystem::path& path) {
    auto archive = Archive::open(path);
    if (!archive && !archive.error().os_code()) return fail(archive.error());
    return archive;
}

// The parent folders of an override, made where missing, each reached without
// following a link.
base::Result<platform::Folder> parent_folder(const std::filesystem::path& destination,
                                                 const std::vector<std::string_view>& parts) {
    TORVANE_TRY_ASSIGN(auto folder, platform::Folder::open(destination, true));
    // The loop stops before the last part, which is the file's own name. For "options.txt" it
    // doesn't run at all and the destination itself is returned.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        TORVANE_TRY_ASSIGN(auto info, folder.entry(parts[i]));
        if (info.kind == platform::EntryKind::Missing) TORVANE_TRY(folder.make_folder(parts[i], 0755));
        TORVANE_TRY_ASSIGN(folder, folder.open_folder(parts[i]));
    }
    return folder;
}

}  // namespace

base::Result<Manifest> parse_modpack_manifest(std::string_view text) { return torvane_toml::decode<Manifest>(text); }

base::Result<Manifest> check_modpack_manifest(std::string_view text) {
    auto decoded = parse_modpack_manifest(text);
    if (!decoded) return fail(fmt::format("{}: {}", manifest_file, decoded.error().message()));
    const Manifest& m = *decoded;
    // The format comes before the other value rules, so a pack of another format is told so rather
    // than blamed for its id or mods.
    if (m.format != 1) return fail(fmt::format("{}: format {}; this Torvane reads 1", manifest_file, m.format));
    if (!is_valid_mod_id(m.id))
        return fail(fmt::format("{}: id {} is not [a-z0-9_]{{1,64}}", manifest_file, string_literal(m.id)));
    for (std::size_t i = 0; i < m.mods.size(); ++i) {
        const auto& mod = m.mods[i];
        if (!is_valid_mod_id(mod.id) || !is_lower_hex_sha256(mod.sha256) || mod.version.empty())
            return fail(fmt::format("{}: mod {} needs an id, a version and a lowercase hex sha256", manifest_file,
                                    string_literal(mod.id)));
        // Each mod is compared with those before it, so an id stands for one version and one
        // digest in the pack.
        for (std::size_t j = 0; j < i; ++j)
            if (m.mods[j].id == mod.id) return fail(fmt::format("{}: mod {} is listed twice", manifest_file, mod.id));
    }
    return std::move(*decoded);
}

base::Result<ModpackArchive> read_modpack_archive(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto archive, open_archive(path));
    const auto missing = fmt::format("{}: missing", manifest_file);
    auto at = archive.find(manifest_file);
    if (!at) return fail(missing);
    // An entry that cannot be opened (encrypted, damaged) is no manifest either.
    auto entry = archive.open_entry(*at);
    if (!entry) return fail(missing);
    auto text = entry->read(1024 * 1024);
    if (!text) return fail(fmt::format("{}: {}", manifest_file, text.error().message()));
    if (!base::is_utf8(*text)) return fail(fmt::format("{}: stream did not contain valid UTF-8", manifest_file));
    TORVANE_TRY_ASSIGN(auto checked, check_modpack_manifest(*text));
    ModpackArchive out{std::move(checked), {}};
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < archive.count(); ++i) {
        // Where the directory says an entry starts, its local header must be.
        TORVANE_TRY(archive.locate_local_header(i));
        TORVANE_TRY_ASSIGN(auto name, archive.name(i));
        // Folder entries are passed over without a check and are not listed; extraction makes the
        // folders it needs from the paths of the files.
        if (name == manifest_file || name.ends_with('/') || name.ends_with('\\')) continue;
        if (!name.starts_with(prefix))
            return fail(fmt::format("{}: a modpack holds only {} and overrides/", name, manifest_file));
        std::string rest = name.substr(prefix.size());
        if (!override_allowed(rest, out.manifest))
            return fail(fmt::format("overrides/{}: only options.txt, torvane-graphics.txt, torvane-extras.txt, "
                                    "resourcepacks/<name>.zip and torvane-mods/{}/<a listed mod>/ may be overridden",
                                    rest, mod_data));
        // This is only the size the archive claims, good for refusing a pack early. Extraction
        // counts the bytes it really gets.
        auto size = archive.declared_size(i);
        if (size > max_override_size) return fail(fmt::format("{} is over 64 MiB", name));
        total += size;
        out.overrides.push_back(std::move(rest));
    }
    if (total > max_overrides_size) return fail("overrides are over 256 MiB");
    // Extraction writes, renames and reports the files in this order, whatever their order in the
    // archive.
    std::sort(out.overrides.begin(), out.overrides.end());
    return out;
}

base::Result<std::vector<std::filesystem::path>> extract_modpack_overrides(const std::filesystem::path& path,
                                                                               const std::filesystem::path& destination) {
    // Every name is checked and every declared size added up here, before the first folder or file
    // is made.
    TORVANE_TRY_ASSIGN(auto pack, read_modpack_archive(path));
    TORVANE_TRY_ASSIGN(auto archive, open_archive(path));
    // Written in full before anything is placed; a part file still held when
    // this returns early is removed by its destructor.
    std::vector<std::pair<platform::PartFile, std::filesystem::path>> written;
    std::vector<char> buffer(64 * 1024);
    std::uint64_t total = 0;
    std::size_t serial = 0;
    for (const auto& rest : pack.overrides) {
        auto at = archive.find(std::string(prefix) + rest);
        if (!at) return fail(fmt::format("{}: not found in the archive", rest));
        auto entry = archive.open_entry(*at);
        if (!entry) return fail(fmt::format("{}: {}", rest, entry.error().message()));
        auto parts = split(rest);
        auto folder = parent_folder(destination, parts);
        if (!folder) return fail(folder.error());
        // The path comes from the opened parent folder, and both the temporary and the final
        // rename use it.
        auto target = folder->path() / std::string(parts.back());
        // The file's own failures name the file the player gets, not its temporary.
        auto at_target = [&](const base::Error& error) {
            if (error.os_code()) return base::file_error(target, error.os_code());
            return base::Error(fmt::format("{}: {}", base::display(target), error.message()));
        };
        // A folder in a file's place would refuse the rename only after the
        // earlier files had replaced the player's own: refused before any is placed.
        if (auto info = folder->entry(parts.back()); info && info->kind == platform::EntryKind::Folder)
            return fail(base::file_error(target, EISDIR));
        // The temporary sits beside its target, so the rename stays within one folder. The first
        // file, if it is options.txt, goes to ".options.txt.tvpack-0.tmp". The serial keeps
        // temporaries apart, and the leading dot keeps them clear of overrides, whose file names
        // can't start with one.
        auto temp = folder->path() / fmt::format(".{}.tvpack-{}.tmp", std::string(parts.back()), serial++);
        auto part = platform::PartFile::create(temp);
        if (!part) return fail(at_target(part.error()));
        // Streamed through the cap of the limit plus one byte, whatever the entry declares.
        std::uint64_t copied = 0;
        while (copied <= max_override_size) {
            // The extra byte tells a file at the limit from one over it. With 67108864 bytes
            // copied, want is 1: reading nothing ends the loop and the file is accepted, while one
            // more byte makes 67108865 and fails below.
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), max_override_size + 1 - copied));
            auto got = entry->read_some(buffer.data(), want);
            if (!got) return fail(at_target(got.error()));
            if (*got == 0) break;
            if (auto wrote = part->write({buffer.data(), *got}); !wrote) return fail(at_target(wrote.error()));
            copied += *got;
        }
        if (copied > max_override_size) return fail(fmt::format("{} is over 64 MiB", rest));
        total += copied;
        // Checked after each file, so at most 256 MiB plus one file of 64 MiB is written before
        // the pack is refused.
        if (total > max_overrides_size) return fail("overrides are over 256 MiB");
        // Holding the part file here keeps its temporary alive until the second phase.
        written.emplace_back(std::move(*part), target);
    }
    std::vector<std::filesystem::path> placed;
    // Only renames are left by now, so a damaged entry, a size limit or a failed write can't stop
    // the work between two placed files.
    for (auto& [part, target] : written) {
        TORVANE_TRY(part.move_to(target));
        placed.push_back(target);
    }
    return placed;
}

}  // namespace torvane_mods::modpack
