/*
 * Builds a tar.gz in memory with libarchive, which hands its compressed output to append, and
 * append adds it to the string that make_tar_gz returns. Names, modes and link targets go in as
 * the test gives them. A failing step throws std::runtime_error with libarchive's own message.
 */
#include "support/build_archives.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace support {
namespace {

// Returning the full size tells libarchive that the whole block was taken.
la_ssize_t append(archive*, void* out, const void* bytes, size_t size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
    return static_cast<la_ssize_t>(size);
}

// libarchive's failure codes lie below ARCHIVE_WARN, so a mere warning passes and the entry is
// still written.
void check(archive* writer, int status) {
    if (status < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(writer));
}

}  // namespace

std::string make_tar_gz(const std::vector<ArchiveEntry>& entries) {
    std::string out;
    // Declared after out, so it is destroyed first: if something throws, freeing the writer may
    // still flush through append into a string that exists.
    std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
    check(writer.get(), archive_write_add_filter_gzip(writer.get()));
    check(writer.get(), archive_write_set_format_pax_restricted(writer.get()));
    check(writer.get(), archive_write_open(writer.get(), &out, nullptr, append, nullptr));
    for (const auto& e : entries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.c_str());
        archive_entry_set_perm(entry.get(), e.mode);
        using K = ArchiveEntry::Kind;
        switch (e.kind) {
            case K::File:
                archive_entry_set_filetype(entry.get(), AE_IFREG);
                // The tar header comes before the bytes and carries the size, so the data and the
                // zeros are added up now: 3 bytes of data and 5 zeros give 8.
                archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.data.size() + e.zeros));
                break;
            case K::Folder: archive_entry_set_filetype(entry.get(), AE_IFDIR); break;
            case K::Symlink:
                archive_entry_set_filetype(entry.get(), AE_IFLNK);
                archive_entry_set_symlink(entry.get(), e.data.c_str());
                break;
            case K::Hardlink:
                // A hard link is a regular entry with a link target and no bytes of its own.
                archive_entry_set_filetype(entry.get(), AE_IFREG);
                archive_entry_set_hardlink(entry.get(), e.data.c_str());
                break;
            case K::Fifo: archive_entry_set_filetype(entry.get(), AE_IFIFO); break;
        }
        check(writer.get(), archive_write_header(writer.get(), entry.get()));
        if (e.kind == K::File && !e.data.empty())
            if (archive_write_data(writer.get(), e.data.data(), e.data.size()) < 0)
                throw std::runtime_error(archive_error_string(writer.get()));
        const std::string piece(1 << 20, '\0');
        // One 1 MiB block is reused for the whole run, so 2.5 MiB of zeros goes out as 1048576,
        // 1048576 and 524288 bytes. Other kinds start at 0 and skip the loop.
        for (std::uint64_t left = e.kind == K::File ? e.zeros : 0; left > 0;) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
            if (archive_write_data(writer.get(), piece.data(), n) < 0)
                throw std::runtime_error(archive_error_string(writer.get()));
            left -= n;
        }
    }
    // Closing writes the end of the tar and of the gzip stream, so out is incomplete before it.
    // Calling it here also lets a failure throw, which the deleter would drop.
    check(writer.get(), archive_write_close(writer.get()));
    return out;
}

}  // namespace support
