/*
 * Takes the build lock by resolving first the build root and then its native folder to canonical
 * paths, and locking a file inside the latter. Each step needs the folder from the one before it,
 * so the first failure ends the attempt and is returned as a cache error. The returned value owns
 * the open file, so the lock lasts until that file is closed.
 */
#include "native_mods/build_lock.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

NativeCacheError io(const std::error_code& ec) { return {NativeCacheError::Io{base::system_text(ec.value())}}; }
NativeCacheError io(const base::Error& error) {
    return {NativeCacheError::Io{error.os_code() ? base::system_text(error.os_code()) : error.message()}};
}

// Checks, creates and resolves one folder of the way.
CacheResult<fs::path> canonical_folder(const fs::path& folder) {
    // Checked before create_directories, which would take a link to a folder for a folder that
    // already exists.
    auto checked = metadata_of_kind(folder, true);
    if (!checked) return base::unexpected(checked.error());
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::unexpected(io(ec));
    auto canonical = fs::canonical(folder, ec);
    if (ec) return base::unexpected(io(ec));
    return canonical;
}

}  // namespace

CacheResult<NativeBuildLock> take_native_build_lock(const fs::path& build_root) {
    auto root = canonical_folder(build_root);
    if (!root) return base::unexpected(root.error());
    auto native = canonical_folder(*root / "native");
    if (!native) return base::unexpected(native.error());
    const auto path = *native / ".build.lock";
    auto checked = metadata_of_kind(path, false);
    if (!checked) return base::unexpected(checked.error());
    auto file = platform::open_locked(path, platform::LockMode::Exclusive);
    if (!file) {
        // Contention gets its own error so that callers can tell it from a real file failure.
        if (platform::lock_would_block(file.error())) return base::unexpected(NativeCacheError{NativeCacheError::Busy{}});
        return base::unexpected(io(file.error()));
    }
    return NativeBuildLock{std::move(*native), std::move(*file)};
}

void release_file_lock(NativeBuildLock& lock) {
    // Closing the file lets the lock go; the file itself stays.
    lock.file = platform::LockFile{};
}

}  // namespace native_mods
