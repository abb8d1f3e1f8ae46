#include "platform/staging.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include <fmt/format.h>

#include "platform/digest.hpp"
#include "platform/path_steps.hpp"
#include "platform/random.hpp"
#include "platform/walk.hpp"

namespace platform {
namespace fs = std::filesystem;
namespace {

// The folder at `path` opened and flock'ed without waiting; none when it is
// not a real folder, or someone holds it.
FileDescriptor lock_folder_at(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.is_open()) return {};
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EINTR) return {};
    }
    // Still the folder of that name: not removed and made again meanwhile.
    struct stat held {}, named {};
    if (::fstat(fd.get(), &held) != 0 || ::lstat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino)
        return {};
    return fd;
}

void remove_in(const fs::path& parent, const std::string& name) {
    if (auto folder = Folder::open(parent)) (void)folder->remove_tree(name);
}

}  // namespace

bool is_staging_name(std::string_view name) { return name.starts_with(staging_prefix); }

base::Result<StagingFolder> StagingFolder::make(const fs::path& parent) {
    for (int attempt = 0;; ++attempt) {
        std::uint8_t random[8];
        TORVANE_TRY(random_bytes(random));
        const fs::path path = parent / fmt::format("{}{}", staging_prefix, digest::to_hex(random));
        if (::mkdir(path.c_str(), 0777) != 0) {
            if (errno == EEXIST && attempt < 8) continue;
            return base::fail(base::file_error(path, errno));
        }
        // A sweep that took it between the mkdir and the lock removed it: make another.
        if (auto lock = lock_folder_at(path); lock.is_open()) return StagingFolder(path, std::move(lock));
        if (attempt == 8) return base::fail(base::file_error(path, EBUSY));
    }
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : path_(std::move(other.path_)), lock_(std::move(other.lock_)), placed_(std::exchange(other.placed_, true)) {}

StagingFolder& StagingFolder::operator=(StagingFolder&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        lock_ = std::move(other.lock_);
        placed_ = std::exchange(other.placed_, true);
    }
    return *this;
}

StagingFolder::~StagingFolder() { discard(); }

void StagingFolder::discard() {
    if (placed_ || path_.empty()) return;
    remove_in(path_.parent_path(), path_.filename().string());
    lock_.reset();
    placed_ = true;
}

base::Result<void> StagingFolder::place(std::string_view name) {
    const fs::path target = path_.parent_path() / std::string(name);
    TORVANE_TRY(rename_no_replace(path_, target));
    placed_ = true;
    lock_.reset();
    path_ = target;
    return {};
}

void sweep_staging_folders(const fs::path& parent) {
    auto folder = Folder::open(parent);
    if (!folder) return;
    auto names = folder->names();
    if (!names) return;
    for (const auto& name : *names) {
        if (!is_staging_name(name)) continue;
        // Held while removed, so a maker can't take it over midway.
        auto held = lock_folder_at(parent / name);
        if (held.is_open()) (void)folder->remove_tree(name);
    }
}

}  // namespace platform
