/*
 * Brings Java mods into an instance in two stages: a port check of the downloaded file, cached by
 * its digest, then a copy of the check's `carry` output. install_ported_mod takes the instance's
 * lock and starts carry_mod, which picks a version, recurses into the dependencies and hands a
 * finished entry to place_carry. The recursion shares one Run, whose `placed` list both stops
 * repeats and becomes the result. check_file_cached fills a locked part folder and renames it to
 * its key, so a check can be read under the key only once it is complete.
 */
#include "content/carried.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "content/content_switches.hpp"
#include "content/installed_lists.hpp"
#include "content/downloads.hpp"
#include "content/enabled_mods.hpp"
#include "content/fit.hpp"
#include "content/folder_lock.hpp"
#include "content/installed.hpp"
#include "content/java_instance.hpp"
#include "i18n/i18n.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"
#include "platform/named_lock.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"
#include "torvane-port-pack/carry_pass.hpp"
#include "torvane-port-pack/mod_check.hpp"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view carried_folder = "torvane-mods";

// The port check's fixed summaries of a mod that doesn't run, word for word.
constexpr std::string_view fixed_summaries[] = {
    "Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later.",
    "Nothing to port: everything it does is Java code, which Torvane doesn't run.",
    "Nothing to port: it has no blocks, items, recipes or worldgen.",
};
// shown_summary looks these texts up by equality, so a changed wording in the port check stops the
// build here instead of quietly leaving a summary untranslated.
static_assert(fixed_summaries[0] == torvane_port_pack::carry::old_layout_text);
static_assert(fixed_summaries[1] == torvane_port_pack::only_code_text);
static_assert(fixed_summaries[2] == torvane_port_pack::no_content_text);

// Dependencies of a mod at this depth are not carried.
constexpr int max_carry_depth = 3;

// A missing path is no error to remove_all. Other failures are dropped, so a caller can't tell
// whether something stayed behind.
void remove_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

bool entry_exists(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

base::Result<fs::path> own_folder(const fs::path& parent, std::string_view prefix) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return base::fail(base::file_error(parent, ec.value()));
    return platform::make_unique_folder(parent, prefix);
}

// Passed by reference through the whole recursion of carry_mod. It only refers to the context,
// which must outlive it.
struct Run {
    const CarryContext& context;
    std::vector<installed::Entry> placed;  // carried so far, dependencies first
};

// The previous entry's content set aside while the new folder takes its name,
// so a failed rename puts it back instead of leaving the mod without a folder.
struct SetAside {
    fs::path from;
    fs::path to;
    bool moved = false;
    // Does nothing unless the first rename went through. Its own failure is ignored, since the
    // caller is already returning the error that led here.
    void put_back() {
        if (moved) (void)platform::rename_entry(to, from);
    }
};

// Copies the checked content in as the mod's folder, turns it on and records
// it: a mod carried this way stays carried whatever its parent then meets.
base::Result<void> place_carry(Run& run, const fs::path& carry_source, const std::optional<installed::Entry>& previous,
                               installed::Entry entry, std::string_view mod_id) {
    const auto& context = run.context;
    const auto& instance = context.instance;
    const auto mods_folder = instance / carried_folder;
    // A step without a fraction: copying a folder has no size known up front.
    if (context.progress) context.progress(i18n::translate_with("Installing {title}", {{"title", entry.title}}));
    // The copy is built beside the target, so a copy that fails halfway never shows under the
    // mod's name and the last step is a rename within one folder. For the id `foo` it is
    // `torvane-mods/.foo.part`, then `torvane-mods/foo`.
    const auto part = mods_folder / fmt::format(".{}.part", mod_id);
    // Clears what an interrupted run left: copy_tree overwrites files but deletes none, so stale
    // ones would end up in the new folder.
    remove_quietly(part);
    if (auto copied = copy_tree(carry_source, part); !copied) {
        remove_quietly(part);
        return copied;
    }
    const auto target = instance / entry.file;
    const auto old_content = previous ? content_file_path(instance, *previous) : std::nullopt;
    SetAside aside{target, mods_folder / fmt::format(".{}.old", mod_id)};
    // Only content that the previous entry records at this same path is set aside. carry_mod has
    // already refused a target that exists without such an entry.
    if (old_content && *old_content == target && entry_exists(target)) {
        remove_quietly(aside.to);
        aside.moved = static_cast<bool>(platform::rename_entry(target, aside.to));
        if (!aside.moved) remove_quietly(target);
    }
    if (auto moved = platform::rename_entry(part, target); !moved) {
        aside.put_back();
        return base::fail(base::file_error(part, moved.error().os_code()));
    }
    // Until the new folder has its name the old copy is the way back, so it goes only here.
    if (aside.moved) remove_quietly(aside.to);
    // The project can come back under another path when its new version declares another mod id.
    // With `torvane-mods/foo` before and `torvane-mods/bar` now, the rename above never touched
    // `foo`, so it is deleted and turned off here; otherwise both would stay.
    if (previous && previous->file != entry.file) {
        if (old_content) remove_quietly(*old_content);
        if (previous->file.starts_with(std::string(carried_folder) + "/"))
            (void)set_mod_enabled(instance, previous->file.substr(carried_folder.size() + 1), false);
    }
    // Turned on before the list is written: if this fails, the installed list still holds its
    // former entries.
    TORVANE_TRY(set_mod_enabled(instance, mod_id, true));
    // The project's earlier entry is dropped before the new one is added, so installing it again
    // doesn't leave two records of it.
    auto entries = read_installed_entries(instance);
    drop_entries_of_project(entries, entry.source, entry.project);
    entries.push_back(entry);
    TORVANE_TRY(write_installed_entries(entries, instance));
    // Added last, so a mod that failed at an earlier step is neither returned nor taken for done
    // by carry_mod. The list above got a copy because the entry is moved here.
    run.placed.push_back(std::move(entry));
    return {};
}

// Carries one mod after the mods it needs, depth first. `dependency` is false only for the mod
// that was asked for, at depth 0, and each level down adds one. An error ends this mod alone: the
// level above goes on with its own, and dependencies placed before the error stay installed.
base::Result<void> carry_mod(Run& run, const ModrinthHit& project, bool dependency, int depth) {
    // Two mods may need the same third one: the second request finds it here and counts as done.
    for (const auto& e : run.placed)
        if (e.source == project.source && e.project == project.id) return {};
    const auto& context = run.context;
    TORVANE_TRY_ASSIGN(auto pick, pick_portable_version(context, project,
                                             context.progress.labelled(checking_progress_text(project.title))));
    // Decided before the dependencies are looked at, so a mod that doesn't run brings no others
    // in.
    if (pick.check.verdict == torvane_port_pack::Verdict::no)
        return base::fail(doesnt_run_text(project.title, pick.check));
    auto skipped = pick.check.skipped;
    // Depths 0, 1 and 2 have their dependencies followed; a mod at depth 3 is carried, but what it
    // needs is not looked up. The limit also ends a circle of mods that need each other, which
    // `placed` can't do, as a mod enters it only after its dependencies.
    if (depth < max_carry_depth) {
        for (const auto& name : pick.check.depends) {
            // A name the source can't resolve, or one that isn't a mod, is passed over without a
            // note.
            auto needed = context.source->project(name);
            if (!needed || needed->kind != installed::Kind::Mod) continue;
            auto carried = carry_mod(run, *needed, true, depth + 1);
            // A failed dependency doesn't stop the mod that needs it. For the mod that was asked
            // for, the reason goes into its `skipped` list; deeper down it is dropped.
            if (!carried && !dependency)
                skipped.push_back(fmt::format("needs {}: {}", needed->title, carried.error().message()));
        }
    }
    const auto& mod_id = pick.check.mod_id;
    // The id comes out of the checked mod and is about to become part of paths that are deleted
    // and renamed, so nothing but a plain file name may pass.
    if (!plain_file_name(mod_id))
        return base::fail(fmt::format("{} isn't a plain file name.", quoted_name(mod_id)));
    const auto file_text = fmt::format("{}/{}", carried_folder, mod_id);
    auto same = [&](const installed::Entry& e) { return e.source == project.source && e.project == project.id; };
    // An entry of the same project is a reinstall, not a clash. Any other mod clashes when it
    // holds the same path or shares a single namespace: with `a` and `b` here and `b` and `c`
    // installed, `b` is enough.
    auto clashes = [&](const installed::Entry& e) {
        if (e.kind != installed::Kind::Mod || same(e)) return false;
        if (e.file == file_text) return true;
        return std::any_of(e.namespaces.begin(), e.namespaces.end(), [&](const std::string& n) {
            return std::find(pick.check.namespaces.begin(), pick.check.namespaces.end(), n) != pick.check.namespaces.end();
        });
    };
    // Read again for each mod: the dependencies carried just before are installed already.
    const auto entries = read_installed_entries(context.instance);
    for (const auto& e : entries)
        if (clashes(e))
            return base::fail(fmt::format(
                "{} shares its id or namespace with {}, installed already: remove one first.", project.title, e.title));
    // The project's own entry, if it has one, makes this a replacement: place_carry learns from it
    // which content to set aside or delete.
    std::optional<installed::Entry> previous;
    for (const auto& e : entries)
        if (same(e)) {
            previous = e;
            break;
        }
    // A folder without a record isn't the browser's to replace. An entry of this project at
    // another path doesn't count either: it has to name exactly this one.
    if (entry_exists(context.instance / file_text) && (!previous || previous->file != file_text))
        return base::fail(fmt::format(
            "{} is already there and wasn't installed by the browser: move it away first.", file_text));
    // The dereference relies on pick_portable_version, which succeeds only with a version that has
    // a primary file. The same call left the key folder in the cache, where `carry` is looked for.
    auto key = checks_dir(context.launcher_root, *pick.version.primary_file());
    if (!key || !fs::is_directory(*key / "carry"))
        return base::fail(fmt::format("{}: the port check left nothing to carry", project.title));

    installed::Entry e;
    e.source = project.source;
    e.project = project.id;
    e.slug = project.slug;
    e.title = project.title;
    e.kind = installed::Kind::Mod;
    e.version = pick.version.id;
    e.number = pick.version.version_number;
    e.file = file_text;
    if (auto hash = strongest_hash(*pick.version.primary_file())) e.checksum = fmt::format("{}:{}", hash->algorithm, hash->hex);
    e.page = project.page;
    // True only for a mod that was never asked for itself. A request by the player makes it false,
    // and a mod with an entry already marked false stays so when another mod later pulls it in.
    e.dependency = dependency && (!previous || previous->dependency);
    e.verdict = std::string(verdict_text(pick.check.verdict));
    e.skipped = std::move(skipped);
    e.namespaces = pick.check.namespaces;
    return place_carry(run, *key / "carry", previous, std::move(e), mod_id);
}

}  // namespace

// Known whole texts are tried first, then the carry's error prefix, whose remainder is put into a
// translated sentence. A summary that matches neither comes back as the check wrote it.
std::string shown_summary(const Check& check) {
    const std::string_view summary = check.summary;
    for (std::size_t i = 0; i < std::size(fixed_summaries); ++i)
        if (fixed_summaries[i] == summary) return std::string(i18n::translate(fixed_summaries[i]));
    // The carry's own error stays as it gave it.
    if (summary.starts_with(torvane_port_pack::cannot_carry_prefix))
        return i18n::translate_with("Can't be carried over: {error}",
                                    {{"error", summary.substr(torvane_port_pack::cannot_carry_prefix.size())}});
    return check.summary;
}

std::string doesnt_run_text(std::string_view title, const Check& check) {
    return i18n::translate_with("{title} doesn't run in Torvane: {summary}",
                                {{"title", title}, {"summary", shown_summary(check)}});
}

// Left untranslated, because carry_mod stores this text in the installed entry.
std::string_view verdict_text(torvane_port_pack::Verdict verdict) {
    switch (verdict) {
        case torvane_port_pack::Verdict::works: return "Works";
        case torvane_port_pack::Verdict::partly: return "Partly";
        case torvane_port_pack::Verdict::no: return "Doesn't run";
    }
    // Reached only by a value outside the enum, which then reads as the most cautious answer.
    return "Doesn't run";
}

// Other characters are dropped before counting, so the key is made of hex digits alone and can't
// add a step to the path. A digest of 128 digits gives its first 40, one of 32 is used whole, and
// one of 31 gives no key.
std::optional<fs::path> checks_dir(const fs::path& launcher_root, const ModrinthFile& file) {
    auto hash = strongest_hash(file);
    if (!hash) return std::nullopt;
    std::string key;
    for (char c : hash->hex) {
        if (key.size() == 40) break;
        // The cast matters: isxdigit is undefined for a negative char.
        if (std::isxdigit(static_cast<unsigned char>(c))) key.push_back(c);
    }
    if (key.size() < 32) return std::nullopt;
    return launcher_root / "mod-browser" / "checks-1" / key;
}

// An absent file and one that doesn't parse both give nothing. check_file_cached tells them apart
// by whether something stands at the key.
std::optional<Check> read_cached_check(const fs::path& key_folder) {
    auto bytes = platform::read_bytes(key_folder / "check.json");
    if (!bytes) return std::nullopt;
    auto check = torvane_port_pack::parse_check_json(*bytes);
    if (!check) return std::nullopt;
    return *check;
}

// Never downloads or checks, so nothing here means there is no usable answer yet, not that the mod
// doesn't run.
std::optional<Check> cached_check_for(const fs::path& launcher_root, const ModrinthFile& file) {
    auto key = checks_dir(launcher_root, file);
    if (!key) return std::nullopt;
    return read_cached_check(*key);
}

namespace {

// A cached check that does not read is set aside whole (the carried files are
// its own) as "<key>.broken", then "-2" and on, so the new check can take the
// key's place; said on standard error as every unreadable record is.
void set_aside_broken_check(const fs::path& key) {
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = key;
        aside += platform::kept_copy_suffix;
        if (n > 1) aside += fmt::format("-{}", n);
        // Testing for a free name and moving are one step, so two processes can't overwrite each
        // other's kept copy.
        auto moved = platform::rename_no_replace(key, aside);
        if (moved) {
            const auto line = fmt::format("Torvane: {} could not be read, so the mod is checked again; it is kept as {}.\n",
                                          base::display(key / "check.json"), base::display(aside / "check.json"));
            std::fputs(line.c_str(), stderr);
            return;
        }
        // Both codes mean the name is taken, which the next number may solve. After any other
        // error the folder stays at the key.
        if (moved.error().os_code() != EEXIST && moved.error().os_code() != ENOTEMPTY) return;
    }
}

// The part folders of a key's checks: the plain name and the unique ones.
bool is_part_of(std::string_view name, std::string_view key_name) {
    // For the key `ab12`, `.ab12.part`, `.ab12.part-x` and `ab12.part` match, but `.ab12.party`
    // doesn't. The prefix own_part_folder uses has to keep matching, or its leftovers would never
    // be swept.
    const auto plain = fmt::format(".{}.part", key_name);
    return name == plain || name.starts_with(plain + "-") || name == fmt::format("{}.part", key_name);
}

// Doesn't wait. A lock held by a running check and a lock that can't be taken both give nothing,
// so the sweep leaves the folder alone in either case.
std::optional<platform::NamedLock> free_part_lock(const fs::path& part) {
    auto lock_path = platform::folder_lock_path(part);
    if (!lock_path) return std::nullopt;
    auto lock = platform::NamedLock::take(*lock_path, false);
    if (!lock) return std::nullopt;
    return std::move(*lock);
}

// A part folder whose lock nobody holds was left by a check that ended
// before its rename (killed, or its machine stopped): deleted, ignoring failures.
void sweep_leftover_parts(const fs::path& checks, std::string_view key_name) {
    std::error_code ec;
    // Collected first, so that nothing is deleted from the folder while the iterator walks it.
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(checks, ec), end; !ec && it != end; it.increment(ec))
        if (is_part_of(it->path().filename().string(), key_name)) leftovers.push_back(it->path());
    // `held` lives until the removal is done, so no check can lock the folder while it is being
    // deleted.
    for (const auto& part : leftovers)
        if (auto held = free_part_lock(part)) remove_quietly(part);
}

// The lock is returned with the folder because it must be held for as long as the folder is
// filled: once released, a sweep for the same key may delete it.
base::Result<std::pair<fs::path, platform::NamedLock>> own_part_folder(const fs::path& checks, std::string_view key_name) {
    for (int tries = 0; tries < 3; ++tries) {
        TORVANE_TRY_ASSIGN(auto part, platform::make_unique_folder(checks, fmt::format(".{}.part-", key_name)));
        auto lock_path = platform::folder_lock_path(part);
        if (!lock_path) {
            remove_quietly(part);
            return base::fail(lock_path.error());
        }
        auto lock = platform::NamedLock::take(*lock_path, false);
        // Taken by another check's sweep between the making and the lock: made again.
        if (lock && fs::is_directory(part)) return std::pair(std::move(part), std::move(*lock));
        // A lock held elsewhere means a sweep has the folder and deletes it, so another round
        // starts. Any other error isn't tried again, and the new folder is removed first.
        if (!lock && !platform::lock_would_block(lock.error())) {
            remove_quietly(part);
            return base::fail(lock.error());
        }
    }
    return base::fail(fmt::format("{}: another check keeps taking its folder", base::display(checks)));
}

}  // namespace

// A finished check is cached whatever its verdict, so a mod that doesn't run isn't downloaded
// again to learn the same. A failed download or check leaves nothing at the key, and the next call
// starts over.
base::Result<Check> check_file_cached(const CarryContext& context, const ModrinthFile& file,
                                          const base::Progress& progress) {
    auto key = checks_dir(context.launcher_root, file);
    if (!key) return base::fail("Its source gives no checksum.");
    if (auto cached = read_cached_check(*key)) return *cached;
    std::error_code there;
    // symlink_status looks at the name itself, so even a dangling link counts. Whatever stands
    // here without a readable check would block the rename at the end.
    if (fs::exists(fs::symlink_status(*key, there))) set_aside_broken_check(*key);
    if (!context.check_mod_file)
        return base::fail(
            "Carrying Java mods into Torvane needs the pack porting tool's port check, which this build doesn't have.");
    const auto checks = key->parent_path();
    // A download folder for this call alone, so deleting it can't take a jar another check is
    // reading.
    TORVANE_TRY_ASSIGN(auto downloads, own_folder(checks / ".downloads", ""));
    auto jar = context.source->download(file, downloads, progress);
    if (!jar) {
        remove_quietly(downloads);
        return base::fail(jar.error());
    }
    const auto key_name = key->filename().string();
    sweep_leftover_parts(checks, key_name);
    // Each check writes a part folder of its own: two checks of one file may
    // run at once (two instances, two launchers), and one must not delete or
    // write into the folder the other fills. Its lock, held to the rename,
    // tells a running check's folder from a killed one's.
    auto owned = own_part_folder(checks, key_name);
    if (!owned) {
        remove_quietly(downloads);
        return base::fail(owned.error());
    }
    const fs::path& part = owned->first;
    auto check = context.check_mod_file(*jar, part);
    remove_quietly(downloads);
    if (!check) {
        remove_quietly(part);
        return base::fail(check.error());
    }
    // carry_mod stops at this verdict before it looks for `carry`, so only the record itself is
    // worth keeping.
    if (check->verdict == torvane_port_pack::Verdict::no) {
        remove_quietly(part / "carry");
        remove_quietly(part / "outside");
    }
    // Readers look under the key only, so this one rename publishes the whole check. It doesn't
    // replace, so a check finished meanwhile by another process stays.
    auto moved = platform::rename_no_replace(part, *key);
    if (!moved) {
        remove_quietly(part);
        // A check of the same file that finished first wins.
        if (auto theirs = read_cached_check(*key)) return *theirs;
        return base::fail(base::file_error(*key, moved.error().os_code()));
    }
    return *check;
}

base::Result<PortPick> pick_portable_version(const CarryContext& context, const ModrinthHit& project,
                                                 const base::Progress& progress, bool* no_version) {
    TORVANE_TRY_ASSIGN(auto versions, context.source->versions(project));
    const auto* picked = pick_project_version(installed::Kind::Mod, versions, context.allow_other_game_versions);
    if (picked && picked->primary_file()) {
        TORVANE_TRY_ASSIGN(auto check, check_file_cached(context, *picked->primary_file(), progress));
        return PortPick{*picked, std::move(check)};
    }
    // Reached when no version was picked or the picked one has no primary file. The first version
    // that carries a reason gives the message; the general one is for when none does.
    if (no_version) *no_version = true;
    for (const auto& v : versions)
        if (v.verdict)
            return base::fail(i18n::translate_with("{title} can't be downloaded from here: {reason}",
                                                   {{"title", project.title}, {"reason", *v.verdict}}));
    return base::fail(
        i18n::translate_with("{title} has no Fabric, NeoForge or Forge version Torvane can port.", {{"title", project.title}}));
}

base::Result<std::vector<installed::Entry>> install_ported_mod(const CarryContext& context,
                                                                   const ModrinthHit& project) {
    // Held over the whole recursion, so the list that the clash tests read can't be changed by
    // another holder before place_carry writes it.
    auto lock = FolderLock::acquire(context.instance);
    Run run{context, {}};
    TORVANE_TRY(carry_mod(run, project, false, 0));
    return std::move(run.placed);
}

// Merges into `to`: files of the same name are replaced and others stay, so a caller that wants an
// exact copy clears the target first. The first error met ends the copy and leaves what was copied
// for the caller to remove.
base::Result<void> copy_tree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return base::fail(base::file_error(to, ec.value()));
    fs::directory_iterator it(from, ec);
    if (ec) return base::fail(base::file_error(from, ec.value()));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return base::fail(base::file_error(from, ec.value()));
        const auto& path = it->path();
        auto info = platform::entry_info(path);
        if (!info) return base::fail(info.error());
        // An entry that is neither a folder nor a file is left out of the copy without an error.
        if (info->kind == platform::EntryKind::Folder) {
            TORVANE_TRY(copy_tree(path, to / path.filename()));
        } else if (info->kind == platform::EntryKind::File) {
            fs::copy_file(path, to / path.filename(), fs::copy_options::overwrite_existing, ec);
            if (ec) return base::fail(base::file_error(path, ec.value()));
        }
    }
    return {};
}

}  // namespace content
