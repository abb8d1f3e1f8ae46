// Trees filled out of sight: a new tree (a copied instance, an imported one,
// a copied world) is written into a hidden folder beside where it goes and
// renamed into place only when whole, so a crash or a kill never leaves half
// of it where the lists look. The maker holds an flock on the folder itself
// while it fills it, so a later run can tell a stale one (its maker ended)
// from one still being filled, and sweeps only the stale ones. Nothing in the
// folder's top may be written with a fixed temporary name, as such writes
// flock the folder they write in.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

inline constexpr std::string_view staging_prefix = ".torvane-staging-";
// Only the launcher's own staging names: lists leave these out, never a
// player's other hidden folders.
bool is_staging_name(std::string_view name);

class StagingFolder {
public:
    // A new "{prefix}{random}" folder in `parent`, which must exist.
    static base::Result<StagingFolder> make(const std::filesystem::path& parent);

    StagingFolder(StagingFolder&& other) noexcept;
    StagingFolder& operator=(StagingFolder&& other) noexcept;
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    // A folder never placed goes, with everything in it.
    ~StagingFolder();

    const std::filesystem::path& path() const { return path_; }
    bool placed() const { return placed_; }
    // Renames it to `name` beside it, never over anything there: an entry of
    // that name is an error with `os_code()` EEXIST, and the folder stays
    // staged. Once placed it is the caller's.
    base::Result<void> place(std::string_view name);

private:
    StagingFolder(std::filesystem::path path, FileDescriptor lock) : path_(std::move(path)), lock_(std::move(lock)) {}
    void discard();

    std::filesystem::path path_;
    FileDescriptor lock_;  // the folder, flock'ed
    bool placed_ = false;
};

// Removes the staging folders in `parent` whose maker has ended; one still
// held, or one that can't be removed now, waits for a later sweep.
void sweep_staging_folders(const std::filesystem::path& parent);

}  // namespace platform
