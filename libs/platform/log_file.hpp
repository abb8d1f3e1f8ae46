// A log kept as it is and open for appending: every write goes to its end
// (O_APPEND), so children given the descriptor and the launcher's own lines
// never overwrite each other; never handed to a child by accident
// (close-on-exec). "{path}: {system text}".
#pragma once

#include <filesystem>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

base::Result<FileDescriptor> open_log_for_appending(const std::filesystem::path& path);

}  // namespace platform
