// A zip archive read entry by entry through libzip (opened on first use):
// names as the archive writes them (UTF-8, else code page 437), contents
// streamed in pieces so no entry is ever held whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

typedef struct zip zip_t;

namespace platform::zip {
struct Api;
}

namespace imports {

class ZipReader {
public:
    // Any failure, of the file or of it as a zip, reads
    // "{file} is not a zip file that can be read." with the last component.
    static base::Result<ZipReader> open(const std::filesystem::path& path);
    // As `open`, but a failure gives the system's or the archive reader's own
    // text, for callers that name the file in words of their own.
    static base::Result<ZipReader> open_plain(const std::filesystem::path& path);
    // An archive held in memory (an archive inside an archive); the bytes
    // must outlive the reader. A failure gives the archive reader's text.
    static base::Result<ZipReader> open_bytes(std::string_view bytes);
    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&&) = delete;
    ZipReader(const ZipReader&) = delete;
    ~ZipReader();

    std::uint64_t count() const;
    base::Result<std::string> name(std::uint64_t index) const;
    std::optional<std::uint64_t> find(std::string_view name) const;
    // Whether the directory records the entry as a symbolic link (a Unix
    // mode with the link type).
    bool is_link(std::uint64_t index) const;
    // Whether it records anything but a regular file or a folder.
    bool is_special(std::uint64_t index) const;
    // The size the directory records for the entry's content, when it records one.
    std::optional<std::uint64_t> declared_size(std::uint64_t index) const;
    // Whether the entry's content can be opened for reading (a method or an
    // encryption the reader lacks cannot), apart from any read that follows.
    bool opens(std::uint64_t index) const;
    // The content in pieces to `sink`, at most `limit` bytes; gives the
    // bytes passed. A sink error stops the read and is returned.
    base::Result<std::uint64_t> stream(std::uint64_t index, std::uint64_t limit,
                                           const std::function<base::Result<void>(std::string_view)>& sink) const;
    // At most `limit` bytes of the content.
    base::Result<std::string> read(std::uint64_t index, std::uint64_t limit) const;

private:
    ZipReader(const platform::zip::Api* api, zip_t* zip) : api_(api), zip_(zip) {}
    const platform::zip::Api* api_ = nullptr;
    zip_t* zip_ = nullptr;
};

// "{file}" of a path for messages: its last component as text, escaped as
// every name from outside is (empty when it has none).
std::string file_label(const std::filesystem::path& path);

}  // namespace imports
