/*
 * Builds a zip archive under a staging folder and moves it to its destination once complete.
 * create() clears old staging folders, makes a new one and opens the archive; the caller adds
 * entries through zip(), and finish() writes them and renames the file. The libzip handle belongs
 * to the object until a close succeeds; before that, destruction discards it. Two helpers deal
 * with partial files left directly in an output folder.
 */
#include "platform/archive_out.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "platform/zip_library.hpp"

namespace platform::zip {
namespace fs = std::filesystem;

base::Result<ArchiveOut> ArchiveOut::create(const fs::path& destination, std::string_view part_name) {
    TORVANE_TRY_ASSIGN(const Api* api, platform::zip::api());
    // A bare name such as `out.zip` has an empty parent, which stands for the current folder.
    // Staging beside the destination lets the last step be a rename instead of a copy.
    const fs::path folder = destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
    sweep_staging_folders(folder);
    TORVANE_TRY_ASSIGN(auto staging, StagingFolder::make(folder));
    fs::path part = staging.path() / std::string(part_name);
    int code = 0;
    zip_t* zip = api->open(part.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip) return base::fail(api->code_text(code));
    return ArchiveOut(api, std::move(staging), std::move(part), destination, zip);
}

ArchiveOut::ArchiveOut(ArchiveOut&& other) noexcept
    : api_(other.api_), staging_(std::move(other.staging_)), part_(std::move(other.part_)),
      destination_(std::move(other.destination_)), zip_(std::exchange(other.zip_, nullptr)),
      watch_(std::move(other.watch_)) {}

// The body runs before the members are destroyed, so libzip lets go of the archive before the
// staging folder goes.
ArchiveOut::~ArchiveOut() {
    if (zip_) api_->discard(zip_);
}

base::Result<void> ArchiveOut::finish(const base::Progress& progress, bool replace) {
    // A stop asked for while the entries were gathered (a slow lookup) ends it here.
    if (progress.cancelled()) return base::fail(base::ErrorKind::Cancelled, "stopped");
    // libzip calls back with the archive's own pointer and this state, which
    // stays put while it writes.
    watch_ = std::make_unique<Watch>(Watch{progress});
    // The 0.001 limits reports to steps of about a thousandth of the work.
    if (progress)
        (void)api_->register_progress_callback_with_state(
            zip_, 0.001, [](zip_t*, double done, void* state) { static_cast<Watch*>(state)->progress(static_cast<float>(done)); },
            nullptr, watch_.get());
    // A nonzero return tells libzip to stop, which makes close() below fail.
    if (progress.cancel_flag())
        (void)api_->register_cancel_callback_with_state(
            zip_, [](zip_t*, void* state) { return static_cast<Watch*>(state)->progress.cancelled() ? 1 : 0; }, nullptr,
            watch_.get());
    if (api_->close(zip_) != 0) {
        // Cancelled or failed, libzip has taken its temporary away; the
        // archive is discarded with the staging folder.
        if (progress.cancelled()) return base::fail(base::ErrorKind::Cancelled, "stopped");
        // A failed close leaves the handle valid: its error text can be read here, and the
        // destructor still discards it.
        return base::fail(api_->strerror(zip_));
    }
    // A successful close has freed the handle, so the destructor must not see it again.
    zip_ = nullptr;
    // Without the caller's word nothing that appeared there meanwhile is replaced either.
    return replace ? rename_entry(part_, destination_) : rename_no_replace(part_, destination_);
}

// Best effort: a folder that cannot be opened or listed is left alone, and failed removals are
// ignored.
void sweep_abandoned_parts(const fs::path& folder, const std::function<bool(std::string_view)>& abandoned) {
    constexpr std::int64_t an_hour_ns = 3600LL * 1'000'000'000;
    auto opened = Folder::open(folder);
    if (!opened) return;
    auto names = opened->names();
    if (!names) return;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    for (const auto& name : *names) {
        if (!abandoned(name)) continue;
        auto info = opened->entry(name);
        // A modification time in the future gives a negative age, so that file is kept as well.
        if (!info || info->kind != EntryKind::File || now - info->modified_ns < an_hour_ns) continue;
        (void)remove_file(folder / name);
    }
}

bool is_zip_temporary_of(std::string_view name, std::string_view archive) {
    // Seven is the dot plus six characters: for `a.zip`, `a.zip.Ab12Cd` has 5 + 7 = 12 and passes.
    if (name.size() != archive.size() + 7 || !name.starts_with(archive) || name[archive.size()] != '.') return false;
    return std::ranges::all_of(name.substr(archive.size() + 1), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

}  // namespace platform::zip
