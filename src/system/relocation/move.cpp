#include "relocation/relocation.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"
#include "data_location/data_location.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "platform/locks.hpp"

namespace relocation {
namespace fs = std::filesystem;
namespace {

size_t component_count(const fs::path& path) {
    size_t n = 0;
    for (const auto& part : path)
        if (!part.empty()) ++n;
    return n;
}

base::Result<void> check_running(const data_location::Roots& roots) {
    const fs::path list[] = {roots.launcher, roots.game, roots.build};
    return desktop_seams::check_running_for_move(list);
}

base::Result<platform::LockFile> wait_for_exclusive_lock(const fs::path& location, const MoveOptions& options) {
    const auto first = std::chrono::steady_clock::now();
    for (;;) {
        auto lock = data_location::open_migration_lock(location, platform::LockMode::Exclusive);
        if (lock || std::chrono::steady_clock::now() - first >= options.lock_wait) return lock;
        std::this_thread::sleep_for(options.lock_retry);
    }
}

base::Result<void> refuse_unless_empty(const fs::path& destination) {
    auto info = platform::entry_info(destination);
    if (!info || info->kind == platform::EntryKind::Missing) return {};
    const auto refusal = fmt::format("Destination {} must be an empty folder", base::display(destination));
    if (info->kind != platform::EntryKind::Folder) return base::fail(refusal);
    std::error_code ec;
    fs::directory_iterator entries(destination, ec);
    if (ec) return base::fail(base::file_error(destination, ec.value()));
    if (entries != fs::directory_iterator()) return base::fail(refusal);
    return {};
}

// A kill in the middle of a move leaves its staging folder in the
// destination, maybe with some roots already renamed out of it; the same
// move is then refused as the folder is not empty. The move marks its
// staging folder as its own from the start, and records which folders it
// renames out before it does, so a later move can take back exactly what an
// earlier one left, and nothing of anyone else's.
constexpr std::string_view staging_name = ".relocation-staging";
constexpr std::string_view marker_name = ".torvane-move";
constexpr std::string_view root_names[] = {"launcher", "game", "build"};

base::Result<void> mark_as_own(const fs::path& staging) {
    TORVANE_TRY(platform::create_new_file(staging / std::string(marker_name), 0644));
    return {};
}

// "{name} {device} {inode}" for each staged root, before they are renamed out.
base::Result<void> record_staged_roots(const fs::path& staging) {
    std::string lines;
    for (auto name : root_names) {
        TORVANE_TRY_ASSIGN(auto info, platform::entry_info(staging / std::string(name)));
        if (info.kind == platform::EntryKind::Folder)
            lines += fmt::format("{} {} {}\n", name, info.device, info.inode);
    }
    return platform::write_atomically(staging / std::string(marker_name), lines);
}

bool recorded(std::string_view lines, std::string_view name, const platform::EntryInfo& info) {
    return fmt::format("\n{}", lines).find(fmt::format("\n{} {} {}\n", name, info.device, info.inode)) !=
           std::string::npos;
}

// A staging folder without the mark: one killed before it was marked, or left
// by a launcher that did not mark it yet. Only the copies of the roots a move
// makes there count as its own; anything else in it is someone's.
bool unmarked_copy(const fs::path& staging) {
    auto folder = platform::Folder::open(staging);
    if (!folder) return false;
    auto names = folder->names();
    if (!names) return false;
    for (const auto& name : *names) {
        auto entry = folder->entry(name);
        if (!entry || entry->kind != platform::EntryKind::Folder || std::ranges::find(root_names, name) == std::end(root_names))
            return false;
    }
    return true;
}

// What an earlier, interrupted move left in `destination`: its own staging
// folder, and the roots it had renamed out of it. When the destination holds
// anything else, nothing is taken.
void take_back_interrupted_move(const fs::path& destination) {
    const fs::path staging = destination / std::string(staging_name);
    auto info = platform::entry_info(staging);
    if (!info || info->kind != platform::EntryKind::Folder) return;
    auto marker = platform::read_text(staging / std::string(marker_name));
    if (!marker && !unmarked_copy(staging)) return;
    auto folder = platform::Folder::open(destination);
    if (!folder) return;
    auto names = folder->names();
    if (!names) return;
    std::vector<std::string> moved;
    for (const auto& name : *names) {
        if (name == staging_name) continue;
        auto entry = folder->entry(name);
        if (!entry || entry->kind != platform::EntryKind::Folder || !marker || !recorded(*marker, name, *entry)) return;
        moved.push_back(name);
    }
    for (const auto& name : moved) (void)folder->remove_tree(name);
    (void)folder->remove_tree(staging_name);
}

base::Result<void> copy_root(std::string_view line, const fs::path& from, const fs::path& to,
                                 const fs::path& bootstrap, const Observer& observer) {
    observer.say(line);
    return copy_verified_tree(from, to, bootstrap, observer);
}

}  // namespace

data_location::Roots destination_roots(const data_location::Roots& roots, const fs::path& folder) {
    data_location::Roots out{folder / "launcher", folder / "game", folder / "build"};
    if (base::path_within(roots.build, roots.launcher)) {
        out.build = out.launcher;
        size_t skip = component_count(roots.launcher);
        for (const auto& part : roots.build) {
            if (part.empty()) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            out.build /= part;
        }
    }
    return out;
}

base::Result<data_location::Roots> move_data_roots(const data_location::Roots& given, const fs::path& destination_arg,
                                        const MoveOptions& options) {
    const auto run = options.source ? *options.source
                                    : data_location::State::Source::of(data_location::read_overrides());
    if (run.overrides.any()) return base::fail("Unset TORVANE_LAUNCHER_HOME and TORVANE_HOME before moving data");
    const auto& location = run.file;
    TORVANE_TRY(location);
    // Held until the move returns, whatever the outcome.
    auto lock = wait_for_exclusive_lock(*location, options);
    TORVANE_TRY(lock);

    auto source = data_location::validate_roots(given);
    TORVANE_TRY(source);
    auto stored = data_location::read_location(*location);
    TORVANE_TRY(stored);
    if (*stored && !(**stored == *source))
        return base::fail("Data location changed while waiting; restart the launcher and retry the move");

    auto destination = data_location::check_data_root(destination_arg);
    TORVANE_TRY(destination);
    auto resolved_location = data_location::resolve_location_path(*location);
    TORVANE_TRY(resolved_location);
    for (const auto* x : {&source->launcher, &source->game, &source->build, &*resolved_location}) {
        if (base::path_within(*destination, *x) || base::path_within(*x, *destination))
            return base::fail(fmt::format("Destination {} overlaps existing data or its bootstrap {}",
                                              base::display(*destination), base::display(*x)));
    }
    take_back_interrupted_move(*destination);
    TORVANE_TRY(refuse_unless_empty(*destination));

    const auto fresh = destination_roots(*source, *destination);
    TORVANE_TRY(data_location::check_build_path(fresh.build));
    std::error_code ec;
    fs::create_directories(*destination, ec);
    if (ec) return base::fail(base::file_error(*destination, ec.value()));
    TORVANE_TRY(platform::sync_folder(destination->parent_path()));

    const auto staging = *destination / std::string(staging_name);
    MovePlan plan{*source, given, destination_roots(*source, staging), fresh, staging, *destination, *location,
                  options.observer};
    auto moved = run_data_move(plan);
    if (!moved)
        return base::fail(fmt::format(
            "{}. Original data was kept. Partial copies may remain in {}; choose an empty folder to retry",
            moved.error().message(), base::display(*destination)));
    return moved;
}

base::Result<data_location::Roots> run_data_move(const MovePlan& plan) {
    TORVANE_TRY(platform::make_folder(plan.staging, 0755));
    TORVANE_TRY(mark_as_own(plan.staging));
    const auto bootstrap = data_location::resolve_location_path(plan.location).value_or(plan.location);
    TORVANE_TRY(copy_root("Copying and verifying launcher data", plan.source.launcher, plan.staged.launcher,
                          bootstrap, plan.observer));
    TORVANE_TRY(copy_root("Copying and verifying game data", plan.source.game, plan.staged.game, bootstrap,
                          plan.observer));
    if (base::path_within(plan.source.build, plan.source.launcher)) {
        // The build root came along with the launcher root.
        std::error_code ec;
        if (!fs::exists(plan.staged.build, ec)) {
            fs::create_directories(plan.staged.build, ec);
            if (ec) return base::fail(base::file_error(plan.staged.build, ec.value()));
            TORVANE_TRY(platform::sync_folder(plan.staged.build.parent_path()));
        }
    } else if (auto copied = copy_root("Copying and verifying build data", plan.source.build, plan.staged.build,
                                       bootstrap, plan.observer);
               !copied) {
        return base::fail(copied.error());
    }
    TORVANE_TRY(check_running(plan.given));
    TORVANE_TRY(rewrite_moved_paths(plan.staged, plan.given, plan.fresh));
    TORVANE_TRY(record_staged_roots(plan.staging));
    for (const char* name : {"launcher", "game", "build"}) {
        const auto staged = plan.staging / name;
        auto info = platform::entry_info(staged);
        TORVANE_TRY(info);
        if (info->kind == platform::EntryKind::Missing) continue;
        if (auto renamed = platform::rename_durably(staged, plan.destination / name); !renamed)
            return base::fail(base::file_error(staged, renamed.error().os_code()));
    }
    plan.observer.say("Committing data location");
    TORVANE_TRY_ASSIGN(const auto committed, data_location::write_location(plan.location, plan.fresh));
    // Only now, so that up to the commit the staging folder's record names
    // what a later move may take back. The move is done either way.
    (void)platform::remove_file(plan.staging / std::string(marker_name));
    (void)platform::remove_empty_folder(plan.staging);
    // The move is done and the next start uses the new roots: say so, never "Original data was kept".
    if (committed.unflushed)
        plan.observer.say(fmt::format(
            "The data location now names the new folders, but it may not survive a power cut: {}", *committed.unflushed));
    return plan.fresh;
}

}  // namespace relocation
