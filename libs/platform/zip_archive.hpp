// A zip archive read through libzip: entries in directory order, names as
// written (UTF-8, else CP437), and every read capped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace platform::zip {

struct Api;
struct Directory;

// Read-only, never waiting on a FIFO, a link in the last component refused;
// a failure reads "{path}: {system text}".
base::Result<platform::FileDescriptor> open_regular_file(const std::filesystem::path& path);

class Archive {
public:
    // A failure to open the file reads "{path}: {system text}" and keeps the
    // system's code; a file that is no zip gives the archive reader's text alone.
    static base::Result<Archive> open(const std::filesystem::path& path);
    // An archive over a file opened already; a file that is no zip gives the
    // archive reader's text alone.
    static base::Result<Archive> adopt(platform::FileDescriptor file);
    Archive(Archive&& other) noexcept;
    Archive& operator=(Archive&& other) noexcept;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    // One entry open for reading; closed with it.
    class Entry {
    public:
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&&) = delete;
        Entry(const Entry&) = delete;
        ~Entry();
        // At most `limit` bytes of the content; a failure is the reader's text.
        base::Result<std::string> read(std::uint64_t limit);
        // The next bytes of the content, at most `size` of them; 0 at its end.
        base::Result<std::size_t> read_some(char* buffer, std::size_t size);

    private:
        friend class Archive;
        Entry(const Api* api, zip_file_t* file) : api_(api), file_(file) {}
        const Api* api_;
        zip_file_t* file_;
    };

    // The archive's file, to be read by position only (never moving an offset)
    // alongside the library; -1 when no descriptor was left to keep one.
    int descriptor() const { return file_.get(); }

    std::uint64_t count() const;
    // The entry's name; one holding a NUL byte is refused, since a path made
    // of it would end there.
    base::Result<std::string> name(std::uint64_t index) const;
    // The name as stored, a NUL byte kept where it stands (the library shows
    // one as a space), for a reader that judges names itself.
    base::Result<std::string> stored_name(std::uint64_t index) const;
    // The entry named exactly so, or none.
    std::optional<std::uint64_t> find(std::string_view name) const;
    // A failure (a damaged or encrypted entry) is the reader's text.
    base::Result<Entry> open_entry(std::uint64_t index) const;
    // At most `limit` bytes of the entry's content; a caller that refuses
    // more than N bytes asks for N + 1.
    base::Result<std::string> read(std::uint64_t index, std::uint64_t limit) const;
    // Where the entry's local header starts, found through the central
    // directory without reading the entry; a header missing there is the
    // reader's text naming the entry.
    base::Result<std::uint64_t> locate_local_header(std::uint64_t index) const;
    // The size the directory declares for the uncompressed content.
    std::uint64_t declared_size(std::uint64_t index) const;
    // Whether the directory records the entry as something other than a
    // regular file: a Unix mode with file-type bits other than a regular
    // file's, or an MS-DOS folder attribute.
    bool special_entry(std::uint64_t index) const;
    // The Unix mode an entry made on Unix records (file type and permission
    // bits); none for an entry of any other system.
    std::optional<std::uint32_t> unix_mode(std::uint64_t index) const;

private:
    Archive(const Api* api, zip_t* zip, platform::FileDescriptor file) : api_(api), zip_(zip), file_(std::move(file)) {}
    const Api* api_ = nullptr;
    zip_t* zip_ = nullptr;
    // The file, held apart from the library's own descriptor, which it replaces.
    platform::FileDescriptor file_;
    // The central directory as stored (names and local header offsets), read
    // once, when a name may hide a NUL byte or a local header is sought.
    mutable std::shared_ptr<const Directory> directory_;
    const Directory& directory() const;
};

}  // namespace platform::zip
