// A file that must be a regular file, opened so that nothing else in its
// place can block or stream: a FIFO, socket or device is refused unread.
#pragma once

#include <filesystem>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

// Read-only, links followed, without waiting; anything but a regular file
// reads "{path}: not a regular file" (a folder: the system's "Is a directory").
base::Result<FileDescriptor> open_regular(const std::filesystem::path& path);

}  // namespace platform
