#include "platform/zip_archive.hpp"

#include <fcntl.h>

#include "platform/walk.hpp"
#include "platform/zip_library.hpp"
#include "platform/zip_names.hpp"

namespace platform::zip {

namespace {

std::string error_text(const Api& api, zip_error_t* error) { return api.error_strerror(error); }

}  // namespace

base::Result<platform::FileDescriptor> open_regular_file(const std::filesystem::path& path) {
    auto parent = path.parent_path();
    auto folder = platform::Folder::open(parent.empty() ? std::filesystem::path(".") : parent, true);
    if (!folder) return base::fail(folder.error());
    auto file = folder->open_file(path.filename().native());
    if (!file) return base::fail(base::file_error(path, file.error().os_code()));
    return file;
}

base::Result<Archive> Archive::open(const std::filesystem::path& path) {
    auto file = open_regular_file(path);
    if (!file) return base::fail(file.error());
    return adopt(std::move(*file));
}

base::Result<Archive> Archive::adopt(platform::FileDescriptor file) {
    TORVANE_TRY_ASSIGN(const Api* zip_api, api());
    // A second descriptor of the same open file; the library reads through one
    // of its own and closes the one it is given.
    platform::FileDescriptor kept(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    int code = 0;
    zip_t* zip = zip_api->fdopen(file.get(), ZIP_RDONLY, &code);
    if (!zip) return base::fail(zip_api->code_text(code));
    file.release();  // libzip owns it now
    return Archive(zip_api, zip, std::move(kept));
}

Archive::Archive(Archive&& other) noexcept : api_(other.api_), zip_(other.zip_), file_(std::move(other.file_)) {
    other.zip_ = nullptr;
}
Archive& Archive::operator=(Archive&& other) noexcept {
    if (this != &other) {
        if (zip_) api_->discard(zip_);
        api_ = other.api_;
        zip_ = other.zip_;
        file_ = std::move(other.file_);
        other.zip_ = nullptr;
    }
    return *this;
}
Archive::~Archive() {
    if (zip_) api_->discard(zip_);
}

std::uint64_t Archive::count() const {
    zip_int64_t n = api_->get_num_entries(zip_, 0);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

base::Result<std::string> Archive::name(std::uint64_t index) const {
    // The stored bytes, decoded by our own rule: libzip would hand back the
    // raw bytes of a name flagged UTF-8 even when they are not.
    const char* name = api_->get_name(zip_, index, ZIP_FL_ENC_RAW);
    if (!name) return base::fail(error_text(*api_, api_->get_error(zip_)));
    return decode_entry_name(name);
}

std::optional<std::uint64_t> Archive::find(std::string_view name) const {
    std::string key(name);
    zip_int64_t at = api_->name_locate(zip_, key.c_str(), ZIP_FL_ENC_GUESS);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
}

base::Result<Archive::Entry> Archive::open_entry(std::uint64_t index) const {
    zip_file_t* file = api_->fopen_index(zip_, index, 0);
    if (!file) return base::fail(error_text(*api_, api_->get_error(zip_)));
    return Entry(api_, file);
}

Archive::Entry::Entry(Entry&& other) noexcept : api_(other.api_), file_(other.file_) { other.file_ = nullptr; }
Archive::Entry::~Entry() {
    if (file_) api_->fclose(file_);
}

base::Result<std::string> Archive::Entry::read(std::uint64_t limit) {
    std::string out;
    char buffer[65536];
    while (out.size() < limit) {
        std::uint64_t want = std::min<std::uint64_t>(sizeof buffer, limit - out.size());
        zip_int64_t got = api_->fread(file_, buffer, want);
        if (got < 0) return base::fail(error_text(*api_, api_->file_get_error(file_)));
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

base::Result<std::size_t> Archive::Entry::read_some(char* buffer, std::size_t size) {
    zip_int64_t got = api_->fread(file_, buffer, size);
    if (got < 0) return base::fail(error_text(*api_, api_->file_get_error(file_)));
    return static_cast<std::size_t>(got);
}

base::Result<std::string> Archive::read(std::uint64_t index, std::uint64_t limit) const {
    TORVANE_TRY_ASSIGN(Entry entry, open_entry(index));
    return entry.read(limit);
}

std::uint64_t Archive::declared_size(std::uint64_t index) const {
    zip_stat_t st;
    api_->stat_init(&st);
    if (api_->stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
    return st.size;
}

bool Archive::special_entry(std::uint64_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (api_->file_get_external_attributes(zip_, index, 0, &system, &attributes) != 0 || attributes == 0) return false;
    if (system == ZIP_OPSYS_DOS) return (attributes & 0x10) != 0;
    std::uint32_t mode = attributes >> 16;
    return (mode & 0170000) != 0 && (mode & 0170000) != 0100000;
}

std::optional<std::uint32_t> Archive::unix_mode(std::uint64_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (api_->file_get_external_attributes(zip_, index, 0, &system, &attributes) != 0) return std::nullopt;
    if (system != ZIP_OPSYS_UNIX) return std::nullopt;
    return attributes >> 16;
}

}  // namespace platform::zip
