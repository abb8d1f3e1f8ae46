// Self-update up to a verified, unpacked copy of the new launcher: whether it
// may run, the job folders of the staging folder, and the staging sequence.
#include "self_update/self_update.hpp"

#include <array>
#include <charconv>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "game_builds/build_archive.hpp"
#include "game_builds/release_fetch.hpp"
#include "game_builds/tags.hpp"
#include "http_agent/http_agent.hpp"
#include "platform/constants.hpp"
#include "platform/descriptor.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/file_copy.hpp"
#include "platform/folders.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/random.hpp"
#include "platform/threads.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"

namespace self_update {
namespace fs = std::filesystem;
using game_builds::Release;
using game_builds::compare_versions;
using game_builds::launcher_asset_name;
using game_builds::launcher_tag_version;
using game_builds::signed_release_digest;
using game_builds::unpack_build_archive;
using run_context::app_bundle_of;
using run_context::current_exe_path;
using run_context::process_output_text;
using run_context::strip_verbatim_prefix;

LauncherPlace LauncherPlace::of_this_process() {
    return {current_exe_path(), platform::appimage_file(current_exe_path())};
}

// Any other value switches self-update off, so "false" does so just as "1" does.
bool self_update_enabled() {
    auto value = platform::env::bytes("TORVANE_LAUNCHER_NO_SELF_UPDATE");
    return !value || value->empty() || *value == "0";
}

namespace {

// Resolves links so that two spellings of one folder compare equal. A path that cannot be
// resolved, such as one that does not exist, is used as given.
fs::path canonical_or_plain(const fs::path& path) {
    std::error_code ec;
    auto canonical = fs::canonical(path, ec);
    return strip_verbatim_prefix(ec ? path : canonical);
}

// Whole components, the folder itself included.
bool inside(const fs::path& path, const fs::path& folder) {
    // Comparing step by step keeps "/tmpfiles/app" from counting as inside "/tmp", which a
    // comparison of text prefixes would allow.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

bool launcher_location_blocks_update(const LauncherPlace& place, const fs::path& temp) {
    fs::path file = place.install_path();
    // A bundle is a folder, so the folder that matters is the one around the bundle, not the one
    // inside it that holds the program.
    if (auto bundle = app_bundle_of(file)) file = *bundle;
    const fs::path folder = file.parent_path();
    if (folder.empty()) return true;
    // Tries a real file, because permission bits alone do not show a read-only file system. The
    // process id keeps two launchers checking at once from colliding. Any failure to create the
    // file counts as blocked.
    const auto probe = folder / fmt::format(".torvane-write-check-{}", platform::own_pid());
    if (!platform::create_new_file(probe, 0600)) return true;
    (void)platform::remove_file(probe);
    return inside(canonical_or_plain(folder), canonical_or_plain(temp));
}

bool launcher_location_blocks_update() {
    return launcher_location_blocks_update(LauncherPlace::of_this_process(), platform::temp_folder());
}

std::optional<std::string> installed_launcher_version(const fs::path& file, std::chrono::milliseconds limit) {
    platform::Command command;
    command.argv = {file.string(), "--version"};
    command.environment = platform::current_environment();
    command.in = platform::Stdio::Null;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Null;
    // A copy that hangs is ended, and counts as one whose version is unknown.
    auto ran = platform::run(std::move(command), limit);
    // Both a failed start and a timeout give no version. The exit code is not looked at; the
    // output alone decides.
    if (!ran || ran->timed_out) return std::nullopt;
    const std::string text = process_output_text(ran->out);
    constexpr std::string_view prefix = "torvane-launcher ";
    // The output has to start with the prefix: "torvane-launcher 1.8.0" gives "1.8.0", while an
    // error text or another program's version line gives none.
    if (text.size() < prefix.size() || !text.starts_with(prefix)) return std::nullopt;
    std::string version = process_output_text(std::string_view(text).substr(prefix.size()));
    if (version.empty()) return std::nullopt;
    return version;
}

// The names match the list staged_download searches when the update is applied. The comparison
// respects case, and any URL without one of the two endings is stored as a zip.
std::string download_file_name(std::string_view url) {
    if (url.ends_with(".tar.gz")) return "download.tar.gz";
    if (url.ends_with(".AppImage")) return "download.AppImage";
    return "download.zip";
}

base::Result<fs::path> create_update_job_folder(const fs::path& staging) {
    // Sixteen bytes become the 32 hex digits parse_update_job_name insists on; a change in length
    // has to be made in both places.
    std::array<std::uint8_t, 16> random{};
    TORVANE_TRY(platform::random_bytes(random));
    const auto job = staging / fmt::format("{}-{}", platform::own_pid(), platform::digest::to_hex(random));
    TORVANE_TRY(platform::create_folders(staging));
    std::error_code ec;
    // create_directory returns false without an error when the folder already exists. That is
    // reported as EEXIST, so a folder someone else made is not taken over.
    if (!fs::create_directory(job, ec) || ec)
        return base::fail(base::path_error_text(job, ec ? ec.value() : EEXIST));
    return job;
}

// "4242-" followed by 32 hex digits gives 4242. The name is split at the first dash, so a further
// dash lands in the hex part and fails there.
std::optional<std::uint32_t> parse_update_job_name(std::string_view name) {
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view pid_text = name.substr(0, dash);
    // from_chars does not accept a plus sign, so one is removed first.
    if (pid_text.starts_with('+')) pid_text.remove_prefix(1);
    std::uint32_t pid = 0;
    const auto* end = pid_text.data() + pid_text.size();
    auto [stop, ec] = std::from_chars(pid_text.data(), end, pid);
    // The number has to fill the whole part before the dash: "42x" stops early, and 4294967296
    // does not fit in 32 bits. Both give none.
    if (pid_text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    const auto hex = name.substr(dash + 1);
    if (hex.size() != 32) return std::nullopt;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return pid;
}

void clean_update_staging(const fs::path& staging, std::chrono::system_clock::time_point now) {
    std::error_code ec;
    const auto now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    constexpr std::int64_t hour_ns = 3'600'000'000'000;
    // If the staging folder does not exist yet, ec is set by the constructor and the loop does not
    // run.
    for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        const std::string name = path.filename().native();
        if (base::is_utf8(name)) {
            // A job whose process still exists is kept whatever its age. If the id has since
            // passed to another process, the folder waits for a later clean-up.
            if (auto pid = parse_update_job_name(name); pid && platform::process_exists(*pid)) continue;
        }
        auto own = platform::entry_info(path);
        auto marker = platform::entry_info(path / "handed-over");
        // The later of the entry's own time and its marker's time counts. With the folder at
        // 10:00, the marker at 10:50 and now at 11:30, the age is 40 minutes and the job stays.
        std::optional<std::int64_t> newest;
        for (const auto* info : {&own, &marker})
            if (*info && (*info)->kind != platform::EntryKind::Missing)
                newest = std::max(newest.value_or((*info)->modified_ns), (*info)->modified_ns);
        // An entry without a known time is left alone, and so is one dated in the future, whose
        // age comes out negative.
        if (!newest || now_ns - *newest < hour_ns) continue;
        // Separate from the loop's ec, so one entry that cannot be removed does not end the pass.
        std::error_code removed;
        // A real folder goes whole (remove_all never follows a link); anything else by itself.
        if (own && own->kind == platform::EntryKind::Folder)
            fs::remove_all(path, removed);
        else
            (void)platform::remove_file(path);
    }
}

// Works on the path's steps alone and does not ask the disk: with staging "/h/s", the file
// "/h/s/<job>/unpacked/app" gives "/h/s/<job>". The job folder itself is accepted too, but the
// staging folder is not.
std::optional<fs::path> update_job_folder_of(const fs::path& staging, const fs::path& file) {
    auto f = file.begin();
    for (auto s = staging.begin(); s != staging.end(); ++s) {
        if (s->empty()) continue;
        if (f == file.end() || *f != *s) return std::nullopt;
        ++f;
    }
    if (f == file.end()) return std::nullopt;
    const fs::path job = *f;
    // Refuses steps that could lead out again, such as "/h/s/<job>/../../x". Callers delete the
    // returned folder or read from it, so this check must not be loosened.
    auto ordinary = [](const fs::path& step) {
        return !step.empty() && step != "." && step != ".." && step != "/";
    };
    if (!ordinary(job) || !base::is_utf8(job.native()) || !parse_update_job_name(job.native())) return std::nullopt;
    for (++f; f != file.end(); ++f)
        if (!ordinary(*f)) return std::nullopt;
    return staging / job;
}

void remove_update_job_folder(const fs::path& staging, const fs::path& file) {
    // For a path outside the job folders nothing is removed, so callers may pass a staged path
    // without checking it first.
    if (auto job = update_job_folder_of(staging, file)) {
        std::error_code ec;
        fs::remove_all(*job, ec);
    }
}

namespace {

// Goes down into each folder before looking at the next entry, and stops at the first match. With
// folders_only, files are skipped; without it, a folder is entered but not returned itself, even
// if its name matches.
template <class Match>
std::optional<fs::path> walk_for(const fs::path& folder, const Match& match, bool folders_only, int depth = 0) {
    // Bounds the recursion for very deeply nested archives; what lies deeper counts as not found.
    if (depth > 64) return std::nullopt;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        auto info = platform::entry_info(it->path());
        if (!info) continue;
        const bool is_folder = info->kind == platform::EntryKind::Folder;
        if (is_folder) {
            // The folder is tested before it is entered, so an outer bundle is returned rather
            // than one nested in it.
            if (folders_only && match(it->path())) return it->path();
            if (auto found = walk_for(it->path(), match, folders_only, depth + 1)) return found;
        } else if (!folders_only && match(it->path())) {
            return it->path();
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> find_file_named(const fs::path& folder, std::string_view name) {
    return walk_for(folder, [name](const fs::path& p) { return p.filename().native() == name; }, false);
}

std::optional<fs::path> find_app_bundle(const fs::path& folder) {
    return walk_for(folder, [](const fs::path& p) { return p.extension() == ".app"; }, true);
}

namespace {

base::Result<fs::path> locate_new_launcher(const SelfUpdateContext& context, const Release& release,
                                               const fs::path& job, const fs::path& download) {
    // The caller has already checked that the release has an asset.
    const auto& url = release.asset->url;
    if (context.place.appimage) {
        if (!url.ends_with(".AppImage"))
            return base::fail(fmt::format(
                "{} is not an AppImage, and this launcher runs from one. Install it from its release page instead.",
                release.tag));
        // Returning the download itself is what lets apply_staged_update recognise an AppImage and
        // skip unpacking.
        return download;
    }
    const auto unpacked = job / "unpacked";
    TORVANE_TRY(unpack_build_archive(download, url, unpacked));
    std::optional<fs::path> found;
    // A launcher inside a bundle looks for a whole bundle first and falls back to the plain
    // program file if the archive has none.
    if (app_bundle_of(context.place.exe)) found = find_app_bundle(unpacked);
    if (!found) found = find_file_named(unpacked, platform::launcher_program);
    if (!found) return base::fail("The download has no launcher binary.");
    return *found;
}

}  // namespace

base::Result<StageOutcome> stage_launcher_update(const SelfUpdateContext& context, const Release& release,
                                                     const base::Progress& progress) {
    if (!release.asset) return base::fail("This launcher release has no build for this platform.");
    // A missing source is a mistake in the calling code, not something the user can run into,
    // hence a fault and not an error result.
    if (context.source == nullptr) platform::fault("staging a launcher update without a release source");
    const auto& source = *context.source;
    const std::string release_version = launcher_tag_version(release.tag).value_or("0");
    // Catches a launcher file that was replaced while this process kept running: running 1.4.0,
    // with 1.5.0 on disk and 1.5.0 offered, there is nothing to do. If the disk holds the running
    // version, staging goes on whatever the release's version is.
    if (auto on_disk = installed_launcher_version(context.place.install_path());
        on_disk && *on_disk != context.own_version && compare_versions(*on_disk, release_version) >= 0)
        return StageOutcome{AlreadyCurrent{}};

    const auto asset_name = launcher_asset_name(context.place.appimage.has_value());
    if (!asset_name) return base::fail("This launcher release has no build for this platform.");
    // Fetched before the staging folder is touched, so a release whose signed digest cannot be had
    // leaves nothing on disk.
    TORVANE_TRY_ASSIGN(auto digest, signed_release_digest(source, release.tag, *asset_name, context.trust));

    const auto staging = context.folders.launcher_update();
    clean_update_staging(staging, std::chrono::system_clock::now());
    TORVANE_TRY_ASSIGN(auto job, create_update_job_folder(staging));
    const auto download = job / download_file_name(release.asset->url);
    // Wrapped in a lambda so that a failed download and a failed unpacking both end in the one
    // clean-up below.
    auto staged = [&]() -> base::Result<fs::path> {
        TORVANE_TRY(http_agent::download_with_sha256(source.session, release.asset->url, release.asset->size,
                                                     digest, download, progress, source.web));
        return locate_new_launcher(context, release, job, download);
    }();
    if (!staged) {
        std::error_code ec;
        fs::remove_all(job, ec);
        return base::fail(staged.error());
    }
    // The signed digest travels with the update, so applying can compare the archive with it
    // again. The job folder stays behind, and whoever receives the update has to apply it or
    // remove the folder.
    return StageOutcome{StagedUpdate{release.tag, *staged, digest}};
}

}  // namespace self_update
