/*
 * Replaces installed registry entries with newer versions and can undo a replacement that didn't
 * finish. auto_update settles what earlier processes left behind, then lets decide_replacement
 * choose for each entry, copies the current file aside, records that copy in replaced.json and
 * installs. Because the record is on disk before the install starts, a later process can use
 * replacement_took to decide between clearing the copy and restoring it. Locks are taken in one
 * order: the process mutex, the lock file shared between processes, then the instance's folder
 * lock.
 */
#include "auto_replace/auto_replace.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "native_mods/content_entries.hpp"
#include "content/content_switches.hpp"
#include "content/downloads.hpp"
#include "content/fit.hpp"
#include "content/installed_lists.hpp"
#include "content/folder_lock.hpp"
#include "content/home_packs.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"
#include "torvane-mods/content.hpp"
#include "torvane-mods/download.hpp"
#include "torvane-mods/package.hpp"

namespace auto_replace {

// The content service this module replaces entries through.
using namespace content;

namespace fs = std::filesystem;

namespace {

// Relative to the instance folder. Records store paths that begin with this text, and
// settle_locked refuses those that don't, so changing it strands copies already recorded.
constexpr std::string_view kept_folder = "mod-browser/replaced";

// One run at a time in the process, over every instance.
std::mutex replacement_lock;
// Numbers the temporary files of write_kept_list, so two writes in one process don't share a name.
std::atomic<std::uint64_t> kept_writes{0};

// Waits for the runs of other processes: replaced.json records of a run in
// flight look like those of a process that stopped half way.
base::Result<platform::LockFile> lock_replacement_runs(const fs::path& launcher_home) {
    // The lock file lives in this folder, which may not exist yet on a first run; a folder that is
    // already there is no error.
    std::error_code ec;
    fs::create_directories(launcher_home, ec);
    if (ec) return base::fail(base::file_error(launcher_home, ec.value()));
    const auto path = replacement_lock_path(launcher_home);
    auto held = platform::open_locked_waiting(path, platform::LockMode::Exclusive);
    // A refused lock carries only its reason.
    if (!held && held.error().kind() == base::ErrorKind::LockFailed)
        return base::fail(fmt::format("{}: {}", base::display(path), held.error().message()));
    return held;
}

// A lookup that fails counts as missing, the same as an entry that isn't there.
bool entry_exists(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

// Both the folder and the extension must match, and the comparison is case-sensitive.
bool is_native_file(std::string_view file) {
    return file.starts_with("torvane-native-mods/") && file.ends_with(".tvnmod");
}

// Registries is the one capability that doesn't count. A file with another extension answers false
// whatever capabilities it lists.
bool needs_capabilities(const torvane_mods::Version& version) {
    if (!version.file.name.ends_with(".tvmod")) return false;
    return std::any_of(version.capabilities.begin(), version.capabilities.end(),
                       [](torvane_mods::Capability c) { return c != torvane_mods::Capability::Registries; });
}

// The result points into `entries`, so it is valid just as long as that vector lives and isn't
// changed. Entries from other sources are passed over even when their project id is the same.
const installed::Entry* registry_entry(const std::vector<installed::Entry>& entries, std::string_view project) {
    for (const auto& e : entries)
        if (e.source == shared_enums::SourceId::Torvane && e.project == project) return &e;
    return nullptr;
}

void forget_records(const fs::path& instance, std::string_view project) {
    auto list = read_kept_list(instance);
    content::drop_kept_of_project(list, project);
    (void)write_kept_list(instance, list);
}

}  // namespace

bool is_home_pack_folder(const fs::path& folder) {
    return folder.filename() == "home" && is_home_pack(folder.parent_path());
}

// All updates share one line, while held and failed entries keep a line each: "A 1.2" and "B 2.0"
// give "Updated automatically: A 1.2, B 2.0."
std::vector<std::string> auto_notices(const AutoReport& report) {
    std::vector<std::string> out;
    if (!report.updated.empty()) {
        std::string list;
        for (const auto& u : report.updated) list += (list.empty() ? "" : ", ") + u;
        out.push_back(i18n::translate_with("Updated automatically: {list}.", {{"list", list}}));
    }
    out.insert(out.end(), report.held.begin(), report.held.end());
    out.insert(out.end(), report.failed.begin(), report.failed.end());
    return out;
}

// Returns the version to install, or null when the entry should stay as it is. The pointer refers
// into `index`, which must outlive it.
const torvane_mods::Version* decide_replacement(const torvane_mods::Index& index, const installed::Entry& entry,
                                                const InstanceFacts& facts) {
    if (entry.source != shared_enums::SourceId::Torvane || facts.home_pack) return nullptr;
    if (is_native_file(entry.file) && !facts.native_ok) return nullptr;
    if (entry.kind == installed::Kind::DataPack) return nullptr;
    const auto* project = index.find_project(entry.project);
    if (!project) return nullptr;
    std::optional<std::size_t> candidate, installed_at;
    // One pass finds two positions: the first version that fits this game and API level and isn't
    // revoked, and the version now installed. With version 0 revoked and version 1 fitting, the
    // candidate is 1.
    for (std::size_t i = 0; i < project->versions.size(); ++i) {
        const auto& v = project->versions[i];
        if (!candidate && v.game == run_context::game_minecraft_version && (!v.api_level || *v.api_level <= facts.api_level) &&
            !index.find_revoked(project->id, v.file.sha256))
            candidate = i;
        if (!installed_at && v.version == entry.version) installed_at = i;
    }
    // The list is taken as newest first, so a lower position is an update. Installed at 2 with a
    // candidate at 0 goes ahead; a candidate at 2 is the same version and one at 3 would be a
    // downgrade. An installed version that is no longer listed can't be placed, so it stays.
    if (!candidate || !installed_at || *candidate >= *installed_at) return nullptr;
    const auto& next = project->versions[*candidate];
    // The candidate is built for the running game version, so an entry installed for another game
    // version is not carried across.
    if (next.game != project->versions[*installed_at].game) return nullptr;
    // Ends the search instead of trying an older version: if the chosen one needs capabilities,
    // the entry isn't updated at all.
    if (needs_capabilities(next)) return nullptr;
    // Judges by the project's kind, which also catches a native mod whose installed path didn't
    // match is_native_file above.
    if (project->kind.named() == torvane_mods::ContentKind::Named::NativeMod && !facts.native_ok) return nullptr;
    return &next;
}

base::Result<std::vector<std::string>> content_ids(const fs::path& package) {
    TORVANE_TRY_ASSIGN(auto keys, native_mods::mod_content_entries(package));
    return std::vector<std::string>(keys.begin(), keys.end());
}

// Ids in the current package that the next one lacks: {a, b, c} against {b, c, d} gives {a}.
// set_difference needs both lists sorted the same way, so content_ids must keep the order of
// sorted keys. If either package can't be read, the error is returned and not an empty list.
base::Result<std::vector<std::string>> lost_content_ids(const fs::path& current, const fs::path& next) {
    TORVANE_TRY_ASSIGN(auto next_ids, content_ids(next));
    TORVANE_TRY_ASSIGN(auto current_ids, content_ids(current));
    std::vector<std::string> lost;
    std::set_difference(current_ids.begin(), current_ids.end(), next_ids.begin(), next_ids.end(),
                        std::back_inserter(lost));
    return lost;
}

namespace {

// `kept` has meaning only when `broken` is set; a missing file and a good one both leave the two
// flags false.
struct KeptRead {
    std::vector<Kept> list;
    bool broken = false;  // something is there that a save would lose
    bool kept = false;    // and a copy of it is kept, so a save may replace it
};

KeptRead read_kept_file(const fs::path& instance) {
    const auto file = instance / "mod-browser" / "replaced.json";
    auto bytes = platform::read_bytes(file);
    // No file simply means that nothing has been set aside.
    if (!bytes && bytes.error().not_found()) return {};
    if (bytes)
        if (auto list = json::decode_bytes<std::vector<Kept>>(*bytes)) return {std::move(*list), false, false};
    if (!platform::holds_a_file_to_keep(file)) return {};
    // Its copies are never put back or cleared while the list is lost, so
    // keeping the file keeps the way back to them.
    const auto copy =
        platform::keep_unreadable(file, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt,
                                  "the files automatic updates set aside there are neither put back nor cleared");
    return {{}, true, copy.has_value()};
}

}  // namespace

// Drops the flags, so an unreadable file looks like an empty list here; write_kept_list reads the
// file again to tell the two apart.
std::vector<Kept> read_kept_list(const fs::path& instance) { return read_kept_file(instance).list; }

base::Result<void> write_kept_list(const fs::path& instance, const std::vector<Kept>& list) {
    const auto file = instance / "mod-browser" / "replaced.json";
    // A file that does not read is written over, or removed, only once its copy is kept.
    if (const auto before = read_kept_file(instance); before.broken && !before.kept)
        return base::fail(fmt::format("{} could not be read and no copy of it could be kept, so it is not written "
                                      "over: move it away and try again.",
                                      base::display(file)));
    // An empty list is stored as no file at all, which read_kept_file reads back as empty.
    if (list.empty()) {
        (void)platform::remove_file(file);
        return {};
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return base::fail(base::system_text(ec.value()));
    // Process id plus counter: process 4120 uses .replaced.4120-0.part and then
    // .replaced.4120-1.part, so processes don't write into each other's temporary file.
    auto temp = instance / fmt::format(".replaced.{}-{}.part", platform::own_pid(), kept_writes.fetch_add(1));
    auto written = platform::write_atomically(file, json::to_string_pretty(list), temp);
    if (!written) return base::fail(base::file_error(file, written.error().os_code()));
    return {};
}

// True when the installed list names a different version than the kept one and the file on disk
// matches the checksum recorded for it. Checking both catches a stop between writing the file and
// writing the list. Anything that can't be established, such as a missing entry or an unreadable
// file, answers false.
bool replacement_took(const fs::path& instance, const Kept& kept) {
    const auto entries = read_installed_entries(instance, [](std::string_view) {});
    const auto* entry = registry_entry(entries, kept.entry.project);
    if (!entry || entry->version == kept.entry.version) return false;
    auto path = content_file_path(instance, *entry);
    if (!path) return false;
    auto digest = torvane_mods::sha256_file(*path);
    if (!digest) return false;
    constexpr std::string_view prefix = "SHA-256:";
    // The prefix must match exactly, but the hex digits may differ in case: "SHA-256:AB12" agrees
    // with a digest of "ab12".
    return entry->checksum.starts_with(prefix) &&
           base::ascii_iequal(std::string_view(entry->checksum).substr(prefix.size()), *digest);
}

// The file is copied back before the list is changed, so a failed copy leaves the installed list
// as it was. The kept copy stays in place; removing it is up to the caller.
base::Result<void> restore_kept_file(const fs::path& instance, const Kept& kept) {
    auto target = content_file_path(instance, kept.entry);
    if (!target) return base::fail(fmt::format("{} is outside the game folder", kept.entry.file));
    std::error_code ec;
    fs::copy_file(instance / kept.copy, *target, fs::copy_options::overwrite_existing, ec);
    if (ec) return base::fail(base::file_error(*target, ec.value()));
    auto entries = read_installed_entries(instance, [](std::string_view) {});
    // A newer file under another name would otherwise remain beside the restored one. With the
    // same name, the copy above has already overwritten it. This must come before the entries are
    // dropped, because `now` points into that vector.
    if (const auto* now = registry_entry(entries, kept.entry.project); now && now->file != kept.entry.file) {
        if (auto newer = content_file_path(instance, *now)) (void)platform::remove_file(*newer);
    }
    // Dropping first leaves one entry for the project after the push.
    content::drop_registry_entries(entries, kept.entry.project);
    entries.push_back(kept.entry);
    return write_installed_entries(entries, instance);
}

namespace {

// Callers hold the mutex and the shared lock file, so a record with another process id belongs to
// a run that is over, not to one still at work.
void settle_locked(const fs::path& instance) {
    auto lock = FolderLock::acquire(instance);
    const auto list = read_kept_list(instance);
    if (list.empty()) return;
    const auto own = platform::own_pid();
    std::vector<Kept> mine;
    for (const auto& kept : list) {
        // Records of this process stay listed with their copies, leaving them for a later process
        // to settle.
        if (kept.pid == own) {
            mine.push_back(kept);
            continue;
        }
        // A copy outside the kept folder is never touched.
        const bool plain = kept.copy.starts_with(std::string(kept_folder) + "/") &&
                           kept.copy.find("..") == std::string::npos;
        // The replacement is complete, so the old copy has no further use.
        if (replacement_took(instance, kept)) {
            if (plain) (void)platform::remove_file(instance / kept.copy);
        } else if (!plain) {
            std::fprintf(stderr, "Couldn't put %s back: %s isn't in %s\n", kept.entry.title.c_str(), kept.copy.c_str(),
                         std::string(kept_folder).c_str());
        } else if (auto restored = restore_kept_file(instance, kept); !restored) {
            std::fprintf(stderr, "Couldn't put %s back: %s\n", kept.entry.title.c_str(),
                         restored.error().message().c_str());
        } else {
            (void)platform::remove_file(instance / kept.copy);
        }
    }
    (void)write_kept_list(instance, mine);
}

}  // namespace

// Kept in the launcher's home and not in an instance, so a single lock covers the runs over every
// instance.
fs::path replacement_lock_path(const fs::path& launcher_home) { return launcher_home / "auto-replacement.lock"; }

base::Result<void> settle_kept_files(const fs::path& launcher_home, const fs::path& instance) {
    std::lock_guard run(replacement_lock);
    TORVANE_TRY_ASSIGN(auto held, lock_replacement_runs(launcher_home));
    settle_locked(instance);
    return {};
}

// An empty optional means the run never began, because the lock or the index couldn't be had. A
// report with empty lists means the run took place and had nothing to tell.
std::optional<AutoReport> auto_update(Registry& registry, const fs::path& launcher_home, const fs::path& instance,
                                      const InstanceFacts& facts, const base::Progress& progress) {
    std::lock_guard run(replacement_lock);
    auto held = lock_replacement_runs(launcher_home);
    if (!held) return std::nullopt;
    auto shared = registry.load_index();
    if (!shared) return std::nullopt;
    const auto& index = **shared;
    const bool local = !is_remote_location(registry_index_location());
    auto lock = FolderLock::acquire(instance);
    // Must come before the installed list is read below, since settling can put an older entry
    // back and rewrite that list.
    settle_locked(instance);
    AutoReport report;
    // Walks a snapshot taken before the first install, so rewriting the installed list during the
    // loop doesn't disturb it.
    for (const auto& entry : read_installed_entries(instance, [](std::string_view) {})) {
        const auto* candidate = decide_replacement(index, entry, facts);
        if (!candidate) continue;
        // Can't be null here: decide_replacement returns a candidate only after finding this same
        // project.
        const auto* project = index.find_project(entry.project);
        auto updated = [&] {
            report.updated.push_back(fmt::format("{} {}", project->name, candidate->version));
            if (project->kind.named() == torvane_mods::ContentKind::Named::NativeMod) report.native_changed = true;
        };
        auto failed = [&](const std::string& error) {
            report.failed.push_back(
                i18n::translate_with("{title} wasn't updated: {error}", {{"title", project->name}, {"error", error}}));
        };
        // Read again for each entry, because the snapshot may be out of date by the time its turn
        // comes.
        const auto now = read_installed_entries(instance, [](std::string_view) {});
        const auto* current_entry = registry_entry(now, entry.project);
        // Another change got there first: nothing is left to install, and the entry counts as updated.
        if (!current_entry || current_entry->version != entry.version) {
            updated();
            continue;
        }
        auto current = content_file_path(instance, *current_entry);
        // A listed entry whose file is gone has nothing to copy, so the install goes ahead without
        // a kept record.
        if (current && !entry_exists(*current)) current.reset();
        std::optional<Kept> kept;
        if (current) {
            // The version text comes from the registry: it must not lead the copy out of the kept folder.
            const auto name = fmt::format("{}-{}", entry.version, current->filename().string());
            // Version 1.2.0 of foo.tvmod is kept as "1.2.0-foo.tvmod"; a version text containing a
            // path separator would fail here, before anything is copied.
            if (!plain_file_name(name)) {
                failed(fmt::format("{} isn't a plain file name.", quoted_name(name)));
                continue;
            }
            const auto copy = fmt::format("{}/{}", kept_folder, name);
            std::error_code ec;
            fs::create_directories(instance / kept_folder, ec);
            if (ec) {
                failed(base::system_text(ec.value()));
                continue;
            }
            fs::copy_file(*current, instance / copy, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                failed(base::path_error_text(*current, ec.value()));
                continue;
            }
            // Replaces an earlier record of the same project, so the list holds one way back for
            // each project.
            auto list = read_kept_list(instance);
            content::drop_kept_of_project(list, entry.project);
            list.push_back(Kept{*current_entry, copy, platform::own_pid()});
            // Without a record on disk, a process that stopped during the install would leave a
            // copy nobody knows about, so a failed write skips this entry.
            if (auto written = write_kept_list(instance, list); !written) {
                failed(written.error().message());
                continue;
            }
            kept = list.back();
        }
        std::optional<std::string> notice;
        // Handed to the install to judge the new file at `next`. The comparison needs a current
        // file and .tvmod packages on both sides; other cases pass. Setting `notice` is what later
        // tells an update held back on purpose from one that failed.
        auto hold_back = [&](const fs::path& next) -> base::Result<void> {
            if (!current || !entry.file.ends_with(".tvmod") || !candidate->file.name.ends_with(".tvmod")) return {};
            TORVANE_TRY_ASSIGN(auto lost, lost_content_ids(*current, next));
            if (lost.empty()) return {};
            std::string ids;
            for (const auto& id : lost) ids += (ids.empty() ? "" : ", ") + id;
            notice = i18n::translate_with(
                "{title} {version} waits for you: it no longer has {ids}, which your worlds may use. Update it on the "
                "Mods page when you're ready.",
                {{"title", project->name}, {"version", candidate->version}, {"ids", ids}});
            return base::fail(*notice);
        };
        auto installed = install_registry_version(registry.http(),
                                                  RegistryInstall{index, local, *project, *candidate, instance},
                                                  hold_back, progress);
        // The record and the copy are left in place on success; a later process checks the result
        // and clears them.
        if (installed) {
            updated();
            continue;
        }
        if (kept) {
            // What is on disk decides, not the error: if the new version is fully in place despite
            // the failure, it isn't rolled back.
            if (!replacement_took(instance, *kept)) (void)restore_kept_file(instance, *kept);
            (void)platform::remove_file(instance / kept->copy);
            forget_records(instance, entry.project);
        }
        // A held update goes into its own list with its full explanation, and so isn't also
        // reported as failed.
        if (notice) report.held.push_back(*notice);
        else failed(installed.error().message());
    }
    return report;
}

}  // namespace auto_replace
