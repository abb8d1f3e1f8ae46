/*
 * Copies one client library into place by handing its paths and SHA-1 pin to copy_pinned.
 */
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/pinned_copy.hpp"

namespace torvane_prepare {

base::Result<std::filesystem::path> copy_client_dependency(const LibraryCopy& copy, std::string_view hint) {
    return copy_pinned(copy.source, copy.destination, copy.sha1, "sha1", hint);
}

}  // namespace torvane_prepare
