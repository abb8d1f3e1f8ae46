/*
 * Opens an archive from a path or from memory and gives a reader that owns the libzip handle until
 * its destructor discards it. Each way of opening first fetches the function table from
 * platform::zip::api(), and the reader's later calls to libzip go through it. Entries are
 * addressed by index: callers count them or find one by name, then pass the index to the mode
 * tests, the size lookup or the content reads. Content flows through stream, and read is a sink
 * over it that gathers the pieces.
 */
#include "import/zip_reader.hpp"

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "platform/zip_library.hpp"

namespace imports {
namespace {

constexpr std::uint8_t unix_host = 3;
// The file-type bits of a Unix mode as zip archives carry it.
constexpr std::uint32_t type_mask = 0170000, regular_type = 0100000, folder_type = 0040000, link_type = 0120000;
constexpr std::size_t piece = 64 * 1024;

// The upper 16 bits of the attributes are a Unix mode only when the entry was made on a Unix host,
// so other hosts give nothing. Attributes 0xA1FF0000 shift down to 0120777, whose type bits are
// 0120000, a link.
std::optional<std::uint32_t> unix_mode(const platform::zip::Api* api, zip_t* zip, std::uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (api->file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) return std::nullopt;
    if (system != unix_host) return std::nullopt;
    return attributes >> 16;
}

}  // namespace

std::string file_label(const std::filesystem::path& path) { return base::shown_text(path.filename().string()); }

base::Result<ZipReader> ZipReader::open(const std::filesystem::path& path) {
    auto unreadable = [&] { return base::fail(fmt::format("{} is not a zip file that can be read.", file_label(path))); };
    auto api = platform::zip::api();
    if (!api) return base::fail(api.error());
    auto file = platform::open_file(path, platform::Access::Read, {.no_wait = true});
    if (!file) return unreadable();
    // The kind is read from the open descriptor, so what is tested here is the same file that
    // libzip is given below.
    auto info = platform::descriptor_info(file->get(), path);
    if (!info || info->kind != platform::EntryKind::File) return unreadable();
    int code = 0;
    zip_t* zip = (*api)->fdopen(file->get(), ZIP_RDONLY, &code);
    // libzip takes the descriptor over only when this succeeds. On failure `file` still holds it
    // and closes it on return, so the release must stay after this test.
    if (!zip) return unreadable();
    (void)file->release();  // libzip owns it now
    return ZipReader(*api, zip);
}

base::Result<ZipReader> ZipReader::open_plain(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(const platform::zip::Api* api, platform::zip::api());
    TORVANE_TRY_ASSIGN(auto file, platform::open_file(path, platform::Access::Read, {.no_wait = true}));
    auto info = platform::descriptor_info(file.get(), path);
    if (!info || info->kind != platform::EntryKind::File) return base::fail(api->code_text(ZIP_ER_NOZIP));
    int code = 0;
    zip_t* zip = api->fdopen(file.get(), ZIP_RDONLY, &code);
    if (!zip) return base::fail(api->code_text(code));
    (void)file.release();  // libzip owns it now
    return ZipReader(api, zip);
}

base::Result<ZipReader> ZipReader::open_bytes(std::string_view bytes) {
    TORVANE_TRY_ASSIGN(const platform::zip::Api* api, platform::zip::api());
    zip_error_t error;
    api->error_init(&error);
    // The 0 tells libzip not to free the buffer: it reads straight from the caller's bytes and
    // copies nothing.
    zip_source_t* source = api->source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = source ? api->open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
        // The text belongs to the error object, so it is copied before error_fini frees it.
        std::string text = api->error_strerror(&error);
        api->error_fini(&error);
        // An archive takes its source over only when it opens, so after a failed open the source
        // is still ours to free.
        if (source) api->source_free(source);
        return base::fail(std::move(text));
    }
    api->error_fini(&error);
    return ZipReader(api, zip);
}

// Clearing the other handle keeps its destructor from discarding the archive a second time. A
// moved-from reader can only be destroyed.
ZipReader::ZipReader(ZipReader&& other) noexcept : api_(other.api_), zip_(other.zip_) { other.zip_ = nullptr; }

ZipReader::~ZipReader() {
    if (zip_) api_->discard(zip_);
}

std::uint64_t ZipReader::count() const {
    const zip_int64_t n = api_->get_num_entries(zip_, 0);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

base::Result<std::string> ZipReader::name(std::uint64_t index) const {
    const char* name = api_->get_name(zip_, index, ZIP_FL_ENC_GUESS);
    if (!name) return base::fail(api_->strerror(zip_));
    return std::string(name);
}

std::optional<std::uint64_t> ZipReader::find(std::string_view name) const {
    // libzip wants a terminated string, which a string_view need not be. The lookup is
    // case-sensitive, as no flag asks otherwise.
    const std::string owned(name);
    const zip_int64_t at = api_->name_locate(zip_, owned.c_str(), ZIP_FL_ENC_GUESS);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
}

bool ZipReader::is_link(std::uint64_t index) const {
    auto mode = unix_mode(api_, zip_, index);
    return mode && (*mode & type_mask) == link_type;
}

bool ZipReader::is_special(std::uint64_t index) const {
    auto mode = unix_mode(api_, zip_, index);
    // An entry with no type bits, such as mode 0644, counts as ordinary. A link counts as special
    // here as well as in is_link.
    if (!mode || (*mode & type_mask) == 0) return false;
    return (*mode & type_mask) != regular_type && (*mode & type_mask) != folder_type;
}

std::optional<std::uint64_t> ZipReader::declared_size(std::uint64_t index) const {
    zip_stat_t stat;
    api_->stat_init(&stat);
    // A successful stat may still lack the size, so its valid bit is tested too.
    if (api_->stat_index(zip_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
    return static_cast<std::uint64_t>(stat.size);
}

// Reaching `limit` ends the read as a success, so a result equal to `limit` doesn't tell whether
// more content follows. With a limit of 100000, a first full piece of 65536 bytes leaves at most
// 34464 to ask for. A limit of 0 opens the entry but never calls the sink.
base::Result<std::uint64_t> ZipReader::stream(
    std::uint64_t index, std::uint64_t limit,
    const std::function<base::Result<void>(std::string_view)>& sink) const {
    zip_file_t* file = api_->fopen_index(zip_, index, 0);
    if (!file) return base::fail(api_->strerror(zip_));
    // Closes the entry on each way out, including the early return when the sink fails.
    struct Closer {
        const platform::zip::Api* api;
        zip_file_t* file;
        ~Closer() { api->fclose(file); }
    } closer{api_, file};
    std::string buffer(piece, '\0');
    std::uint64_t total = 0;
    while (total < limit) {
        const std::uint64_t want = std::min<std::uint64_t>(piece, limit - total);
        const zip_int64_t got = api_->fread(file, buffer.data(), want);
        if (got < 0) return base::fail(api_->file_strerror(file));
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        TORVANE_TRY(sink(std::string_view(buffer.data(), static_cast<std::size_t>(got))));
    }
    return total;
}

bool ZipReader::opens(std::uint64_t index) const {
    zip_file_t* file = api_->fopen_index(zip_, index, 0);
    if (!file) return false;
    api_->fclose(file);
    return true;
}

base::Result<std::string> ZipReader::read(std::uint64_t index, std::uint64_t limit) const {
    std::string bytes;
    TORVANE_TRY(stream(index, limit, [&](std::string_view part) -> base::Result<void> {
        bytes.append(part);
        return {};
    }));
    return bytes;
}

}  // namespace imports
