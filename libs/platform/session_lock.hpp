// The lock a game holds on a world's session.lock while the world is open.
// Java's FileChannel.lock takes a POSIX record lock, other programs flock, so
// both are taken: a world counts as free only when neither is held elsewhere.
#pragma once

#include <filesystem>

#include "platform/locks.hpp"

namespace platform {

// Opens `path` for reading and writing (created when missing, never
// truncated, never through a link), then takes an open-file-description
// record lock over the whole file and an exclusive flock, neither waiting.
// An open failure reads "{path}: {system text}"; a lock held elsewhere gives
// `lock_would_block_text` and any other locking failure `lock_io_error_text`.
// Closing releases both.
base::Result<LockFile> lock_session_file(const std::filesystem::path& path);

}  // namespace platform
