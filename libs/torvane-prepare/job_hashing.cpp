/*
 * Computes SHA-256 digests, for one file or for a list by mapping the single-file function over
 * the pool.
 */
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/pool.hpp"

namespace torvane_prepare {

base::Result<std::string> hash_file(const std::filesystem::path& path) { return digest(path, "sha256"); }

base::Result<std::vector<std::string>> sha256_of_files(const std::vector<std::filesystem::path>& paths) {
    return pool::map(paths, hash_file);
}

}  // namespace torvane_prepare
