/*
 * Brings resource packs into a port in two passes that share one kind of report, keyed by path.
 * The import pass gathers files from a folder or archive into one in-memory PackTree, checks it as
 * a whole, splits it by first path component and hands each group to stage_one_pack. The port pass
 * goes through the files of pack.json, downloading a zip that is absent and hash-checking one that
 * is present. Both begin with the list read from the port, so entries they do not touch carry
 * over.
 */
#include "torvane-port-pack/pack_resources.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/path_steps.hpp"
#include "platform/zip_archive.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/download.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/manifests.hpp"
#include "torvane-port-pack/modpack.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

constexpr std::string_view shaders_pending = "shader-pack conversion is pending";
// The top four bits of a Unix mode give the file type. A symlink with mode 0xA1FF masks to 0xA000,
// which is neither of the two types let through.
constexpr std::uint32_t type_mask = 0xF000, folder_type = 0x4000, regular_type = 0x8000;

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Order matters: collect_archive lets a later prefix replace files of an earlier one. Formats
// other than mrpack get one prefix, read from the archive's manifest.
base::Result<std::vector<std::string>> override_prefixes(const platform::zip::Archive& archive, const Pack& pack) {
    if (pack.format == "mrpack") return std::vector<std::string>{"overrides", "client-overrides"};
    const auto index = archive.find("manifest.json");
    if (!index) return base::fail("manifest.json: no such entry in the archive");
    TORVANE_TRY_ASSIGN(auto entry, archive.open_entry(*index));
    const EntryReader read = entry_reader(entry);
    TORVANE_TRY_ASSIGN(const std::string text, read_entry_text_once(read, archive.declared_size(*index), entry_cap));
    auto manifest = json::parse(without_byte_order_marks(text));
    if (!manifest) return base::fail(json::to_error(manifest.error(), "manifest.json: {}"));
    const json::Value* overrides = manifest->is_object() ? manifest->find("overrides") : nullptr;
    // A manifest that is no object, or whose value is absent or not a string, falls back to
    // "overrides"; {"overrides": "files"} gives "files".
    std::string prefix = overrides && overrides->as_string() ? overrides->as_string()->str() : "overrides";
    // The prefix is archive content, so it obeys the path rules too: "", "../x" and "files/" fail
    // here.
    TORVANE_TRY(check_resource_pack_path(prefix));
    return std::vector<std::string>{std::move(prefix)};
}

// Each prefix fills a tree of its own, so a path repeated inside one prefix is an error, while the
// same path under a later prefix replaces the earlier bytes. The running total in used spans the
// prefixes and still counts bytes that were replaced.
base::Result<void> collect_archive(const fs::path& source, const Pack& pack, PackTree& collected, std::uint64_t& used,
                                   Report& report) {
    TORVANE_TRY(plain_metadata(source));
    TORVANE_TRY_ASSIGN(const platform::zip::Archive archive, open_archive(source));
    TORVANE_TRY_ASSIGN(const auto names, archive_entry_names(archive));
    // The directory lists every header, repeated names too: one name twice
    // could stage either copy.
    std::set<std::string_view> seen;
    for (const std::string& name : names)
        if (!seen.insert(name).second) return base::fail("duplicate ZIP archive entries refused");
    TORVANE_TRY_ASSIGN(const auto prefixes, override_prefixes(archive, pack));
    for (const std::string& prefix : prefixes) {
        PackTree tree;
        const std::string shaders = prefix + "/shaderpacks/", packs = prefix + "/resourcepacks/";
        for (std::uint64_t i = 0; i < names.size(); ++i) {
            const std::string& stored = names[i];
            if (stored.starts_with(shaders))
                report.files.insert_or_assign("shaderpacks/", Outcome{StagingState::unsupported, std::string(shaders_pending)});
            // The slashes are unified only to recognise the folder. An entry stored as
            // overrides\resourcepacks\a.zip matches the prefix, then fails the check on its stored
            // spelling, which forbids backslashes; it is refused rather than skipped.
            std::string name = stored;
            std::replace(name.begin(), name.end(), '\\', '/');
            if (!name.starts_with(packs)) continue;
            std::string_view trimmed = stored;
            while (trimmed.ends_with('/')) trimmed.remove_suffix(1);
            TORVANE_TRY(check_resource_pack_path(trimmed));
            if (const auto mode = archive.unix_mode(i)) {
                const std::uint32_t type = *mode & type_mask;
                if (type != 0 && type != folder_type && type != regular_type)
                    return base::fail(fmt::format("{}: resource-pack symlink refused", stored));
            }
            if (stored.empty() || stored.ends_with('/') || stored.ends_with('\\')) continue;
            // Turns away an entry by its declared size before opening it. add_archive_entry counts
            // the real bytes again, as a header can understate them.
            if (archive.declared_size(i) > pack_budget - std::min(used, pack_budget))
                return base::fail("resource packs exceed 512 MiB");
            TORVANE_TRY_ASSIGN(auto entry, archive.open_entry(i));
            const EntryReader read = entry_reader(entry);
            TORVANE_TRY(add_archive_entry(tree, std::string_view(name).substr(packs.size()), read, used));
        }
        for (auto& [path, bytes] : tree) collected.insert_or_assign(path, std::move(bytes));
    }
    return {};
}

}  // namespace

// No pack is staged until everything has been collected and checked. A stage_one_pack failure
// still ends the call after earlier groups were handed over, and their outcomes are not returned.
base::Result<Report> stage_pack_resource_packs(const fs::path& source, const fs::path& port, const Pack& pack) {
    Report report{read_resource_pack_list(port)};
    PackTree collected;
    std::uint64_t used = 0;
    if (is_folder(source)) {
        TORVANE_TRY(plain_metadata(source));
        TORVANE_TRY_ASSIGN(const fs::path game, find_game_folder(source));
        TORVANE_TRY(plain_metadata(game));
        if (platform::entry_info(game / "resourcepacks").value_or(platform::EntryInfo{}).kind != platform::EntryKind::Missing)
            TORVANE_TRY(collect_pack_tree(game / "resourcepacks", "", collected, used));
        if (fs::exists(game / "shaderpacks"))
            report.files.insert_or_assign("shaderpacks/", Outcome{StagingState::unsupported, std::string(shaders_pending)});
    } else if (pack.format == "mrpack" || pack.format == "curseforge") {
        TORVANE_TRY(collect_archive(source, pack, collected, used, report));
    }
    // Runs on the merged tree because Foo/a.png from one prefix and foo/b.png from another clash
    // only once they are together.
    TORVANE_TRY(check_case_conflicts(collected));
    std::map<std::string, PackTree> groups;
    // Groups files by pack: Foo/a and Foo/b share group Foo, while Bar.zip has no slash and forms
    // its own. The bytes are moved, so collected must not be read for content afterwards.
    for (auto& [path, bytes] : collected) {
        const std::string name = path.substr(0, path.find('/'));
        groups[name].emplace(path, std::move(bytes));
    }
    for (const auto& [name, files] : groups) {
        TORVANE_TRY_ASSIGN(Outcome staged, stage_one_pack(port / "resourcepacks", name, files));
        report.files.insert_or_assign("resourcepacks/" + name, std::move(staged));
    }
    // The index comes last, under the same keys as the staged groups. A pack staged above as
    // resourcepacks/Foo.zip keeps its outcome because try_emplace leaves an existing entry alone;
    // the unsupported cases overwrite theirs.
    for (const PackFile& file : pack.files) {
        if (file.top_folder() == "shaderpacks")
            report.files.insert_or_assign(file.path, Outcome{StagingState::unsupported, std::string(shaders_pending)});
        else if (file.top_folder() == "resourcepacks" && file.client == "unsupported")
            report.files.insert_or_assign(file.path, Outcome{StagingState::unsupported, "not supported on the client"});
        else if (file.top_folder() == "resourcepacks")
            report.files.try_emplace(file.path, Outcome{StagingState::missing, "not obtained yet; run port"});
    }
    return report;
}

namespace {

// indexed_pack dereferences the hash later, so an absent one has to be rejected here.
bool valid_sha1(const std::optional<std::string>& sha1) {
    if (!sha1 || sha1->size() != 40) return false;
    return std::all_of(sha1->begin(), sha1->end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

bool same_digest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Reports every problem as an Outcome, never as an error, so one bad entry does not stop the
// caller's loop. The path and hash are checked before the disk is touched.
Outcome indexed_pack(const PackFile& file, const fs::path& port, const Cache& cache, const Web& web,
                     const std::vector<std::string>& allowed_prefixes) {
    auto failed = [](std::string detail) { return Outcome{StagingState::failed, std::move(detail)}; };
    if (file.client == "unsupported") return Outcome{StagingState::unsupported, "not supported on the client"};
    if (auto safe = check_resource_pack_path(file.path); !safe) return failed(safe.error().message());
    if (std::count(file.path.begin(), file.path.end(), '/') != 1 || !file.path.ends_with(".zip"))
        return failed("indexed resource packs must name resourcepacks/<name>.zip");
    if (!valid_sha1(file.sha1)) return failed("resource-pack download has no valid SHA-1");
    if (auto inside = ensure_dir_within(port, port / "resourcepacks"); !inside) return failed(inside.error().message());
    const fs::path dest = port / "resourcepacks" / std::string(file.file_name());
    auto info = platform::entry_info(dest);
    if (!info) return failed(info.error().message());
    // Only an absent destination leads to a download; an existing file is read and compared but
    // left as it is.
    if (info->kind == platform::EntryKind::Missing) {
        const auto url = permitted_download_url(file, cache, allowed_prefixes);
        if (!url) return Outcome{StagingState::missing, "no permitted download link in the pack"};
        if (auto got = download_checked(web, *url, *file.sha1, dest, false); !got) return failed(got.error().message());
        return Outcome{StagingState::available, "downloaded and hash checked; enable in Resource Packs (rendering not checked)"};
    }
    auto meta = plain_metadata(dest);
    if (!meta) return failed(meta.error().message());
    if (meta->kind == PlainKind::Folder) return failed("resource-pack destination is a directory");
    // Only folders were turned away above, so the open itself must neither follow a link put there
    // since nor wait on a FIFO.
    auto opened = platform::open_file(dest, platform::Access::Read, {.no_follow = true, .no_wait = true});
    if (!opened) return failed(opened.error().message());
    auto bytes = read_file_capped(std::move(*opened), pack_budget);
    if (!bytes) return failed(bytes.error().message());
    const bool same = same_digest(sha1_hex(*bytes), *file.sha1);
    return Outcome{same ? StagingState::available : StagingState::conflict, "existing resource pack preserved"};
}

}  // namespace

// The list is written once, after the last file. If the run is cut short the old list stays on
// disk, and zips already in place are hash-checked instead of fetched next time.
base::Result<Report> fetch_indexed_resource_packs(const fs::path& port, const Web& web,
                                                  const std::vector<std::string>& allowed_prefixes, const Say& say) {
    TORVANE_TRY_ASSIGN(const Pack pack, read_json_or_error<Pack>(port / "pack.json"));
    const Cache cache = read_modrinth_cache(port / "modrinth.json");
    Report report{read_resource_pack_list(port)};
    for (const PackFile& file : pack.files) {
        if (file.top_folder() != "resourcepacks") continue;
        Outcome outcome = indexed_pack(file, port, cache, web, allowed_prefixes);
        if (say) say(fmt::format("{}: {}: {}", file.path, state_title(outcome.state), outcome.detail));
        report.files.insert_or_assign(file.path, std::move(outcome));
    }
    TORVANE_TRY(write_resource_pack_list(port, report));
    return report;
}

}  // namespace torvane_port_pack
