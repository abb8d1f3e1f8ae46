/*
 * Creates, copies, selects and deletes instances by keeping three things in step: the folders on
 * disk, their records in instances.json and the selection in the launcher's settings. A new
 * instance is staged in a hidden folder, filled without any lock held, then renamed into place and
 * recorded under the records' lock. Its name is checked before the filling, to refuse early, and
 * again under the lock, because the filling can take long. Deleting moves the folder to the Trash
 * first, then drops the record, then clears the selection.
 */
#include "instances/manage.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "instances/copy.hpp"
#include "platform/entries.hpp"
#include "platform/staging.hpp"
#include "platform/trash.hpp"
#include "ports/folders.hpp"
#include "settings/settings.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

// A lookup that fails counts as no file.
bool is_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// For base "sky", n = 1 gives "sky" and n = 2 gives "sky-2".
std::string folder_candidate(const std::string& base, unsigned n) {
    return n == 1 ? base : fmt::format("{}-{}", base, n);
}

// Where a new instance of that name would go now: the first folder name free.
fs::path planned_folder(const fs::path& root, const std::string& base) {
    for (unsigned n = 1;; ++n) {
        std::string candidate = folder_candidate(base, n);
        // The Home instance's id is never handed out, so base "torvane" starts at "torvane-2".
        if (candidate == home_id) continue;
        auto info = platform::entry_info(root / candidate);
        // A failed lookup ends the search as well. That is enough here because the result only
        // goes into error messages; the folder really taken is settled by the rename in
        // `place_instance`.
        if (!info || info->kind == platform::EntryKind::Missing) return root / candidate;
    }
}

// Copies the entries one by one and stops at the first failure, leaving in `to` what was copied so
// far. The skipped names are tested at the top level only.
base::Result<void> copy_data_folder(const fs::path& from, const fs::path& to, CopyMeter* meter) {
    std::error_code ec;
    fs::directory_iterator it(from, ec), end;
    if (ec) return base::fail(base::file_error(from, ec.value()));
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        // When the source is the game home, skipping "instances" also keeps the copy from
        // descending into the staging folder it is writing to.
        if (std::find(std::begin(copy_skipped), std::end(copy_skipped), name) != std::end(copy_skipped)) continue;
        TORVANE_TRY_ASSIGN(auto info, platform::entry_info(it->path()));
        if (info.kind == platform::EntryKind::Folder)
            TORVANE_TRY(copy_folder(it->path(), to / name, meter));
        else
            TORVANE_TRY(copy_entry(it->path(), to / name, meter));
    }
    // An increment that fails turns the iterator into the end iterator, so the loop just stops;
    // this test tells a broken listing from a finished one.
    if (ec) return base::fail(base::file_error(from, ec.value()));
    return {};
}

}  // namespace

ListedInstance selected_instance(const Roots& roots) { return selected_in(roots, reported(list_instances(roots))); }

ListedInstance selected_in(const Roots& roots, const std::vector<ListedInstance>& list) {
    auto chosen = settings::load_settings_from(roots.launcher_home).instance;
    if (chosen)
        for (const auto& l : list)
            if (l.id == *chosen) return l;
    // Reached with no selection and with one that is no longer listed. front() is Home because the
    // listing puts it first.
    return list.front();
}

base::Result<ListedInstance> select_instance(const Roots& roots, std::string_view asked) {
    TORVANE_TRY_ASSIGN(auto found, find_instance(reported(list_instances(roots)), asked));
    TORVANE_TRY(settings::change_settings_in(roots.launcher_home, [&](settings::Settings& now) -> base::Result<void> {
        // Home is stored as no selection at all, the same state `delete_instance` leaves behind.
        now.instance = found.kind == InstanceKind::Home ? std::nullopt : std::optional<std::string>(found.id);
        return {};
    }));
    return found;
}

base::Result<ListedInstance> load_instance(const Roots& roots, std::string_view asked) {
    return find_instance(reported(list_instances(roots)), asked);
}

// A file the game home lacks is skipped without error; a copy that fails ends the call, and the
// names after it are not tried.
base::Result<void> copy_game_settings_files(const fs::path& game_home, const fs::path& folder) {
    for (auto name : game_settings_files)
        if (is_file(game_home / name)) TORVANE_TRY(copy_entry(game_home / name, folder / name));
    return {};
}

namespace {

// The folder name's base for an instance name, by the rule of port folders:
// a folder name is plain ASCII, whatever the name is written in.
std::string folder_base(std::string_view name) { return ports::port_folder_name(base::unicode::trim(name)); }

}  // namespace

bool instance_name_free(const Roots& roots, std::string_view name) {
    // True only for the moment of the listing, which is why `place_instance` asks again under the
    // lock.
    return named(reported(list_instances(roots)), name) == nullptr;
}

base::Result<platform::StagingFolder> stage_instance(const Roots& roots, std::string_view name) {
    const fs::path root = roots.game_home / "instances";
    std::error_code ec;
    fs::create_directories(root, ec);
    // A lambda, so that the search for a free folder name runs only when a message needs it.
    const auto planned = [&] { return planned_folder(root, folder_base(name)); };
    if (ec) return base::fail(fmt::format("Could not make {}: {}", base::display(planned()), base::system_text(ec.value())));
    // Staged in the same folder the instance will end up in, so the later rename stays within one
    // directory.
    auto staged = platform::StagingFolder::make(root);
    if (!staged) {
        const int code = staged.error().os_code();
        // Code 0 means the error carries no system number, so its own message is shown instead.
        return base::fail(fmt::format("Could not make {}: {}", base::display(planned()),
                                          code ? base::system_text(code) : staged.error().message()));
    }
    return staged;
}

base::Result<ListedInstance> place_instance(const Roots& roots, platform::StagingFolder& staged,
                                                std::string_view asked_name, const NewRecord& record) {
    const std::string name(base::unicode::trim(asked_name));
    if (name.empty()) return base::fail("An instance needs a name.");
    const fs::path root = roots.game_home / "instances";
    std::string id;
    {
        // Held until the return, so reading the records, checking the name, taking the folder and
        // saving are one step for everyone who uses this lock.
        TORVANE_TRY_ASSIGN(auto lock, lock_instances_file(roots.launcher_home, roots.wait));
        Records records = lock.read();
        // Again under the lock: another run may have made one of that name while this one was filled.
        if (named(list_with(roots, records), name)) return base::fail(name_taken_error(name));
        const std::string base = folder_base(name);
        // The rename itself is the test for a free name; looking first would leave a gap for
        // another process. With "sky" and "sky-2" on disk, two tries end in EEXIST and "sky-3" is
        // taken. Any other error ends the call.
        for (unsigned n = 1; id.empty(); ++n) {
            std::string candidate = folder_candidate(base, n);
            if (candidate == home_id) continue;
            auto placed = staged.place(candidate);
            if (placed) id = std::move(candidate);
            else if (placed.error().os_code() != EEXIST)
                return base::fail(fmt::format("Could not make {}: {}", base::display(root / candidate),
                                                  base::system_text(placed.error().os_code())));
        }
        Meta& meta = records[id];
        // A name equal to the folder's is not stored, since the listing falls back to the folder's
        // name.
        meta.name = name == id ? std::nullopt : std::optional<std::string>(name);
        meta.icon = record.icon;
        meta.group = record.group;
        meta.java = record.java;
        if (auto saved = lock.save(records); !saved) {
            // Without its record the folder would be listed as an instance of
            // its own, under its folder's name: nothing half-made stays.
            remove_tree(root / id);
            return base::fail(saved.error());
        }
        // The answer is listed from the records just saved, still under the lock.
        return find_instance(list_with(roots, records), id);
    }
}

namespace {

// A name already checked against one listing: staged, filled, placed.
base::Result<ListedInstance> fill_and_place(const Roots& roots, const std::string& name, const NewRecord& record,
                                            const Fill& fill) {
    // Staging and filling run before the lock is taken, so a long copy does not hold up other
    // users of the records.
    TORVANE_TRY_ASSIGN(auto staged, stage_instance(roots, name));
    TORVANE_TRY(fill(staged.path()));
    return place_instance(roots, staged, name, record);
}

}  // namespace

base::Result<ListedInstance> make_filled_instance(const Roots& roots, std::string_view asked_name,
                                                      const NewRecord& record, const Fill& fill) {
    std::string name(base::unicode::trim(asked_name));
    if (name.empty()) return base::fail("An instance needs a name.");
    // Refuses a taken name before anything is written.
    if (!instance_name_free(roots, name)) return base::fail(name_taken_error(name));
    return fill_and_place(roots, name, record, fill);
}

namespace {

// `make_instance` with the name checked against `listed`, a listing the caller already has.
base::Result<ListedInstance> make_in(const Roots& roots, const std::vector<ListedInstance>& listed,
                                     std::string_view asked_name, const std::optional<ListedInstance>& source,
                                     const std::optional<std::string>& minecraft, const base::Progress& progress) {
    std::string name(base::unicode::trim(asked_name));
    if (name.empty()) return base::fail("An instance needs a name.");
    if (named(listed, name)) return base::fail(name_taken_error(name));
    // Only Home and Folder instances can be copied from here on.
    if (source && (source->kind == InstanceKind::Port || source->kind == InstanceKind::Pack))
        return base::fail(
            fmt::format("{} plays its pack's mods: import the pack again for a second copy.", source->name));
    NewRecord record;
    // Only the icon, group and Java game pass to the copy; the source's version, launch options
    // and play time do not.
    if (source) record = {source->icon, source->group, source->java};
    if (minecraft) {
        // Starts from a blank JavaGame, so a source's own Java game is replaced whole, its loader
        // included.
        record.java = JavaGame{};
        record.java->minecraft = *minecraft;
    }
    const fs::path root = roots.game_home / "instances";
    // Capturing by reference is fine because the lambda is run before `fill_and_place` returns.
    return fill_and_place(roots, name, record, [&](const fs::path& folder) -> base::Result<void> {
        base::Result<void> filled;
        // A source is copied even when `minecraft` is given too. Without a source, a Torvane
        // instance gets the game's settings files and a Java Edition one starts empty.
        if (source) {
            CopyMeter meter(source->folder, progress);
            filled = copy_data_folder(source->folder, folder, &meter);
        }
        else if (!minecraft) filled = copy_game_settings_files(roots.game_home, folder);
        if (!filled)
            return base::fail(fmt::format("Could not make {}: {}",
                                              base::display(planned_folder(root, folder_base(name))),
                                              filled.error().message()));
        return {};
    });
}

}  // namespace

base::Result<ListedInstance> make_instance(const Roots& roots, std::string_view name,
                                               const std::optional<ListedInstance>& source,
                                               const std::optional<std::string>& minecraft,
                                               const base::Progress& progress) {
    return make_in(roots, reported(list_instances(roots)), name, source, minecraft, progress);
}

base::Result<ListedInstance> create_instance(const Roots& roots, std::string_view name,
                                                 const std::optional<std::string>& minecraft) {
    return make_instance(roots, name, std::nullopt, minecraft, {});
}

base::Result<ListedInstance> create_instance_from(const Roots& roots, std::string_view name,
                                                      const std::optional<std::string>& source,
                                                      const base::Progress& progress) {
    // One listing serves both the source lookup and the name check, so a failed prune is said only
    // once.
    const auto listed = reported(list_instances(roots));
    std::optional<ListedInstance> from;
    if (source) TORVANE_TRY_ASSIGN(from, find_instance(listed, *source));
    return make_in(roots, listed, name, from, std::nullopt, progress);
}

base::Result<Deleted> delete_instance(const Roots& roots, std::string_view asked) {
    TORVANE_TRY_ASSIGN(auto found, load_instance(roots, asked));
    if (found.kind == InstanceKind::Home)
        return base::fail(fmt::format("{} is the game's own folder: it can't be deleted.", found.name));
    // The folder goes first: when this fails, record and selection are untouched and the instance
    // is still whole.
    auto trashed = platform::move_to_trash(found.path);
    if (!trashed)
        return base::fail(fmt::format("{} could not go to the Trash: {}", found.name, trashed.error().message()));
    // If this fails, the folder is already in the Trash and the caller gets an error; the stale
    // record of a Folder instance is left for a later listing to prune.
    TORVANE_TRY(update_instances_file(
        roots.launcher_home, [&](Records& now) -> base::Result<bool> { return now.erase(found.id) > 0; },
        roots.wait));
    Deleted out{found, std::nullopt};
    if (settings::load_settings_from(roots.launcher_home).instance == found.id) {
        auto saved = settings::change_settings_in(roots.launcher_home, [&](settings::Settings& now) -> base::Result<void> {
            // Asked again inside the change, because another run may have selected a different
            // instance since the test above.
            if (now.instance == found.id) now.instance.reset();
            return {};
        });
        // The instance is gone by now, so this is reported beside the result and not as a failure.
        // A selection left behind does no more than make `selected_in` fall back to Home.
        if (!saved) out.settings_error = saved.error().message();
    }
    return out;
}

base::Result<ListedInstance> trash_instance(const Roots& roots, std::string_view asked) {
    TORVANE_TRY_ASSIGN(auto deleted, delete_instance(roots, asked));
    // An error here does not mean the instance is still there: its folder and record are already
    // gone.
    if (deleted.settings_error) return base::fail(*deleted.settings_error);
    return deleted.instance;
}

}  // namespace instances
