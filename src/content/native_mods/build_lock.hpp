// The native build lock: one native build, toolchain install or cache
// cleanup at a time touches the build root's native and rust folders,
// across processes. Never waited for.
#pragma once

#include <filesystem>

#include "native_mods/folder_measures.hpp"
#include "platform/locks.hpp"

namespace native_mods {

struct NativeBuildLock {
    std::filesystem::path native_dir;  // canonical
    platform::LockFile file;
};

// Creates the build root and its native folder when missing and locks
// <native>/.build.lock; held elsewhere: Busy at once. A link or an entry of
// the wrong kind on the way is refused, never followed.
CacheResult<NativeBuildLock> take_native_build_lock(const std::filesystem::path& build_root);
// Unlocks the file, ignoring any error; the file stays.
void release_file_lock(NativeBuildLock& lock);

}  // namespace native_mods
