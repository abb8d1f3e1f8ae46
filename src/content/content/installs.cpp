/*
 * Turns a chosen project into files in an instance and entries in its record. A planner walks the
 * dependencies depth first and lists them before what needs them; place_version_files then checks
 * the list, downloads into a staging folder, and moves and records one item at a time. Installs
 * with a JavaTarget plan through resolve_java_plan, the others through plan_install, and both
 * share the placing step. The folder lock is taken before the record is read and held until the
 * install returns. Update checks pick versions with the same functions as the planners.
 */
#include "content/installs.hpp"

#include <atomic>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "content/content_switches.hpp"
#include "content/installed_lists.hpp"
#include "content/downloads.hpp"
#include "content/fit.hpp"
#include "content/folder_lock.hpp"
#include "content/installed.hpp"
#include "content/java_instance.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/staging.hpp"
#include "platform/threads.hpp"

namespace content {

namespace fs = std::filesystem;

namespace {

// Dependency chains stop here: depth 0 is the chosen project.
constexpr int max_depth = 5;
// Update checks of one source asked at the same time.
constexpr std::size_t parallel_checks = 8;

// Both parts must match: an id is unique within its source at best, so the id alone could pair
// projects of two sources.
bool same_project(const installed::Entry& entry, const ModrinthHit& project) {
    return entry.source == project.source && entry.project == project.id;
}

// An error from entry_info also reads as "not there".
bool entry_exists(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

// Whether a recorded file is still on the disk: under its name, or for a mod
// turned off as its ".disabled" twin. A record naming no content path can't
// be looked for and counts as there.
bool recorded_file_there(const fs::path& instance, const installed::Entry& entry) {
    // The order matters: the plain name is tried first, and the twin is looked for just for mods,
    // so a missing pack is reported gone at once.
    auto file = content_file_path(instance, entry);
    if (!file || entry_exists(*file)) return true;
    if (entry.kind != installed::Kind::Mod) return false;
    auto twin = disabled_path(instance, entry);
    return twin && entry_exists(*twin);
}

// The pointer leads into `versions`, so it holds no longer than the caller's list does.
const std::string* first_note(std::span<const ModrinthVersion> versions) {
    for (const auto& v : versions)
        if (v.verdict) return &*v.verdict;
    return nullptr;
}

// Written as "{algorithm}:{hex}"; a file without a hash gives the empty text, which is then
// recorded as its checksum.
std::string checksum_text(const ModrinthFile& file) {
    auto hash = strongest_hash(file);
    return hash ? fmt::format("{}:{}", hash->algorithm, hash->hex) : std::string();
}

// One planned file that is not in place yet.
struct Pending {
    // Index into the plan, and into the results, which have one slot per plan item.
    std::size_t item = 0;
    // Points into the plan, which has to outlive the pending list.
    const ModrinthFile* file = nullptr;
    std::string relative;
    // A copy of the recorded entry, not a pointer: the list it came from is replaced after each
    // item that is recorded.
    std::optional<installed::Entry> current;
    fs::path downloaded;
    // Set by download_in_turn and acted on when this item's turn to be placed comes, so that the
    // items before it still go in.
    std::optional<base::Error> failure;
};

// What moving one item's file in changed, so it can be undone until the record
// names it; `keep` makes it final.
class Moves {
public:
    // `made` is the staging folder's parent when this install made it.
    Moves(platform::StagingFolder staging, std::optional<fs::path> made)
        : staging_(std::move(staging)), made_(std::move(made)) {}
    // The order is fixed: undo() moves files back out of the staging folder, so it must run while
    // that folder exists, and the parent can be empty only once the staging folder is gone.
    ~Moves() {
        undo();
        staging_.reset();
        if (made_) (void)platform::remove_empty_folder(*made_);
    }

    const fs::path& staging() const { return staging_->path(); }

    // Moves whatever is at `path` into the staging folder, to come back on failure.
    base::Result<void> set_aside(const fs::path& path) {
        // Nothing at `path` is a success with nothing to bring back, so a first install and a
        // replacement take the same way through place().
        if (!entry_exists(path)) return {};
        auto aside = staging() / fmt::format("aside-{}", asides_.size());
        TORVANE_TRY(platform::rename_entry(path, aside));
        // Noted after the rename has worked, so undo() never tries to bring back a file that did
        // not move.
        asides_.push_back({path, aside});
        return {};
    }
    base::Result<void> place(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        if (ec) return base::fail(base::file_error(to.parent_path(), ec.value()));
        // Whatever holds the name goes aside first. If the rename after it fails, that file is
        // already noted and comes back when the object is destroyed.
        TORVANE_TRY(set_aside(to));
        TORVANE_TRY(platform::rename_entry(from, to));
        placed_.push_back(to);
        return {};
    }
    // Forgets the moves without touching the disk: the new files stay, and those set aside remain
    // in the staging folder. The object can then serve the next item, whose failure no longer
    // reaches back to this one.
    void keep() {
        placed_.clear();
        asides_.clear();
    }

private:
    void undo() {
        // New files are removed before old ones return, because an old file may need the very name
        // a new one took. Errors are passed over so that the remaining steps still run.
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) (void)platform::remove_file(*it);
        for (auto it = asides_.rbegin(); it != asides_.rend(); ++it) (void)platform::rename_entry(it->second, it->first);
    }

    // Optional so that the destructor can end the staging folder by hand before it removes the
    // parent.
    std::optional<platform::StagingFolder> staging_;
    std::optional<fs::path> made_;
    std::vector<fs::path> placed_;
    std::vector<std::pair<fs::path, fs::path>> asides_;
};

// The pending files downloaded one after another on the calling thread, each
// into its own folder under `staging`, written and checked but not yet
// flushed, its progress told as "{title} {number}". The first failure stays
// with its file and ends the downloads: nothing after it is fetched.
void download_in_turn(const ModSource& source, std::span<const PlanItem> plan, std::vector<Pending>& pending,
                      const fs::path& staging, const base::Progress& progress) {
    // The folder is named by the position in `pending`, so two files with the same name from
    // different projects don't meet there.
    for (std::size_t j = 0; j < pending.size(); ++j) {
        auto& p = pending[j];
        const auto& item = plan[p.item];
        auto got = source.download_unflushed(
            *p.file, staging / fmt::format("{}", j),
            progress.labelled(fmt::format("{} {}", item.project.title, item.version.version_number)));
        if (!got) {
            p.failure = got.error();
            return;
        }
        p.downloaded = std::move(*got);
    }
}

// Adds `project` after its dependencies: if A needs B, the plan reads B, A, and B is in place
// before A is. On failure the plan may hold some dependencies already, so the caller has to
// discard it.
base::Result<void> plan_install(const ModSource& source, const ModrinthHit& project, bool allow, bool dependency,
                                    int depth, std::vector<PlanItem>& plan) {
    // Finished projects are skipped, which covers two projects that share a dependency. A circle
    // is not caught here, as a project joins the plan after its dependencies: A, B, A, B, A run at
    // depths 0 to 4 and the next step, at depth 5, fails below.
    for (const auto& item : plan)
        if (item.project.id == project.id) return {};
    if (depth >= max_depth) return base::fail(fmt::format("{}'s dependencies go too deep.", project.title));
    // Judged from the project's own data, before its versions are asked for.
    auto verdict = fit_verdict(project.kind, project.versions, project.categories);
    if (verdict.level == FitVerdict::Level::No)
        return base::fail(fmt::format("{} doesn't run in Torvane: {}", project.title, verdict.text));
    TORVANE_TRY_ASSIGN(auto versions, source.versions(project));
    const auto* picked = pick_project_version(project.kind, versions, allow);
    if (!picked) {
        // `picked` is null here, so the text is chosen: a note found on a version explains more
        // than the general line does.
        if (const auto* note = first_note(versions))
            return base::fail(fmt::format("{} can't be installed from here: {}", project.title, *note));
        return base::fail(fmt::format("{} has no version Torvane runs.", project.title));
    }
    for (const auto& id : picked->dependencies) {
        auto needed = source.project(id);
        if (!needed)
            return base::fail(fmt::format("{} needs {} on {}, which isn't a pack Torvane loads (a Java mod?).",
                                              project.title, id, source_name(source.source())));
        // The chosen project's kind is checked in build_install_plan, but dependencies enter here,
        // so they need their own test. Without it a mod could reach folder_for_kind, which throws.
        if (needed->kind != installed::Kind::ResourcePack && needed->kind != installed::Kind::Shader)
            return base::fail(fmt::format("{} needs {}.", project.title, needed->title));
        TORVANE_TRY(plan_install(source, *needed, allow, true, depth + 1, plan));
    }
    // `picked` points into the local `versions`, so the plan takes a copy of the version.
    plan.push_back({project, *picked, dependency});
    return {};
}

// The same walk as plan_install, with the target's game version and loader deciding the pick.
// Dependencies of any kind that has a folder in this target are accepted, mods included.
base::Result<void> resolve_java_plan(const ModSource& source, const JavaTarget& target,
                                         const ModrinthHit& project, int depth, bool dependency,
                                         std::vector<PlanItem>& plan) {
    for (const auto& item : plan)
        if (item.project.id == project.id) return {};
    if (depth >= max_depth) return base::fail(fmt::format("{}'s dependencies go too deep.", project.title));
    // Asked for its refusal alone; the folder is not used here. Since each planned project passes
    // this test, planned_java_folders can count on an answer for the same target.
    TORVANE_TRY(java_content_folder(target, project.kind));
    TORVANE_TRY_ASSIGN(auto versions, source.versions(project));
    const auto* picked = pick_java_version(target, project.kind, versions);
    if (!picked) {
        if (const auto* note = first_note(versions))
            return base::fail(fmt::format("{} can't be installed from here: {}", project.title, *note));
        std::string loader;
        // The loader is named just where it took part in the choice; for a resource pack the
        // message ends after the game version.
        if (project.kind == installed::Kind::Mod && target.loader) loader = fmt::format(" with {}", *target.loader);
        return base::fail(
            fmt::format("{} has no version for Minecraft {}{}.", project.title, target.minecraft, loader));
    }
    for (const auto& id : picked->dependencies) {
        auto needed = source.project(id);
        if (!needed) return base::fail(dependency_error_text(project.title, id, needed.error().message()));
        TORVANE_TRY(resolve_java_plan(source, target, *needed, depth + 1, true, plan));
    }
    plan.push_back({project, *picked, dependency});
    return {};
}

}  // namespace

std::string_view source_name(SourceId source) {
    switch (source) {
        case SourceId::Modrinth: return "Modrinth";
        case SourceId::CurseForge: return "CurseForge";
        case SourceId::Torvane: return "Torvane";
    }
    // Reached by a value outside the three named ones; every path has to return some text.
    return "Modrinth";
}

// Covers the two kinds that build_install_plan lets through. Any other kind is a mistake in the
// calling code and throws, where a bad project is reported as an error value.
std::string folder_for_kind(installed::Kind kind) {
    if (kind == installed::Kind::ResourcePack) return "resourcepacks";
    if (kind == installed::Kind::Shader) return "shaderpacks";
    throw std::logic_error("plan keeps folder kinds");
}

base::Result<std::vector<PlanItem>> build_install_plan(const ModSource& source, const ModrinthHit& project,
                                                           bool allow_other_game_versions) {
    // The kinds that don't install as a file are turned away before the source is asked for
    // anything.
    switch (project.kind) {
        case installed::Kind::Modpack:
            return base::fail(fmt::format("{} is a modpack: it is imported, not installed.", project.title));
        case installed::Kind::Mod:
        case installed::Kind::DataPack:
            return base::fail(fmt::format("{} is ported, not installed as a file.", project.title));
        default: break;
    }
    std::vector<PlanItem> plan;
    TORVANE_TRY(plan_install(source, project, allow_other_game_versions, false, 0, plan));
    return plan;
}

base::Result<std::vector<installed::Entry>> place_version_files(const ModSource& source,
                                                                    std::span<const PlanItem> plan,
                                                                    const fs::path& instance,
                                                                    const ContentTarget& target,
                                                                    const base::Progress& progress) {
    // Held from reading the record to the last write of it, so a list read here is not outdated by
    // another holder of the lock. Callers in this file already hold it and write_installed_entries
    // takes it again, so the code relies on nested locking by one thread.
    auto lock = FolderLock::acquire(instance);
    auto entries = read_installed_entries(instance);
    std::vector<std::optional<installed::Entry>> results(plan.size());
    std::vector<Pending> pending;
    // The first item that can't be placed ends the install there; the items
    // before it are still placed and recorded.
    std::optional<base::Error> stopped;
    // Decides one item without changing the disk: it fills the item's result, adds it to
    // `pending`, or returns why it can't be placed.
    auto check = [&](std::size_t i) -> base::Result<void> {
        const auto& item = plan[i];
        std::optional<installed::Entry> current;
        for (const auto& e : entries)
            if (same_project(e, item.project)) {
                current = e;
                break;
            }
        // The picked version already recorded is kept, unless its file is gone: then it is placed again.
        if (current && current->version == item.version.id && recorded_file_there(instance, *current)) {
            results[i] = *current;
            return {};
        }
        const auto* file = item.version.primary_file();
        if (!file) return base::fail(fmt::format("{} has no version Torvane runs.", item.project.title));
        TORVANE_TRY_ASSIGN(auto folder, target(item.project.kind));
        // Tested before the name is joined to the folder: a name with path steps in it could
        // otherwise lead out of the content folder.
        if (!plain_file_name(file->filename))
            return base::fail(fmt::format("{} isn't a plain file name.", quoted_name(file->filename)));
        auto relative = fmt::format("{}/{}", folder, file->filename);
        const installed::Entry* owner = nullptr;
        for (const auto& e : entries)
            if (e.file == relative) {
                owner = &e;
                break;
            }
        // The disk can't show a clash between two items of this same plan, as neither is in place
        // yet. Without this test the second would replace the first.
        for (const auto& p : pending)
            if (p.relative == relative)
                return base::fail(fmt::format("{} belongs to {}, installed from the browser.", relative,
                                              plan[p.item].project.title));
        // Ownership counts only while something is there. A record whose file is gone does not
        // block the name; a file without a record does, so what the player put there is not
        // overwritten.
        if (entry_exists(instance / relative)) {
            if (!owner)
                return base::fail(fmt::format(
                    "{} is already there and wasn't installed by the browser: move it away first, or keep it.",
                    relative));
            if (!same_project(*owner, item.project))
                return base::fail(fmt::format("{} belongs to {}, installed from the browser.", relative, owner->title));
        }
        pending.push_back({i, file, relative, current, {}, {}});
        return {};
    };
    for (std::size_t i = 0; i < plan.size() && !stopped; ++i)
        if (auto checked = check(i); !checked) stopped = checked.error();
    // Each slot is filled by the time the list is built: by `check` for a kept entry, by the
    // placing loop for the rest. Any failure returns earlier or sits in `stopped`, so the
    // dereference holds.
    auto result = [&]() -> base::Result<std::vector<installed::Entry>> {
        if (stopped) return base::fail(*stopped);
        std::vector<installed::Entry> out;
        for (auto& r : results) out.push_back(std::move(*r));
        return out;
    };
    if (pending.empty()) return result();

    auto own_folder = instance / "mod-browser";
    std::error_code ec;
    // True when this call made the folder. Then there is nothing old to sweep, and this install
    // also removes the folder again if it ends up empty.
    const bool made = fs::create_directories(own_folder, ec);
    if (ec) return base::fail(base::file_error(own_folder, ec.value()));
    // What installs cut short left behind: their downloads, and the files they set aside.
    if (!made) platform::sweep_staging_folders(own_folder);
    auto staging = platform::StagingFolder::make(own_folder);
    if (!staging) {
        if (made) (void)platform::remove_empty_folder(own_folder);
        return base::fail(staging.error());
    }
    // From here on, each return undoes the item in progress through the destructor, while items
    // already passed to keep() stay.
    Moves moves(std::move(*staging), made ? std::optional(own_folder) : std::nullopt);
    download_in_turn(source, plan, pending, moves.staging(), progress);
    // The files placed below on the disk before any is placed, in one flush.
    std::vector<fs::path> downloaded;
    for (const auto& p : pending) {
        // Downloads ended at this item, so the paths from here on are empty and must not be
        // flushed.
        if (p.failure) break;
        downloaded.push_back(p.downloaded);
    }
    // Flushing a download's bytes fails in the system's own words, as writing them does.
    if (auto synced = platform::sync_files(downloaded); !synced) return base::fail(io_error_text(synced.error()));

    // One item at a time in plan order, each recorded before the next is
    // placed, so the record matches the disk whichever item fails.
    for (const auto& p : pending) {
        // Reported at this item's turn, not right after the downloads, so the items before it are
        // already placed and recorded.
        if (p.failure) return base::fail(*p.failure);
        const auto& item = plan[p.item];
        TORVANE_TRY(moves.place(p.downloaded, instance / p.relative));
        // When a version comes under a new file name, place() did not touch the old file, and both
        // would be loaded. It is set aside, not deleted, so it returns if the record can't be
        // written.
        if (p.current && p.current->file != p.relative) {
            // An old file that won't go stays where it is: the new one is in place all the same.
            if (auto old = content_file_path(instance, *p.current)) (void)moves.set_aside(*old);
        }
        installed::Entry entry;
        entry.source = item.project.source;
        entry.project = item.project.id;
        entry.slug = item.project.slug;
        entry.title = item.project.title;
        entry.kind = item.project.kind;
        entry.version = item.version.id;
        entry.number = item.version.version_number;
        entry.file = p.relative;
        entry.checksum = checksum_text(*p.file);
        entry.page = item.project.page;
        // The mark stays only if the project was never chosen for itself. Recorded as chosen and
        // now needed by another: false. Recorded as a dependency and now chosen: false. New and
        // needed by another: true.
        entry.dependency = item.dependency && (!p.current || p.current->dependency);
        // The placed name on the disk before the record names it.
        TORVANE_TRY(platform::sync_folder((instance / p.relative).parent_path()));
        // A copy is changed, so `entries` still matches the file if the write fails.
        auto recorded = entries;
        // Drops all entries of the project, not just the first, so that one is left after the
        // push.
        drop_entries_of_project(recorded, item.project.source, item.project.id);
        recorded.push_back(entry);
        TORVANE_TRY(write_installed_entries(recorded, instance));
        // Must come after the record is written: until then a failure has to take the new file out
        // and bring the old one back.
        moves.keep();
        entries = std::move(recorded);
        results[p.item] = std::move(entry);
    }
    return result();
}

base::Result<std::vector<installed::Entry>> install_content(const ModSource& source, const InstallWays& ways,
                                                                const ModrinthHit& project,
                                                                bool allow_other_game_versions,
                                                                const fs::path& instance,
                                                                const base::Progress& progress) {
    // Taken before the hand-over too, so the registry and carry ways run under the lock.
    auto lock = FolderLock::acquire(instance);
    // The source is tested before the kind, so a mod from the registry goes the registry's way and
    // not to `carry`.
    if (project.source == SourceId::Torvane) {
        if (!ways.registry) return base::fail(fmt::format("{} can't be installed from the registry in this build yet.", project.title));
        return ways.registry(project, instance, progress);
    }
    if (project.kind == installed::Kind::Mod) {
        if (!ways.carry)
            return base::fail(fmt::format(
                "{} is a Java mod: carrying Java mods into Torvane needs the pack porting tool, which this build doesn't have yet.",
                project.title));
        return ways.carry(project, instance, progress);
    }
    // Modpacks and data packs also come this far and get their refusal from the plan.
    TORVANE_TRY_ASSIGN(auto plan, build_install_plan(source, project, allow_other_game_versions));
    return place_version_files(source, plan, instance,
                               [](installed::Kind kind) -> base::Result<std::string> { return folder_for_kind(kind); },
                               progress);
}

namespace {

std::optional<ModrinthVersion> update_among(const std::optional<JavaTarget>& target, const ModrinthHit& project,
                                            const std::vector<ModrinthVersion>& versions,
                                            const installed::Entry& entry) {
    // Without a target, versions for other game versions are let in as well (the `true`), whatever
    // was allowed at install.
    const auto* picked = target ? pick_java_version(*target, project.kind, versions)
                                : pick_project_version(project.kind, versions, true);
    // An update is any pick with another id. Versions are not compared for age, so the pick's
    // place in the source's list decides.
    if (!picked || picked->id == entry.version) return std::nullopt;
    return *picked;
}

}  // namespace

// Gives one answer per entry, in the order of `entries`. `source` is used from several threads at
// once and has to bear that.
std::vector<base::Result<std::optional<ModrinthVersion>>> check_entry_updates(
    const ModSource& source, const std::optional<JavaTarget>& target, std::span<const installed::Entry> entries) {
    using Answer = base::Result<std::optional<ModrinthVersion>>;
    std::vector<std::string> ids;
    ids.reserve(entries.size());
    for (const auto& e : entries) ids.push_back(e.project);
    auto found = source.projects(ids);
    // Without the shared lookup no entry can be checked, so each gets the same error and the
    // result keeps its length.
    if (!found) return std::vector<Answer>(entries.size(), base::fail(found.error()));

    std::vector<std::optional<Answer>> answers(entries.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to one worker. Each slot of `answers` and `found` is
        // therefore touched by a single thread, which is why no lock is needed and the hit can be
        // moved out.
        for (std::size_t i; (i = next.fetch_add(1)) < entries.size();) {
            // A project the shared lookup left out is asked for by itself, which finds it or gives
            // an error of its own for that entry.
            auto project = (*found)[i] ? Result<ModrinthHit>(std::move(*(*found)[i])) : source.project(ids[i]);
            if (!project) {
                answers[i] = base::fail(project.error());
                continue;
            }
            auto versions = source.versions(*project);
            if (!versions) answers[i] = base::fail(versions.error());
            else answers[i] = update_among(target, *project, *versions, entries[i]);
        }
    };
    std::vector<std::thread> workers;
    // The calling thread is one of the workers: 20 entries start 7 threads, 3 entries start 2, and
    // an empty list starts none.
    const auto count = std::min(parallel_checks, entries.size());
    for (std::size_t i = 1; i < count; ++i) workers.push_back(platform::start_thread("update check", work));
    work();
    // The workers use this function's locals by reference, so they must end before the answers are
    // read or the function returns.
    for (auto& w : workers) w.join();
    std::vector<Answer> out;
    out.reserve(entries.size());
    for (auto& a : answers) out.push_back(std::move(*a));
    return out;
}

base::Result<fs::path> pick_modpack_version(const ModSource& source, const ModrinthHit& project,
                                                const fs::path& folder, const base::Progress& progress) {
    if (project.kind != installed::Kind::Modpack) return base::fail(fmt::format("{} isn't a modpack.", project.title));
    TORVANE_TRY_ASSIGN(auto versions, source.versions(project));
    const auto* picked = pick_project_version(installed::Kind::Modpack, versions, true);
    // A version can be picked and still have no primary file, so both are tested before the
    // dereference.
    if (!picked || !picked->primary_file())
        return base::fail(fmt::format("{} has no file to download.", project.title));
    return source.download(*picked->primary_file(), folder, progress);
}

// ---------------------------------------------------------------- Java-edition instances

ModSearch new_java_mod_search(const JavaTarget& target, std::string_view query, installed::Kind kind) {
    auto search = new_mod_search(query, kind);
    search.game_version = target.minecraft;
    // Other kinds are searched without a loader, as pick_java_version does not ask for the
    // target's loader there either.
    if (kind == installed::Kind::Mod) search.loader = target.loader;
    return search;
}

// Returns the first fitting version in the order given, as a pointer into `versions`, or null. The
// order of the list is thus the order of preference.
const ModrinthVersion* pick_java_version(const JavaTarget& target, installed::Kind kind,
                                         std::span<const ModrinthVersion> versions) {
    auto lists = [](const std::vector<std::string>& list, std::string_view value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    auto qualifies = [&](const ModrinthVersion& v) {
        // A verdict is a reason the version can't be installed from here, so it rules the version
        // out even when the game version matches.
        return !v.verdict && !v.files.empty() && lists(v.game_versions, target.minecraft);
    };
    auto first = [&](auto&& loader_fits) -> const ModrinthVersion* {
        for (const auto& v : versions)
            if (qualifies(v) && loader_fits(v)) return &v;
        return nullptr;
    };
    // Packs are matched against the loader name "minecraft", so the instance's own loader plays no
    // part.
    if (kind != installed::Kind::Mod) return first([&](const ModrinthVersion& v) { return lists(v.loaders, "minecraft"); });
    if (!target.loader) return nullptr;
    // An exact match anywhere in the list wins over an earlier near one: for a "quilt" target, a
    // fabric version followed by a quilt version gives the quilt one. With the fabric version
    // alone, the last line picks that.
    if (const auto* exact = first([&](const ModrinthVersion& v) { return lists(v.loaders, *target.loader); })) return exact;
    if (*target.loader != "quilt") return nullptr;
    return first([&](const ModrinthVersion& v) { return lists(v.loaders, "quilt") || lists(v.loaders, "fabric"); });
}

base::Result<std::string> java_content_folder(const JavaTarget& target, installed::Kind kind) {
    switch (kind) {
        case installed::Kind::ResourcePack: return std::string("resourcepacks");
        case installed::Kind::Modpack: return base::fail("A modpack is imported as its own instance.");
        case installed::Kind::Mod:
            // The same kind can pass or fail here depending on the target: mods need a loader.
            if (target.loader) return std::string("mods");
            return base::fail(fmt::format(
                "This instance plays vanilla Minecraft {}: give it a loader (Fabric, Quilt...) for mods.",
                target.minecraft));
        case installed::Kind::Shader: return base::fail("Shader packs for Java instances aren't supported yet.");
        case installed::Kind::DataPack: return base::fail("A data pack goes in a world.");
    }
    return base::fail("A data pack goes in a world.");
}

ContentTarget planned_java_folders(const JavaTarget& target) {
    // The target is copied into the function, so the result may outlive the reference passed in.
    return [target](installed::Kind kind) -> base::Result<std::string> {
        auto folder = java_content_folder(target, kind);
        // resolve_java_plan has already asked about each planned kind. A refusal here means the
        // plan was made for another target, which is a mistake in the program and not a message
        // for the player.
        if (!folder) platform::fault("plan checks every kind");
        return folder;
    };
}

std::string format_game_label(const JavaTarget& target, installed::Kind kind) {
    // For a target of 1.20.1 with "fabric", a mod gives "Minecraft 1.20.1 with fabric" and a
    // resource pack "Minecraft 1.20.1".
    if (kind == installed::Kind::Mod && target.loader)
        return fmt::format("Minecraft {} with {}", target.minecraft, *target.loader);
    return fmt::format("Minecraft {}", target.minecraft);
}

base::Result<std::optional<ModrinthVersion>> find_entry_update(const ModSource& source, const JavaTarget& target,
                                                                   const installed::Entry& entry) {
    TORVANE_TRY_ASSIGN(auto project, source.project(entry.project));
    TORVANE_TRY_ASSIGN(auto versions, source.versions(project));
    const auto* picked = pick_java_version(target, project.kind, versions);
    // An empty optional means there is nothing to change to, either because no version fits or
    // because the fitting one is installed; a failed request is an error instead.
    if (!picked || picked->id == entry.version) return std::optional<ModrinthVersion>();
    return std::optional<ModrinthVersion>(*picked);
}

base::Result<std::vector<PlanItem>> plan_java_install(const ModSource& source, const JavaTarget& target,
                                                          const ModrinthHit& project) {
    std::vector<PlanItem> plan;
    TORVANE_TRY(resolve_java_plan(source, target, project, 0, false, plan));
    return plan;
}

base::Result<std::vector<installed::Entry>> install_with_dependencies(const ModSource& source,
                                                                          const JavaTarget& target,
                                                                          const ModrinthHit& project,
                                                                          const fs::path& instance,
                                                                          const base::Progress& progress) {
    // Covers planning, placing and turning mods off again, so the states noted below still hold
    // when they are used.
    auto lock = FolderLock::acquire(instance);
    TORVANE_TRY_ASSIGN(auto plan, plan_java_install(source, target, project));
    const auto before = read_installed_entries(instance);
    // Which mods are off must be noted before placing: that step changes the files and the record
    // this is read from.
    std::vector<installed::Entry> off_before;
    for (const auto& e : before)
        if (e.kind == installed::Kind::Mod && !is_content_enabled(instance, e)) off_before.push_back(e);
    TORVANE_TRY_ASSIGN(auto placed, place_version_files(source, plan, instance, planned_java_folders(target), progress));
    for (const auto& entry : placed) {
        for (const auto& old : off_before) {
            // Matched by project and not by file name, since an update may bring a new name.
            if (old.source != entry.source || old.project != entry.project) continue;
            // Under a new name the old \".disabled\" file would be left behind, because
            // place_version_files sets aside the plain name. With an unchanged name it is left for
            // the next call to deal with.
            if (old.file != entry.file)
                if (auto twin = disabled_path(instance, old)) (void)platform::remove_file(*twin);
            // The new file was placed under its plain name, which means turned on; this puts back
            // the player's choice.
            TORVANE_TRY(set_content_enabled(instance, entry, false));
        }
    }
    return placed;
}

}  // namespace content
