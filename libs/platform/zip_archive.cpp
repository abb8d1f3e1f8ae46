/*
 * Reads zip archives through libzip, called by way of a table of function pointers, and reads the
 * central directory itself where the library does not give enough. An Archive owns the library's
 * handle plus a second descriptor of the same file. That descriptor serves the directory reader,
 * which supplies raw names with NUL bytes and the offsets of local headers. The directory is read
 * at first need, checked against the library's entry count and then kept. Entry indexes mean the
 * same in both, which ties the two views together.
 */
#include "platform/zip_archive.hpp"

#include <fcntl.h>

#include <algorithm>

#include <fmt/format.h>

#include "platform/walk.hpp"
#include "platform/zip_library.hpp"
#include "platform/zip_names.hpp"

namespace platform::zip {

namespace {

std::string error_text(const Api& api, zip_error_t* error) { return api.error_strerror(error); }

// Zip numbers are stored lowest byte first, so the loop starts at the last one: the bytes 50 4B 03
// 04 give 0x04034b50. The caller makes sure that at + size lies inside bytes.
std::uint64_t little(std::string_view bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// All or nothing: a file that ends early gives none, not a shorter string. The whole size is
// allocated up front, so callers limit it first.
std::optional<std::string> bytes_at(int fd, std::uint64_t offset, std::uint64_t size) {
    std::string out(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        auto read = platform::read_at(fd, out.data() + got, size - got, offset + got, {});
        if (!read || *read == 0) return std::nullopt;
        got += *read;
    }
    return out;
}

struct Stored {
    std::string name;            // as the directory holds it
    std::uint64_t local_header;  // where the entry's local header starts
};

}  // namespace

// Entry i here is the library's entry i; the name and offset lookups depend on that.
struct Directory {
    std::vector<Stored> entries;  // empty when the directory did not read cleanly
};

namespace {

// The local header's offset past 32 bits, from the zip64 extra
// field, each there only when its 32-bit field reads "see ZIP64".
bool widen_offset(std::string_view extra, std::uint64_t packed, std::uint64_t size, std::uint64_t& offset) {
    // The extra field is a row of blocks, each with a two-byte id, a two-byte length and its data.
    // Blocks with other ids are skipped.
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint64_t id = little(extra, at, 2), length = little(extra, at + 2, 2);
        if (at + 4 + length > extra.size()) return false;
        if (id == 1) {
            std::size_t field = at + 4;
            // The 64-bit values stand in the order size, packed size, offset, and those that fit
            // 32 bits are left out. With both sizes at 0xFFFFFFFF the offset is 16 bytes into the
            // data, so the block must be at least 24 long; with neither it comes first.
            for (std::uint64_t value : {size, packed}) field += value == 0xFFFFFFFFu ? 8 : 0;
            if (field + 8 > at + 4 + length) return false;
            offset = little(extra, field, 8);
            return true;
        }
        at += 4 + length;
    }
    return false;
}

// The central directory read from the end record at `end` in `tail`, entry
// by entry; none when it does not read cleanly or holds other than `want` entries.
std::optional<std::vector<Stored>> directory_at(int fd, std::uint64_t file_size, const std::string& tail,
                                                std::size_t end, std::uint64_t want) {
    constexpr std::uint64_t locator = 20;
    std::uint64_t count = little(tail, end + 10, 2), cd_size = little(tail, end + 12, 4), cd_at = little(tail, end + 16, 4);
    // One field at its highest value is enough to send the reader to the ZIP64 record, from which
    // all three are then taken.
    if (count == 0xFFFF || cd_size == 0xFFFFFFFFu || cd_at == 0xFFFFFFFFu) {
        // The locator, when there is one, stands directly before the end record and holds the
        // offset of the ZIP64 record.
        if (end < locator || little(tail, end - locator, 4) != 0x07064b50) return std::nullopt;
        auto record = bytes_at(fd, little(tail, end - locator + 8, 8), 56);
        if (!record || little(*record, 0, 4) != 0x06064b50) return std::nullopt;
        count = little(*record, 32, 8);
        cd_size = little(*record, 40, 8);
        cd_at = little(*record, 48, 8);
    }
    // cd_at is compared first, so the subtraction cannot wrap: in a file of 1000 bytes with cd_at
    // 900, a cd_size of 200 exceeds the 100 left. The last test keeps a false size from allocating
    // more than 256 MiB.
    if (count != want || cd_at > file_size || cd_size > file_size - cd_at || cd_size > (256u << 20)) return std::nullopt;
    auto cd = bytes_at(fd, cd_at, cd_size);
    if (!cd) return std::nullopt;
    std::vector<Stored> entries;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // 46 is the fixed part of a directory entry; the name, extra field and comment follow it,
        // and their lengths are checked next.
        if (at + 46 > cd->size() || little(*cd, at, 4) != 0x02014b50) return std::nullopt;
        const std::size_t name_length = little(*cd, at + 28, 2), extra_length = little(*cd, at + 30, 2),
                          comment_length = little(*cd, at + 32, 2);
        if (at + 46 + name_length + extra_length + comment_length > cd->size()) return std::nullopt;
        Stored entry{cd->substr(at + 46, name_length), little(*cd, at + 42, 4)};
        // The highest 32-bit value is a marker, not an offset; if the extra field has no real one,
        // the whole directory is rejected.
        if (entry.local_header == 0xFFFFFFFFu &&
            !widen_offset(std::string_view(*cd).substr(at + 46 + name_length, extra_length), little(*cd, at + 20, 4),
                          little(*cd, at + 24, 4), entry.local_header))
            return std::nullopt;
        entries.push_back(std::move(entry));
        at += 46 + name_length + extra_length + comment_length;
    }
    return entries;
}

// The central directory's entries, raw names and local header offsets, in
// directory order (libzip's order for an archive read as it is): the last end
// record whose directory reads cleanly with the library's count of entries;
// none when no end record gives one.
std::optional<std::vector<Stored>> read_directory(int fd, std::uint64_t want) {
    constexpr std::uint64_t end_record = 22, locator = 20, most_comment = 65535;
    auto info = platform::descriptor_info(fd, {});
    if (!info) return std::nullopt;
    const std::uint64_t file_size = info->size;
    if (file_size < end_record) return std::nullopt;
    // An archive comment can push the end record up to 65535 bytes away from the end of the file.
    // The 20 bytes more keep a ZIP64 locator in view even then, so the tail is at most 65577
    // bytes.
    const std::uint64_t tail_from = file_size - std::min(file_size, end_record + most_comment + locator);
    auto tail = bytes_at(fd, tail_from, file_size - tail_from);
    if (!tail) return std::nullopt;
    // Runs backwards from the last place where a whole end record fits down to 0; a tail of
    // exactly 22 bytes is tried once, at 0.
    for (std::size_t at = tail->size() - end_record + 1; at-- > 0;) {
        if (little(*tail, at, 4) != 0x06054b50) continue;
        // The signature may also turn up inside a comment, so a match that leads to no readable
        // directory does not end the search.
        if (auto entries = directory_at(fd, file_size, *tail, at, want)) return entries;
    }
    return std::nullopt;
}

// A name as a message shows it: a NUL byte written as \0.
std::string shown_name(std::string_view name) {
    std::string shown;
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return shown;
}

// Repeats the library's replacement on a raw name, so that the two can be compared.
std::string as_libzip_shows(std::string name) {
    std::ranges::replace(name, '\0', ' ');
    return name;
}

}  // namespace

// Links are followed for the parent folder but refused for the file itself.
base::Result<platform::FileDescriptor> open_regular_file(const std::filesystem::path& path) {
    auto parent = path.parent_path();
    // A bare "data.zip" has no parent path, so the current folder stands in.
    auto folder = platform::Folder::open(parent.empty() ? std::filesystem::path(".") : parent, true);
    if (!folder) return base::fail(folder.error());
    auto file = folder->open_file(path.filename().native());
    // Built again from the caller's path, since the folder's own message would say "./data.zip"
    // for a bare name.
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
    // A duplicated descriptor shares its position with the library's. The reads through kept give
    // their own offsets, by way of read_at, and leave that position alone.
    int code = 0;
    zip_t* zip = zip_api->fdopen(file.get(), ZIP_RDONLY, &code);
    if (!zip) return base::fail(zip_api->code_text(code));
    // Released only after success; on the failure above, file still owns the descriptor and closes
    // it.
    file.release();  // libzip owns it now
    return Archive(zip_api, zip, std::move(kept));
}

Archive::Archive(Archive&& other) noexcept
    : api_(other.api_), zip_(other.zip_), file_(std::move(other.file_)), directory_(std::move(other.directory_)) {
    // The handle now has one owner; without this both destructors would discard it.
    other.zip_ = nullptr;
}
Archive& Archive::operator=(Archive&& other) noexcept {
    if (this != &other) {
        // The old handle is given up through the old api_, before either is overwritten.
        if (zip_) api_->discard(zip_);
        api_ = other.api_;
        zip_ = other.zip_;
        file_ = std::move(other.file_);
        directory_ = std::move(other.directory_);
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

// For callers who need a usable name: one with a NUL byte is refused, since C functions would cut
// it off there. stored_name lets it through for messages.
base::Result<std::string> Archive::name(std::uint64_t index) const {
    // The stored bytes, decoded by our own rule: libzip would hand back the
    // raw bytes of a name flagged UTF-8 even when they are not.
    TORVANE_TRY_ASSIGN(std::string name, stored_name(index));
    if (name.find('\0') == std::string::npos) return name;
    return base::fail(fmt::format("{}: the name holds a NUL byte", shown_name(name)));
}

base::Result<std::string> Archive::stored_name(std::uint64_t index) const {
    // Raw means the bytes as stored, without the library's own conversion.
    const char* name = api_->get_name(zip_, index, ZIP_FL_ENC_RAW);
    if (!name) return base::fail(error_text(*api_, api_->get_error(zip_)));
    std::string_view raw = name;
    // libzip writes a NUL byte of a stored name as a space: a space may be one.
    if (raw.find(' ') != std::string_view::npos) {
        const auto& entries = directory().entries;
        // The directory's name is taken only if it matches once its NUL bytes are shown as spaces.
        // A stored "a", NUL, "b" appears as "a b" and is restored, while a real "a b" stays the
        // same.
        if (index < entries.size() && as_libzip_shows(entries[index].name) == raw) raw = entries[index].name;
    }
    return decode_entry_name(raw);
}

// An unreadable directory is kept as an empty one, so the search is not repeated. Callers
// therefore compare their index with its size before using it.
const Directory& Archive::directory() const {
    if (!directory_)
        directory_ = std::make_shared<const Directory>(Directory{
            file_.get() >= 0 ? read_directory(file_.get(), count()).value_or(std::vector<Stored>{}) : std::vector<Stored>{}});
    return *directory_;
}

base::Result<std::uint64_t> Archive::locate_local_header(std::uint64_t index) const {
    const auto& entries = directory().entries;
    if (index < entries.size()) {
        const std::uint64_t at = entries[index].local_header;
        auto header = bytes_at(file_.get(), at, 4);
        // The offset is handed out only if a local header's signature is really there. An index
        // past the directory, a failed read and a wrong signature all end in the message below.
        if (header && little(*header, 0, 4) == 0x04034b50) return at;
    }
    // libzip's own word for an archive whose parts do not agree.
    TORVANE_TRY_ASSIGN(std::string name, stored_name(index));
    return base::fail(fmt::format("{}: {}", shown_name(name), api_->code_text(ZIP_ER_INCONS)));
}

// The library takes a C string, so key supplies the terminating NUL. A negative result means no
// such entry.
std::optional<std::uint64_t> Archive::find(std::string_view name) const {
    std::string key(name);
    zip_int64_t at = api_->name_locate(zip_, key.c_str(), ZIP_FL_ENC_GUESS);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
}

// The entry reads through this archive's handle, so the archive has to stay alive while it is
// read.
base::Result<Archive::Entry> Archive::open_entry(std::uint64_t index) const {
    zip_file_t* file = api_->fopen_index(zip_, index, 0);
    if (!file) return base::fail(error_text(*api_, api_->get_error(zip_)));
    return Entry(api_, file);
}

Archive::Entry::Entry(Entry&& other) noexcept : api_(other.api_), file_(other.file_) { other.file_ = nullptr; }
Archive::Entry::~Entry() {
    if (file_) api_->fclose(file_);
}

// Stops at limit without an error, so a result of exactly limit bytes may be cut short; asking for
// one byte more tells the difference. The data read counts here, not the size the archive
// declares.
base::Result<std::string> Archive::Entry::read(std::uint64_t limit) {
    std::string out;
    char buffer[65536];
    while (out.size() < limit) {
        // With a limit of 100000 and full reads, the rounds ask for 65536 and then 34464 bytes.
        std::uint64_t want = std::min<std::uint64_t>(sizeof buffer, limit - out.size());
        zip_int64_t got = api_->fread(file_, buffer, want);
        // Read errors are kept with the open entry, unlike those of opening it, which are kept
        // with the archive.
        if (got < 0) return base::fail(error_text(*api_, api_->file_get_error(file_)));
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

// One read, possibly shorter than size; 0 marks the end of the entry.
base::Result<std::size_t> Archive::Entry::read_some(char* buffer, std::size_t size) {
    zip_int64_t got = api_->fread(file_, buffer, size);
    if (got < 0) return base::fail(error_text(*api_, api_->file_get_error(file_)));
    return static_cast<std::size_t>(got);
}

base::Result<std::string> Archive::read(std::uint64_t index, std::uint64_t limit) const {
    TORVANE_TRY_ASSIGN(Entry entry, open_entry(index));
    return entry.read(limit);
}

// Returns 0 for an empty entry and also when the size is unknown, so 0 does not prove that there
// is no data.
std::uint64_t Archive::declared_size(std::uint64_t index) const {
    zip_stat_t st;
    api_->stat_init(&st);
    if (api_->stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
    return st.size;
}

// True for an entry whose attributes mark it as something other than a regular file, folders
// included. Missing or zero attributes say nothing and give false.
bool Archive::special_entry(std::uint64_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (api_->file_get_external_attributes(zip_, index, 0, &system, &attributes) != 0 || attributes == 0) return false;
    // For DOS the folder bit is the one looked at.
    if (system == ZIP_OPSYS_DOS) return (attributes & 0x10) != 0;
    std::uint32_t mode = attributes >> 16;
    // The upper 16 bits hold the Unix mode. 0120777, a link, gives true, 0100644 gives false, and
    // a mode without type bits also counts as regular.
    return (mode & 0170000) != 0 && (mode & 0170000) != 0100000;
}

// The value includes the file type, as in 0100644, so a caller who wants permissions alone has to
// mask it.
std::optional<std::uint32_t> Archive::unix_mode(std::uint64_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (api_->file_get_external_attributes(zip_, index, 0, &system, &attributes) != 0) return std::nullopt;
    if (system != ZIP_OPSYS_UNIX) return std::nullopt;
    return attributes >> 16;
}

}  // namespace platform::zip
