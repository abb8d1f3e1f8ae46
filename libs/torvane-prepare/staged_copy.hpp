// A copy of a pinned file (a jar, a library, a version file) that never
// leaves a wrong or half-written file under its final name: the source is
// copied into a temporary sibling while its digest is taken, kept only if
// the digest matches, and moved into place on commit. A staged copy dropped
// without a commit removes its temporary.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.hpp"

namespace torvane_prepare {

// When the copied bytes reach the disk: before the rename (each copy flushes
// its temporary, and the rename flushes the folder), or when the caller says:
// a batch of thousands of small files flushes the file system once after
// staging them, before any is committed, in place of two flushes each.
enum class Flush { each, by_caller };

class StagedCopy {
public:
    StagedCopy(std::filesystem::path destination, std::optional<std::filesystem::path> temporary,
               Flush flush = Flush::each)
        : destination_(std::move(destination)), temporary_(std::move(temporary)), flush_(flush) {}
    StagedCopy(StagedCopy&& other) noexcept;
    StagedCopy& operator=(StagedCopy&& other) noexcept;
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;
    ~StagedCopy();

    const std::filesystem::path& destination() const { return destination_; }
    // Absent when nothing needs moving: the destination already held the
    // expected content, or the caller asked to skip it.
    const std::optional<std::filesystem::path>& temporary() const { return temporary_; }

    // Renames the temporary over the destination; "{destination}: {error}"
    // when that fails (the temporary is then removed).
    base::Result<std::filesystem::path> commit() &&;

private:
    void discard();
    std::filesystem::path destination_;
    std::optional<std::filesystem::path> temporary_;
    Flush flush_ = Flush::each;
};

// ".{name}.partial-{pid}-{n}" beside `destination`, n counting up for the process.
std::filesystem::path partial_name(const std::filesystem::path& destination);

// Stages `source` for `destination` when the destination does not already
// have the `expected` digest ("sha1" selects SHA-1, any other name SHA-256).
// `skip` stages nothing (a destination staged earlier in the same batch).
// Failures: the system's text alone (the parent folder), "{source}: {error}"
// (reading, or writing the temporary), "{source} is not the pinned file:
// expected {algorithm} {expected}, got {actual}", and the digest's own for
// the destination in place.
base::Result<StagedCopy> stage_copy(const std::filesystem::path& source, const std::filesystem::path& destination,
                                        std::string_view expected, std::string_view algorithm, bool skip = false,
                                        Flush flush = Flush::each);

// Stages `bytes` for `destination` (its folder made) in a temporary sibling;
// failures read "{destination}: {error}".
base::Result<StagedCopy> stage_bytes(const std::filesystem::path& destination, std::string_view bytes,
                                         Flush flush = Flush::each);

// Whether a failure of `stage_copy` is its digest mismatch: every other one
// carries the system's error code.
bool is_digest_mismatch(const base::Error& error);

}  // namespace torvane_prepare
