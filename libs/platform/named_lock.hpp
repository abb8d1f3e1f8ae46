// Locks that leave nothing behind, kept in the launcher's run folder rather
// than in the folders they stand for, so a player's folder never collects
// the launcher's lock files.
#pragma once

#include <filesystem>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

// The launcher's folder for this user's run-time files: "torvane-launcher" in
// $XDG_RUNTIME_DIR, else "torvane-launcher-{uid}" in the temporary folder.
// Made on first use for this user alone; refused ("{path} isn't a private
// folder of this user") when something else is there: a link, another user's
// folder, or one that others may enter.
base::Result<std::filesystem::path> run_folder();

// An exclusive flock on the file at `path`, made when the lock is taken and
// removed just before it is let go. A taker whose file was removed meanwhile
// by the last holder takes the new one, so two never hold it at once. With
// `wait` false a lock held elsewhere is refused at once (`lock_would_block`).
class NamedLock {
public:
    static base::Result<NamedLock> take(std::filesystem::path path, bool wait);

    NamedLock() = default;
    NamedLock(NamedLock&& other) noexcept = default;
    NamedLock& operator=(NamedLock&& other) noexcept;
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;
    ~NamedLock() { release(); }

    bool is_held() const { return fd_.is_open(); }

private:
    NamedLock(std::filesystem::path path, FileDescriptor fd) : path_(std::move(path)), fd_(std::move(fd)) {}
    void release();

    std::filesystem::path path_;
    FileDescriptor fd_;
};

// The lock that stands for `folder` (it must exist; a link to it counts as
// it): "folder-{device}-{inode}.lock" in the run folder, one name however the
// folder is reached.
base::Result<std::filesystem::path> folder_lock_path(const std::filesystem::path& folder);

}  // namespace platform
