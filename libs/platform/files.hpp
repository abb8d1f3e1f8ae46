// Whole-file reads and atomic replacement of a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

// The text of a failed UTF-8 check of a whole file.
inline constexpr std::string_view not_utf8_text = "stream did not contain valid UTF-8";

// Enough for every configuration file and record; a caller reading bigger
// files passes its own limit.
inline constexpr std::uint64_t default_read_limit = 4 * 1024 * 1024;

// The whole of a regular file. The file is opened without waiting (a FIFO in
// its place cannot hang the reader) and anything but a regular file is
// refused with "{path}: not a regular file" (a folder reads as the system's
// "Is a directory"); more than `limit` bytes read "{path}: file is larger than
// {limit} bytes". Other failures read "{path}: {system text}".
base::Result<std::string> read_bytes(const std::filesystem::path& path, std::uint64_t limit = default_read_limit);
// The file as text: "{path}: stream did not contain valid UTF-8" when it is not UTF-8.
base::Result<std::string> read_text(const std::filesystem::path& path, std::uint64_t limit = default_read_limit);

// The end of a file from just after the line feed that leaves `lines` lines
// (a final line feed starts no line), read from the end; the whole file when
// it has fewer. Refusals and failures as `read_bytes`.
base::Result<std::string> read_last_lines(const std::filesystem::path& path, std::uint64_t lines);

struct WriteOptions {
    // A fixed name for the temporary sibling, where one is prescribed; the
    // writers of one folder then take turns (an flock on the folder; a folder
    // that cannot be opened and locked fails the write with "{folder}:
    // {system text}"). Empty picks "{name}.{pid}.{n}.tmp".
    std::filesystem::path temp;
    // The file holds secrets: made new, only its owner may read it.
    bool secret = false;
    // Flush the folder after the rename, so the new file is the one kept from
    // that moment. Without it a crash soon after may bring back the old one,
    // still whole: for files where old-or-new is enough, it saves a flush.
    bool flush_folder = true;
    // Flush the temporary before the rename, and the folder (as above). A file
    // nobody needs after a crash (one that tells what runs now) skips both: it
    // is still old or new while the system runs, but a crash may leave it empty.
    bool durable = true;
};

// Writes to a temporary sibling, flushes it, renames it over `path` and
// flushes the folder, so the target is either old or new, never half-written.
// The temporary is always a new file (a link or a leftover in its place is
// never written through), and a replaced file keeps its permission bits.
// A failure names `path`, the file the caller asked for.
base::Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes,
                              const WriteOptions& options = {});
base::Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes,
                              const std::filesystem::path& temp);

// A log: the file created, or emptied, and open for writing (never handed to
// a child by accident: close-on-exec). "{path}: {system text}".
base::Result<FileDescriptor> open_log(const std::filesystem::path& path);

}  // namespace platform
