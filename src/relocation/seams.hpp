// Test seam of the verified copy: runs after a file's content is copied and
// flushed, before the digests, so a test can play a concurrent writer.
#pragma once

#include <filesystem>
#include <functional>

namespace relocation {

using AfterCopy = std::function<void(const std::filesystem::path& source, const std::filesystem::path& target)>;
AfterCopy set_after_copy(AfterCopy hook);

}  // namespace relocation
