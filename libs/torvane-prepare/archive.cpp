/*
 * Reads the entries of a zip archive through libzip, for several threads at once. Archive::open
 * checks the file, opens a first handle and lists the entries, which stay fixed afterwards. Each
 * handle feeds libzip through a callback source that keeps its own position over the one shared
 * descriptor. Archive::read borrows a handle from a pool under a lock, or opens another when none
 * is free, and gives it back when done. The data it returns has matched the entry's recorded size
 * and CRC.
 */
#include "torvane-prepare/archive.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "platform/zip_library.hpp"

namespace torvane_prepare {

// One libzip handle over the archive's file, read by position so that
// handles of several threads never disturb each other's place in the file.
struct Archive::Handle {
    const platform::zip::Api* api = nullptr;
    // The descriptor, and the path below, belong to the Archive, so a handle must not outlive it.
    int fd = -1;
    const std::filesystem::path* path = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    zip_error_t error{};
    zip_t* zip = nullptr;
    // libzip reads a central directory too large for its first buffer one
    // header and one name at a time: small reads are served from here, so
    // opening a jar of 20,000 entries takes a few dozen reads, not 40,000.
    static constexpr std::size_t read_ahead = 65536;
    std::string ahead;
    std::uint64_t ahead_at = 0;

    ~Handle() {
        // Discarding closes the archive without writing and frees its source, which calls back
        // into this Handle. It therefore comes first, while the members are still whole.
        if (zip) api->discard(zip);
        api->error_fini(&error);
    }

    // libzip takes a plain function and a state pointer. The state is the Handle's address, so a
    // Handle has to stay where it was created; the unique_ptr holding it can move without moving
    // the Handle.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto& self = *static_cast<Handle*>(state);
        return self.on(data, length, command);
    }

    zip_int64_t fail(int zip_code, int system_code = 0) {
        api->error_set(&error, zip_code, system_code);
        return -1;
    }

    zip_int64_t on(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_OPEN:
                position = 0;
                return 0;
            case ZIP_SOURCE_READ: return read_at(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE: return 0;
            case ZIP_SOURCE_STAT: {
                if (length < sizeof(zip_stat_t)) return fail(ZIP_ER_INVAL);
                auto* stat = static_cast<zip_stat_t*>(data);
                api->stat_init(stat);
                stat->size = size;
                stat->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR: return api->error_to_data(&error, data, length);
            case ZIP_SOURCE_SEEK: {
                if (length < sizeof(zip_source_args_seek_t)) return fail(ZIP_ER_INVAL);
                const auto* seek = static_cast<const zip_source_args_seek_t*>(data);
                // -1 marks an unknown whence, since a real base is zero or more. With a size of
                // 1000, SEEK_END and an offset of -22 lead to 978. A target equal to the size is
                // accepted, and a read there returns 0.
                const std::int64_t base = seek->whence == SEEK_SET   ? 0
                                          : seek->whence == SEEK_CUR ? static_cast<std::int64_t>(position)
                                          : seek->whence == SEEK_END ? static_cast<std::int64_t>(size)
                                                                     : -1;
                if (base < 0) return fail(ZIP_ER_INVAL);
                const std::int64_t target = base + seek->offset;
                // A directory that points outside the file.
                if (target < 0 || static_cast<std::uint64_t>(target) > size) return fail(ZIP_ER_INCONS);
                position = static_cast<std::uint64_t>(target);
                return 0;
            }
            case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(position);
            case ZIP_SOURCE_FREE: return 0;
            case ZIP_SOURCE_SUPPORTS:
                // No write command is listed, so the source is read-only. Seek and tell are needed
                // because libzip looks for the central directory near the file's end.
                return ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_OPEN) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_READ) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_CLOSE) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_STAT) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ERROR) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_FREE) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_SEEK) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_TELL) |
                       ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_SUPPORTS);
            default: return fail(ZIP_ER_OPNOTSUPP);
        }
    }

    zip_int64_t read_at(char* out, zip_uint64_t length) {
        if (position >= size) return 0;
        length = std::min<zip_uint64_t>(length, size - position);
        // A read below 16384 bytes goes through the buffer; a larger one goes straight into the
        // caller's memory and leaves the buffer as it is.
        if (length < read_ahead / 4) {
            // Refills unless the whole read lies in the buffer. With ahead_at 100000 and 65536
            // bytes held, a 30-byte read at 165520 would end at 165550, past 165536, so the buffer
            // is loaded anew from 165520.
            if (position < ahead_at || position + length > ahead_at + ahead.size()) {
                ahead.resize(static_cast<std::size_t>(std::min<std::uint64_t>(read_ahead, size - position)));
                std::uint64_t filled = 0;
                while (filled < ahead.size()) {
                    auto n = platform::read_at(fd, ahead.data() + filled, ahead.size() - filled, position + filled, *path);
                    if (!n) return fail(ZIP_ER_READ, n.error().os_code());
                    if (*n == 0) break;  // the file shrank under us
                    filled += *n;
                }
                // Cut to what was really read, so that filler bytes from the resize are not handed
                // out as file data.
                ahead.resize(static_cast<std::size_t>(filled));
                ahead_at = position;
            }
            const std::uint64_t from = position - ahead_at;
            const std::uint64_t got = std::min<std::uint64_t>(length, ahead.size() - from);
            std::memcpy(out, ahead.data() + from, static_cast<std::size_t>(got));
            position += got;
            return static_cast<zip_int64_t>(got);
        }
        std::uint64_t got = 0;
        // One positional read may return less than asked, so it repeats until the request is met
        // or the file ends.
        while (got < length) {
            auto n = platform::read_at(fd, out + got, length - got, position + got, *path);
            if (!n) return fail(ZIP_ER_READ, n.error().os_code());
            if (*n == 0) break;  // the file shrank under us
            got += *n;
        }
        position += got;
        return static_cast<zip_int64_t>(got);
    }
};

namespace {

std::string entry_error(const ArchiveEntry& entry, std::string_view text) { return fmt::format("{}: {}", entry.name, text); }

}  // namespace

Archive::~Archive() = default;

base::Result<std::unique_ptr<Archive::Handle>> Archive::open_handle() const {
    TORVANE_TRY_ASSIGN(const auto* api, platform::zip::api());
    auto handle = std::make_unique<Handle>();
    // The destructor uses api and error, so both are set up before the first return that could
    // destroy the handle.
    handle->api = api;
    handle->fd = file_.get();
    handle->path = &path_;
    handle->size = file_size_;
    api->error_init(&handle->error);
    zip_error_t error;
    api->error_init(&error);
    zip_source_t* source = api->source_function_create(&Handle::callback, handle.get(), &error);
    if (!source) {
        std::string text = api->error_strerror(&error);
        api->error_fini(&error);
        return base::fail(fmt::format("{}: {}", base::display(path_), text));
    }
    handle->zip = api->open_from_source(source, ZIP_RDONLY, &error);
    if (!handle->zip) {
        std::string text = api->error_strerror(&error);
        api->error_fini(&error);
        // libzip takes over the source only when opening succeeds. After a failure it has to be
        // freed here, while the handle it points to is still alive.
        api->source_free(source);
        return base::fail(fmt::format("{}: {}", base::display(path_), text));
    }
    api->error_fini(&error);
    return handle;
}

base::Result<std::shared_ptr<const Archive>> Archive::open(const std::filesystem::path& path) {
    std::shared_ptr<Archive> archive(new Archive());
    archive->path_ = path;
    TORVANE_TRY_ASSIGN(archive->file_, platform::open_file(path, platform::Access::Read, {.no_wait = true}));
    TORVANE_TRY_ASSIGN(const auto info, platform::descriptor_info(archive->file_.get(), path));
    if (info.kind != platform::EntryKind::File)
        return base::fail(base::file_error(path, info.kind == platform::EntryKind::Folder ? EISDIR : EINVAL));
    // Set before open_handle, which copies it into the handle as the limit for reads and seeks.
    archive->file_size_ = info.size;
    TORVANE_TRY_ASSIGN(auto handle, archive->open_handle());

    const auto* api = handle->api;
    const zip_int64_t count = api->get_num_entries(handle->zip, 0);
    archive->entries_.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        api->stat_init(&stat);
        // Asks for the name's stored bytes, unconverted, so that decode_entry_name does the
        // decoding.
        if (api->stat_index(handle->zip, index, ZIP_FL_ENC_RAW, &stat) != 0)
            return base::fail(fmt::format("{}: {}", base::display(path), api->strerror(handle->zip)));
        ArchiveEntry entry;
        entry.index = static_cast<std::size_t>(index);
        entry.name = decode_entry_name(stat.name ? std::string_view(stat.name) : std::string_view());
        entry.size = stat.size;
        entry.compressed_size = stat.comp_size;
        entry.crc = stat.crc;
        archive->entries_.push_back(std::move(entry));
    }
    archive->by_name_.reserve(archive->entries_.size());
    // When several entries share a name, emplace keeps the first, and find returns that one.
    for (std::size_t i = 0; i < archive->entries_.size(); ++i)
        archive->by_name_.emplace(archive->entries_[i].name, i);
    // The handle used for the listing starts the pool, so the first read doesn't have to parse the
    // central directory again.
    archive->give_back(std::move(handle));
    return std::shared_ptr<const Archive>(std::move(archive));
}

const ArchiveEntry* Archive::find(std::string_view name) const {
    const auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : &entries_[found->second];
}

// Null means that no handle is free and the caller opens its own, outside the lock. As read gives
// handles back instead of closing them, the pool grows with the number of reads that ran at once.
std::unique_ptr<Archive::Handle> Archive::borrow() const {
    std::lock_guard guard(handles_lock_);
    if (free_handles_.empty()) return nullptr;
    auto handle = std::move(free_handles_.back());
    free_handles_.pop_back();
    return handle;
}

void Archive::give_back(std::unique_ptr<Handle> handle) const {
    std::lock_guard guard(handles_lock_);
    free_handles_.push_back(std::move(handle));
}

base::Result<std::string> Archive::read(const ArchiveEntry& entry) const {
    if (entry.size > max_entry_size) return base::fail(entry_error(entry, "larger than 1 GiB"));
    auto handle = borrow();
    if (!handle) {
        auto opened = open_handle();
        if (!opened) return base::fail(entry_error(entry, opened.error().message()));
        handle = std::move(*opened);
    }
    const auto* api = handle->api;
    zip_file_t* file = api->fopen_index(handle->zip, entry.index, 0);
    if (!file) {
        // Copied before the handle goes back, since the text belongs to it and another thread may
        // borrow it at once.
        std::string text = api->strerror(handle->zip);
        give_back(std::move(handle));
        return base::fail(entry_error(entry, text));
    }
    // A recorded size is a claim, not a promise: the buffer grows with what
    // the entry really holds, and one byte past the size is asked for so that
    // data inflating too far is caught.
    std::string data;
    // Starts with at most 64 MiB plus one byte, so a false size can't claim up to the full limit
    // at once. For a 100 MiB entry the buffer goes from 67108865 to 104857601 bytes, the size plus
    // one, instead of doubling.
    data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, 64 << 20)) + 1);
    std::uint64_t got = 0;
    std::string failure;
    for (;;) {
        if (got == data.size()) {
            if (got > entry.size) break;
            data.resize(std::min<std::size_t>(data.size() * 2, static_cast<std::size_t>(entry.size) + 1));
        }
        const zip_int64_t n = api->fread(file, data.data() + got, data.size() - got);
        if (n < 0) {
            failure = api->file_strerror(file);
            break;
        }
        if (n == 0) break;
        got += static_cast<std::uint64_t>(n);
    }
    // The open entry belongs to the handle, so it is closed before the handle is shared again.
    api->fclose(file);
    give_back(std::move(handle));
    // A read error is reported first, since it can also leave the data short and would otherwise
    // show up as a wrong length. The CRC comes last, over exactly entry.size bytes.
    if (!failure.empty()) return base::fail(entry_error(entry, failure));
    if (got > entry.size) return base::fail(entry_error(entry, "the data inflates past the entry's recorded size"));
    if (got < entry.size) return base::fail(entry_error(entry, "the data ends before the entry's recorded size"));
    data.resize(static_cast<std::size_t>(got));
    if (crc32(0, data) != entry.crc) return base::fail(entry_error(entry, api->code_text(ZIP_ER_CRC)));
    return data;
}

}  // namespace torvane_prepare
