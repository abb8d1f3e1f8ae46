/*
 * Puts a file in place in two steps: the content goes to a temporary file beside the destination,
 * and commit renames it over. stage_copy also checks the digest of what it copied, while
 * stage_bytes takes the bytes as given. Until commit the StagedCopy owns the temporary file and
 * removes it when destroyed, so an abandoned or failed copy leaves the destination untouched. A
 * StagedCopy without a temporary stands for a destination that needs no change. With Flush::each
 * the data is synced before the rename, which is then the durable kind.
 */
#include "torvane-prepare/staged_copy.hpp"

#include <atomic>
#include <cerrno>

#include <fmt/format.h>

#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/walk.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"

namespace torvane_prepare {
namespace {

// Shared by all threads, so two copies to one destination in this process get different temporary
// names.
std::atomic<std::uint64_t> sequence{0};

constexpr std::size_t copy_buffer = 65536;

// Drops the path from a system error, where source_error below puts one in.
base::Error system_text_only(const base::Error& error) {
    return error.os_code() ? base::Error(base::system_text(error.os_code()), error.os_code()) : error;
}

base::Error source_error(const std::filesystem::path& source, const base::Error& error) {
    return error.os_code() ? base::file_error(source, error.os_code()) : error;
}

// A new file at `temporary`; a leftover of that name (never a link followed) is removed first.
base::Result<platform::FileDescriptor> create_temporary(const std::filesystem::path& temporary) {
    // Creation fails on an existing name instead of reusing it. One removal and one more try
    // follow, and a second failure goes to the caller.
    auto made = platform::create_new_file(temporary, 0644);
    if (!made && made.error().os_code() == EEXIST) {
        (void)platform::remove_file(temporary);
        made = platform::create_new_file(temporary, 0644);
    }
    return made;
}

// Copies `source` into `out` and returns the digest of what was copied.
base::Result<std::string> copy_hashing(const std::filesystem::path& source, int out,
                                           const std::filesystem::path& temporary, std::string_view algorithm,
                                           Flush flush) {
    // Opening without waiting keeps something like a pipe from holding up the copy before the kind
    // check below can refuse it.
    auto in = platform::open_file(source, platform::Access::Read, {.no_wait = true});
    if (!in) return base::fail(source_error(source, in.error()));
    // The kind is asked of the open descriptor, not of the path, so it describes the very file
    // that is read even if the path is replaced meanwhile.
    auto info = platform::descriptor_info(in->get(), source);
    if (!info) return base::fail(source_error(source, info.error()));
    if (info->kind != platform::EntryKind::File)
        return base::fail(base::file_error(source, info->kind == platform::EntryKind::Folder ? EISDIR : EINVAL));
    // Any name other than "sha1" selects SHA-256.
    platform::digest::Hasher hasher(algorithm == "sha1" ? platform::digest::Algorithm::sha1
                                                        : platform::digest::Algorithm::sha256);
    std::string buffer(copy_buffer, '\0');
    for (;;) {
        auto n = platform::read_some(in->get(), buffer.data(), buffer.size(), source);
        if (!n) return base::fail(source_error(source, n.error()));
        if (*n == 0) break;
        const std::string_view piece(buffer.data(), *n);
        auto written = platform::write_all(out, piece, temporary);
        // Failures to write or sync are also reported under the source's path, so the temporary
        // name does not show in them.
        if (!written) return base::fail(source_error(source, written.error()));
        // The hash is fed the same piece that was just written, so it describes the copy even if
        // the source changes during the reading.
        hasher.update(piece);
    }
    // Syncing must come before the rename in commit, or a crash could leave the final name on
    // incomplete data.
    if (flush == Flush::each) {
        auto synced = platform::sync_fd(out, temporary);
        if (!synced) return base::fail(source_error(source, synced.error()));
    }
    return hasher.finish_hex();
}

}  // namespace

// A moved-from optional would still hold a value, so exchange empties it; otherwise the destructor
// of `other` would delete the file this object now owns.
StagedCopy::StagedCopy(StagedCopy&& other) noexcept
    : destination_(std::move(other.destination_)),
      temporary_(std::exchange(other.temporary_, std::nullopt)),
      flush_(other.flush_) {}

StagedCopy& StagedCopy::operator=(StagedCopy&& other) noexcept {
    if (this != &other) {
        // The temporary file held so far is removed first, since its path is about to be
        // overwritten.
        discard();
        destination_ = std::move(other.destination_);
        temporary_ = std::exchange(other.temporary_, std::nullopt);
        flush_ = other.flush_;
    }
    return *this;
}

StagedCopy::~StagedCopy() { discard(); }

// A failed removal is ignored, as there is no one to report it to in a destructor. The reset makes
// a second call do nothing.
void StagedCopy::discard() {
    if (temporary_) (void)platform::remove_file(*temporary_);
    temporary_.reset();
}

// Without a temporary there is nothing to move and the destination is returned at once. A failed
// rename removes the temporary file and reports the error under the destination's path.
base::Result<std::filesystem::path> StagedCopy::commit() && {
    if (temporary_) {
        auto moved = flush_ == Flush::each ? platform::rename_durably(*temporary_, destination_)
                                           : platform::rename_entry(*temporary_, destination_);
        if (!moved) {
            discard();
            return base::fail(moved.error().os_code() ? base::file_error(destination_, moved.error().os_code())
                                                          : moved.error());
        }
        // After the rename the temporary name no longer belongs to this object, so it is forgotten
        // before the destructor could try to remove it.
        temporary_.reset();
    }
    return destination_;
}

// Writes without looking at what the destination holds, and names the destination in its errors
// because there is no source file.
base::Result<StagedCopy> stage_bytes(const std::filesystem::path& destination, std::string_view bytes, Flush flush) {
    if (const auto parent = destination.parent_path(); !parent.empty()) {
        auto made = mkdir(parent);
        if (!made) return base::fail(source_error(destination, made.error()));
    }
    const auto temporary = partial_name(destination);
    auto out = create_temporary(temporary);
    if (!out) return base::fail(source_error(destination, out.error()));
    // Made as soon as the temporary file exists, so each failure return below removes it.
    StagedCopy staged(destination, temporary, flush);
    if (auto written = platform::write_all(out->get(), bytes, temporary); !written)
        return base::fail(source_error(destination, written.error()));
    if (flush == Flush::each) {
        if (auto synced = platform::sync_fd(out->get(), temporary); !synced)
            return base::fail(source_error(destination, synced.error()));
    }
    return staged;
}

// The mismatch error in stage_copy is built from text alone and so has code 0, while errors from
// the system carry their own code.
bool is_digest_mismatch(const base::Error& error) { return error.os_code() == 0; }

// For jars/server.jar in process 4321 the first name is jars/.server.jar.partial-4321-0. Staying
// in the destination's folder keeps the rename within one file system.
std::filesystem::path partial_name(const std::filesystem::path& destination) {
    const std::uint64_t n = sequence.fetch_add(1);
    return destination.parent_path() /
           fmt::format(".{}.partial-{}-{}", destination.filename().string(), platform::own_pid(), n);
}

base::Result<StagedCopy> stage_copy(const std::filesystem::path& source, const std::filesystem::path& destination,
                                        std::string_view expected, std::string_view algorithm, bool skip,
                                        Flush flush) {
    // With `skip` neither file is opened and `expected` is not compared: the caller vouches for
    // the destination.
    if (skip) return StagedCopy(destination, std::nullopt, flush);
    TORVANE_TRY_ASSIGN(const auto there, platform::followed_entry_info(destination));
    if (there.kind == platform::EntryKind::File) {
        TORVANE_TRY_ASSIGN(const auto present, digest(destination, algorithm));
        // A destination that already has the digest is kept, and the source is not even opened, so
        // it may be absent in that case.
        if (present == expected) return StagedCopy(destination, std::nullopt, flush);
    }
    if (const auto parent = destination.parent_path(); !parent.empty()) {
        auto made = mkdir(parent);
        if (!made) return base::fail(system_text_only(made.error()));
    }
    const auto temporary = partial_name(destination);
    auto out = create_temporary(temporary);
    if (!out) return base::fail(source_error(source, out.error()));
    StagedCopy staged(destination, temporary, flush);
    auto actual = copy_hashing(source, out->get(), temporary, algorithm, flush);
    // The descriptor is closed before the result is judged, so the file is no longer open here
    // when it is removed or renamed.
    out->reset();
    if (!actual) return base::unexpected(std::move(actual).error());
    // Returning here destroys `staged` and with it the rejected copy, so wrong content never
    // reaches the destination.
    if (*actual != expected)
        return base::fail(fmt::format("{} is not the pinned file: expected {} {}, got {}", base::display(source),
                                          algorithm, expected, *actual));
    return staged;
}

}  // namespace torvane_prepare
