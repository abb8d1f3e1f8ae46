// Applying a staged self-update: the download checked once more, unpacked
// afresh, the launcher file swapped, failures kept for the next start, and
// the apply-update process that does it once the window's process is gone.
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "game_builds/build_archive.hpp"
#include "game_builds/tags.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/threads.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
#include "self_update/self_update.hpp"

namespace self_update {
namespace fs = std::filesystem;
using game_builds::Release;
using game_builds::digests_match;
using game_builds::is_launcher_tag;
using game_builds::launcher_tag_not_newer;
using game_builds::launcher_tag_version;
using game_builds::unpack_build_archive;
using run_context::app_bundle_of;
using run_context::process_output_text;

namespace {

std::string not_downloaded_text(const fs::path& file) {
    return fmt::format("{} is not a launcher update this launcher downloaded.", file.string());
}

// Tries the names download_file_name can give, in a fixed order, and returns the first that is a
// regular file. A folder or other kind of entry under such a name is passed over. A suffix added
// there has to be added here too, or the update would be refused as not downloaded.
std::optional<fs::path> staged_download(const fs::path& job) {
    for (std::string_view suffix : {".tar.gz", ".AppImage", ".zip"}) {
        const auto candidate = job / fmt::format("download{}", suffix);
        auto info = platform::entry_info(candidate);
        if (info && info->kind == platform::EntryKind::File) return candidate;
    }
    return std::nullopt;
}

// Compares the paths as text after folding "." and ".." steps, without looking at the disk, so
// "job/./download.zip" equals "job/download.zip".
bool same_components(const fs::path& a, const fs::path& b) {
    return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

base::Result<void> apply_staged_update(const SelfUpdateContext& context, const fs::path& staging,
                                           const StagedUpdate& update) {
    // The path comes from the caller, in the apply-update process from the command line, so it has
    // to lie in a job folder of the staging folder before anything is read from disk.
    auto job = update_job_folder_of(staging, update.file);
    if (!job) return base::fail(not_downloaded_text(update.file));
    auto download = staged_download(*job);
    if (!download) return base::fail(not_downloaded_text(update.file));
    // Hashes the archive as it is now, since time and a change of process may lie between staging
    // and applying. Links::refuse makes a link in the download's place an error.
    TORVANE_TRY_ASSIGN(auto digest,
                       platform::digest::hash_file(*download, platform::digest::Algorithm::sha256,
                                                   platform::digest::Links::refuse));
    TORVANE_TRY(digests_match(update.tag, update.sha256, platform::digest::to_hex(digest)));

    fs::path new_launcher = *download;
    // For an AppImage the staged file is the download itself, already covered by the digest, so it
    // is installed directly. Any other staged file came out of an archive and takes the unpacking
    // path.
    if (!same_components(update.file, *download)) {
        const auto unpacked = *job / "unpacked";
        // Only the position inside unpacked/ is carried over: "<job>/unpacked/bin/app" gives
        // "bin/app". A file elsewhere in the job, such as "<job>/other", gives "../other", and
        // unpacked/ itself gives "."; both are refused.
        const auto relative = update.file.lexically_relative(unpacked);
        if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".")
            return base::fail(not_downloaded_text(update.file));
        // The copy in unpacked/ is never installed: only what comes out of the
        // download whose digest was just checked.
        const auto checked = *job / "checked";
        std::error_code ec;
        // Clears what an interrupted attempt left, so old files cannot mix with the new ones. A
        // folder that does not exist is no error for remove_all.
        fs::remove_all(checked, ec);
        TORVANE_TRY(unpack_build_archive(*download, download->string(), checked));
        new_launcher = checked / relative;
        // The relative path was found in the first unpacking, so its presence in this one has to
        // be checked before the swap.
        auto info = platform::entry_info(new_launcher);
        if (!info || info->kind == platform::EntryKind::Missing)
            return base::fail("The download has no launcher binary.");
    }
    return replace_launcher(context, update.tag, new_launcher);
}

base::Result<void> replace_launcher(const SelfUpdateContext& context, std::string_view tag, const fs::path& file) {
    const auto& place = context.place;
    // An AppImage is replaced as a whole at its own path, not at the path of the running program.
    // This branch returns before record_version, so an AppImage update leaves the install record
    // as it is.
    if (place.appimage) {
        if (auto swapped = swap_in_file(file, *place.appimage); !swapped)
            return base::fail(fmt::format("Could not replace the AppImage at {}: {}", place.appimage->string(),
                                              swapped.error().message()));
        return {};
    }
    // Refused when the launcher runs from a bundle and the staged file is a bundle too. A plain
    // binary goes on to the swap below.
    if (app_bundle_of(place.exe) && file.extension() == ".app") return base::fail("App bundles are a macOS thing.");
    if (auto swapped = swap_in_file(file, place.exe); !swapped)
        return base::fail(fmt::format("Could not replace the launcher at {}: {}", place.exe.string(),
                                          swapped.error().message()));
    // Called after the swap has succeeded, so a failed update does not change the record. A tag
    // without a readable version records the running build's version.
    if (context.record_version)
        context.record_version(launcher_tag_version(tag).value_or(context.own_version), place.exe);
    return {};
}

namespace {

// The copy beside the target, with the target's permission bits, on disk.
base::Result<void> copy_beside(const fs::path& new_file, const fs::path& copy, const fs::path& target) {
    (void)platform::remove_file(copy);  // a leftover of an earlier process with our id
    TORVANE_TRY(platform::copy_file_new(new_file, copy));
    // The new file takes over the mode of the one it replaces. If the target is missing or not a
    // regular file, the copy keeps the mode copy_file_new gave it.
    if (auto info = platform::entry_info(target); info && info->kind == platform::EntryKind::File)
        TORVANE_TRY(platform::change_mode(copy, info->mode));
    // The contents must be on disk before the caller renames the copy; otherwise a crash could
    // leave the launcher's name on an incomplete file.
    return platform::sync_file(copy);
}

}  // namespace

// With target "/opt/app/launcher" and process id 41, the copy is "launcher.update-41" and the kept
// file "launcher.old-41-0". Both sit in the target's folder, so the renames stay within one
// directory. The prefixes are those remove_update_leftovers looks for at a later start and must
// stay in step with it.
base::Result<void> swap_in_file(const fs::path& new_file, const fs::path& target) {
    const fs::path folder = target.parent_path();
    // A bare file name has an empty parent path, which leaves no folder to put the copy in.
    if (folder.empty()) return base::fail("the launcher has no folder");
    const std::string name = target.filename().native();
    const std::uint32_t pid = platform::own_pid();
    const auto copy = folder / fmt::format("{}.update-{}", name, pid);
    if (auto copied = copy_beside(new_file, copy, target); !copied) {
        (void)platform::remove_file(copy);
        return copied;
    }
    // The first free "<name>.old-<pid>-<n>": a name never reused, without a
    // counter kept between swaps.
    fs::path old;
    // The loop ends in one of three states: linked, where the target still has its name;
    // target_missing, where there is nothing to keep; or both false, where the target was moved to
    // `old` and has to be moved back if the final rename fails.
    bool linked = false, target_missing = false;
    for (std::uint32_t n = 0;; ++n) {
        old = folder / fmt::format("{}.old-{}-{}", name, pid, n);
        auto made = platform::hard_link(target, old);
        if (made) {
            linked = true;
            break;
        }
        // The name is taken, so the next number is tried: with "old-41-0" and "old-41-1" present,
        // the third round uses "old-41-2".
        if (made.error().os_code() == EEXIST) continue;
        if (made.error().not_found()) {
            target_missing = true;
            break;
        }
        // No hard link here (a file system without them): move the target aside instead.
        auto moved = platform::rename_no_replace(target, old);
        // Leaves both flags false. From here until the copy is renamed, the target's name does not
        // exist.
        if (moved) break;
        if (moved.error().os_code() == EEXIST) continue;
        if (moved.error().not_found()) {
            target_missing = true;
            break;
        }
        (void)platform::remove_file(copy);
        return base::fail(moved.error());
    }
    // The rename replaces an existing target in one step, so after a hard link there is no gap
    // between the old launcher and the new one.
    if (auto placed = platform::rename_durably(copy, target); !placed) {
        // Puts the old launcher back under its name. After a hard link this is not needed, because
        // a failed rename leaves the target where it was.
        if (!linked && !target_missing) (void)platform::rename_entry(old, target);
        (void)platform::remove_file(copy);
        return placed;
    }
    return {};
}

base::Result<void> update_launcher_now(const SelfUpdateContext& context, const Release& release,
                                           const base::Progress& progress) {
    TORVANE_TRY_ASSIGN(auto outcome, stage_launcher_update(context, release, progress));
    if (const auto* staged = std::get_if<StagedUpdate>(&outcome)) {
        const auto staging = context.folders.launcher_update();
        auto applied = apply_staged_update(context, staging, *staged);
        // The result is checked after this removal, so the job folder goes whether applying worked
        // or failed.
        remove_update_job_folder(staging, staged->file);
        TORVANE_TRY(applied);
    }
    // Also reached when the installed launcher is already current, which counts as success here.
    if (progress) progress(1.0F);
    return {};
}

base::Result<void> write_update_failure(const fs::path& launcher_home, std::string_view tag,
                                            std::string_view message) {
    (void)platform::create_folders(launcher_home);
    // The tag goes on the first line so that take_update_failure can tell whether the failure
    // still matters to the build that reads it.
    return platform::write_atomically(launcher_home / ".launcher-update-failed", fmt::format("{}\n{}", tag, message));
}

std::optional<std::string> take_update_failure(const fs::path& launcher_home, std::string_view own_version) {
    const auto marker = launcher_home / ".launcher-update-failed";
    auto text = platform::read_text(marker);
    // No readable marker means there is no failure to report.
    if (!text) return std::nullopt;
    (void)platform::remove_file(marker);
    std::string_view message = *text;
    // The first line is cut off only if it is a launcher tag. Without a line feed, or with some
    // other first line, the whole text is the message.
    if (const auto line = message.find('\n'); line != std::string_view::npos) {
        const std::string tag = process_output_text(message.substr(0, line));
        if (is_launcher_tag(tag)) {
            // The running build is at least as new as the update that failed, so the message no
            // longer applies. The marker is already gone by now, so it does not come back at the
            // next start.
            if (launcher_tag_not_newer(own_version, tag)) return std::nullopt;
            message = message.substr(line + 1);
        }
    }
    std::string trimmed = process_output_text(message);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// ---- The apply-update process ----

namespace {

struct ApplyRequest {
    std::string tag;
    fs::path file;
    bool restart = false;
    std::vector<std::string> restart_args;
};

// Accepts three shapes, with args[0] being the command: tag and file; the same with "--restart";
// and that followed by "--" and the launcher's arguments. For {"apply-update", T, F, "--restart",
// "--", "a", "b"}, subspan(5) gives "a" and "b". Anything else gives none, which the caller
// answers with the usage text.
std::optional<ApplyRequest> parse_apply_request(std::span<const std::string_view> args) {
    if (args.size() < 3 || !base::is_utf8(args[1])) return std::nullopt;
    ApplyRequest request{std::string(args[1]), fs::path(std::string(args[2])), false, {}};
    if (args.size() == 3) return request;
    if (args[3] != "--restart") return std::nullopt;
    request.restart = true;
    if (args.size() == 4) return request;
    if (args[4] != "--") return std::nullopt;
    for (auto arg : args.subspan(5)) request.restart_args.emplace_back(arg);
    return request;
}

// The parent never writes to our input; its end means the parent is gone.
void wait_for_parent(std::chrono::milliseconds limit) {
    struct Signal {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    // Shared with the thread, because the thread is detached and may still be reading after the
    // limit has passed and this function has returned. A Signal on the stack would be gone by
    // then.
    auto signal = std::make_shared<Signal>();
    platform::start_thread("stdin-close-watcher", [signal] {
        platform::drain_standard_input();
        std::lock_guard lock(signal->mutex);
        signal->done = true;
        signal->ended.notify_all();
    }).detach();
    std::unique_lock lock(signal->mutex);
    // The predicate covers both a wake-up without cause and a thread that finished before the wait
    // began. When the limit runs out the result is ignored and the update goes ahead.
    signal->ended.wait_for(lock, limit, [&] { return signal->done; });
}

}  // namespace

std::optional<int> run_apply_update_command(const SelfUpdateContext& context, std::span<const std::string_view> args,
                                            const ApplyUpdateOptions& options) {
    if (args.empty() || args[0] != "apply-update") return std::nullopt;
    auto request = parse_apply_request(args);
    if (!request) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(apply_update_usage.size()), apply_update_usage.data());
        return 2;
    }
    // The digest arrives in the environment, where start_apply_update_process put it, and not
    // among the arguments.
    const StagedUpdate update{request->tag, request->file,
                              platform::env::text("TORVANE_LAUNCHER_UPDATE_SHA256").value_or("")};
    // Has to come before the version check and the swap, so that the parent has normally ended
    // before its program file is replaced.
    wait_for_parent(options.parent_wait);

    const auto staging = context.folders.launcher_update();
    base::Result<void> applied;
    // Asks the file on disk for its version, which another process may have changed since staging.
    // If it is already at the tag or newer, `applied` keeps its initial success and the swap is
    // skipped. An unknown version does not stop the update.
    const auto installed = installed_launcher_version(context.place.install_path());
    if (!installed || !launcher_tag_not_newer(*installed, update.tag))
        applied = apply_staged_update(context, staging, update);
    remove_update_job_folder(staging, update.file);
    const auto home = context.folders.launcher_home();
    if (!applied) (void)write_update_failure(home, update.tag, applied.error().message());
    // Restarts after a failed update as well, so the user gets a launcher back, and that start can
    // show the stored message.
    if (request->restart) {
        platform::Command command;
        command.argv = {context.place.install_path().string()};
        command.environment = platform::current_environment({update_digest_variable});
        command.in = platform::Stdio::Null;
        command.out = platform::Stdio::Inherit;
        command.err = platform::Stdio::Inherit;
        for (auto& arg : request->restart_args) command.argv.push_back(arg);
        // Written to the same marker, so if applying failed too, this message takes the place of
        // that one.
        if (auto started = platform::start_detached(std::move(command)); !started)
            (void)write_update_failure(home, update.tag, started.error().message());
    }
    // The exit code tells how applying went; a failed restart does not change it.
    return applied ? 0 : 1;
}

base::Result<void> start_apply_update_process(const SelfUpdateContext& context, const StagedUpdate& update,
                                                  bool restart, std::span<const std::string> own_args) {
    const auto staging = context.folders.launcher_update();
    // The job folder's name carries the id of this process, which is about to end. The marker's
    // fresh modification time makes clean_update_staging spare the folder for another hour.
    if (auto job = update_job_folder_of(staging, update.file))
        (void)platform::write_atomically(*job / "handed-over", "");
    const auto program = context.place.install_path();
    platform::Command command;
    // The installed launcher itself does the work, started under the apply-update command that
    // run_apply_update_command picks up.
    command.argv = {program.string(), "apply-update", update.tag, update.file.string()};
    command.environment = platform::current_environment();
    command.out = platform::Stdio::Null;
    command.err = platform::Stdio::Null;
    if (restart) {
        command.argv.push_back("--restart");
        command.argv.push_back("--");
        for (const auto& arg : own_args) command.argv.push_back(arg);
    }
    command.environment[std::string(update_digest_variable)] = update.sha256;
    auto started = platform::start_detached_with_input(std::move(command));
    if (!started) {
        // No child will use the job now, so its folder is removed here; callers have nothing left
        // to tidy up.
        remove_update_job_folder(staging, update.file);
        return base::fail(fmt::format("Could not start {}: {}", program.string(), started.error().message()));
    }
    // Kept open for the rest of this process: its end tells the child we are gone.
    (void)started->input.release();
    return {};
}

// An update that was still pending is replaced, not queued.
void PendingUpdate::set(StagedUpdate update) {
    std::lock_guard lock(mutex_);
    update_ = std::move(update);
}

std::optional<StagedUpdate> PendingUpdate::take() {
    std::lock_guard lock(mutex_);
    // Read and emptied under one lock, so of several callers just one gets the update, and
    // discarding, handing over and restarting cannot act on the same job.
    return std::exchange(update_, std::nullopt);
}

void discard_pending_update(const SelfUpdateContext& context, PendingUpdate& pending) {
    if (auto update = pending.take()) remove_update_job_folder(context.folders.launcher_update(), update->file);
}

void hand_over_pending_update(const SelfUpdateContext& context, PendingUpdate& pending,
                              std::span<const std::string> own_args) {
    // Applied in the background without a restart. The result is dropped; on failure
    // start_apply_update_process has already removed the job folder.
    if (auto update = pending.take()) (void)start_apply_update_process(context, *update, false, own_args);
}

base::Result<bool> restart_into_pending_update(const SelfUpdateContext& context, PendingUpdate& pending,
                                                   std::span<const std::string> own_args) {
    // Taken before the start is tried, so after an error nothing is pending and a second call
    // returns false. On true the caller has to end this process, since the child waits for that.
    auto update = pending.take();
    if (!update) return false;
    TORVANE_TRY(start_apply_update_process(context, *update, true, own_args));
    return true;
}

base::Result<void> start_launcher_again(const LauncherPlace& place, std::span<const std::string> own_args) {
    const auto program = place.install_path();
    platform::Command command;
    command.argv = {program.string()};
    command.environment = platform::current_environment();
    command.in = platform::Stdio::Inherit;
    command.out = platform::Stdio::Inherit;
    command.err = platform::Stdio::Inherit;
    for (const auto& arg : own_args) command.argv.push_back(arg);
    // Detached, so the new launcher does not depend on this process staying alive.
    if (auto started = platform::start_detached(std::move(command)); !started)
        return base::fail(fmt::format("Could not start {}: {}. Close the launcher and open it again.",
                                          program.string(), started.error().message()));
    return {};
}

}  // namespace self_update
