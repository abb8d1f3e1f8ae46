// Copying instance trees: links are never followed, FIFOs, sockets and
// devices are skipped, and every file lands by a rename.
#pragma once

#include <cstdint>
#include <filesystem>

#include "base/error.hpp"
#include "base/progress.hpp"

namespace instances {

// How far a tree copy has got: the bytes written against the tree's whole
// size, told to a progress as a fraction whenever it moves by a thousandth.
class CopyMeter {
public:
    // Measures `tree` first (links not followed).
    CopyMeter(const std::filesystem::path& tree, base::Progress progress);
    void add(std::uint64_t bytes);

private:
    base::Progress progress_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t told_ = 0;  // in thousandths
};

// Copies the file at `from` (a link there is copied as a link) to `to`
// through a new temporary sibling and a rename, so a link planted at `to`
// is replaced, never written through.
base::Result<void> copy_entry(const std::filesystem::path& from, const std::filesystem::path& to,
                              CopyMeter* meter = nullptr);

// Creates `to` with its parents and copies the tree; the first failure is returned.
base::Result<void> copy_folder(const std::filesystem::path& from, const std::filesystem::path& to,
                               CopyMeter* meter = nullptr);

// Removes a tree without following any link in it; failures are ignored.
void remove_tree(const std::filesystem::path& path);

}  // namespace instances
